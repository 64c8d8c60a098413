#pragma once

#include "engine/db/money.h"
#include "engine/db/pagedquery.h"
#include "engine/documents/documentlists.h"

#include <QList>
#include <QString>

#include <optional>

namespace lcjxc {

class Database;

// The business analysis ("营业分析"): the summary of a period over the
// documents, the stock rows and the payment records, and the tables of the
// daily business summary `tempyyfx` and of the monthly stock statistics
// `kcjs`.
namespace BusinessAnalysis {

// The figures of a period, all warehouses or one. Documents count when
// their date lies in the period (both days included) and their warehouse
// is the chosen one; sales are the saved ones (a held point-of-sale sale is
// none). Return headers keep their amounts negative, their lines positive.
// The costed lines of a document are those whose goods has a stock row in
// the document's warehouse, priced at that row's current cost `kc.cbj`.
struct Summary
{
    // Purchase receipts R (jhd) and purchase returns T (thd).
    qint64 receipts = 0, purchaseReturns = 0;
    Quantity receivedQuantity, returnedQuantity; // Σ lines of R, of T
    Money receiptsDue, returnsDue;               // Σ yfje of R, of T (T negative)
    Money receiptsPaid, returnsPaid;             // Σ sfje of R, of T
    // Sales S (lsxsd) and customer returns U (xsthd).
    qint64 sales = 0, customerReturns = 0;
    Quantity soldQuantity, takenBackQuantity; // Σ costed lines of S, of U
    Money salesDue, customerReturnsDue;       // Σ yfje of S, of U (U negative)
    Money salesPaid, customerReturnsPaid;     // Σ sfje of S, of U
    Money soldCost, takenBackCost;            // Σ kc.cbj × sl over the costed lines of S, of U
    // Transfers: those whose source or destination is the warehouse, and
    // the quantities out of it (by source) and into it (by destination).
    qint64 transfers = 0;
    Quantity transferredOut, transferredIn;
    // Loss and surplus reports with their costed lines.
    qint64 lossReports = 0, surplusReports = 0;
    Quantity lossQuantity, surplusQuantity;
    Money lossValue, surplusValue;
    // The warehouse's stock rows, whatever the period.
    Quantity stockQuantity;
    Money stockValue;
    // Supplier payments and customer receipts of the period, every warehouse
    // and every handler (the system's opening and year-end rows included).
    qint64 supplierPayments = 0, customerReceipts = 0;
    Money supplierPaymentsAmount, customerReceiptsAmount; // Σ fkje

    Quantity purchaseQuantity() const { return receivedQuantity - returnedQuantity; }
    Money purchaseTotal() const { return receiptsDue + returnsDue; } // P
    Quantity salesQuantity() const { return soldQuantity - takenBackQuantity; }
    Money salesTotal() const { return salesDue + customerReturnsDue; } // N
    Money supplierPaid() const { return supplierPaymentsAmount + receiptsPaid + returnsPaid; }
    Money customerPaid() const { return customerReceiptsAmount + salesPaid + customerReturnsPaid; }
    Money cost() const { return soldCost - takenBackCost; } // C
    Money profit() const { return salesTotal() - cost(); }
    // (N − C) ÷ N × 100 to two decimals; nothing when N is 0.
    std::optional<Money> margin() const;
};

// The summary of `period` for the warehouse `warehouseId` (nullopt: every
// warehouse).
Summary summary(Database &db, const ListPeriod &period, std::optional<qint64> warehouseId);

// How a figure is written:
//   Count   the whole number ("2");
//   Number  the shortest text that keeps it ("12.5", "3");
//   Amount  Number + "元";
//   Cost    four decimals + "元" (cost and profit);
//   Margin  two decimals + "%", "0%" for no value (N is 0).
enum class Format { Count, Number, Amount, Cost, Margin };
QString format(Format format, const std::optional<Money> &value);

// One figure of the summary as the window and its print show it: the
// report variable the print takes it as (the transfer-in quantity has none
// there, `printed` false), its format and its text.
struct Figure
{
    QString variable;
    Format format = Format::Count;
    QString text;
    bool printed = true;
};

// Every figure of a summary, in the order of the summary's rows. The
// variables: cgds thds cgsl cgje thsl thje cgzsl cgzje xsds xsthds xssl
// xsje xsthsl xsthje xszsl xszje dbds dbsl drsl (not printed) bsds byds
// bssl bsje bysl byje kczl kczj ghsfkd khfkd ghsys ghsss khyf khsf xscb
// xslr mll.
QList<Figure> figures(const Summary &summary);

// "星期日" … "星期六".
QString dayOfWeek(const QDate &date);

// The daily business summary of the period, newest day first: id, rq, cgsl,
// cgje, xssl, xsje, xscb, lr = xsje − xscb and ll, the margin (0 when xsje
// is 0, SalesQuery::profitRate). Sums cgsl, cgje, xssl, xsje, xscb and lr.
PagedQuery byDay(const ListPeriod &period);

// The monthly stock statistics of the months `fromMonth` to `toMonth`
// ("yyyy-MM", compared as text, both included) summed over every
// warehouse, oldest month first: rq, zsl (Σ sl), je (Σ zje), cgs, cgj, xss,
// xsj, cb (Σ xscb), xsl = xsj − cb (the stored profit is not read) and ll,
// the margin. Sums cgs, cgj, xss, xsj, cb and xsl.
PagedQuery byMonth(const QString &fromMonth, const QString &toMonth);

// The by-day and by-month charts' content: "销售数量", "销售金额" or
// "销售利润" and the field each charts on its page.
QString chartField(bool monthly, const QString &content);

} // namespace BusinessAnalysis
} // namespace lcjxc

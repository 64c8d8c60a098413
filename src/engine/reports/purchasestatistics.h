#pragma once

#include "engine/db/pagedquery.h"
#include "engine/documents/documentlists.h"
#include "engine/reports/documentreprint.h"
#include "engine/reports/reportconditions.h"

#include <QSqlQuery>
#include <QString>

#include <optional>

namespace lcjxc {

class Database;

// The kinds of purchasing business the statistics' dialogs choose between
// ("所有单据", "进货单", "退货单", "付款单"). The goods purchase list knows no
// payments: Payments lists no line there.
enum class PurchaseBusiness { All, Receipts, Returns, Payments };

// The conditions of the goods purchase list: the period, the goods text
// (found in the goods id, name or initials) of the window, or the dialog's
// supplier text (contained in the supplier's name), warehouse and handler
// names (nullopt: all) and kind.
struct GoodsPurchaseFilter
{
    ListPeriod period;
    QString goodsText;
    QString supplierText;
    std::optional<QString> warehouse;
    SalesmanChoice handler;
    PurchaseBusiness kind = PurchaseBusiness::All;
};

// The conditions of the salesman purchase list: the period and the salesman
// of the window; the dialog adds the supplier text (contained in the
// supplier's name), the warehouse (receipts and returns only: a payment has
// none) and the kind.
struct SalesmanPurchaseFilter
{
    ListPeriod period;
    SalesmanChoice salesman;
    QString supplierText;
    std::optional<QString> warehouse;
    PurchaseBusiness kind = PurchaseBusiness::All;
};

// The purchase statistics: what was bought and returned, line by line, and
// the purchasing business of each salesman, document by document. Typed
// text is matched without regard to case, with "%" and "_" matching
// themselves; names are compared exactly.
namespace PurchaseStatistics {

// 商品采购统计: the purchase receipt ("cj") and purchase return ("ct") lines
// of the line journal in the period, newest date first: id (the journal
// row), djh, rq, ghsmc, spmc, ckmc, dw, dj, sl, zje, ggxh, ys, ygmc. Return
// lines carry their negative quantity and amount. Totals: count, Σ sl, Σ zje.
PagedQuery goodsLines(Database &db, const GoodsPurchaseFilter &filter);

// 业务员采购统计: the receipts, returns and supplier payments of the period,
// newest date first: id (the number), rq, yfje, sfje, ghs (supplier name),
// ck (warehouse name, empty for a payment), jbr (salesman name), lx
// ("采购进货", "采购退货", or a payment's method), czy, bz. Returns list their
// stored negative amounts; a payment lists 0 due and its `fkje` paid.
// Totals: count, Σ yfje, Σ sfje.
PagedQuery salesmanDocuments(Database &db, const SalesmanPurchaseFilter &filter);

// Whether a listed number has lines (a receipt or a return; a payment has none).
bool hasLines(const QString &number);
// The lines of a listed receipt or return (PurchaseQuery::documentLines).
QSqlQuery documentLines(Database &db, const QString &number);

// Whether a number of the goods purchase list, or of the salesman purchase
// list, can be printed again (CJ and CT; CJ, CT and GF).
bool goodsLinePrintable(const QString &number);
bool salesmanDocumentPrintable(const QString &number);

// The re-print form of a goods purchase line: its supplier as the partner,
// every other value read by number.
ReprintForm goodsLineReprintForm(const QString &supplierName);

// The re-print form of a salesman purchase row: the supplier as the
// partner; a receipt also its payable and paid as listed. A return prints
// its amounts read by number (positive, as every re-print of a return), a
// payment the amount actually paid (read by number).
ReprintForm salesmanDocumentReprintForm(const QString &number, const QString &supplierName, Money payable,
                                        Money paid);

} // namespace PurchaseStatistics
} // namespace lcjxc

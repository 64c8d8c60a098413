#pragma once

#include "engine/db/money.h"
#include "engine/db/pagedquery.h"
#include "engine/documents/documentlists.h"
#include "engine/reports/reportconditions.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QString>

#include <optional>

namespace lcjxc {

class Database;

// The kinds of lines the goods sales filter lists: "所有单据", "销售单" or
// "退货单".
enum class SalesLineKind {
    All,
    Sales,
    Returns,
};

// The goods sales filter's conditions added to the page's own: a customer
// whose name contains the text, a warehouse and a handler by name (nullopt:
// "所有仓库" / "所有员工"), the kind of line.
struct GoodsSalesFilter
{
    QString customerText;
    std::optional<QString> warehouse;
    std::optional<QString> handler;
    SalesLineKind kind = SalesLineKind::All;
};

// The amount sold of one goods category in a period (the category chart).
struct CategorySales
{
    QString name;
    Money amount;
};

// The goods sales statistics over the line journal `tempxsph`: sales ("xs")
// and customer returns ("xt", negative quantity, amount and profit) for the
// sales figures, receipts ("cj") and purchase returns ("ct") for the
// purchases.
//
// The supplier of a goods (ghsmc) is the partner of its latest receipt in
// the journal (largest kdrq, then largest id), empty for a goods never
// received: each sales line is listed once, whoever else delivered it.
//
// Sales lines: id, xsid (number), xsrq, spid, spmc, ghsmc, dw, dj, sl,
// zhje, lr, cb (the line's margin, SalesQuery::profitRate), ygmc (handler),
// ckmc (warehouse), khmc (customer), ggxh, ys; newest date first.
// Summary lines (supplier and customer pages): id, djh, kdrq, spid, spmc,
// dj, sl, zje, lr, lrl, dw, ggxh, ys, ck, jbr, ywf; by date.
namespace GoodsSales {

// The supplier of a goods as defined above; empty when it was never received.
QString supplierOf(Database &db, const QString &goodsId);
// The suppliers of several goods in one read, by goods id (a goods never
// received is absent).
QHash<QString, QString> suppliersOf(Database &db, const QStringList &goodsIds);

// The lines of the period whose goods matches the goods text and the
// category (the page's "查询(F2)"); warehouse and handler are not used.
PagedQuery lines(Database &db, const ReportConditions &conditions);
// The same narrowed by the filter dialog's conditions.
PagedQuery filteredLines(Database &db, const ReportConditions &conditions, const GoodsSalesFilter &filter);

// Σ zje of the period's lines per category, in category order; goods text
// and category do not apply.
QList<CategorySales> categorySales(Database &db, const ListPeriod &period);

// The suppliers' summary: per supplier (chosen by id, 0 for every one) the
// sales of the period of the goods it ever delivered (in the category, 0
// for all): id, ghsmc, xssl, xsje, lr, lrl; and the period's receipts and
// purchase returns of those goods, whoever delivered them: cgsl, cgje (null
// when there is none) and xsbl = xssl ÷ cgsl × 100 (0 when cgsl is 0, null
// without purchases). A supplier whose goods sold nothing is absent. By id.
PagedQuery supplierSummary(Database &db, const ListPeriod &period, int categoryId, qint64 supplierId);
// The lines of the period of the goods the supplier (by its exact name) ever
// delivered, in the category.
PagedQuery supplierLines(Database &db, const ListPeriod &period, int categoryId, const QString &supplierName);

// The customers' summary: per customer (by id, 0 for every one) the period's
// lines of goods in the category: id, khmc, sl, zje, lr, lrl. By id.
PagedQuery customerSummary(Database &db, const ListPeriod &period, int categoryId, qint64 customerId);
// The period's lines of the customer (by its exact name) in the category.
PagedQuery customerLines(Database &db, const ListPeriod &period, int categoryId, const QString &customerName);

// The id of the supplier or customer named exactly `name`; nullopt when none.
std::optional<qint64> supplierId(Database &db, const QString &name);
std::optional<qint64> customerId(Database &db, const QString &name);

// The sales ranking of the period: one row per goods sold in the warehouse
// (conditions.warehouse; nullopt: all) matching the goods text: spid, spmc,
// ghsmc (its supplier as above), xssl, xse, lr, lrl; the highest margin
// first, then by goods number.
ListRows ranking(Database &db, const ReportConditions &conditions);

} // namespace GoodsSales
} // namespace lcjxc

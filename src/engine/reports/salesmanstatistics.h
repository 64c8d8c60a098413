#pragma once

#include "engine/db/pagedquery.h"
#include "engine/documents/documentlists.h"
#include "engine/reports/documentreprint.h"
#include "engine/reports/reportconditions.h"
#include "engine/sales/salesquery.h"

#include <QSqlQuery>
#include <QString>

#include <functional>
#include <optional>

namespace lcjxc {

class Database;

// The kinds of sales business the salesman statistics' dialog chooses
// between ("所有单据", "销售单", "退货单", "付款单").
enum class SalesBusiness { All, Sales, Returns, Receipts };

// The conditions of the salesman sales list: the period and the salesman of
// the window; the opening list of the window ignores the salesman and leaves
// out the system handler's receipts (opening and year-end records); the
// dialog adds the customer (its exact name; nullopt: every customer), the
// warehouse (sales and returns only: a receipt has none) and the kind.
struct SalesmanSalesFilter
{
    ListPeriod period;
    SalesmanChoice salesman;
    bool opening = false;
    std::optional<QString> customer;
    std::optional<QString> warehouse;
    SalesBusiness kind = SalesBusiness::All;
};

// The conditions of the dialog's goods summary and line list over the line
// journal: the period and salesman of the window, the customer text
// (contained in the journal's customer name), the warehouse name and the
// kind (sales "xs" or returns "xt").
struct SalesmanGoodsFilter
{
    ListPeriod period;
    SalesmanChoice salesman;
    QString customerText;
    std::optional<QString> warehouse;
    SalesJournal kind = SalesJournal::Sales;
};

// The salesman sales statistics: the sales, customer returns and customer
// receipts each salesman handled, with the profit of every document at
// today's cost, the goods they sold, and the performance of every salesman
// over a period. Names are compared exactly; typed customer text is
// matched without regard to case, "%" and "_" matching themselves.
namespace SalesmanStatistics {

// 业务员销售明细: the period's saved sales, customer returns and customer
// receipts, newest date first: id, xsrq, ygmc, ckmc, yfje, sfje, czy, khmc,
// bz, lx ("销售付款", "退货支出" or the receipt's method), lr (profit), cb
// (margin, SalesQuery::profitRate(lr, yfje)). The cost C of a sale or return
// is Σ kc.cbj × line sl over its lines that have a stock row in the
// document's warehouse (today's moving-average cost); a document without
// such a line is not listed. A sale's profit is yfje − C, a return's (yfje
// negative) yfje + C. A receipt lists 0 due, its fkje received, no profit.
// Totals: count, Σ yfje, Σ sfje, Σ lr.
PagedQuery documents(Database &db, const SalesmanSalesFilter &filter);

// Whether a listed number has lines (a sale or a return; a receipt has none).
bool hasLines(const QString &number);
// The lines of a listed sale or return: id, spid, spmc, dw, dj, sl, zhje,
// ggxh, ys (SalesQuery::documentLines).
QSqlQuery documentLines(Database &db, const QString &number);

// 汇总表: the journal rows of the filter summed per goods: spid, spmc, dw,
// ggxh, ys, sl, je (Σ zje), lr, and the goods' kc, sccs, bz. Return rows
// carry negative figures. Totals: count, Σ sl, Σ je, Σ lr.
PagedQuery goodsSummary(Database &db, const SalesmanGoodsFilter &filter);
// 明细表: the journal rows of the filter, newest date first: djh, kdrq, spid,
// spmc, dj, sl, zje, lr, lrl (profitRate(lr, zje)), ggxh, ys, dw, jbr, ck,
// ywf. Totals: count, Σ sl, Σ zje, Σ lr.
PagedQuery journalLines(Database &db, const SalesmanGoodsFilter &filter);
// The journal rows of one goods of the kind in the period by the salesman
// (customer and warehouse do not apply), oldest date first: ywf, djh, kdrq,
// dj, sl, zje, lr, dw, ggxh, ys.
PagedQuery goodsDocuments(Database &db, SalesJournal kind, const QString &goodsId, const ListPeriod &period,
                          const SalesmanChoice &salesman);

// Whether a listed number can be printed again (XS, XT and KF).
bool printable(const QString &number);

// The re-print form of a listed row: a sale or return its date, remark,
// operator and the customer as listed (a sale also its due and received
// amounts as listed; a return prints its amounts read by number, positive);
// a receipt only the customer, so that it prints the amount actually paid.
struct ListedDocument
{
    QString number;
    QString dateText;
    QString remark;
    QString operatorName;
    QString customerName;
    Money payable;
    Money paid;
};
ReprintForm reprintForm(const ListedDocument &row);

// 业务业绩统计. Rebuilds the operator's rows of the work table `tempjbr` for
// the period in one transaction: one row per staff member but the system
// handler with xsje (Σ sales' yfje), thje (−Σ returns' yfje) and shje
// (Σ sales' sfje + Σ returns' sfje + Σ receipts' fkje). Rebuilds under one
// operator name run one after the other (on PostgreSQL the operator's `czy`
// row is locked first). `insideTransaction` runs after the rows are written,
// before the commit. An error rolls everything back and is thrown.
void rebuildPerformance(Database &db, const QString &operatorName, const ListPeriod &period,
                        const std::function<void()> &insideTransaction = {});

// The operator's rows of `tempjbr` for the salesman (nullopt: all; an empty
// name: none): ygid, ygmc, xsje, thje, zje (xsje − thje), shje, wje (zje −
// shje), in staff order. Totals: count and the five sums.
PagedQuery performance(Database &db, const QString &operatorName, const SalesmanChoice &salesman);

// The customers of one salesman in the period: kh, khmc, yfje (Σ due of his
// sales and returns), sfje (Σ received of them and of his receipts), zce
// (yfje − sfje), by customer name. Totals: count and the three sums.
PagedQuery customersOf(Database &db, qint64 staffId, const ListPeriod &period);

} // namespace SalesmanStatistics
} // namespace lcjxc

#pragma once

// The statistics benchmark's queries of the running accounts' goods pages
// and summary pages: for the supplier and the customer with the median
// number of documents, what each page reads before it shows its lists.

#include "statqueries.h"
#include "statqueries_analysis.h"

#include "engine/reports/accountgoodspages.h"
#include "engine/reports/accountsummary.h"

namespace lcjxc::bench {

// The customer with the median number of sales and returns, the lowest id
// among equals.
inline qint64 medianCustomer(Database &db)
{
    return middleRow(db, QStringLiteral("SELECT kh, count(*) AS n FROM (SELECT kh FROM lsxsd WHERE kh <> 0 UNION ALL "
                                        "SELECT kh FROM xsthd) d GROUP BY kh ORDER BY n, kh"));
}

inline void addAccountPageQueries(StatQueries &table, StatContext &c)
{
    using AccountGoodsPages::Page;
    Database &db = c.db;
    const qint64 supplier = medianSupplier(db);
    const qint64 customer = medianCustomer(db);
    // A goods page: the summary and the detail as the grids show them, and
    // on the consumption page the lines of the first goods.
    const auto goodsPage = [&](const QString &name, Page page, qint64 partner) {
        addQuery(table, name, {StatPeriod::Days30, StatPeriod::Days365}, [&db, page, partner](const StatRange &r) {
            const AccountGoodsPages::Conditions conditions{partner, r.from, r.to, {}};
            PagedQueryModel summary;
            summary.load(db, AccountGoodsPages::summary(db, page, conditions));
            qint64 rows = summary.totalCount() + shownRows(db, AccountGoodsPages::detail(db, page, conditions));
            if (page == Page::Consumption && summary.rowCount() > 0) {
                rows += countRows(AccountGoodsPages::goodsLines(db, partner, summary.text(0, QStringLiteral("spid")),
                                                                r.from, r.to));
            }
            return rows;
        });
    };
    goodsPage(QStringLiteral("供货商供货情况表 median supplier"), Page::Supply, supplier);
    goodsPage(QStringLiteral("供货商商品销售情况表 median supplier"), Page::Sales, supplier);
    goodsPage(QStringLiteral("客户消费情况表 median customer"), Page::Consumption, customer);

    Context &context = c.context;
    for (PartnerKind kind : {PartnerKind::Supplier, PartnerKind::Customer}) {
        addQuery(table, kind == PartnerKind::Supplier ? QStringLiteral("供货商帐务 build, all suppliers")
                                                      : QStringLiteral("客户帐务信息 build, all customers"),
                 {StatPeriod::Days30, StatPeriod::Days365}, [&db, &context, kind](const StatRange &r) {
                     const QString operatorName = context.session().czyName;
                     AccountSummary::build(db, kind, operatorName, r.from, r.to);
                     return countRows(AccountSummary::rows(db, kind, operatorName, {}));
                 });
    }
}

} // namespace lcjxc::bench

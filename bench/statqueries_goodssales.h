#pragma once

// The statistics benchmark's queries of the goods sales statistics (its
// first page with the category chart, the supplier and customer summaries
// with the lines of their first row), the single-goods analysis and the
// sales ranking.

#include "statqueries.h"

#include "engine/reports/goodssales.h"
#include "engine/reports/singlegoods.h"

namespace lcjxc::bench {

// The goods with the most sales lines in the journal, the lowest id among
// equals: the single-goods analysis of a goods that sells.
inline QString bestSellingGoods(Database &db)
{
    return db.scalar(QStringLiteral("SELECT spid FROM tempxsph WHERE bz = 'xs' GROUP BY spid "
                                    "ORDER BY count(*) DESC, spid LIMIT 1"))
        .toString();
}

// A summary as its page shows it: its rows, then the lines of its first row.
inline qint64 summaryWithLines(Database &db, PagedQuery summary, const QString &nameField,
                               const std::function<PagedQuery(const QString &)> &lines)
{
    PagedQueryModel model;
    model.load(db, std::move(summary));
    if (model.rowCount() > 0)
        shownRows(db, lines(model.text(0, nameField)));
    return model.totalCount();
}

inline void addGoodsSalesQueries(StatQueries &table, StatContext &c)
{
    Database &db = c.db;
    const auto listPeriod = [](const StatRange &r) { return ListPeriod{r.from, r.to}; };
    addQuery(table, QStringLiteral("商品销售统计报表 lines and category chart (F2)"),
             {StatPeriod::Days30, StatPeriod::Days365}, [&db, listPeriod](const StatRange &r) {
                 const qint64 rows = shownRows(db, GoodsSales::lines(db, {.period = listPeriod(r)}));
                 GoodsSales::categorySales(db, listPeriod(r));
                 return rows;
             });
    addQuery(table, QStringLiteral("商品销售统计报表 by supplier, all suppliers"), {StatPeriod::Days30, StatPeriod::Days365},
             [&db, listPeriod](const StatRange &r) {
                 return summaryWithLines(db, GoodsSales::supplierSummary(db, listPeriod(r), 0, 0), QStringLiteral("ghsmc"),
                                         [&db, &r, listPeriod](const QString &name) {
                                             return GoodsSales::supplierLines(db, listPeriod(r), 0, name);
                                         });
             });
    addQuery(table, QStringLiteral("商品销售统计报表 by customer, all customers"), {StatPeriod::Days30, StatPeriod::Days365},
             [&db, listPeriod](const StatRange &r) {
                 return summaryWithLines(db, GoodsSales::customerSummary(db, listPeriod(r), 0, 0), QStringLiteral("khmc"),
                                         [&db, &r, listPeriod](const QString &name) {
                                             return GoodsSales::customerLines(db, listPeriod(r), 0, name);
                                         });
             });
    const QString goods = bestSellingGoods(db);
    const QDate today = c.today;
    addQuery(table, QStringLiteral("单品分析 table of goods %1 (year, month, day)").arg(goods), {StatPeriod::None},
             [&db, goods, today](const StatRange &) {
                 SingleGoodsAnalysis::table(db, goods, today);
                 return qint64(9);
             });
    addQuery(table, QStringLiteral("商品销售排行 all warehouses (F2)"), {StatPeriod::Days30, StatPeriod::Days365},
             [&db, listPeriod](const StatRange &r) {
                 return qint64(GoodsSales::ranking(db, {.period = listPeriod(r)}).rows.size());
             });
}

} // namespace lcjxc::bench

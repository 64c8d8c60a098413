#pragma once

// The statistics benchmark's queries of the stock reports: the stock query's
// full and filtered lists and its movement list, one goods' stock detail
// with its sales figures, the stock cost months and the stock alarm.

#include "statqueries.h"

#include "engine/reports/stockalarm.h"
#include "engine/reports/stockcost.h"
#include "engine/reports/stocklist.h"
#include "engine/reports/stockmovements.h"

namespace lcjxc::bench {

// The goods on the most purchase receipt lines (the longest stock detail),
// the lowest id among equals.
inline QString mostPurchasedGoods(Database &db)
{
    return db.scalar(QStringLiteral("SELECT spid FROM jhsp GROUP BY spid ORDER BY count(*) DESC, spid LIMIT 1"))
        .toString();
}

inline void addStockQueries(StatQueries &table, StatContext &c)
{
    Database &db = c.db;
    // The stock lists have no period.
    addQuery(table, QStringLiteral("当前库存查询 full list (全部)"), {StatPeriod::None},
             [&db](const StatRange &) { return shownRows(db, StockList::full(db)); });
    addQuery(table, QStringLiteral("当前库存查询 filtered, every goods (查询(F2))"), {StatPeriod::None},
             [&db](const StatRange &) { return shownRows(db, StockList::filtered(db, std::nullopt, 0, QString())); });
    const int warehouse = c.shop.warehouses.first();
    addQuery(table, QStringLiteral("当前库存查询 warehouse 1, text \"1\""), {StatPeriod::None},
             [&db, warehouse](const StatRange &) {
                 return shownRows(db, StockList::filtered(db, warehouse, 0, QStringLiteral("1")));
             });
    addQuery(table, QStringLiteral("库存商品变动查询 movement list"), {StatPeriod::Days30, StatPeriod::Days365},
             [&db](const StatRange &r) {
                 return shownRows(db, StockList::movements(db, ListPeriod{r.from, r.to}, QString()));
             });
    const QString goods = mostPurchasedGoods(db);
    addQuery(table, QStringLiteral("库存明细表 busiest goods, all warehouses"), {StatPeriod::Days30, StatPeriod::Days365},
             [&db, goods](const StatRange &r) {
                 const ListPeriod p{r.from, r.to};
                 StockMovements::goodsSales(db, goods, p);
                 return countRows(StockMovements::detail(db, goods, p, std::nullopt));
             });
    addQuery(table, QStringLiteral("库存成本统计 all warehouses"), {StatPeriod::Months12},
             [&db](const StatRange &r) {
                 const MonthRange m{r.from.year(), r.from.month(), r.to.year(), r.to.month()};
                 return qint64(StockCost::months(db, m, std::nullopt).size());
             });
    addQuery(table, QStringLiteral("库存报警查询 alarm list"), {StatPeriod::None},
             [&db](const StatRange &) { return countRows(StockAlarm::goods(db)); });
    addQuery(table, QStringLiteral("库存报警查询 movements of the busiest goods"), {StatPeriod::Days30, StatPeriod::Days365},
             [&db, goods](const StatRange &r) {
                 return countRows(StockMovements::tradeLines(db, goods, ListPeriod{r.from, r.to}));
             });
}

} // namespace lcjxc::bench

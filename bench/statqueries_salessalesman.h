#pragma once

// The statistics benchmark's queries of the salesman sales statistics: the
// document list of every salesman (the window's "查询(F2)") and of one
// salesman, the opening list of the main window, and the performance page
// (the operator's tempjbr rows rebuilt for the period, then their summary).

#include "statqueries.h"

#include "engine/reports/salesmanstatistics.h"

namespace lcjxc::bench {

inline void addSalesmanSalesQueries(StatQueries &table, StatContext &c)
{
    Database &db = c.db;
    const auto listPeriod = [](const StatRange &r) { return ListPeriod{r.from, r.to}; };
    const std::initializer_list<StatPeriod> periods{StatPeriod::Days30, StatPeriod::Days365};

    addQuery(table, QStringLiteral("业务员销售统计 查询(F2), 所有员工"), periods, [&db, listPeriod](const StatRange &r) {
        SalesmanSalesFilter f;
        f.period = listPeriod(r);
        return shownRows(db, SalesmanStatistics::documents(db, f));
    });
    addQuery(table, QStringLiteral("业务员销售统计 opening list"), periods, [&db, listPeriod](const StatRange &r) {
        SalesmanSalesFilter f;
        f.period = listPeriod(r);
        f.opening = true;
        return shownRows(db, SalesmanStatistics::documents(db, f));
    });
    const QString salesman =
        db.scalar(QStringLiteral("SELECT ygmc FROM ygxx WHERE id = ?"), {c.shop.shop.staff}).toString();
    addQuery(table, QStringLiteral("业务员销售统计 查询(F2), one salesman"), periods,
             [&db, listPeriod, salesman](const StatRange &r) {
                 SalesmanSalesFilter f;
                 f.period = listPeriod(r);
                 f.salesman = salesman;
                 return shownRows(db, SalesmanStatistics::documents(db, f));
             });
    const QString operatorName = c.context.session().czyName;
    addQuery(table, QStringLiteral("业务业绩统计 rebuild and summary"), periods,
             [&db, listPeriod, operatorName](const StatRange &r) {
                 SalesmanStatistics::rebuildPerformance(db, operatorName, listPeriod(r));
                 return shownRows(db, SalesmanStatistics::performance(db, operatorName, std::nullopt));
             });
}

} // namespace lcjxc::bench

#pragma once

// The statistics benchmark's queries of the business analysis window (the
// summary of every warehouse and of one, the day and month tables) and of
// the lists it stands beside: the running accounts' lists and the document
// search.

#include "statqueries.h"

#include "engine/accounts/runningaccounts.h"
#include "engine/reports/businessanalysis.h"
#include "engine/reports/documentsearch.h"

namespace lcjxc::bench {

// The supplier with the median number of documents (receipts and returns),
// the lowest id among equals.
inline qint64 medianSupplier(Database &db)
{
    return middleRow(db, QStringLiteral("SELECT ghs, count(*) AS n FROM (SELECT ghs FROM jhd UNION ALL "
                                        "SELECT ghs FROM thd) d GROUP BY ghs ORDER BY n, ghs"));
}

inline void addAnalysisQueries(StatQueries &table, StatContext &c)
{
    Database &db = c.db;
    const auto listPeriod = [](const StatRange &r) { return ListPeriod{r.from, r.to}; };
    addQuery(table, QStringLiteral("营业分析 summary"), {StatPeriod::Days30, StatPeriod::Days365},
             [&db, listPeriod](const StatRange &r) {
                 BusinessAnalysis::summary(db, listPeriod(r), std::nullopt);
                 return qint64(1);
             });
    const qint64 warehouse = c.shop.warehouses.first();
    addQuery(table, QStringLiteral("营业分析 summary of warehouse 1"), {StatPeriod::Days30, StatPeriod::Days365},
             [&db, listPeriod, warehouse](const StatRange &r) {
                 BusinessAnalysis::summary(db, listPeriod(r), warehouse);
                 return qint64(1);
             });
    addQuery(table, QStringLiteral("营业分析 by day"), {StatPeriod::Days30, StatPeriod::Days365},
             [&db, listPeriod](const StatRange &r) { return shownRows(db, BusinessAnalysis::byDay(listPeriod(r))); });
    addQuery(table, QStringLiteral("营业分析 by month"), {StatPeriod::Month, StatPeriod::Months12},
             [&db](const StatRange &r) {
                 return shownRows(db, BusinessAnalysis::byMonth(r.from.toString(QStringLiteral("yyyy-MM")),
                                                                r.to.toString(QStringLiteral("yyyy-MM"))));
             });
    const auto period = [](const StatRange &r) { return RunningAccounts::Period{r.from, r.to}; };
    addQuery(table, QStringLiteral("往来帐务(供货商) all suppliers (F2)"), {StatPeriod::Days30, StatPeriod::Days365},
             [&db, period](const StatRange &r) {
                 return shownRows(db, RunningAccounts::allPartners(db, PartnerKind::Supplier, period(r)));
             });
    addQuery(table, QStringLiteral("往来帐务(客户) all customers (F2)"), {StatPeriod::Days30, StatPeriod::Days365},
             [&db, period](const StatRange &r) {
                 return shownRows(db, RunningAccounts::allPartners(db, PartnerKind::Customer, period(r)));
             });
    const qint64 supplier = medianSupplier(db);
    addQuery(table, QStringLiteral("往来帐务(供货商) one supplier by id"), {StatPeriod::Days30, StatPeriod::Days365},
             [&db, period, supplier](const StatRange &r) {
                 return shownRows(db, RunningAccounts::ofPartner(db, PartnerKind::Supplier, supplier, period(r)));
             });

    // The search by the number prefix of one day's sales ten days ago, and
    // by the beginning of an external number.
    const QString dayPrefix = QStringLiteral("XS") + c.today.addDays(-10).toString(QStringLiteral("yyMMdd"));
    addQuery(table, QStringLiteral("单据查询 number prefix \"%1\"").arg(dayPrefix), {StatPeriod::None},
             [&db, dayPrefix](const StatRange &) { return shownRows(db, *DocumentSearch::documents(db, dayPrefix, false)); });
    const QString external = QStringLiteral("wb00012");
    addQuery(table, QStringLiteral("单据查询 external number \"%1\"").arg(external), {StatPeriod::None},
             [&db, external](const StatRange &) { return shownRows(db, *DocumentSearch::documents(db, external, false)); });
}

} // namespace lcjxc::bench

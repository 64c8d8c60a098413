#pragma once

// The table of queries the statistics benchmark times. Each report area
// keeps its queries in a header of its own, bench/statqueries_<area>.h,
// holding one function
//
//   void add<Area>Queries(StatQueries &table, StatContext &c);
//
// that appends its entries; statistics_queries.cpp includes the headers and
// calls the functions in one list. An entry is a name (the window's caption
// and what it reads, e.g. "营业分析 summary"), the period it reads and a
// callable that runs the query as its window does before it shows the
// result and returns the rows the result holds. Anything that picks the
// query's input (a partner, a number) runs before, in the area's function,
// untimed.

#include "statisticsshop.h"

#include "app/common/pagedquerymodel.h"
#include "engine/db/pagedquery.h"
#include "engine/shell/context.h"

#include <QDate>
#include <QList>
#include <QSqlQuery>
#include <QString>

#include <functional>


namespace lcjxc::bench {

// The period a query reads, ending today. A query without a period counts
// as a 30-day one; the month periods are the window's month ranges.
enum class StatPeriod {
    Days30,   // the last 30 days (today − 29 to today)
    Days365,  // the last 365 days
    Month,    // the current month (its first day to today)
    Months12, // the current month and the 11 before it
    None,     // no period
};

struct StatRange
{
    QDate from;
    QDate to;
};

inline StatRange rangeOf(StatPeriod period, const QDate &today)
{
    const QDate monthStart(today.year(), today.month(), 1);
    switch (period) {
    case StatPeriod::Days30:
        return {today.addDays(-29), today};
    case StatPeriod::Days365:
        return {today.addDays(-364), today};
    case StatPeriod::Month:
        return {monthStart, today};
    case StatPeriod::Months12:
        return {monthStart.addMonths(-11), today};
    case StatPeriod::None:
        break;
    }
    return {today, today};
}

inline QString periodName(StatPeriod period)
{
    switch (period) {
    case StatPeriod::Days30:
        return QStringLiteral("30 days");
    case StatPeriod::Days365:
        return QStringLiteral("365 days");
    case StatPeriod::Month:
        return QStringLiteral("current month");
    case StatPeriod::Months12:
        return QStringLiteral("12 months");
    case StatPeriod::None:
        break;
    }
    return QStringLiteral("no period");
}

// The median a query must meet: 300 ms over a year, 100 ms otherwise.
inline double targetMs(StatPeriod period)
{
    return period == StatPeriod::Days365 || period == StatPeriod::Months12 ? 300 : 100;
}

struct StatQuery
{
    QString name;
    StatPeriod period = StatPeriod::None;
    std::function<qint64(const StatRange &)> run;
    // False for a figure printed without a target.
    bool targeted = true;
    // A target of its own in ms (0: the period's, targetMs).
    double ownTarget = 0;

    double target() const { return ownTarget > 0 ? ownTarget : targetMs(period); }
};

using StatQueries = QList<StatQuery>;

// What an area's function gets: the database, the session's context (an
// operator logged in as "admin") and the generated shop.
struct StatContext
{
    Database &db;
    Context &context;
    const StatisticsShop &shop;
    QDate today;
};

// Appends one entry per period for the same query.
inline void addQuery(StatQueries &table, const QString &name, std::initializer_list<StatPeriod> periods,
                     const std::function<qint64(const StatRange &)> &run)
{
    for (StatPeriod p : periods)
        table.append({name, p, run});
}

// The same with a target of its own, for a query whose period's target
// does not fit what it reads.
inline void addQueryWithTarget(StatQueries &table, const QString &name, std::initializer_list<StatPeriod> periods,
                               double target, const std::function<qint64(const StatRange &)> &run)
{
    for (StatPeriod p : periods)
        table.append({name, p, run, true, target});
}

// The same for a query printed without a target.
inline void addQueryWithoutTarget(StatQueries &table, const QString &name, std::initializer_list<StatPeriod> periods,
                                  const std::function<qint64(const StatRange &)> &run)
{
    for (StatPeriod p : periods)
        table.append({name, p, run, false});
}

// A paged list as its window shows it: the totals and the first page in
// the model the grid shows. The rows of the whole list.
inline qint64 shownRows(Database &db, PagedQuery query)
{
    PagedQueryModel model;
    model.load(db, std::move(query));
    return model.totalCount();
}

// The rows of an executed query.
inline qint64 countRows(QSqlQuery q)
{
    qint64 n = 0;
    while (q.next())
        ++n;
    return n;
}

// The partner in the middle of `sql`'s rows (its first column, in the
// statement's order); 0 when there are none.
inline qint64 middleRow(Database &db, const QString &sql)
{
    QList<qint64> ids;
    QSqlQuery q = db.exec(sql);
    while (q.next())
        ids << q.value(0).toLongLong();
    return ids.isEmpty() ? 0 : ids[ids.size() / 2];
}

} // namespace lcjxc::bench

/*
 * Builds the finance hub's paged lists and chart figures with SQL over the expense and income rows
 * `yyfy`, their types `fylx`, the cash and bank journal `xjyh`, the asset movements `zcmx` and the
 * monthly stock statistics `kcjs`. The list functions do not run anything: each returns a
 * PagedQuery with its bound parameters, its default sort and a summed column. The chart functions
 * run at once through figures(), which turns each result row into a label and a Money. Every date
 * is bound as "yyyy-MM-dd" text made by day().
 */
#include "financehub.h"

#include "engine/accounts/businessstatement.h"
#include "engine/accounts/expensejournal.h"
#include "engine/db/database.h"

#include <QSqlQuery>

namespace lcjxc::FinanceHub {

namespace {

QString day(const QDate &date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

// Takes column 0 as the label and column 1 as the Money value, keeping the query's row order; an
// empty result gives an empty list.
QList<Figure> figures(Database &db, const QString &sql, const QVariantList &params = {})
{
    QList<Figure> list;
    QSqlQuery rows = db.exec(sql, params);
    while (rows.next())
        list.append({rows.value(0).toString(), Money::fromVariant(rows.value(1))});
    return list;
}

// Each type of a direction that has rows, with the sum of all its rows.
QList<Figure> typeSums(Database &db, int direction)
{
    // The inner join leaves out types that have no rows. Grouping by id keeps two types apart even
    // if their names match, and the slices come in type id order. The direction is the stored fyfx
    // value: 0 for expense, 1 for income.
    return figures(db,
                   QStringLiteral("SELECT t.lxmc, SUM(y.je) FROM fylx t JOIN yyfy y ON y.lx = t.lxmc "
                                  "WHERE t.fyfx = ? GROUP BY t.id, t.lxmc ORDER BY t.id"),
                   {direction});
}

} // namespace

PagedQuery expenseSummary(const QDate &from, const QDate &to, KindFilter filter)
{
    // The two day bounds match the two placeholders before %1. The kind word is appended only when
    // the kind clause is added, so the placeholders and parameters stay in step.
    QVariantList params{day(from), day(to)};
    QString kind;
    if (filter != KindFilter::All) {
        kind = QStringLiteral(" AND y.sc = ?");
        // Rows carry their kind as a word in y.sc, so the filter compares against ExpenseJournal's
        // expense or income word.
        params << (filter == KindFilter::Expenses ? ExpenseJournal::ExpenseWord : ExpenseJournal::IncomeWord);
    }
    // sc is part of the grouping, so a type with rows of both kinds gives two summary rows. The
    // default sort is type id, then kind, both ascending (false); rq's true in accountJournal is
    // what gives newest first.
    return PagedQuery(QStringLiteral("SELECT t.id, y.lx, SUM(y.je) AS zje, y.sc, t.bz FROM yyfy y "
                                     "JOIN fylx t ON t.lxmc = y.lx WHERE y.rq >= ? AND y.rq <= ?%1 "
                                     "GROUP BY t.id, y.lx, y.sc, t.bz")
                          .arg(kind),
                      params, {{QStringLiteral("id"), false}, {QStringLiteral("sc"), false}})
        .summing({QStringLiteral("zje")});
}

PagedQuery expenseDetail(const QString &type, const QDate &from, const QDate &to)
{
    // The inner join to ygxx drops rows whose jbr matches no staff id, so the summed je covers
    // only the rows that are listed.
    return PagedQuery(QStringLiteral("SELECT y.id, y.rq, y.lx, y.je, g.ygmc, y.bz, y.czy, y.sc FROM yyfy y "
                                     "JOIN ygxx g ON g.id = y.jbr WHERE y.lx = ? AND y.rq >= ? AND y.rq <= ?"),
                      {type, day(from), day(to)}, {{QStringLiteral("id"), false}})
        .summing({QStringLiteral("je")});
}

// The upper bound is the day after `to`, compared with a strict less-than. The account name is
// trimmed before binding, but kmmc is compared as stored.
PagedQuery accountJournal(const QString &account, const QDate &from, const QDate &to)
{
    // The journal has no key: its rows are ordered by every column, so that
    // rows alike in all of them are the only ones whose order is open.
    const QList<ListSort> order{{QStringLiteral("rq"), true},  {QStringLiteral("did"), true},
                                {QStringLiteral("dlx"), false}, {QStringLiteral("je"), false},
                                {QStringLiteral("jbr"), false}, {QStringLiteral("gkmc"), false},
                                {QStringLiteral("ckmc"), false}, {QStringLiteral("bz"), false}};
    // "yyyy-MM-dd" followed by blanks sorts below the next day.
    return PagedQuery(QStringLiteral("SELECT rq, did, dlx, je, jbr, gkmc, ckmc, kmmc, bz FROM xjyh "
                                     "WHERE kmmc = ? AND rq >= ? AND rq < ?"),
                      {account.trimmed(), day(from), day(to.addDays(1))}, order)
        .summing({QStringLiteral("je")});
}

PagedQuery assetMovements(const QDate &from, const QDate &to, AssetFilter filter)
{
    // Zero amounts count as increases (je >= 0). All adds no clause, so the query keeps its two
    // placeholders.
    const QString sign = filter == AssetFilter::Increases   ? QStringLiteral(" AND je >= 0")
                         : filter == AssetFilter::Decreases ? QStringLiteral(" AND je < 0")
                                                            : QString();
    return PagedQuery(QStringLiteral("SELECT id, rq, bz, je, jbr, lx FROM zcmx WHERE rq >= ? AND rq <= ?%1").arg(sign),
                      {day(from), day(to)}, {{QStringLiteral("id"), false}})
        .summing({QStringLiteral("je")});
}

QList<Figure> incomePie(Database &db)
{
    // Sales income over all dates comes first as a fixed slice, then the income types (fyfx 1)
    // that have rows, in id order.
    return QList<Figure>{{QStringLiteral("销售收入"), BusinessStatement::salesIncome(db)}} + typeSums(db, 1);
}

QList<Figure> expensePie(Database &db)
{
    // Sales cost comes first, then the expense types (fyfx 0) with their sums as stored, which are
    // negative.
    return QList<Figure>{{QStringLiteral("销售成本"), BusinessStatement::salesCost(db)}} + typeSums(db, 0);
}

QList<Figure> monthlyProfit(Database &db, const QString &fromMonth, const QString &toMonth)
{
    // Each distinct rq value of kcjs becomes one point, and the month strings are compared
    // inclusively. Sales minus cost is taken over all rows of that month, so every warehouse is
    // folded in.
    return figures(db,
                   QStringLiteral("SELECT rq, SUM(xsje) - SUM(xscb) FROM kcjs WHERE rq >= ? AND rq <= ? "
                                  "GROUP BY rq ORDER BY rq"),
                   {fromMonth, toMonth});
}

// Days are compared as text. The lower bound is "from-01", and "to-99" sorts above every real day
// of the last month but below the next month's "-01". Only rows of expense types (fyfx 0) count,
// and each row is labelled by the first seven characters of rq.
QList<Figure> monthlyExpenses(Database &db, const QString &fromMonth, const QString &toMonth)
{
    // Whole days of the months, so that the date column's index serves.
    return figures(db,
                   QStringLiteral("SELECT substr(y.rq, 1, 7) AS m, SUM(y.je) FROM yyfy y "
                                  "WHERE y.rq >= ? AND y.rq < ? "
                                  "AND y.lx IN (SELECT lxmc FROM fylx WHERE fyfx = 0) GROUP BY substr(y.rq, 1, 7) "
                                  "ORDER BY m"),
                   {fromMonth + QStringLiteral("-01"), toMonth + QStringLiteral("-99")});
}

} // namespace lcjxc::FinanceHub

#pragma once

#include "engine/db/money.h"
#include "engine/db/pagedquery.h"

#include <QDate>
#include <QList>
#include <QString>

namespace lcjxc {

class Database;

// The lists and chart figures of the finance hub's pages: expenses and
// income, the cash and bank journal, the fixed-asset movements and the four
// finance charts. Dates are days "yyyy-MM-dd", bounds included.
namespace FinanceHub {

// The kind filter of the expense and income summary.
enum class KindFilter { All, Expenses, Income };

// The sums of `yyfy.je` per type and kind over the range, for the types of
// `fylx` (types without a row in the range do not appear; expense sums are
// negative): `id` (the type's), `lx`, `zje`, `sc`, `bz` (the type's remark).
// Sums `zje`.
PagedQuery expenseSummary(const QDate &from, const QDate &to, KindFilter filter = KindFilter::All);

// The rows of a type over the range with their handler (rows whose handler
// is no staff member are left out): `id`, `rq`, `lx`, `je`, `ygmc`, `bz`,
// `czy`, `sc`. Sums `je`.
PagedQuery expenseDetail(const QString &type, const QDate &from, const QDate &to);

// An account's journal rows over the range, newest first; a stored date
// with trailing blanks still counts as its day. The account's name is
// compared trimmed. Every column of `xjyh`; sums `je`.
PagedQuery accountJournal(const QString &account, const QDate &from, const QDate &to);

// The filter of the fixed-asset movements: all, `je` ≥ 0 or `je` < 0.
enum class AssetFilter { All, Increases, Decreases };

// The `zcmx` rows over the range, every column; sums `je`.
PagedQuery assetMovements(const QDate &from, const QDate &to, AssetFilter filter = AssetFilter::All);

// One slice of a pie or one point of a monthly chart.
struct Figure
{
    QString label;
    Money value;
};

// "销售收入" over all dates, then each income type with rows and its sum.
QList<Figure> incomePie(Database &db);
// "销售成本" over all dates, then each expense type with rows and its sum as
// stored (negative).
QList<Figure> expensePie(Database &db);
// Per month "yyyy-MM" from..to of the monthly stock statistics, over every
// warehouse: sales minus their cost.
QList<Figure> monthlyProfit(Database &db, const QString &fromMonth, const QString &toMonth);
// Per month "yyyy-MM" from..to, the sum of the expense types' rows
// (negative figures).
QList<Figure> monthlyExpenses(Database &db, const QString &fromMonth, const QString &toMonth);

} // namespace FinanceHub
} // namespace lcjxc

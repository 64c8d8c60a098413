#pragma once

#include "engine/db/money.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace lcjxc {

class Database;

// Sums kept in one row and moved by every save in the statement itself: a
// partner's balance, an account's total, a day's and a month's figures, a
// document's paid amount. The statement adds only while every sum of the row
// stays within ±largest(), so no row ever holds a sum it cannot be read back
// as; a change that would carry one past it throws MoneyOverflow
// ("金额超出范围！") with nothing of the statement written, and the caller's
// transaction then rolls back the rest of the save.
//
//   RunningSum(QStringLiteral("ghsxx")).add(QStringLiteral("lwje"), delta)
//       .update(db, QStringLiteral("id = ?"), {partnerId});
class RunningSum
{
public:
    // The largest sum a row keeps, of either sign: the largest amount of the
    // money type that a SQLite REAL holds exactly, so that both backends
    // keep and read back the same sums.
    static constexpr Money largest() { return Money::fromRaw(9223372036854775000); }

    // Sums of a row of `table`.
    explicit RunningSum(QString table);

    // Adds `delta` to `column` (named without the table).
    RunningSum &add(const QString &column, Money delta);

    // Adds to the one row `where` names (a condition on its key). Returns
    // false when there is no such row, and throws MoneyOverflow when a sum
    // would leave the range.
    bool update(Database &db, const QString &where, const QVariantList &whereValues) const;

    // Inserts a row with `columns` = `values`, or, when a row with the same
    // `conflict` key (a unique index) is there already, adds to that row.
    // Throws MoneyOverflow when a sum, or a new row's value of a summed
    // column, would leave the range.
    void insertOrAdd(Database &db, const QStringList &columns, const QVariantList &values,
                     const QString &conflict) const;

private:
    // "c = round(t.c + ?, 4), …" and "abs(round(t.c + ?, 4)) <= L AND …",
    // each with one bound delta per sum.
    QString assignments() const;
    QString withinRange() const;
    QVariantList deltas() const;
    [[noreturn]] void refuse() const;

    QString m_table;
    QStringList m_columns;
    QList<Money> m_deltas;
};

} // namespace lcjxc

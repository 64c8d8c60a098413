#include "runningsum.h"

#include "database.h"

namespace lcjxc {

namespace {

// The bound of the range as a literal of the statement: exact on both
// backends, where a bound double would not be on PostgreSQL.
const QString &largestLiteral()
{
    static const QString text = RunningSum::largest().toPlain();
    return text;
}

} // namespace

RunningSum::RunningSum(QString table) : m_table(std::move(table)) {}

RunningSum &RunningSum::add(const QString &column, Money delta)
{
    m_columns << column;
    m_deltas << delta;
    return *this;
}

QString RunningSum::assignments() const
{
    QStringList out;
    for (const QString &c : m_columns)
        out << QStringLiteral("%2 = round(%1.%2 + ?, 4)").arg(m_table, c);
    return out.join(QStringLiteral(", "));
}

QString RunningSum::withinRange() const
{
    QStringList out;
    for (const QString &c : m_columns)
        out << QStringLiteral("abs(round(%1.%2 + ?, 4)) <= %3").arg(m_table, c, largestLiteral());
    return out.join(QStringLiteral(" AND "));
}

QVariantList RunningSum::deltas() const
{
    QVariantList out;
    out.reserve(m_deltas.size());
    for (Money d : m_deltas)
        out << d;
    return out;
}

void RunningSum::refuse() const
{
    throw MoneyOverflow(QStringLiteral("a sum of %1 (%2) past %3")
                            .arg(m_table, m_columns.join(QStringLiteral(", ")), largestLiteral()));
}

bool RunningSum::update(Database &db, const QString &where, const QVariantList &whereValues) const
{
    const QSqlQuery moved =
        db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE (%3) AND %4").arg(m_table, assignments(), where, withinRange()),
                deltas() + whereValues + deltas());
    if (moved.numRowsAffected() > 0)
        return true;
    // Nothing moved: there is no such row, or a sum kept it back. Which one
    // is asked again of the row as it stands now, not merely whether it is
    // there: on PostgreSQL the update saw the rows committed before it
    // began, and another workstation may have created the row since (the
    // month's first documents saved at once). That row is in range and the
    // caller's insert adds to it.
    const QString beyond = QStringLiteral("SELECT count(*) FROM %1 WHERE (%2) AND NOT coalesce(%3, false)")
                               .arg(m_table, where, withinRange());
    if (db.scalar(beyond, whereValues + deltas()).toInt() == 0)
        return false;
    refuse();
}

void RunningSum::insertOrAdd(Database &db, const QStringList &columns, const QVariantList &values,
                             const QString &conflict) const
{
    for (qsizetype i = 0; i < columns.size() && i < values.size(); ++i) {
        if (m_columns.contains(columns[i]) && Money::fromVariant(values[i]).abs() > largest())
            refuse();
    }
    const QSqlQuery written =
        db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT (%4) DO UPDATE SET %5 WHERE %6")
                    .arg(m_table, columns.join(QStringLiteral(", ")), Database::marks(columns.size()), conflict,
                         assignments(), withinRange()),
                values + deltas() + deltas());
    // The insert wrote a row, or the row was there and a sum kept it back.
    if (written.numRowsAffected() < 1)
        refuse();
}

} // namespace lcjxc

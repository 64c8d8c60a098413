/*
 * Builds the rows as JSON text, one value at a time. row() opens a row after checking that the one
 * before it is full. integer() and number() append values through separate(), which counts them
 * and places the commas. table() writes the column list for the connection's backend, and value()
 * closes the text that fills table()'s one placeholder.
 */
#include "boundrows.h"

#include "engine/db/database.h"
#include "engine/errors.h"

namespace lcjxc {

BoundRows::BoundRows(std::initializer_list<Column> columns) : m_columns(columns) {}

BoundRows &BoundRows::row()
{
    // The row before must hold every column's value; the first row has none before it to check.
    if (m_rows > 0 && m_filled != m_columns.size())
        throw DbError(QStringLiteral("bound row with %1 of %2 values").arg(m_filled).arg(m_columns.size()));
    // Two integer rows (1,2) and (3,4) build "[[1,2],[3,4" here, and value() closes it as
    // "[[1,2],[3,4]]".
    m_json += m_rows ? QStringLiteral("],[") : QStringLiteral("[[");
    ++m_rows;
    m_filled = 0;
    return *this;
}

void BoundRows::separate()
{
    if (m_rows == 0 || m_filled >= m_columns.size())
        throw DbError(QStringLiteral("bound value outside a row"));
    // The first value of a row gets no comma, because the test reads m_filled before it counts
    // that value.
    if (m_filled++)
        m_json += u',';
}

BoundRows &BoundRows::integer(qint64 v)
{
    separate();
    m_json += QString::number(v);
    return *this;
}

BoundRows &BoundRows::number(Money v)
{
    separate();
    // Fixed four decimals: the value exactly, never a binary fraction.
    m_json += v.toString(4);
    return *this;
}

QString BoundRows::table(const Database &db, const QString &alias) const
{
    QStringList columns;
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        const QString name = QLatin1String(m_columns[i].name);
        if (db.isPostgres())
            columns << QStringLiteral("CAST(r.e->>%1 AS %2) AS %3")
                           .arg(i)
                           .arg(m_columns[i].type == Integer ? QStringLiteral("bigint") : QStringLiteral("numeric"), name);
        else
            columns << QStringLiteral("json_extract(value, '$[%1]') AS %2").arg(i).arg(name);
    }
    return QStringLiteral("(SELECT %1 FROM %2) AS %3")
        .arg(columns.join(QStringLiteral(", ")),
             db.isPostgres() ? QStringLiteral("json_array_elements(CAST(? AS json)) AS r(e)") : QStringLiteral("json_each(?)"),
             alias);
}

QVariant BoundRows::value() const
{
    if (m_rows > 0 && m_filled != m_columns.size())
        throw DbError(QStringLiteral("bound row with %1 of %2 values").arg(m_filled).arg(m_columns.size()));
    // With no rows the value is an empty array, so the table has no rows.
    return m_rows ? m_json + QStringLiteral("]]") : QStringLiteral("[]");
}

} // namespace lcjxc

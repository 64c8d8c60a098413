#pragma once

#include "engine/db/money.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <initializer_list>

namespace lcjxc {

class Database;

// Rows of values bound as one parameter and read in a statement as a table,
// so that a save changes many rows of a table by one statement instead of
// one statement per row. The rows travel as a JSON array of arrays: read by
// json_each on SQLite and json_array_elements on PostgreSQL.
//
//   BoundRows priced({{"id", BoundRows::Integer}, {"dj", BoundRows::Number}});
//   priced.row().integer(lineId).number(price);
//   db.exec(QStringLiteral("UPDATE bssp SET dj = v.dj FROM %1 WHERE bssp.id = v.id")
//               .arg(priced.table(db, QStringLiteral("v"))),
//           {priced.value()});
//
// Measure before using it for a table whose changed columns lie in an
// index: on SQLite such an update (the stock rows' quantity while it was in
// an index) measured slower this way than one update per row by its id.
class BoundRows
{
public:
    enum Type {
        Integer, // whole numbers (ids)
        Number,  // Money and Quantity, exact to their four decimals
    };
    struct Column
    {
        const char *name;
        Type type;
    };

    BoundRows(std::initializer_list<Column> columns);

    // Starts a row; its values follow in the order of the columns.
    BoundRows &row();
    BoundRows &integer(qint64 v);
    BoundRows &number(Money v);

    int count() const { return m_rows; }
    bool isEmpty() const { return m_rows == 0; }

    // "(SELECT … ) AS alias": the rows as a table with the columns' names,
    // holding the one placeholder that value() fills.
    QString table(const Database &db, const QString &alias) const;
    QVariant value() const;

private:
    void separate();

    QList<Column> m_columns;
    QString m_json;
    int m_rows = 0;
    int m_filled = 0; // values of the current row so far
};

} // namespace lcjxc

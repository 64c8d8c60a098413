#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace lcjxc {

class Database;

// A column that holds a figure other rows determine (a goods total, a
// partner balance), set again from those rows while other workstations keep
// moving it by relative updates, without undoing one of their moves:
//
//   read()  finds, in one snapshot, the rows whose stored figure differs
//           from what their rows give; rows that agree are left alone;
//   write() locks those rows (on PostgreSQL, FOR UPDATE, in the order the
//           saves lock them), computes their figures again only then,
//           under the locks, and stores them.
//
// A change that moves one of those figures either committed before the lock
// was granted, and the new figure counts its rows, or waits for the lock and
// then moves the figure just stored. On SQLite the transaction holds the
// database's write lock throughout. Call both inside the caller's
// transaction, read() first; a caller repairing several columns reads them
// all before it writes the first, in the saves' lock order.
class StoredFigureRepair
{
public:
    struct Column
    {
        QString table;  // the table holding the figure, keyed by `id`
        QString column; // the figure
        bool textKey = false; // `id` is text (goods) rather than a whole number
        // A SELECT of (k, s): the figure of every key that has rows, one row
        // per key.
        QString sums;
        // A row without sums holds 0 (goods totals), or keeps its figure
        // (partner balances).
        bool zeroWithoutSums = false;
        // The order the saves lock the table's rows in (stock rows: by
        // goods and warehouse).
        QString lockOrder = QStringLiteral("id");
    };

    StoredFigureRepair(Database &db, Column column);

    // Finds the rows to repair; returns how many there are.
    int read();
    // Locks, computes and stores the rows read() found.
    void write();

    // read() and write() of one column in one transaction (joins the
    // caller's).
    static void repair(Database &db, Column column);

private:
    // The keys read() found, as one bound list (Database::inList).
    QVariant keyValue() const;

    Database &m_db;
    Column m_column;
    QStringList m_keys;
};

} // namespace lcjxc

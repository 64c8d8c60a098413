#pragma once

#include "engine/stock/stockrows.h"

#include <QList>
#include <QMap>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <utility>

namespace lcjxc {

class Database;

// The stock rows a document save changes, locked in the one order every
// save keeps: after the goods rows (PendingLines::lockListed), the stock rows
// in ascending goods id and warehouse, by one statement. Two saves that
// share goods then wait for each other instead of deadlocking. On PostgreSQL
// the rows stay locked until the transaction ends; on SQLite the
// transaction holds the database's write lock. Call inside the save's
// transaction, before the first change to any of these rows.
namespace RowLocks {

// The stock rows of those goods in those warehouses, keyed by goods id and
// warehouse. A goods without a row in a warehouse is missing.
using StockKey = std::pair<QString, int>;
QMap<StockKey, StockRow> stock(Database &db, const QStringList &goodsIds, const QList<int> &warehouses);

// The header row `number` of the header table `table`, its `columns` read
// and the row locked until the transaction ends: whatever changes or
// removes a document takes this first and tests the document's state on
// what it returns, never on an earlier read. The query stands on the row,
// or is not valid (isValid()) when there is none.
QSqlQuery header(Database &db, const QString &table, const QString &number, const QString &columns);

} // namespace RowLocks
} // namespace lcjxc

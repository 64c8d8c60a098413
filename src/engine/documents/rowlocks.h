#pragma once

#include "engine/documents/documentkind.h"
#include "engine/stock/stockrows.h"

#include <QList>
#include <QMap>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <utility>

namespace lcjxc {

class Database;

// Rows locked before they are read for a change, so that what is read is
// what the change writes over.
//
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

// The clause that locks the rows a SELECT reads: FOR UPDATE on PostgreSQL;
// nothing on SQLite, whose transaction holds the database's write lock from
// its start.
QString forUpdate(const Database &db);

// The header rows of saved documents of one kind, locked in ascending number
// by one statement; returns the numbers that have a header. Whatever changes
// or removes a saved document (its deletion, a voucher that settles it, the
// deletion of such a voucher) takes this lock first, before any other row,
// and reads the header's figures only under it: two such changes of one
// document then run one after the other, and the second reads what the
// first committed. Call inside the change's transaction.
QStringList headers(Database &db, DocumentKind kind, const QStringList &numbers);
// The same for one document: whether it has a header.
bool header(Database &db, DocumentKind kind, const QString &number);

// The same lock on the header row `number` of the header table `table`,
// reading its `columns` under it, for a change that must test the
// document's state (a held sale's) on the locked row, never on an earlier
// read. The query stands on the row, or is not valid (isValid()) when there
// is none.
QSqlQuery headerRow(Database &db, const QString &table, const QString &number, const QString &columns);

} // namespace RowLocks
} // namespace lcjxc

#pragma once

#include <QString>

#include <functional>

namespace lcjxc {

class Database;

// The work tables a report fills per operator (`tempghs`, `tempkh`,
// `tempjbr`, keyed by `czy`): replaces the operator's rows of `table` in one
// transaction, run again after a deadlock or a busy file
// (retryingTransient). Two workstations under one operator name follow one
// another instead of each deleting before the other inserts: on PostgreSQL
// the operator's `czy` row is locked first; SQLite lets one writer in at a
// time. `fill` inserts the new rows inside the transaction.
void replaceOperatorRows(Database &db, const QString &table, const QString &operatorName,
                         const std::function<void()> &fill);

} // namespace lcjxc

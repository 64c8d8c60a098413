#pragma once

#include <QString>

namespace lcjxc {

class Database;

// The operation log `rz`: time, operator name, text.
namespace OperationLog {

// Writes one row stamped with the current time ("yyyy-MM-dd HH:mm:ss").
// Joins the caller's transaction when one is open.
void write(Database &db, const QString &operatorName, const QString &text);

} // namespace OperationLog
} // namespace lcjxc

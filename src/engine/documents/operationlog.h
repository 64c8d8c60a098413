#pragma once

#include <QDateTime>
#include <QSqlQuery>
#include <QString>

namespace lcjxc {

class Database;

// The operation log `rz`: time, operator name, text. The time is stored as
// "yyyy-MM-dd HH:mm:ss", so that comparing and ordering the texts compares
// and orders the times.
namespace OperationLog {

inline const QString TimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Writes one row stamped with the current time. Joins the caller's
// transaction when one is open.
void write(Database &db, const QString &operatorName, const QString &text);

// The entries from `from` to `to`, both included, newest first, with the
// fields sj, czy, nr. With a search text (trimmed) only the entries whose
// operator or text contains it, letter case aside; '%', '_' and '\' in it
// are plain characters.
QSqlQuery read(const Database &db, const QDateTime &from, const QDateTime &to, const QString &search = {});

inline const QString ClearDone = QStringLiteral("日志删除成功！");
inline const QString ClearFailed = QStringLiteral("日志删除失败！");

// Deletes every entry (not only those a search shows) in one transaction.
// Throws EngineError ClearFailed with the cause; the log is then unchanged.
void clear(Database &db);

} // namespace OperationLog
} // namespace lcjxc

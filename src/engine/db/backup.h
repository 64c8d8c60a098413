#pragma once

#include <QDateTime>
#include <QString>

namespace lcjxc {

class Database;

// Backups of the database and the restore from one. A backup is a
// consistent copy taken while the database stays open: on SQLite through
// the online backup API of the open connection, on PostgreSQL as pg_dump's
// custom archive of the configured database. One routine serves the backup
// window, the automatic backup and the safety copy before a restore.
namespace Backup {

inline const QString Failed = QStringLiteral("备份失败！");
inline const QString RestoreFailed = QStringLiteral("恢复失败！");
inline const QString NotABackup = QStringLiteral("恢复文件不是有效的备份文件！");
inline const QString DatabaseInUse = QStringLiteral("其他工作站正在使用数据库，不能恢复！");

// "yy_MM_dd_HH_mm.Dat" of `when`, the hour from 0 to 23.
QString fileName(const QDateTime &when);
// The name of the copy taken before a restore: "before-restore-" + fileName.
QString safetyCopyName(const QDateTime &when);

enum class Folder {
    MustExist, // a missing folder is a failure (the backup window)
    Create,    // missing folders are created, parents included
};

// Writes the backup of `db` to `folder`/`name`, replacing a file of that
// name (two backups in one minute leave one file). The copy is written under
// a temporary name and renamed at the end, so no half-written file is left;
// it is readable by its owner only. Refused while a transaction of `db` is
// open (its changes are not committed yet). Returns the file's path; throws
// EngineError(Failed) with the cause as detail.
QString write(Database &db, const QString &folder, const QString &name, Folder rule = Folder::MustExist);

// Replaces the database of `db` by the backup `file`, all or nothing:
//  1. the file is checked: on SQLite it opens as a database, passes the
//     integrity check and has the table `ver`; on PostgreSQL pg_restore
//     reads the whole archive and it holds the table `ver`. Otherwise
//     EngineError(NotABackup) and nothing changes;
//  2. PostgreSQL: other connections to the database refuse the restore
//     with EngineError(DatabaseInUse);
//  3. the current database is written by write() to
//     `safetyFolder`/safetyCopyName(when);
//  4. SQLite: the file is copied into the open connection in one write
//     transaction, then the upgrade brings it to the current version; if
//     the upgrade fails the safety copy is copied back the same way.
//     PostgreSQL: one transaction drops every table of the program, loads
//     the archive, runs the upgrade steps it lacks, moves the identity
//     sequences past the largest ids and commits.
// Any failure from step 3 on throws EngineError(RestoreFailed) with the
// database as it was and the connection usable. Returns the safety copy's
// path. Must be called outside any open transaction.
QString restore(Database &db, const QString &file, const QString &safetyFolder, const QDateTime &when);

} // namespace Backup
} // namespace lcjxc

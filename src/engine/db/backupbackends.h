#pragma once

// The two backends' halves of Backup (backup.h); used only there.

#include "database.h"

#include <QSqlDriver>
#include <QString>

#include <algorithm>
#include <initializer_list>

struct sqlite3;

namespace lcjxc {

namespace BackupFiles {
// Makes a new file readable and writable by its owner only.
void restrictToOwner(const QString &path);

// The driver's own handle of the open connection, whose type the driver
// names one of `typeNames` ("sqlite3*"; "PGconn*" or "pg_conn*").
template <typename Handle>
Handle *nativeHandle(Database &db, std::initializer_list<const char *> typeNames)
{
    const QVariant handle = db.handle().driver()->handle();
    const bool known = handle.isValid() && std::any_of(typeNames.begin(), typeNames.end(), [&handle](const char *name) {
                           return qstrcmp(handle.typeName(), name) == 0;
                       });
    if (!known)
        throw DbError(QStringLiteral("the connection has no handle of its driver"), QString::fromLatin1(handle.typeName()));
    Handle *native = *static_cast<Handle *const *>(handle.constData());
    if (!native)
        throw DbError(QStringLiteral("the connection is closed"));
    return native;
}
} // namespace BackupFiles

namespace SqliteBackup {

// Copies the open connection's database into the empty file `target`,
// leaving it a self-contained file (rollback journal, no -wal beside it).
void copyTo(Database &db, const QString &target);

// A backup file opened read-only and checked. Throws EngineError(NotABackup)
// from the constructor when the file is not a sound database of this system.
class File
{
public:
    explicit File(const QString &path);
    ~File();
    File(const File &) = delete;
    File &operator=(const File &) = delete;

    int version() const { return m_version; }
    // Replaces the database of the open connection by this file, in one write
    // transaction of that connection. Throws DbError; the database is then
    // unchanged.
    void copyInto(Database &db) const;

private:
    sqlite3 *m_handle = nullptr;
    int m_version = 0;
};

} // namespace SqliteBackup

namespace PgBackup {

// pg_dump's custom archive of the configured database into `target`.
void dump(const ConnectionSettings &settings, const QString &target);
// Checks the archive and writes it as SQL to `script`. Throws
// EngineError(NotABackup) when pg_restore cannot read it whole or it holds
// no table `ver`.
void writeScript(const QString &archive, const QString &script);
// True while other client connections use the database of `db`.
bool othersConnected(Database &db);
// In the open transaction of `db`: drops the program's tables, runs the
// script, and gives the session its settings back (the script changes the
// search path).
void replaceWithScript(Database &db, const QString &script);

} // namespace PgBackup
} // namespace lcjxc

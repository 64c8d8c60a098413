/*
 * Copies a SQLite database to and from backup files through SQLite's online-backup API, working on
 * the raw sqlite3 handle behind the Database connection. copyTo opens or creates the target file,
 * copies the live database over it, then switches the copy out of WAL mode so it is one standalone
 * file. File opens a backup read-only and refuses it unless its integrity check passes and it has
 * a ver table, recording its largest version; copyInto then overwrites the live database with it.
 */
#include "backup.h"
#include "backupbackends.h"
#include "database.h"

#include <QDir>

#include <sqlite3.h>

namespace lcjxc::SqliteBackup {

namespace {

sqlite3 *connectionHandle(Database &db) { return BackupFiles::nativeHandle<sqlite3>(db, {"sqlite3*"}); }

QString errorOf(sqlite3 *h) { return QString::fromUtf8(sqlite3_errmsg(h)); }

// The first column of the first row, or an empty text when there is none.
QString firstValue(sqlite3 *h, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &statement, nullptr) != SQLITE_OK)
        throw DbError(errorOf(h), QString::fromLatin1(sql));
    // The message is taken before sqlite3_finalize, so it still describes this step's failure.
    const int rc = sqlite3_step(statement);
    QString value;
    // A NULL first column also yields an empty text, since sqlite3_column_text returns null for
    // it.
    if (rc == SQLITE_ROW)
        value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    const QString why = errorOf(h);
    sqlite3_finalize(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw DbError(why, QString::fromLatin1(sql));
    return value;
}

// Copies the whole of `source` over `destination` in one step: one write
// transaction of the destination, so a failure leaves it as it was. Waits a
// while for a lock another connection holds.
void copyDatabase(sqlite3 *destination, sqlite3 *source)
{
    sqlite3_backup *backup = sqlite3_backup_init(destination, "main", source, "main");
    if (!backup)
        throw DbError(errorOf(destination));
    int rc = SQLITE_OK;
    // Step -1 copies every page at once; on BUSY or LOCKED it sleeps 100 ms and tries again, up to
    // 100 retries (about ten seconds), then gives up with that code.
    for (int tries = 0;; ++tries) {
        rc = sqlite3_backup_step(backup, -1);
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && tries < 100) {
            sqlite3_sleep(100);
            continue;
        }
        break;
    }
    // Finish runs on every path so the backup object is released before any throw; a step error is
    // reported in preference to a finish error.
    const int finished = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        throw DbError(QString::fromUtf8(sqlite3_errstr(rc)));
    if (finished != SQLITE_OK)
        throw DbError(errorOf(destination));
}

// Closes the target on every exit, including throws; sqlite3_close on a null handle does nothing.
struct Closer
{
    sqlite3 *handle = nullptr;
    ~Closer() { sqlite3_close(handle); }
};

} // namespace

void copyTo(Database &db, const QString &target)
{
    Closer file;
    // sqlite3_open_v2 can hand back a handle even when it fails, and that handle carries the
    // message; only a null handle means allocation failed.
    if (sqlite3_open_v2(target.toUtf8().constData(), &file.handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK)
        throw DbError(file.handle ? errorOf(file.handle) : QStringLiteral("out of memory"), QDir::toNativeSeparators(target));
    copyDatabase(file.handle, connectionHandle(db));
    // The copy carries the source's WAL mark; the backup file stands alone.
    if (firstValue(file.handle, "PRAGMA journal_mode=DELETE").compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
        throw DbError(QStringLiteral("the copy keeps its write-ahead log"), QDir::toNativeSeparators(target));
}

File::File(const QString &path)
{
    // Closes and clears the handle before throwing, because a constructor that throws never runs
    // the destructor.
    const auto refuse = [&](const QString &why) {
        sqlite3_close(m_handle);
        m_handle = nullptr;
        throw EngineError(Backup::NotABackup, why);
    };
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        refuse(m_handle ? errorOf(m_handle) : QStringLiteral("out of memory"));
    try {
        const QString integrity = firstValue(m_handle, "PRAGMA integrity_check");
        if (integrity != QLatin1String("ok"))
            refuse(integrity);
        if (firstValue(m_handle, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'ver'").toInt() != 1)
            refuse(QStringLiteral("no table ver"));
        // An empty ver table gives version 0.
        m_version = firstValue(m_handle, "SELECT COALESCE(max(ver), 0) FROM ver").toInt();
    } catch (const DbError &e) {
        // A database error during these checks is reported as a refused backup rather than as a
        // DbError.
        refuse(e.message());
    }
}

File::~File() { sqlite3_close(m_handle); }

void File::copyInto(Database &db) const
{
    // The live database is replaced in one write transaction of its own, so a failure leaves it
    // unchanged.
    copyDatabase(connectionHandle(db), m_handle);
}

} // namespace lcjxc::SqliteBackup

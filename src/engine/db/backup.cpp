/*
 * Writes and restores database backups for the SQLite and PostgreSQL backends. write() dumps into
 * a hidden temporary file in the target folder and renames it to the final name only after the
 * dump finishes. restore() checks the file and then takes the backend's path. Both paths first
 * write a safety copy through write() and wrap backend errors as RestoreFailed. On SQLite a failed
 * upgrade copies the safety copy back; on PostgreSQL the replace and upgrade share one
 * transaction.
 */
#include "backup.h"

#include "backupbackends.h"
#include "database.h"
#include "schema.h"
#include "transaction.h"
#include "upgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

namespace lcjxc {

namespace BackupFiles {

void restrictToOwner(const QString &path)
{
    // Applied to each temporary file before any data is written into it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace BackupFiles

namespace Backup {

namespace {

std::filesystem::path fsPath(const QString &path)
{
    // Converted through UTF-16 so non-ASCII paths reach std::filesystem intact.
    return std::filesystem::path(path.toStdU16String());
}

QString describe(const EngineError &e)
{
    // Message "X" with detail "Y" gives "X (Y)"; an empty detail gives the message alone.
    return e.detail().isEmpty() ? e.message() : e.message() + QStringLiteral(" (") + e.detail() + u')';
}

// The safety copy before a restore; its failure stops the restore before
// anything changed.
QString writeSafetyCopy(Database &db, const QString &folder, const QDateTime &when)
{
    try {
        // Folder::Create makes a missing safety folder.
        return write(db, folder, safetyCopyName(when), Folder::Create);
    } catch (const EngineError &e) {
        // write() already puts the described cause in its detail, so only the detail is carried
        // over.
        throw EngineError(RestoreFailed, QStringLiteral("the safety copy failed: ") + e.detail());
    }
}

QString restoreSqlite(Database &db, const QString &file, const QString &safetyFolder, const QDateTime &when)
{
    const SqliteBackup::File source(file);
    // The file's version is read before anything changes, so a backup from a newer schema is
    // refused with the database untouched.
    if (source.version() > schema::CurrentVersion)
        throw EngineError(RestoreFailed, QStringLiteral("the backup is of a newer release (version %1)").arg(source.version()));
    const QString safety = writeSafetyCopy(db, safetyFolder, when);
    try {
        source.copyInto(db);
    } catch (const EngineError &e) {
        throw EngineError(RestoreFailed, describe(e));
    }
    // Upgrades the restored data; on success the safety copy's path is returned.
    const Upgrade::Result upgraded = Upgrade::run(db);
    if (upgraded.ok)
        return safety;
    // The backup cannot be brought to the current version: the database as
    // it was comes back from the safety copy.
    QString why = QStringLiteral("the upgrade stopped at version %1: %2").arg(upgraded.failedVersion).arg(upgraded.error);
    try {
        // If putting the copy back also fails, both reasons end up in one error.
        SqliteBackup::File(safety).copyInto(db);
    } catch (const EngineError &e) {
        why += QStringLiteral("; putting back the safety copy %1 failed: %2").arg(safety, describe(e));
    }
    throw EngineError(RestoreFailed, why);
}

QString restorePostgres(Database &db, const QString &file, const QString &safetyFolder, const QDateTime &when)
{
    // QTemporaryFile replaces XXXXXX and removes the file when script goes out of scope; it is
    // closed so PgBackup can write it by name.
    QTemporaryFile script(QDir::temp().filePath(QStringLiteral("lcjxc-restore-XXXXXX.sql")));
    if (!script.open())
        throw EngineError(RestoreFailed, script.errorString());
    BackupFiles::restrictToOwner(script.fileName());
    script.close();
    PgBackup::writeScript(file, script.fileName());
    // Checked after the script is written and before the safety copy, so a busy database stops the
    // restore with nothing changed.
    if (PgBackup::othersConnected(db))
        throw EngineError(DatabaseInUse);
    const QString safety = writeSafetyCopy(db, safetyFolder, when);
    try {
        // Replacing, the version check, the upgrade steps and the sequence reset are committed
        // together, only after all of them succeed.
        Transaction tx(db);
        PgBackup::replaceWithScript(db, script.fileName());
        const int version = Upgrade::currentVersion(db);
        if (version > schema::CurrentVersion)
            throw DbError(QStringLiteral("the backup is of a newer release (version %1)").arg(version));
        // A backup at version 5 with CurrentVersion 7 applies steps 6 and 7, in that order.
        for (int next = version + 1; next <= schema::CurrentVersion; ++next)
            Upgrade::applyStep(db, next);
        db.resetSequences();
        tx.commit();
    } catch (const EngineError &e) {
        throw EngineError(RestoreFailed, describe(e));
    }
    return safety;
}

} // namespace

QString fileName(const QDateTime &when)
{
    // Two-digit year, month, day, hour and minute joined by underscores, then .Dat; two backups in
    // the same minute get the same name.
    return when.toString(QStringLiteral("yy_MM_dd_HH_mm")) + QStringLiteral(".Dat");
}

QString safetyCopyName(const QDateTime &when)
{
    return QStringLiteral("before-restore-") + fileName(when);
}

QString write(Database &db, const QString &folder, const QString &name, Folder rule)
{
    try {
        // These checks run before any file is created.
        if (!db.isOpen())
            throw DbError(QStringLiteral("the database is not open"));
        if (db.transactionDepth() > 0)
            throw DbError(QStringLiteral("a transaction is open"));
        if (folder.trimmed().isEmpty())
            throw DbError(QStringLiteral("no folder given"));
        const QDir dir(folder);
        if (!dir.exists()) {
            if (rule == Folder::MustExist)
                throw DbError(QStringLiteral("the folder %1 does not exist").arg(QDir::toNativeSeparators(folder)));
            if (!QDir().mkpath(folder))
                throw DbError(QStringLiteral("the folder %1 cannot be created").arg(QDir::toNativeSeparators(folder)));
        }
        // Created in the target folder so the rename below stays on one filesystem; the leading
        // dot and random suffix keep it apart from finished backups.
        QTemporaryFile part(dir.filePath(QStringLiteral(".%1.XXXXXX").arg(name)));
        if (!part.open())
            throw DbError(part.errorString(), QDir::toNativeSeparators(dir.filePath(name)));
        BackupFiles::restrictToOwner(part.fileName());
        part.close();
        if (db.isPostgres())
            PgBackup::dump(db.settings(), part.fileName());
        else
            SqliteBackup::copyTo(db, part.fileName());
        const QString target = dir.filePath(name);
        std::error_code error;
        // std::filesystem::rename replaces an existing file of that name.
        std::filesystem::rename(fsPath(part.fileName()), fsPath(target), error);
        if (error)
            throw DbError(QString::fromStdString(error.message()), QDir::toNativeSeparators(target));
        // Auto-removal is turned off only after the rename, so any earlier throw deletes the
        // temporary file when part goes out of scope.
        part.setAutoRemove(false);
        return target;
    } catch (const EngineError &e) {
        // Errors caught here leave as one Failed error with the described cause.
        throw EngineError(Failed, describe(e));
    }
}

QString restore(Database &db, const QString &file, const QString &safetyFolder, const QDateTime &when)
{
    // Checked before the file is even examined.
    if (db.transactionDepth() > 0)
        throw EngineError(RestoreFailed, QStringLiteral("a transaction is open"));
    const QFileInfo info(file);
    if (!info.isFile() || !info.isReadable())
        throw EngineError(NotABackup, QStringLiteral("cannot read %1").arg(QDir::toNativeSeparators(file)));
    // The absolute path is passed on, so the backends do not depend on the working directory.
    if (db.isPostgres())
        return restorePostgres(db, info.absoluteFilePath(), safetyFolder, when);
    return restoreSqlite(db, info.absoluteFilePath(), safetyFolder, when);
}

} // namespace Backup
} // namespace lcjxc

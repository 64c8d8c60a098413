/*
 * Stores the backup settings in the bf row, runs the backup window's manual backup and restore,
 * and drives the automatic backup hour by hour. A manual backup writes the file before saving the
 * settings; a restore is followed by login maintenance. AutomaticBackup keeps an interval and an
 * hour counter: arm() resets both, and each hourPassed() advances the counter until a backup is
 * due.
 */
#include "backups.h"

#include "engine/db/backup.h"
#include "engine/db/database.h"
#include "engine/documents/operationlog.h"
#include "engine/shell/context.h"
#include "engine/shell/loginmaintenance.h"

#include <QDir>

namespace lcjxc {

BackupSettings BackupSettings::load(Database &db)
{
    BackupSettings s;
    QSqlQuery q = db.exec(QStringLiteral("SELECT zdbf, sj, lj FROM bf"));
    if (q.next()) {
        s.automatic = q.value(0).toBool();
        s.hours = q.value(1).toInt();
        s.folder = q.value(2).toString().trimmed();
    }
    return s;
}

void BackupSettings::save(Database &db) const
{
    const QVariantList values{automatic, hours, folder.trimmed()};
    // An update that touches no row means bf is empty, so the row is inserted instead.
    if (db.exec(QStringLiteral("UPDATE bf SET zdbf = ?, sj = ?, lj = ?"), values).numRowsAffected() == 0)
        db.exec(QStringLiteral("INSERT INTO bf (zdbf, sj, lj) VALUES (?, ?, ?)"), values);
}

namespace Backups {

QString backUp(Database &db, const BackupSettings &settings, const QDateTime &when)
{
    // Writing comes first: if it throws, save() is never reached and the stored settings stay as
    // they were.
    const QString file = Backup::write(db, settings.folder.trimmed(), Backup::fileName(when));
    try {
        settings.save(db);
    } catch (const EngineError &e) {
        // The backup file already written is kept; only the error is re-thrown as a backup
        // failure.
        throw EngineError(Backup::Failed, e.message());
    }
    return file;
}

QString restore(Context &context, const QString &file, const QDateTime &when)
{
    const QString safety = Backup::restore(context.db(), file.trimmed(), context.folder().dataDir(), when);
    // Its own transaction; a failure is logged and does not undo the restore.
    LoginMaintenance::run(context.db(), context.session().czyName);
    return safety;
}

} // namespace Backups

void AutomaticBackup::arm(const BackupSettings &settings)
{
    // The interval is capped at MaxHours; 0 leaves the schedule disarmed.
    m_hours = settings.runsAutomatically() ? std::min(settings.hours, BackupSettings::MaxHours) : 0;
    m_counted = 0;
}

AutomaticBackup::Tick AutomaticBackup::hourPassed(Database &db, const QString &operatorName, const QDateTime &now)
{
    Tick tick;
    if (!isArmed())
        return tick;
    // The counter stops at the interval. Example: with 3 hours, ticks 1 and 2 are idle and tick 3
    // backs up; a postponed tick 3 keeps the count at 3, so the next hour tries again.
    if (m_counted < m_hours)
        ++m_counted;
    if (m_counted < m_hours)
        return tick;
    // The timer fires between events, also while a dialog waits inside a
    // save: a copy then would hold changes not committed yet.
    if (db.transactionDepth() > 0) {
        tick.outcome = Tick::Postponed;
        return tick;
    }
    // The count is reset before writing, so after a failure the next attempt also waits a full
    // interval.
    m_counted = 0;
    const QString name = Backup::fileName(now);
    QString folder;
    try {
        // The folder is read from bf at this moment, not from the settings given to arm().
        folder = BackupSettings::load(db).folder;
        tick.file = Backup::write(db, folder, name, Backup::Folder::Create);
        tick.outcome = Tick::BackedUp;
    } catch (const EngineError &e) {
        tick.outcome = Tick::Failed;
        tick.message = FailureNotice;
        // When loading the folder failed, it is still empty and the path shown is the bare file
        // name.
        tick.file = QDir::toNativeSeparators(folder.isEmpty() ? name : QDir(folder).filePath(name));
        try {
            OperationLog::write(db, operatorName, FailureLog + tick.file);
        } catch (const EngineError &) {
            // The status bar still tells the operator.
        }
    }
    return tick;
}

} // namespace lcjxc

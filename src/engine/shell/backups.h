#pragma once

#include <QDateTime>
#include <QString>

namespace lcjxc {

class Context;
class Database;

// The settings of the automatic backup: the one row of `bf`.
struct BackupSettings
{
    bool automatic = false; // zdbf
    int hours = 0;          // sj: the interval; 0 means no automatic backup
    QString folder;         // lj

    static constexpr int MaxHours = 10000;

    // The stored settings; all off when `bf` has no row.
    static BackupSettings load(Database &db);
    // Stores the settings with the folder trimmed (the row is added when
    // `bf` has none). Throws DbError.
    void save(Database &db) const;
    // The automatic backup runs: switched on with an interval of an hour or more.
    bool runsAutomatically() const { return automatic && hours > 0; }
};

// The backup window's two actions, as one call each.
namespace Backups {

inline const QString NoFolder = QStringLiteral("备份路径不能为空！");
inline const QString NoFile = QStringLiteral("恢复文件不能为空！");
inline const QString Done = QStringLiteral("备份完成！");
inline const QString RestoreDone = QStringLiteral("恢复完成！");

// Writes a backup into the trimmed folder of `settings`, which must exist,
// then stores the settings. Throws EngineError("备份失败！"); the stored
// settings are then unchanged. Returns the backup file's path.
QString backUp(Database &db, const BackupSettings &settings, const QDateTime &when = QDateTime::currentDateTime());

// Restores the database from the backup `file` (Backup::restore, with the
// safety copy in the program's data folder), then runs the login
// maintenance for the session's operator. Throws EngineError with the
// refusal or "恢复失败！". Returns the safety copy's path.
QString restore(Context &context, const QString &file, const QDateTime &when = QDateTime::currentDateTime());

} // namespace Backups

// The automatic backup's schedule: it counts whole hours (so any interval
// from 1 to 10000 hours works) and writes a backup once the interval has
// passed, the first one interval after it was armed. The main window's
// hour timer drives it.
class AutomaticBackup
{
public:
    // What one hour brought.
    struct Tick
    {
        enum Outcome {
            Idle,      // not armed, or the interval has not passed yet
            BackedUp,  // `file` was written
            Failed,    // the backup failed: logged, `message` for the status bar
            Postponed, // a transaction was open: the backup comes with the next hour
        };
        Outcome outcome = Idle;
        QString file;
        QString message;
    };

    inline static const QString FailureNotice = QStringLiteral("自动备份失败！");
    inline static const QString FailureLog = QStringLiteral("自动备份失败：");

    // Arms the schedule from the settings (off when they do not run
    // automatically) and starts counting from 0.
    void arm(const BackupSettings &settings);
    void disarm() { arm({}); }
    bool isArmed() const { return m_hours > 0; }
    int intervalHours() const { return m_hours; }
    int hoursCounted() const { return m_counted; }

    // One hour has passed. When the interval is reached, writes a backup
    // into the folder `bf` names now, creating missing folders. A failure is
    // written to the operation log as "自动备份失败：" + the file's path.
    Tick hourPassed(Database &db, const QString &operatorName, const QDateTime &now = QDateTime::currentDateTime());

private:
    int m_hours = 0;
    int m_counted = 0;
};

} // namespace lcjxc

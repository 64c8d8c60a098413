#pragma once

#include "engine/shell/backups.h"

#include <QObject>

class QMainWindow;
class QTimer;

namespace lcjxc {

class Context;

// The main window's automatic backup (Timer1): an hour timer that drives the
// backup schedule of `bf`. A failed backup shows "自动备份失败！" in the
// window's status bar for a while; the engine logs it.
class BackupTimer : public QObject
{
    Q_OBJECT
public:
    BackupTimer(Context &context, QMainWindow *window);

    // Arms the timer from the stored settings (after the login, and after a
    // restore brought other settings); a read failure leaves it off.
    void rearm();
    // Arms it from settings just stored by a backup.
    void arm(const BackupSettings &settings);
    // The hour timer runs: the automatic backup is on.
    bool isActive() const;
    int intervalHours() const { return m_schedule.intervalHours(); }
    const AutomaticBackup &schedule() const { return m_schedule; }

    // One hour has passed (the timer's tick).
    void hourPassed();

private:
    Context &m_context;
    QMainWindow *m_window;
    QTimer *m_timer;
    AutomaticBackup m_schedule;
};

} // namespace lcjxc

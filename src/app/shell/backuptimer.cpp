/*
 * Wraps AutomaticBackup in an hourly QTimer owned by the main window. arm passes settings to the
 * schedule and runs the timer only while the schedule reports itself armed. Each timeout hands the
 * database and the current operator's name to the schedule.
 */
#include "backuptimer.h"

#include "engine/shell/context.h"

#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>

namespace lcjxc {

namespace {
constexpr int HourMs = 60 * 60 * 1000;
constexpr int NoticeMs = 60 * 1000;
} // namespace

BackupTimer::BackupTimer(Context &context, QMainWindow *window)
    : QObject(window), m_context(context), m_window(window), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(HourMs);
    connect(m_timer, &QTimer::timeout, this, &BackupTimer::hourPassed);
}

void BackupTimer::rearm()
{
    try {
        arm(BackupSettings::load(m_context.db()));
    } catch (const EngineError &) {
        // A read failure arms the timer from default settings.
        arm({});
    }
}

void BackupTimer::arm(const BackupSettings &settings)
{
    m_schedule.arm(settings);
    if (m_schedule.isArmed())
        m_timer->start();
    else
        m_timer->stop();
}

bool BackupTimer::isActive() const { return m_timer->isActive(); }

void BackupTimer::hourPassed()
{
    const AutomaticBackup::Tick tick = m_schedule.hourPassed(m_context.db(), m_context.session().czyName);
    if (tick.outcome == AutomaticBackup::Tick::Failed)
        m_window->statusBar()->showMessage(tick.message, NoticeMs);
}

} // namespace lcjxc

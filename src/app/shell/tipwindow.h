#pragma once

#include "engine/shell/tips.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace lcjxc {

class Context;

// TipOfTheDayWindow "每日一贴": the tip of the day, shown once after the login and from
// the help menu. "上一贴"/"下一贴" (Page Up/Page Down) walk the tips round;
// the tip shown last is the one shown at the next opening. "启动时显示" is
// written to sysint.ini whenever the window closes.
class TipOfTheDayWindow : public QDialog
{
    Q_OBJECT
public:
    explicit TipOfTheDayWindow(Context &context, QWidget *parent = nullptr);

    // sysint.ini [mryt] state: whether the window opens after the login.
    static bool shouldShowAtStart(Context &context);
    // The start-up opening: shows the window modally when the setting is on.
    // Returns whether it was shown.
    static bool showAtStart(Context &context, QWidget *parent);
    // Opens the window half a second from now, once (the main window's timer
    // after the login).
    static void scheduleAtStart(Context &context, QWidget *mainWindow);

    QString tipText() const;
    void showNext();
    void showPrevious();

    void done(int result) override;

private:
    void step(void (TipWalk::*move)());
    void showCurrent();

    Context &m_context;
    TipWalk m_walk;
    QLabel *m_tip = nullptr;       // Label2
    QCheckBox *m_atStart = nullptr; // CheckBox1
};

} // namespace lcjxc

#pragma once

#include "app/shell/loginwindow.h"

class QWidget;

namespace lcjxc {

class Context;

// The main window's openers of the administration windows. Each checks its
// right first; a refusal shows its text and creates no window.

// 操作员设置: the operator list OperatorListWindow (right qtcz 6).
void SpeedButton42Click(QWidget *parent, Context &context);
// 其它设置: the other settings OtherSettingsWindow (right qtcz 7), filled from the
// database, sysint.ini and the workstation's address.
void SpeedButton1Click(QWidget *parent, Context &context);
// 更换操作员: the login window in change-of-operator mode (no right needed).
void SpeedButton6Click(QWidget *parent, Context &context);

// Shows the login window. True when an operator logged in: the session then
// holds that operator, and the main window (when `parent` belongs to one)
// shows "操作员:" + the name in its status pane and a warning in its status
// bar when the login maintenance failed. False when the operator gave up.
bool showLogin(QWidget *parent, Context &context, LoginWindow::Mode mode);

} // namespace lcjxc

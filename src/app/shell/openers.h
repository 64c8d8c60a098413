#pragma once

#include "app/shell/loginwindow.h"

class QWidget;

namespace lcjxc {

class Context;

// The openers of the administration windows. The main window's entries check
// their rights first (操作员设置 qtcz 6, 其它设置 qtcz 7).

// 操作员设置: the operator list OperatorListWindow; afterwards the main
// window's status pane shows the logged-in operator's name, which the list may
// have changed.
void openOperatorList(QWidget *parent, Context &context);
// 其它设置: the other settings OtherSettingsWindow, filled from the database,
// sysint.ini and the workstation's address; a save renews the main window's
// caption with the company name.
void openOtherSettings(QWidget *parent, Context &context);
// 更换操作员: the login window in change-of-operator mode (no right needed).
void openOperatorChange(QWidget *parent, Context &context);

// 系统维护: the maintenance hub MaintenanceHubWindow (no right needed).
void openMaintenanceHub(QWidget *parent, Context &context);
// 修改密码: the logged-in operator's password, PasswordChangeDialog.
void openPasswordChange(QWidget *parent, Context &context);
// 查看日志: the operation log OperationLogWindow on today's entries (right
// qtcz 9).
void openOperationLog(QWidget *parent, Context &context);
// 分店名设置: the branch settings BranchNameDialog, filled from the stored
// branch.
void openBranchName(QWidget *parent, Context &context);
// 本店数据导出: the branch export BranchExportWindow.
void openBranchExport(QWidget *parent, Context &context);

// Shows the login window. True when an operator logged in: the session then
// holds that operator, and the main window (when `parent` belongs to one)
// shows "操作员:" + the name in its status pane and a warning in its status
// bar when the login maintenance failed. False when the operator gave up.
bool showLogin(QWidget *parent, Context &context, LoginWindow::Mode mode);

} // namespace lcjxc

/*
 * Opens the shell's administration windows, each as a modal dialog that lives on the stack. An
 * EngineError thrown while loading becomes an information box, and the window is then not opened.
 * Several openers afterwards update the main window found through MainWindow::of(parent): the
 * operator name in its status pane, or its caption with the company name. showLogin reports
 * whether an operator logged in, and openOperatorChange calls it in change-of-operator mode.
 */
#include "openers.h"

#include "app/common/busycursor.h"
#include "app/common/messages.h"
#include "app/common/rightscheck.h"
#include "app/shell/branchwindows.h"
#include "app/shell/maintenancehub.h"
#include "app/shell/mainwindow.h"
#include "app/shell/operationlogwindow.h"
#include "app/shell/passwordchange.h"
#include "app/shell/operatorlist.h"
#include "app/shell/othersettings.h"
#include "engine/shell/context.h"
#include "engine/shell/operators.h"
#include "engine/shell/settings.h"

#include <QLabel>
#include <QStatusBar>

namespace lcjxc {

namespace {

// The operator list's and the login's database reads fail only when the
// connection is lost; the operator then gets the driver's text.
void showFailure(QWidget *parent, const EngineError &e)
{
    Messages::info(parent, e.message());
}

// A window that needs nothing but its context: shown modally, then freed.
template <typename Window>
void showModal(QWidget *parent, Context &context)
{
    // Built on the stack, so it is destroyed as soon as exec returns.
    Window window(context, parent);
    window.exec();
}

} // namespace

void openOperatorList(QWidget *parent, Context &context)
{
    // An EngineError from building the list or from running it ends up in showFailure. The status
    // pane is refreshed in both cases.
    try {
        OperatorListWindow list(context, parent);
        list.exec();
    } catch (const EngineError &e) {
        showFailure(parent, e);
    }
    // The logged-in operator may have renamed itself.
    if (MainWindow *main = MainWindow::of(parent))
        main->operatorPane()->setText(QStringLiteral("操作员:") + context.session().czyName);
}

void openOtherSettings(QWidget *parent, Context &context)
{
    // Loaded before the window is built, so a failed read opens nothing; the busy cursor lasts
    // only for the read.
    OtherSettings settings;
    try {
        BusyCursor busy;
        settings = OtherSettings::load(context);
    } catch (const EngineError &e) {
        showFailure(parent, e);
        return;
    }
    OtherSettingsWindow window(context, parent);
    window.setBrandingInForce(context.branding().oemOn);
    window.setLocalAddress(localAddress());
    window.setSettings(settings);
    // Anything but Accepted, such as closing the window, leaves the caption as it was.
    if (window.exec() != QDialog::Accepted)
        return;
    // The caption carries the company's full name.
    if (MainWindow *main = MainWindow::of(parent))
        main->setWindowTitle(MainWindow::captionFor(main->title(), window.settings().gsmc.trimmed()));
}

void openOperatorChange(QWidget *parent, Context &context)
{
    showLogin(parent, context, LoginWindow::Mode::ChangeOperator);
}

void openMaintenanceHub(QWidget *parent, Context &context)
{
    showModal<MaintenanceHubWindow>(parent, context);
}

void openPasswordChange(QWidget *parent, Context &context)
{
    showModal<PasswordChangeDialog>(parent, context);
}

void openOperationLog(QWidget *parent, Context &context)
{
    // The right is checked before the log is read, so a refused operator causes no database
    // access.
    if (!ensureRight(parent, context, Rights::qtcz_ckrz))
        return;
    OperationLogWindow window(context, parent);
    try {
        BusyCursor busy;
        // Today's entries are read before the window shows; on failure the function returns
        // without showing it.
        window.showDay(QDate::currentDate());
    } catch (const EngineError &e) {
        showFailure(parent, e);
        return;
    }
    window.exec();
}

void openBranchName(QWidget *parent, Context &context)
{
    BranchNameDialog dialog(context, parent);
    try {
        // The stored branch is loaded before exec, so a failed read shows only the error box.
        dialog.setBranch(BranchSettings::load(context.db()));
    } catch (const EngineError &e) {
        showFailure(parent, e);
        return;
    }
    dialog.exec();
}

void openBranchExport(QWidget *parent, Context &context)
{
    showModal<BranchExportWindow>(parent, context);
}

bool showLogin(QWidget *parent, Context &context, LoginWindow::Mode mode)
{
    LoginWindow login(context, parent);
    login.setMode(mode);
    login.setBrandingInForce(context.branding().oemOn);
    try {
        // Without the operator names the login cannot be offered, so a failed read counts as
        // giving up.
        login.setOperators(Operators::loginNames(context.db()));
    } catch (const EngineError &e) {
        showFailure(parent, e);
        return false;
    }
    if (login.exec() != QDialog::Accepted)
        return false;
    if (MainWindow *main = MainWindow::of(parent)) {
        main->operatorPane()->setText(QStringLiteral("操作员:") + context.session().czyName);
        if (!login.maintenanceWarning().isEmpty())
            main->statusBar()->showMessage(login.maintenanceWarning(), 30000);
    }
    return true;
}

} // namespace lcjxc

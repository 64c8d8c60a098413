/*
 * Offers two ways of wiping data, business data only (the default) or all data, and hands the
 * chosen mode to SystemInitialisation::run together with a question callback. The opener lets only
 * an admin open the window. Whatever the outcome, confirm closes the dialog with reject, so a
 * caller cannot tell a run from a cancel by the dialog result.
 */
#include "systeminitialisationwindow.h"

#include "app/common/busycursor.h"
#include "app/common/messages.h"
#include "app/common/windowparts.h"
#include "engine/session/rights.h"
#include "engine/shell/context.h"
#include "engine/shell/systeminitialisation.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lcjxc {

SystemInitialisationWindow::SystemInitialisationWindow(Context &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("TFxtcs"));
    setWindowTitle(QStringLiteral("系统初始化"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setMinimumWidth(340);

    auto *outer = new QVBoxLayout(this);
    auto *hint = new QLabel(QStringLiteral("提示：数据删除后将不可恢复"), this);
    hint->setObjectName(QStringLiteral("Label1"));
    hint->setStyleSheet(QStringLiteral("color: red;"));
    outer->addWidget(hint);
    m_businessData = new QRadioButton(QStringLiteral("删除所有营业数据，只保留基本信息"), this);
    m_businessData->setObjectName(QStringLiteral("RadioButton1"));
    m_businessData->setChecked(true);
    m_allData = new QRadioButton(QStringLiteral("删除所有数据(admin密码为空)"), this);
    m_allData->setObjectName(QStringLiteral("RadioButton2"));
    outer->addWidget(m_businessData);
    outer->addWidget(m_allData);

    const DialogButtons buttons = addDialogButtons(this, outer, QStringLiteral("确定"), QStringLiteral("取消"));
    connect(buttons.ok, &QPushButton::clicked, this, &SystemInitialisationWindow::confirm);
    centreOnScreen(this);
}

void SystemInitialisationWindow::confirm()
{
    const SystemInitialisation::Mode mode = m_allData->isChecked() ? SystemInitialisation::Mode::AllData
                                                                   : SystemInitialisation::Mode::BusinessData;
    // The hourglass while the mode runs, not during its question.
    BusyCursor busy{BusyCursor::Deferred()};
    // run asks its questions through this callback; a yes starts the deferred busy cursor, so the
    // hourglass appears only after the user agrees.
    const auto ask = [this, &busy](const QString &question) {
        const bool yes = Messages::question(this, question);
        if (yes)
            busy.start();
        return yes;
    };
    try {
        // A false result shows no message.
        if (SystemInitialisation::run(m_context.db(), mode, ask)) {
            // Released before the message box so the box shows with the normal cursor.
            busy.release();
            Messages::info(this, SystemInitialisation::Done);
        }
    } catch (const EngineError &e) {
        // Released here too, so the error message is not shown under the hourglass.
        busy.release();
        Messages::info(this, e.message());
    }
    reject();
}

void openSystemInitialisation(QWidget *parent, Context &context)
{
    // Non-admins get the admin-only message and no window.
    if (!Rights::isAdmin(context.session())) {
        Messages::info(parent, Rights::adminOnly.toString());
        return;
    }
    SystemInitialisationWindow window(context, parent);
    window.exec();
}

} // namespace lcjxc

/*
 * Builds the maintenance window as one row of picture buttons, each of which opens another window
 * with this dialog as its parent. Five buttons go through the local open helper, and the backup
 * button goes through the member openBackup. The branch button has no opener of its own; it pops
 * up a menu whose two actions open the branch-name and branch-export windows. All buttons share
 * the context passed at construction.
 */
#include "maintenancehub.h"

#include "app/shell/backuprestorewindow.h"
#include "app/shell/backuptimer.h"
#include "app/shell/mainwindow.h"
#include "app/shell/moduleicons.h"
#include "app/shell/openers.h"
#include "app/shell/reportdesign.h"
#include "app/shell/systeminitialisationwindow.h"
#include "app/shell/yearendclosingwindow.h"

#include <QGridLayout>
#include <QMenu>
#include <QToolButton>

namespace lcjxc {

namespace {

// Passed to ModuleIcons::pageColor, so every tile here has the same colour as the page 5 buttons
// on the main window.
constexpr int Page = 5; // the colour of the basic-data page that holds the hub's entry

} // namespace

MaintenanceHubWindow::MaintenanceHubWindow(Context &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("TFxtwh"));
    setWindowTitle(QStringLiteral("系统维护"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *grid = new QGridLayout(this);
    grid->setSpacing(12);
    // Incremented after each addButton call, so the seven buttons fill columns 0 to 6 of row 0 in
    // the order they are created.
    int column = 0;
    // Captures the opener by value; a click runs it with this dialog as parent and the shared
    // context.
    auto open = [this](QToolButton *button, void (*opener)(QWidget *, Context &)) {
        connect(button, &QToolButton::clicked, this, [this, opener] { opener(this, m_context); });
    };
    connect(addButton("SpeedButton1", QStringLiteral("备份/恢复数据"), QStringLiteral("备"), column++),
            &QToolButton::clicked, this, &MaintenanceHubWindow::openBackup);
    open(addButton("SpeedButton2", QStringLiteral("系统初始化"), QStringLiteral("初"), column++),
         openSystemInitialisation);
    open(addButton("SpeedButton3", QStringLiteral("修改密码"), QStringLiteral("密"), column++), openPasswordChange);
    open(addButton("SpeedButton4", QStringLiteral("年终结算"), QStringLiteral("结"), column++), openYearEndClosing);
    open(addButton("SpeedButton5", QStringLiteral("查看日志"), QStringLiteral("志"), column++), openOperationLog);
    // Gets no opener; its click only pops up m_branchMenu, connected below.
    QToolButton *branch = addButton("SpeedButton6", QStringLiteral("分店管理"), QStringLiteral("店"), column++);
    open(addButton("SpeedButton7", QStringLiteral("报表设计"), QStringLiteral("表"), column++), openReportDesign);

    m_branchMenu = new QMenu(this);
    m_branchMenu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *names = m_branchMenu->addAction(QStringLiteral("分店名设置"));
    names->setObjectName(QStringLiteral("N4"));
    QAction *exports = m_branchMenu->addAction(QStringLiteral("本店数据导出"));
    exports->setObjectName(QStringLiteral("N5"));
    connect(names, &QAction::triggered, this, [this] { openBranchName(this, m_context); });
    connect(exports, &QAction::triggered, this, [this] { openBranchExport(this, m_context); });
    connect(branch, &QToolButton::clicked, this,
            [this, branch] { m_branchMenu->popup(branch->mapToGlobal(QPoint(0, branch->height()))); });
}

QToolButton *MaintenanceHubWindow::addButton(const char *name, const QString &caption, const QString &glyph,
                                             int column)
{
    auto *button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setIcon(ModuleIcons::tile(glyph, ModuleIcons::pageColor(Page)));
    button->setIconSize(QSize(48, 48));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setMinimumWidth(96);
    // The static_cast assumes the layout is the QGridLayout the constructor installs first, so
    // addButton must not run before that.
    static_cast<QGridLayout *>(layout())->addWidget(button, 0, column);
    return button;
}

void MaintenanceHubWindow::openBackup() { openBackupRestore(this, m_context); }

} // namespace lcjxc

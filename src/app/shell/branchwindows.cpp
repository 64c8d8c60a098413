/*
 * Two dialogs for branch setup. BranchNameDialog edits a branch number and name, checks them with
 * BranchSettings::check and saves them, closing only after a successful save. BranchExportWindow
 * exports a date period's data to a folder through BranchExport::run. It feeds its progress bar
 * from the run's callback and stays open afterwards.
 */
#include "branchwindows.h"

#include "app/common/busycursor.h"
#include "app/common/dateedit.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/windowparts.h"
#include "engine/shell/context.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace lcjxc {

BranchNameDialog::BranchNameDialog(Context &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("TFfdsz"));
    setWindowTitle(QStringLiteral("店名设置"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setMinimumWidth(340);

    auto *outer = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    m_number = addCaptionedEdit(this, grid, 0, QStringLiteral("分店编号："), "Edit1");
    m_name = addCaptionedEdit(this, grid, 1, QStringLiteral("分店名称："), "Edit2");
    outer->addLayout(grid);
    auto *hint = new QLabel(BranchSettings::Hint, this);
    hint->setObjectName(QStringLiteral("Label3"));
    hint->setStyleSheet(QStringLiteral("color: blue;"));
    outer->addWidget(hint);

    const DialogButtons buttons = addDialogButtons(this, outer, QStringLiteral("确定(F5)"), QStringLiteral("退出(F4)"),
                                                   Qt::Key_F5, Qt::Key_F4);
    connect(buttons.ok, &QPushButton::clicked, this, &BranchNameDialog::confirm);
    auto *enter = new EnterMovesFocus(this);
    // Only the two listed edits take part: Enter moves from the number to the name, and Enter on
    // the name confirms.
    enter->setOnlyListed(true);
    enter->setNext(m_number, m_name);
    enter->setAction(m_name, [this] { confirm(); });
    m_number->setFocus();
}

void BranchNameDialog::setBranch(const Branch &branch)
{
    m_number->setText(branch.did.trimmed());
    m_name->setText(branch.dm.trimmed());
}

void BranchNameDialog::confirm()
{
    // Both values are trimmed before the check and the save, so surrounding spaces are never
    // stored.
    const Branch branch{m_number->text().trimmed(), m_name->text().trimmed()};
    if (const auto problem = BranchSettings::check(branch)) {
        Messages::info(this, problem->message);
        (problem->field == BranchSettings::Problem::Number ? m_number : m_name)->setFocus();
        return;
    }
    try {
        BusyCursor busy;
        BranchSettings::save(m_context.db(), branch);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        // A failed save leaves the dialog open with the entered values, so the operator can retry.
        return;
    }
    Messages::info(this, BranchSettings::Saved);
    accept();
}

BranchExportWindow::BranchExportWindow(Context &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("TFsjdc"));
    setWindowTitle(QStringLiteral("导出数据"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setMinimumWidth(420);

    auto *outer = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("导出时间："), this), 0, 0, Qt::AlignRight);
    auto *period = new QHBoxLayout;
    m_from = new DateEdit(this);
    m_from->setObjectName(QStringLiteral("DateTimePicker1"));
    m_to = new DateEdit(this);
    m_to->setObjectName(QStringLiteral("DateTimePicker2"));
    period->addWidget(m_from);
    period->addWidget(new QLabel(QStringLiteral("至"), this));
    period->addWidget(m_to);
    period->addStretch(1);
    grid->addLayout(period, 0, 1, 1, 2);
    m_folder = addCaptionedEdit(this, grid, 1, QStringLiteral("导出路径："), "Edit1");
    QPushButton *browse = addPushButton(this, nullptr, "Button3", QStringLiteral("浏览"));
    grid->addWidget(browse, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("导出进度："), this), 2, 0, Qt::AlignRight);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("Gauge1"));
    // The bar's range is the export's step count, and the run's callback sets each step value
    // directly.
    m_progress->setRange(0, BranchExport::Steps);
    m_progress->setValue(0);
    grid->addWidget(m_progress, 2, 1, 1, 2);
    outer->addLayout(grid);
    m_lastExport = new QLabel(this);
    m_lastExport->setObjectName(QStringLiteral("Label8"));
    outer->addWidget(m_lastExport);

    const DialogButtons buttons = addDialogButtons(this, outer, QStringLiteral("开始导出"), QStringLiteral("退出"));
    connect(buttons.ok, &QPushButton::clicked, this, &BranchExportWindow::exportData);
    connect(browse, &QPushButton::clicked, this, &BranchExportWindow::chooseFolder);

    // The default folder is the program folder with a trailing separator.
    m_folder->setText(QDir::toNativeSeparators(m_context.folder().path()) + QDir::separator());
    const QString stored = BranchExport::storedStart(m_context.ini());
    const QDate today = QDate::currentDate();
    m_to->setDate(today);
    // The period ends today and starts at a date derived from the stored start and today; the
    // label shows the stored start as read.
    m_from->setDate(BranchExport::periodStart(stored, today));
    m_lastExport->setText(BranchExport::LastExportLabel + stored);
}

void BranchExportWindow::chooseFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("选择导出的路径"), m_folder->text());
    if (!folder.isEmpty())
        m_folder->setText(QDir::toNativeSeparators(folder));
}

void BranchExportWindow::exportData()
{
    // The folder text is passed as entered, without trimming, together with the current time.
    const BranchExport::Request request{m_folder->text(), m_from->date(), m_to->date(), QDateTime::currentDateTime()};
    try {
        BusyCursor busy;
        m_progress->setValue(0);
        BranchExport::run(m_context.db(), m_context.ini(), request, [this](int done) { m_progress->setValue(done); });
    } catch (const EngineError &e) {
        // On failure the bar is reset to 0 and the window stays open.
        m_progress->setValue(0);
        Messages::info(this, e.message());
        return;
    }
    // After success the window also stays open, with the bar left at its last step.
    Messages::info(this, BranchExport::Done);
}

} // namespace lcjxc

/*
 * Builds and runs the backup/restore dialog. It has two tab pages made by addPathPage: the first
 * holds the backup folder and the automatic backup schedule loaded from the database, the second
 * the file to restore. 确定 dispatches on the current page to backUp or restore. Each of them checks
 * its field, runs the engine call under a busy cursor, and closes the dialog: accepted on success,
 * rejected after showing the error. A successful backup re-arms the main window's timer with the
 * settings just entered, and a successful restore sets the flag that openBackupRestore reads to
 * force a new login.
 */
#include "backuprestorewindow.h"

#include "app/common/busycursor.h"
#include "app/common/messages.h"
#include "app/common/rightscheck.h"
#include "app/common/windowparts.h"
#include "app/shell/openers.h"
#include "app/shell/backuptimer.h"
#include "app/shell/mainwindow.h"
#include "engine/shell/backups.h"
#include "engine/shell/context.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

MainWindow *mainWindowOf(QWidget *widget) { return MainWindow::of(widget); }

// A page with a path field, its browse button, and a progress bar below.
struct PathPage
{
    QGridLayout *grid;
    QLineEdit *edit;
    QToolButton *browse;
    QProgressBar *progress;
};

// Lays the page out as row 0 for caption, edit and browse button, and row 1 for the progress
// caption and a bar spanning two columns; callers add rows from 2 on.
PathPage addPathPage(QTabWidget *pages, const char *pageName, const QString &title, const QString &caption,
                     const char *editName, const char *buttonName, const QString &progressCaption,
                     const char *progressName)
{
    auto *page = new QWidget(pages);
    page->setObjectName(QString::fromLatin1(pageName));
    PathPage p;
    p.grid = new QGridLayout(page);
    p.edit = addCaptionedEdit(page, p.grid, 0, caption, editName);
    p.browse = new QToolButton(page);
    p.browse->setObjectName(QString::fromLatin1(buttonName));
    p.browse->setText(QStringLiteral("…"));
    p.grid->addWidget(p.browse, 0, 2);
    p.grid->addWidget(new QLabel(progressCaption, page), 1, 0, Qt::AlignRight);
    p.progress = new QProgressBar(page);
    p.progress->setObjectName(QString::fromLatin1(progressName));
    // The bar only ever shows 0 or 100: backUp and restore set it before and after the engine
    // call, with no steps in between.
    p.progress->setRange(0, 100);
    p.progress->setValue(0);
    p.grid->addWidget(p.progress, 1, 1, 1, 2);
    pages->addTab(page, title);
    return p;
}

} // namespace

BackupRestoreWindow::BackupRestoreWindow(Context &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("TFbfhf"));
    setWindowTitle(QStringLiteral("备份/恢复数据库"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setMinimumWidth(420);

    auto *outer = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    outer->addWidget(m_pages, 1);

    const PathPage backup = addPathPage(m_pages, "TabSheet1", QStringLiteral("备份数据"), QStringLiteral("备份路径："),
                                        "Edit1", "SpeedButton1", QStringLiteral("备份进度："), "Gauge1");
    m_folder = backup.edit;
    m_backupProgress = backup.progress;
    // The edit's parent is the page widget created in addPathPage, so the automatic-backup row is
    // placed on the backup page.
    QWidget *backupPage = m_folder->parentWidget();
    auto *automaticRow = new QHBoxLayout;
    m_automatic = new QCheckBox(QStringLiteral("自动备份"), backupPage);
    m_automatic->setObjectName(QStringLiteral("CheckBox1"));
    automaticRow->addWidget(m_automatic);
    automaticRow->addSpacing(16);
    automaticRow->addWidget(new QLabel(QStringLiteral("每隔"), backupPage));
    m_hours = new QSpinBox(backupPage);
    m_hours->setObjectName(QStringLiteral("SpinEdit1"));
    // A stored hour count outside 1 to MaxHours is clamped by the spin box when it is set.
    m_hours->setRange(1, BackupSettings::MaxHours);
    automaticRow->addWidget(m_hours);
    automaticRow->addWidget(new QLabel(QStringLiteral("小时备份一次"), backupPage));
    automaticRow->addStretch(1);
    backup.grid->addLayout(automaticRow, 2, 0, 1, 3);
    backup.grid->setRowStretch(3, 1);

    const PathPage restore = addPathPage(m_pages, "TabSheet2", QStringLiteral("恢复数据"), QStringLiteral("恢复文件："),
                                         "Edit2", "SpeedButton2", QStringLiteral("恢复进度："), "Gauge2");
    m_file = restore.edit;
    m_restoreProgress = restore.progress;
    restore.grid->setRowStretch(2, 1);

    const DialogButtons buttons = addDialogButtons(this, outer, QStringLiteral("确定"), QStringLiteral("退出"));

    // Keeps the hour count enabled only while automatic backup is checked. toggled does not fire
    // when setChecked leaves the state unchanged, so the enabled state is also set directly below.
    connect(m_automatic, &QCheckBox::toggled, m_hours, &QWidget::setEnabled);
    connect(backup.browse, &QToolButton::clicked, this, &BackupRestoreWindow::chooseFolder);
    connect(restore.browse, &QToolButton::clicked, this, &BackupRestoreWindow::chooseFile);
    connect(buttons.ok, &QPushButton::clicked, this, &BackupRestoreWindow::confirm);

    // If loading fails, the default-constructed settings fill the fields.
    BackupSettings settings;
    try {
        settings = BackupSettings::load(context.db());
    } catch (const EngineError &) {
        // The fields stay empty; a backup stores what the operator enters.
    }
    m_automatic->setChecked(settings.automatic);
    m_hours->setEnabled(settings.automatic);
    m_hours->setValue(settings.hours);
    m_folder->setText(settings.folder);
    m_pages->setCurrentIndex(0);
    centreOnScreen(this);
}

void BackupRestoreWindow::chooseFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("选择备份的路径"), m_folder->text().trimmed());
    if (!folder.isEmpty())
        m_folder->setText(QDir::toNativeSeparators(folder));
}

void BackupRestoreWindow::chooseFile()
{
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("恢复文件"), m_file->text().trimmed(),
                                                      QStringLiteral("备份文件 (*.Dat *.dat)"));
    if (!file.isEmpty())
        m_file->setText(QDir::toNativeSeparators(file));
}

void BackupRestoreWindow::confirm()
{
    // Page 0 backs up; any other page restores.
    if (m_pages->currentIndex() == 0)
        backUp();
    else
        restore();
}

void BackupRestoreWindow::backUp()
{
    // A folder that is empty or only spaces keeps the dialog open, with focus on the field.
    if (m_folder->text().trimmed().isEmpty()) {
        Messages::info(this, Backups::NoFolder);
        m_folder->setFocus();
        return;
    }
    BackupSettings settings;
    settings.automatic = m_automatic->isChecked();
    settings.hours = m_hours->value();
    settings.folder = m_folder->text().trimmed();
    m_backupProgress->setValue(0);
    try {
        BusyCursor busy;
        Backups::backUp(m_context.db(), settings);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        // A failure closes the dialog as rejected, so restored() stays false.
        reject();
        return;
    }
    m_backupProgress->setValue(100);
    // The timer is re-armed only when the parent belongs to a main window.
    if (MainWindow *main = mainWindowOf(parentWidget()))
        main->backupTimer()->arm(settings);
    Messages::info(this, Backups::Done);
    accept();
}

void BackupRestoreWindow::restore()
{
    const QString file = m_file->text().trimmed();
    if (file.isEmpty()) {
        Messages::info(this, Backups::NoFile);
        m_file->setFocus();
        return;
    }
    m_restoreProgress->setValue(0);
    try {
        BusyCursor busy;
        Backups::restore(m_context, file);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        reject();
        return;
    }
    m_restoreProgress->setValue(100);
    // Set before accept so openBackupRestore can read it once exec returns.
    m_restored = true;
    Messages::info(this, Backups::RestoreDone);
    accept();
}

void openBackupRestore(QWidget *parent, Context &context)
{
    if (!ensureRight(parent, context, Rights::qtcz_bfhf))
        return;
    // The dialog is scoped so it is destroyed before the login window appears.
    bool restored = false;
    {
        BackupRestoreWindow window(context, parent);
        window.exec();
        restored = window.restored();
    }
    if (!restored)
        return;
    // The restored database is another one: its operator logs in as at
    // start-up, which also reloads the rights.
    if (!showLogin(parent, context, LoginWindow::Mode::StartUp)) {
        // Ends the event loop, so runApplication goes on to stop the web server and return 0.
        QCoreApplication::exit(0);
        return;
    }
    if (MainWindow *main = mainWindowOf(parent)) {
        main->refreshCaption();
        main->backupTimer()->rearm();
    }
}

} // namespace lcjxc

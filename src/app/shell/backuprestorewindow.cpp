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

MainWindow *mainWindowOf(QWidget *widget)
{
    return widget ? qobject_cast<MainWindow *>(widget->window()) : nullptr;
}

QToolButton *browseButton(QWidget *owner, const char *name)
{
    auto *b = new QToolButton(owner);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QStringLiteral("…"));
    return b;
}

QProgressBar *progressBar(QWidget *owner, const char *name)
{
    auto *bar = new QProgressBar(owner);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setRange(0, 100);
    bar->setValue(0);
    return bar;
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

    auto *backupPage = new QWidget(m_pages);
    backupPage->setObjectName(QStringLiteral("TabSheet1"));
    auto *backupGrid = new QGridLayout(backupPage);
    m_folder = addCaptionedEdit(backupPage, backupGrid, 0, QStringLiteral("备份路径："), "Edit1");
    auto *chooseFolderButton = browseButton(backupPage, "SpeedButton1");
    backupGrid->addWidget(chooseFolderButton, 0, 2);
    backupGrid->addWidget(new QLabel(QStringLiteral("备份进度："), backupPage), 1, 0, Qt::AlignRight);
    m_backupProgress = progressBar(backupPage, "Gauge1");
    backupGrid->addWidget(m_backupProgress, 1, 1, 1, 2);
    auto *automaticRow = new QHBoxLayout;
    m_automatic = new QCheckBox(QStringLiteral("自动备份"), backupPage);
    m_automatic->setObjectName(QStringLiteral("CheckBox1"));
    automaticRow->addWidget(m_automatic);
    automaticRow->addSpacing(16);
    automaticRow->addWidget(new QLabel(QStringLiteral("每隔"), backupPage));
    m_hours = new QSpinBox(backupPage);
    m_hours->setObjectName(QStringLiteral("SpinEdit1"));
    m_hours->setRange(1, BackupSettings::MaxHours);
    automaticRow->addWidget(m_hours);
    automaticRow->addWidget(new QLabel(QStringLiteral("小时备份一次"), backupPage));
    automaticRow->addStretch(1);
    backupGrid->addLayout(automaticRow, 2, 0, 1, 3);
    backupGrid->setRowStretch(3, 1);
    m_pages->addTab(backupPage, QStringLiteral("备份数据"));

    auto *restorePage = new QWidget(m_pages);
    restorePage->setObjectName(QStringLiteral("TabSheet2"));
    auto *restoreGrid = new QGridLayout(restorePage);
    m_file = addCaptionedEdit(restorePage, restoreGrid, 0, QStringLiteral("恢复文件："), "Edit2");
    auto *chooseFileButton = browseButton(restorePage, "SpeedButton2");
    restoreGrid->addWidget(chooseFileButton, 0, 2);
    restoreGrid->addWidget(new QLabel(QStringLiteral("恢复进度："), restorePage), 1, 0, Qt::AlignRight);
    m_restoreProgress = progressBar(restorePage, "Gauge2");
    restoreGrid->addWidget(m_restoreProgress, 1, 1, 1, 2);
    restoreGrid->setRowStretch(2, 1);
    m_pages->addTab(restorePage, QStringLiteral("恢复数据"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *ok = addPushButton(this, buttons, "Button1", QStringLiteral("确定"));
    QPushButton *leave = addPushButton(this, buttons, "Button2", QStringLiteral("退出"));
    outer->addLayout(buttons);

    connect(m_automatic, &QCheckBox::toggled, m_hours, &QWidget::setEnabled);
    connect(chooseFolderButton, &QToolButton::clicked, this, &BackupRestoreWindow::chooseFolder);
    connect(chooseFileButton, &QToolButton::clicked, this, &BackupRestoreWindow::chooseFile);
    connect(ok, &QPushButton::clicked, this, &BackupRestoreWindow::confirm);
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);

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
    if (m_pages->currentIndex() == 0)
        backUp();
    else
        restore();
}

void BackupRestoreWindow::backUp()
{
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
        reject();
        return;
    }
    m_backupProgress->setValue(100);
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
    m_restored = true;
    Messages::info(this, Backups::RestoreDone);
    accept();
}

void openBackupRestore(QWidget *parent, Context &context)
{
    if (!ensureRight(parent, context, Rights::qtcz_bfhf))
        return;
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
        QCoreApplication::exit(0);
        return;
    }
    if (MainWindow *main = mainWindowOf(parent)) {
        main->refreshCaption();
        main->backupTimer()->rearm();
    }
}

} // namespace lcjxc

#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QSpinBox;
class QTabWidget;

namespace lcjxc {

class Context;

// BackupRestoreWindow "备份/恢复数据库": a backup on request with the settings of
// the automatic backup, and the restore from a backup file. 确定 acts on the
// page shown and closes the window after the attempt.
class BackupRestoreWindow : public QDialog
{
    Q_OBJECT
public:
    explicit BackupRestoreWindow(Context &context, QWidget *parent = nullptr);

    // Button1 "确定".
    void confirm();
    // The database was replaced: its operator must log in again.
    bool restored() const { return m_restored; }

private:
    void backUp();
    void restore();
    void chooseFolder();
    void chooseFile();

    Context &m_context;
    bool m_restored = false;
    QTabWidget *m_pages = nullptr;   // PageControl1
    QLineEdit *m_folder = nullptr;   // Edit1
    QProgressBar *m_backupProgress = nullptr; // Gauge1
    QCheckBox *m_automatic = nullptr; // CheckBox1
    QSpinBox *m_hours = nullptr;     // SpinEdit1
    QLineEdit *m_file = nullptr;     // Edit2
    QProgressBar *m_restoreProgress = nullptr; // Gauge2
};

// Opens the backup window (right qtcz 8). After a restore the operator logs in
// again as at start-up: giving up there ends the program; otherwise the main
// window's caption and automatic backup follow the restored database.
void openBackupRestore(QWidget *parent, Context &context);

} // namespace lcjxc

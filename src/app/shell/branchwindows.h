#pragma once

#include "engine/shell/branch.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;

namespace lcjxc {

class Context;
class DateEdit;

// BranchNameDialog "店名设置": this installation's branch number and name.
class BranchNameDialog : public QDialog
{
    Q_OBJECT
public:
    explicit BranchNameDialog(Context &context, QWidget *parent = nullptr);

    void setBranch(const Branch &branch);
    // Button1 "确定(F5)": checks the entry, stores it and closes.
    void confirm();

private:
    Context &m_context;
    QLineEdit *m_number = nullptr; // Edit1
    QLineEdit *m_name = nullptr;   // Edit2
};

// BranchExportWindow "导出数据": writes the branch's goods, stock and the
// sales and customer returns of a period into a workbook in a folder; stays
// open after an export.
class BranchExportWindow : public QDialog
{
    Q_OBJECT
public:
    explicit BranchExportWindow(Context &context, QWidget *parent = nullptr);

    // Button1 "开始导出".
    void exportData();
    // Button3 "浏览": a folder dialog "选择导出的路径".
    void chooseFolder();

private:
    Context &m_context;
    DateEdit *m_from = nullptr;         // DateTimePicker1
    DateEdit *m_to = nullptr;           // DateTimePicker2
    QLineEdit *m_folder = nullptr;      // Edit1
    QProgressBar *m_progress = nullptr; // Gauge1
    QLabel *m_lastExport = nullptr;     // Label8
};

} // namespace lcjxc

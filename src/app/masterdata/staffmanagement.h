#pragma once

#include "engine/masterdata/datedlog.h"
#include "engine/reports/documentreprint.h"
#include "engine/session/rights.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace lcjxc {

class Context;
class DataGrid;
class DateEdit;
class DocumentLinesGroup;
class QueryModel;
class SearchPopup;

// StaffManagementWindow "业务员管理": one salesman's activity on one screen:
// the search, the card with the purchase and sales totals, every document
// and payment the member handled with its lines, the remark and the diary.
class StaffManagementWindow : public QDialog
{
    Q_OBJECT
public:
    // The entries of "业务员业绩": "采购业绩" (N1) and "销售业绩" (N2).
    enum class Results { Purchase, Sales };
    // How an entry opens its statistics window for the selected member's
    // name (empty while none is selected), after its right is checked. The
    // statistics windows sit above this one and install their openers when
    // the main window is set up; an entry without one stays disabled, and so
    // does the button while neither has one.
    struct ResultsOpener
    {
        Rights::Guard guard;
        std::function<void(QWidget *parent, Context &context, const QString &staffName)> open;
    };
    static void setResultsOpener(Results which, ResultsOpener opener);

    explicit StaffManagementWindow(Context &context, QWidget *parent = nullptr);

    // The selected member; 0 while none is selected.
    qint64 staffId() const { return m_staffId; }

    void chooseMember(qint64 id);
    // "查看单据" and a double click: the print preview of the selected row.
    void showDocument();
    // What the re-print of a row of the document list passes.
    ReprintForm reprintForm(int row) const;
    // "保存" of the remark.
    void saveRemark();
    // The diary's "增加", "修改", "删除".
    void addDiaryEntry();
    void modifyDiaryEntry();
    void deleteDiaryEntry();
    // "业务员管理": the staff list, after the right check.
    void openStaffList();
    // "采购业绩" / "销售业绩": the entry's right checked, its window opened for
    // the selected member; the member's lists read again afterwards.
    void openResults(Results which);

private:
    bool requireMember(const QString &message = QStringLiteral("请先选择业务员！"));
    void showLines(int row);
    void loadDiary();

    Context &m_context;
    qint64 m_staffId = 0;
    QLineEdit *m_search = nullptr;
    SearchPopup *m_popup = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_post = nullptr;
    QLabel *m_phone = nullptr;
    QLabel *m_address = nullptr;
    QLabel *m_purchaseDue = nullptr;
    QLabel *m_purchasePaid = nullptr;
    QLabel *m_salesDue = nullptr;
    QLabel *m_salesPaid = nullptr;
    QTabWidget *m_tabs = nullptr;
    DataGrid *m_documents = nullptr;
    QueryModel *m_documentsModel = nullptr;
    DocumentLinesGroup *m_lines = nullptr;
    QPlainTextEdit *m_remark = nullptr;
    DataGrid *m_diary = nullptr;
    QueryModel *m_diaryModel = nullptr;
};

// StaffDiaryDialog "业务员日志": the date and text of one diary entry. F2
// saves, F3 cancels; it writes nothing itself.
class StaffDiaryDialog : public QDialog
{
    Q_OBJECT
public:
    explicit StaffDiaryDialog(Context &context, QWidget *parent = nullptr);

    void setEntry(const DatedLogEntry &entry);
    QDate date() const;
    QString text() const;

    // "保存(F2)": refuses an empty text with "日志内容不能为空！".
    void save();

private:
    DateEdit *m_date = nullptr;
    QPlainTextEdit *m_text = nullptr;
};

} // namespace lcjxc

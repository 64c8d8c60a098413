#pragma once

#include "engine/report/report.h"

#include <QDialog>
#include <QList>

#include <optional>

class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;

namespace lcjxc {

class ChoiceField;
class Context;
class DocumentHeader;
class DocumentLines;
class HandlerField;
class TransferHistoryTab;
struct LineButtons;
struct Transfer;
enum class TransferField;

// TransferWindow "库存调拨": the transfer of goods between warehouses ("DB").
// On the entry tab "库存调拨单" the operator chooses the source and
// destination warehouses, the date and the handler, adds goods through the
// transfer goods picker (F2), keeps them as pending lines under the number
// shown, and saves (F5), prints (F8) or closes (F6) the transfer. The save
// moves the stock rows between the warehouses; the goods totals stay.
//
// The tab "库存调拨情况" (TransferHistoryTab) lists the saved transfers: F2
// there queries, showing it queries, leaving it closes its document list.
//
// Controls: PageControl1 with TabSheet1 "库存调拨单" and TabSheet2; Label3 number; Edit1 /
// ComboBox1 source warehouse, Edit2 / ComboBox2 destination, Edit3 /
// DateTimePicker1 date, Edit4 / ComboBox3 handler, Edit5 remark; Button3
// "添加商品(F2)", Button4 "修改商品(F3)", Button5 "删除商品(F4)", Button6
// "打印单据(F8)"; DBGridEh1 the lines (PopupMenu1); Button1 "确定(F5)",
// Button2 "退出(F6)"; PopupMenu2 the print menu.
class TransferWindow : public QDialog
{
    Q_OBJECT
public:
    explicit TransferWindow(Context &context, QWidget *parent = nullptr);
    ~TransferWindow() override;

    // The opener's preparation: the next number for today, every warehouse
    // on both sides with none chosen, the staff, today's date, the lines
    // left under the number and the handler remembered in sysint.ini
    // [ckdb]. Throws EngineError when the number cannot be given.
    void prepare();

    QTabWidget *pages() const { return m_pages; }
    TransferHistoryTab *history() const { return m_history; }
    // The opener of another window (the business analysis): the history tab
    // shown on the period given, with its document list filled.
    void showHistory(const QDate &from, const QDate &to);
    QString number() const;
    int lineCount() const;
    // The line ids the window lists, in order.
    QList<qint64> lineIds() const;

    // F2: the transfer goods picker.
    void openPicker();
    // F3: the selected line's quantity.
    void editLine();
    // F4: deletes the selected line after asking.
    void deleteLine();
    // F5: the save. Returns the field the operator must correct (it has the
    // focus), or null when the transfer was saved or the confirmation
    // declined.
    QWidget *save();

    // F8's entries: the printout after the print's checks (empty when a
    // check failed and was shown; the preview's texts when `preview`), its
    // preview and its direct print.
    std::optional<report::Report> printout(bool preview);
    void previewTransfer();
    void printTransfer();

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum class SaveOutcome { Saved, Declined, Refused };

    void buildParts();
    void buildLayout();
    LineButtons lineButtons() const;
    void connectParts();
    void connectKeys();
    Transfer transfer() const;
    QWidget *fieldOf(TransferField field) const;
    void reloadLines();
    SaveOutcome runSave(QWidget **field);
    void renumberAfterRefusal();
    void resetAfterSave();
    void showPrintMenu();
    void pageChanged(int index);

    Context &m_context;
    // The pending lines this window created or found under its number when
    // it opened: it lists and saves these alone.
    QList<qint64> m_ownLines;

    QTabWidget *m_pages = nullptr;
    TransferHistoryTab *m_history = nullptr;
    DocumentHeader *m_header = nullptr; // number, source warehouse, date
    ChoiceField *m_destination = nullptr;
    HandlerField *m_handler = nullptr;
    QLineEdit *m_remark = nullptr;
    DocumentLines *m_lines = nullptr;
    QPushButton *m_pickButton = nullptr;
    QPushButton *m_editButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_printButton = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_leave = nullptr;
    QMenu *m_printMenu = nullptr;
};

} // namespace lcjxc

#pragma once

#include "engine/documents/documentkind.h"
#include "engine/inventory/lossreport.h"
#include "engine/report/report.h"

#include <QDialog>
#include <QList>

#include <optional>

class QLabel;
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
struct LineButtons;
class StockHistoryPage;

// LossAndSurplusWindow "商品报损/报溢": the entry of a loss report ("BS",
// goods lost or damaged) or a surplus report ("BY", goods found in excess)
// of one warehouse. The kind is chosen in the type field; the window keeps
// the kind of the document being entered until a switch has saved or
// discarded its lines. The save lowers or raises the warehouse's stock at
// its cost and books the value as an expense or an income
// (LossReportSave). The tab "报损/报溢查询" (TabSheet2) lists the saved
// reports of a period (StockHistoryPage): F2 there queries, "查看单据"
// prints the selected report again, "高级查询" opens "库存报损查询" or
// "库存报溢查询".
class LossAndSurplusWindow : public QDialog
{
    Q_OBJECT
public:
    explicit LossAndSurplusWindow(Context &context, QWidget *parent = nullptr);
    ~LossAndSurplusWindow() override;

    // What the opener prepares: a loss report numbered for today, the
    // warehouses (none chosen), the staff with the handler remembered under
    // [spbs], the lines left under the number. Throws EngineError.
    void prepare();

    // The kind of the document being entered (bsType).
    DocumentKind kind() const { return m_kind; }
    QString number() const;
    QList<qint64> lineIds() const;
    int lineCount() const;
    QTabWidget *tabs() const { return m_tabs; }
    StockHistoryPage *history() const { return m_history; }

    // How a save ended.
    enum class SaveOutcome {
        Saved,
        Declined, // the confirmation list or question was declined: nothing written
        Refused,  // a check or the transaction failed: a field has the focus
    };
    // "确定(F5)".
    SaveOutcome save();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void buildParts();
    void buildLayout();
    LineButtons lineButtons() const;
    void buildMenus();
    void buildHistory();
    void tabChanged(int index);
    void pressF2();
    void showRemarkColumn();
    void connectParts();
    void connectKeys();

    void reloadLines();
    void showKind();
    void switchKind(const QVariant &index);
    void restoreTypeField();
    // The pending lines gone by the close question or a kind switch answered
    // No; false (and a message) when that failed.
    bool discardLines();
    void startNextDocument();

    void openPicker();
    void editLine();
    void deleteLine();
    void showPrintMenu();
    std::optional<report::Report> printout();
    void preview();
    void print();

    LossReport report() const;
    QWidget *fieldOf(DocumentField field) const;

    Context &m_context;
    DocumentKind m_kind = DocumentKind::Loss;
    QList<qint64> m_ownLines;

    QTabWidget *m_tabs = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_dateCaption = nullptr;
    ChoiceField *m_type = nullptr;
    DocumentHeader *m_header = nullptr;
    HandlerField *m_handler = nullptr;
    QLineEdit *m_remark = nullptr;
    DocumentLines *m_lines = nullptr;
    QPushButton *m_pickButton = nullptr;
    QPushButton *m_editButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_printButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_leaveButton = nullptr;
    QMenu *m_printMenu = nullptr;
    StockHistoryPage *m_history = nullptr;
};

} // namespace lcjxc

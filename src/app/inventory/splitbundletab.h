#pragma once

#include "engine/inventory/splitbundlegoods.h"
#include "engine/inventory/splitbundlesave.h"
#include "engine/report/report.h"

#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace lcjxc {

class Context;
class DataGrid;
struct DocumentCommands;
class DocumentHeader;
class DocumentLines;
class EnterMovesFocus;
class HandlerField;
class QuantityEdit;
class QueryModel;

// The control names of one entry tab of the split and bundle window.
struct SplitBundleTabNames
{
    const char *heading, *explanation, *numberCaption;
    const char *number, *warehouse, *warehouseList, *date, *datePicker;
    const char *goods, *listButton, *quantity;
    const char *goodsName, *model, *unit, *colour, *stock, *cost, *total;
    const char *handler, *handlerList, *remark, *lines;
    const char *add, *edit, *remove, *print, *save, *leave;
    const char *panel, *panelGrid, *panelSearch, *panelTake, *panelLeave;
    const char *iniSection;
};

// One entry tab of SplitBundleWindow: the split ("拆分商品") or the bundle
// ("捆绑商品"). Each keeps its own pending document: number, warehouse,
// date, the main goods with its quantity, stock, cost and total, handler,
// remark and the pending lines it created or found under its number. The
// window routes its function keys to the tab shown.
class SplitBundleTab : public QWidget
{
    Q_OBJECT
public:
    enum class SaveOutcome { Saved, BrokenOff, Refused };

    SplitBundleTab(Context &context, SplitBundleKind kind, QWidget *window);
    ~SplitBundleTab() override;

    SplitBundleKind kind() const { return m_kind; }
    const SplitBundleTabNames &names() const;

    // The opener's preparation: the number for today, the default warehouse
    // and the lists, quantity 1, the lines left under the number, the
    // handler remembered in sysint.ini. Throws EngineError.
    void prepare();

    QString number() const;
    int lineCount() const;
    QList<qint64> lineIds() const;
    // Reads the tab's lines again.
    void reloadLines();
    // The document as the tab shows it.
    SplitBundleDocument document() const;

    // F2: the tab's goods picker for its number, main goods and warehouse.
    void openPicker();
    void editLine();
    void deleteLine();
    // F4 and F5: the search panel's leave and take while it is shown,
    // otherwise delete the line and save.
    void pressF4();
    void pressF5();
    void showPrintMenu();

    // F5: the save. Returns the field the operator must correct (it has the
    // focus), or null when the document was saved or the save broken off.
    QWidget *save();
    SaveOutcome runSave(QWidget **field);
    // The close question answered No: the tab's lines are discarded with
    // their goods totals. A failure is shown; false then.
    bool discard();

    // The main goods' search panel.
    bool isPanelShown() const;
    void searchGoods();
    void listGoods();
    void takeGoods();
    void leavePanel();

    // The entered document as printed (after the print's checks; empty when
    // a check failed and was shown), its preview and its print.
    std::optional<report::Report> printout();
    void preview();
    void print();

    QLineEdit *goodsField() const { return m_goods; }
    QuantityEdit *quantityField() const { return m_quantity; }
    QLineEdit *remarkField() const { return m_remark; }
    QPushButton *addButton() const { return m_add; }
    DocumentHeader *header() const { return m_header; }

Q_SIGNALS:
    // "退出(F6)".
    void closeClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildParts();
    void buildLayout();
    DocumentCommands commands();
    void connectParts();
    void connectKeys();
    void clearGoods();
    void showGoods(const SplitBundleGoods::Taken &goods);
    void showTotal();
    QWidget *fieldOf(SplitBundleField field) const;
    void resetAfterSave();
    void showPanel();
    void goodsTyped(const QString &text);
    void goodsEnter();
    void panelSearchTyped(const QString &text);
    void panelSearchEnter();

    Context &m_context;
    SplitBundleKind m_kind;
    QWidget *m_window;
    // The pending lines this tab created or found under its number when it
    // opened: it lists and saves these alone.
    QList<qint64> m_ownLines;
    QVariant m_shownWarehouse;
    // The main goods' cost in the warehouse, as taken; the total is it times
    // the quantity.
    Money m_costValue;

    DocumentHeader *m_header = nullptr;
    DocumentLines *m_lines = nullptr;
    HandlerField *m_handler = nullptr;
    QLineEdit *m_goods = nullptr;
    QPushButton *m_listButton = nullptr;
    QuantityEdit *m_quantity = nullptr;
    QLabel *m_goodsName = nullptr;
    QLabel *m_model = nullptr;
    QLabel *m_unit = nullptr;
    QLabel *m_colour = nullptr;
    QLabel *m_stock = nullptr;
    QLabel *m_cost = nullptr;
    QLabel *m_total = nullptr;
    QLineEdit *m_remark = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_leave = nullptr;
    QMenu *m_printMenu = nullptr;

    QWidget *m_panel = nullptr;
    DataGrid *m_panelGrid = nullptr;
    QueryModel *m_found = nullptr;
    QLineEdit *m_panelSearch = nullptr;
    QPushButton *m_panelTake = nullptr;
    QPushButton *m_panelLeave = nullptr;
};

} // namespace lcjxc

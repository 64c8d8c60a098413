#pragma once

#include "engine/db/money.h"

#include <QDialog>
#include <QPoint>
#include <QPointer>

#include <optional>

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;

namespace lcjxc {

class CategoryTree;
class Context;
class DataGrid;
class ItemStaging;
class QueryModel;

// PurchaseItemPicker "增加商品（采购进货）": the goods picker of the purchase receipt. The
// operator finds goods by text (Edit1), by category (TreeView1) or among the
// recent purchases, stages each with its price and quantity through the item
// dialog GoodsItemDialog, adjusts the staged list (dxDBGrid4) and confirms; the
// confirm turns the operator's staged rows of the purchase kind into pending
// lines of the receipt. Staged rows of other kinds are never listed, changed
// or committed here.
//
// Controls: Edit1 search, Button3 "加入所选商品(F8)", CheckBox1 warehouse
// filter, PageControl1 with the pages "商品清单" (dxDBGrid1), "商品列表"
// (TreeView1, dxDBGrid2) and "最近进货" (dxDBGrid3); dxDBGrid4 the staged
// list; Button1 "确定(F5)", Button2 "取消(F4)", Button4 "修改(F2)", Button5
// "删除(Del)"; SpeedButton1 "添加新商品".
//
//   PurchaseItemPicker picker(context, this);
//   picker.setReceipt(number, supplierId, warehouseId);
//   picker.exec();
//   if (picker.confirmed()) ...            // the lines are pending under number
class PurchaseItemPicker : public QDialog
{
    Q_OBJECT
public:
    explicit PurchaseItemPicker(Context &context, QWidget *parent = nullptr);
    ~PurchaseItemPicker() override;

    // The receipt the goods are picked for: its number, its supplier (0 when
    // none: the history in the item dialog is then empty) and its warehouse
    // (the warehouse filter's warehouse; 0 when none is chosen).
    void setReceipt(const QString &number, qint64 supplierId, int warehouseId);

    // Whether the staged rows became pending lines of the receipt.
    bool confirmed() const { return m_confirmed; }
    // The ids of the pending lines the confirm made, for the window to list.
    QList<qint64> committedLineIds() const { return m_committed; }
    // The number they went under: the receipt's, or the next one when another
    // workstation of the operator saved a receipt under it meanwhile.
    QString committedNumber() const;
    int stagedCount() const;

    // Searches the page shown with the search text (the first two pages).
    void search();
    // Enter in the search field: searches, then stages a single result or
    // goes to the list of several.
    void searchAndOffer();
    // F8: stages the goods selected on the page shown, through the item dialog.
    void stageSelected();
    // F2: changes the selected staged row's price and quantity.
    void modifyStaged();
    // Del: removes the selected staged row after asking.
    void removeStaged();
    // "删除全部": removes every staged row after asking.
    void removeAllStaged();
    // F5: commits the staged rows into the receipt and closes.
    void confirm();
    // F4: closes through the close question.
    void cancel();
    // F9: the goods dialog for a new goods; nothing follows.
    void newGoods();
    // "添加新商品" / "新增商品": a new goods, then offered for staging.
    void addNewGoodsAndStage();
    // The warehouse filter box was clicked.
    void warehouseFilterClicked();

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    std::optional<int> filterWarehouse() const;
    void loadGoods();
    void loadCategory(int categoryId);
    void reloadLists(const QString &positionOn);
    void reloadStaged(bool toLast);
    QueryModel *pageModel() const;
    DataGrid *pageGrid() const;
    bool pageHasGoods() const;
    std::optional<QString> selectedGoods() const;
    bool stage(const QString &goodsId);
    bool commitStaging();
    void focusSearch();
    // Drag and drop between the goods lists and the staged list.
    void startDrag(QWidget *source);
    void dropOn(QWidget *target, const QString &source);
    QWidget *dragTarget(QObject *watched) const;

    Context &m_context;
    ItemStaging *m_staging = nullptr;
    QString m_number;
    qint64 m_supplierId = 0;
    int m_warehouseId = 0;
    bool m_open = true;
    bool m_confirmed = false;
    QList<qint64> m_committed;
    bool m_categoryLoaded = false;
    int m_categoryId = 0;

    QLineEdit *m_search = nullptr;
    QCheckBox *m_filter = nullptr;
    QTabWidget *m_pages = nullptr;
    DataGrid *m_goodsGrid = nullptr;
    CategoryTree *m_tree = nullptr;
    DataGrid *m_categoryGrid = nullptr;
    DataGrid *m_recentGrid = nullptr;
    DataGrid *m_stagedGrid = nullptr;
    QueryModel *m_goods = nullptr;
    QueryModel *m_category = nullptr;
    QueryModel *m_recent = nullptr;
    QueryModel *m_staged = nullptr;
    QMenu *m_goodsMenu = nullptr;
    QMenu *m_stagedMenu = nullptr;
    QPointer<QWidget> m_dragSource;
    QPoint m_dragStart;
};

} // namespace lcjxc

#pragma once

#include "app/common/gridcolumn.h"
#include "app/documents/goodsitemdialog.h"
#include "app/masterdata/goodsdialog.h"
#include "engine/documents/documentkind.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/pickergoods.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLineEdit;
class QTabWidget;

namespace lcjxc {

class CategoryTree;
class Context;
class DataGrid;
class Database;
class QueryModel;

// One goods page of a picker: its tab title, its grid's name and columns.
struct GoodsPickerPage
{
    QString title;
    QString grid;
    QList<GridColumn> columns;
};

// The control names of a picker; the defaults are the purchase picker's.
struct GoodsPickerNames
{
    QString search = QStringLiteral("Edit1");
    QString pages = QStringLiteral("PageControl1");
    QString tree = QStringLiteral("TreeView1");
    QString stagedGrid = QStringLiteral("dxDBGrid4");
    QString stageButton = QStringLiteral("Button3");   // "加入所选商品(F8)"
    QString confirmButton = QStringLiteral("Button1"); // "确定(F5)"
    QString cancelButton = QStringLiteral("Button2");  // "取消(F4)"
    QString modifyButton = QStringLiteral("Button4");  // "修改(F2)"
    QString removeButton = QStringLiteral("Button5");  // "删除(Del)"
    QString newGoodsButton = QStringLiteral("SpeedButton1");
    QString warehouseOption = QStringLiteral("CheckBox1");
    QString goodsMenu = QStringLiteral("PopupMenu1");
    QString chooseAction = QStringLiteral("N1");   // "选中此商品"
    QString addGoodsAction = QStringLiteral("N2"); // "新增商品"
    QString stagedMenu = QStringLiteral("PopupMenu2");
    QString modifyAction = QStringLiteral("N3");    // "修改"
    QString removeAction = QStringLiteral("N4");    // "删除"
    QString removeAllAction = QStringLiteral("N5"); // "删除全部"
};

// The window keys of a picker; the button captions show them. Del in the
// staged list always removes a row. 0 leaves a key out.
struct GoodsPickerKeys
{
    int stage = Qt::Key_F8;
    int modify = Qt::Key_F2;
    int confirm = Qt::Key_F5;
    int cancel = Qt::Key_F4;
    int focusSearch = Qt::Key_F3;
    int newGoods = Qt::Key_F9; // only where new goods are offered
};

// The goods lists a picker fills, for GoodsPickerSetup::filter.
enum class GoodsPickerList {
    First,    // the first page as it opens
    Search,   // a search on the first or the category page
    Category, // the goods of the category chosen in the tree
};

// Everything that sets one picker apart from another.
struct GoodsPickerSetup
{
    DocumentKind kind = DocumentKind::PurchaseReceipt;
    QString name;    // the dialog's object name, e.g. "Fzjsp"
    QString caption; // "增加商品（采购进货）"
    GoodsPickerNames names;
    GoodsPickerKeys keys;

    // The pages: the goods list always, the category tree beside its goods
    // and the recent purchases (PickerGoods::recentPurchases, goods id in
    // `spid`) where given, in that order.
    GoodsPickerPage goodsPage;
    std::optional<GoodsPickerPage> categoryPage;
    std::optional<GoodsPickerPage> recentPage;
    // The staged list's columns with their footers (fields of
    // PickerGoods::staged).
    QList<GridColumn> stagedColumns;

    // The goods lists' menu with "选中此商品" (and "新增商品" where new goods
    // are offered).
    bool goodsMenu = true;
    // New goods entered through the goods dialog with this caller, after the
    // right `qtcz` 1: "添加新商品" and the menu's "新增商品" stage it at once,
    // the new-goods key only enters it. Nothing when not given.
    std::optional<GoodsDialog::Caller> newGoods;
    // The warehouse option "只显示所选仓库的商品信息" (`[kc] sxck`, shared by
    // the pickers that offer it), over the warehouse setDocument() names.
    bool warehouseOption = false;
    // A staged row dropped onto the category tree is removed as on a goods
    // list.
    bool dropOnTree = true;
    // Choosing a category searches it with the search text (an empty text
    // lists the whole category) instead of listing it plainly.
    bool categorySearches = false;

    // Which goods each list offers, asked at every load; the warehouse
    // option adds its warehouse. Every goods when not given.
    std::function<PickerGoods::Filter(GoodsPickerList)> filter;

    // The item dialog. The picker applies the layout, the goods of the row
    // (`kc` as its stock) and the quantity ("1" to stage, the staged one to
    // modify), then calls the hooks.
    GoodsItemDialog::Layout itemLayout = GoodsItemDialog::Layout::PurchaseLine;
    // Prepares the dialog to stage the goods in `row` of `goods` (price,
    // hint, history, stock check). False refuses the goods (after telling
    // why); the dialog is not shown.
    std::function<bool(GoodsItemDialog &, const QueryModel &goods, int row)> prepareStage;
    // Prepares the dialog to modify the staged row `row` of `staged` (the
    // columns of PickerGoods::staged), e.g. its price or remark.
    std::function<void(GoodsItemDialog &, const QueryModel &staged, int row)> prepareModify;
    // The staged row from the accepted dialog; by default the goods at the
    // dialog's price and quantity (StagedItem::priced).
    std::function<StagedItem(const GoodsItemDialog &)> itemFrom;
};

// The control names and keys of the pickers whose buttons are numbered in
// the order of their form (purchase return, sale, lending): T1 the tree,
// dxDBGrid2 the staged list, Button1 "加入所选商品(F8)", Button2 "修改(F3)",
// Button3 "删除(Del)", Button4 "确定(F5)", Button5 "取消(F4)"; F2 goes to
// the search field; no key enters new goods.
void useNumberedButtons(GoodsPickerSetup &setup);

// GoodsPicker: the goods picker every document window opens to add lines.
// The operator finds goods by text (typing searches above two GBK bytes,
// Enter searches any text and stages a single hit), by category or among the
// recent purchases, stages each through the item dialog (the buttons, keys,
// double clicks, Enter on the tree, menus, or a drag onto the staged list),
// modifies and removes staged rows (or drags one back onto a goods list) and
// confirms. Staged rows live in ItemStaging under the setup's kind: rows of
// other kinds or operators are never listed, changed or committed, and rows
// this operator's picker of the same kind left behind when it or its program
// ended are taken over; rows of a picker still open, here or on another
// workstation, stay with it. The confirm turns the rows into pending lines
// of the document; closing with rows asks "所选商品还未保存是否保存?".
//
//   GoodsPickerSetup setup;
//   setup.kind = DocumentKind::Loss;
//   setup.name = "Fbssp";
//   setup.caption = "增加商品（商品报损）";
//   setup.keys.modify = Qt::Key_F3;
//   setup.keys.focusSearch = Qt::Key_F2;
//   setup.goodsPage = {"商品清单", "dxDBGrid1", columns};
//   setup.stagedColumns = {GridColumn("spmc", "商品名称"), GridColumn("sl", "数量").quantity().sum()};
//   setup.itemLayout = GoodsItemDialog::Layout::StockMoveLine;
//   setup.prepareStage = [](GoodsItemDialog &dlg, const QueryModel &, int) {
//       dlg.setCaptionSuffix("（商品报损）");
//       dlg.setRemarkVisible(true);
//       return true;
//   };
//   GoodsPicker picker(context, std::move(setup), this);
//   picker.setDocument(number);
//   picker.exec();
//   if (picker.confirmed()) ...   // pending lines committedLineIds() under committedNumber()
class GoodsPicker : public QDialog
{
    Q_OBJECT
public:
    GoodsPicker(Context &context, GoodsPickerSetup setup, QWidget *parent = nullptr);
    ~GoodsPicker() override;

    // The document the goods are picked for: its pending number, its
    // warehouse (the warehouse option's; 0 when none is chosen) and its date
    // (lendings' pending lines carry it). Fills the tree and the lists.
    void setDocument(const QString &number, int warehouseId = 0, const QDate &date = {});

    const GoodsPickerSetup &setup() const { return m_setup; }
    Context &context() const { return m_context; }
    const QString &number() const { return m_number; }

    // Whether the staged rows became pending lines of the document.
    bool confirmed() const { return m_confirmed; }
    // The ids of the pending lines the confirm made, for the window to list.
    QList<qint64> committedLineIds() const { return m_committed; }
    // The number they went under: the document's, or the next one when
    // another workstation of the operator saved a document under it meanwhile.
    QString committedNumber() const;
    int stagedCount() const;

    // Searches the page shown with the search text (goods and category pages).
    void search();
    // Enter in the search field: searches, then stages a single result or
    // goes to the list of several.
    void searchAndOffer();
    // Stages the goods selected on the page shown, through the item dialog.
    void stageSelected();
    // Stages one goods through the item dialog; false when nothing was staged.
    bool stage(const QString &goodsId);
    // Changes the selected staged row through the item dialog.
    void modifyStaged();
    // Removes the selected staged row after asking.
    void removeStaged();
    // "删除全部": removes every staged row after asking.
    void removeAllStaged();
    // Commits the staged rows into the document and closes.
    void confirm();
    // Closes through the close question.
    void cancel();
    // The new-goods key: the goods dialog for a new goods; nothing follows.
    void newGoods();
    // "添加新商品" / "新增商品": a new goods, then offered for staging.
    void addNewGoodsAndStage();
    // The warehouse option was clicked.
    void warehouseOptionClicked();
    void focusSearch();

    // Reads one goods by number into `into` with the goods lists' columns
    // (kc: the goods total). False when it cannot be read (reported) or is
    // no longer there.
    static bool readGoods(QWidget *parent, Database &db, const QString &goodsId, QueryModel &into);

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Page { Goods, Category, Recent };

    void buildWindow();
    PickerGoods::Filter filterFor(GoodsPickerList list) const;
    void loadGoods();
    void loadCategory(int categoryId);
    void reloadLists(const QString &positionOn);
    void reloadStaged(bool toLast);
    Page page() const;
    QueryModel *pageModel() const;
    DataGrid *pageGrid() const;
    bool pageHasGoods() const;
    std::optional<QString> selectedGoods() const;
    StagedItem itemFrom(const GoodsItemDialog &dlg) const;
    bool commitStaging();
    // Drag and drop between the goods lists and the staged list.
    QList<QWidget *> dropAreas() const;
    bool isGoodsArea(QWidget *area) const;
    void startDrag(QWidget *source);
    void dropOn(QWidget *target, const QString &source);

    Context &m_context;
    GoodsPickerSetup m_setup;
    std::unique_ptr<ItemStaging> m_staging;
    QString m_number;
    int m_warehouseId = 0;
    QDate m_date;
    bool m_open = true;
    bool m_confirmed = false;
    QList<qint64> m_committed;
    bool m_categoryLoaded = false;
    int m_categoryId = 0;

    QLineEdit *m_search = nullptr;
    QCheckBox *m_option = nullptr;
    QTabWidget *m_pages = nullptr;
    DataGrid *m_goodsGrid = nullptr;
    QWidget *m_categoryPage = nullptr;
    CategoryTree *m_tree = nullptr;
    DataGrid *m_categoryGrid = nullptr;
    DataGrid *m_recentGrid = nullptr;
    DataGrid *m_stagedGrid = nullptr;
    QueryModel *m_goods = nullptr;
    QueryModel *m_category = nullptr;
    QueryModel *m_recent = nullptr;
    QueryModel *m_staged = nullptr;
    QPointer<QWidget> m_dragSource;
    QPoint m_dragStart;
};

} // namespace lcjxc

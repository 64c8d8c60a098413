/*
 * Builds the two-page stock query window and runs its queries. Page one fills the shared model
 * m_stock from StockList in one of three ways: full, filtered by warehouse, category and text, or
 * found through the find dialog. Page two fills m_movements from StockList::movements for the
 * chosen period. m_supplierName is the one piece of state shared between fills: find() sets it,
 * queryStock() and showAll() clear it, and printStock() hands it to the template. showDetail,
 * addToReference and copyField act on the current source row of a grid and stop or copy nothing
 * when no row is current.
 */
#include "stockquerywindow.h"

#include "app/common/busycursor.h"
#include "app/common/choicefield.h"
#include "app/common/datagrid.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/pagedquerymodel.h"
#include "app/common/windowparts.h"
#include "app/inventory/openers.h"
#include "app/purchase/openers.h"
#include "app/reports/categorypicker.h"
#include "app/reports/printcolumnsdialog.h"
#include "app/reports/reportfields.h"
#include "app/common/reportlistprint.h"
#include "app/reports/reporttoolbar.h"
#include "app/reports/stockdetailwindow.h"
#include "app/reports/stockfinddialog.h"
#include "engine/masterdata/warehouses.h"
#include "engine/reports/reportconditions.h"
#include "engine/reports/stocklist.h"
#include "engine/shell/context.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// Makes a line edit whose placeholder and tooltip carry the same hint, so the hint is still
// readable after the field has text in it.
QLineEdit *textField(QWidget *parent, const char *name, const QString &hint)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setPlaceholderText(hint);
    edit->setToolTip(hint);
    return edit;
}

// The band headings over the movement grid.
QWidget *bands(QWidget *parent)
{
    // Each heading gets stretch 1, so the three labels share the row's width equally whatever
    // their text length.
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const char *band : {"商品信息", "商品采购统计", "商品销售统计"}) {
        auto *label = new QLabel(QString::fromUtf8(band), row);
        label->setAlignment(Qt::AlignCenter);
        label->setFrameShape(QFrame::Panel);
        layout->addWidget(label, 1);
    }
    return row;
}

} // namespace

// The base window gets an empty caption; prepare() sets the real one chosen by the opener.
StockQueryWindow::StockQueryWindow(Context &context, QWidget *parent) : ReportWindow(context, QString(), parent)
{
    setObjectName(QStringLiteral("Fkccxjh"));
    resize(800, 560);
    // Each page has a tool bar of its own.
    toolBar()->hide();
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    // Stretch 1 lets the page control take all the height the body leaves after the base window's
    // parts.
    body()->addWidget(m_pages, 1);

    // Page "库存变动情况".
    auto *stockPage = new QWidget(this);
    auto *stockLayout = new QVBoxLayout(stockPage);
    auto *bar = new ReportToolBar(stockPage);
    QToolButton *findButton = bar->addButton("SpeedButton4", QStringLiteral("查找"), QStyle::SP_FileDialogContentsView);
    QToolButton *all = bar->addButton("SpeedButton5", QStringLiteral("全部"), QStyle::SP_FileDialogListView);
    QToolButton *detail = bar->addButton("SpeedButton6", QStringLiteral("查看明细"), QStyle::SP_FileDialogInfoView);
    QToolButton *print = bar->addButton("SpeedButton1", QStringLiteral("打印"), QStyle::SP_FileDialogDetailedView);
    QToolButton *purchase = bar->addButton("SpeedButton2", QStringLiteral("进货参考"), QStyle::SP_ArrowDown);
    QToolButton *returns = bar->addButton("SpeedButton10", QStringLiteral("退货参考"), QStyle::SP_ArrowUp);
    QToolButton *split = bar->addButton("SpeedButton11", QStringLiteral("拆分捆绑"), QStyle::SP_BrowserReload);
    QToolButton *leave = bar->addButton("SpeedButton7", QStringLiteral("退出"), QStyle::SP_DialogCloseButton);
    stockLayout->addWidget(bar);
    auto *conditions = new QHBoxLayout;
    conditions->addWidget(new QLabel(QStringLiteral("仓库："), stockPage));
    m_warehouse = new ChoiceField(ChoiceField::List, stockPage);
    m_warehouse->setObjectName(QStringLiteral("ComboBox1"));
    conditions->addWidget(m_warehouse);
    conditions->addWidget(new QLabel(QStringLiteral("商品类别："), stockPage));
    // The picker is parented to the window, but only its field goes into the conditions row; the
    // names in braces are the object names of the picker's own widgets.
    m_category = new CategoryPicker(context.db(),
                                    {.field = "Edit3", .panel = "Panel5", .tree = "TreeView1", .take = "Button3",
                                     .leave = "Button4"},
                                    this);
    conditions->addWidget(m_category->field());
    conditions->addWidget(new QLabel(QStringLiteral("商品编号或名称："), stockPage));
    m_goodsText =
        textField(stockPage, "Edit1", QStringLiteral("可以输入商品编号,名称,名称简码，按回车键开始查询"));
    conditions->addWidget(m_goodsText, 1);
    QPushButton *runStock = addPushButton(stockPage, conditions, "Button2", QStringLiteral("查询(F2)"));
    stockLayout->addLayout(conditions);
    m_stockGrid = new DataGrid(stockPage);
    m_stockGrid->setObjectName(QStringLiteral("dxDBGrid1"));
    // On this page only kcsl (stock) and zcb (stock value) are summed; xs is shown as a quantity
    // but has no total.
    m_stockGrid->setColumns({
        GridColumn("spid", "商品编号"),
        GridColumn("spmc", "商品名称", 140).count(QStringLiteral("品种合计：#")),
        GridColumn("kcsl", "库存量", 60).quantity().sum(),
        GridColumn("xs", "销售总数", 60).quantity(),
        GridColumn("scjj", "上次进价").currency(),
        GridColumn("cb", "成本均价").currency(),
        GridColumn("sj", "预设售价").currency(),
        GridColumn("zcb", "库存总价", 90).currency().sum(),
        GridColumn("dw", "单位", 50),
        GridColumn("ggxh", "规格型号"),
        GridColumn("ys", "颜色", 50),
        GridColumn("sccs", "生产厂商"),
        GridColumn("bz", "备注"),
    });
    // This one model serves every fill of page one, and the detail, copy and reference actions
    // read their goods id, name and stock from it.
    m_stock = new PagedQueryModel(this);
    m_stockGrid->setModel(m_stock);
    m_menu = new QMenu(this);
    // Adds an entry to m_menu with UTF-8 text and a Latin-1 object name, and returns it so it can
    // be connected further down.
    const auto action = [this](const char *name, const char *text) {
        QAction *a = m_menu->addAction(QString::fromUtf8(text));
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    QAction *showChanges = action("N1", "查看该商品变动情况");
    QAction *copyName = action("N2", "复制商品名称");
    QAction *copyId = action("N3", "复制商品编号");
    m_menu->addSeparator();
    QAction *addPurchase = action("N5", "添加到进货参考中");
    QAction *addReturn = action("N6", "添加到退货参考中");
    // Only the stock grid gets this menu; the movement grid has none, so the copy and reference
    // actions always read m_stock.
    m_stockGrid->setContextMenu(m_menu);
    stockLayout->addWidget(m_stockGrid, 1);
    m_pages->addTab(stockPage, QStringLiteral("库存变动情况"));

    // Page "商品变动情况".
    auto *movementPage = new QWidget(this);
    auto *movementLayout = new QVBoxLayout(movementPage);
    auto *bar2 = new ReportToolBar(movementPage);
    QToolButton *detail2 = bar2->addButton("SpeedButton3", QStringLiteral("查看明细"), QStyle::SP_FileDialogInfoView);
    QToolButton *print2 = bar2->addButton("SpeedButton9", QStringLiteral("打印"), QStyle::SP_FileDialogDetailedView);
    QToolButton *leave2 = bar2->addButton("SpeedButton8", QStringLiteral("退出"), QStyle::SP_DialogCloseButton);
    movementLayout->addWidget(bar2);
    auto *conditions2 = new QHBoxLayout;
    m_period = new ReportPeriod(QStringLiteral("统计时间："), "DateTimePicker1", "DateTimePicker2", movementPage);
    conditions2->addWidget(m_period);
    conditions2->addWidget(new QLabel(QStringLiteral("商品名称或编号："), movementPage));
    m_movementText = textField(movementPage, "Edit2", QStringLiteral("输入商品名称、编号、简码\r按回车键查询"));
    conditions2->addWidget(m_movementText, 1);
    QPushButton *runMovements = addPushButton(movementPage, conditions2, "Button1", QStringLiteral("查询(F2)"));
    movementLayout->addLayout(conditions2);
    // The band headings sit between the conditions row and the movement grid, over its goods,
    // purchase and sales columns.
    movementLayout->addWidget(bands(movementPage));
    m_movementGrid = new DataGrid(movementPage);
    m_movementGrid->setObjectName(QStringLiteral("dxDBGrid2"));
    // Every quantity column here is summed; by the bands, cg/ct/cj are the purchase figures and
    // xs/xt/xj the sales figures.
    m_movementGrid->setColumns({
        GridColumn("spid", "商品编号"),
        GridColumn("spmc", "商品名称", 140).count(QStringLiteral("品种合计：#")),
        GridColumn("kc", "库存数量", 70).quantity().sum(),
        GridColumn("cg", "采购数量", 70).quantity().sum(),
        GridColumn("ct", "退货数量", 70).quantity().sum(),
        GridColumn("cj", "合计数量", 70).quantity().sum(),
        GridColumn("xs", "销售数量", 70).quantity().sum(),
        GridColumn("xt", "退货数量", 70).quantity().sum(),
        GridColumn("xj", "合计数量", 70).quantity().sum(),
    });
    m_movements = new PagedQueryModel(this);
    m_movementGrid->setModel(m_movements);
    movementLayout->addWidget(m_movementGrid, 1);
    m_pages->addTab(movementPage, QStringLiteral("商品变动情况"));

    // Each page is registered with its own query: queryStock for page one and queryMovements for
    // page two.
    addQuery(stockPage, [this] { queryStock(); });
    addQuery(movementPage, [this] { queryMovements(); });
    // Enter in either text field runs that page's query at once.
    enter()->setAction(m_goodsText, [this] { queryStock(); });
    enter()->setAction(m_movementText, [this] { queryMovements(); });
    m_period->routeEnter(enter(), m_movementText);
    connect(runStock, &QPushButton::clicked, this, &StockQueryWindow::queryStock);
    connect(runMovements, &QPushButton::clicked, this, &StockQueryWindow::queryMovements);
    // Choosing a warehouse or taking a category reruns the stock query straight away with the new
    // conditions.
    connect(m_warehouse, &ChoiceField::chosen, this, [this] { queryStock(); });
    connect(m_category, &CategoryPicker::taken, this, [this] { queryStock(); });
    connect(all, &QToolButton::clicked, this, &StockQueryWindow::showAll);
    connect(findButton, &QToolButton::clicked, this, &StockQueryWindow::find);
    connect(print, &QToolButton::clicked, this, &StockQueryWindow::printStock);
    connect(print2, &QToolButton::clicked, this, &StockQueryWindow::printMovements);
    for (QToolButton *b : {detail, detail2})
        connect(b, &QToolButton::clicked, this, &StockQueryWindow::showDetail);
    connect(showChanges, &QAction::triggered, this, &StockQueryWindow::showDetail);
    // showDetail chooses its grid by the page shown, not by the grid that was clicked. A double
    // click with row -1 is ignored.
    for (DataGrid *g : {m_stockGrid, m_movementGrid}) {
        connect(g, &DataGrid::doubleClicked, this, [this](int row) {
            if (row >= 0)
                showDetail();
        });
    }
    connect(copyName, &QAction::triggered, this, [this] { copyField(QStringLiteral("spmc")); });
    connect(copyId, &QAction::triggered, this, [this] { copyField(QStringLiteral("spid")); });
    connect(addPurchase, &QAction::triggered, this, [this] { addToReference(ReferenceList::Purchase); });
    connect(addReturn, &QAction::triggered, this, [this] { addToReference(ReferenceList::Return); });
    connect(purchase, &QToolButton::clicked, this,
            [this] { openPurchaseReference(this, this->context(), ReferenceList::Purchase); });
    connect(returns, &QToolButton::clicked, this,
            [this] { openPurchaseReference(this, this->context(), ReferenceList::Return); });
    // No right: the main window's split and bundle button has none either.
    connect(split, &QToolButton::clicked, this, [this] { openSplitBundle(this, this->context()); });
    // Both Exit buttons close the window by rejecting it.
    for (QToolButton *b : {leave, leave2})
        connect(b, &QToolButton::clicked, this, &QDialog::reject);
    // Index 0 focuses the goods field; any other index focuses the movement field.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        QLineEdit *text = page == 0 ? m_goodsText : m_movementText;
        text->setFocus(Qt::OtherFocusReason);
    });
    centreOnScreen(this);
}

// The warehouse list must be filled before showAll(), because a later warehouseId() reads the
// choice from it.
void StockQueryWindow::prepare(const QString &caption)
{
    setWindowTitle(caption);
    ReportChoices::fillWarehouses(m_warehouse, context().db());
    showAll();
    m_goodsText->setFocus(Qt::OtherFocusReason);
}

// Maps the chosen warehouse name back to an id by reading every warehouse afresh. The first
// warehouse with that ckmc wins. No chosen name gives nullopt.
std::optional<int> StockQueryWindow::warehouseId() const
{
    const std::optional<QString> name = ReportChoices::chosen(m_warehouse);
    if (!name)
        return std::nullopt;
    for (const Warehouse &w : Warehouses::all(context().db())) {
        if (w.ckmc == *name)
            return w.id;
    }
    // A warehouse removed meanwhile: no stock row is of it.
    return -1;
}

void StockQueryWindow::fillStock(const std::function<void()> &fill)
{
    // Unlike runQuery, this passes no conditions and no row-count result, so a fill through it
    // shows no message about an empty list.
    queryOrTell(this, fill);
}

void StockQueryWindow::queryStock()
{
    // The list no longer comes from a find, so the supplier it would print under "ghs" is dropped.
    m_supplierName.clear();
    Database &db = context().db();
    // The run step loads the filtered list and reports whether any row came back. The conditions
    // step builds one line each for warehouse, category and goods text from what the fields show
    // at that moment.
    runQuery({.run =
                  [&] {
                      m_stock->load(db, StockList::filtered(db, warehouseId(), m_category->categoryId(),
                                                            m_goodsText->text()));
                      return m_stock->rowCount() > 0;
                  },
              .conditions =
                  [this] {
                      return QStringList{QStringLiteral("仓库：") + m_warehouse->text(),
                                         QStringLiteral("商品类别：") + m_category->field()->text(),
                                         QStringLiteral("商品名称或编号：") + m_goodsText->text()};
                  },
              .goodsText = m_goodsText});
}

// Clears the supplier for the same reason as queryStock, then loads every goods of every
// warehouse.
void StockQueryWindow::showAll()
{
    m_supplierName.clear();
    Database &db = context().db();
    fillStock([&] { m_stock->load(db, StockList::full(db)); });
}

void StockQueryWindow::find()
{
    // The category is reset before the dialog opens, so the category field does not suggest a
    // condition the found list never used.
    m_category->reset();
    StockFindDialog dialog(context(), this);
    // If dialog.prepare() fails or the dialog is cancelled, the window returns before loading, and
    // the list and supplier name stay as they were.
    if (!runOrTell(this, [&] { dialog.prepare(); }) || dialog.exec() != QDialog::Accepted)
        return;
    Database &db = context().db();
    const StockList::Find f = dialog.find();
    fillStock([&] { m_stock->load(db, StockList::found(db, f)); });
    // The warehouse field is made to show the find's warehouse, or "所有仓库" when the find had none,
    // so the print and detail captions match the list.
    if (f.warehouseId)
        m_warehouse->setCurrent(dialog.warehouseName(), dialog.warehouseName());
    else
        m_warehouse->setCurrent(QStringLiteral("所有仓库"));
    // Kept after the load so printStock can print the supplier as "ghs" until the next non-find
    // fill.
    m_supplierName = dialog.supplierName();
}

void StockQueryWindow::printStock()
{
    PrintColumnsDialog columns(this);
    // Cancelling the columns dialog still returns focus to the goods field with its text selected,
    // as a finished print does.
    if (columns.exec() != QDialog::Accepted) {
        m_goodsText->setFocus(Qt::OtherFocusReason);
        m_goodsText->selectAll();
        return;
    }
    // The stock list has no period, so .period stays empty; the warehouse, supplier, operator and
    // print time go in as template variables.
    ReportListPrint p{.templateName = QStringLiteral("kccx_kc"),
                      .title = QStringLiteral("库存商品统计"),
                      .period = {},
                      .variables = {},
                      .options = {}};
    // This list prints the quantity sold with two decimals.
    p.formats.insert(QStringLiteral("xs"), report::Format::Money);
    p.variables.insert(QStringLiteral("ck"), m_warehouse->text());
    p.variables.insert(QStringLiteral("ghs"), m_supplierName.trimmed());
    p.variables.insert(QStringLiteral("czy"), context().session().czyName);
    p.variables.insert(QStringLiteral("dysj"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    // The optional columns: a column whose box is cleared leaves no gap.
    for (int i = 0; i < PrintColumnsDialog::Count; ++i)
        p.variables.insert(QStringLiteral("c%1").arg(i + 1), columns.isShown(i) ? QStringLiteral("1") : QString());
    // The preview prints from the stock grid as shown, using the context's folder.
    p.preview(this, context().folder(), *m_stockGrid);
    m_goodsText->setFocus(Qt::OtherFocusReason);
    m_goodsText->selectAll();
}

void StockQueryWindow::showDetail()
{
    // Index 1 picks the movement grid and m_movements; every other index picks the stock grid and
    // m_stock.
    const bool movementPage = m_pages->currentIndex() == 1;
    DataGrid *grid = movementPage ? m_movementGrid : m_stockGrid;
    PagedQueryModel *model = movementPage ? m_movements : m_stock;
    const int row = grid->currentSourceRow();
    if (row < 0)
        return;
    // Page two passes its own chosen period. Page one has no period, so it uses the month up to
    // today.
    const ListPeriod period =
        movementPage ? m_period->period() : ReportConditions::monthToDate(QDate::currentDate());
    StockDetailWindow window(context(), this);
    {
        // The busy cursor lives only inside this block, so it is gone before the detail window
        // runs its own event loop.
        BusyCursor busy;
        // The warehouse field's text is passed even from page two, whose query takes no warehouse.
        window.prepare(model->text(row, QStringLiteral("spid")), model->text(row, QStringLiteral("spmc")), period,
                       m_warehouse->text(), movementPage);
    }
    window.exec();
}

// Does not touch m_supplierName, which belongs to page one's list only.
void StockQueryWindow::queryMovements()
{
    Database &db = context().db();
    runQuery({.run =
                  [&] {
                      m_movements->load(db, StockList::movements(db, m_period->period(), m_movementText->text()));
                      return m_movements->rowCount() > 0;
                  },
              .conditions =
                  [this] {
                      return QStringList{m_period->conditionLine(),
                                         QStringLiteral("商品名称或编号：") + m_movementText->text()};
                  },
              .goodsText = m_movementText});
}

void StockQueryWindow::printMovements()
{
    // Returns without a message when the movement list is empty.
    if (m_movements->rowCount() == 0)
        return;
    // Unlike the stock print, this template takes the period and only the print time as a
    // variable.
    ReportListPrint p{.templateName = QStringLiteral("kccx_bd"),
                      .title = QStringLiteral("商品变动统计"),
                      .period = m_period->period(),
                      .variables = {},
                      .options = {}};
    p.variables.insert(QStringLiteral("dysj"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    p.preview(this, context().folder(), *m_movementGrid);
}

void StockQueryWindow::addToReference(ReferenceList list)
{
    // Always reads the stock grid, the only one that has the menu with these actions.
    const int row = m_stockGrid->currentSourceRow();
    if (row < 0)
        return;
    // Passes the goods id and the row's stock quantity kcsl, read as a decimal amount.
    openReferenceQuantity(this, context(), m_stock->text(row, QStringLiteral("spid")), list,
                          m_stock->money(row, QStringLiteral("kcsl")));
}

void StockQueryWindow::copyField(const QString &field)
{
    const int row = m_stockGrid->currentSourceRow();
    // With no current row the clipboard is set to an empty string, so earlier clipboard text does
    // not survive.
    QApplication::clipboard()->setText(row < 0 ? QString() : m_stock->text(row, field));
}

} // namespace lcjxc

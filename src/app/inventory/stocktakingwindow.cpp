/*
 * Builds the stocktaking dialog and its per-goods count editor. The entry tab ties a warehouse
 * combo, a search field with a floating result panel and a count field to Stocktaking::add; every
 * change to the counts is followed by reloadCounts, which refreshes the counts grid and the header
 * figures. The uncounted tab queries goods with no count yet, filtered by its own warehouse combo,
 * a text and a category picked from a floating tree panel. m_warehouse, m_warehouseName and
 * m_goods are shared by chooseWarehouse, pickSearchRow and addCount, and prepare() must run after
 * construction to fill the lists. eventFilter routes Enter and focus changes between the fields
 * and the two floating panels.
 */
#include "stocktakingwindow.h"

#include "app/common/busycursor.h"
#include "app/common/captionlabels.h"
#include "app/common/datagrid.h"
#include "app/common/listreport.h"
#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "app/common/shortcuts.h"
#include "app/common/windowparts.h"
#include "app/inventory/gainlossview.h"
#include "app/masterdata/categorytree.h"
#include "engine/documents/pickergoods.h"
#include "engine/masterdata/warehouses.h"
#include "engine/session/rights.h"
#include "engine/shell/context.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// First item of the uncounted tab's warehouse combo, where index 0 maps to warehouse id 0; also
// the note text printUncounted falls back to when no entry-tab warehouse is named.
const QString AllWarehouses = QStringLiteral("所有仓库");
// Initial text of the read-only category field, matching m_category's starting value of 0.
const QString AllCategories = QStringLiteral("所有类别");

// The quantity fields take digits, the point, the signs, "%" and "'".
void acceptQuantityKeys(QLineEdit *edit)
{
    // The pattern limits which characters can be typed, not their form: "", "1.2.3" and "+-%" all
    // pass. Callers therefore replace an empty field with "0", and the raw text goes on to the
    // engine calls.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.+\\-%']*")), edit));
}

// For example kinds(3) gives "3种", the form shown in the header figures.
QString kinds(int n) { return QStringLiteral("%1种").arg(n); }

// Scans every warehouse for an exact name match; the first match wins. It returns 0 when nothing
// matches, including for an empty name, so 0 also serves as the "no warehouse" id used elsewhere.
int warehouseIdOf(Database &db, const QString &name)
{
    for (const Warehouse &w : Warehouses::all(db))
        if (w.ckmc == name)
            return w.id;
    return 0;
}

} // namespace

StocktakingWindow::StocktakingWindow(Context &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("Fkcpd"));
    setWindowTitle(QStringLiteral("库存盘点"));
    // Only widgets are built here; the warehouse lists, the category tree and the counts stay
    // empty until prepare() is called.
    buildWindow();
    resize(900, 600);
}

void StocktakingWindow::buildWindow()
{
    // Header: the warehouse and its figures, the buttons.
    auto *header = new QHBoxLayout;
    // The returned label handles are kept so that showFigures can rewrite the header text after
    // each reload.
    m_figureLabels = addCountFigures(this, header);
    header->addStretch();
    QToolButton *modify = addToolButton(this, header, "SpeedButton1", QStringLiteral("修改"));
    QToolButton *remove = addToolButton(this, header, "SpeedButton2", QStringLiteral("删除"));
    QToolButton *gainLoss = addToolButton(this, header, "SpeedButton3", QStringLiteral("盘盈盘亏"));
    QToolButton *leave = addToolButton(this, header, "SpeedButton4", QStringLiteral("退出"));

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControl1"));
    m_tabs->addTab(buildEntryTab(), QStringLiteral("库存盘点输入"));
    m_tabs->addTab(buildUncountedTab(), QStringLiteral("未盘商品查询"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(m_tabs, 1);

    // The header buttons and the grid's context menu lead to the same slots, so the tab and row
    // checks inside those slots cover both paths.
    connect(modify, &QToolButton::clicked, this, &StocktakingWindow::changeCount);
    connect(remove, &QToolButton::clicked, this, &StocktakingWindow::deleteCount);
    connect(gainLoss, &QToolButton::clicked, this, &StocktakingWindow::openGainLoss);
    connect(leave, &QToolButton::clicked, this, &QDialog::reject);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        // The uncounted tab's warehouse combo is filled only on the first switch to tab 1, by
        // copying the entry combo. Items added to the entry combo after that visit are not copied.
        if (index == 1 && !m_uncountedTabFilled) {
            // The first visit: "所有仓库" and the entry tab's warehouses.
            m_uncountedTabFilled = true;
            // With the combo's signals blocked, clearing and refilling it does not call the index
            // handler, so the id is reset directly below instead.
            const QSignalBlocker block(m_uncountedWarehouses);
            m_uncountedWarehouses->clear();
            m_uncountedWarehouses->addItem(AllWarehouses);
            for (int i = 0; i < m_warehouses->count(); ++i)
                m_uncountedWarehouses->addItem(m_warehouses->itemText(i));
            m_uncountedWarehouses->setCurrentIndex(0);
            m_uncountedWarehouse = 0;
        }
    });
    // F2 counts from either tab.
    addShortcut(this, Qt::Key_F2, this, &StocktakingWindow::addCount);
}

QWidget *StocktakingWindow::buildEntryTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabSheet1"));
    auto *grid = new QGridLayout;
    grid->addWidget(namedLabel(tab, "Label9", QStringLiteral("选择仓库：")), 0, 0);
    m_warehouses = new QComboBox(tab);
    m_warehouses->setObjectName(QStringLiteral("ComboBox1"));
    // The filter makes Enter in the combo move focus to the search field, instead of reaching the
    // dialog.
    m_warehouses->installEventFilter(this);
    grid->addWidget(m_warehouses, 0, 1);
    grid->addWidget(namedLabel(tab, "Label10", QStringLiteral("商品编号或名称：")), 0, 2);
    m_search = new QLineEdit(tab);
    m_search->setObjectName(QStringLiteral("Edit1"));
    m_search->setToolTip(QStringLiteral("可以输入商品编号，名称，名称拼音简码"));
    m_search->installEventFilter(this);
    grid->addWidget(m_search, 0, 3);
    grid->addWidget(namedLabel(tab, "Label11", QStringLiteral("盘点数量：")), 1, 0);
    // The count starts at "0". A pick from the search list replaces it with the goods' current
    // stock.
    m_count = new QLineEdit(QStringLiteral("0"), tab);
    m_count->setObjectName(QStringLiteral("Edit2"));
    acceptQuantityKeys(m_count);
    m_count->installEventFilter(this);
    grid->addWidget(m_count, 1, 1);
    grid->addWidget(namedLabel(tab, "Label12", QStringLiteral("库存数量：")), 1, 2);
    // m_stock is written only by pickSearchRow and shows the stock of the last picked row.
    grid->addWidget(m_stock = namedLabel(tab, "Label13"), 1, 3);
    QPushButton *ok = addPushButton(tab, nullptr, "Button1", QStringLiteral("确定(F2)"));
    grid->addWidget(ok, 1, 4);
    grid->setColumnStretch(3, 1);
    auto *steps = namedLabel(tab, "Label14",
                        QStringLiteral("盘点步骤：1、选择要盘点的仓库，输入该仓库商品的盘点数量。2、点击“盘盈盘亏”按钮查看该仓库商品的盈亏数量。"));
    steps->setWordWrap(true);

    m_counts = new QueryModel(this);
    m_countsGrid = new DataGrid(tab);
    m_countsGrid->setObjectName(QStringLiteral("dxDBGrid1"));
    // The field keys must match the columns returned by Stocktaking::counts. The row's "czy"
    // value, which is not shown here, is still read from the model by changeCount and deleteCount.
    m_countsGrid->setColumns({
        GridColumn("spid", "商品编号", 90),
        GridColumn("spmc", "商品名称", 140).count("品种合计：#"),
        GridColumn("sl", "库存数量", 80).quantity().sum(),
        GridColumn("pdsl", "盘点数量", 80).quantity().sum(),
        GridColumn("ckmc", "所在仓库", 90),
        GridColumn("dw", "单位", 50),
        GridColumn("ggxh", "规格型号", 80),
        GridColumn("ys", "颜色", 50),
        GridColumn("sccs", "生产厂商", 100),
        GridColumn("bz", "备注", 100),
    });
    m_countsGrid->setModel(m_counts);
    m_countsMenu = new QMenu(this);
    m_countsMenu->setObjectName(QStringLiteral("PopupMenu1"));
    // Small helper: adds a menu entry with an object name and connects it to a parameterless
    // member slot of this window.
    auto addAction = [this](const char *name, const QString &text, void (StocktakingWindow::*slot)()) {
        QAction *a = m_countsMenu->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
    };
    addAction("N1", QStringLiteral("修改"), &StocktakingWindow::changeCount);
    addAction("N2", QStringLiteral("删除"), &StocktakingWindow::deleteCount);
    addAction("N3", QStringLiteral("全部删除"), &StocktakingWindow::deleteAllCounts);
    m_countsMenu->addSeparator();
    addAction("N5", QStringLiteral("盘盈盘亏"), &StocktakingWindow::openGainLoss);
    m_countsGrid->setContextMenu(m_countsMenu);

    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(grid);
    layout->addWidget(steps);
    layout->addWidget(m_countsGrid, 1);

    // The search panel is created after the tab's layout and is left out of it. It floats over the
    // tab at a position set by showSearchList.
    buildSearchPanel(tab);

    connect(m_warehouses, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The guard skips index -1, which a cleared combo or a findText miss reports.
        if (index >= 0)
            chooseWarehouse(m_warehouses->itemText(index));
    });
    // textEdited fires only on user typing, so the programmatic setText calls in pickSearchRow and
    // addCount do not start a search.
    connect(m_search, &QLineEdit::textEdited, this, &StocktakingWindow::searchTyped);
    connect(ok, &QPushButton::clicked, this, &StocktakingWindow::addCount);
    connect(m_countsGrid, &DataGrid::doubleClicked, this, [this] { changeCount(); });
    return tab;
}

void StocktakingWindow::buildSearchPanel(QWidget *tab)
{
    // The stock rows found, over the entry tab below the search field.
    m_searchPanel = new QFrame(tab);
    m_searchPanel->setObjectName(QStringLiteral("Panel1"));
    m_searchPanel->setFrameShape(QFrame::Box);
    m_searchPanel->setAutoFillBackground(true);
    m_searchRows = new QueryModel(this);
    m_searchGrid = new DataGrid(m_searchPanel);
    m_searchGrid->setObjectName(QStringLiteral("dxDBGrid2"));
    m_searchGrid->setColumns({
        GridColumn("id", "商品编号", 90),
        GridColumn("spmc", "商品名称", 140),
        GridColumn("dw", "单位", 50),
        GridColumn("ggxh", "规格型号", 80),
        GridColumn("ys", "颜色", 50),
        GridColumn("sl", "当前库存", 70).quantity(),
        GridColumn("ckmc", "所在仓库", 90),
    });
    m_searchGrid->setModel(m_searchRows);
    // The filter on the grid's view handles Enter (pick the row) and FocusOut (hide the panel) in
    // eventFilter.
    m_searchGrid->view()->installEventFilter(this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *pick = addPushButton(m_searchPanel, buttons, "Button2", QStringLiteral("确定(F5)"));
    QPushButton *close = addPushButton(m_searchPanel, buttons, "Button3", QStringLiteral("退出(F4)"));
    auto *layout = new QVBoxLayout(m_searchPanel);
    layout->addWidget(m_searchGrid, 1);
    layout->addLayout(buttons);
    m_searchPanel->hide();

    connect(pick, &QPushButton::clicked, this, &StocktakingWindow::pickSearchRow);
    connect(close, &QPushButton::clicked, this, &StocktakingWindow::hideSearchList);
    connect(m_searchGrid, &DataGrid::rowActivated, this, [this] { pickSearchRow(); });
    // F5 and F4 are window-wide shortcuts, so they are guarded to act only while the search list
    // is visible.
    addShortcut(this, Qt::Key_F5, [this] {
        if (searchListShown())
            pickSearchRow();
    });
    addShortcut(this, Qt::Key_F4, [this] {
        if (searchListShown())
            hideSearchList();
    });
}

QWidget *StocktakingWindow::buildUncountedTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabSheet2"));
    auto *row = new QHBoxLayout;
    row->addWidget(namedLabel(tab, "Label15", QStringLiteral("商品名称或编号：")));
    m_uncountedText = new QLineEdit(tab);
    m_uncountedText->setObjectName(QStringLiteral("Edit3"));
    row->addWidget(m_uncountedText, 1);
    row->addWidget(namedLabel(tab, "Label16", QStringLiteral("商品类别：")));
    m_categoryField = new QLineEdit(AllCategories, tab);
    m_categoryField->setObjectName(QStringLiteral("Edit4"));
    m_categoryField->setReadOnly(true);
    // The field is read-only; the filter opens the category tree when it gains focus.
    m_categoryField->installEventFilter(this);
    row->addWidget(m_categoryField, 1);
    row->addWidget(namedLabel(tab, "Label17", QStringLiteral("选择仓库：")));
    m_uncountedWarehouses = new QComboBox(tab);
    m_uncountedWarehouses->setObjectName(QStringLiteral("ComboBox2"));
    row->addWidget(m_uncountedWarehouses, 1);
    QPushButton *query = addPushButton(tab, row, "Button4", QStringLiteral("查询"));
    QPushButton *print = addPushButton(tab, row, "Button5", QStringLiteral("打印"));

    m_uncounted = new QueryModel(this);
    m_uncountedGrid = new DataGrid(tab);
    m_uncountedGrid->setObjectName(QStringLiteral("dxDBGrid3"));
    m_uncountedGrid->setColumns(uncountedColumns());
    m_uncountedGrid->setModel(m_uncounted);

    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(row);
    layout->addWidget(m_uncountedGrid, 1);
    // Like the search panel, the category panel floats over the tab outside the layout.
    buildCategoryPanel(tab);

    connect(m_uncountedWarehouses, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index 0 ("所有仓库") and -1 both give 0. Any other item is looked up by name each time it is
        // chosen.
        m_uncountedWarehouse = index <= 0 ? 0 : warehouseIdOf(m_context.db(), m_uncountedWarehouses->itemText(index));
    });
    connect(m_uncountedText, &QLineEdit::returnPressed, this, &StocktakingWindow::queryUncounted);
    connect(query, &QPushButton::clicked, this, &StocktakingWindow::queryUncounted);
    connect(print, &QPushButton::clicked, this, &StocktakingWindow::printUncounted);
    return tab;
}

void StocktakingWindow::buildCategoryPanel(QWidget *tab)
{
    m_categoryPanel = new QFrame(tab);
    m_categoryPanel->setObjectName(QStringLiteral("Panel2"));
    m_categoryPanel->setFrameShape(QFrame::Box);
    m_categoryPanel->setAutoFillBackground(true);
    m_tree = new CategoryTree(m_categoryPanel);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    m_tree->installEventFilter(this);
    auto *buttons = new QHBoxLayout;
    QPushButton *ok = addPushButton(m_categoryPanel, buttons, "Button6", QStringLiteral("确认"));
    QPushButton *close = addPushButton(m_categoryPanel, buttons, "Button7", QStringLiteral("退出"));
    auto *layout = new QVBoxLayout(m_categoryPanel);
    layout->addWidget(m_tree, 1);
    layout->addLayout(buttons);
    m_categoryPanel->hide();
    connect(ok, &QPushButton::clicked, this, &StocktakingWindow::confirmCategory);
    // Closing only hides the panel. m_category and the field text keep the last confirmed
    // category.
    connect(close, &QPushButton::clicked, m_categoryPanel, &QWidget::hide);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { confirmCategory(); });
}

void StocktakingWindow::prepare()
{
    // The names are appended to whatever the combo holds. Blocking the signal and leaving index -1
    // means chooseWarehouse is not called, so m_warehouse stays 0 for the first reload.
    const QStringList names = Warehouses::names(m_context.db());
    {
        const QSignalBlocker block(m_warehouses);
        m_warehouses->addItems(names);
        m_warehouses->setCurrentIndex(-1);
    }
    // WithRoot adds a root node with id 0; confirmCategory and chooseCategory accept it even
    // though it has children.
    m_tree->build(m_context.db(), CategoryTree::WithRoot);
    m_tree->expandAll();
    reloadCounts();
}

bool StocktakingWindow::onEntryTab() const { return m_tabs->currentIndex() == 0; }

void StocktakingWindow::chooseWarehouse(const QString &name)
{
    // The busy cursor is released before any message box so the box is not shown under a busy
    // cursor; otherwise it ends with the scope.
    BusyCursor busy;
    // m_goods is cleared before anything else. pickSearchRow relies on this and so sets m_goods
    // only after calling here.
    m_goods.clear();
    try {
        // If the lookup throws, m_warehouse and m_warehouseName keep their old values and the
        // counts are not reloaded, but m_goods is already empty.
        m_warehouse = warehouseIdOf(m_context.db(), name);
    } catch (const EngineError &e) {
        busy.release();
        Messages::info(this, e.message());
        return;
    }
    // An unknown name gives id 0 and an empty name, which leaves the header's warehouse label
    // blank.
    m_warehouseName = m_warehouse ? name : QString();
    // This syncs the combo when the call comes from pickSearchRow or from outside. Blocking its
    // signal keeps the index handler from calling back in here; a missing name gives index -1.
    if (m_warehouses->currentText() != name) {
        const QSignalBlocker block(m_warehouses);
        m_warehouses->setCurrentIndex(m_warehouses->findText(name));
    }
    reloadCounts();
}

void StocktakingWindow::reloadCounts()
{
    try {
        // The id is copied to a local so the loader lambda captures it by value and keeps that id
        // even if m_warehouse changes later.
        const int warehouse = m_warehouse;
        Database &db = m_context.db();
        m_counts->load([&db, warehouse] { return Stocktaking::counts(db, warehouse); });
        // If the counts load throws, the figures are not refreshed, yet showFigures still runs and
        // shows the previous values.
        m_figures = Stocktaking::figures(db, warehouse);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    showFigures();
}

void StocktakingWindow::showFigures()
{
    m_figureLabels.warehouse->setText(m_warehouseName);
    m_figureLabels.total->setText(kinds(m_figures.total));
    m_figureLabels.counted->setText(kinds(m_figures.counted));
    m_figureLabels.uncounted->setText(kinds(m_figures.uncounted()));
}

// These three accessors read the labels back, so GainLossView receives exactly the text the header
// shows.
QString StocktakingWindow::totalText() const { return m_figureLabels.total->text(); }
QString StocktakingWindow::countedText() const { return m_figureLabels.counted->text(); }
QString StocktakingWindow::uncountedText() const { return m_figureLabels.uncounted->text(); }

void StocktakingWindow::searchTyped(const QString &text)
{
    // PickerGoods decides whether the typed text is enough to search. The list is then loaded with
    // the trimmed text.
    if (PickerGoods::searchesWhileTyping(text))
        showSearchList(text.trimmed());
}

void StocktakingWindow::showSearchList(const QString &text)
{
    try {
        BusyCursor busy;
        Database &db = m_context.db();
        const int warehouse = m_warehouse;
        m_searchRows->load([&db, warehouse, text] { return Stocktaking::stockRows(db, warehouse, text); });
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return;
    }
    // The panel is a child of tab 0, so the search field's bottom-left corner is mapped into that
    // tab's coordinates. For a field at x=350 with its bottom at y=30, the 620×260 panel lands at
    // (150,30); at x=120 it is clamped to x=0.
    const QPoint below = m_search->mapTo(m_tabs->widget(0), QPoint(0, m_search->height()));
    m_searchPanel->setGeometry(qMax(0, below.x() - 200), below.y(), 620, 260);
    m_searchPanel->show();
    m_searchPanel->raise();
}

void StocktakingWindow::hideSearchList() { m_searchPanel->hide(); }

bool StocktakingWindow::searchListShown() const { return m_searchPanel->isVisible(); }

void StocktakingWindow::searchOnEnter()
{
    // Enter with the list open picks the row directly when there is exactly one, moves focus into
    // the grid when there are several, and does nothing when there are none.
    if (searchListShown()) {
        if (m_searchGrid->rowCount() == 1)
            pickSearchRow();
        else if (m_searchGrid->rowCount() > 1)
            m_searchGrid->view()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Every stock row of the warehouse (or of all warehouses).
    showSearchList(QString());
    // Focus goes to the grid so that the arrow keys and Enter choose a row there.
    m_searchGrid->view()->setFocus(Qt::OtherFocusReason);
}

void StocktakingWindow::pickSearchRow()
{
    // A source row is used because the grid's view may order rows differently from the model; -1
    // means no row.
    const int row = m_searchGrid->currentSourceRow();
    if (row < 0)
        return;
    const QString goods = m_searchRows->text(row, QStringLiteral("id"));
    // The stock is read as plain text. The count field is then pre-filled with it, so an unchanged
    // count equals the current stock.
    const QString stock = m_searchRows->money(row, QStringLiteral("sl")).toPlain();
    {
        const QSignalBlocker block(m_search);
        m_search->setText(m_searchRows->text(row, QStringLiteral("spmc")));
    }
    m_count->setText(stock);
    m_stock->setText(stock);
    // With no warehouse chosen (id 0), the row's own ckmc decides, so the entry tab switches to
    // that row's warehouse. Otherwise the current warehouse is kept.
    const QString warehouse = m_warehouse == 0 ? m_searchRows->text(row, QStringLiteral("ckmc")) : m_warehouseName;
    chooseWarehouse(warehouse);
    // This must come after chooseWarehouse, which clears m_goods.
    m_goods = goods;
    hideSearchList();
    // Selecting the text lets the typed count replace the pre-filled stock.
    m_count->setFocus(Qt::OtherFocusReason);
    m_count->selectAll();
}

void StocktakingWindow::addCount()
{
    // The validator allows an empty field, so it is turned into "0" before the engine sees it.
    if (m_count->text().trimmed().isEmpty())
        m_count->setText(QStringLiteral("0"));
    try {
        // The engine checks the warehouse, goods and count text. When it needs to know whether to
        // accumulate onto an existing count, it calls the lambda, which shows AccumulateQuestion
        // and returns the answer.
        Stocktaking::add(m_context.db(), m_context.session(), m_warehouse, m_goods, m_count->text(), [this] {
            return Messages::question(this, Stocktaking::AccumulateQuestion, QStringLiteral("系统提示"), true);
        });
    } catch (const CountInputError &e) {
        Messages::info(this, e.message());
        // The error's field selects the widget that gets focus; any field other than Warehouse or
        // Goods falls to the count field.
        QWidget *field = e.field() == CountInputError::Warehouse ? static_cast<QWidget *>(m_warehouses)
                         : e.field() == CountInputError::Goods   ? static_cast<QWidget *>(m_search)
                                                                 : static_cast<QWidget *>(m_count);
        // Tab 0 is made current first because F2 can also fire from the uncounted tab.
        m_tabs->setCurrentIndex(0);
        field->setFocus(Qt::OtherFocusReason);
        return;
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return;
    }
    {
        // After a successful add, the search field is cleared and the count reset to "0", ready
        // for the next goods.
        const QSignalBlocker block(m_search);
        m_search->clear();
    }
    m_count->setText(QStringLiteral("0"));
    m_search->setFocus(Qt::OtherFocusReason);
    // A new count can change the number of counted goods, so both the grid and the figures are
    // reloaded.
    reloadCounts();
}

void StocktakingWindow::changeCount()
{
    const int row = m_countsGrid->currentSourceRow();
    // Header buttons stay active on tab 1, so this guard makes them do nothing there.
    if (!onEntryTab() || row < 0)
        return;
    // Permission depends on the session and the row's "czy" value; a refusal shows the Rights
    // message and changes nothing.
    if (!Stocktaking::mayChange(m_context.session(), m_counts->text(row, QStringLiteral("czy")))) {
        Messages::info(this, Rights::ownerOrAdminChangeCount.toString());
        return;
    }
    const QString goods = m_counts->text(row, QStringLiteral("spid"));
    // The dialog receives the entry tab's warehouse id, not the row's ckmc.
    CountChangeDialog dialog(m_context, m_warehouse, this);
    dialog.setGoods(goods, m_counts->text(row, QStringLiteral("spmc")), m_counts->text(row, QStringLiteral("dw")),
                    m_counts->text(row, QStringLiteral("ggxh")));
    dialog.setCount(m_counts->money(row, QStringLiteral("pdsl")).toPlain());
    if (dialog.exec() == QDialog::Accepted) {
        // The figures stay: the number of counts is the same.
        try {
            m_counts->reload();
        } catch (const EngineError &e) {
            Messages::info(this, e.message());
        }
        // Row positions may change after the reload, so the same goods is found again by spid and
        // reselected.
        m_countsGrid->selectSourceRow(m_counts->findRow(QStringLiteral("spid"), goods));
    }
}

void StocktakingWindow::deleteCount()
{
    const int row = m_countsGrid->currentSourceRow();
    if (!onEntryTab() || row < 0)
        return;
    if (!Stocktaking::mayChange(m_context.session(), m_counts->text(row, QStringLiteral("czy")))) {
        Messages::info(this, Rights::ownerOrAdminDeleteCount.toString());
        return;
    }
    const QString goods = m_counts->text(row, QStringLiteral("spid"));
    // The count is removed only if the user confirms. The grid and figures are reloaded only when
    // removeAfterQuestion returns true.
    if (removeAfterQuestion(this, QStringLiteral("是否要删除该商品盘点信息?"),
                            [&] { Stocktaking::remove(m_context.db(), m_context.session(), m_warehouse, goods); }))
        reloadCounts();
}

void StocktakingWindow::deleteAllCounts()
{
    if (m_countsGrid->rowCount() == 0)
        return;
    // Unlike the single delete, this checks only for an admin session, with no per-row owner
    // check.
    if (!Rights::isAdmin(m_context.session())) {
        Messages::info(this, Rights::adminOnlyDeleteAllCounts.toString());
        return;
    }
    if (removeAfterQuestion(this, QStringLiteral("是否要全部删除该商品盘点信息?"),
                            [&] { Stocktaking::removeAll(m_context.db(), m_context.session(), m_warehouse); }))
        reloadCounts();
}

void StocktakingWindow::openGainLoss()
{
    // With no counts in the grid the gain and loss view is not opened.
    if (m_countsGrid->rowCount() == 0)
        return;
    BusyCursor busy;
    // The view receives both the id and the entry combo's current text as the warehouse caption.
    GainLossView view(m_context, m_warehouse, m_warehouses->currentText(), this);
    try {
        view.load();
    } catch (const EngineError &e) {
        busy.release();
        Messages::info(this, e.message());
        return;
    }
    view.setFigures(totalText(), countedText(), uncountedText());
    // The busy cursor is released before the modal view runs.
    busy.release();
    view.exec();
    // A correction may have cleared the counts.
    reloadCounts();
}

void StocktakingWindow::showCategoryTree()
{
    // Same placement scheme as the search list, but in tab 1's coordinates. The width is at least
    // 220, so a 180-wide field gets a 220-wide tree.
    const QPoint below = m_categoryField->mapTo(m_tabs->widget(1), QPoint(0, m_categoryField->height()));
    m_categoryPanel->setGeometry(below.x(), below.y(), qMax(220, m_categoryField->width()), 300);
    m_categoryPanel->show();
    m_categoryPanel->raise();
    m_tree->expandAll();
    m_tree->setFocus(Qt::OtherFocusReason);
}

void StocktakingWindow::confirmCategory()
{
    QTreeWidgetItem *node = m_tree->currentItem();
    if (!node)
        return;
    // A category with categories under it is not chosen (the root is).
    if (CategoryTree::nodeId(node) != 0 && node->childCount() > 0)
        return;
    // Nodes that reach this point are either leaves or the root (id 0).
    chooseCategory(CategoryTree::nodeId(node));
}

void StocktakingWindow::chooseCategory(int categoryId)
{
    // Because this method is public and takes any id, the leaf-or-root rule is checked again here.
    // An id with no node in the tree changes nothing.
    QTreeWidgetItem *node = CategoryTree::findNodeById(m_tree, categoryId);
    if (!node || (categoryId != 0 && node->childCount() > 0))
        return;
    m_category = categoryId;
    m_categoryField->setText(node->text(0));
    m_categoryPanel->hide();
    // Choosing a category runs the query at once with the new filter.
    queryUncounted();
}

void StocktakingWindow::queryUncounted()
{
    try {
        BusyCursor busy;
        Database &db = m_context.db();
        // The filter uses the uncounted tab's own warehouse id, independent of m_warehouse, and is
        // copied into the loader by value.
        const UncountedFilter filter{m_uncountedWarehouse, m_uncountedText->text(), m_category};
        m_uncounted->load([&db, filter] { return Stocktaking::uncounted(db, filter); });
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

void StocktakingWindow::printUncounted()
{
    // The report is built from the grid's current columns and rows, so it prints the last query's
    // result.
    ListReport report = ListReport::fromGrid(QStringLiteral("未盘点商品"), *m_uncountedGrid);
    // The note's warehouse comes from the entry tab's m_warehouseName rather than the uncounted
    // tab's combo.
    const QString warehouse = m_warehouseName.isEmpty() ? AllWarehouses : m_warehouseName;
    report.setNote(QStringLiteral("仓库：%1    类别：%2").arg(warehouse, m_categoryField->text()));
    report.preview(this);
}

bool StocktakingWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Filters are installed while the window is still being built, before the search grid and tree
    // exist; until both are set, events pass straight through.
    if (!m_searchGrid || !m_tree)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Returning true consumes the key, so the dialog's own Enter handling does not also run.
        if (enter && watched == m_search) {
            searchOnEnter();
            return true;
        }
        if (enter && watched == m_count) {
            addCount();
            return true;
        }
        if (enter && watched == m_warehouses) {
            m_search->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (enter && watched == m_searchGrid->view()) {
            pickSearchRow();
            return true;
        }
        if (enter && watched == m_tree) {
            confirmCategory();
            return true;
        }
    }
    // The read-only category field acts as a button: gaining focus opens the tree.
    if (event->type() == QEvent::FocusIn && watched == m_categoryField)
        showCategoryTree();
    if (event->type() == QEvent::FocusOut && watched == m_tree && m_categoryPanel->isVisible()) {
        QWidget *to = QApplication::focusWidget();
        // The tree panel hides when focus goes outside it, including when no widget has focus.
        if (!to || !m_categoryPanel->isAncestorOf(to))
            m_categoryPanel->hide();
    }
    if (event->type() == QEvent::FocusOut && watched == m_searchGrid->view() && m_searchPanel->isVisible()) {
        QWidget *to = QApplication::focusWidget();
        // The search list stays open when focus returns to the search field or no widget has
        // focus, so typing can refine it.
        if (to && !m_searchPanel->isAncestorOf(to) && to != m_search)
            m_searchPanel->hide();
    }
    return QDialog::eventFilter(watched, event);
}

// --- CountChangeDialog ------------------------------------------------------

CountChangeDialog::CountChangeDialog(Context &context, int warehouse, QWidget *parent)
    : QDialog(parent), m_context(context), m_warehouse(warehouse)
{
    setObjectName(QStringLiteral("Fxgpds"));
    setWindowTitle(QStringLiteral("修改盘点数量"));
    auto *group = new QGroupBox(QStringLiteral("商品信息"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto *grid = new QGridLayout(group);
    // The returned value labels follow the row order given here, which the four assignments below
    // rely on.
    const QList<QLabel *> values = addCaptionRows(group, grid,
                                                  {{QStringLiteral("商品编号："), "Label1", "Label2"},
                                                   {QStringLiteral("商品名称："), "Label3", "Label4"},
                                                   {QStringLiteral("单    位："), "Label5", "Label6"},
                                                   {QStringLiteral("规格型号："), "Label7", "Label8"}});
    m_id = values[0];
    m_name = values[1];
    m_unit = values[2];
    m_model = values[3];
    // Row 4 follows the four caption rows, which occupy rows 0 to 3.
    grid->addWidget(namedLabel(group, "Label9", QStringLiteral("盘点数量：")), 4, 0);
    m_count = new QLineEdit(QStringLiteral("0"), group);
    m_count->setObjectName(QStringLiteral("Edit1"));
    acceptQuantityKeys(m_count);
    grid->addWidget(m_count, 4, 1);
    grid->setColumnStretch(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    const DialogButtons buttons =
        addDialogButtons(this, layout, QStringLiteral("确定(F5)"), QStringLiteral("取消(F4)"), Qt::Key_F5, Qt::Key_F4);
    connect(buttons.ok, &QPushButton::clicked, this, &CountChangeDialog::confirm);
    // Enter in the count field confirms the same way the OK button does.
    connect(m_count, &QLineEdit::returnPressed, this, &CountChangeDialog::confirm);
    centreOnScreen(this);
    m_count->setFocus();
}

void CountChangeDialog::setGoods(const QString &id, const QString &name, const QString &unit, const QString &model)
{
    m_id->setText(id);
    m_name->setText(name);
    m_unit->setText(unit);
    m_model->setText(model);
}

// With the text selected, typing replaces the old count.
void CountChangeDialog::setCount(const QString &text)
{
    m_count->setText(text);
    m_count->selectAll();
}

void CountChangeDialog::confirm()
{
    // An empty count is turned into "0" for the same reason as in addCount.
    if (m_count->text().trimmed().isEmpty())
        m_count->setText(QStringLiteral("0"));
    try {
        // The goods id is read back from the label, so setGoods must be called before confirm.
        Stocktaking::change(m_context.db(), m_context.session(), m_warehouse, m_id->text(), m_count->text());
    } catch (const CountInputError &e) {
        Messages::info(this, e.message());
        m_count->setFocus(Qt::OtherFocusReason);
        // On an input error the dialog stays open with the count selected for retyping.
        m_count->selectAll();
        return;
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return;
    }
    // The dialog is accepted only after a successful write, so changeCount reloads only when
    // something was changed.
    accept();
}

} // namespace lcjxc

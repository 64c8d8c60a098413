/*
 * Lets the operator find goods and stage them, one dialog at a time, as lines of a document. The
 * left side searches goods in a list, an optional category tree page and an optional
 * recent-purchases page; staging a goods opens a GoodsItemDialog, and the accepted values go into
 * an ItemStaging store kept for this document kind and operator. The right side lists the staged
 * rows, read back through PickerGoods::staged after every change. setDocument must come before the
 * picker is used, since it supplies the number, warehouse and date that the filters and the commit
 * rely on. Confirming commits the staged rows to that number and date; closing asks whether to
 * save them, discard them or stay.
 */
#include "goodspicker.h"

#include "app/common/datagrid.h"
#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "app/common/rightscheck.h"
#include "app/common/shortcuts.h"
#include "app/masterdata/categorytree.h"
#include "engine/shell/context.h"

#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lcjxc {

// Switches the setup to numbered object names and key bindings: F3 modifies and F2 focuses the
// search, and a key of 0 leaves new goods with no shortcut and no key in its caption.
void useNumberedButtons(GoodsPickerSetup &s)
{
    s.names.tree = QStringLiteral("T1");
    s.names.stagedGrid = QStringLiteral("dxDBGrid2");
    s.names.stageButton = QStringLiteral("Button1");
    s.names.modifyButton = QStringLiteral("Button2");
    s.names.removeButton = QStringLiteral("Button3");
    s.names.confirmButton = QStringLiteral("Button4");
    s.names.cancelButton = QStringLiteral("Button5");
    s.keys.modify = Qt::Key_F3;
    s.keys.focusSearch = Qt::Key_F2;
    s.keys.newGoods = 0;
}

namespace {

const QString DragFormat = QStringLiteral("application/x-lcjxc-zjsp");
const QString RemoveQuestion = QStringLiteral("是否要删除该商品信息?");
const QString RemoveAllQuestion = QStringLiteral("是否要删除全部商品信息?");
const QString CloseQuestion = QStringLiteral("所选商品还未保存是否保存?");
const QString WarehouseOptionKey = QStringLiteral("kc/sxck");

// "修改(F2)": a caption with its key.
QString withKey(const QString &text, int key)
{
    // A key of 0 means "no key": the bare caption, and the key() lambda in buildWindow adds no
    // shortcut for it. Otherwise Qt::Key_F5 gives "确定(F5)".
    if (key == 0)
        return text;
    return text + u'(' + QKeySequence(key).toString(QKeySequence::PortableText) + u')';
}

// A list grid for one page, with no footer; the page's tab or splitter takes ownership when no
// parent is given.
DataGrid *pageGridOf(const GoodsPickerPage &page, QueryModel *model, QWidget *parent = nullptr)
{
    auto *grid = new DataGrid(parent);
    grid->setObjectName(page.grid);
    grid->setColumns(page.columns);
    grid->setFooterVisible(false);
    grid->setModel(model);
    return grid;
}

} // namespace

// The staging store is bound to the database, the session operator's name and the setup's document
// kind, and it lives as long as the picker.
GoodsPicker::GoodsPicker(Context &context, GoodsPickerSetup setup, QWidget *parent)
    : QDialog(parent), m_context(context), m_setup(std::move(setup)),
      m_staging(std::make_unique<ItemStaging>(context.db(), context.session().czyName, m_setup.kind))
{
    setObjectName(m_setup.name);
    setWindowTitle(m_setup.caption);
    // Rows a picker of this kind left when it or its program ended are
    // listed again; rows of a picker still open elsewhere are not.
    try {
        // A failure to adopt left rows is ignored, so the picker opens with only the rows it
        // stages itself.
        m_staging->adoptLeftRows();
    } catch (const EngineError &) {
    }
    buildWindow();
    // The option takes its stored state without acting on it.
    if (m_option)
        m_option->setChecked(m_context.ini().value(WarehouseOptionKey, false).toBool());
    // Index 0 is always the goods page, as it is the first tab added.
    m_pages->setCurrentIndex(0);
}

GoodsPicker::~GoodsPicker() = default;

QString GoodsPicker::committedNumber() const
{
    // Until a commit has succeeded this is the number given to setDocument; after one, it is the
    // number the staging store reports for what it committed.
    return m_committed.isEmpty() ? m_number : m_staging->committedNumber();
}

void GoodsPicker::buildWindow()
{
    const GoodsPickerNames &names = m_setup.names;
    const GoodsPickerKeys &keys = m_setup.keys;
    auto button = [this](const QString &name, const QString &text, QWidget *parent) {
        auto *b = new QPushButton(text, parent);
        b->setObjectName(name);
        // No button becomes the default on focus, so Enter in the search field and on the tree
        // reaches eventFilter instead of clicking a button.
        b->setAutoDefault(false);
        return b;
    };

    // Left: finding goods.
    auto *left = new QGroupBox(QStringLiteral("查询商品列表"), this);
    left->setObjectName(QStringLiteral("GroupBox1"));
    auto *step1 = new QLabel(QStringLiteral("步骤一："), left);
    auto *hint = new QLabel(QStringLiteral("输入商品编号或名称查询商品："), left);
    m_search = new QLineEdit(left);
    m_search->setObjectName(names.search);
    m_search->setToolTip(QStringLiteral("请输入商品编号或名称查询商品,查询到商品后添加到右边所选商品"));
    QPushButton *stageButton = button(names.stageButton, withKey(QStringLiteral("加入所选商品"), keys.stage), left);
    if (m_setup.warehouseOption) {
        m_option = new QCheckBox(QStringLiteral("只显示所选仓库的商品信息"), left);
        m_option->setObjectName(names.warehouseOption);
    }

    m_pages = new QTabWidget(left);
    m_pages->setObjectName(names.pages);
    // The category and recent models are created even when their pages are absent, so the model
    // pointers are never null; only the grid pointers show which pages exist.
    m_goods = new QueryModel(this);
    m_goodsGrid = pageGridOf(m_setup.goodsPage, m_goods);
    m_pages->addTab(m_goodsGrid, m_setup.goodsPage.title);
    m_category = new QueryModel(this);
    if (m_setup.categoryPage) {
        auto *split = new QSplitter(Qt::Horizontal);
        m_tree = new CategoryTree(split);
        m_tree->setObjectName(names.tree);
        m_categoryGrid = pageGridOf(*m_setup.categoryPage, m_category, split);
        // Extra width goes to the category grid; the tree keeps its size.
        split->setStretchFactor(1, 1);
        m_categoryPage = split;
        m_pages->addTab(split, m_setup.categoryPage->title);
    }
    m_recent = new QueryModel(this);
    if (m_setup.recentPage) {
        m_recentGrid = pageGridOf(*m_setup.recentPage, m_recent);
        m_pages->addTab(m_recentGrid, m_setup.recentPage->title);
    }

    auto *leftLayout = new QVBoxLayout(left);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(step1);
    searchRow->addWidget(hint);
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(stageButton);
    leftLayout->addLayout(searchRow);
    if (m_option)
        leftLayout->addWidget(m_option);
    leftLayout->addWidget(m_pages, 1);
    if (m_setup.newGoods) {
        auto *step2 = new QLabel(QStringLiteral("步骤二："), left);
        auto *newHint = new QLabel(QStringLiteral("如果是新的商品项目,即商品名称不在列表中，请点"), left);
        QPushButton *addNew = button(names.newGoodsButton, QStringLiteral("添加新商品"), left);
        addNew->setFlat(true);
        addNew->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
        auto *newRow = new QHBoxLayout;
        newRow->addWidget(step2);
        newRow->addWidget(newHint);
        newRow->addWidget(addNew);
        newRow->addStretch();
        leftLayout->addLayout(newRow);
        connect(addNew, &QPushButton::clicked, this, &GoodsPicker::addNewGoodsAndStage);
    }

    // Right: the staged goods.
    auto *right = new QGroupBox(QStringLiteral("所选商品"), this);
    right->setObjectName(QStringLiteral("GroupBox2"));
    m_staged = new QueryModel(this);
    m_stagedGrid = new DataGrid(right);
    m_stagedGrid->setObjectName(names.stagedGrid);
    m_stagedGrid->setColumns(m_setup.stagedColumns);
    m_stagedGrid->setModel(m_staged);
    QPushButton *ok = button(names.confirmButton, withKey(QStringLiteral("确定"), keys.confirm), right);
    QPushButton *leave = button(names.cancelButton, withKey(QStringLiteral("取消"), keys.cancel), right);
    QPushButton *modify = button(names.modifyButton, withKey(QStringLiteral("修改"), keys.modify), right);
    QPushButton *remove = button(names.removeButton, QStringLiteral("删除(Del)"), right);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->addWidget(m_stagedGrid, 1);
    auto *rightButtons = new QHBoxLayout;
    rightButtons->addWidget(modify);
    rightButtons->addWidget(remove);
    rightButtons->addStretch();
    rightButtons->addWidget(ok);
    rightButtons->addWidget(leave);
    rightLayout->addLayout(rightButtons);

    auto *layout = new QHBoxLayout(this);
    // The search side takes three parts of the width and the staged side two.
    layout->addWidget(left, 3);
    layout->addWidget(right, 2);
    resize(980, 520);

    // Context menus.
    if (m_setup.goodsMenu) {
        auto *goodsMenu = new QMenu(this);
        goodsMenu->setObjectName(names.goodsMenu);
        QAction *choose = goodsMenu->addAction(QStringLiteral("选中此商品"));
        choose->setObjectName(names.chooseAction);
        connect(choose, &QAction::triggered, this, &GoodsPicker::stageSelected);
        if (m_setup.newGoods) {
            QAction *addGoods = goodsMenu->addAction(QStringLiteral("新增商品"));
            addGoods->setObjectName(names.addGoodsAction);
            connect(addGoods, &QAction::triggered, this, &GoodsPicker::addNewGoodsAndStage);
        }
        // The three goods grids share one menu, so "选中此商品" stages the current row of whichever
        // page is shown.
        for (DataGrid *grid : {m_goodsGrid, m_categoryGrid, m_recentGrid}) {
            if (grid)
                grid->setContextMenu(goodsMenu);
        }
    }
    auto *stagedMenu = new QMenu(this);
    stagedMenu->setObjectName(names.stagedMenu);
    QAction *modifyAction = stagedMenu->addAction(QStringLiteral("修改"));
    modifyAction->setObjectName(names.modifyAction);
    QAction *removeAction = stagedMenu->addAction(QStringLiteral("删除"));
    removeAction->setObjectName(names.removeAction);
    QAction *removeAllAction = stagedMenu->addAction(QStringLiteral("删除全部"));
    removeAllAction->setObjectName(names.removeAllAction);
    m_stagedGrid->setContextMenu(stagedMenu);

    // textEdited fires only on the operator's edits, not on setText;
    // PickerGoods::searchesWhileTyping decides from the text whether to search before Enter.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (PickerGoods::searchesWhileTyping(text))
            search();
    });
    // Enter in the search field is taken in eventFilter to search and offer the result.
    m_search->installEventFilter(this);
    connect(stageButton, &QPushButton::clicked, this, &GoodsPicker::stageSelected);
    if (m_option)
        connect(m_option, &QCheckBox::clicked, this, &GoodsPicker::warehouseOptionClicked);
    for (DataGrid *grid : {m_goodsGrid, m_categoryGrid, m_recentGrid}) {
        if (grid)
            connect(grid, &DataGrid::rowActivated, this, [this](int) { stageSelected(); });
    }
    if (m_tree) {
        connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { stageSelected(); });
        connect(m_tree, &CategoryTree::nodeChosen, this, [this](QTreeWidgetItem *node) {
            if (node)
                loadCategory(CategoryTree::nodeId(node));
        });
        // Enter on the tree stages the category list's goods.
        m_tree->installEventFilter(this);
    }
    // Activating a staged row opens it for change, while activating a goods row stages it.
    connect(m_stagedGrid, &DataGrid::rowActivated, this, [this](int) { modifyStaged(); });
    connect(ok, &QPushButton::clicked, this, &GoodsPicker::confirm);
    connect(leave, &QPushButton::clicked, this, &GoodsPicker::cancel);
    connect(modify, &QPushButton::clicked, this, &GoodsPicker::modifyStaged);
    connect(remove, &QPushButton::clicked, this, &GoodsPicker::removeStaged);
    connect(modifyAction, &QAction::triggered, this, &GoodsPicker::modifyStaged);
    connect(removeAction, &QAction::triggered, this, &GoodsPicker::removeStaged);
    connect(removeAllAction, &QAction::triggered, this, &GoodsPicker::removeAllStaged);

    // Shortcuts belong to the whole dialog; a key of 0 in the setup adds none.
    auto key = [this](int k, void (GoodsPicker::*action)()) {
        if (k != 0)
            addShortcut(this, QKeySequence(k), this, action);
    };
    key(keys.stage, &GoodsPicker::stageSelected);
    key(keys.modify, &GoodsPicker::modifyStaged);
    key(keys.confirm, &GoodsPicker::confirm);
    key(keys.cancel, &GoodsPicker::cancel);
    key(keys.focusSearch, &GoodsPicker::focusSearch);
    if (m_setup.newGoods)
        key(keys.newGoods, &GoodsPicker::newGoods);

    // Del in the staged list removes a row; drags between the lists.
    m_stagedGrid->view()->installEventFilter(this);
    for (QWidget *w : dropAreas()) {
        w->installEventFilter(this);
        w->setAcceptDrops(true);
    }
}

void GoodsPicker::setDocument(const QString &number, int warehouseId, const QDate &date)
{
    // The number is trimmed before it is used for the commit and for committedNumber.
    m_number = number.trimmed();
    m_warehouseId = warehouseId;
    m_date = date;
    // The warehouse is stored before loadGoods, because filterFor reads it when the option is
    // checked. The first EngineError stops the remaining loads and is reported.
    try {
        if (m_tree)
            m_tree->build(m_context.db(), CategoryTree::WithoutRoot);
        loadGoods();
        if (m_recentGrid)
            m_recent->load([this] { return PickerGoods::recentPurchases(m_context.db()); });
        reloadStaged(false);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

void GoodsPicker::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // Centred in the screen's available area and raised 16 pixels.
        move(area.center() - rect().center() - QPoint(0, 16));
    }
    focusSearch();
}

int GoodsPicker::stagedCount() const { return m_staging->count(); }

PickerGoods::Filter GoodsPicker::filterFor(GoodsPickerList list) const
{
    // The setup's filter callback may narrow each list differently; without one every list is
    // unfiltered. When the option is checked, the document's warehouse replaces whatever warehouse
    // the callback set.
    PickerGoods::Filter filter = m_setup.filter ? m_setup.filter(list) : PickerGoods::Filter{};
    if (m_option && m_option->isChecked())
        filter.warehouse = m_warehouseId;
    return filter;
}

void GoodsPicker::loadGoods()
{
    Database &db = m_context.db();
    const PickerGoods::Filter filter = filterFor(GoodsPickerList::First);
    // The filter is copied into the loader so the loader does not depend on this call's locals;
    // the database is taken by reference from the context.
    m_goods->load([&db, filter] { return PickerGoods::goods(db, filter); });
}

void GoodsPicker::loadCategory(int categoryId)
{
    Database &db = m_context.db();
    const PickerGoods::Filter filter = filterFor(GoodsPickerList::Category);
    // The id is kept so that warehouseOptionClicked can load the same category again with the new
    // filter.
    m_categoryId = categoryId;
    // With categorySearches, choosing a node narrows the current search text to that category
    // instead of listing the whole category.
    if (m_setup.categorySearches) {
        const QString text = m_search->text();
        m_category->load([&db, text, filter, categoryId] { return PickerGoods::search(db, text, filter, categoryId); });
    } else {
        m_category->load([&db, filter, categoryId] { return PickerGoods::category(db, categoryId, filter); });
    }
    // From now on pageHasGoods can report the category page as filled, and reloadLists reloads it.
    m_categoryLoaded = true;
}

void GoodsPicker::search()
{
    Database &db = m_context.db();
    const QString text = m_search->text();
    const PickerGoods::Filter filter = filterFor(GoodsPickerList::Search);
    try {
        // Only the page shown is searched; on the recent page a search does nothing.
        if (page() == Page::Goods) {
            m_goods->load([&db, text, filter] { return PickerGoods::search(db, text, filter); });
        } else if (page() == Page::Category) {
            // With no current node the tree gives a negative id, and 0 is passed as the category
            // instead.
            const int category = m_tree->currentId() < 0 ? 0 : m_tree->currentId();
            m_category->load([&db, text, filter, category] { return PickerGoods::search(db, text, filter, category); });
            m_categoryLoaded = true;
        }
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

// Search, then offer the result: a single hit is staged at once, and several hits move the focus
// to the list so the operator can choose.
void GoodsPicker::searchAndOffer()
{
    search();
    // search() reports its own errors, so an empty or failed result simply ends here.
    if (page() == Page::Recent || !pageHasGoods())
        return;
    if (pageModel()->rowCount() == 1) {
        pageGrid()->selectSourceRow(0);
        stageSelected();
    } else {
        pageGrid()->view()->setFocus(Qt::OtherFocusReason);
    }
}

GoodsPicker::Page GoodsPicker::page() const
{
    QWidget *shown = m_pages->currentWidget();
    // The category page is the splitter, not its grid, so the shown tab is compared with
    // m_categoryPage; any other tab counts as the goods page.
    if (shown && shown == m_categoryPage)
        return Page::Category;
    if (shown && shown == m_recentGrid)
        return Page::Recent;
    return Page::Goods;
}

QueryModel *GoodsPicker::pageModel() const
{
    switch (page()) {
    case Page::Category:
        return m_category;
    case Page::Recent:
        return m_recent;
    default:
        return m_goods;
    }
}

DataGrid *GoodsPicker::pageGrid() const
{
    switch (page()) {
    case Page::Category:
        return m_categoryGrid;
    case Page::Recent:
        return m_recentGrid;
    default:
        return m_goodsGrid;
    }
}

bool GoodsPicker::pageHasGoods() const
{
    // A category page that was never loaded counts as empty, so neither staging nor the single-hit
    // offer acts on it.
    if (page() == Page::Category && !m_categoryLoaded)
        return false;
    return pageModel()->rowCount() > 0;
}

std::optional<QString> GoodsPicker::selectedGoods() const
{
    if (!pageHasGoods())
        return std::nullopt;
    const int row = pageGrid()->currentSourceRow();
    if (row < 0)
        return std::nullopt;
    // Rows of the recent page carry the goods id in spid; the goods and category lists carry it in
    // id.
    const QString field = page() == Page::Recent ? QStringLiteral("spid") : QStringLiteral("id");
    return pageModel()->text(row, field);
}

// False both when the read fails, which is reported, and when no goods has that id, which is not.
bool GoodsPicker::readGoods(QWidget *parent, Database &db, const QString &goodsId, QueryModel &into)
{
    try {
        into.load([&db, goodsId] { return PickerGoods::one(db, goodsId); });
    } catch (const EngineError &e) {
        Messages::info(parent, e.message());
        return false;
    }
    return into.rowCount() > 0;
}

StagedItem GoodsPicker::itemFrom(const GoodsItemDialog &dlg) const
{
    // The setup's hook may build the staged item from more of the dialog's values, such as rate or
    // remark; by default it takes the goods, price and quantity.
    if (m_setup.itemFrom)
        return m_setup.itemFrom(dlg);
    return StagedItem::priced(dlg.goodsId(), dlg.price(), dlg.quantity());
}

void GoodsPicker::stageSelected()
{
    if (const std::optional<QString> goods = selectedGoods())
        stage(*goods);
}

bool GoodsPicker::stage(const QString &goodsId)
{
    // The goods as the page shows it; the recent purchases read it again.
    QueryModel one;
    const QueryModel *source = pageModel();
    // A goods that is not on the current page, such as a new goods the filter leaves out, is read
    // on its own into `one`, whose single row is row 0.
    int row = page() == Page::Recent ? -1 : source->findRow(QStringLiteral("id"), goodsId);
    if (row < 0) {
        if (!readGoods(this, m_context.db(), goodsId, one))
            return false;
        source = &one;
        row = 0;
    }
    GoodsItemDialog dlg(m_context, this);
    dlg.applyLayout(m_setup.itemLayout);
    dlg.setGoods(ItemEntryGoods::fromRow(*source, row));
    // A new line always starts with quantity "1".
    dlg.setQuantityText(QStringLiteral("1"));
    // A prepareStage hook that returns false cancels before the dialog opens. Either way the focus
    // goes back to the search and nothing is staged.
    if ((m_setup.prepareStage && !m_setup.prepareStage(dlg, *source, row)) || dlg.exec() != QDialog::Accepted) {
        focusSearch();
        return false;
    }
    try {
        m_staging->stage(itemFrom(dlg));
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        focusSearch();
        return false;
    }
    // Both lists are reloaded so their figures follow the staging, then repositioned on the goods
    // just staged, and the staged list selects its last row.
    reloadLists(goodsId);
    reloadStaged(true);
    focusSearch();
    return true;
}

void GoodsPicker::reloadLists(const QString &positionOn)
{
    // A failed reload of the goods list also skips the category reload, as both share one try.
    try {
        m_goods->reload();
        if (m_categoryLoaded)
            m_category->reload();
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    // An empty id only reloads; nothing is reselected.
    if (positionOn.isEmpty())
        return;
    if (const int r = m_goods->findRow(QStringLiteral("id"), positionOn); r >= 0)
        m_goodsGrid->selectSourceRow(r);
    if (m_categoryGrid) {
        if (const int r = m_category->findRow(QStringLiteral("id"), positionOn); r >= 0)
            m_categoryGrid->selectSourceRow(r);
    }
    if (m_recentGrid) {
        // The recent page is searched by spid, since its rows name the goods id that way.
        if (const int r = m_recent->findRow(QStringLiteral("spid"), positionOn); r >= 0)
            m_recentGrid->selectSourceRow(r);
    }
}

void GoodsPicker::reloadStaged(bool toLast)
{
    Database &db = m_context.db();
    const DocumentKind kind = m_setup.kind;
    const QString op = m_context.session().czyName;
    // The owner and row list restrict the staged list to this picker's rows, so rows other pickers
    // keep for the same kind and operator are not shown. All values are copied into the loader.
    const int owner = m_staging->owner();
    const QList<qint64> rows = m_staging->rows();
    try {
        m_staged->load([&db, kind, op, owner, rows] { return PickerGoods::staged(db, kind, op, owner, rows); });
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    // toLast selects the row staged last; without it, no row is selected.
    if (toLast && m_staged->rowCount() > 0)
        m_stagedGrid->selectSourceRow(m_staged->rowCount() - 1);
}

void GoodsPicker::modifyStaged()
{
    const int row = m_stagedGrid->currentSourceRow();
    // Does nothing when no staged row is current or the list is empty.
    if (row < 0 || m_staged->rowCount() == 0)
        return;
    const qint64 id = m_staged->integer(row, QStringLiteral("id"));
    const QString goodsId = m_staged->text(row, QStringLiteral("spid"));
    // The goods is read fresh by its spid, so the dialog shows current goods texts, not what the
    // staged row kept.
    QueryModel goods;
    if (!readGoods(this, m_context.db(), goodsId, goods))
        return;
    GoodsItemDialog dlg(m_context, this);
    dlg.applyLayout(m_setup.itemLayout);
    dlg.setGoods(ItemEntryGoods::fromRow(goods, 0));
    // The dialog starts from the staged quantity; a prepareModify hook can preset the remaining
    // values from the staged row.
    dlg.setQuantityText(m_staged->money(row, QStringLiteral("sl")).toPlain());
    if (m_setup.prepareModify)
        m_setup.prepareModify(dlg, *m_staged, row);
    if (dlg.exec() == QDialog::Accepted) {
        StagedItem item = itemFrom(dlg);
        // Keeping the staged row's id makes the change apply to that row instead of adding a new
        // one.
        item.id = id;
        try {
            m_staging->change(item);
        } catch (const EngineError &e) {
            Messages::info(this, e.message());
        }
        // Lists reload even when the change fails, so they always show what the store now holds;
        // the changed row is then selected again by its id.
        reloadLists(QString());
        reloadStaged(false);
        m_stagedGrid->selectSourceRow(m_staged->findRow(QStringLiteral("id"), id));
    }
    focusSearch();
}

void GoodsPicker::removeStaged()
{
    const int row = m_stagedGrid->currentSourceRow();
    if (row < 0 || m_staged->rowCount() == 0)
        return;
    // Nothing is removed unless the operator answers yes.
    if (!Messages::question(this, RemoveQuestion))
        return;
    try {
        // The row is removed by its staged id, not by its position; an error is reported and the
        // lists are still reloaded.
        m_staging->remove(m_staged->integer(row, QStringLiteral("id")));
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    reloadLists(QString());
    reloadStaged(false);
}

void GoodsPicker::removeAllStaged()
{
    if (m_staged->rowCount() == 0)
        return;
    if (!Messages::question(this, RemoveAllQuestion))
        return;
    try {
        m_staging->removeAll();
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    reloadLists(QString());
    reloadStaged(false);
}

bool GoodsPicker::commitStaging()
{
    try {
        // On success the picker counts as saved: m_open false keeps reject from asking again, and
        // m_confirmed records the commit. On failure both stay as they were and the picker stays
        // open.
        m_committed += m_staging->commitTo(m_number, m_date);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        focusSearch();
        return false;
    }
    m_open = false;
    m_confirmed = true;
    return true;
}

void GoodsPicker::confirm()
{
    // With nothing staged the confirm button does nothing and the picker stays open.
    if (m_staging->isEmpty())
        return;
    // accept() does not pass through reject(), so a confirmed picker closes without the save
    // question.
    if (commitStaging())
        accept();
}

void GoodsPicker::cancel()
{
    // m_open is set so that reject(), reached through close(), asks about rows that are still
    // staged.
    m_open = true;
    close();
}

void GoodsPicker::reject()
{
    // Only an open picker with staged rows asks; the answer decides whether the rows are
    // committed, discarded, or the picker stays.
    if (m_open && !m_staging->isEmpty()) {
        switch (Messages::closeQuestion(this, CloseQuestion)) {
        case QMessageBox::Cancel:
            return;
        case QMessageBox::Yes:
            // A failed confirm is rolled back and reported; the picker stays
            // open with its rows.
            if (!commitStaging())
                return;
            break;
        default:
            // So is a failed discard: the rows and their goods-total moves
            // stay, and the picker with them.
            if (!m_staging->discard()) {
                Messages::info(this, QStringLiteral("删除失败！"));
                focusSearch();
                return;
            }
            break;
        }
    }
    QDialog::reject();
}

void GoodsPicker::newGoods()
{
    // Needs both the setup's template for new goods and the qtcz_spxx right. Unlike
    // addNewGoodsAndStage, nothing is reloaded or staged afterwards.
    if (!m_setup.newGoods || !ensureRight(this, m_context, Rights::qtcz_spxx))
        return;
    GoodsDialog dlg(m_context, this);
    dlg.prepareAdd(*m_setup.newGoods);
    dlg.exec();
}

void GoodsPicker::addNewGoodsAndStage()
{
    if (!m_setup.newGoods || !ensureRight(this, m_context, Rights::qtcz_spxx))
        return;
    // The goods page is made current first, so stage() looks for the new goods in m_goods.
    m_pages->setCurrentIndex(0);
    GoodsDialog dlg(m_context, this);
    dlg.prepareAdd(*m_setup.newGoods);
    if (dlg.exec() == QDialog::Accepted) {
        // The new goods is offered when the list shows it (the warehouse
        // option may leave it out): found by the number it was saved under.
        const QString id = dlg.savedGoodsId();
        // A failed reload is ignored; stage() then reads the goods on its own.
        try {
            m_goods->reload();
        } catch (const EngineError &) {
        }
        // A goods the list leaves out is read by its number (stage()).
        const int row = id.isEmpty() ? -1 : m_goods->findRow(QStringLiteral("id"), id);
        if (row >= 0)
            m_goodsGrid->selectSourceRow(row);
        // An empty saved id stages nothing, even though the dialog was accepted.
        if (!id.isEmpty())
            stage(id);
    }
    // The recent list is reloaded whether or not a goods was added.
    if (m_recentGrid) {
        try {
            m_recent->reload();
        } catch (const EngineError &) {
        }
    }
}

void GoodsPicker::warehouseOptionClicked()
{
    if (!m_option)
        return;
    // The choice is stored first, so the next picker starts with it.
    m_context.ini().setValue(WarehouseOptionKey, m_option->isChecked());
    try {
        loadGoods();
        // The category list is loaded again only if it was loaded before, with the category it
        // last showed.
        if (m_categoryLoaded)
            loadCategory(m_categoryId);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    focusSearch();
    // A search text that is not blank is run again under the new filter, and a single hit is
    // staged at once. The focus is set first, so several hits can still move it to the list.
    if (!m_search->text().trimmed().isEmpty())
        searchAndOffer();
}

void GoodsPicker::focusSearch()
{
    m_search->setFocus(Qt::OtherFocusReason);
    // All text is selected so that typing replaces the last search.
    m_search->selectAll();
}

QList<QWidget *> GoodsPicker::dropAreas() const
{
    // Built afresh on each call from the pages that exist; the tree is a drop area only when the
    // setup asks for it.
    QList<QWidget *> areas{m_goodsGrid->view()->viewport(), m_stagedGrid->view()->viewport()};
    if (m_categoryGrid)
        areas << m_categoryGrid->view()->viewport();
    if (m_recentGrid)
        areas << m_recentGrid->view()->viewport();
    if (m_tree && m_setup.dropOnTree)
        areas << m_tree->viewport();
    return areas;
}

// Everything except the staged list's viewport counts as the goods side, the tree included.
bool GoodsPicker::isGoodsArea(QWidget *area) const { return area != m_stagedGrid->view()->viewport(); }

void GoodsPicker::startDrag(QWidget *source)
{
    auto *drag = new QDrag(source);
    auto *mime = new QMimeData;
    // The payload only names the side the drag left from; dropOn acts on the current rows, not on
    // data carried by the drag.
    mime->setData(DragFormat, isGoodsArea(source) ? QByteArrayLiteral("goods") : QByteArrayLiteral("staged"));
    drag->setMimeData(mime);
    // exec() blocks until the drag ends.
    drag->exec(Qt::MoveAction);
}

void GoodsPicker::dropOn(QWidget *target, const QString &source)
{
    // Goods dropped on the staged list stage the current goods row; staged rows dropped on a goods
    // area remove the current staged row, after the question. A drop on the side it came from does
    // nothing.
    const bool onStaged = !isGoodsArea(target);
    if (onStaged && source == QLatin1String("goods"))
        stageSelected();
    else if (!onStaged && source == QLatin1String("staged"))
        removeStaged();
}

bool GoodsPicker::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Only called for key presses, where the cast is valid.
    auto isEnter = [event] {
        const int key = static_cast<QKeyEvent *>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    };
    if (watched == m_search && type == QEvent::KeyPress) {
        if (isEnter()) {
            searchAndOffer();
            return true;
        }
    } else if (watched == m_search && type == QEvent::FocusIn) {
        // Queued, so the selection is made after the line edit has handled its own focus event,
        // which would otherwise clear a selection made now.
        QMetaObject::invokeMethod(m_search, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (m_tree && watched == m_tree && type == QEvent::KeyPress) {
        if (isEnter()) {
            stageSelected();
            return true;
        }
    } else if (watched == m_stagedGrid->view() && type == QEvent::KeyPress) {
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
            removeStaged();
            return true;
        }
    } else if (auto *area = qobject_cast<QWidget *>(watched); area && dropAreas().contains(area)) {
        switch (type) {
        case QEvent::MouseButtonPress: {
            auto *e = static_cast<QMouseEvent *>(event);
            if (e->button() == Qt::LeftButton) {
                // The press is not consumed, so the view still moves its current row to the
                // pressed one, and that row is the one a drop acts on.
                m_dragSource = area;
                m_dragStart = e->position().toPoint();
            }
            break;
        }
        case QEvent::MouseMove: {
            auto *e = static_cast<QMouseEvent *>(event);
            // A drag starts only from the area pressed, with the left button held, after moving at
            // least the platform's drag distance. Clearing the source allows one drag per press.
            if (m_dragSource == area && (e->buttons() & Qt::LeftButton)
                && (e->position().toPoint() - m_dragStart).manhattanLength() >= QApplication::startDragDistance()) {
                m_dragSource = nullptr;
                startDrag(area);
                return true;
            }
            break;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *e = static_cast<QDropEvent *>(event);
            const QByteArray from = e->mimeData()->data(DragFormat);
            const bool onStaged = !isGoodsArea(area);
            // Only a drag from the other side is accepted. Both outcomes are consumed so the views
            // never run their own drag handling.
            if ((onStaged && from == "goods") || (!onStaged && from == "staged")) {
                e->acceptProposedAction();
                return true;
            }
            e->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto *e = static_cast<QDropEvent *>(event);
            const QString from = QString::fromLatin1(e->mimeData()->data(DragFormat));
            e->acceptProposedAction();
            // Acted on after the drag has ended, so that dialogs open freely.
            QMetaObject::invokeMethod(this, [this, area, from] { dropOn(area, from); }, Qt::QueuedConnection);
            return true;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace lcjxc

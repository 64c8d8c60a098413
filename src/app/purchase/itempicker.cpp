#include "itempicker.h"

#include "app/common/datagrid.h"
#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "app/common/rightscheck.h"
#include "app/common/shortcuts.h"
#include "app/masterdata/categorytree.h"
#include "app/masterdata/goodsdialog.h"
#include "app/documents/goodsitemdialog.h"
#include "app/purchase/purchaselineentry.h"
#include "engine/purchase/purchasepicker.h"
#include "engine/shell/context.h"
#include "engine/documents/itemstaging.h"

#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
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

namespace {

const QString DragFormat = QStringLiteral("application/x-lcjxc-zjsp");
const QString RemoveQuestion = QStringLiteral("是否要删除该商品信息?");
const QString RemoveAllQuestion = QStringLiteral("是否要删除全部商品信息?");
const QString CloseQuestion = QStringLiteral("所选商品还未保存是否保存?");

enum Page { GoodsPage = 0, CategoryPage = 1, RecentPage = 2 };

QList<GridColumn> goodsColumns()
{
    return {
        GridColumn(QStringLiteral("id"), QStringLiteral("商品编号"), 80),
        GridColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 140),
        GridColumn(QStringLiteral("dw"), QStringLiteral("单位"), 40),
        GridColumn(QStringLiteral("ggxh"), QStringLiteral("规格"), 70),
        GridColumn(QStringLiteral("ys"), QStringLiteral("颜色"), 40),
        GridColumn(QStringLiteral("jj"), QStringLiteral("参考进价"), 70).amount(),
        GridColumn(QStringLiteral("kc"), QStringLiteral("库存数"), 60).quantity(),
    };
}

} // namespace

PurchaseItemPicker::PurchaseItemPicker(Context &context, QWidget *parent)
    : QDialog(parent), m_context(context),
      m_staging(new ItemStaging(context.db(), context.session().czyName, DocumentKind::PurchaseReceipt))
{
    setObjectName(QStringLiteral("Fzjsp"));
    setWindowTitle(QStringLiteral("增加商品（采购进货）"));
    // Rows a picker left when the program ended are listed again.
    try {
        m_staging->adoptLeftRows();
    } catch (const EngineError &) {
    }
    buildWindow();
    // The filter box takes its stored state without acting on it.
    m_filter->setChecked(m_context.ini().value(QStringLiteral("kc/sxck"), false).toBool());
    m_pages->setCurrentIndex(GoodsPage);
}

PurchaseItemPicker::~PurchaseItemPicker() { delete m_staging; }

QString PurchaseItemPicker::committedNumber() const
{
    return m_committed.isEmpty() ? m_number : m_staging->committedNumber();
}

void PurchaseItemPicker::buildWindow()
{
    auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };

    // Left: finding goods.
    auto *left = new QGroupBox(QStringLiteral("查询商品列表"), this);
    left->setObjectName(QStringLiteral("GroupBox1"));
    auto *step1 = new QLabel(QStringLiteral("步骤一："), left);
    auto *hint = new QLabel(QStringLiteral("输入商品编号或名称查询商品："), left);
    m_search = new QLineEdit(left);
    m_search->setObjectName(QStringLiteral("Edit1"));
    m_search->setToolTip(QStringLiteral("请输入商品编号或名称查询商品,查询到商品后添加到右边所选商品"));
    QPushButton *stageButton = button("Button3", QStringLiteral("加入所选商品(F8)"));
    stageButton->setParent(left);
    m_filter = new QCheckBox(QStringLiteral("只显示所选仓库的商品信息"), left);
    m_filter->setObjectName(QStringLiteral("CheckBox1"));
    auto *step2 = new QLabel(QStringLiteral("步骤二："), left);
    auto *newHint = new QLabel(QStringLiteral("如果是新的商品项目,即商品名称不在列表中，请点"), left);
    QPushButton *addNew = button("SpeedButton1", QStringLiteral("添加新商品"));
    addNew->setParent(left);
    addNew->setFlat(true);
    addNew->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));

    m_pages = new QTabWidget(left);
    m_pages->setObjectName(QStringLiteral("PageControl1"));

    m_goods = new QueryModel(this);
    m_goodsGrid = new DataGrid;
    m_goodsGrid->setObjectName(QStringLiteral("dxDBGrid1"));
    m_goodsGrid->setColumns(goodsColumns());
    m_goodsGrid->setFooterVisible(false);
    m_goodsGrid->setModel(m_goods);
    m_pages->addTab(m_goodsGrid, QStringLiteral("商品清单"));

    auto *categoryPage = new QSplitter(Qt::Horizontal);
    m_tree = new CategoryTree(categoryPage);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_category = new QueryModel(this);
    m_categoryGrid = new DataGrid(categoryPage);
    m_categoryGrid->setObjectName(QStringLiteral("dxDBGrid2"));
    m_categoryGrid->setColumns({
        GridColumn(QStringLiteral("id"), QStringLiteral("商品编号"), 80),
        GridColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 140),
        GridColumn(QStringLiteral("dw"), QStringLiteral("单位"), 40),
        GridColumn(QStringLiteral("jj"), QStringLiteral("参考进价"), 70).amount(),
        GridColumn(QStringLiteral("ggxh"), QStringLiteral("规格"), 70),
        GridColumn(QStringLiteral("kc"), QStringLiteral("库存数"), 60).quantity(),
    });
    m_categoryGrid->setFooterVisible(false);
    m_categoryGrid->setModel(m_category);
    categoryPage->setStretchFactor(1, 1);
    m_pages->addTab(categoryPage, QStringLiteral("商品列表"));

    m_recent = new QueryModel(this);
    m_recentGrid = new DataGrid;
    m_recentGrid->setObjectName(QStringLiteral("dxDBGrid3"));
    m_recentGrid->setColumns({
        GridColumn(QStringLiteral("spid"), QStringLiteral("商品编号"), 80),
        GridColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 140),
        GridColumn(QStringLiteral("sl"), QStringLiteral("数量"), 50).quantity(),
        GridColumn(QStringLiteral("dj"), QStringLiteral("单价"), 60).amount(),
        GridColumn(QStringLiteral("dw"), QStringLiteral("单位"), 40),
        GridColumn(QStringLiteral("ggxh"), QStringLiteral("规格"), 70),
        GridColumn(QStringLiteral("ys"), QStringLiteral("颜色"), 40),
        GridColumn(QStringLiteral("jhrq"), QStringLiteral("进货日期"), 80),
    });
    m_recentGrid->setFooterVisible(false);
    m_recentGrid->setModel(m_recent);
    m_pages->addTab(m_recentGrid, QStringLiteral("最近进货"));

    auto *leftLayout = new QVBoxLayout(left);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(step1);
    searchRow->addWidget(hint);
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(stageButton);
    leftLayout->addLayout(searchRow);
    leftLayout->addWidget(m_filter);
    leftLayout->addWidget(m_pages, 1);
    auto *newRow = new QHBoxLayout;
    newRow->addWidget(step2);
    newRow->addWidget(newHint);
    newRow->addWidget(addNew);
    newRow->addStretch();
    leftLayout->addLayout(newRow);

    // Right: the staged goods.
    auto *right = new QGroupBox(QStringLiteral("所选商品"), this);
    right->setObjectName(QStringLiteral("GroupBox2"));
    m_staged = new QueryModel(this);
    m_stagedGrid = new DataGrid(right);
    m_stagedGrid->setObjectName(QStringLiteral("dxDBGrid4"));
    m_stagedGrid->setColumns({
        GridColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 120).count(QStringLiteral("共#种")),
        GridColumn(QStringLiteral("dw"), QStringLiteral("单位"), 40),
        GridColumn(QStringLiteral("dj"), QStringLiteral("进价"), 60).amount(),
        GridColumn(QStringLiteral("sl"), QStringLiteral("数量"), 50).quantity().sum(),
        GridColumn(QStringLiteral("zje"), QStringLiteral("总金额"), 70).amount().sum(),
    });
    m_stagedGrid->setModel(m_staged);
    QPushButton *ok = button("Button1", QStringLiteral("确定(F5)"));
    QPushButton *leave = button("Button2", QStringLiteral("取消(F4)"));
    QPushButton *modify = button("Button4", QStringLiteral("修改(F2)"));
    QPushButton *remove = button("Button5", QStringLiteral("删除(Del)"));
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
    layout->addWidget(left, 3);
    layout->addWidget(right, 2);
    resize(980, 520);

    // Context menus.
    m_goodsMenu = new QMenu(this);
    m_goodsMenu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *choose = m_goodsMenu->addAction(QStringLiteral("选中此商品"));
    choose->setObjectName(QStringLiteral("N1"));
    QAction *addGoods = m_goodsMenu->addAction(QStringLiteral("新增商品"));
    addGoods->setObjectName(QStringLiteral("N2"));
    m_goodsGrid->setContextMenu(m_goodsMenu);
    m_categoryGrid->setContextMenu(m_goodsMenu);
    m_recentGrid->setContextMenu(m_goodsMenu);
    m_stagedMenu = new QMenu(this);
    m_stagedMenu->setObjectName(QStringLiteral("PopupMenu2"));
    QAction *modifyAction = m_stagedMenu->addAction(QStringLiteral("修改"));
    modifyAction->setObjectName(QStringLiteral("N3"));
    QAction *removeAction = m_stagedMenu->addAction(QStringLiteral("删除"));
    removeAction->setObjectName(QStringLiteral("N4"));
    QAction *removeAllAction = m_stagedMenu->addAction(QStringLiteral("删除全部"));
    removeAllAction->setObjectName(QStringLiteral("N5"));
    m_stagedGrid->setContextMenu(m_stagedMenu);

    connect(m_search, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (PurchasePicker::searchesWhileTyping(text))
            search();
    });
    m_search->installEventFilter(this);
    connect(stageButton, &QPushButton::clicked, this, &PurchaseItemPicker::stageSelected);
    connect(choose, &QAction::triggered, this, &PurchaseItemPicker::stageSelected);
    connect(addGoods, &QAction::triggered, this, &PurchaseItemPicker::addNewGoodsAndStage);
    connect(addNew, &QPushButton::clicked, this, &PurchaseItemPicker::addNewGoodsAndStage);
    connect(m_filter, &QCheckBox::clicked, this, &PurchaseItemPicker::warehouseFilterClicked);
    for (DataGrid *grid : {m_goodsGrid, m_categoryGrid, m_recentGrid})
        connect(grid, &DataGrid::rowActivated, this, [this](int) { stageSelected(); });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { stageSelected(); });
    connect(m_tree, &CategoryTree::nodeChosen, this, [this](QTreeWidgetItem *node) {
        if (node)
            loadCategory(CategoryTree::nodeId(node));
    });
    connect(m_stagedGrid, &DataGrid::rowActivated, this, [this](int) { modifyStaged(); });
    connect(ok, &QPushButton::clicked, this, &PurchaseItemPicker::confirm);
    connect(leave, &QPushButton::clicked, this, &PurchaseItemPicker::cancel);
    connect(modify, &QPushButton::clicked, this, &PurchaseItemPicker::modifyStaged);
    connect(remove, &QPushButton::clicked, this, &PurchaseItemPicker::removeStaged);
    connect(modifyAction, &QAction::triggered, this, &PurchaseItemPicker::modifyStaged);
    connect(removeAction, &QAction::triggered, this, &PurchaseItemPicker::removeStaged);
    connect(removeAllAction, &QAction::triggered, this, &PurchaseItemPicker::removeAllStaged);

    addShortcut(this, Qt::Key_F8, this, &PurchaseItemPicker::stageSelected);
    addShortcut(this, Qt::Key_F2, this, &PurchaseItemPicker::modifyStaged);
    addShortcut(this, Qt::Key_F5, this, &PurchaseItemPicker::confirm);
    addShortcut(this, Qt::Key_F4, this, &PurchaseItemPicker::cancel);
    addShortcut(this, Qt::Key_F3, this, &PurchaseItemPicker::focusSearch);
    addShortcut(this, Qt::Key_F9, this, &PurchaseItemPicker::newGoods);

    // Enter on the tree stages the category list's goods; Del in the staged
    // list removes a row; drags between the lists.
    m_tree->installEventFilter(this);
    m_stagedGrid->view()->installEventFilter(this);
    for (QWidget *w : {m_goodsGrid->view()->viewport(), m_categoryGrid->view()->viewport(),
                       m_recentGrid->view()->viewport(), m_tree->viewport(), m_stagedGrid->view()->viewport()}) {
        w->installEventFilter(this);
        w->setAcceptDrops(true);
    }
}

void PurchaseItemPicker::setReceipt(const QString &number, qint64 supplierId, int warehouseId)
{
    m_number = number.trimmed();
    m_supplierId = supplierId;
    m_warehouseId = warehouseId;
    try {
        m_tree->build(m_context.db(), CategoryTree::WithoutRoot);
        loadGoods();
        m_recent->load([this] { return PurchasePicker::recentPurchases(m_context.db()); });
        reloadStaged(false);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

void PurchaseItemPicker::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center() - QPoint(0, 16));
    }
    focusSearch();
}

int PurchaseItemPicker::stagedCount() const { return m_staging->count(); }

std::optional<int> PurchaseItemPicker::filterWarehouse() const
{
    if (!m_filter->isChecked())
        return std::nullopt;
    return m_warehouseId;
}

void PurchaseItemPicker::loadGoods()
{
    Database &db = m_context.db();
    const std::optional<int> warehouse = filterWarehouse();
    m_goods->load([&db, warehouse] { return PurchasePicker::goods(db, warehouse); });
}

void PurchaseItemPicker::loadCategory(int categoryId)
{
    Database &db = m_context.db();
    const std::optional<int> warehouse = filterWarehouse();
    m_categoryId = categoryId;
    m_category->load([&db, warehouse, categoryId] { return PurchasePicker::category(db, categoryId, warehouse); });
    m_categoryLoaded = true;
}

void PurchaseItemPicker::search()
{
    Database &db = m_context.db();
    const QString text = m_search->text();
    const std::optional<int> warehouse = filterWarehouse();
    try {
        if (m_pages->currentIndex() == GoodsPage) {
            m_goods->load([&db, text, warehouse] { return PurchasePicker::search(db, text, warehouse); });
        } else if (m_pages->currentIndex() == CategoryPage) {
            const int category = m_tree->currentId() < 0 ? 0 : m_tree->currentId();
            m_category->load([&db, text, warehouse, category] {
                return PurchasePicker::search(db, text, warehouse, category);
            });
            m_categoryLoaded = true;
        }
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

void PurchaseItemPicker::searchAndOffer()
{
    search();
    if (m_pages->currentIndex() == RecentPage || !pageHasGoods())
        return;
    if (pageModel()->rowCount() == 1) {
        pageGrid()->selectSourceRow(0);
        stageSelected();
    } else {
        pageGrid()->view()->setFocus(Qt::OtherFocusReason);
    }
}

QueryModel *PurchaseItemPicker::pageModel() const
{
    switch (m_pages->currentIndex()) {
    case CategoryPage:
        return m_category;
    case RecentPage:
        return m_recent;
    default:
        return m_goods;
    }
}

DataGrid *PurchaseItemPicker::pageGrid() const
{
    switch (m_pages->currentIndex()) {
    case CategoryPage:
        return m_categoryGrid;
    case RecentPage:
        return m_recentGrid;
    default:
        return m_goodsGrid;
    }
}

bool PurchaseItemPicker::pageHasGoods() const
{
    if (m_pages->currentIndex() == CategoryPage && !m_categoryLoaded)
        return false;
    return pageModel()->rowCount() > 0;
}

std::optional<QString> PurchaseItemPicker::selectedGoods() const
{
    if (!pageHasGoods())
        return std::nullopt;
    const int row = pageGrid()->currentSourceRow();
    if (row < 0)
        return std::nullopt;
    const QString field = m_pages->currentIndex() == RecentPage ? QStringLiteral("spid") : QStringLiteral("id");
    return pageModel()->text(row, field);
}

void PurchaseItemPicker::stageSelected()
{
    if (const std::optional<QString> goods = selectedGoods())
        stage(*goods);
}

bool PurchaseItemPicker::stage(const QString &goodsId)
{
    // The goods as the page shows it; the recent purchases read it again.
    QueryModel one;
    const QueryModel *source = pageModel();
    int row = m_pages->currentIndex() == RecentPage ? -1 : source->findRow(QStringLiteral("id"), goodsId);
    if (row < 0) {
        if (!readPurchaseGoods(this, m_context.db(), goodsId, one))
            return false;
        source = &one;
        row = 0;
    }
    const std::optional<StagedItem> item = askPurchaseLine(m_context, this, *source, row, m_supplierId);
    if (!item) {
        focusSearch();
        return false;
    }
    try {
        m_staging->stage(*item);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        focusSearch();
        return false;
    }
    reloadLists(goodsId);
    reloadStaged(true);
    focusSearch();
    return true;
}

void PurchaseItemPicker::reloadLists(const QString &positionOn)
{
    try {
        m_goods->reload();
        if (m_categoryLoaded)
            m_category->reload();
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    if (positionOn.isEmpty())
        return;
    if (const int r = m_goods->findRow(QStringLiteral("id"), positionOn); r >= 0)
        m_goodsGrid->selectSourceRow(r);
    if (const int r = m_category->findRow(QStringLiteral("id"), positionOn); r >= 0)
        m_categoryGrid->selectSourceRow(r);
    if (const int r = m_recent->findRow(QStringLiteral("spid"), positionOn); r >= 0)
        m_recentGrid->selectSourceRow(r);
}

void PurchaseItemPicker::reloadStaged(bool toLast)
{
    Database &db = m_context.db();
    const QString op = m_context.session().czyName;
    const QList<qint64> rows = m_staging->rows();
    try {
        m_staged->load([&db, op, rows] { return PurchasePicker::staged(db, op, rows); });
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    if (toLast && m_staged->rowCount() > 0)
        m_stagedGrid->selectSourceRow(m_staged->rowCount() - 1);
}

void PurchaseItemPicker::modifyStaged()
{
    const int row = m_stagedGrid->currentSourceRow();
    if (row < 0 || m_staged->rowCount() == 0)
        return;
    const qint64 id = m_staged->integer(row, QStringLiteral("id"));
    const QString goodsId = m_staged->text(row, QStringLiteral("spid"));
    QueryModel goods;
    if (!readPurchaseGoods(this, m_context.db(), goodsId, goods))
        return;
    GoodsItemDialog dlg(m_context, this);
    dlg.applyLayout(GoodsItemDialog::Layout::PurchaseLine);
    dlg.setGoods(ItemEntryGoods::fromRow(goods, 0));
    dlg.setPrice(m_staged->money(row, QStringLiteral("dj")));
    dlg.setQuantityText(m_staged->money(row, QStringLiteral("sl")).toPlain());
    if (dlg.exec() == QDialog::Accepted) {
        StagedItem item = StagedItem::priced(goodsId, dlg.price(), dlg.quantity());
        item.id = id;
        try {
            m_staging->change(item);
        } catch (const EngineError &e) {
            Messages::info(this, e.message());
        }
        reloadLists(QString());
        reloadStaged(false);
        m_stagedGrid->selectSourceRow(m_staged->findRow(QStringLiteral("id"), id));
    }
    focusSearch();
}

void PurchaseItemPicker::removeStaged()
{
    const int row = m_stagedGrid->currentSourceRow();
    if (row < 0 || m_staged->rowCount() == 0)
        return;
    if (!Messages::question(this, RemoveQuestion))
        return;
    try {
        m_staging->remove(m_staged->integer(row, QStringLiteral("id")));
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    reloadLists(QString());
    reloadStaged(false);
}

void PurchaseItemPicker::removeAllStaged()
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

bool PurchaseItemPicker::commitStaging()
{
    try {
        m_committed += m_staging->commitTo(m_number);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        focusSearch();
        return false;
    }
    m_open = false;
    m_confirmed = true;
    return true;
}

void PurchaseItemPicker::confirm()
{
    if (m_staging->isEmpty())
        return;
    if (commitStaging())
        accept();
}

void PurchaseItemPicker::cancel()
{
    m_open = true;
    close();
}

void PurchaseItemPicker::reject()
{
    if (m_open && !m_staging->isEmpty()) {
        switch (Messages::closeQuestion(this, CloseQuestion)) {
        case QMessageBox::Cancel:
            return;
        case QMessageBox::Yes:
            // A failed confirm leaves the rows staged for the next picker.
            commitStaging();
            break;
        default:
            // A failed discard is rolled back; the rows come back next time.
            m_staging->discard();
            break;
        }
    }
    QDialog::reject();
}

void PurchaseItemPicker::newGoods()
{
    if (!ensureRight(this, m_context, Rights::qtcz_spxx))
        return;
    GoodsDialog dlg(m_context, this);
    dlg.prepareAdd(GoodsDialog::Caller::Purchase);
    dlg.exec();
}

void PurchaseItemPicker::addNewGoodsAndStage()
{
    if (!ensureRight(this, m_context, Rights::qtcz_spxx))
        return;
    m_pages->setCurrentIndex(GoodsPage);
    GoodsDialog dlg(m_context, this);
    dlg.prepareAdd(GoodsDialog::Caller::Purchase);
    if (dlg.exec() == QDialog::Accepted) {
        // The new goods is offered when the list shows it (the warehouse
        // filter may leave it out): found by the number it was saved under.
        const QString id = dlg.savedGoodsId();
        try {
            m_goods->reload();
        } catch (const EngineError &) {
        }
        const int row = id.isEmpty() ? -1 : m_goods->findRow(QStringLiteral("id"), id);
        if (row >= 0) {
            m_goodsGrid->selectSourceRow(row);
            stage(id);
        }
    }
    try {
        m_recent->reload();
    } catch (const EngineError &) {
    }
}

void PurchaseItemPicker::warehouseFilterClicked()
{
    m_context.ini().setValue(QStringLiteral("kc/sxck"), m_filter->isChecked());
    try {
        loadGoods();
        if (m_categoryLoaded)
            loadCategory(m_categoryId);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    focusSearch();
    if (!m_search->text().trimmed().isEmpty())
        searchAndOffer();
}

void PurchaseItemPicker::focusSearch()
{
    m_search->setFocus(Qt::OtherFocusReason);
    m_search->selectAll();
}

QWidget *PurchaseItemPicker::dragTarget(QObject *watched) const
{
    for (QWidget *w : {m_goodsGrid->view()->viewport(), m_categoryGrid->view()->viewport(),
                       m_recentGrid->view()->viewport(), m_tree->viewport(), m_stagedGrid->view()->viewport()}) {
        if (watched == w)
            return w;
    }
    return nullptr;
}

void PurchaseItemPicker::startDrag(QWidget *source)
{
    auto *drag = new QDrag(source);
    auto *mime = new QMimeData;
    const bool fromStaged = source == m_stagedGrid->view()->viewport();
    mime->setData(DragFormat, fromStaged ? QByteArrayLiteral("staged") : QByteArrayLiteral("goods"));
    drag->setMimeData(mime);
    drag->exec(Qt::MoveAction);
}

void PurchaseItemPicker::dropOn(QWidget *target, const QString &source)
{
    const bool onStaged = target == m_stagedGrid->view()->viewport();
    if (onStaged && source == QLatin1String("goods"))
        stageSelected();
    else if (!onStaged && source == QLatin1String("staged"))
        removeStaged();
}

bool PurchaseItemPicker::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_search && type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            searchAndOffer();
            return true;
        }
    } else if (watched == m_search && type == QEvent::FocusIn) {
        QMetaObject::invokeMethod(m_search, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (watched == m_tree && type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            stageSelected();
            return true;
        }
    } else if (watched == m_stagedGrid->view() && type == QEvent::KeyPress) {
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
            removeStaged();
            return true;
        }
    } else if (QWidget *area = dragTarget(watched)) {
        switch (type) {
        case QEvent::MouseButtonPress: {
            auto *e = static_cast<QMouseEvent *>(event);
            if (e->button() == Qt::LeftButton) {
                m_dragSource = area;
                m_dragStart = e->position().toPoint();
            }
            break;
        }
        case QEvent::MouseMove: {
            auto *e = static_cast<QMouseEvent *>(event);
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
            const bool onStaged = area == m_stagedGrid->view()->viewport();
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

/*
 * Builds the goods information window: a category tree with a name search on the left, and a goods
 * grid with add, modify and delete buttons and a goods search on the right. Every list load goes
 * through loadGoods, which stores the query as m_source so that reloadGoods can rerun the same
 * query after a delete, an add or a modify. Adding and modifying run a modal GoodsDialog, give it
 * a copy of the tree, and take the dialog's tree back afterwards while keeping the list's own
 * current category. A closing hook shared by every instance runs once per window from done, before
 * the dialog closes.
 */
#include "goodslist.h"

#include "app/common/busycursor.h"
#include "app/common/datagrid.h"
#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "app/common/shortcuts.h"
#include "app/common/windowparts.h"
#include "app/masterdata/categorytree.h"
#include "app/masterdata/goodsdialog.h"
#include "engine/masterdata/categories.h"
#include "engine/shell/context.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// A function-local static, so the hook exists on first use and is shared by every GoodsListWindow;
// setClosingHook replaces it for all windows that close afterwards.
GoodsListWindow::ClosingHook &closingHook()
{
    static GoodsListWindow::ClosingHook hook;
    return hook;
}

// Model field names, in the same order in which reloadGoods appends each record's values, so the
// two lists must change together; "lbid" is loaded into the model although the grid has no column
// for it.
const QStringList kFields{QStringLiteral("id"), QStringLiteral("spmc"), QStringLiteral("dw"),  QStringLiteral("ggxh"),
                          QStringLiteral("ys"), QStringLiteral("zdkc"), QStringLiteral("tjsp"), QStringLiteral("jj"),
                          QStringLiteral("sj"), QStringLiteral("sccs"), QStringLiteral("bz"),  QStringLiteral("lbid")};

} // namespace

void GoodsListWindow::setClosingHook(ClosingHook hook)
{
    // An empty function turns the hook off, because done checks the hook before it calls it.
    closingHook() = std::move(hook);
}

GoodsListWindow::GoodsListWindow(Context &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("Fspxx"));
    setWindowTitle(QStringLiteral("商品信息"));

    // Left: the categories.
    auto *categories = new QGroupBox(QStringLiteral("商品类别"), this);
    auto *left = new QVBoxLayout(categories);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("类别名称："), categories));
    m_categorySearch = new QLineEdit(categories);
    m_categorySearch->setObjectName(QStringLiteral("Edit1"));
    m_categorySearch->setToolTip(QStringLiteral("输入类别名称点击回车查询"));
    searchRow->addWidget(m_categorySearch);
    left->addLayout(searchRow);
    m_tree = new CategoryTree(categories);
    m_tree->setObjectName(QStringLiteral("T1"));
    m_tree->enableEditing(context);
    left->addWidget(m_tree);
    auto *note = new QLabel(QStringLiteral("单击右键,在弹出菜单中选择不同菜\n单项进行类别的添加,删除,修改!"), categories);
    note->setStyleSheet(QStringLiteral("color: red"));
    left->addWidget(note);
    categories->setFixedWidth(240);

    // Right: the goods.
    auto *goods = new QGroupBox(QStringLiteral("商品列表"), this);
    auto *right = new QVBoxLayout(goods);
    auto *bar = new QHBoxLayout;
    QPushButton *add = addPushButton(goods, bar, "Button1", QStringLiteral(" 增加(F2)"));
    QPushButton *modify = addPushButton(goods, bar, "Button2", QStringLiteral("修改(F3)"));
    QPushButton *remove = addPushButton(goods, bar, "Button3", QStringLiteral("删除(F4)"));
    QPushButton *leave = addPushButton(goods, bar, "Button4", QStringLiteral("退出(F5)"));
    bar->addStretch();
    bar->addWidget(new QLabel(QStringLiteral("商品编号(F6)："), goods));
    m_goodsSearch = new QLineEdit(goods);
    m_goodsSearch->setObjectName(QStringLiteral("Edit2"));
    m_goodsSearch->setToolTip(QStringLiteral("可以输入商品编号、名称或拼音简码点击回车查询"));
    bar->addWidget(m_goodsSearch);
    right->addLayout(bar);

    m_model = new QueryModel(this);
    m_grid = new DataGrid(goods);
    m_grid->setObjectName(QStringLiteral("dxDBGrid1"));
    // Columns are bound by field name, so their order here does not depend on kFields; the name
    // column also carries a count in its footer.
    m_grid->setColumns({
        GridColumn(QStringLiteral("id"), QStringLiteral("商品编号"), 90),
        GridColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 140).count(QStringLiteral("商品合计：#")),
        GridColumn(QStringLiteral("dw"), QStringLiteral("单位"), 50),
        GridColumn(QStringLiteral("ggxh"), QStringLiteral("规格型号"), 80),
        GridColumn(QStringLiteral("ys"), QStringLiteral("颜色"), 50),
        GridColumn(QStringLiteral("zdkc"), QStringLiteral("最低库存"), 60),
        GridColumn(QStringLiteral("tjsp"), QStringLiteral("特价商品"), 60).checkBox(),
        GridColumn(QStringLiteral("jj"), QStringLiteral("预设进价"), 80).currency(),
        GridColumn(QStringLiteral("sj"), QStringLiteral("预设售价"), 80).currency(),
        GridColumn(QStringLiteral("sccs"), QStringLiteral("生产厂商"), 100),
        GridColumn(QStringLiteral("bz"), QStringLiteral("备注"), 100),
    });
    m_grid->setModel(m_model);
    // The column widths are kept through the context's ini settings.
    m_grid->rememberWidths(&context.ini());
    right->addWidget(m_grid);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(categories);
    layout->addWidget(goods, 1);
    resize(980, 560);

    connect(add, &QPushButton::clicked, this, &GoodsListWindow::addGoods);
    connect(modify, &QPushButton::clicked, this, &GoodsListWindow::modifyGoods);
    connect(remove, &QPushButton::clicked, this, &GoodsListWindow::deleteGoods);
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);
    addShortcut(this, Qt::Key_F2, add);
    addShortcut(this, Qt::Key_F3, modify);
    addShortcut(this, Qt::Key_F4, remove);
    addShortcut(this, Qt::Key_F5, leave);
    // F6 only moves the focus; the search itself runs as the text changes.
    addShortcut(this, Qt::Key_F6, [this] { m_goodsSearch->setFocus(); });
    // Activating a row opens it for modification, the same as F3.
    connect(m_grid, &DataGrid::rowActivated, this, [this](int) { modifyGoods(); });
    connect(m_tree, &CategoryTree::nodeChosen, this, &GoodsListWindow::chooseNode);
    // Both searches run on each change of their text, not only on Enter.
    connect(m_categorySearch, &QLineEdit::textChanged, this, &GoodsListWindow::searchCategory);
    connect(m_goodsSearch, &QLineEdit::textChanged, this, &GoodsListWindow::searchGoods);
    // The filter lets Down move from either search field into the tree or the grid; see
    // eventFilter.
    m_categorySearch->installEventFilter(this);
    m_goodsSearch->installEventFilter(this);

    m_tree->build(context.db(), CategoryTree::WithRoot);
}

GoodsListWindow::~GoodsListWindow() = default;

void GoodsListWindow::showFirstGoods(int limit)
{
    Database &db = m_context.db();
    // The lambda captures the database by reference and the limit by value, so a later reloadGoods
    // reruns this same first-N query.
    loadGoods([&db, limit] { return Goods::first(db, limit); });
}

QString GoodsListWindow::currentGoodsId() const
{
    // currentSourceRow is negative when no row is current, which gives an empty number.
    const int row = m_grid->currentSourceRow();
    return row < 0 ? QString() : m_model->text(row, QStringLiteral("id"));
}

void GoodsListWindow::loadGoods(std::function<QList<GoodsRecord>()> source)
{
    // The source is stored before it runs, so a failed load still leaves the new query in place
    // for the next reload.
    m_source = std::move(source);
    reloadGoods();
}

void GoodsListWindow::reloadGoods()
{
    // Before the first load there is no query, and a reload does nothing.
    if (!m_source)
        return;
    QList<QVariantList> rows;
    try {
        // The busy cursor lives inside the try, so it is destroyed during unwinding, before the
        // message box appears.
        BusyCursor busy;
        // The two prices are turned into doubles for the currency columns; every other value goes
        // in as it comes.
        for (const GoodsRecord &g : m_source())
            rows.append({g.id, g.spmc, g.dw, g.ggxh, g.ys, g.zdkc, g.tjsp, g.jj.toDouble(), g.sj.toDouble(), g.sccs,
                         g.bz, g.lbid});
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        // On an engine error the grid keeps its previous rows.
        return;
    }
    m_model->setRows(kFields, rows);
}

// The first top-level node with id 0 lists every goods; a leaf lists the goods of its category,
// e.g. a leaf with id 7 loads Goods::inCategory(db, 7).
void GoodsListWindow::chooseNode(QTreeWidgetItem *node)
{
    if (!node)
        return;
    node->setExpanded(true);
    Database &db = m_context.db();
    // Both checks are needed: the node must be the first top-level item and must also carry id 0.
    if (m_tree->indexOfTopLevelItem(node) == 0 && CategoryTree::nodeId(node) == 0) {
        loadGoods([&db] { return Goods::all(db); });
    } else if (node->childCount() == 0) {
        const int id = CategoryTree::nodeId(node);
        loadGoods([&db, id] { return Goods::inCategory(db, id); });
    }
    // A category with subcategories leaves the list as it is.
}

void GoodsListWindow::searchCategory(const QString &text)
{
    QString name;
    try {
        name = Categories::firstMatch(m_context.db(), text);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return;
    }
    // The tree is searched by caption, so the first node showing the matched name becomes current;
    // no match clears the current item.
    QTreeWidgetItem *node = name.isEmpty() ? nullptr : CategoryTree::findNodeByCaption(m_tree, name);
    m_tree->setCurrentItem(node);
    if (node)
        m_tree->scrollToItem(node);
}

void GoodsListWindow::searchGoods(const QString &text)
{
    Database &db = m_context.db();
    loadGoods([&db, text] { return Goods::search(db, text); });
}

bool GoodsListWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only Down is taken over: from the goods search only when the grid has rows, from the
    // category search always; all other keys go to the normal handling.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down) {
        if (watched == m_goodsSearch && m_grid->rowCount() > 0) {
            m_grid->view()->setFocus();
            return true;
        }
        if (watched == m_categorySearch) {
            m_tree->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The copy replaces the tree's nodes, so the current id must be read before it and selected again
// afterwards; a negative id means no node was current.
void GoodsListWindow::takeTreeBack(const GoodsDialog &dialog)
{
    // Categories changed in the dialog's pop-up are already stored; the
    // list takes over its tree and keeps its own current category.
    const int current = m_tree->currentId();
    CategoryTree::copy(dialog.categoryTree(), m_tree);
    if (current >= 0)
        m_tree->selectId(current);
    // Reruns the last query so that goods added or changed in the dialog appear in the list.
    reloadGoods();
    m_tree->setFocus();
}

void GoodsListWindow::addGoods()
{
    try {
        GoodsDialog dialog(m_context, this);
        QTreeWidgetItem *node = m_tree->currentItem();
        // A category is preselected only when the current node is a goods category; otherwise 0
        // asks for none.
        dialog.prepareAdd(GoodsDialog::Caller::GoodsList, CategoryTree::isGoodsCategory(node) ? CategoryTree::nodeId(node) : 0);
        dialog.copyCategoryTree(m_tree);
        // The result of exec is not used: the tree is taken back after OK and after cancel alike,
        // since categories edited in the dialog's pop-up are already stored.
        dialog.exec();
        takeTreeBack(dialog);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

void GoodsListWindow::modifyGoods()
{
    const QString id = currentGoodsId();
    if (id.isEmpty())
        return;
    try {
        GoodsDialog dialog(m_context, this);
        // A false result means the goods row no longer exists; the reload removes it from the list
        // and no dialog is shown.
        if (!dialog.prepareModify(id, GoodsDialog::Caller::GoodsList)) {
            // Deleted meanwhile at another workstation.
            reloadGoods();
            return;
        }
        dialog.copyCategoryTree(m_tree);
        dialog.exec();
        takeTreeBack(dialog);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    // Runs after an engine error too, and after the reload done by takeTreeBack, so that the
    // modified goods becomes the current row again when it is still listed.
    m_grid->selectSourceRow(m_model->findRow(QStringLiteral("id"), id));
}

void GoodsListWindow::deleteGoods()
{
    const QString id = currentGoodsId();
    if (id.isEmpty())
        return;
    // Nothing is deleted unless the user confirms; on success the current query runs again.
    if (!Messages::question(this, QStringLiteral("是否要删除该商品信息?")))
        return;
    try {
        Goods::remove(m_context.db(), id);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return;
    }
    reloadGoods();
}

void GoodsListWindow::done(int result)
{
    // The flag makes the hook run only once per window, even when done is called a second time,
    // for example from inside the hook.
    if (!m_closing) {
        m_closing = true;
        // The hook runs before QDialog::done, while the window is still open.
        if (closingHook())
            closingHook()(this, m_context);
    }
    QDialog::done(result);
}

} // namespace lcjxc

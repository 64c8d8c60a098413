/*
 * A dialog that proposes goods for the purchase or the return reference list and adds the chosen
 * ones. textsOf() picks the texts per list. buildWindow() lays out three query pages above one
 * goods grid, plus two hidden pop-up panels, a category tree and a supplier list, that float over
 * the dialog. Every goods query ends in loadGoods(), which refills the grid. addSelected() then
 * sends one goods to the quantity dialog, or several to ReferenceLists::addAll. The panels open
 * beneath their field and close through their buttons, by taking a value, or when focus moves
 * elsewhere in the dialog. An event filter on the two fields opens the panels and handles Enter
 * and Down.
 */
#include "referencegoodsfinder.h"

#include "app/common/busycursor.h"
#include "app/common/datagrid.h"
#include "app/common/dateedit.h"
#include "app/common/messages.h"
#include "app/common/numberedit.h"
#include "app/common/querymodel.h"
#include "app/common/shortcuts.h"
#include "app/common/windowparts.h"
#include "app/masterdata/categorytree.h"
#include "app/masterdata/partnermodel.h"
#include "app/purchase/openers.h"
#include "engine/purchase/referencefinder.h"
#include "engine/shell/context.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// The texts in which the two finders differ.
struct FinderTexts
{
    // Object name and window title of the dialog.
    QString objectName;
    QString caption;
    // Captions in front of the two threshold fields on the condition page.
    QString salesCaption;
    QString stockCaption;
    // Text of the add button on every page, and of the grid's context-menu entry.
    QString addButton;
    QString menuEntry;
};

FinderTexts textsOf(ReferenceList list)
{
    // Any list other than Purchase gets the return texts.
    if (list == ReferenceList::Purchase)
        return {QStringLiteral("Fxczj"),        QStringLiteral("添加参考进货商品"),   QStringLiteral("销售量大于"),
                QStringLiteral("或库存小于"),   QStringLiteral("添加到参考进货(F2)"), QStringLiteral("添加到进货参考中")};
    return {QStringLiteral("Fckthsp"),      QStringLiteral("添加参考退货商品"),   QStringLiteral("销售量小于"),
            QStringLiteral("且库存大于"),   QStringLiteral("添加到参考退货(F2)"), QStringLiteral("添加到退货参考中")};
}

QLabel *caption(const QString &text, QWidget *parent)
{
    return new QLabel(text, parent);
}

bool isInside(const QWidget *widget, const QWidget *container)
{
    // True for the container itself and for any widget inside it; false for a null widget.
    return widget && (widget == container || container->isAncestorOf(widget));
}

} // namespace

ReferenceGoodsFinder::ReferenceGoodsFinder(Context &context, ReferenceList list, QWidget *parent)
    : QDialog(parent), m_context(context), m_list(list)
{
    // buildWindow() must run before the fields below are filled, because it creates them.
    const FinderTexts texts = textsOf(list);
    setObjectName(texts.objectName);
    setWindowTitle(texts.caption);
    buildWindow();

    const ReferenceFinder::Thresholds thresholds = ReferenceFinder::thresholds(m_context.ini(), m_list);
    m_sales->setValue(thresholds.sales);
    m_stock->setValue(thresholds.stock);
    const QDate today = QDate::currentDate();
    // The period defaults to the 30 days up to today; the thresholds come from the ini per list.
    m_from->setDate(today.addDays(-30));
    m_to->setDate(today);
    // A failed tree build only shows the message; the dialog still opens, with whatever the tree
    // holds.
    try {
        m_tree->build(m_context.db(), CategoryTree::WithRoot);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    if (m_list == ReferenceList::Return)
        m_tree->expandAll();
    m_pages->setCurrentIndex(0);

    // focusChanged is application-wide. Using this as the context ends the connection with the
    // dialog, and focusChanged() ignores widgets of other windows.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusChanged(now); });
    addShortcut(this, Qt::Key_F2, this, &ReferenceGoodsFinder::addSelected);
}

ReferenceGoodsFinder::~ReferenceGoodsFinder() = default;

void ReferenceGoodsFinder::buildWindow()
{
    auto *group = new QGroupBox(QStringLiteral("查询库存商品"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    m_pages = new QTabWidget(group);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->addTab(buildConditionPage(), QStringLiteral("按条件查询"));
    m_pages->addTab(buildGoodsPage(), QStringLiteral("按商品查询"));
    m_pages->addTab(buildSupplierPage(), QStringLiteral("按供货商查询"));
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_pages);

    // The panels are built last, as children of the dialog outside any layout, so showPanel() can
    // place them over the pages.
    m_goods = new QueryModel(this);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("dxDBGrid1"));
    // Column keys are the result's column names. addSelected() reads "id", and the "spmc" footer
    // shows the record count.
    m_grid->setColumns({
        GridColumn(QStringLiteral("id"), QStringLiteral("商品编号"), 90),
        GridColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 150).count(QStringLiteral("记录总数：#")),
        GridColumn(QStringLiteral("name"), QStringLiteral("所属类别"), 80),
        GridColumn(QStringLiteral("dw"), QStringLiteral("单位"), 40),
        GridColumn(QStringLiteral("ggxh"), QStringLiteral("规格型号"), 80),
        GridColumn(QStringLiteral("ys"), QStringLiteral("颜色"), 40),
        GridColumn(QStringLiteral("xsl"), QStringLiteral("销售数量"), 70).quantity(),
        GridColumn(QStringLiteral("kc"), QStringLiteral("库存数量"), 70).quantity(),
    });
    m_grid->setModel(m_goods);
    m_grid->rememberWidths(&m_context.ini());
    // Only the purchase finder allows several rows, so only it can reach addAll().
    if (m_list == ReferenceList::Purchase) {
        m_grid->setMultiSelection(true);
        m_grid->view()->setToolTip(QStringLiteral("用Ctrl或Shift键可以选择多个商品"));
    }
    m_menu = new QMenu(this);
    QAction *add = m_menu->addAction(textsOf(m_list).menuEntry, this, &ReferenceGoodsFinder::addSelected);
    add->setObjectName(QStringLiteral("N1"));
    m_grid->setContextMenu(m_menu);
    // Activating a row adds it, as F2 does.
    connect(m_grid, &DataGrid::rowActivated, this, [this](int) { addSelected(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(m_grid, 1);
    buildCategoryPanel();
    buildSupplierPanel();
    resize(760, 520);
}

QWidget *ReferenceGoodsFinder::buildConditionPage()
{
    const FinderTexts texts = textsOf(m_list);
    auto *page = new QWidget;
    m_sales = new QuantityEdit(page);
    m_sales->setObjectName(QStringLiteral("RzNumericEdit1"));
    m_stock = new QuantityEdit(page);
    m_stock->setObjectName(QStringLiteral("RzNumericEdit2"));
    for (QuantityEdit *field : {m_sales, m_stock})
        field->setDisplayPattern(QStringLiteral(",#"));
    m_from = new DateEdit(page);
    m_from->setObjectName(QStringLiteral("DateTimePicker1"));
    m_to = new DateEdit(page);
    m_to->setObjectName(QStringLiteral("DateTimePicker2"));
    m_category = new QLineEdit(QStringLiteral("所有类别"), page);
    m_category->setObjectName(QStringLiteral("Edit1"));
    m_category->setReadOnly(true);
    // The category field is read-only; the event filter opens the category panel when it gets
    // focus or is clicked.
    m_category->installEventFilter(this);

    auto *grid = new QGridLayout(page);
    grid->addWidget(caption(QStringLiteral("查询条件："), page), 0, 0);
    grid->addWidget(caption(texts.salesCaption, page), 0, 1, Qt::AlignRight);
    grid->addWidget(m_sales, 0, 2);
    grid->addWidget(caption(texts.stockCaption, page), 0, 3, Qt::AlignRight);
    grid->addWidget(m_stock, 0, 4);
    grid->addWidget(caption(QStringLiteral("起始日期从："), page), 1, 1, Qt::AlignRight);
    grid->addWidget(m_from, 1, 2);
    grid->addWidget(caption(QStringLiteral("至"), page), 1, 3, Qt::AlignRight);
    grid->addWidget(m_to, 1, 4);
    grid->addWidget(caption(QStringLiteral("商品类别为："), page), 2, 1, Qt::AlignRight);
    grid->addWidget(m_category, 2, 2, 1, 3);
    auto *buttons = new QHBoxLayout;
    QPushButton *query = addPushButton(page, buttons, "Button1", QStringLiteral("查询"));
    QPushButton *add = addPushButton(page, buttons, "Button2", texts.addButton);
    // The button column spans all three rows, at column 5.
    grid->addLayout(buttons, 0, 5, 3, 1);
    connect(query, &QPushButton::clicked, this, &ReferenceGoodsFinder::conditionQuery);
    connect(add, &QPushButton::clicked, this, &ReferenceGoodsFinder::addSelected);
    return page;
}

QWidget *ReferenceGoodsFinder::searchPage(const QString &prompt, QLineEdit *field, const char *queryName,
                                          const char *addName, const std::function<void()> &query)
{
    auto *page = new QWidget;
    // The caller's field is reparented into the page. The query button is created before the add
    // button; hidePanels() focuses the first push button findChild returns on the current page.
    field->setParent(page);
    auto *row = new QHBoxLayout;
    row->addWidget(caption(prompt, page));
    row->addWidget(field, 1);
    QPushButton *queryButton = addPushButton(page, row, queryName, QStringLiteral("查询"));
    QPushButton *add = addPushButton(page, row, addName, textsOf(m_list).addButton);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(row);
    layout->addStretch();
    connect(queryButton, &QPushButton::clicked, this, query);
    connect(add, &QPushButton::clicked, this, &ReferenceGoodsFinder::addSelected);
    return page;
}

QWidget *ReferenceGoodsFinder::buildGoodsPage()
{
    m_goodsText = new QLineEdit;
    m_goodsText->setObjectName(QStringLiteral("Edit2"));
    m_goodsText->setToolTip(QStringLiteral("可以输入商品编号、名称或拼音简码点击回车查询"));
    QWidget *page = searchPage(QStringLiteral("输入商品编号或名称："), m_goodsText, "Button5", "Button6", [this] { goodsQuery(); });
    if (m_list == ReferenceList::Purchase) {
        m_alarm = new QCheckBox(QStringLiteral("只显示库存报警商品"), page);
        m_alarm->setObjectName(QStringLiteral("CheckBox2"));
        // Index 1 puts the box between the search row and the stretch. Only ticking runs a query;
        // unticking leaves the grid as it is. The return finder leaves m_alarm null.
        static_cast<QVBoxLayout *>(page->layout())->insertWidget(1, m_alarm);
        connect(m_alarm, &QCheckBox::toggled, this, [this](bool on) {
            if (on)
                stockAlarmQuery();
        });
    }
    connect(m_goodsText, &QLineEdit::returnPressed, this, &ReferenceGoodsFinder::goodsQuery);
    return page;
}

QWidget *ReferenceGoodsFinder::buildSupplierPage()
{
    m_supplierText = new QLineEdit;
    m_supplierText->setObjectName(QStringLiteral("Edit3"));
    m_supplierText->setToolTip(QStringLiteral("可以输入供货商编号、名称或简码，点击回车查询"));
    m_supplierText->installEventFilter(this);
    // Each edit searches again and shows the panel. The page's "查询" button lists every supplier
    // instead.
    connect(m_supplierText, &QLineEdit::textEdited, this, &ReferenceGoodsFinder::searchSuppliers);
    return searchPage(QStringLiteral("输入供货商名称或简码："), m_supplierText, "Button7", "Button8", [this] { listAllSuppliers(); });
}

QFrame *ReferenceGoodsFinder::panel(const char *name, QWidget *content, const char *okName, const QString &okText,
                                    const char *leaveName, const std::function<void()> &ok)
{
    // The frame is a child of the dialog but in no layout and starts hidden. Its filled background
    // covers the widgets beneath it. "退出" hides both panels.
    auto *frame = new QFrame(this);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::Box);
    frame->setAutoFillBackground(true);
    content->setParent(frame);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *take = addPushButton(frame, buttons, okName, okText);
    QPushButton *leave = addPushButton(frame, buttons, leaveName, QStringLiteral("退出"));
    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(content, 1);
    layout->addLayout(buttons);
    frame->hide();
    connect(take, &QPushButton::clicked, this, ok);
    connect(leave, &QPushButton::clicked, this, &ReferenceGoodsFinder::hidePanels);
    return frame;
}

void ReferenceGoodsFinder::buildCategoryPanel()
{
    m_tree = new CategoryTree;
    m_tree->setObjectName(QStringLiteral("T1"));
    m_categoryPanel = panel("Panel1", m_tree, "Button3", QStringLiteral("确认"), "Button4", [this] { takeCategory(); });
    m_categoryPanel->resize(260, 300);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { takeCategory(); });
}

void ReferenceGoodsFinder::buildSupplierPanel()
{
    m_suppliers = new QueryModel(this);
    m_supplierGrid = new DataGrid;
    m_supplierGrid->setObjectName(QStringLiteral("dxDBGrid2"));
    m_supplierGrid->setColumns({
        GridColumn(QStringLiteral("id"), QStringLiteral("编号"), 40),
        GridColumn(QStringLiteral("ghsmc"), QStringLiteral("供货商名称"), 150),
        GridColumn(QStringLiteral("lxr"), QStringLiteral("联系人"), 60),
        GridColumn(QStringLiteral("lxdh"), QStringLiteral("联系电话"), 90),
        GridColumn(QStringLiteral("lxdz"), QStringLiteral("联系地址"), 150),
    });
    m_supplierGrid->setFooterVisible(false);
    m_supplierGrid->setModel(m_suppliers);
    // The supplier list starts sorted by the contact column.
    m_supplierGrid->sortBy(m_supplierGrid->columnOf(QStringLiteral("lxr")));
    m_supplierPanel = panel("Panel2", m_supplierGrid, "Button9", QStringLiteral("确定"), "Button10", [this] { takeSupplier(); });
    m_supplierPanel->resize(520, 260);
    connect(m_supplierGrid, &DataGrid::rowActivated, this, [this](int) { takeSupplier(); });
}

void ReferenceGoodsFinder::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOnScreen(this);
}

void ReferenceGoodsFinder::loadGoods(std::function<QSqlQuery(Database &)> query)
{
    // The query runs inside the model's load with the database captured by reference. On an error
    // the busy cursor is released before the message box appears.
    Database &db = m_context.db();
    BusyCursor busy;
    try {
        m_goods->load([&db, query] { return query(db); });
    } catch (const EngineError &e) {
        busy.release();
        Messages::info(this, e.message());
    }
}

void ReferenceGoodsFinder::conditionQuery()
{
    ReferenceFinder::Conditions conditions;
    conditions.sales = m_sales->value();
    conditions.stock = m_stock->value();
    conditions.from = m_from->date();
    conditions.to = m_to->date();
    conditions.category = m_categoryId;
    const bool purchase = m_list == ReferenceList::Purchase;
    loadGoods([conditions, purchase](Database &db) {
        return purchase ? ReferenceFinder::purchaseCandidates(db, conditions)
                        : ReferenceFinder::returnCandidates(db, conditions);
    });
    // Thresholds are saved even when the query failed, because loadGoods() handles its own errors.
    ReferenceFinder::saveThresholds(m_context.ini(), m_list, {conditions.sales, conditions.stock});
}

void ReferenceGoodsFinder::goodsQuery()
{
    // Unticking with signals blocked keeps toggled from firing and shows that the grid no longer
    // holds the stock-alarm goods.
    if (m_alarm) {
        const QSignalBlocker blocker(m_alarm);
        m_alarm->setChecked(false);
    }
    const QString text = m_goodsText->text();
    loadGoods([text](Database &db) { return ReferenceFinder::goods(db, text); });
    m_grid->view()->setFocus(Qt::OtherFocusReason);
}

void ReferenceGoodsFinder::stockAlarmQuery()
{
    loadGoods([](Database &db) { return ReferenceFinder::stockAlarm(db); });
}

void ReferenceGoodsFinder::searchSuppliers(const QString &text)
{
    // On an error the panel is not shown. With no error it opens even when nothing matched.
    try {
        fillPartnerModel(m_suppliers, PartnerKind::Supplier, ReferenceFinder::suppliers(m_context.db(), text));
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return;
    }
    showPanel(m_supplierPanel, m_supplierText);
}

void ReferenceGoodsFinder::listAllSuppliers()
{
    try {
        fillPartnerModel(m_suppliers, PartnerKind::Supplier, Partners(m_context.db(), PartnerKind::Supplier).all());
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return;
    }
    showPanel(m_supplierPanel, m_supplierText);
}

void ReferenceGoodsFinder::takeSupplier()
{
    // Does nothing with an empty list or no current row. The goods are then found by the
    // supplier's name from "ghsmc", not by its id.
    const int row = m_supplierGrid->currentSourceRow();
    if (m_suppliers->rowCount() == 0 || row < 0)
        return;
    const QString name = m_suppliers->text(row, QStringLiteral("ghsmc"));
    hidePanels();
    loadGoods([name](Database &db) { return ReferenceFinder::suppliedGoods(db, name); });
    m_grid->view()->setFocus(Qt::OtherFocusReason);
}

void ReferenceGoodsFinder::supplierFieldEnter()
{
    // With the panel hidden, Enter lists all suppliers. With one row it takes that row; with
    // several it moves focus into the list; with none it does nothing.
    if (!m_supplierPanel->isVisible()) {
        listAllSuppliers();
        return;
    }
    if (m_suppliers->rowCount() == 1) {
        m_supplierGrid->selectSourceRow(0);
        takeSupplier();
    } else if (m_suppliers->rowCount() > 1) {
        m_supplierGrid->view()->setFocus(Qt::OtherFocusReason);
    }
}

void ReferenceGoodsFinder::showCategories()
{
    showPanel(m_categoryPanel, m_category);
    m_tree->setFocus(Qt::OtherFocusReason);
}

void ReferenceGoodsFinder::takeCategory()
{
    const QTreeWidgetItem *node = m_tree->currentItem();
    if (!node)
        return;
    const int id = CategoryTree::nodeId(node);
    // Goods hang only on categories without sub-categories; the root stands
    // for all of them.
    if (id != 0 && node->childCount() > 0)
        return;
    m_categoryId = id;
    m_category->setText(node->text(0));
    hidePanels();
}

void ReferenceGoodsFinder::showPanel(QFrame *panel, QWidget *under)
{
    // The panel's top-left goes to the field's bottom-left. x is clamped so the panel stays inside
    // the dialog's width; a 520-wide panel under a field at x 400 in a 760-wide dialog lands at
    // 240. A panel wider than the dialog goes to 0, and y is never clamped.
    const QPoint below = under->mapTo(this, QPoint(0, under->height()));
    const int x = qBound(0, below.x(), qMax(0, width() - panel->width()));
    panel->move(x, below.y());
    panel->raise();
    panel->show();
}

void ReferenceGoodsFinder::hidePanels()
{
    // Focus is read before hiding, since hiding the focused widget moves focus on its own.
    const QWidget *focus = QApplication::focusWidget();
    const bool hadFocus = isInside(focus, m_categoryPanel) || isInside(focus, m_supplierPanel);
    m_categoryPanel->hide();
    m_supplierPanel->hide();
    // The focus leaves the panels for the page's query button, never for the
    // category field, which would open its panel again.
    if (hadFocus) {
        if (auto *query = m_pages->currentWidget()->findChild<QPushButton *>())
            query->setFocus(Qt::OtherFocusReason);
    }
}

void ReferenceGoodsFinder::focusChanged(QWidget *now)
{
    // Focus moving to another window, or to nothing, leaves the panels up. Within the dialog, a
    // panel closes when focus lands outside both the panel and its own field.
    if (!now || now->window() != this)
        return;
    if (m_categoryPanel->isVisible() && !isInside(now, m_categoryPanel) && now != m_category)
        m_categoryPanel->hide();
    if (m_supplierPanel->isVisible() && !isInside(now, m_supplierPanel) && now != m_supplierText)
        m_supplierPanel->hide();
}

bool ReferenceGoodsFinder::eventFilter(QObject *watched, QEvent *event)
{
    // The category panel opens only if hidden, and the event still passes on to the field.
    if (watched == m_category && (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress)) {
        if (!m_categoryPanel->isVisible())
            showCategories();
    } else if (watched == m_supplierText && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter is consumed. Down is consumed only while the supplier panel is visible, moving
        // into its list. Every other key passes on.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            supplierFieldEnter();
            return true;
        }
        if (key == Qt::Key_Down && m_supplierPanel->isVisible()) {
            m_supplierGrid->view()->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ReferenceGoodsFinder::addSelected()
{
    // Does nothing before any query or on an empty result. Ids are read from "id" of the selected
    // source rows. One goods goes to the quantity dialog, several to addAll(), and none does
    // nothing.
    if (!m_goods->isLoaded() || m_goods->rowCount() == 0)
        return;
    QStringList goodsIds;
    for (int row : m_grid->selectedSourceRows())
        goodsIds << m_goods->text(row, QStringLiteral("id"));
    if (goodsIds.size() == 1)
        openReferenceQuantity(this, m_context, goodsIds.first(), m_list);
    else if (goodsIds.size() > 1)
        addAll(goodsIds);
}

void ReferenceGoodsFinder::addAll(const QStringList &goodsIds)
{
    // Only the purchase finder selects several goods.
    if (!Messages::question(this, QStringLiteral("是否要把%1种商品增加到参考进货中？").arg(goodsIds.size())))
        return;
    try {
        ReferenceLists::addAll(m_context.db(), goodsIds, m_list);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return;
    }
    Messages::info(this, QStringLiteral("添加完成，商品的参考进货数量均为0！"));
}

} // namespace lcjxc

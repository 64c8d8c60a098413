/*
 * A dialog that adds or modifies one goods record through a form, a pop-up category tree panel,
 * and unit and colour drop-downs backed by editable name lists. Callers run prepareAdd or
 * prepareModify before showing it, and the Mode and Caller they set decide several things: where
 * focus lands on show, which fields are enabled, whether save closes the dialog or clears the form
 * for another goods, and whether the grid of goods this operator has just added is shown with its
 * delete menu. save packs the fields into a GoodsInput for Goods::add or Goods::modify. A
 * GoodsError becomes a message, and focus moves to the field it names.
 */
#include "goodsdialog.h"

#include "app/common/datagrid.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/numberedit.h"
#include "app/common/querymodel.h"
#include "app/common/shortcuts.h"
#include "app/common/textlimits.h"
#include "app/common/windowparts.h"
#include "app/masterdata/categorytree.h"
#include "app/masterdata/unitandcolourwindows.h"
#include "engine/masterdata/categories.h"
#include "engine/masterdata/goods.h"
#include "engine/masterdata/goodsnumbering.h"
#include "engine/masterdata/unitsandcolours.h"
#include "engine/shell/context.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// Texts of entry 0 of the unit and colour drop-downs; activating that entry opens the matching
// name list instead of picking a name.
const QString kNewUnit = QStringLiteral("增加新单位...");
const QString kNewColour = QStringLiteral("增加新颜色...");

// Index -1, the cleared state, also yields an empty name, so a unit or colour never chosen is
// saved as empty.
QString chosenName(const QComboBox *box)
{
    // Entry 0 is the fixed "增加新…" entry, never a name.
    return box->currentIndex() > 0 ? box->currentText() : QString();
}

void selectName(QComboBox *box, const QString &name)
{
    // An empty name, a name not in the list and a name equal to the fixed entry's text (found at
    // 0) all leave the box showing nothing, so the fixed entry never stands for a stored name.
    const int index = name.isEmpty() ? -1 : box->findText(name);
    box->setCurrentIndex(index > 0 ? index : -1);
}

} // namespace

GoodsDialog::GoodsDialog(Context &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("Fsp"));
    setWindowTitle(QStringLiteral("增加商品"));

    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    m_category = edit("Edit5");
    // The category is set only through the panel, which keeps m_categoryId and this text in step.
    m_category->setReadOnly(true);
    m_categoryButton = new QToolButton(this);
    m_categoryButton->setObjectName(QStringLiteral("SpeedButton1"));
    m_categoryButton->setText(QStringLiteral("..."));
    // The button is no Tab stop, and a click on it leaves focus where it was.
    m_categoryButton->setFocusPolicy(Qt::NoFocus);
    m_number = edit("Edit1");
    m_number->setToolTip(QStringLiteral("可以输入条型码"));
    m_name = edit("Edit2");
    m_unit = new QComboBox(this);
    m_unit->setObjectName(QStringLiteral("ComboBox2"));
    m_model = edit("Edit3");
    m_colour = new QComboBox(this);
    m_colour->setObjectName(QStringLiteral("ComboBox3"));
    m_purchasePrice = new MoneyEdit(this);
    m_purchasePrice->setObjectName(QStringLiteral("dxCurrencyEdit1"));
    m_salePrice = new MoneyEdit(this);
    m_salePrice->setObjectName(QStringLiteral("dxCurrencyEdit2"));
    m_minimum = edit("Edit4");
    // Accepts only digits and the signs . + - % ' in any order; the text goes to the engine
    // unparsed as input.zdkc.
    m_minimum->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.+\\-%']*")), m_minimum));
    m_maker = edit("Edit6");
    m_remark = edit("Edit7");
    const GoodsCardFields &fields = Goods::fields();
    // Pairs each free-text edit with its field's limit from Goods::fields().
    limitLength({{m_number, fields.number}, {m_name, fields.name}, {m_model, fields.model}, {m_maker, fields.maker},
                 {m_remark, fields.remark}});
    m_special = new QCheckBox(QStringLiteral("是否为特价商品"), this);
    m_special->setObjectName(QStringLiteral("CheckBox1"));
    // Though hidden, the flag is loaded in modify and saved, so a modify keeps the stored value;
    // an add saves it unchecked.
    m_special->hide();

    auto *form = new QGridLayout;
    auto label = [this](const char *text) { return new QLabel(QString::fromUtf8(text), this); };
    auto *categoryRow = new QHBoxLayout;
    categoryRow->setSpacing(0);
    categoryRow->addWidget(m_category);
    categoryRow->addWidget(m_categoryButton);
    form->addWidget(label("所属类别："), 0, 0);
    form->addLayout(categoryRow, 0, 1);
    form->addWidget(label("商品编号："), 0, 2);
    form->addWidget(m_number, 0, 3);
    form->addWidget(label("商品名称："), 1, 0);
    form->addWidget(m_name, 1, 1, 1, 3);
    form->addWidget(label("单    位："), 2, 0);
    form->addWidget(m_unit, 2, 1);
    form->addWidget(label("规格型号："), 2, 2);
    form->addWidget(m_model, 2, 3);
    form->addWidget(label("颜    色："), 3, 0);
    form->addWidget(m_colour, 3, 1);
    form->addWidget(label("预设进价："), 3, 2);
    form->addWidget(m_purchasePrice, 3, 3);
    form->addWidget(label("预设售价："), 4, 0);
    form->addWidget(m_salePrice, 4, 1);
    form->addWidget(label("库存下限："), 4, 2);
    form->addWidget(m_minimum, 4, 3);
    form->addWidget(label("生产厂商："), 5, 0);
    form->addWidget(m_maker, 5, 1, 1, 3);
    form->addWidget(label("备    注："), 6, 0);
    form->addWidget(m_remark, 6, 1, 1, 3);
    form->addWidget(m_special, 7, 1);
    // Both field columns share the width, so no field is squeezed to
    // nothing beside a wide neighbour.
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    for (QWidget *w : std::initializer_list<QWidget *>{m_category, m_number, m_unit, m_model, m_colour,
                                                       m_purchasePrice, m_salePrice, m_minimum})
        w->setMinimumWidth(120);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_save = addPushButton(this, buttons, "Button1", QStringLiteral("保存(F5)"));
    m_leave = addPushButton(this, buttons, "Button2", QStringLiteral("退出(F4)"));
    buttons->addStretch();

    auto *left = new QVBoxLayout;
    left->addLayout(form);
    left->addStretch();
    left->addLayout(buttons);

    // Goods saved while the dialog is open (the goods list's add only).
    m_savedGroup = new QGroupBox(QStringLiteral("已存商品"), this);
    m_savedGroup->setObjectName(QStringLiteral("GroupBox2"));
    auto *savedLayout = new QVBoxLayout(m_savedGroup);
    m_savedModel = new QueryModel(this);
    m_savedGrid = new DataGrid(m_savedGroup);
    m_savedGrid->setObjectName(QStringLiteral("dxDBGrid1"));
    m_savedGrid->setColumns({GridColumn(QStringLiteral("id"), QStringLiteral("商品编号"), 90),
                             GridColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 120)});
    m_savedGrid->setModel(m_savedModel);
    m_savedGrid->setFooterVisible(false);
    savedLayout->addWidget(m_savedGrid);
    m_savedNote = new QLabel(QStringLiteral("此列表中显示的是已经保存过的商品\n，如果要退出请直接点“退出”按钮。"), m_savedGroup);
    m_savedNote->setObjectName(QStringLiteral("Label15"));
    m_savedNote->setStyleSheet(QStringLiteral("color: red"));
    savedLayout->addWidget(m_savedNote);
    m_savedGroup->setMinimumWidth(250); // both columns without a scroll bar
    m_savedGroup->hide();
    m_savedMenu = new QMenu(this);
    // The grid gets this menu only in add mode: prepareAdd attaches it and prepareModify detaches
    // it.
    m_deleteCurrent = m_savedMenu->addAction(QStringLiteral("删除当前商品"), this, &GoodsDialog::deleteCurrentSaved);
    m_deleteAll = m_savedMenu->addAction(QStringLiteral("删除所有商品"), this, &GoodsDialog::deleteAllSaved);

    // The form takes all extra width; the saved-goods group keeps its own width on the right.
    auto *main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addWidget(m_savedGroup);

    buildCategoryPanel();

    // Enter walks the fields in entry order; in the remark it saves.
    auto *enter = new EnterMovesFocus(this);
    const QList<QWidget *> chain{m_number, m_name,      m_unit,    m_model, m_colour,
                                 m_purchasePrice, m_salePrice, m_minimum, m_maker, m_remark};
    // Links each field to the next; the last, the remark, has no next field and saves instead.
    for (int i = 0; i + 1 < chain.size(); ++i)
        enter->setNext(chain.at(i), chain.at(i + 1));
    enter->setAction(m_remark, [this] { save(); });
    // Enter in the category field goes to the number, or to the name when the number is disabled
    // as in modify.
    enter->setAction(m_category, [this] { (m_number->isEnabled() ? m_number : m_name)->setFocus(); });
    addShortcut(this, Qt::Key_F5, m_save);
    addShortcut(this, Qt::Key_F4, m_leave);

    connect(m_save, &QPushButton::clicked, this, &GoodsDialog::save);
    connect(m_leave, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_categoryButton, &QToolButton::clicked, this, &GoodsDialog::showCategoryPanel);
    // Choosing the fixed entry opens the unit list without moving focus on, unlike the focus-in
    // path.
    connect(m_unit, &QComboBox::activated, this, [this](int index) {
        if (index == 0)
            openUnitList(false);
    });
    connect(m_colour, &QComboBox::activated, this, [this](int index) {
        if (index == 0)
            openColourList();
    });
    // An emptied minimum reverts to 0 once editing ends, so a field the user leaves is never saved
    // empty.
    connect(m_minimum, &QLineEdit::editingFinished, this, [this] {
        if (m_minimum->text().isEmpty())
            m_minimum->setText(QStringLiteral("0"));
    });
    m_unit->installEventFilter(this);
    m_minimum->installEventFilter(this);

    // The drop-downs: the fixed entry, then every name in table order.
    m_unit->addItem(kNewUnit);
    m_unit->addItems(NameList::units().names(context.db()));
    // No entry is shown, not even the fixed one, until a name is chosen.
    m_unit->setCurrentIndex(-1);
    m_colour->addItem(kNewColour);
    m_colour->addItems(NameList::colours().names(context.db()));
    m_colour->setCurrentIndex(-1);
    // Read once here; proposeNumber consults it on every proposal.
    m_autoNumbering = GoodsNumbering::enabled(context.db());
    m_minimum->setText(QStringLiteral("0"));
}

GoodsDialog::~GoodsDialog() = default;

void GoodsDialog::buildCategoryPanel()
{
    // The panel is a child frame of the dialog, not its own window; showCategoryPanel places it
    // over the form.
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("Panel1"));
    m_panel->setFrameShape(QFrame::Box);
    m_panel->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(m_panel);
    m_tree = new CategoryTree(m_panel);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setToolTip(QStringLiteral("单击右键，在弹出菜单中选择不同菜\n单项进行类别的添加、删除、修改！"));
    // Editing lets the tree's menu add, delete and rename categories, reported back through
    // categoryDeleted and categoryRenamed.
    m_tree->enableEditing(m_context);
    layout->addWidget(m_tree);
    auto *buttons = new QHBoxLayout;
    QPushButton *ok = addPushButton(m_panel, buttons, "Button3", QStringLiteral("确认"));
    QPushButton *leave = addPushButton(m_panel, buttons, "Button4", QStringLiteral("退出"));
    QPushButton *menu = addPushButton(m_panel, buttons, "Button5", QStringLiteral("操作"));
    layout->addLayout(buttons);
    m_panel->resize(260, 320);
    m_panel->hide();

    connect(ok, &QPushButton::clicked, this, &GoodsDialog::chooseCategory);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { chooseCategory(); });
    connect(leave, &QPushButton::clicked, m_panel, &QWidget::hide);
    connect(menu, &QPushButton::clicked, this, [this, menu] {
        // The menu pops up 50 pixels right of and below the button's top-left corner.
        m_tree->editMenu()->popup(menu->mapToGlobal(QPoint(50, 50)));
    });
    connect(m_tree, &CategoryTree::categoryDeleted, this, &GoodsDialog::onCategoryDeleted);
    // Only the shown text follows a rename; m_categoryId stays the same.
    connect(m_tree, &CategoryTree::categoryRenamed, this, [this](int id, const QString &name) {
        if (id == m_categoryId)
            m_category->setText(name);
    });
    // The panel goes away when the focus moves to another control of this
    // dialog (not when a message box or menu opens over it).
    connect(qApp, &QApplication::focusChanged, m_panel, [this](QWidget *, QWidget *now) {
        // Focus moving to nothing, as when another application is activated, also leaves the panel
        // open.
        if (m_panel->isVisible() && now && now->window() == this && !m_panel->isAncestorOf(now))
            m_panel->hide();
    });
}

void GoodsDialog::prepareAdd(Caller caller, int categoryId)
{
    m_mode = Mode::Add;
    m_caller = caller;
    setWindowTitle(QStringLiteral("增加商品"));
    // The tree is rebuilt on every prepare so categories changed elsewhere appear.
    m_tree->build(m_context.db(), caller == Caller::StockAlarm ? CategoryTree::WithoutRoot : CategoryTree::WithRoot);
    m_number->clear();
    m_number->setEnabled(true);
    m_name->clear();
    m_unit->setCurrentIndex(-1);
    m_model->clear();
    m_colour->setCurrentIndex(-1);
    m_minimum->setText(QStringLiteral("0"));
    // Cleared first, so an id of 0 or one whose name lookup comes back empty leaves no category
    // chosen.
    setCategory(0, QString());
    if (categoryId > 0) {
        const QString name = Categories::name(m_context.db(), categoryId);
        if (!name.isEmpty())
            setCategory(categoryId, name);
    }
    // Runs after the category is set because the proposal depends on m_categoryId; an EngineError
    // here reaches the caller, unlike in chooseCategory and save.
    proposeNumber();
    const bool fromList = caller == Caller::GoodsList;
    m_savedGroup->setVisible(fromList);
    m_savedNote->setVisible(fromList);
    m_savedGrid->setContextMenu(m_savedMenu);
    // The grid is filled even when hidden.
    reloadSaved();
    adjustSize();
}

bool GoodsDialog::prepareModify(const QString &goodsId, Caller caller)
{
    // An unknown id returns false before any field is touched.
    const std::optional<GoodsRecord> goods = Goods::find(m_context.db(), goodsId);
    if (!goods)
        return false;
    m_mode = Mode::Modify;
    m_caller = caller;
    setWindowTitle(QStringLiteral("修改商品"));
    m_tree->build(m_context.db(), caller == Caller::StockAlarm ? CategoryTree::WithoutRoot : CategoryTree::WithRoot);
    setCategory(goods->lbid, Categories::name(m_context.db(), goods->lbid));
    m_number->setText(goods->id);
    // The number is the record's key and cannot change in a modify.
    m_number->setEnabled(false);
    m_name->setText(goods->spmc);
    selectName(m_unit, goods->dw);
    m_model->setText(goods->ggxh);
    selectName(m_colour, goods->ys);
    m_purchasePrice->setValue(goods->jj);
    m_salePrice->setValue(goods->sj);
    m_minimum->setText(QString::number(goods->zdkc));
    m_special->setChecked(goods->tjsp);
    m_maker->setText(goods->sccs);
    m_remark->setText(goods->bz);
    m_savedGroup->hide();
    m_savedGrid->setContextMenu(nullptr);
    // From the stock alarm only the minimum stock remains editable.
    if (caller == Caller::StockAlarm) {
        for (QWidget *w : std::initializer_list<QWidget *>{m_name, m_unit, m_model, m_colour, m_purchasePrice,
                                                           m_salePrice, m_category, m_categoryButton, m_maker, m_remark})
            w->setEnabled(false);
    }
    adjustSize();
    return true;
}

void GoodsDialog::copyCategoryTree(const QTreeWidget *from)
{
    CategoryTree::copy(from, m_tree);
}

void GoodsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The stock alarm opens a modify at the minimum with its text selected, ready to overwrite.
    if (m_mode == Mode::Modify && m_caller == Caller::StockAlarm) {
        m_minimum->setFocus();
        m_minimum->selectAll();
    } else if (m_mode == Mode::Add) {
        m_number->setFocus();
    } else {
        m_name->setFocus();
    }
}

void GoodsDialog::setCategory(int id, const QString &name)
{
    m_categoryId = id;
    m_category->setText(name);
}

void GoodsDialog::proposeNumber()
{
    // Category 0 (none chosen) proposes nothing and so empties the field.
    if (m_autoNumbering)
        m_number->setText(GoodsNumbering::next(m_context.db(), m_categoryId));
}

void GoodsDialog::showCategoryPanel()
{
    // The bottom-left corner of the category field, in dialog coordinates.
    const QPoint below = m_category->mapTo(this, QPoint(0, m_category->height()));
    // The panel hangs below the category field and must fit in the dialog
    // with its buttons: the dialog grows when it is too short for it.
    const int wanted = qMax(m_panel->minimumSizeHint().height(), 240);
    // For example, with below.y at 40, wanted at 240 and a dialog 250 high, 280 exceeds 250 and
    // the dialog grows to 280, leaving the panel 240 high.
    if (below.y() + wanted > height())
        resize(width(), below.y() + wanted);
    m_panel->resize(m_panel->width(), qMin(320, height() - below.y()));
    // Keeps the panel inside the dialog: with width 500, panel width 260 and below.x 300, x
    // becomes 240.
    const int x = qMax(0, qMin(below.x(), width() - m_panel->width()));
    m_panel->move(x, below.y());
    m_panel->show();
    m_panel->raise();
    m_tree->setFocus();
}

void GoodsDialog::chooseCategory()
{
    QTreeWidgetItem *node = m_tree->currentItem();
    // Nodes that are not goods categories are ignored and the panel stays open.
    if (!CategoryTree::isGoodsCategory(node))
        return;
    setCategory(CategoryTree::nodeId(node), node->text(0).trimmed());
    // Only an add proposes a new number for the new category; a failure is shown but the chosen
    // category stays.
    if (m_mode == Mode::Add) {
        try {
            proposeNumber();
        } catch (const EngineError &e) {
            Messages::info(this, e.message());
        }
    }
    m_panel->hide();
    (m_number->isEnabled() ? m_number : m_name)->setFocus();
}

void GoodsDialog::onCategoryDeleted(int id)
{
    // The chosen category is gone: the goods cannot be filed under it.
    if (id == m_categoryId)
        setCategory(0, QString());
}

void GoodsDialog::openUnitList(bool moveOn)
{
    // exec runs a nested event loop in which a focus-in or activation could ask for the list
    // again; the flag turns such requests away.
    if (m_listOpen)
        return;
    m_listOpen = true;
    try {
        UnitListWindow list(m_context, this);
        list.setTarget(m_unit);
        list.exec();
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    m_listOpen = false;
    // Only the focus-in path asks to move on, so the user lands on the model after picking a unit.
    if (moveOn)
        m_model->setFocus();
}

void GoodsDialog::openColourList()
{
    if (m_listOpen)
        return;
    m_listOpen = true;
    try {
        ColourListWindow list(m_context, this);
        list.setTarget(m_colour);
        list.exec();
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    m_listOpen = false;
}

bool GoodsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_unit && event->type() == QEvent::FocusIn) {
        // Entering the unit drop-down while it shows no unit offers the unit
        // list; the cursor then goes on to the model field.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Mouse focus is left out so a click opens the drop-down normally; OtherFocusReason covers
        // setFocus calls such as the Enter chain's.
        const bool entered = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                             || reason == Qt::OtherFocusReason || reason == Qt::ShortcutFocusReason;
        // Queued so the list opens after this focus event is done; the lambda checks again because
        // focus or the choice may have changed by then.
        if (entered && m_unit->currentIndex() <= 0 && m_unit->isEnabled() && !m_listOpen)
            QMetaObject::invokeMethod(this, [this] {
                if (m_unit->hasFocus() && m_unit->currentIndex() <= 0)
                    openUnitList(true);
            }, Qt::QueuedConnection);
    }
    // The event is never consumed, so the box still gets its focus.
    return QDialog::eventFilter(watched, event);
}

void GoodsDialog::focusField(int field)
{
    // Anything not matched, including the number, focuses the number, or the name when the number
    // is disabled.
    switch (field) {
    case GoodsError::Category:
        m_category->setFocus();
        break;
    case GoodsError::Name:
        m_name->setFocus();
        break;
    case GoodsError::Unit:
        m_unit->setFocus();
        break;
    case GoodsError::MinimumStock:
        m_minimum->setFocus();
        m_minimum->selectAll();
        break;
    default:
        (m_number->isEnabled() ? m_number : m_name)->setFocus();
        break;
    }
}

void GoodsDialog::save()
{
    GoodsInput input;
    input.id = m_number->text();
    input.lbid = m_categoryId;
    input.category = m_category->text();
    input.spmc = m_name->text();
    // An unchosen unit or colour is stored as empty.
    input.dw = chosenName(m_unit);
    input.ggxh = m_model->text();
    input.ys = chosenName(m_colour);
    input.jj = m_purchasePrice->value();
    input.sj = m_salePrice->value();
    input.zdkc = m_minimum->text();
    input.tjsp = m_special->isChecked();
    input.sccs = m_maker->text();
    input.bz = m_remark->text();
    try {
        if (m_mode == Mode::Modify) {
            Goods::modify(m_context.db(), input);
            // A modify keeps the trimmed number; an add takes the id Goods::add returns.
            m_savedId = input.id.trimmed();
            accept();
            return;
        }
        // The add is recorded under the session's operator name, which the just-added list is
        // filtered by.
        m_savedId = Goods::add(m_context.db(), input, m_context.session().czyName);
    } catch (const GoodsError &e) {
        Messages::info(this, e.message());
        focusField(e.field());
        return;
    } catch (const EngineError &) {
        Messages::info(this, QStringLiteral("保存失败！"));
        focusField(GoodsError::Number);
        return;
    }
    // The goods is stored; what follows only prepares the next one.
    try {
        // A failed proposal only empties the number; the goods is already saved.
        proposeNumber();
    } catch (const EngineError &) {
        m_number->clear();
    }
    // Every caller except the goods list closes after one add.
    if (m_caller != Caller::GoodsList) {
        accept();
        return;
    }
    clearAfterSave();
    m_number->setFocus();
}

void GoodsDialog::clearAfterSave()
{
    // The number proposal, category, unit and colour stay for the next goods.
    m_name->clear();
    m_model->clear();
    m_purchasePrice->setValue(Money());
    m_salePrice->setValue(Money());
    m_minimum->setText(QStringLiteral("0"));
    m_special->setChecked(false);
    m_maker->clear();
    m_remark->clear();
    // Shows the goods just stored in the saved grid.
    reloadSaved();
}

void GoodsDialog::reloadSaved()
{
    QList<QVariantList> rows;
    try {
        // Lists only goods added by the current operator name.
        for (const JustAddedGoods &g : Goods::justAdded(m_context.db(), m_context.session().czyName))
            rows.append({g.id, g.spmc});
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    m_savedModel->setRows({QStringLiteral("id"), QStringLiteral("spmc")}, rows);
}

void GoodsDialog::deleteCurrentSaved()
{
    const int row = m_savedGrid->currentSourceRow();
    // No row selected, or modify mode, where the menu is detached anyway, does nothing.
    if (m_mode == Mode::Modify || row < 0)
        return;
    try {
        // The row's number and the operator name pick the entry to drop.
        Goods::removeJustAdded(m_context.db(), m_savedModel->text(row, QStringLiteral("id")),
                               m_context.session().czyName);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    // Reloaded even after a failure, so the grid shows the stored state.
    reloadSaved();
}

void GoodsDialog::deleteAllSaved()
{
    // An empty grid or modify mode skips the engine call.
    if (m_mode == Mode::Modify || m_savedModel->rowCount() == 0)
        return;
    try {
        Goods::removeAllJustAdded(m_context.db(), m_context.session().czyName);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    reloadSaved();
}

void GoodsDialog::done(int result)
{
    // However the dialog closes, the operator's list of just-added goods
    // is emptied (the goods themselves stay).
    try {
        // Failures are ignored so closing is never blocked.
        Goods::forgetJustAdded(m_context.db(), m_context.session().czyName);
    } catch (const EngineError &) {
    }
    // Hidden so the panel is not left open when the dialog is shown again.
    m_panel->hide();
    QDialog::done(result);
}

} // namespace lcjxc

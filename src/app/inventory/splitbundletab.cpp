/*
 * Drives one tab of the split and bundle window. The same class serves both kinds: the kind picks
 * the object names, the texts, the numbering kind and the line kind. The header supplies the
 * number, warehouse and date. The main goods is found through a search panel laid over the tab,
 * and its cost times the quantity gives the shown total. The lines are the open lines of the line
 * kind, tracked in m_ownLines. prepare() readies the tab; a save hands the whole document to
 * SplitBundleSave with callbacks for its questions, then resets the tab onto the next number.
 * m_ownLines, m_shownWarehouse and m_costValue carry state between these steps.
 */
#include "splitbundletab.h"

#include "app/common/busycursor.h"
#include "app/common/datagrid.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/numberedit.h"
#include "app/common/popupnotice.h"
#include "app/common/querymodel.h"
#include "app/common/reportpreview.h"
#include "app/common/textlimits.h"
#include "app/common/windowparts.h"
#include "app/documents/documentheader.h"
#include "app/documents/documentcommands.h"
#include "app/documents/documentlines.h"
#include "app/documents/goodsitemdialog.h"
#include "app/inventory/splitbundlereview.h"
#include "app/inventory/stockpickers.h"
#include "engine/documents/documentdefaults.h"
#include "engine/documents/numbering.h"
#include "engine/documents/openlines.h"
#include "engine/documents/pickergoods.h"
#include "engine/inventory/splitbundleprint.h"
#include "engine/shell/context.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// Object names of the split tab's widgets and the ini section that remembers its handler;
// BundleNames mirrors it field for field.
const SplitBundleTabNames SplitNames{
    .heading = "Label1", .explanation = "Label2", .numberCaption = "Label4",
    .number = "Label5", .warehouse = "Edit3", .warehouseList = "ComboBox2", .date = "Edit4",
    .datePicker = "DateTimePicker1",
    .goods = "Edit2", .listButton = "Button7", .quantity = "dxCurrencyEdit1",
    .goodsName = "Label52", .model = "Label53", .unit = "Label54", .colour = "Label55", .stock = "Label56",
    .cost = "Label57", .total = "Label58",
    .handler = "Edit5", .handlerList = "ComboBox3", .remark = "Edit1", .lines = "DBGridEh1",
    .add = "Button3", .edit = "Button4", .remove = "Button5", .print = "Button6", .save = "Button1",
    .leave = "Button2",
    .panel = "Panel4", .panelGrid = "dxDBGrid1", .panelSearch = "Edit7", .panelTake = "Button9",
    .panelLeave = "Button10",
    .iniSection = "spcf",
};

// The bundle tab's names; only the object names and the ini section differ from the split table.
const SplitBundleTabNames BundleNames{
    .heading = "Label31", .explanation = "Label32", .numberCaption = "Label14",
    .number = "Label15", .warehouse = "Edit13", .warehouseList = "ComboBox1", .date = "Edit8",
    .datePicker = "DateTimePicker2",
    .goods = "Edit12", .listButton = "SpeedButton1", .quantity = "dxCurrencyEdit2",
    .goodsName = "Label62", .model = "Label63", .unit = "Label64", .colour = "Label65", .stock = "Label66",
    .cost = "Label67", .total = "Label68",
    .handler = "Edit6", .handlerList = "ComboBox4", .remark = "Edit11", .lines = "DBGridEh2",
    .add = "Button13", .edit = "Button14", .remove = "Button15", .print = "Button16", .save = "Button11",
    .leave = "Button12",
    .panel = "Panel14", .panelGrid = "dxDBGrid2", .panelSearch = "Edit17", .panelTake = "Button19",
    .panelLeave = "Button20",
    .iniSection = "spkb",
};

// The texts that differ between the two tabs.
struct TabTexts
{
    QString heading;
    QString explanation;
    QString warehouse;
    QString date;
    QString goods;
    QString quantity;
    QString total;
    QString linesCaption;
    QString lineGoods;
    QString linePrice;
};

// Both tables are function statics built on first call and returned by reference, so a caller may
// keep the reference.
const TabTexts &textsOf(SplitBundleKind kind)
{
    static const TabTexts split{QStringLiteral("商品拆分"),
                                QStringLiteral("商品拆分是把库存中已有的某种商品拆分成其它几种商品!"),
                                QStringLiteral("拆分仓库："),
                                QStringLiteral("拆分日期："),
                                QStringLiteral("被拆商品编号："),
                                QStringLiteral("拆分数量："),
                                QStringLiteral("拆分总额："),
                                QStringLiteral(" 拆分成的商品列表"),
                                QStringLiteral("拆分成的商品名称"),
                                QStringLiteral("单价")};
    static const TabTexts bundle{QStringLiteral("商品捆绑"),
                                 QStringLiteral("商品捆绑是把库存中已有的几种商品捆绑成其它某种商品!"),
                                 QStringLiteral("捆绑仓库："),
                                 QStringLiteral("捆绑日期："),
                                 QStringLiteral("捆绑成的商品："),
                                 QStringLiteral("捆绑数量："),
                                 QStringLiteral("捆绑总额："),
                                 QStringLiteral(" 被捆绑的商品列表"),
                                 QStringLiteral("被捆绑的商品名称"),
                                 QStringLiteral("成本价")};
    return kind == SplitBundleKind::Split ? split : bundle;
}

// Split documents number as CF, and every other kind numbers as KB.
NumberKind numberKind(SplitBundleKind kind)
{
    return kind == SplitBundleKind::Split ? NumberKind::CF : NumberKind::KB;
}

// A null name leaves the label without an object name, for captions that nothing looks up.
QLabel *label(QWidget *parent, const char *name, const QString &text = {})
{
    auto *l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

// The widget parent starts null, and m_window serves as the owner of every message, picker and
// dialog the tab opens.
SplitBundleTab::SplitBundleTab(Context &context, SplitBundleKind kind, QWidget *window)
    : QWidget(nullptr), m_context(context), m_kind(kind), m_window(window)
{
    setObjectName(kind == SplitBundleKind::Split ? QStringLiteral("TabSheet1") : QStringLiteral("TabSheet2"));
    buildParts();
    buildLayout();
    connectParts();
    connectKeys();
    // The line buttons start hidden; prepare, picking, a failed save and a reset decide later when
    // they show.
    m_lines->setButtonsShown(false);
    m_panel->hide();
    // The list button stays hidden until the goods field first gains focus (see eventFilter).
    m_listButton->hide();
}

SplitBundleTab::~SplitBundleTab() = default;

const SplitBundleTabNames &SplitBundleTab::names() const
{
    return m_kind == SplitBundleKind::Split ? SplitNames : BundleNames;
}

void SplitBundleTab::buildParts()
{
    const SplitBundleTabNames &n = names();
    m_header = new DocumentHeader(m_context,
                                  {.number = n.number, .warehouse = n.warehouse, .warehouseList = n.warehouseList,
                                   .date = n.date, .datePicker = n.datePicker},
                                  this);
    m_goods = new QLineEdit(this);
    m_goods->setObjectName(QString::fromLatin1(n.goods));
    m_goods->setMaxLength(50);
    m_listButton = addPushButton(this, nullptr, n.listButton, QStringLiteral("..."));
    m_listButton->setFixedWidth(24);
    m_quantity = new QuantityEdit(this);
    m_quantity->setObjectName(QString::fromLatin1(n.quantity));
    m_quantity->setDisplayPattern(QStringLiteral("0.00"));
    // Negative quantities are refused at entry, and prepare and each reset set the quantity back
    // to 1.
    m_quantity->setAllowNegative(false);
    m_goodsName = label(this, n.goodsName);
    m_model = label(this, n.model);
    m_unit = label(this, n.unit);
    m_colour = label(this, n.colour);
    m_stock = label(this, n.stock, QStringLiteral("0"));
    m_cost = label(this, n.cost, QStringLiteral("0"));
    m_total = label(this, n.total, QStringLiteral("0"));
    // The handler field remembers its choice under the kind's ini section, spcf or spkb.
    m_handler = new HandlerField(m_context, QString::fromLatin1(n.iniSection), n.handler, n.handlerList, this);
    m_remark = new QLineEdit(this);
    m_remark->setObjectName(QString::fromLatin1(n.remark));
    limitLength({{m_remark, SplitBundleSave::remarkField(m_kind)}});

    m_add = addPushButton(this, nullptr, n.add, QStringLiteral("添加商品(F2)"));
    m_edit = addPushButton(this, nullptr, n.edit, QStringLiteral("修改商品(F3)"));
    m_remove = addPushButton(this, nullptr, n.remove, QStringLiteral("删除商品(F4)"));
    m_print = addPushButton(this, nullptr, n.print, QStringLiteral("打印单据(F8)"));
    m_save = addPushButton(this, nullptr, n.save, QStringLiteral("保存(F5)"));
    m_leave = addPushButton(this, nullptr, n.leave, QStringLiteral("退出(F6)"));

    // The line kind comes from the save's text table, so the lines, the picker, discard and save
    // all work on the same kind of open lines.
    const DocumentKind lineKind = SplitBundleSave::texts(m_kind).lineKind;
    m_lines = new DocumentLines(m_context, lineKind, n.lines, QStringLiteral("zje"), this);
    const TabTexts &t = textsOf(m_kind);
    m_lines->grid()->setColumns({
        // The name column's footer counts the lines with the given template, and the quantity and
        // total columns show sums.
        GridColumn(QStringLiteral("spmc"), t.lineGoods, 160).count(QStringLiteral("共#种商品")),
        GridColumn(QStringLiteral("dw"), QStringLiteral("单位"), 50),
        GridColumn(QStringLiteral("ggxh"), QStringLiteral("规格型号"), 90),
        GridColumn(QStringLiteral("ys"), QStringLiteral("颜色"), 50),
        GridColumn(QStringLiteral("dj"), t.linePrice, 70).amount(),
        GridColumn(QStringLiteral("sl"), QStringLiteral("数量"), 60).quantity().sum(),
        GridColumn(QStringLiteral("zje"), QStringLiteral("总金额"), 90).amount().sum(),
    });
    m_lines->setLineButtons({m_edit, m_remove, m_print});
    m_lines->setItemLayout(GoodsItemDialog::Layout::SplitBundleLine);
    m_lines->setFocusAfterEdit(m_remark);
    if (m_kind == SplitBundleKind::Bundle) {
        // A component keeps the cost it was picked at: only its quantity changes.
        m_lines->setEditSetup([](GoodsItemDialog &dlg, const QueryModel &lines, int row) {
            dlg.setPriceVisible(false);
            // The hint shows the line's dj value as the cost, because the price field itself is
            // hidden for bundle components.
            dlg.setPriceHint(QStringLiteral("成 本 价："),
                             QStringLiteral("￥") + lines.money(row, QStringLiteral("dj")).toPlain() + QStringLiteral("元"));
            dlg.setCaptionSuffix(QStringLiteral("（商品捆绑）"));
        });
    }

    // The main goods' search panel, over the tab under the goods field.
    m_panel = new QWidget(this);
    m_panel->setObjectName(QString::fromLatin1(n.panel));
    m_panel->setAutoFillBackground(true);
    // m_found feeds the panel grid; each search reloads it, and taking a goods or leaving the
    // panel clears it.
    m_found = new QueryModel(this);
    m_panelGrid = new DataGrid(m_panel);
    m_panelGrid->setObjectName(QString::fromLatin1(n.panelGrid));
    m_panelGrid->setColumns({
        GridColumn(QStringLiteral("id"), QStringLiteral("商品编号"), 90),
        GridColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 140),
        GridColumn(QStringLiteral("ggxh"), QStringLiteral("规格型号"), 80),
        GridColumn(QStringLiteral("dw"), QStringLiteral("单位"), 50),
        GridColumn(QStringLiteral("ys"), QStringLiteral("颜色"), 50),
        GridColumn(QStringLiteral("kc"), QStringLiteral("库存数量"), 70).withFormat(QStringLiteral("0.00;-0.00")),
    });
    m_panelGrid->setFooterVisible(false);
    m_panelGrid->setModel(m_found);
    m_panelSearch = new QLineEdit(m_panel);
    m_panelSearch->setObjectName(QString::fromLatin1(n.panelSearch));
    m_panelTake = addPushButton(m_panel, nullptr, n.panelTake, QStringLiteral("确定(F5)"));
    m_panelLeave = addPushButton(m_panel, nullptr, n.panelLeave, QStringLiteral("退出(F4)"));
    auto *panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(4, 4, 4, 4);
    panelLayout->addWidget(m_panelGrid, 1);
    auto *panelRow = new QHBoxLayout;
    panelRow->addWidget(new QLabel(QStringLiteral("查找商品(F2)："), m_panel));
    panelRow->addWidget(m_panelSearch, 1);
    panelRow->addWidget(m_panelTake);
    panelRow->addWidget(m_panelLeave);
    panelLayout->addLayout(panelRow);
    // The panel is not placed in any layout; showPanel moves it under the goods field and raises
    // it over the other widgets.
    m_panel->resize(520, 240);
}

void SplitBundleTab::buildLayout()
{
    const SplitBundleTabNames &n = names();
    const TabTexts &t = textsOf(m_kind);
    auto *layout = new QVBoxLayout(this);
    m_header->addTitle(layout, t.heading, n.heading, n.numberCaption);
    layout->addWidget(label(this, n.explanation, t.explanation));

    auto *fields = new QGridLayout;
    fields->addWidget(label(this, nullptr, t.warehouse), 0, 0);
    fields->addWidget(m_header->warehouse(), 0, 1);
    fields->addWidget(label(this, nullptr, t.date), 0, 2);
    fields->addWidget(m_header->dateField(), 0, 3);
    fields->addWidget(label(this, nullptr, t.goods), 1, 0);
    auto *goodsRow = new QHBoxLayout;
    goodsRow->setSpacing(0);
    goodsRow->addWidget(m_goods, 1);
    goodsRow->addWidget(m_listButton);
    fields->addLayout(goodsRow, 1, 1);
    fields->addWidget(label(this, nullptr, t.quantity), 1, 2);
    fields->addWidget(m_quantity, 1, 3);

    auto *goods = new QGridLayout;
    const QList<std::pair<QString, QLabel *>> shown{
        {QStringLiteral("商品名称："), m_goodsName}, {QStringLiteral("规格型号："), m_model},
        {QStringLiteral("单    位："), m_unit},      {QStringLiteral("颜    色："), m_colour},
        {QStringLiteral("当前库存："), m_stock},     {QStringLiteral("成 本 价："), m_cost},
        {t.total, m_total}};
    // The seven caption and value pairs go four to a row: pair i sits in row i/4, with its caption
    // in column (i%4)*2 and its value one column to the right. For example, pair 5 (the cost)
    // lands in row 1, columns 2 and 3.
    for (int i = 0; i < shown.size(); ++i) {
        goods->addWidget(label(this, nullptr, shown[i].first), i / 4, (i % 4) * 2);
        goods->addWidget(shown[i].second, i / 4, (i % 4) * 2 + 1);
    }
    // The goods details span all four columns of the field grid in its third row.
    fields->addLayout(goods, 2, 0, 1, 4);
    fields->addWidget(label(this, nullptr, QStringLiteral("经办人：")), 3, 0);
    fields->addWidget(m_handler, 3, 1);
    fields->addWidget(label(this, nullptr, QStringLiteral("备    注：")), 3, 2);
    fields->addWidget(m_remark, 3, 3);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);
    layout->addLayout(fields);

    auto *bar = new QHBoxLayout;
    bar->addWidget(label(this, nullptr, t.linesCaption));
    bar->addStretch();
    for (QPushButton *b : {m_add, m_edit, m_remove, m_print})
        bar->addWidget(b);
    layout->addLayout(bar);
    layout->addWidget(m_lines->grid(), 1);
    auto *saveRow = new QHBoxLayout;
    saveRow->addStretch();
    saveRow->addWidget(m_save);
    saveRow->addWidget(m_leave);
    layout->addLayout(saveRow);
}

DocumentCommands SplitBundleTab::commands()
{
    // The same command set feeds both the lines' context menu and the print menu, so both menus
    // act the same way as the buttons.
    return {.add = [this] { openPicker(); },
            .edit = [this] { editLine(); },
            .remove = [this] { deleteLine(); },
            .print = [this] { print(); },
            .preview = [this] { preview(); }};
}

void SplitBundleTab::connectParts()
{
    Database &db = m_context.db();
    const DocumentKind lineKind = SplitBundleSave::texts(m_kind).lineKind;
    // The lambda reads number() and m_ownLines at each reload, so a renumbering or new picks take
    // effect without rewiring.
    m_lines->setRows([this, &db, lineKind] {
        return OpenLines::select(db, lineKind, m_context.session().czyName, number(), m_ownLines);
    });
    // When the date changes, OpenLines moves the current line ids to the number for that date; the
    // renumbered signal then reloads the grid.
    m_header->setRenumber([this, &db, lineKind](const QDate &date) {
        return OpenLines::renumber(db, lineKind, m_context.session(), number(), date, lineIds());
    });
    connect(m_header, &DocumentHeader::renumbered, this, [this] { m_lines->reload(); });
    // Choosing the same warehouse again keeps the main goods. A different warehouse clears it,
    // because its stock and cost were read for the previous warehouse.
    connect(m_header->warehouse(), &ChoiceField::chosen, this, [this](const QString &, const QVariant &id) {
        if (id == m_shownWarehouse)
            return;
        m_shownWarehouse = id;
        clearGoods();
    });
    connect(m_lines, &DocumentLines::emptyListActivated, this, &SplitBundleTab::openPicker);
    const bool split = m_kind == SplitBundleKind::Split;
    m_lines->grid()->setContextMenu(
        DocumentMenus::linesMenu(this, {.menu = split ? "PopupMenu1" : "PopupMenu3"}, commands(), nullptr));

    // textEdited fires only on user typing, so showGoods setting the id does not start a search.
    connect(m_goods, &QLineEdit::textEdited, this, &SplitBundleTab::goodsTyped);
    connect(m_goods, &QLineEdit::returnPressed, this, &SplitBundleTab::goodsEnter);
    connect(m_listButton, &QPushButton::clicked, this, &SplitBundleTab::listGoods);
    connect(m_quantity, &QuantityEdit::valueChanged, this, &SplitBundleTab::showTotal);
    connect(m_panelSearch, &QLineEdit::textEdited, this, &SplitBundleTab::panelSearchTyped);
    connect(m_panelSearch, &QLineEdit::returnPressed, this, &SplitBundleTab::panelSearchEnter);
    // Activation and double click both take the panel grid's current row; the row argument is
    // ignored.
    connect(m_panelGrid, &DataGrid::rowActivated, this, [this](int) { takeGoods(); });
    connect(m_panelGrid, &DataGrid::doubleClicked, this, [this](int) { takeGoods(); });
    connect(m_panelTake, &QPushButton::clicked, this, &SplitBundleTab::takeGoods);
    connect(m_panelLeave, &QPushButton::clicked, this, &SplitBundleTab::leavePanel);

    m_printMenu = DocumentMenus::printMenu(this, {.menu = split ? "PopupMenu2" : "PopupMenu4"}, commands());

    connect(m_add, &QPushButton::clicked, this, &SplitBundleTab::openPicker);
    connect(m_edit, &QPushButton::clicked, this, &SplitBundleTab::editLine);
    connect(m_remove, &QPushButton::clicked, this, &SplitBundleTab::deleteLine);
    connect(m_print, &QPushButton::clicked, this, &SplitBundleTab::showPrintMenu);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_leave, &QPushButton::clicked, this, &SplitBundleTab::closeClicked);
}

void SplitBundleTab::connectKeys()
{
    auto *enter = new EnterMovesFocus(this);
    // Only the widgets listed below act on Enter; the goods field and the panel search handle
    // Enter through their own returnPressed.
    enter->setOnlyListed(true);
    enter->setNext(m_header->warehouse(), m_header->dateField());
    enter->setNext(m_header->dateField(), m_goods);
    // Enter on the quantity opens the picker while there are no lines, and otherwise moves into
    // the lines grid.
    enter->setAction(m_quantity, [this] {
        if (lineCount() == 0)
            openPicker();
        else
            m_lines->grid()->view()->setFocus(Qt::OtherFocusReason);
    });
    enter->setNext(m_handler, m_remark);
    // Enter in the remark field starts a save.
    enter->setAction(m_remark, [this] { save(); });
    enter->exclude(m_goods);
    enter->exclude(m_panelSearch);
    // The list button shows once the goods field has been entered.
    m_goods->installEventFilter(this);
}

// Once shown, the list button stays shown; only the constructor hides it. The event is still
// passed on unchanged.
bool SplitBundleTab::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_goods && event->type() == QEvent::FocusIn)
        m_listButton->show();
    return QWidget::eventFilter(watched, event);
}

// --- Preparation --------------------------------------------------------------

void SplitBundleTab::prepare()
{
    // The number is taken for today under the operator's code. Recording the current warehouse
    // lets only a later, different choice clear the goods.
    Database &db = m_context.db();
    const QDate today = QDate::currentDate();
    m_header->setNumber(DocumentNumbering::next(db, numberKind(m_kind), today, m_context.session().czyCode));
    m_header->fillWarehouses();
    m_shownWarehouse = m_header->warehouse()->currentId();
    m_handler->fillStaff(StaffCounter::Purchases);
    m_header->setDate(today);
    m_quantity->setValue(Money(1));
    clearGoods();
    // Lines already open under this number for the operator are adopted before the first reload,
    // so lines left from an earlier session show again.
    m_ownLines = OpenLines::ids(db, SplitBundleSave::texts(m_kind).lineKind, m_context.session().czyName, number());
    reloadLines();
    m_lines->setButtonsShown(lineCount() > 0);
}

QString SplitBundleTab::number() const { return m_header->number(); }

int SplitBundleTab::lineCount() const { return m_lines->count(); }

QList<qint64> SplitBundleTab::lineIds() const { return m_lines->ids(); }

void SplitBundleTab::reloadLines()
{
    m_lines->reload();
    // Lines saved or removed elsewhere meanwhile are no longer this tab's.
    m_ownLines = lineIds();
}

// A snapshot of the fields for saving and printing; the goods id is whatever the goods field
// holds, whether typed or set by showGoods.
SplitBundleDocument SplitBundleTab::document() const
{
    SplitBundleDocument d;
    d.kind = m_kind;
    d.number = number();
    d.lineIds = lineIds();
    d.warehouseName = m_header->warehouse()->text();
    d.warehouseId = m_header->warehouseId();
    d.date = m_header->date();
    d.goodsId = m_goods->text();
    d.quantity = m_quantity->value();
    d.handlerName = m_handler->text();
    d.handlerId = m_handler->handlerId();
    d.remark = m_remark->text();
    return d;
}

// --- Main goods ---------------------------------------------------------------

void SplitBundleTab::clearGoods()
{
    // The shown goods and m_costValue are reset together, so a later total cannot use an old cost;
    // stock, cost and total go back to the text 0.
    m_goods->clear();
    for (QLabel *l : {m_goodsName, m_model, m_unit, m_colour})
        l->clear();
    m_costValue = Money();
    m_stock->setText(QStringLiteral("0"));
    m_cost->setText(QStringLiteral("0"));
    m_total->setText(QStringLiteral("0"));
}

void SplitBundleTab::showGoods(const SplitBundleGoods::Taken &goods)
{
    m_goods->setText(goods.id);
    m_goodsName->setText(goods.name);
    m_model->setText(goods.model);
    m_unit->setText(goods.unit);
    m_colour->setText(goods.colour);
    m_stock->setText(goods.stock.toPlain());
    // The raw cost is kept beside its label text so showTotal can multiply it without parsing
    // text.
    m_costValue = goods.cost;
    m_cost->setText(goods.cost.toPlain());
    showTotal();
}

void SplitBundleTab::showTotal()
{
    // checkedProduct gives no value on overflow, and the total is then left blank; for example, a
    // cost of 12.5 at quantity 4 gives 50.
    const std::optional<Money> total = Money::checkedProduct(m_costValue, m_quantity->value());
    m_total->setText(total ? total->toPlain() : QString());
}

bool SplitBundleTab::isPanelShown() const { return m_panel->isVisible(); }

void SplitBundleTab::showPanel()
{
    // The goods field's bottom-left corner, mapped into tab coordinates, places the panel directly
    // under the field.
    const QPoint below = m_goods->mapTo(this, QPoint(0, m_goods->height()));
    m_panel->move(below);
    m_panel->raise();
    m_panel->show();
}

void SplitBundleTab::goodsTyped(const QString &text)
{
    // Input that PickerGoods does not search on while typing leaves the panel exactly as it was.
    if (!PickerGoods::searchesWhileTyping(text))
        return;
    try {
        // On an engine error the message shows and the panel is not opened by this call.
        m_found->load([this, text] { return SplitBundleGoods::search(m_context.db(), m_kind, text); });
    } catch (const EngineError &e) {
        Messages::info(m_window, e.message());
        return;
    }
    showPanel();
}

void SplitBundleTab::searchGoods()
{
    BusyCursor busy;
    try {
        const QString text = m_goods->text();
        m_found->load([this, text] { return SplitBundleGoods::search(m_context.db(), m_kind, text); });
    } catch (const EngineError &e) {
        // The busy cursor is released before the message, so the message box shows with the normal
        // cursor.
        busy.release();
        Messages::info(m_window, e.message());
        return;
    }
    showPanel();
    m_panelGrid->view()->setFocus(Qt::OtherFocusReason);
}

void SplitBundleTab::goodsEnter()
{
    // The first Enter searches and opens the panel. Once the panel is open, a single hit is taken
    // at once, and several hits move the focus into the list.
    if (!isPanelShown()) {
        searchGoods();
        return;
    }
    if (m_found->rowCount() == 1)
        takeGoods();
    else
        m_panelGrid->view()->setFocus(Qt::OtherFocusReason);
}

void SplitBundleTab::listGoods()
{
    try {
        // The list button loads the first goods of the kind with no search text.
        m_found->load([this] { return SplitBundleGoods::first(m_context.db(), m_kind); });
    } catch (const EngineError &e) {
        Messages::info(m_window, e.message());
        return;
    }
    showPanel();
    m_panelGrid->view()->setFocus(Qt::OtherFocusReason);
}

void SplitBundleTab::panelSearchTyped(const QString &text)
{
    try {
        // The search inside the panel uses searchAll, which takes no kind, unlike the goods
        // field's search.
        m_found->load([this, text] { return SplitBundleGoods::searchAll(m_context.db(), text); });
    } catch (const EngineError &e) {
        Messages::info(m_window, e.message());
    }
}

void SplitBundleTab::panelSearchEnter()
{
    if (m_found->rowCount() == 1)
        takeGoods();
    else
        m_panelGrid->view()->setFocus(Qt::OtherFocusReason);
}

void SplitBundleTab::takeGoods()
{
    const int row = m_panelGrid->currentSourceRow();
    // Nothing happens when the panel is hidden, has no rows or has no current row.
    if (!isPanelShown() || m_found->rowCount() == 0 || row < 0)
        return;
    std::optional<SplitBundleGoods::Taken> goods;
    try {
        // Stock and cost are read for the header's current warehouse. An empty result leaves the
        // panel and the fields as they were.
        goods = SplitBundleGoods::take(m_context.db(), m_found->text(row, QStringLiteral("id")), m_header->warehouseId());
    } catch (const EngineError &e) {
        Messages::info(m_window, e.message());
        return;
    }
    if (!goods)
        return;
    showGoods(*goods);
    // After a take, the panel closes, its rows are dropped and the focus moves on to the quantity.
    m_panel->hide();
    m_found->clear();
    m_quantity->setFocus(Qt::OtherFocusReason);
}

void SplitBundleTab::leavePanel()
{
    m_found->clear();
    m_panel->hide();
    m_goods->setFocus(Qt::OtherFocusReason);
}

// F4 and F5 mean leave and take while the panel is open, and delete line and save otherwise.
void SplitBundleTab::pressF4()
{
    if (isPanelShown())
        leavePanel();
    else
        deleteLine();
}

void SplitBundleTab::pressF5()
{
    if (isPanelShown())
        takeGoods();
    else
        save();
}

// --- Lines --------------------------------------------------------------------

void SplitBundleTab::openPicker()
{
    StockPickerInput input;
    input.number = number();
    // A split passes the goods being split. A bundle passes the goods to be made, together with
    // the warehouse it is made in.
    if (m_kind == SplitBundleKind::Split) {
        input.sourceGoods = m_goods->text().trimmed();
    } else {
        input.bundleGoods = m_goods->text().trimmed();
        input.bundleWarehouse = m_header->warehouseId();
    }
    const StockPickerOutcome picked =
        StockPickers::pick(m_window, m_context, SplitBundleSave::texts(m_kind).lineKind, input);
    // Picked ids join this tab's own lines before the reload, so they show after it. A number
    // returned by the picker replaces the header's number.
    m_ownLines += picked.lineIds;
    if (!picked.number.isEmpty())
        m_header->setNumber(picked.number);
    reloadLines();
    // The buttons show after a confirmed pick; an unconfirmed pick leaves them as they were.
    if (picked.confirmed)
        m_lines->setButtonsShown(true);
    // With lines present the focus goes on to the remark; without lines it returns to the add
    // button.
    if (lineCount() > 0)
        m_remark->setFocus(Qt::OtherFocusReason);
    else
        m_add->setFocus(Qt::OtherFocusReason);
}

void SplitBundleTab::editLine() { m_lines->editLine(); }

void SplitBundleTab::deleteLine() { m_lines->deleteLine(); }

// --- Save ---------------------------------------------------------------------

QWidget *SplitBundleTab::fieldOf(SplitBundleField field) const
{
    // Goods, and any value the switch does not list, fall through to the goods field.
    switch (field) {
    case SplitBundleField::Warehouse:
        return m_header->warehouse();
    case SplitBundleField::Handler:
        return m_handler;
    case SplitBundleField::Quantity:
        return m_quantity;
    case SplitBundleField::Remark:
        return m_remark;
    case SplitBundleField::Goods:
        break;
    }
    return m_goods;
}

// runSave may store a field through the pointer; the result stays null when it stores none.
QWidget *SplitBundleTab::save()
{
    QWidget *field = nullptr;
    runSave(&field);
    return field;
}

SplitBundleTab::SaveOutcome SplitBundleTab::runSave(QWidget **field)
{
    const SplitBundleDocument d = document();
    const SplitBundleTexts &t = SplitBundleSave::texts(m_kind);
    SplitBundleQuestions questions;
    // The review dialog is the first question asked; declining it breaks the save off.
    questions.review = [this](const SplitBundleReview &r) {
        SplitBundleReviewDialog dlg(m_kind, r, m_window);
        return dlg.exec() == QDialog::Accepted;
    };
    questions.costDifference = [this, &t](const SplitBundleReview &) {
        return Messages::question(m_window, t.costQuestion, QStringLiteral("系统信息"), true);
    };
    questions.confirm = [this] { return Messages::confirmSave(m_window, SplitBundleSave::Confirmation); };

    SplitBundleSaveResult result;
    // saveRefused runs the save and maps an input error to its widget through fieldOf. On failure
    // the lines are reloaded and their buttons follow the line count, with m_goods as the fallback
    // field.
    const bool refused = saveRefused<SplitBundleInputError>(
        m_window, [&] { result = SplitBundleSave::save(m_context.db(), m_context.session(), d, questions); },
        [this](const SplitBundleInputError &e) { return fieldOf(e.field()); },
        {.failed =
             [this] {
                 reloadLines();
                 m_lines->setButtonsShown(lineCount() > 0);
             },
         .field = m_goods},
        field);
    if (refused)
        return SaveOutcome::Refused;
    // Any result other than Saved leaves the tab as it is, with no reset.
    if (result.outcome != SplitBundleSaveResult::Saved)
        return SaveOutcome::BrokenOff;
    resetAfterSave();
    return SaveOutcome::Saved;
}

void SplitBundleTab::resetAfterSave()
{
    const QDate today = QDate::currentDate();
    // The date is set before the new number, which is taken for today. If numbering throws, only a
    // message shows and the reset goes on with the old number.
    m_header->setDate(today);
    try {
        m_header->setNumber(
            DocumentNumbering::next(m_context.db(), numberKind(m_kind), today, m_context.session().czyCode));
        m_header->takeDefaultWarehouse();
    } catch (const EngineError &e) {
        Messages::info(m_window, e.message());
    }
    // m_shownWarehouse follows the default warehouse, so the next warehouse choice is compared
    // against it.
    m_shownWarehouse = m_header->warehouse()->currentId();
    m_quantity->setValue(Money(1));
    m_remark->clear();
    clearGoods();
    // m_ownLines is emptied before the reload, so the just-saved lines do not come back under the
    // new number.
    m_ownLines.clear();
    reloadLines();
    m_lines->setButtonsShown(false);
    PopupNotice::show(m_window);
}

bool SplitBundleTab::discard()
{
    try {
        // Discards exactly the lines shown now; on failure the lines are reloaded after the
        // message and false is returned.
        OpenLines::discard(m_context.db(), SplitBundleSave::texts(m_kind).lineKind, m_context.session().czyName,
                           lineIds());
    } catch (const EngineError &e) {
        Messages::info(m_window, e.message());
        reloadLines();
        return false;
    }
    reloadLines();
    m_lines->setButtonsShown(false);
    return true;
}

// --- Printing -----------------------------------------------------------------

std::optional<report::Report> SplitBundleTab::printout()
{
    const SplitBundleDocument d = document();
    try {
        // Printing runs the save's field checks first; a failed check focuses its field and builds
        // no report.
        SplitBundleSave::checkForPrint(d);
    } catch (const SplitBundleInputError &e) {
        Messages::info(m_window, e.message(), e.title());
        fieldOf(e.field())->setFocus(Qt::OtherFocusReason);
        return std::nullopt;
    }
    SplitBundlePrintout p;
    p.kind = m_kind;
    p.number = number();
    p.warehouseName = d.warehouseName;
    p.dateText = m_header->dateField()->text();
    p.remark = d.remark;
    p.handlerName = d.handlerName;
    p.operatorName = m_context.session().czyName;
    // The goods details come from the shown labels and fields, so the printout repeats what the
    // tab shows rather than rereading them.
    p.goodsName = m_goodsName->text();
    p.model = m_model->text();
    p.unit = m_unit->text();
    p.colour = m_colour->text();
    p.costText = m_cost->text();
    p.quantityText = m_quantity->value().toPlain();
    p.totalText = m_total->text();
    p.lineIds = lineIds();
    try {
        // The busy cursor lasts only for the build inside the try block.
        BusyCursor busy;
        return SplitBundlePrint::build(m_context.db(), m_context.folder(), p);
    } catch (const EngineError &e) {
        Messages::info(m_window, e.message());
        return std::nullopt;
    }
}

void SplitBundleTab::preview()
{
    // Preview and print share printout(); nothing opens when it yields no report.
    if (const auto report = printout())
        ReportPreview::preview(m_window, *report);
}

void SplitBundleTab::print()
{
    if (const auto report = printout())
        ReportPreview::printDirect(m_window, *report);
}

void SplitBundleTab::showPrintMenu()
{
    DocumentMenus::popUpPrintMenu(m_printMenu, {.pick = m_add, .edit = m_edit, .remove = m_remove, .print = m_print});
}

} // namespace lcjxc

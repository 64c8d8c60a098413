/*
 * Enters stock loss and stock surplus reports in one dialog, with an entry tab and a history tab.
 * m_kind decides the number series, the title, the date caption, the lines' remark column, the
 * history's starting kind and which picker adds goods. Before the report is saved, its lines live
 * in the database under the current number and operator; m_ownLines holds the ids this window
 * shows, and each reload narrows it to the ids returned. prepare() must run before use: it fills
 * the lists, numbers a loss report and brings back lines left under that number. Changing the kind
 * or closing while lines exist asks whether to save, discard or stay.
 */
#include "lossandsurpluswindow.h"

#include "app/common/choicefield.h"
#include "app/common/datagrid.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/popupnotice.h"
#include "app/common/querymodel.h"
#include "app/common/reportpreview.h"
#include "app/common/shortcuts.h"
#include "app/common/textlimits.h"
#include "app/common/windowparts.h"
#include "app/documents/documentheader.h"
#include "app/documents/documentcommands.h"
#include "app/documents/documentlines.h"
#include "app/inventory/lossreviewdialog.h"
#include "app/inventory/stockhistorypage.h"
#include "app/inventory/stockpickers.h"
#include "engine/documents/documentdefaults.h"
#include "engine/documents/numbering.h"
#include "engine/documents/openlines.h"
#include "engine/inventory/losslines.h"
#include "engine/inventory/stockhistory.h"
#include "engine/masterdata/staff.h"
#include "engine/shell/context.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// This question is asked both when the kind changes and when the window closes while lines exist.
const QString CloseQuestion = QStringLiteral("当前单据还未保存是否保存?");

QLabel *caption(const QString &text, QWidget *parent, const char *name)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// Object names handed to DocumentHeader for its number label, warehouse field and list, date field
// and date picker.
const DocumentHeaderNames HeaderNames{.number = "Label3", .warehouse = "Edit2", .warehouseList = "ComboBox2",
                                      .date = "Edit3", .datePicker = "DateTimePicker1"};

// The type list's entries: index 0 loss, 1 surplus.
DocumentKind kindAt(int index) { return index == 1 ? DocumentKind::Surplus : DocumentKind::Loss; }
// The inverse of kindAt: surplus is entry 1 and any other kind is entry 0.
int indexOf(DocumentKind kind) { return kind == DocumentKind::Surplus ? 1 : 0; }
// Surplus reports take NumberKind::BY numbers; every other kind takes NumberKind::BS numbers.
NumberKind numberKind(DocumentKind kind) { return kind == DocumentKind::Surplus ? NumberKind::BY : NumberKind::BS; }

// The history's captions and columns of a kind: every "报损" reads "报溢"
// for a surplus.
StockHistoryPage::Kind historyKind(DocumentKind kind)
{
    // For a surplus, for example, the number caption becomes "报溢单号" and the period caption "报溢时间："
    // instead of "报损单号" and "报损时间：".
    const bool surplus = kind == DocumentKind::Surplus;
    const QString word = surplus ? QStringLiteral("报溢") : QStringLiteral("报损");
    // Builds a column from a Latin-1 field name, 80 wide unless a width is given.
    const auto col = [](const char *field, const QString &caption, int width = 80) {
        return GridColumn(QString::fromLatin1(field), caption, width);
    };
    // Turns the UTF-8 literals below into QString.
    const auto text = [](const char *utf8) { return QString::fromUtf8(utf8); };
    const QString number = word + text("单号");
    const QString date = word + text("日期");
    const QString quantity = word + text("数量");
    StockHistoryPage::Kind k;
    k.name = LossReportSave::kindName(kind);
    k.periodCaption = word + text("时间：");
    k.documents = {col("id", number, 130).count(text("单据合计：#")), col("rq", date, 90),
                   col("ckmc", text("仓库名称"), 100),          col("jbr", text("经办人")),
                   col("czy", text("操作员")),                  col("bz", text("备注"), 160)};
    k.lines = {col("spid", text("商品编号"), 100).count(text("商品合计：#")),
               col("spmc", text("商品名称"), 140),
               col("lb", text("商品类别")),
               col("sl", text("数量"), 60).quantity(),
               col("dj", text("单价")).amount(),
               col("zje", text("总金额")).amount(),
               col("dw", text("单位"), 50),
               col("ggxh", text("规格")),
               col("ys", text("颜色"), 60),
               col("bz", text("备注"), 140)};
    k.summary = {col("spid", text("商品编号"), 100),
                 col("spmc", text("商品名称"), 140).count(text("品种合计：#")),
                 col("sl", quantity).quantity().sum(),
                 col("dw", text("单位"), 50),
                 col("ggxh", text("规格型号")),
                 col("ys", text("颜色"), 60),
                 col("sccs", text("生产厂商"), 100),
                 col("bz", text("备注"), 120)};
    k.goodsLines = {col("id", number, 130).count(text("单据合计：#")),
                    col("rq", date, 90),
                    col("spid", text("商品编号"), 100),
                    col("sl", quantity).quantity(),
                    col("dj", text("单价")).amount(),
                    col("zje", text("总金额")).amount(),
                    col("ckmc", text("仓库名称"), 100),
                    col("jbr", text("经办人")),
                    col("czy", text("操作员")),
                    col("bz", text("备注"), 140)};
    k.detail = {col("rq", date, 90),
                col("id", number, 130).count(text("单据合计：#")),
                col("spid", text("商品编号"), 100),
                col("spmc", text("商品名称"), 140),
                col("sl", quantity).quantity().sum(),
                col("ckmc", text("仓库名称"), 100),
                col("jbr", text("经办人")),
                col("czy", text("操作员")),
                col("bz", text("备注"), 140)};
    // The three printed lists' titles start with the kind's name, for example the name followed by
    // "单据表".
    k.listTitles = {k.name + text("单据表"), k.name + text("汇总表"), k.name + text("明细表")};
    // Settings of the advanced query: an object name, the title "库存报损查询" or "库存报溢查询", the
    // warehouse caption and a further text, each built with the kind's word.
    k.dialog = {"Fbsbycx", text("库存") + word + text("查询"), word + text("仓库："),
                text("只查询盘点") + word + text("商品")};
    return k;
}

// Object names of the history's controls; partner and goods get no name here.
const StockHistoryPage::Names HistoryNames{
    .lists = {.from = "DateTimePicker2", .to = "DateTimePicker3", .query = "Button7"},
    .views = {.documentsRadio = "RadioButton1", .summaryRadio = "RadioButton2", .detailRadio = "RadioButton3",
              .documentsPanel = "Panel3", .summaryPanel = "Panel4", .documents = "dxDBGrid2", .lines = "dxDBGrid3",
              .summary = "dxDBGrid4", .goodsLines = "dxDBGrid5", .detail = "dxDBGrid6", .number = "Label10",
              .partner = nullptr, .goodsName = "Label11"},
    .periodCaption = "Label9", .type = "ComboBox4", .goods = nullptr, .advanced = "Button9", .reprint = "Button8",
    .leave = "Button10", .documentsGroup = "GroupBox1"};

} // namespace

// The steps run in this order because each one uses parts the earlier ones create. The layout
// places the built fields, the menus need the lines grid, and connectParts and connectKeys use the
// history page. The line buttons start hidden.
LossAndSurplusWindow::LossAndSurplusWindow(Context &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("Fspbs"));
    setWindowTitle(QStringLiteral("商品报损/报溢"));
    buildParts();
    buildLayout();
    buildMenus();
    buildHistory();
    connectParts();
    connectKeys();
    m_lines->setButtonsShown(false);
}

LossAndSurplusWindow::~LossAndSurplusWindow() = default;

void LossAndSurplusWindow::buildParts()
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControl1"));
    auto *entry = new QWidget(m_tabs);
    entry->setObjectName(QStringLiteral("TabSheet1"));
    m_tabs->addTab(entry, QStringLiteral("报损/报溢"));

    m_type = new ChoiceField(ChoiceField::List, entry);
    m_type->setObjectName(QStringLiteral("Edit1"));
    m_type->comboBox()->setObjectName(QStringLiteral("ComboBox1"));
    // The choice ids 0 and 1 are the indexes that kindAt and indexOf convert.
    m_type->setChoices({{LossReportSave::kindName(DocumentKind::Loss), 0},
                        {LossReportSave::kindName(DocumentKind::Surplus), 1}});
    m_header = new DocumentHeader(m_context, HeaderNames, entry);
    m_handler = new HandlerField(m_context, QStringLiteral("spbs"), "Edit4", "ComboBox3", entry);
    m_remark = new QLineEdit(entry);
    m_remark->setObjectName(QStringLiteral("Edit5"));
    // The loss kind's remark length limits the field for both kinds.
    limitLength({{m_remark, LossReportSave::fields(DocumentKind::Loss).remark}});
    // Kept in a member so showKind can change the caption with the kind.
    m_dateCaption = caption(QStringLiteral("报损日期："), entry, "Label6");

    m_pickButton = addPushButton(entry, nullptr, "Button3", QStringLiteral("添加商品(F2)"));
    m_editButton = addPushButton(entry, nullptr, "Button4", QStringLiteral("修改商品(F3)"));
    m_deleteButton = addPushButton(entry, nullptr, "Button5", QStringLiteral("删除商品(F4)"));
    m_printButton = addPushButton(entry, nullptr, "Button6", QStringLiteral("打印单据(F8)"));
    m_saveButton = addPushButton(entry, nullptr, "Button1", QStringLiteral("确定(F5)"));
    m_leaveButton = addPushButton(entry, nullptr, "Button2", QStringLiteral("退出(F6)"));

    // Created for the kind at construction; showKind later sets the lines to m_kind.
    m_lines = new DocumentLines(m_context, m_kind, "dxDBGrid1", QStringLiteral("zje"), entry);
    m_lines->setLineButtons({m_editButton, m_deleteButton, m_printButton});
    m_lines->setItemLayout(GoodsItemDialog::Layout::StockMoveLine);
    showRemarkColumn();
    // A changed line's dialog shows its remark with the quantity.
    m_lines->setEditSetup([this](GoodsItemDialog &dlg, const QueryModel &lines, int row) {
        dlg.setRemarkVisible(true);
        dlg.setRemark(lines.text(row, LossLines::remarkField(m_kind)));
    });
    // After an edit, focus goes to the warehouse field.
    m_lines->setFocusAfterEdit(m_header->warehouse());
}

void LossAndSurplusWindow::buildHistory()
{
    Database &db = m_context.db();
    StockHistoryPage::Source source;
    // Each source maps the history's type index to a kind with kindAt. The lambdas hold the
    // database by reference, so the context's database must outlive the page.
    source.documents = [&db](int kind, const StockHistoryFilter &f) { return LossHistory::documents(db, kindAt(kind), f); };
    source.lines = [&db](int kind, const QString &number) { return LossHistory::lines(db, kindAt(kind), number); };
    source.summary = [&db](int kind, const StockHistoryFilter &f) { return LossHistory::summary(db, kindAt(kind), f); };
    // Goods lines take only the period's from and to dates from the filter.
    source.goodsLines = [&db](int kind, const QString &goods, const StockHistoryFilter &f) {
        return LossHistory::goodsLines(db, kindAt(kind), goods, f.from, f.to);
    };
    source.detail = [&db](int kind, const StockHistoryFilter &f) { return LossHistory::detail(db, kindAt(kind), f); };
    // The kinds are passed loss first, so history index 0 is loss and 1 is surplus, as kindAt
    // expects.
    m_history = new StockHistoryPage(m_context, HistoryNames,
                                     {historyKind(DocumentKind::Loss), historyKind(DocumentKind::Surplus)},
                                     std::move(source), m_tabs);
    m_history->setObjectName(QStringLiteral("TabSheet2"));
    m_tabs->addTab(m_history, QStringLiteral("报损/报溢查询"));
}

void LossAndSurplusWindow::tabChanged(int index)
{
    // Focus follows the tab: it goes to the history's type list, or to the entry's type field.
    if (index == 1) {
        // The history takes the entry's kind, its lists closed.
        m_history->setKind(indexOf(m_kind));
        m_history->typeList()->setFocus(Qt::OtherFocusReason);
    } else {
        m_type->setFocus(Qt::OtherFocusReason);
    }
}

// F2 runs the query on the history tab and adds goods on the entry tab.
void LossAndSurplusWindow::pressF2()
{
    if (m_tabs->currentWidget() == m_history)
        m_history->query();
    else
        openPicker();
}

void LossAndSurplusWindow::buildLayout()
{
    // Tab 0 is the entry page created in buildParts.
    QWidget *entry = m_tabs->widget(0);
    auto *fields = new QGridLayout;
    fields->addWidget(caption(QStringLiteral("单据类型："), entry, "Label4"), 0, 0);
    fields->addWidget(m_type, 0, 1);
    fields->addWidget(caption(QStringLiteral("仓库名称："), entry, "Label5"), 0, 2);
    fields->addWidget(m_header->warehouse(), 0, 3);
    fields->addWidget(m_dateCaption, 0, 4);
    fields->addWidget(m_header->dateField(), 0, 5);
    fields->addWidget(caption(QStringLiteral("经办人："), entry, "Label7"), 1, 0);
    fields->addWidget(m_handler, 1, 1);
    fields->addWidget(caption(QStringLiteral("备注："), entry, "Label8"), 1, 2);
    // The remark spans the three columns from the warehouse's to the date's.
    fields->addWidget(m_remark, 1, 3, 1, 3);
    // Only the field columns stretch; the caption columns keep their size.
    for (int c : {1, 3, 5})
        fields->setColumnStretch(c, 1);

    auto *bar = new QHBoxLayout;
    for (QPushButton *b : {m_pickButton, m_editButton, m_deleteButton, m_printButton})
        bar->addWidget(b);
    bar->addStretch();
    bar->addWidget(m_saveButton);
    bar->addWidget(m_leaveButton);

    auto *layout = new QVBoxLayout(entry);
    m_header->addTitle(layout, LossReportSave::kindName(m_kind), "Label1", "Label2");
    // showKind writes m_title, so this lookup relies on addTitle creating a QLabel named Label1
    // inside the entry page.
    m_title = entry->findChild<QLabel *>(QStringLiteral("Label1"));
    layout->addLayout(fields);
    layout->addLayout(bar);
    layout->addWidget(m_lines->grid(), 1);

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(m_tabs);
    resize(760, 520);
}

LineButtons LossAndSurplusWindow::lineButtons() const
{
    return {.pick = m_pickButton, .edit = m_editButton, .remove = m_deleteButton, .print = m_printButton};
}

void LossAndSurplusWindow::buildMenus()
{
    // The same commands serve the print menu and the lines' context menu.
    const DocumentCommands commands{.add = [this] { openPicker(); },
                                    .edit = [this] { editLine(); },
                                    .remove = [this] { deleteLine(); },
                                    .print = [this] { print(); },
                                    .preview = [this] { preview(); }};
    m_printMenu = DocumentMenus::printMenu(this, {}, commands);
    const LineButtons buttons = lineButtons();
    m_lines->grid()->setContextMenu(DocumentMenus::linesMenu(this, {}, commands, &buttons));
}

void LossAndSurplusWindow::connectParts()
{
    Database &db = m_context.db();
    // The lines shown are those of this kind, operator and current number that are also in
    // m_ownLines.
    m_lines->setRows([this, &db] {
        return OpenLines::select(db, m_kind, m_context.session().czyName, number(), m_ownLines);
    });
    // When a date change gives a new number, the shown lines move to it. The window then re-reads
    // them and empties the remark.
    m_header->setRenumber([this, &db](const QDate &date) {
        return OpenLines::renumber(db, m_kind, m_context.session(), number(), date, lineIds());
    });
    connect(m_header, &DocumentHeader::renumbered, this, [this] {
        reloadLines();
        m_remark->clear();
    });
    // The chosen entry's id, 0 or 1, goes to switchKind, which may set the old choice back.
    connect(m_type, &ChoiceField::chosen, this, [this](const QString &, const QVariant &id) { switchKind(id); });
    connect(m_lines, &DocumentLines::emptyListActivated, this, &LossAndSurplusWindow::openPicker);
    connect(m_pickButton, &QPushButton::clicked, this, &LossAndSurplusWindow::openPicker);
    connect(m_editButton, &QPushButton::clicked, this, &LossAndSurplusWindow::editLine);
    connect(m_deleteButton, &QPushButton::clicked, this, &LossAndSurplusWindow::deleteLine);
    connect(m_printButton, &QPushButton::clicked, this, &LossAndSurplusWindow::showPrintMenu);
    connect(m_saveButton, &QPushButton::clicked, this, [this] { save(); });
    // close() reaches the overridden reject() through QDialog's close event, so leaving asks the
    // close question.
    connect(m_leaveButton, &QPushButton::clicked, this, &LossAndSurplusWindow::close);
    connect(m_history, &StockHistoryPage::leaveClicked, this, &LossAndSurplusWindow::close);
    connect(m_tabs, &QTabWidget::currentChanged, this, &LossAndSurplusWindow::tabChanged);
}

void LossAndSurplusWindow::connectKeys()
{
    // F2 depends on the tab shown. F5, F6 and F8 do the same as the save, leave and print buttons.
    addShortcut(this, Qt::Key_F2, this, &LossAndSurplusWindow::pressF2);
    addShortcut(this, Qt::Key_F3, this, &LossAndSurplusWindow::editLine);
    addShortcut(this, Qt::Key_F4, this, &LossAndSurplusWindow::deleteLine);
    addShortcut(this, Qt::Key_F5, [this] { save(); });
    addShortcut(this, Qt::Key_F6, [this] { close(); });
    addShortcut(this, Qt::Key_F8, this, &LossAndSurplusWindow::showPrintMenu);

    // Enter moves from type to warehouse to date. From the date it opens the picker when there are
    // no lines and otherwise moves to the handler; from the handler it moves to the remark.
    auto *enter = new EnterMovesFocus(this);
    enter->setNext(m_type, m_header->warehouse());
    enter->setNext(m_header->warehouse(), m_header->dateField());
    enter->setAction(m_header->dateField(), [this] {
        if (lineCount() == 0)
            openPicker();
        else
            m_handler->setFocus(Qt::OtherFocusReason);
    });
    enter->setNext(m_handler, m_remark);
    // The history page's own Enter steps are added to the same handler.
    m_history->routeEnter(enter);
}

void LossAndSurplusWindow::prepare()
{
    // Each preparation starts over as a loss report dated today.
    Database &db = m_context.db();
    const QDate today = QDate::currentDate();
    m_kind = DocumentKind::Loss;
    m_type->setCurrent(LossReportSave::kindName(m_kind), indexOf(m_kind));
    // The number comes from the loss series for today and the operator's code.
    m_header->setNumber(DocumentNumbering::next(db, numberKind(m_kind), today, m_context.session().czyCode));
    m_header->fillWarehouses();
    // No warehouse is chosen for a loss or surplus report.
    m_header->warehouse()->setCurrent(QString(), QVariant());
    // Every handler but the system's, in the staff table's order.
    QList<ChoiceField::Choice> staff;
    for (const StaffRow &s : Staff(db).all())
        staff.append({s.name, s.id});
    // The second argument turns a handler id into a choice through DocumentDefaults, or into
    // nothing when no such handler is found.
    m_handler->fill(staff, [&db](qint64 id) -> std::optional<ChoiceField::Choice> {
        if (const auto h = DocumentDefaults::handler(db, id))
            return ChoiceField::Choice{h->name, h->id};
        return std::nullopt;
    });
    m_header->setDate(today);
    // The history's period defaults to the month up to today.
    m_history->setPeriod(today.addMonths(-1), today);
    m_tabs->setCurrentIndex(0);
    showKind();
    // Lines left under the number by an earlier visit come back; F3 and F4
    // act on them although their buttons stay hidden until goods are added.
    m_ownLines = OpenLines::ids(db, m_kind, m_context.session().czyName, number());
    reloadLines();
}

QString LossAndSurplusWindow::number() const { return m_header->number(); }

QList<qint64> LossAndSurplusWindow::lineIds() const { return m_lines->ids(); }

int LossAndSurplusWindow::lineCount() const { return m_lines->count(); }

// The window is centred each time it is shown, then focus goes to the type field.
void LossAndSurplusWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOnScreen(this, 40);
    m_type->setFocus(Qt::OtherFocusReason);
}

// select filters by m_ownLines, so a reload can shrink the set but never add to it. openPicker
// adds its ids before reloading, and the renumbering steps set m_ownLines before they do.
void LossAndSurplusWindow::reloadLines()
{
    m_lines->reload();
    // Lines saved or removed elsewhere meanwhile are no longer this window's.
    m_ownLines = lineIds();
}

void LossAndSurplusWindow::showRemarkColumn()
{
    // The lines carry a remark of their own, in the kind's column, in place
    // of price and amount (kept hidden).
    m_lines->setColumns({
        GridColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 160).count(QStringLiteral("共#种商品")),
        GridColumn(QStringLiteral("dw"), QStringLiteral("单位"), 50),
        GridColumn(QStringLiteral("ggxh"), QStringLiteral("规格型号"), 90),
        GridColumn(QStringLiteral("ys"), QStringLiteral("颜色"), 50),
        GridColumn(QStringLiteral("sl"), QStringLiteral("数量"), 60).quantity().sum(),
        GridColumn(LossLines::remarkField(m_kind), QStringLiteral("备注"), 160),
        GridColumn(QStringLiteral("dj"), QStringLiteral("成本价"), 70).amount().hidden(),
        GridColumn(QStringLiteral("zje"), QStringLiteral("总金额"), 90).amount().hidden(),
    });
}

// Brings the title, date caption, the lines' kind and the remark column in line with m_kind.
// prepare and switchKind call it after they set the kind.
void LossAndSurplusWindow::showKind()
{
    const QString name = LossReportSave::kindName(m_kind);
    m_title->setText(name);
    m_dateCaption->setText(m_kind == DocumentKind::Surplus ? QStringLiteral("报溢日期：")
                                                           : QStringLiteral("报损日期："));
    m_lines->setKind(m_kind);
    showRemarkColumn();
}

// --- Kind switch --------------------------------------------------------------

void LossAndSurplusWindow::restoreTypeField()
{
    // The choice field already shows the entry picked, so after every switch, whether done or
    // cancelled, it is set back to m_kind's name and index.
    m_type->setCurrent(LossReportSave::kindName(m_kind), indexOf(m_kind));
}

// Deletes this window's open lines. On failure it shows the message, re-reads the lines and
// returns false so the caller stays where it is.
bool LossAndSurplusWindow::discardLines()
{
    try {
        OpenLines::discard(m_context.db(), m_kind, m_context.session().czyName, lineIds());
        return true;
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        reloadLines();
        return false;
    }
}

// Example: a loss report has 3 lines and surplus is chosen. Yes saves the loss report first, No
// discards the 3 lines, and anything else keeps the loss kind. Only after that does m_kind change.
// Without lines the switch happens at once, and choosing the kind already shown does nothing.
void LossAndSurplusWindow::switchKind(const QVariant &index)
{
    const DocumentKind chosen = kindAt(index.toInt());
    if (chosen == m_kind)
        return;
    if (lineCount() > 0) {
        switch (Messages::closeQuestion(this, CloseQuestion)) {
        case QMessageBox::Yes:
            // The old kind's document is saved; declined or refused, the
            // window stays on it with its lines.
            if (save() != SaveOutcome::Saved) {
                restoreTypeField();
                return;
            }
            break;
        case QMessageBox::No:
            if (!discardLines()) {
                restoreTypeField();
                return;
            }
            break;
        default:
            restoreTypeField();
            return;
        }
    }
    m_kind = chosen;
    restoreTypeField();
    showKind();
    // The warehouse text is emptied while its current id is passed back unchanged.
    m_header->warehouse()->setCurrent(QString(), m_header->warehouse()->currentId());
    // The new document is numbered for the date the field shows.
    try {
        m_header->setNumber(
            DocumentNumbering::next(m_context.db(), numberKind(m_kind), m_header->date(), m_context.session().czyCode));
        // Lines already open under the new number for this operator come back.
        m_ownLines = OpenLines::ids(m_context.db(), m_kind, m_context.session().czyName, number());
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        m_ownLines.clear();
    }
    reloadLines();
    // The edit button shows only when such lines came back; delete and print stay hidden.
    m_editButton->setVisible(lineCount() > 0);
    m_deleteButton->hide();
    m_printButton->hide();
}

// --- Lines ----------------------------------------------------------------------

void LossAndSurplusWindow::openPicker()
{
    // The loss picker or the surplus picker, by the kind being entered.
    StockPickerInput input;
    // The picker works on the current number. Its new line ids join m_ownLines before the reload
    // so they are shown, and any number it returns replaces the header's.
    input.number = number();
    const StockPickerOutcome outcome = StockPickers::pick(this, m_context, m_kind, input);
    m_ownLines += outcome.lineIds;
    if (!outcome.number.isEmpty())
        m_header->setNumber(outcome.number);
    reloadLines();
    // The line buttons appear only when the picker was confirmed.
    if (outcome.confirmed)
        m_lines->setButtonsShown(true);
    m_lines->grid()->setFocus(Qt::OtherFocusReason);
}

void LossAndSurplusWindow::editLine() { m_lines->editLine(); }

void LossAndSurplusWindow::deleteLine() { m_lines->deleteLine(); }

// --- Save -----------------------------------------------------------------------

LossReport LossAndSurplusWindow::report() const
{
    // Collects the header fields and the ids of the lines shown, for both saving and printing.
    LossReport r;
    r.kind = m_kind;
    r.number = number();
    r.lineIds = lineIds();
    r.warehouseName = m_header->warehouse()->text();
    r.warehouseId = m_header->warehouseId();
    r.handlerName = m_handler->text();
    r.handlerId = m_handler->handlerId();
    r.date = m_header->date();
    r.remark = m_remark->text();
    return r;
}

QWidget *LossAndSurplusWindow::fieldOf(DocumentField field) const
{
    // Maps an input error's field to the widget to focus; any other field falls back to the type
    // field.
    switch (field) {
    case DocumentField::Warehouse:
        return m_header->warehouse();
    case DocumentField::Handler:
        return m_handler;
    case DocumentField::Remark:
        return m_remark;
    default:
        return m_type;
    }
}

LossAndSurplusWindow::SaveOutcome LossAndSurplusWindow::save()
{
    // The engine asks its questions through these two: a review dialog and a save confirmation.
    LossReportQuestions questions;
    questions.review = [this](const LossReview &review) { return LossReviewDialog::ask(this, review); };
    questions.confirm = [this] { return Messages::confirmSave(this, LossReportSave::Confirmation); };
    LossReportResult result;
    // An input error ends as Refused, with the widget to focus found by fieldOf. The options
    // re-read the lines on failure and name the warehouse field.
    if (saveRefused<DocumentInputError>(
            this, [&] { result = LossReportSave::save(m_context.db(), m_context.session(), report(), questions); },
            [this](const DocumentInputError &e) { return fieldOf(e.field()); },
            {.failed = [this] { reloadLines(); }, .field = m_header->warehouse()}))
        return SaveOutcome::Refused;
    // Any other result leaves the report as it is, with focus on the lines, and the caller treats
    // it as not saved.
    if (result.outcome != LossReportResult::Saved) {
        m_lines->grid()->setFocus(Qt::OtherFocusReason);
        return SaveOutcome::Declined;
    }
    // The next document is started before the popup notice shows.
    startNextDocument();
    PopupNotice::show(this);
    return SaveOutcome::Saved;
}

void LossAndSurplusWindow::startNextDocument()
{
    // Kind, warehouse and handler stay.
    const QDate today = QDate::currentDate();
    // The date goes back to today, the remark is cleared, the line buttons are hidden, and a new
    // number is drawn for today.
    m_header->setDate(today);
    m_remark->clear();
    m_lines->setButtonsShown(false);
    try {
        m_header->setNumber(
            DocumentNumbering::next(m_context.db(), numberKind(m_kind), today, m_context.session().czyCode));
        m_ownLines = OpenLines::ids(m_context.db(), m_kind, m_context.session().czyName, number());
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        m_ownLines.clear();
    }
    reloadLines();
}

// --- Printing -------------------------------------------------------------------

std::optional<report::Report> LossAndSurplusWindow::printout()
{
    // The header checks run first; a failing field gets focus and nothing is printed.
    const LossReport r = report();
    try {
        LossReportSave::checkHeader(r);
    } catch (const DocumentInputError &e) {
        Messages::info(this, e.message());
        fieldOf(e.field())->setFocus(Qt::OtherFocusReason);
        return std::nullopt;
    }
    LossPrintout p;
    p.kind = m_kind;
    p.number = number();
    p.warehouseName = r.warehouseName;
    // The date is printed as the field shows it, not re-formatted from the QDate.
    p.dateText = m_header->dateField()->text();
    p.remark = r.remark;
    p.handlerName = r.handlerName;
    // The operator printed is the session's, which may differ from the handler.
    p.operatorName = m_context.session().czyName;
    p.lineIds = r.lineIds;
    try {
        // The printout is built from the lines by id. An engine error is shown and gives no
        // printout.
        return LossPrint::build(m_context.db(), m_context.folder(), p);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return std::nullopt;
    }
}

// Preview and print both go through printout(), so both stop on the same header errors.
void LossAndSurplusWindow::preview()
{
    if (const auto r = printout())
        ReportPreview::preview(this, *r);
}

void LossAndSurplusWindow::print()
{
    if (const auto r = printout())
        ReportPreview::printDirect(this, *r);
}

// The print menu pops up with the line buttons passed along.
void LossAndSurplusWindow::showPrintMenu() { DocumentMenus::popUpPrintMenu(m_printMenu, lineButtons()); }

// --- Closing --------------------------------------------------------------------

void LossAndSurplusWindow::reject()
{
    // With lines, the entry tab is shown first so the user sees them while answering. Without
    // lines the window closes at once.
    if (lineCount() > 0) {
        m_tabs->setCurrentIndex(0);
        switch (Messages::closeQuestion(this, CloseQuestion)) {
        case QMessageBox::Yes:
            // Closed only when saved: declined or refused, the window stays
            // with its lines.
            if (save() != SaveOutcome::Saved)
                return;
            break;
        case QMessageBox::No:
            if (!discardLines())
                return;
            break;
        default:
            return;
        }
    }
    QDialog::reject();
}

} // namespace lcjxc

/*
 * Implements the stock transfer dialog: an entry tab where a transfer is built from header fields
 * and goods lines, and a history tab. Before saving, lines exist as open lines selected by kind,
 * operator name and the header number, and m_ownLines holds the ids this window counts as its own.
 * The constructor leaves the choices and number empty; prepare() draws a number, fills the
 * warehouse and handler choices, and loads the lines. Saving goes through TransferSave, and an
 * input error focuses the field it names; a saved transfer resets the tab for the next one.
 * Closing while lines exist asks whether to save them or discard them.
 */
#include "transferwindow.h"

#include "app/common/choicefield.h"
#include "app/common/datagrid.h"
#include "app/common/entermovesfocus.h"
#include "app/common/gridcolumn.h"
#include "app/common/messages.h"
#include "app/common/popupnotice.h"
#include "app/common/reportpreview.h"
#include "app/common/shortcuts.h"
#include "app/common/textlimits.h"
#include "app/common/windowparts.h"
#include "app/documents/documentheader.h"
#include "app/documents/documentcommands.h"
#include "app/documents/documentlines.h"
#include "app/inventory/stockpickers.h"
#include "app/inventory/transferhistorytab.h"
#include "engine/documents/documentsave.h"
#include "engine/documents/numbering.h"
#include "engine/documents/openlines.h"
#include "engine/inventory/transferprint.h"
#include "engine/inventory/transfersave.h"
#include "engine/masterdata/staff.h"
#include "engine/masterdata/warehouses.h"
#include "engine/shell/context.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// This is asked by reject() only when the entry tab has lines.
const QString CloseQuestion = QStringLiteral("当前单据还未保存是否保存?");

QLabel *caption(const QString &text, QWidget *parent, const char *name)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// The source warehouse is the header's warehouse field.
const DocumentHeaderNames HeaderNames{.number = "Label3", .warehouse = "Edit1", .warehouseList = "ComboBox1",
                                      .date = "Edit3", .datePicker = "DateTimePicker1"};

} // namespace

TransferWindow::TransferWindow(Context &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("Fkcdb"));
    setWindowTitle(QStringLiteral("库存调拨"));
    buildParts();
    buildLayout();
    connectParts();
    connectKeys();
    // The line buttons stay hidden until lines exist; prepare, openPicker and the save hooks
    // switch them.
    m_lines->setButtonsShown(false);
}

TransferWindow::~TransferWindow() = default;

void TransferWindow::buildParts()
{
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    auto *entry = new QWidget(m_pages);
    entry->setObjectName(QStringLiteral("TabSheet1"));
    m_pages->addTab(entry, QStringLiteral("库存调拨单"));

    // The header holds the number, the source warehouse and the date; the destination is a
    // separate list field.
    m_header = new DocumentHeader(m_context, HeaderNames, entry);
    m_destination = new ChoiceField(ChoiceField::List, entry);
    m_destination->setObjectName(QStringLiteral("Edit2"));
    m_destination->comboBox()->setObjectName(QStringLiteral("ComboBox2"));
    m_handler = new HandlerField(m_context, QStringLiteral("ckdb"), "Edit4", "ComboBox3", entry);
    m_remark = new QLineEdit(entry);
    m_remark->setObjectName(QStringLiteral("Edit5"));
    // The remark is limited to the length of the field TransferSave writes it to.
    limitLength({{m_remark, TransferSave::remarkField()}});
    m_pickButton = addPushButton(entry, nullptr, "Button3", QStringLiteral("添加商品(F2)"));
    m_editButton = addPushButton(entry, nullptr, "Button4", QStringLiteral("修改商品(F3)"));
    m_deleteButton = addPushButton(entry, nullptr, "Button5", QStringLiteral("删除商品(F4)"));
    m_printButton = addPushButton(entry, nullptr, "Button6", QStringLiteral("打印单据(F8)"));
    m_lines = new DocumentLines(m_context, DocumentKind::Transfer, "DBGridEh1", QStringLiteral("sl"), entry);
    m_lines->grid()->setColumns({
        GridColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 180).count(QStringLiteral("共#种商品")),
        GridColumn(QStringLiteral("dw"), QStringLiteral("单位"), 60),
        GridColumn(QStringLiteral("ggxh"), QStringLiteral("规格型号"), 110),
        GridColumn(QStringLiteral("ys"), QStringLiteral("颜色"), 60),
        GridColumn(QStringLiteral("sl"), QStringLiteral("数量"), 80).quantity().sum(),
    });
    // The pick button is not among the buttons that setButtonsShown hides, so adding goods stays
    // possible with no lines.
    m_lines->setLineButtons({m_editButton, m_deleteButton, m_printButton});
    m_lines->setItemLayout(GoodsItemDialog::Layout::StockMoveLine);
    // After a line is edited, focus returns to the source warehouse.
    m_lines->setFocusAfterEdit(m_header->warehouse());
    m_history = new TransferHistoryTab(m_context, m_pages);
    m_pages->addTab(m_history, QStringLiteral("库存调拨情况"));
    m_save = addPushButton(this, nullptr, "Button1", QStringLiteral("确定(F5)"));
    m_leave = addPushButton(this, nullptr, "Button2", QStringLiteral("退出(F6)"));
}

void TransferWindow::buildLayout()
{
    QWidget *entry = m_pages->widget(0);
    auto *fields = new QGridLayout;
    fields->addWidget(caption(QStringLiteral("调出仓库："), entry, "Label4"), 0, 0);
    fields->addWidget(m_header->warehouse(), 0, 1);
    fields->addWidget(caption(QStringLiteral("调入仓库："), entry, "Label5"), 0, 2);
    fields->addWidget(m_destination, 0, 3);
    fields->addWidget(caption(QStringLiteral("调拨日期："), entry, "Label6"), 0, 4);
    fields->addWidget(m_header->dateField(), 0, 5);
    fields->addWidget(caption(QStringLiteral("经办人："), entry, "Label10"), 1, 0);
    fields->addWidget(m_handler, 1, 1);
    fields->addWidget(caption(QStringLiteral("备注："), entry, "Label11"), 1, 2);
    // The remark spans columns 3 to 5, under the destination and the date.
    fields->addWidget(m_remark, 1, 3, 1, 3);
    // Only the field columns stretch, so the captions keep their width.
    for (int c : {1, 3, 5})
        fields->setColumnStretch(c, 1);

    auto *bar = new QHBoxLayout;
    for (QPushButton *b : {m_pickButton, m_editButton, m_deleteButton, m_printButton})
        bar->addWidget(b);
    bar->addStretch();

    auto *entryLayout = new QVBoxLayout(entry);
    m_header->addTitle(entryLayout, QStringLiteral("库存调拨单"), "Label1", "Label2");
    m_header->numberLabel()->setStyleSheet(QStringLiteral("color: red;"));
    entryLayout->addLayout(fields);
    entryLayout->addLayout(bar);
    entryLayout->addWidget(m_lines->grid(), 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_leave);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);
    resize(760, 520);

    // The print menu and the grid's context menu share these commands with the buttons and keys,
    // so every route ends in the same methods.
    const DocumentCommands commands{.add = [this] { openPicker(); },
                                    .edit = [this] { editLine(); },
                                    .remove = [this] { deleteLine(); },
                                    .print = [this] { printTransfer(); },
                                    .preview = [this] { previewTransfer(); }};
    m_printMenu = DocumentMenus::printMenu(this, {"PopupMenu2", "N7", "N8"}, commands);
    const LineButtons shownWith = lineButtons();
    m_lines->grid()->setContextMenu(DocumentMenus::linesMenu(this, {}, commands, &shownWith));
}

LineButtons TransferWindow::lineButtons() const
{
    return {.pick = m_pickButton, .edit = m_editButton, .remove = m_deleteButton, .print = m_printButton};
}

void TransferWindow::connectParts()
{
    Database &db = m_context.db();
    // number() is read on every reload, so after a renumber the grid selects lines under the new
    // number, together with m_ownLines.
    m_lines->setRows([this, &db] {
        return OpenLines::select(db, DocumentKind::Transfer, m_context.session().czyName, number(), m_ownLines);
    });
    // When the date changes, the header asks OpenLines to move the current line ids to the number
    // for that date; the renumbered signal then reloads the grid.
    m_header->setRenumber([this, &db](const QDate &date) {
        return OpenLines::renumber(db, DocumentKind::Transfer, m_context.session(), number(), date, lineIds());
    });
    connect(m_header, &DocumentHeader::renumbered, this, [this] { m_lines->reload(); });
    connect(m_lines, &DocumentLines::emptyListActivated, this, &TransferWindow::openPicker);
    connect(m_pickButton, &QPushButton::clicked, this, &TransferWindow::openPicker);
    connect(m_editButton, &QPushButton::clicked, this, &TransferWindow::editLine);
    connect(m_deleteButton, &QPushButton::clicked, this, &TransferWindow::deleteLine);
    connect(m_printButton, &QPushButton::clicked, this, &TransferWindow::showPrintMenu);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_leave, &QPushButton::clicked, this, &TransferWindow::close);
    connect(m_history, &TransferHistoryTab::leaveRequested, this, &TransferWindow::close);
    connect(m_pages, &QTabWidget::currentChanged, this, &TransferWindow::pageChanged);
}

// closeDocuments runs on every tab change, including a change to the entry tab.
void TransferWindow::pageChanged(int index)
{
    // Showing the history queries it; leaving it closes its documents.
    m_history->closeDocuments();
    if (m_pages->widget(index) == m_history)
        m_history->query();
}

void TransferWindow::showHistory(const QDate &from, const QDate &to)
{
    m_history->setPeriod(from, to);
    {
        // The blocker keeps currentChanged from reaching pageChanged, which would run a full query
        // and possibly its no-records box. listDocuments then shows the documents alone.
        const QSignalBlocker quiet(m_pages);
        m_pages->setCurrentWidget(m_history);
    }
    m_history->listDocuments();
}

void TransferWindow::connectKeys()
{
    addShortcut(this, Qt::Key_F2, [this] {
        // The entry tab's key; the history queries with it.
        if (m_pages->currentWidget() == m_history)
            m_history->query();
        else
            openPicker();
    });
    addShortcut(this, Qt::Key_F3, this, &TransferWindow::editLine);
    addShortcut(this, Qt::Key_F4, this, &TransferWindow::deleteLine);
    addShortcut(this, Qt::Key_F5, [this] { save(); });
    addShortcut(this, Qt::Key_F6, [this] { close(); });
    addShortcut(this, Qt::Key_F8, this, &TransferWindow::showPrintMenu);

    auto *enter = new EnterMovesFocus(this);
    enter->setNext(m_header->warehouse(), m_destination);
    enter->setNext(m_destination, m_header->dateField());
    // Enter in the date field opens the picker while there are no lines, and otherwise moves to
    // the handler; the chain ends at the remark.
    enter->setAction(m_header->dateField(), [this] {
        if (lineCount() == 0)
            openPicker();
        else
            m_handler->setFocus(Qt::OtherFocusReason);
    });
    enter->setNext(m_handler, m_remark);
}

void TransferWindow::prepare()
{
    Database &db = m_context.db();
    const QDate today = QDate::currentDate();
    // The number comes from DocumentNumbering for the DB kind, today's date and the operator's
    // code.
    m_header->setNumber(DocumentNumbering::next(db, NumberKind::DB, today, m_context.session().czyCode));
    // Every warehouse on both sides, none chosen.
    QList<ChoiceField::Choice> warehouses;
    for (const Warehouse &w : Warehouses::all(db))
        warehouses.append({w.ckmc, w.id});
    m_header->warehouse()->setChoices(warehouses);
    m_header->warehouse()->setCurrent(QString(), QVariant());
    m_destination->setChoices(warehouses);
    m_destination->setCurrent(QString(), QVariant());
    QList<ChoiceField::Choice> staff;
    const Staff members(db);
    for (const StaffRow &s : members.all())
        staff.append({s.name, s.id});
    // The handler field gets the staff list together with a lookup by id that maps a missing id to
    // nothing.
    m_handler->fill(staff, [&members](qint64 id) -> std::optional<ChoiceField::Choice> {
        if (const auto s = members.find(id))
            return ChoiceField::Choice{s->name, s->id};
        return std::nullopt;
    });
    m_header->setDate(today);
    // These are the ids already open under this operator and number; reloadLines then sets
    // m_ownLines to the ids the grid actually shows.
    m_ownLines = OpenLines::ids(db, DocumentKind::Transfer, m_context.session().czyName, number());
    reloadLines();
    // Lines already open when the window is prepared bring the line buttons back.
    m_lines->setButtonsShown(lineCount() > 0);
    m_pages->setCurrentIndex(0);
}

QString TransferWindow::number() const { return m_header->number(); }

int TransferWindow::lineCount() const { return m_lines->count(); }

QList<qint64> TransferWindow::lineIds() const { return m_lines->ids(); }

void TransferWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // screen() can be null, in which case the window is not moved; otherwise it is centred 40
    // pixels above the middle of the available area.
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center() - QPoint(0, 40));
    }
}

void TransferWindow::reloadLines()
{
    m_lines->reload();
    // Lines saved or removed elsewhere meanwhile are no longer this window's.
    m_ownLines = lineIds();
}

// --- Lines ------------------------------------------------------------------

void TransferWindow::openPicker()
{
    StockPickerInput input;
    input.number = number();
    const StockPickerOutcome picked = StockPickers::pick(this, m_context, DocumentKind::Transfer, input);
    // The picker returns the ids it added and possibly a new number; an empty number keeps the
    // current one.
    m_ownLines += picked.lineIds;
    if (!picked.number.isEmpty())
        m_header->setNumber(picked.number);
    reloadLines();
    if (picked.confirmed)
        m_lines->setButtonsShown(true);
    // With lines, focus goes back to the source warehouse; with none, it goes to the pick button.
    if (lineCount() > 0)
        m_header->warehouse()->setFocus(Qt::OtherFocusReason);
    else
        m_pickButton->setFocus(Qt::OtherFocusReason);
}

void TransferWindow::editLine() { m_lines->editLine(); }

void TransferWindow::deleteLine()
{
    m_lines->deleteLine();
    // m_ownLines is resynced so that a deleted id stops counting as this window's.
    m_ownLines = lineIds();
}

// --- Save -------------------------------------------------------------------

QWidget *TransferWindow::fieldOf(TransferField field) const
{
    // Source, and any value not listed, falls through to the header's warehouse field.
    switch (field) {
    case TransferField::Destination:
        return m_destination;
    case TransferField::Handler:
        return m_handler;
    case TransferField::Source:
        break;
    }
    return m_header->warehouse();
}

Transfer TransferWindow::transfer() const
{
    Transfer t;
    t.number = number();
    t.lineIds = lineIds();
    t.sourceName = m_header->warehouse()->text();
    t.sourceId = m_header->warehouseId();
    t.destinationName = m_destination->text();
    // An unchosen destination has a null id, and QVariant().toInt() gives 0.
    t.destinationId = m_destination->currentId().toInt();
    t.handlerName = m_handler->text();
    t.handlerId = m_handler->handlerId();
    t.date = m_header->date();
    t.remark = m_remark->text();
    return t;
}

QWidget *TransferWindow::save()
{
    // Returns the field that saveRefused reports for a refusal, or null when it reports none.
    QWidget *field = nullptr;
    runSave(&field);
    return field;
}

TransferWindow::SaveOutcome TransferWindow::runSave(QWidget **field)
{
    TransferSaveResult result;
    // saveRefused runs the save lambda and maps a TransferInputError to its field. Its hooks are:
    // linesTaken reloads the lines and button visibility, failed renumbers, and field defaults to
    // the source warehouse.
    const bool refused = saveRefused<TransferInputError>(
        this,
        [&] {
            // TransferSave asks for confirmation through this callback before saving.
            result = TransferSave::save(m_context.db(), m_context.session(), transfer(),
                                        [this] { return Messages::confirmSave(this, TransferSave::Confirmation); });
        },
        [this](const TransferInputError &e) { return fieldOf(e.field()); },
        {.linesTaken =
             [this] {
                 reloadLines();
                 m_lines->setButtonsShown(lineCount() > 0);
             },
         .failed = [this] { renumberAfterRefusal(); },
         .field = m_header->warehouse()},
        field);
    if (refused)
        return SaveOutcome::Refused;
    // A result that is not saved, without any refusal, counts as declined; focus returns to the
    // lines grid.
    if (!result.saved) {
        m_lines->grid()->setFocus(Qt::OtherFocusReason);
        return SaveOutcome::Declined;
    }
    resetAfterSave();
    return SaveOutcome::Saved;
}

void TransferWindow::renumberAfterRefusal()
{
    // Another transfer may have taken the number meanwhile: the lines move
    // to the number the next save will get.
    try {
        // A failure here is ignored, and the current number and lines stay as they were.
        m_header->setNumber(OpenLines::renumber(m_context.db(), DocumentKind::Transfer, m_context.session(),
                                                number(), m_header->date(), lineIds()));
        m_lines->reload();
    } catch (const EngineError &) {
    }
}

void TransferWindow::resetAfterSave()
{
    // The next transfer, dated today; warehouses and handler stay.
    const QDate today = QDate::currentDate();
    m_header->setDate(today);
    try {
        m_header->setNumber(
            DocumentNumbering::next(m_context.db(), NumberKind::DB, today, m_context.session().czyCode));
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    m_remark->clear();
    // The saved transfer's lines are no longer this window's; the reload then shows whatever is
    // open under the new number.
    m_ownLines.clear();
    reloadLines();
    m_lines->setButtonsShown(false);
    PopupNotice::show(this);
}

// --- Printing ---------------------------------------------------------------

std::optional<report::Report> TransferWindow::printout(bool preview)
{
    const Transfer t = transfer();
    try {
        // The second argument is true for printing and false for a preview; a failed check shows
        // its message and focuses the field it names.
        TransferSave::checkHeader(t, !preview);
    } catch (const TransferInputError &e) {
        Messages::info(this, e.message());
        fieldOf(e.field())->setFocus(Qt::OtherFocusReason);
        return std::nullopt;
    }
    TransferPrintout p;
    p.number = number();
    p.sourceName = t.sourceName;
    p.destinationName = t.destinationName;
    // The date is taken as the field's text, as shown, not as a QDate.
    p.dateText = m_header->dateField()->text();
    p.remark = t.remark;
    p.handlerName = t.handlerName;
    // The operator printed is the session's operator, not a field of the window.
    p.operatorName = m_context.session().czyName;
    p.lineIds = t.lineIds;
    try {
        return TransferPrint::build(m_context.db(), m_context.folder(), p);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return std::nullopt;
    }
}

void TransferWindow::previewTransfer()
{
    if (const auto report = printout(true))
        ReportPreview::preview(this, *report);
}

void TransferWindow::printTransfer()
{
    if (const auto report = printout(false))
        ReportPreview::printDirect(this, *report);
}

// The print menu is popped up together with the current line buttons.
void TransferWindow::showPrintMenu() { DocumentMenus::popUpPrintMenu(m_printMenu, lineButtons()); }

// --- Closing ----------------------------------------------------------------

void TransferWindow::reject()
{
    // The entry tab is shown first so that the question refers to the lines in view.
    if (lineCount() > 0) {
        m_pages->setCurrentIndex(0);
        switch (Messages::closeQuestion(this, CloseQuestion)) {
        case QMessageBox::Yes: {
            QWidget *field = nullptr;
            // Closed only when saved: a save refused or declined keeps the
            // window with its lines.
            if (runSave(&field) != SaveOutcome::Saved)
                return;
            break;
        }
        case QMessageBox::No:
            try {
                // Choosing No discards this operator's open lines by id. If that fails, the
                // message is shown, the lines are reloaded, and the window stays open.
                OpenLines::discard(m_context.db(), DocumentKind::Transfer, m_context.session().czyName, lineIds());
            } catch (const EngineError &e) {
                Messages::info(this, e.message());
                reloadLines();
                return;
            }
            break;
        // Any other answer keeps the window open with its lines.
        default:
            return;
        }
    }
    // A window with no lines closes without asking.
    QDialog::reject();
}

} // namespace lcjxc

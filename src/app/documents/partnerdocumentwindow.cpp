/*
 * Builds and runs the shared body of a partner document window. The constructor makes the parts
 * from the setup, then lays them out, builds the menus and wires the signals and keys, in that
 * order. prepare() must follow before use: it gives the number, date and defaults, and records the
 * ids of lines already under the number. m_ownLines holds the line ids the window owns; the lines
 * query selects by it, and each reloadLines() resets it to the ids then listed. Picking, filling a
 * return and saving all end in a reload and showTotal(), so the amount due follows the lines.
 * runSave drives the subclass's saveDocument, renumbering after a refusal and resetting for the
 * next document after a save; reject() asks whether to save or discard the open lines before
 * closing.
 */
#include "partnerdocumentwindow.h"

#include "app/common/datagrid.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/numberedit.h"
#include "app/common/popupnotice.h"
#include "app/common/reportpreview.h"
#include "app/common/runningaccountopener.h"
#include "app/common/shortcuts.h"
#include "app/common/textlimits.h"
#include "app/common/windowparts.h"
#include "app/documents/documentcommands.h"
#include "app/documents/documentlines.h"
#include "app/documents/goodspicker.h"
#include "engine/documents/documentlists.h"
#include "engine/documents/documentreturnfill.h"
#include "engine/documents/openlines.h"
#include "engine/shell/context.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// Asked by reject() only while the window lists lines: Yes saves, No discards the lines, and any
// other answer keeps the window open.
const QString CloseQuestion = QStringLiteral("当前单据还未保存是否保存?");

// A label showing the setup's caption text, given the setup's control name as its object name so
// it can be found by that name.
QLabel *caption(QWidget *parent, const NamedText &text)
{
    auto *l = new QLabel(text.text, parent);
    l->setObjectName(QString::fromLatin1(text.name));
    return l;
}

// The entry is added for a window that opens from here later and stays disabled until
// enableRunningAccount or enableLaterEntry switches it on; only an entry with a tooltip turns on
// the menu's tooltip display.
void laterEntry(QMenu *menu, const LaterMenuEntry &later, const char *name)
{
    QAction *a = DocumentMenus::entry(menu, later.text, name, false);
    if (!later.tooltip.isEmpty()) {
        a->setToolTip(later.tooltip);
        menu->setToolTipsVisible(true);
    }
}

} // namespace

// Each build step uses what the previous one made: the layout places the widgets from buildParts,
// and the menus and keys need the partner, the lines and the bar.
PartnerDocumentWindow::PartnerDocumentWindow(Context &context, PartnerDocumentSetup setup, QWidget *parent)
    : QDialog(parent), m_context(context), m_setup(std::move(setup))
{
    setObjectName(QString::fromLatin1(m_setup.windowName));
    setWindowTitle(m_setup.title);
    buildParts();
    buildLayout();
    buildMenus();
    connectParts();
    connectKeys();
    // The line buttons start hidden; linesCommitted and the save's linesTaken show them once
    // lineCount() > 0, and resetAfterSave hides them again.
    m_lines->setButtonsShown(false);
}

PartnerDocumentWindow::~PartnerDocumentWindow() = default;

void PartnerDocumentWindow::buildParts()
{
    m_partner = new DocumentPartner(m_context, m_setup.partnerKind, m_setup.partner, this);
    m_header = new DocumentHeader(m_context, m_setup.header, this);
    // Only a setup that keeps its strip gets one; the layout and the menus test m_partner->strip()
    // rather than the setup.
    if (m_setup.strip)
        m_partner->addStrip(*m_setup.strip);
    m_pickButton = addPushButton(this, nullptr, m_setup.pickButton.name, m_setup.pickButton.text);
    m_editButton = addPushButton(this, nullptr, m_setup.editButton.name, m_setup.editButton.text);
    m_deleteButton = addPushButton(this, nullptr, m_setup.deleteButton.name, m_setup.deleteButton.text);
    m_printButton = addPushButton(this, nullptr, m_setup.printButton.name, m_setup.printButton.text);
    // The lines sum the setup's amountField as the total that showTotal() passes to the payable
    // amount.
    m_lines = new DocumentLines(m_context, m_setup.kind, m_setup.lineGrid, m_setup.amountField, this);
    m_lines->setLineButtons({m_editButton, m_deleteButton, m_printButton});
    m_lines->setItemLayout(m_setup.lineLayout);
    // Without a payment setup m_payment stays null, and the footer, the Enter route and
    // showTotal() skip the amounts.
    if (m_setup.payment)
        m_payment = new DocumentPayment(m_context, m_setup.payment->names, m_setup.payment->accountCaption, this);
    m_handler = new HandlerField(m_context, m_setup.handlerSection, m_setup.handler, m_setup.handlerList, this);
    // The reference field exists only when the setup names it; both text fields take no more than
    // their saved columns hold.
    if (m_setup.reference) {
        m_referenceCaption = caption(this, m_setup.referenceCaption);
        m_reference = new QLineEdit(this);
        m_reference->setObjectName(QString::fromLatin1(m_setup.reference));
        limitLength({{m_reference, m_setup.referenceField}});
    }
    m_remark = new QLineEdit(this);
    m_remark->setObjectName(QString::fromLatin1(m_setup.remark));
    limitLength({{m_remark, m_setup.remarkField}});
    m_save = addPushButton(this, nullptr, m_setup.saveButton.name, m_setup.saveButton.text);
    m_leave = addPushButton(this, nullptr, m_setup.leaveButton.name, m_setup.leaveButton.text);
    // Enter on the partner field goes on to the warehouse, and after a line edit the focus lands
    // in the remark.
    m_partner->setNextField(m_header->warehouse());
    m_lines->setFocusAfterEdit(m_remark);
}

void PartnerDocumentWindow::buildLayout()
{
    // The header grid has six columns, each field after its caption: partner, warehouse, date.
    // Stretches 3:2:2 give the partner field the most width.
    auto *header = new QGridLayout;
    header->addWidget(m_partner->caption(), 0, 0);
    header->addLayout(m_partner->fieldRow(), 0, 1);
    header->addWidget(caption(this, m_setup.warehouseCaption), 0, 2);
    header->addWidget(m_header->warehouse(), 0, 3);
    header->addWidget(caption(this, m_setup.dateCaption), 0, 4);
    header->addWidget(m_header->dateField(), 0, 5);
    header->setColumnStretch(1, 3);
    header->setColumnStretch(3, 2);
    header->setColumnStretch(5, 2);

    m_bar = new QHBoxLayout;
    for (QPushButton *b : {m_pickButton, m_editButton, m_deleteButton, m_printButton})
        m_bar->addWidget(b);
    // The bar always ends with this stretch; addBarButton relies on it being the last item.
    m_bar->addStretch();

    // Footer row 0 holds the amounts (when present) and then the handler, so the handler's column
    // shifts. With payment it is caption at 4 and field at 5; without payment, caption at 0 and
    // field at 1.
    auto *footer = new QGridLayout;
    int column = 0;
    if (m_payment) {
        footer->addWidget(caption(this, m_setup.payment->payableCaption), 0, column++);
        footer->addWidget(m_payment->payableEdit(), 0, column++);
        footer->addWidget(caption(this, m_setup.payment->paidCaption), 0, column++);
        footer->addWidget(m_payment->paidEdit(), 0, column++);
    }
    footer->addWidget(caption(this, m_setup.handlerCaption), 0, column++);
    footer->addWidget(m_handler, 0, column);
    column = 0;
    if (m_reference) {
        footer->addWidget(m_referenceCaption, 1, column++);
        footer->addWidget(m_reference, 1, column++);
    }
    footer->addWidget(caption(this, m_setup.remarkCaption), 1, column++);
    // The remark spans to column 6. Example: without a reference the remark caption is at 0 and
    // the field at 1, spanning 5 columns; with a reference the caption is at 2 and the field at 3,
    // spanning 3.
    footer->addWidget(m_remark, 1, column, 1, 6 - column);
    auto *saveRow = new QHBoxLayout;
    saveRow->addStretch();
    saveRow->addWidget(m_save);
    saveRow->addWidget(m_leave);
    // The save and leave buttons sit right-aligned across all six footer columns.
    footer->addLayout(saveRow, 2, 0, 1, 6);

    auto *layout = new QVBoxLayout(this);
    m_header->addTitle(layout, m_setup.title, m_setup.titleName, m_setup.numberCaptionName);
    layout->addLayout(header);
    if (m_partner->strip())
        layout->addWidget(m_partner->strip());
    layout->addLayout(m_bar);
    layout->addWidget(m_lines->grid(), 1);
    layout->addLayout(footer);
    resize(820, 560);
}

void PartnerDocumentWindow::addBarButton(QPushButton *button, BarPlace place)
{
    // The bar ends with its stretch.
    const int at = place == BarPlace::AfterPick ? m_bar->indexOf(m_pickButton) + 1 : m_bar->count() - 1;
    m_bar->insertWidget(at, button);
}

LineButtons PartnerDocumentWindow::lineButtons() const
{
    return {.pick = m_pickButton, .edit = m_editButton, .remove = m_deleteButton, .print = m_printButton};
}

void PartnerDocumentWindow::buildMenus()
{
    const DocumentMenuNames &n = m_setup.menus;
    // One command set serves both the print menu and the line list's menu, so a menu entry and its
    // key run the same method.
    const DocumentCommands commands{.add = [this] { openPicker(); },
                                    .edit = [this] { editLine(); },
                                    .remove = [this] { deleteLine(); },
                                    .print = [this] { printDocument(); },
                                    .preview = [this] { previewDocument(); }};
    m_printMenu = DocumentMenus::printMenu(this, n.print, commands);

    m_partnerMenu = new QMenu(this);
    m_partnerMenu->setObjectName(QString::fromLatin1(n.partnerMenu));
    // The partner menu opens with the partner's card, and the setup's later entries follow it,
    // disabled.
    connect(DocumentMenus::entry(m_partnerMenu, m_setup.partnerDetails, n.details), &QAction::triggered, this,
            &PartnerDocumentWindow::partnerDetails);
    for (const LaterMenuEntry &later : m_setup.laterEntries)
        laterEntry(m_partnerMenu, later, later.name);
    if (m_partner->strip())
        m_partner->strip()->setMenu(m_partnerMenu);

    const LineButtons buttons = lineButtons();
    QMenu *menu = DocumentMenus::linesMenu(this, n.lines, commands, &buttons);
    QMenu *partnerSub = DocumentMenus::subMenu(menu, m_setup.partnerSubmenu, n.partnerSub);
    connect(DocumentMenus::entry(partnerSub, m_setup.partnerDetails, n.partnerSubDetails), &QAction::triggered, this,
            &PartnerDocumentWindow::partnerDetails);
    // Only the first later entry goes into the submenu, under the partnerSubAccount name that
    // enableRunningAccount looks up.
    if (!m_setup.laterEntries.isEmpty())
        laterEntry(partnerSub, m_setup.laterEntries.first(), n.partnerSubAccount);
    // The partner submenu is re-enabled each time the menu opens, and only while the account strip
    // exists and is visible.
    connect(menu, &QMenu::aboutToShow, this, [this, partnerSub] {
        partnerSub->menuAction()->setEnabled(m_partner->strip() && m_partner->strip()->isVisible());
    });
    m_lines->grid()->setContextMenu(menu);
}

void PartnerDocumentWindow::connectParts()
{
    Database &db = m_context.db();
    const DocumentKind kind = m_setup.kind;
    // Each reload lists this kind's open lines for the operator under the current number,
    // restricted to the ids in m_ownLines.
    m_lines->setRows([this, &db, kind] {
        return OpenLines::select(db, kind, m_context.session().czyName, number(), m_ownLines);
    });
    // A date change in the header moves the window's lines to a number for the new date; the
    // header's renumbered signal then reloads them.
    m_header->setRenumber([this, &db, kind](const QDate &date) {
        return OpenLines::renumber(db, kind, m_context.session(), number(), date, lineIds());
    });
    connect(m_header, &DocumentHeader::renumbered, this, [this] { renumbered(); });
    // Starting to edit the handler hides the account chooser, so it does not stay open over the
    // footer.
    if (m_payment)
        connect(m_handler, &ChoiceField::editingStarted, m_payment->chooser(), &PaymentAccountChooser::hideChooser);
    connect(m_lines, &DocumentLines::changed, this, &PartnerDocumentWindow::showTotal);
    connect(m_lines, &DocumentLines::emptyListActivated, this, &PartnerDocumentWindow::openPicker);
    connect(m_pickButton, &QPushButton::clicked, this, &PartnerDocumentWindow::openPicker);
    connect(m_editButton, &QPushButton::clicked, this, &PartnerDocumentWindow::editLine);
    connect(m_deleteButton, &QPushButton::clicked, this, &PartnerDocumentWindow::deleteLine);
    // The print button pops up the print menu rather than printing directly.
    connect(m_printButton, &QPushButton::clicked, this, &PartnerDocumentWindow::showPrintMenu);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_leave, &QPushButton::clicked, this, &PartnerDocumentWindow::close);
}

void PartnerDocumentWindow::connectKeys()
{
    addShortcut(this, Qt::Key_F2, this, &PartnerDocumentWindow::openPicker);
    addShortcut(this, Qt::Key_F3, this, &PartnerDocumentWindow::editLine);
    addShortcut(this, Qt::Key_F6, [this] { close(); });
    // These keys go to the partner's addKeys, while F2, F3 and F6 above are plain window
    // shortcuts.
    QList<std::pair<int, std::function<void()>>> keys{{Qt::Key_F4, [this] { deleteLine(); }},
                                                      {Qt::Key_F5, [this] { save(); }},
                                                      {Qt::Key_F9, [this] { keyF9(); }}};
    // F8 adds a partner in a panel that has the add button; elsewhere it is
    // always the print menu.
    if (m_setup.partner.panel.list.add)
        keys.append({Qt::Key_F8, [this] { showPrintMenu(); }});
    else
        addShortcut(this, Qt::Key_F8, [this] { showPrintMenu(); });
    m_partner->addKeys(this, keys);

    // Enter moves from the warehouse to the date. On the date it opens the picker while there are
    // no lines, and otherwise goes past the lines.
    auto *enter = new EnterMovesFocus(this);
    m_partner->keepEnter(enter);
    enter->setNext(m_header->warehouse(), m_header->dateField());
    enter->setAction(m_header->dateField(), [this] {
        if (lineCount() == 0)
            openPicker();
        else
            focusAfterLines();
    });
    // With amounts, Enter passes through the payment fields and then on to the handler.
    if (m_payment)
        m_payment->routeEnter(enter, m_handler);
    enter->setAction(m_handler, [this] {
        // The reference is skipped while hidden; prepare() shows it only when the database asks
        // for reference numbers.
        if (m_reference && m_reference->isVisible())
            m_reference->setFocus(Qt::OtherFocusReason);
        else
            m_remark->setFocus(Qt::OtherFocusReason);
    });
    if (m_reference)
        enter->setNext(m_reference, m_remark);
    // Enter in the remark, the last field, saves the document.
    enter->setAction(m_remark, [this] { save(); });
}

void PartnerDocumentWindow::prepare()
{
    Database &db = m_context.db();
    const QDate today = QDate::currentDate();
    // The number is given for today's date and the operator's code; per the header, this throws
    // EngineError when no number can be given.
    m_header->setNumber(DocumentNumbering::next(db, m_setup.numberKind, today, m_context.session().czyCode));
    m_partner->takeDefault();
    m_header->fillWarehouses();
    m_handler->fillStaff(m_setup.counter);
    m_header->setDate(today);
    // The ids of lines already under the number are read before the first reload, so the select
    // includes them and the window owns them.
    m_ownLines = OpenLines::ids(db, m_setup.kind, m_context.session().czyName, number());
    reloadLines();
    // Lines left under the number from an earlier visit count in the amount due.
    showTotal();

    if (m_reference) {
        // The reference caption and field are shown together, per the database setting; entered()
        // passes the same flag on to the save.
        m_asksReference = DocumentDefaults::asksReferenceNumber(db);
        m_referenceCaption->setVisible(m_asksReference);
        m_reference->setVisible(m_asksReference);
    }
    // The clerk starts with the partner, whatever else the window holds
    // (a return window's pages take the focus first otherwise).
    m_partner->focusField();
}

QString PartnerDocumentWindow::number() const { return m_header->number(); }

qint64 PartnerDocumentWindow::partnerId() const { return m_partner->id(); }

int PartnerDocumentWindow::warehouseId() const { return m_header->warehouseId(); }

qint64 PartnerDocumentWindow::handlerId() const { return m_handler->handlerId(); }

QString PartnerDocumentWindow::paymentAccount() const { return m_payment ? m_payment->account() : QString(); }

int PartnerDocumentWindow::lineCount() const { return m_lines->count(); }

QList<qint64> PartnerDocumentWindow::lineIds() const { return m_lines->ids(); }

bool PartnerDocumentWindow::isPartnerPanelShown() const { return m_partner->panel()->isShown(); }

void PartnerDocumentWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // This runs after the base show so rect() has the window's final size. The window is centred
    // in the screen's available area, then raised 40 pixels.
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center() - QPoint(0, 40));
    }
}

void PartnerDocumentWindow::showTotal()
{
    // Without amounts there is no payable field to update.
    if (m_payment)
        m_payment->setPayable(m_lines->total());
}

// Called after the header renumbered the lines. The list is read again while m_ownLines stays as
// it was.
void PartnerDocumentWindow::renumbered()
{
    m_lines->reload();
    showTotal();
}

void PartnerDocumentWindow::partnerDetails() { m_partner->showDetails(); }

// Reads the lines, then keeps only the ids now listed as the window's own.
void PartnerDocumentWindow::reloadLines()
{
    m_lines->reload();
    // Lines saved or removed elsewhere meanwhile are no longer this window's.
    m_ownLines = lineIds();
}

// --- Goods ------------------------------------------------------------------

void PartnerDocumentWindow::openPicker()
{
    // A refused right stops before any picker is made. The picker runs modally, and its committed
    // ids and number are read after it closes, confirmed or not.
    if (!mayEnterLines())
        return;
    const std::unique_ptr<GoodsPicker> picker = makePicker();
    picker->exec();
    linesCommitted(picker->committedLineIds(), picker->committedNumber());
    focusAfterLines();
}

void PartnerDocumentWindow::linesCommitted(const QList<qint64> &ids, const QString &number)
{
    // The new ids are appended and the number set before the reload, so the select reads them
    // under that number.
    m_ownLines += ids;
    if (!number.isEmpty())
        m_header->setNumber(number);
    reloadLines();
    // A picker left without confirming keeps the amounts as they were.
    if (!ids.isEmpty()) {
        showTotal();
        m_lines->setButtonsShown(lineCount() > 0);
    }
}

bool PartnerDocumentWindow::takeFilledReturn(const std::function<FilledReturn()> &fill)
{
    // A refusal is shown with its own title. When the refusal asks that the current return be
    // saved first, the save button gets the focus; any other engine error only shows its message.
    FilledReturn filled;
    try {
        filled = fill();
    } catch (const ReturnFillRefused &e) {
        Messages::info(this, e.message(), e.title());
        if (e.message() == DocumentReturnFill::EmptyFirst)
            m_save->setFocus(Qt::OtherFocusReason);
        return false;
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return false;
    }
    // The window takes the saved document's partner and warehouse; the handler is kept when the
    // fill names none.
    m_partner->setPartner(filled.partnerId, filled.partnerName);
    m_header->warehouse()->setCurrent(filled.warehouseName, filled.warehouseId);
    if (!filled.handlerName.isEmpty())
        m_handler->setCurrent(filled.handlerName, filled.handlerId);
    // An empty number keeps the header's number.
    linesCommitted(filled.lineIds, QString());
    // The amounts are the fill's, not the lines' total.
    m_payment->setPayable(filled.due);
    m_payment->paidEdit()->setValue(filled.refund);
    m_payment->focusPaid();
    return true;
}

void PartnerDocumentWindow::focusAfterLines()
{
    // No lines: back to the pick button. With amounts: the paid amount. Otherwise: the handler.
    if (lineCount() == 0)
        m_pickButton->setFocus(Qt::OtherFocusReason);
    else if (m_payment)
        m_payment->focusPaid();
    else
        m_handler->setFocus(Qt::OtherFocusReason);
}

void PartnerDocumentWindow::editLine()
{
    // The right is asked only when there is a line to change.
    if (lineCount() == 0 || !mayEnterLines())
        return;
    m_lines->editLine();
}

void PartnerDocumentWindow::deleteLine() { m_lines->deleteLine(); }

// --- Save -------------------------------------------------------------------

QWidget *PartnerDocumentWindow::fieldOf(DocumentField field) const
{
    // Partner, kind, quantity and account all fall through to the partner field. So do paid and
    // reference when this window lacks the amounts or the reference field.
    switch (field) {
    case DocumentField::Warehouse:
        return m_header->warehouse();
    case DocumentField::Handler:
        return m_handler;
    case DocumentField::Paid:
        if (m_payment)
            return m_payment->paidEdit();
        break;
    case DocumentField::Remark:
        return m_remark;
    case DocumentField::Reference:
        if (m_reference)
            return m_reference;
        break;
    case DocumentField::Partner:
    case DocumentField::Kind:     // the stock documents' and the point of
    case DocumentField::Quantity: // sale's fields: a partner document points
    case DocumentField::Account:  // at its partner instead
        break;
    }
    return m_partner->field();
}

DocumentEntry PartnerDocumentWindow::entered() const
{
    // Without amounts, payable, paid and account keep their defaults.
    DocumentEntry e;
    e.number = number();
    e.lineIds = lineIds();
    e.partnerName = m_partner->name();
    e.warehouseName = m_header->warehouse()->text();
    e.warehouseId = warehouseId();
    e.handlerName = m_handler->text();
    e.handlerId = handlerId();
    e.date = m_header->date();
    if (m_payment) {
        e.payable = m_payment->payable();
        e.paid = m_payment->paid();
        e.account = m_payment->account();
    }
    e.remark = m_remark->text();
    // The save learns whether the reference field was asked for, whatever its text.
    e.referenceShown = m_asksReference;
    if (m_reference)
        e.reference = m_reference->text();
    return e;
}

// The outcome is dropped; the field is set only when the save was refused on an input error.
QWidget *PartnerDocumentWindow::save()
{
    QWidget *field = nullptr;
    runSave(&field);
    return field;
}

PartnerDocumentWindow::SaveOutcome PartnerDocumentWindow::runSave(QWidget **field)
{
    // A refused right ends the save before any question is asked.
    if (!mayEnterLines())
        return SaveOutcome::Refused;
    SaveQuestions questions;
    // The save asks through these: the short-payment dialog that subclasses may supply, and the
    // setup's confirmation question.
    questions.shortPayment = [this](Money difference) { return askShortPayment(difference); };
    questions.confirm = [this] { return Messages::confirmSave(this, m_setup.confirmation); };

    SaveResult result;
    // The save runs inside saveRefused. An input error is mapped to its field; taken lines are
    // read again and their buttons shown; a failure renumbers; the partner field is the default
    // field.
    const bool refused = saveRefused<DocumentInputError>(
        this, [&] { result = saveDocument(questions); },
        [this](const DocumentInputError &e) { return fieldOf(e.field()); },
        {.linesTaken =
             [this] {
                 reloadLines();
                 showTotal();
                 m_lines->setButtonsShown(lineCount() > 0);
             },
         .failed = [this] { renumberAfterRefusal(); },
         .field = m_partner->field()},
        field);
    if (refused)
        return SaveOutcome::Refused;
    // A non-zero partner id from the save replaces the partner's id.
    if (result.partnerId)
        m_partner->setId(result.partnerId);
    // Abandoned and Declined both break off without resetting; only Declined restores the total
    // and focuses the paid amount.
    switch (result.outcome) {
    case SaveResult::Abandoned:
        return SaveOutcome::BrokenOff;
    case SaveResult::Declined:
        declined();
        return SaveOutcome::BrokenOff;
    case SaveResult::Saved:
        break;
    }
    resetAfterSave();
    saved();
    return SaveOutcome::Saved;
}

void PartnerDocumentWindow::renumberAfterRefusal()
{
    // Another document may have taken the number meanwhile: the lines move to
    // the number the next save will get.
    try {
        // The lines move to the number for the header's date; if the engine fails, the number and
        // the lines stay as they were.
        m_header->setNumber(OpenLines::renumber(m_context.db(), m_setup.kind, m_context.session(), number(),
                                                m_header->date(), lineIds()));
        m_lines->reload();
    } catch (const EngineError &) {
    }
}

void PartnerDocumentWindow::resetAfterSave()
{
    // The date is set first because the next number is given for it.
    const QDate today = QDate::currentDate();
    m_header->setDate(today);
    // Each engine step has its own try, so a numbering failure still lets the defaults load, and
    // the reset goes on to the end.
    try {
        m_header->setNumber(
            DocumentNumbering::next(m_context.db(), m_setup.numberKind, today, m_context.session().czyCode));
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    try {
        m_partner->takeDefault();
        m_header->takeDefaultWarehouse();
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    if (m_payment)
        m_payment->setPayable(Money());
    m_remark->clear();
    if (m_reference)
        m_reference->clear();
    // Cleared before the reload, so the select is given no ids and the saved lines drop out of the
    // list.
    m_ownLines.clear();
    reloadLines();
    m_lines->setButtonsShown(false);
}

void PartnerDocumentWindow::declined()
{
    // A discount chosen before is forgotten: the amount due is the lines' total.
    showTotal();
    // With amounts, the paid field is shown again and takes the focus.
    if (m_payment) {
        m_payment->paidEdit()->show();
        m_payment->focusPaid();
    }
}

void PartnerDocumentWindow::saved() { PopupNotice::show(this); }

// --- Printing ---------------------------------------------------------------

std::optional<report::Report> PartnerDocumentWindow::printout()
{
    // The header checks the save shares run first. An input error focuses its field; any engine
    // error returns no report.
    try {
        checkHeader();
    } catch (const DocumentInputError &e) {
        Messages::info(this, e.message());
        fieldOf(e.field())->setFocus(Qt::OtherFocusReason);
        return std::nullopt;
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return std::nullopt;
    }
    const DocumentEntry e = entered();
    DocumentPrintout p;
    p.number = e.number;
    p.warehouseName = e.warehouseName;
    // The date is printed as the field shows it.
    p.dateText = m_header->dateField()->text();
    p.remark = e.remark;
    p.payable = e.payable;
    p.paid = e.paid;
    p.handlerName = e.handlerName;
    p.operatorName = m_context.session().czyName;
    p.partnerName = e.partnerName;
    p.lineIds = e.lineIds;
    try {
        // Built from the window's current entries and line ids, so a document prints before it is
        // saved.
        return DocumentPrint::build(m_context.db(), m_context.folder(), m_setup.kind, m_setup.printTemplate, p);
    } catch (const EngineError &ex) {
        Messages::info(this, ex.message());
        return std::nullopt;
    }
}

void PartnerDocumentWindow::previewDocument()
{
    // The lines are read again whether or not a report was built.
    if (const auto report = printout())
        ReportPreview::preview(this, *report);
    m_lines->reload();
}

void PartnerDocumentWindow::printDocument()
{
    if (const auto report = printout())
        ReportPreview::printDirect(this, *report);
    m_lines->reload();
}

// The menu pops up with the line buttons it needs.
void PartnerDocumentWindow::showPrintMenu() { DocumentMenus::popUpPrintMenu(m_printMenu, lineButtons()); }

// --- Closing ----------------------------------------------------------------

void PartnerDocumentWindow::reject()
{
    // A window without lines closes without a question.
    if (lineCount() > 0) {
        switch (Messages::closeQuestion(this, CloseQuestion)) {
        case QMessageBox::Yes: {
            QWidget *field = nullptr;
            // Closed only when saved: a save refused or broken off keeps the
            // window with its lines.
            if (runSave(&field) != SaveOutcome::Saved)
                return;
            break;
        }
        case QMessageBox::No:
            try {
                // The window's lines are discarded; if that fails, the message is shown, the lines
                // are read again and the window stays open.
                OpenLines::discard(m_context.db(), m_setup.kind, m_context.session().czyName, lineIds());
            } catch (const EngineError &e) {
                Messages::info(this, e.message());
                m_lines->reload();
                return;
            }
            break;
        default:
            return;
        }
    }
    QDialog::reject();
}

void PartnerDocumentWindow::enableRunningAccount(bool previousMonth)
{
    if (m_setup.laterEntries.isEmpty())
        return;
    // Both entries are found by object name among the window's children, and a null name or a
    // missing entry is skipped. Each found entry is enabled, its tooltip is cleared, and it opens
    // the partner's running account.
    for (const char *name : {m_setup.laterEntries.first().name, m_setup.menus.partnerSubAccount}) {
        QAction *entry = name ? findChild<QAction *>(QString::fromLatin1(name)) : nullptr;
        if (!entry)
            continue;
        entry->setEnabled(true);
        entry->setToolTip(QString());
        connect(entry, &QAction::triggered, this, [this, previousMonth] { openPartnerAccount(previousMonth); });
    }
}

void PartnerDocumentWindow::openPartnerAccount(bool previousMonth)
{
    // A non-empty refusal from the subclass is shown and stops the opening.
    const QString refusal = runningAccountRefusal();
    if (!refusal.isEmpty()) {
        Messages::info(this, refusal);
        return;
    }
    RunningAccountRequest request;
    request.kind = m_setup.partnerKind;
    request.partnerId = m_partner->id();
    request.partnerName = m_partner->name().trimmed();
    request.fromDocument = true;
    // With previousMonth, the period starts at the start of the ListPeriod that ends today.
    if (previousMonth)
        request.from = ListPeriod::endingOn(QDate::currentDate()).from;
    openRunningAccount(this, m_context, request);
}

// The entry is searched for among the menu's children. A missing one does nothing; a found one is
// enabled, but its tooltip is kept.
void enableLaterEntry(QMenu *menu, const char *name, QObject *receiver, std::function<void()> run)
{
    QAction *entry = menu->findChild<QAction *>(QString::fromLatin1(name));
    if (!entry)
        return;
    entry->setEnabled(true);
    QObject::connect(entry, &QAction::triggered, receiver, std::move(run));
}

} // namespace lcjxc

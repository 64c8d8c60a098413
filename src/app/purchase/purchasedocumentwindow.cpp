/*
 * Provides the shared body of the purchase receipt and return windows, configured by a
 * PurchaseDocumentSetup. The parts are a supplier part, a header with number, warehouse and date,
 * the line grid, the payment fields, a handler field, a remark, and save and leave buttons. The
 * constructor builds and wires the parts; layOut() and connectKeys() take each window's captions
 * and extra keys; prepare() fills the number, the defaults and the lines already open under that
 * number. The grid's rows are selected by kind, operator name, number and m_ownLines, and
 * renumbering, printing and discarding all act on lineIds(). saveRefused() turns a refused save
 * into a message and a focused field, and reject() asks whether to save, discard or stay when
 * lines remain.
 */
#include "purchasedocumentwindow.h"

#include "app/common/datagrid.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/numberedit.h"
#include "app/common/popupnotice.h"
#include "app/common/reportpreview.h"
#include "app/common/shortcuts.h"
#include "app/common/textlimits.h"
#include "app/common/windowparts.h"
#include "app/documents/documentlines.h"
#include "app/documents/goodspicker.h"
#include "engine/documents/documentdefaults.h"
#include "engine/documents/documentsave.h"
#include "engine/documents/openlines.h"
#include "engine/purchase/receiptprint.h"
#include "engine/purchase/receiptsave.h"
#include "engine/shell/context.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// Asked by reject() when the window is closed with lines in it.
const QString CloseQuestion = QStringLiteral("当前单据还未保存是否保存?");

// Adds an action with an object name; a disabled entry stays visible in the menu.
QAction *menuEntry(QMenu *menu, const QString &text, const char *name, bool enabled = true)
{
    QAction *a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    a->setEnabled(enabled);
    return a;
}

QMenu *subMenu(QMenu *menu, const QString &text, const char *name)
{
    QMenu *sub = menu->addMenu(text);
    sub->menuAction()->setObjectName(QString::fromLatin1(name));
    return sub;
}

} // namespace

PurchaseDocumentWindow::PurchaseDocumentWindow(Context &context, PurchaseDocumentSetup setup, QWidget *parent)
    : QDialog(parent), m_context(context), m_setup(std::move(setup))
{
    setObjectName(m_setup.objectName);
    setWindowTitle(m_setup.caption);
    // The supplier and header parts are built first because later steps use them: addStrip,
    // setNextField and the layout's warehouse and date cells.
    m_supplier = new DocumentPartner(m_context, PartnerKind::Supplier, m_setup.supplier, this);
    m_header = new DocumentHeader(m_context, m_setup.header, this);
    m_supplier->addStrip(m_setup.strip);
    m_pickButton = addPushButton(this, nullptr, m_setup.pickButton, m_setup.pickCaption);
    m_editButton = addPushButton(this, nullptr, m_setup.editButton, QStringLiteral("修改商品(F3)"));
    m_deleteButton = addPushButton(this, nullptr, m_setup.deleteButton, QStringLiteral("删除商品(F4)"));
    m_printButton = addPushButton(this, nullptr, m_setup.printButton, QStringLiteral("打印单据(F8)"));
    m_lines = new DocumentLines(m_context, m_setup.kind, "DBGridEh1", QStringLiteral("zje"), this);
    // These three buttons are shown and hidden with the lines through setButtonsShown; the context
    // menu reads their visibility.
    m_lines->setLineButtons({m_editButton, m_deleteButton, m_printButton});
    m_payment = new DocumentPayment(m_context, m_setup.payment, m_setup.chooserCaption, this);
    m_handler = new HandlerField(m_context, m_setup.handlerSection, m_setup.handler, m_setup.handlerList, this);
    m_remark = new QLineEdit(this);
    m_remark->setObjectName(QString::fromLatin1(m_setup.remark));
    limitLength({{m_remark, m_setup.remarkField}});
    m_save = addPushButton(this, nullptr, m_setup.saveButton, QStringLiteral("保存(F5)"));
    m_leave = addPushButton(this, nullptr, m_setup.leaveButton, QStringLiteral("退出(F6)"));
    // Focus moves from the supplier field to the warehouse.
    m_supplier->setNextField(m_header->warehouse());
    // After a line is edited, focus goes to the remark.
    m_lines->setFocusAfterEdit(m_remark);
    buildMenus();
    connectParts();
    // The line buttons stay hidden until a confirmed pick or the save-refusal path shows them.
    m_lines->setButtonsShown(false);
}

PurchaseDocumentWindow::~PurchaseDocumentWindow() = default;

QLabel *PurchaseDocumentWindow::caption(const QString &text, QWidget *parent, const char *name)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QString PurchaseDocumentWindow::remarkOrHandler(bool remark) const
{
    return remark ? m_remark->text() : m_handler->text();
}

void PurchaseDocumentWindow::layOut(const PurchaseFormCaptions &c, const QList<QPushButton *> &bar,
                                    const QList<QWidget *> &beforeRemark)
{
    auto *header = new QGridLayout;
    header->addWidget(m_supplier->caption(), 0, 0);
    header->addLayout(m_supplier->fieldRow(), 0, 1);
    header->addWidget(caption(c.warehouse, this, c.warehouseName), 0, 2);
    header->addWidget(m_header->warehouse(), 0, 3);
    header->addWidget(caption(c.date, this, c.dateName), 0, 4);
    header->addWidget(m_header->dateField(), 0, 5);
    // Stretch factors 3, 2 and 2: the supplier column grows most, and the warehouse and date share
    // the rest.
    header->setColumnStretch(1, 3);
    header->setColumnStretch(3, 2);
    header->setColumnStretch(5, 2);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : bar)
        buttons->addWidget(b);
    buttons->addStretch();

    auto *footer = new QGridLayout;
    footer->addWidget(caption(c.due, this, c.dueName), 0, 0);
    footer->addWidget(m_payment->payableEdit(), 0, 1);
    footer->addWidget(caption(c.paid, this, c.paidName), 0, 2);
    footer->addWidget(m_payment->paidEdit(), 0, 3);
    footer->addWidget(caption(QStringLiteral("经办人："), this, c.handlerName), 0, 4);
    footer->addWidget(m_handler, 0, 5);
    // The extra widgets fill row 1 from column 0, then the remark caption follows and the remark
    // spans the rest of the six columns; for example, two extra widgets put the caption in column
    // 2 and the remark in columns 3 to 5.
    int column = 0;
    for (QWidget *w : beforeRemark)
        footer->addWidget(w, 1, column++);
    footer->addWidget(caption(QStringLiteral("备    注："), this, c.remarkName), 1, column++);
    footer->addWidget(m_remark, 1, column, 1, 6 - column);
    auto *saveRow = new QHBoxLayout;
    saveRow->addStretch();
    saveRow->addWidget(m_save);
    saveRow->addWidget(m_leave);
    footer->addLayout(saveRow, 2, 0, 1, 6);

    auto *layout = new QVBoxLayout(this);
    m_header->addTitle(layout, m_setup.caption, "Label1", c.numberName);
    layout->addLayout(header);
    layout->addWidget(m_supplier->strip());
    layout->addLayout(buttons);
    layout->addWidget(m_lines->grid(), 1);
    layout->addLayout(footer);
    resize(820, 560);
}

void PurchaseDocumentWindow::buildMenus()
{
    const PurchaseMenuNames &n = m_setup.menus;
    m_printMenu = new QMenu(this);
    m_printMenu->setObjectName(QString::fromLatin1(n.printMenu));
    connect(menuEntry(m_printMenu, QStringLiteral("打印单据"), n.print), &QAction::triggered, this,
            &PurchaseDocumentWindow::print);
    connect(menuEntry(m_printMenu, QStringLiteral("预览单据"), n.preview), &QAction::triggered, this,
            &PurchaseDocumentWindow::preview);

    // The supplier menu: the running account and the purchase and return
    // queries come with their own windows; until then they stay disabled.
    m_supplierMenu = new QMenu(this);
    m_supplierMenu->setObjectName(QString::fromLatin1(n.supplierMenu));
    connect(menuEntry(m_supplierMenu, QStringLiteral("供货商详细信息"), n.details), &QAction::triggered, this,
            &PurchaseDocumentWindow::supplierDetails);
    // Added disabled and left unconnected.
    menuEntry(m_supplierMenu, QStringLiteral("供货商往来帐务"), n.account, false);
    menuEntry(m_supplierMenu, QStringLiteral("进货信息查询"), n.receipts, false);
    menuEntry(m_supplierMenu, QStringLiteral("退货信息查询"), n.returns, false);
    m_supplier->strip()->setMenu(m_supplierMenu);

    auto *menu = new QMenu(this);
    menu->setObjectName(QString::fromLatin1(n.linesMenu));
    QAction *add = menuEntry(menu, QStringLiteral("增加商品"), n.add);
    QAction *edit = menuEntry(menu, QStringLiteral("修改商品"), n.edit);
    QAction *remove = menuEntry(menu, QStringLiteral("删除商品"), n.remove);
    QMenu *printSub = subMenu(menu, QStringLiteral("打印单据"), n.printSub);
    connect(menuEntry(printSub, QStringLiteral("打印单据"), n.printSubPrint), &QAction::triggered, this,
            &PurchaseDocumentWindow::print);
    connect(menuEntry(printSub, QStringLiteral("预览单据"), n.printSubPreview), &QAction::triggered, this,
            &PurchaseDocumentWindow::preview);
    QMenu *supplierSub = subMenu(menu, QStringLiteral("供货商信息"), n.supplierSub);
    connect(menuEntry(supplierSub, QStringLiteral("供货商详细信息"), n.supplierSubDetails), &QAction::triggered, this,
            &PurchaseDocumentWindow::supplierDetails);
    menuEntry(supplierSub, QStringLiteral("供货商往来帐务"), n.supplierSubAccount, false);
    connect(add, &QAction::triggered, this, [this] { openPicker(); });
    connect(edit, &QAction::triggered, this, [this] { editLine(); });
    connect(remove, &QAction::triggered, this, &PurchaseDocumentWindow::deleteLine);
    // Each time the menu opens, each entry is enabled exactly when its matching button or the
    // supplier strip is visible; 增加商品 is always enabled.
    connect(menu, &QMenu::aboutToShow, this, [this, edit, remove, printSub, supplierSub] {
        edit->setEnabled(m_editButton->isVisible());
        remove->setEnabled(m_deleteButton->isVisible());
        printSub->menuAction()->setEnabled(m_printButton->isVisible());
        supplierSub->menuAction()->setEnabled(m_supplier->strip()->isVisible());
    });
    m_lines->grid()->setContextMenu(menu);
}

void PurchaseDocumentWindow::connectParts()
{
    Database &db = m_context.db();
    // Evaluated on every reload, so the current number() and m_ownLines are read at that moment.
    m_lines->setRows([this, &db] {
        return OpenLines::select(db, m_setup.kind, m_context.session().czyName, number(), m_ownLines);
    });
    // When the date changes, the header asks for the window's lines to move to the number for the
    // new date.
    m_header->setRenumber([this, &db](const QDate &date) {
        return OpenLines::renumber(db, m_setup.kind, m_context.session(), number(), date, lineIds());
    });
    connect(m_header, &DocumentHeader::renumbered, this, [this] { renumbered(); });
    // Starting to edit the handler hides the payment account chooser.
    connect(m_handler, &ChoiceField::editingStarted, m_payment->chooser(), &PaymentAccountChooser::hideChooser);
    connect(m_lines, &DocumentLines::changed, this, &PurchaseDocumentWindow::showTotal);
    // Activating an empty grid opens the picker, just as F2 and the pick button do.
    connect(m_lines, &DocumentLines::emptyListActivated, this, [this] { openPicker(); });
    connect(m_pickButton, &QPushButton::clicked, this, [this] { openPicker(); });
    connect(m_editButton, &QPushButton::clicked, this, [this] { editLine(); });
    connect(m_deleteButton, &QPushButton::clicked, this, &PurchaseDocumentWindow::deleteLine);
    connect(m_printButton, &QPushButton::clicked, this, &PurchaseDocumentWindow::showPrintMenu);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_leave, &QPushButton::clicked, this, &PurchaseDocumentWindow::close);
}

EnterMovesFocus *PurchaseDocumentWindow::connectKeys(const QList<std::pair<int, std::function<void()>>> &more)
{
    addShortcut(this, Qt::Key_F2, [this] { openPicker(); });
    addShortcut(this, Qt::Key_F3, [this] { editLine(); });
    addShortcut(this, Qt::Key_F6, [this] { close(); });
    QList<std::pair<int, std::function<void()>>> keys{{Qt::Key_F4, [this] { deleteLine(); }},
                                                      {Qt::Key_F5, [this] { save(); }}};
    // F4, F5 and the window's extra keys are handed to the supplier part's addKeys rather than to
    // addShortcut.
    m_supplier->addKeys(this, keys + more);

    auto *enter = new EnterMovesFocus(this);
    m_supplier->keepEnter(enter);
    enter->setNext(m_header->warehouse(), m_header->dateField());
    // Enter on the date opens the picker when there are no lines, and otherwise goes to the amount
    // paid.
    enter->setAction(m_header->dateField(), [this] {
        if (lineCount() == 0)
            openPicker();
        else
            m_payment->focusPaid();
    });
    // The payment part routes Enter through its fields and on to the handler.
    m_payment->routeEnter(enter, m_handler);
    enter->setAction(m_handler, [this] { focusAfterHandler(); });
    // Enter in the remark saves.
    enter->setAction(m_remark, [this] { save(); });
    return enter;
}

void PurchaseDocumentWindow::focusAfterHandler() { m_remark->setFocus(Qt::OtherFocusReason); }

void PurchaseDocumentWindow::prepare()
{
    Database &db = m_context.db();
    const QDate today = QDate::currentDate();
    // prepare() catches nothing, so an engine error from numbering or the defaults reaches its
    // caller.
    m_header->setNumber(DocumentNumbering::next(db, m_setup.numberKind, today, m_context.session().czyCode));
    m_supplier->takeDefault();
    m_header->fillWarehouses();
    QList<ChoiceField::Choice> staff;
    for (const DocumentDefaults::Choice &c : DocumentDefaults::handlers(db, StaffCounter::Purchases))
        staff.append({c.name, c.id});
    m_handler->fill(staff, [&db](qint64 id) -> std::optional<ChoiceField::Choice> {
        if (const auto h = DocumentDefaults::handler(db, id))
            return ChoiceField::Choice{h->name, h->id};
        return std::nullopt;
    });
    m_header->setDate(today);
    // The lines already under this number for this operator become the window's own before the
    // first reload.
    m_ownLines = OpenLines::ids(db, m_setup.kind, m_context.session().czyName, number());
    reloadLines();
    // Lines left under the number from an earlier visit count in the amount due.
    showTotal();
    // Hook for the concrete window, called after the defaults and lines are in place.
    prepared();
}

QString PurchaseDocumentWindow::number() const { return m_header->number(); }

qint64 PurchaseDocumentWindow::supplierId() const { return m_supplier->id(); }

int PurchaseDocumentWindow::warehouseId() const { return m_header->warehouseId(); }

qint64 PurchaseDocumentWindow::handlerId() const { return m_handler->handlerId(); }

QString PurchaseDocumentWindow::paymentAccount() const { return m_payment->account(); }

int PurchaseDocumentWindow::lineCount() const { return m_lines->count(); }

QList<qint64> PurchaseDocumentWindow::lineIds() const { return m_lines->ids(); }

bool PurchaseDocumentWindow::isSupplierPanelShown() const { return m_supplier->panel()->isShown(); }

void PurchaseDocumentWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // Centred on the available screen area but 40 pixels higher; the window is not moved when
        // it has no screen.
        move(area.center() - rect().center() - QPoint(0, 40));
    }
}

void PurchaseDocumentWindow::showTotal() { m_payment->setPayable(m_lines->total()); }

void PurchaseDocumentWindow::supplierDetails() { m_supplier->showDetails(); }

void PurchaseDocumentWindow::renumbered()
{
    m_lines->reload();
    showTotal();
}

void PurchaseDocumentWindow::reloadLines()
{
    m_lines->reload();
    // Lines saved or removed elsewhere meanwhile are no longer this window's.
    m_ownLines = lineIds();
}

void PurchaseDocumentWindow::takePicked(const GoodsPicker &picker)
{
    // The picker's committed ids are added before the reload, and reloadLines() then narrows them
    // to the rows the grid actually shows.
    m_ownLines += picker.committedLineIds();
    // The picker may have committed under a different number, so the header takes that number.
    m_header->setNumber(picker.committedNumber());
    reloadLines();
    // Only a confirmed pick updates the total and shows the line buttons; a cancelled one leaves
    // both as they were.
    if (picker.confirmed()) {
        showTotal();
        m_lines->setButtonsShown(true);
    }
    if (lineCount() > 0)
        m_payment->focusPaid();
    else
        m_pickButton->setFocus(Qt::OtherFocusReason);
}

void PurchaseDocumentWindow::editLine() { m_lines->editLine(); }

void PurchaseDocumentWindow::deleteLine() { m_lines->deleteLine(); }

// --- Save -------------------------------------------------------------------

QWidget *PurchaseDocumentWindow::fieldOf(DocumentField field) const
{
    // Partner and Reference, and any value not listed, fall through to the supplier field.
    switch (field) {
    case DocumentField::Warehouse:
        return m_header->warehouse();
    case DocumentField::Handler:
        return m_handler;
    case DocumentField::Paid:
        return m_payment->paidEdit();
    case DocumentField::Remark:
        return m_remark;
    case DocumentField::Partner:
    case DocumentField::Reference:
        break;
    }
    return m_supplier->field();
}

QWidget *PurchaseDocumentWindow::save()
{
    // Stays null unless runSave reports a field for a refusal.
    QWidget *field = nullptr;
    runSave(&field);
    return field;
}

// Runs `call` and returns true when the save was refused, having set and focused the field that
// needs attention. The specific catches come before EngineError, so each error gets its own
// branch.
bool PurchaseDocumentWindow::saveRefused(const std::function<void()> &call, QWidget **field)
{
    try {
        call();
        return false;
    } catch (const DocumentInputError &e) {
        Messages::info(this, e.message());
        *field = fieldOf(e.field());
    } catch (const LinesTakenError &e) {
        Messages::info(this, e.message());
        reloadLines();
        showTotal();
        // The line buttons stay only while some lines remain after the reload.
        m_lines->setButtonsShown(lineCount() > 0);
        *field = m_supplier->field();
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        // Any other engine error moves the lines to a fresh number before the user tries again.
        renumberAfterRefusal();
        *field = m_supplier->field();
    }
    (*field)->setFocus(Qt::OtherFocusReason);
    return true;
}

void PurchaseDocumentWindow::renumberAfterRefusal()
{
    // Another document may have taken the number meanwhile: the lines move to
    // the number the next save will get.
    try {
        // If renumbering fails, the error is swallowed and the number and lines stay as they were.
        m_header->setNumber(OpenLines::renumber(m_context.db(), m_setup.kind, m_context.session(), number(),
                                                m_header->date(), lineIds()));
        m_lines->reload();
    } catch (const EngineError &) {
    }
}

void PurchaseDocumentWindow::resetAfterSave()
{
    // After a save the date, number, supplier and warehouse return to today's defaults; each try
    // shows its own error, so a numbering failure does not stop the defaults from being set.
    const QDate today = QDate::currentDate();
    m_header->setDate(today);
    try {
        m_header->setNumber(DocumentNumbering::next(m_context.db(), m_setup.numberKind, today, m_context.session().czyCode));
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    try {
        m_supplier->takeDefault();
        m_header->takeDefaultWarehouse();
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    m_payment->setPayable(Money());
    m_remark->clear();
    // Cleared before the reload, so the rows query runs with no own ids.
    m_ownLines.clear();
    reloadLines();
    m_lines->setButtonsShown(false);
    resetMore();
    PopupNotice::show(this);
}

// --- Printing ---------------------------------------------------------------

std::optional<report::Report> PurchaseDocumentWindow::printout()
{
    // Only the supplier, warehouse and handler names are checked; an input error focuses the field
    // that belongs to it.
    PurchaseReceipt header;
    header.supplierName = m_supplier->name();
    header.warehouseName = m_header->warehouse()->text();
    header.handlerName = m_handler->text();
    try {
        ReceiptSave::checkHeader(m_context.db(), header);
    } catch (const DocumentInputError &e) {
        Messages::info(this, e.message());
        fieldOf(e.field())->setFocus(Qt::OtherFocusReason);
        return std::nullopt;
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return std::nullopt;
    }
    ReceiptPrintout p;
    p.kind = m_setup.kind;
    p.number = number();
    p.warehouseName = header.warehouseName;
    p.dateText = m_header->dateField()->text();
    p.remark = m_remark->text();
    p.payable = m_payment->payable();
    p.paid = m_payment->paid();
    p.handlerName = header.handlerName;
    p.operatorName = m_context.session().czyName;
    p.supplierName = header.supplierName;
    // The printout lists the lines the grid currently holds.
    p.lineIds = lineIds();
    try {
        return ReceiptPrint::build(m_context.db(), m_context.folder(), p);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return std::nullopt;
    }
}

void PurchaseDocumentWindow::preview()
{
    if (const auto report = printout())
        ReportPreview::preview(this, *report);
    // The lines are reloaded whether or not a report was built.
    m_lines->reload();
}

void PurchaseDocumentWindow::print()
{
    if (const auto report = printout())
        ReportPreview::printDirect(this, *report);
    m_lines->reload();
}

void PurchaseDocumentWindow::showPrintMenu()
{
    // Pops up under the print button, or under the pick button when the print button is hidden, as
    // it is when there are no lines.
    const QWidget *anchor = m_printButton->isVisible() ? static_cast<QWidget *>(m_printButton) : m_pickButton;
    m_printMenu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

// --- Closing ----------------------------------------------------------------

void PurchaseDocumentWindow::reject()
{
    // With no lines the window closes at once, without asking.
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
                // No: the lines are discarded; if that fails, the window stays open with the lines
                // reloaded.
                OpenLines::discard(m_context.db(), m_setup.kind, m_context.session().czyName, lineIds());
            } catch (const EngineError &e) {
                Messages::info(this, e.message());
                m_lines->reload();
                return;
            }
            break;
        // Any other answer, such as closing the question, keeps the window open.
        default:
            return;
        }
    }
    // Esc and close() both end up in reject(), so 退出(F6) and the title bar's close button pass
    // through the question above.
    QDialog::reject();
}

} // namespace lcjxc

/*
 * Wires the documents page's view, delete and whole-return controls to the current row of a
 * RunningAccountWindow. The constructor finds the window's tool buttons and list menu entries by
 * object name, so it needs the window to have built them first. Each handler reads the current
 * row's number from the window and acts on its two-letter prefix or on the window's partner kind.
 * Deletion calls the engine's purchase, sales or payment deletion and then may ask the window to
 * reload its list. A whole return builds a purchase or customer return window and fills it from
 * that number.
 */
#include "runningaccountactions.h"

#include "app/accounts/deletionreasondialog.h"
#include "app/accounts/runningaccountwindow.h"
#include "app/common/busycursor.h"
#include "app/common/datagrid.h"
#include "app/common/messages.h"
#include "app/common/pagedquerymodel.h"
#include "app/common/reportpreview.h"
#include "app/common/rightscheck.h"
#include "app/documents/documentopener.h"
#include "app/documents/returndocumentwindow.h"
#include "app/purchase/returnwindow.h"
#include "app/sales/customerreturnwindow.h"
#include "engine/accounts/documentdeletion.h"
#include "engine/documents/documentreturnfill.h"
#include "engine/purchase/purchasedeletion.h"
#include "engine/reports/documentreprint.h"
#include "engine/sales/salesdeletion.h"
#include "engine/session/rights.h"
#include "engine/shell/context.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include <memory>

namespace lcjxc {

namespace {

bool isSupplier(const RunningAccountWindow &window) { return window.kind() == PartnerKind::Supplier; }

// Column of the list model that holds the row's partner name, the same field the grid shows in its
// first column; remove() passes its text to the deletion dialog.
QString partnerColumn(const RunningAccountWindow &window)
{
    return isSupplier(window) ? QStringLiteral("ghsmc") : QStringLiteral("khmc");
}

// The kind of document a whole return is taken from in this window.
QString returnablePrefix(const RunningAccountWindow &window)
{
    return isSupplier(window) ? QStringLiteral("CJ") : QStringLiteral("XS");
}

// Builds a return window of the given type, parented to the running account window; when
// prepareDocumentWindow returns false the unique_ptr destroys it and null comes back, which the
// caller takes as "stop quietly".
template <typename Window>
std::unique_ptr<ReturnDocumentWindow> newReturnWindow(Context &context, QWidget *parent)
{
    auto window = std::make_unique<Window>(context, parent);
    if (!prepareDocumentWindow(parent, *window))
        return nullptr;
    return window;
}

} // namespace

// Parented to the window, so it is destroyed with it; the window keeps no pointer to it. A tool
// button that cannot be found by name is simply left unconnected and disabled.
RunningAccountActions::RunningAccountActions(RunningAccountWindow &window) : QObject(&window), m_window(window)
{
    const auto connectButton = [this](const char *name, void (RunningAccountActions::*run)()) {
        if (auto *button = m_window.findChild<QToolButton *>(QString::fromLatin1(name))) {
            button->setEnabled(true);
            connect(button, &QToolButton::clicked, this, run);
        }
    };
    connectButton("SpeedButton2", &RunningAccountActions::view);
    connectButton("SpeedButton3", &RunningAccountActions::remove);
    connectButton("SpeedButton4", &RunningAccountActions::returnWholeDocument);

    // The window builds N2–N4 without handlers; they are connected here. N3 and N4 are enabled
    // once, but N2's state is set again each time the menu opens.
    if (auto *menu = m_window.findChild<QMenu *>(QStringLiteral("PopupMenu1"))) {
        QAction *wholeReturn = nullptr;
        for (QAction *action : menu->actions()) {
            const QString name = action->objectName();
            if (name == QLatin1String("N2")) {
                wholeReturn = action;
                connect(action, &QAction::triggered, this, &RunningAccountActions::returnWholeDocument);
            } else if (name == QLatin1String("N3")) {
                action->setEnabled(true);
                connect(action, &QAction::triggered, this, &RunningAccountActions::remove);
            } else if (name == QLatin1String("N4")) {
                action->setEnabled(true);
                connect(action, &QAction::triggered, this, &RunningAccountActions::view);
            }
        }
        // Evaluated on every popup, so the entry follows the row that is current when the menu
        // opens.
        if (wholeReturn)
            connect(menu, &QMenu::aboutToShow, this,
                    [this, wholeReturn] { wholeReturn->setEnabled(currentRowReturnable()); });
    }
    // A double click away from any row reports a negative source row and opens nothing.
    connect(m_window.list(), &DataGrid::doubleClicked, this, [this](int sourceRow) {
        if (sourceRow >= 0)
            view();
    });
}

// Needs both rows and a current number: a list with rows but no current row still gets the
// choose-partner message, and focus moves to the partner field.
bool RunningAccountActions::hasRows()
{
    if (m_window.listModel()->rowCount() > 0 && !m_window.currentNumber().isEmpty())
        return true;
    Messages::info(&m_window, isSupplier(m_window) ? QStringLiteral("请先选择供货商！") : QStringLiteral("请先选择客户！"));
    m_window.partnerField()->setFocus();
    return false;
}

// Supplier windows accept numbers starting CJ, customer windows XS; an empty number never matches,
// so the entry is disabled with no current row.
bool RunningAccountActions::currentRowReturnable() const
{
    return m_window.currentNumber().startsWith(returnablePrefix(m_window));
}

// The builder captures context and number by reference, so it must not be kept past this call.
void RunningAccountActions::view()
{
    if (!hasRows())
        return;
    Context &context = m_window.context();
    const QString number = m_window.currentNumber();
    ReportPreview::previewBuilt(&m_window, [&context, &number]() -> std::optional<report::Report> {
        return DocumentReprint::build(context.db(), context.folder(), number);
    });
}

// The admin check runs before the row check, so a non-admin sees the rights message even when the
// list is empty.
void RunningAccountActions::remove()
{
    Context &context = m_window.context();
    if (!Rights::isAdmin(context.session())) {
        Messages::info(&m_window, Rights::adminOnlyDeleteDocument.toString());
        m_window.partnerField()->setFocus();
        return;
    }
    if (!hasRows())
        return;
    const QString number = m_window.currentNumber();
    const int row = m_window.list()->currentSourceRow();
    DeletionReasonDialog dialog(m_window.kind(), number, m_window.listModel()->text(row, partnerColumn(m_window)),
                                &m_window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const bool deleted = removeNumber(number, dialog.reason());
    // A payment that could not be deleted leaves the list as it was; a
    // document's failed deletion changed nothing either, but the list is
    // read again as after any deletion.
    const bool payment = number.startsWith(QLatin1String("GF")) || number.startsWith(QLatin1String("KF"));
    if (deleted || !payment)
        m_window.reloadList();
}

// The first two characters choose the call: CJ and CT go to purchase deletion, XS and XT to sales
// deletion, and any other prefix, including a number shorter than two characters, to payment
// deletion with the window's partner kind.
bool RunningAccountActions::removeNumber(const QString &number, const QString &reason)
{
    Context &context = m_window.context();
    Database &db = context.db();
    const Session &session = context.session();
    const QString kind = number.left(2);
    try {
        // The busy cursor is scoped to the try block, so it is gone before either the failure or
        // the success message appears.
        BusyCursor busy;
        if (kind == QLatin1String("CJ"))
            PurchaseDeletion::removeReceipt(db, session, number, reason);
        else if (kind == QLatin1String("CT"))
            PurchaseDeletion::removeReturn(db, session, number, reason);
        else if (kind == QLatin1String("XS"))
            SalesDeletion::removeSale(db, session, number, reason);
        else if (kind == QLatin1String("XT"))
            SalesDeletion::removeReturn(db, session, number, reason);
        else
            DocumentDeletion::removePayment(db, session, m_window.kind(), number, reason);
    } catch (const EngineError &e) {
        // Only EngineError is caught here; any other exception leaves this method.
        Messages::info(&m_window, e.message());
        return false;
    }
    Messages::info(&m_window, DocumentDeletion::Deleted);
    return true;
}

// Unlike view and remove, an empty list or missing row returns without any message.
void RunningAccountActions::returnWholeDocument()
{
    if (m_window.listModel()->rowCount() == 0 || m_window.currentNumber().isEmpty())
        return;
    Context &context = m_window.context();
    const QString number = m_window.currentNumber();
    const bool supplier = isSupplier(m_window);
    // refusalOf gives an empty text when the number may go into a purchase return (supplier) or
    // customer return; any other text is shown as the refusal.
    const auto kindAccepted = [&] {
        const QString refusal = DocumentReturnFill::refusalOf(
            supplier ? DocumentKind::PurchaseReturn : DocumentKind::CustomerReturn, number);
        if (refusal.isEmpty())
            return true;
        Messages::info(&m_window, refusal);
        m_window.partnerField()->setFocus();
        return false;
    };
    // Refused when this window was opened from a document window; the message sends the user back
    // to that return window.
    const auto nestingAccepted = [&] {
        if (!m_window.openedFromDocument())
            return true;
        Messages::info(&m_window, supplier ? QStringLiteral("请在\"采购退货\"窗口中直接进行整单退货！")
                                           : QStringLiteral("请在\"顾客退货\"窗口中直接进行整单退货！"));
        return false;
    };
    // The supplier window asks for the right first, the customer window for
    // the kind.
    if (supplier) {
        // || stops at the first refusal, so at most one message is shown.
        if (!ensureRight(&m_window, context, Rights::cggl_cgth) || !nestingAccepted() || !kindAccepted())
            return;
    } else if (!kindAccepted() || !ensureRight(&m_window, context, Rights::xsgl_gkth) || !nestingAccepted()) {
        return;
    }

    std::unique_ptr<ReturnDocumentWindow> window;
    {
        // The busy cursor covers only building the window and ends before the filled return is
        // shown.
        BusyCursor busy;
        window = supplier ? newReturnWindow<PurchaseReturnWindow>(context, &m_window)
                          : newReturnWindow<CustomerReturnWindow>(context, &m_window);
    }
    if (!window)
        return;
    // The return window opened from here refuses to open the running
    // account again.
    window->setOpenedFromRunningAccount(true);
    // number is captured by reference, so the filler must not be kept past this call.
    showFilledReturn(&m_window, *window, [&number](ReturnDocumentWindow &w) { return w.returnWholeDocument(number); });
}

} // namespace lcjxc

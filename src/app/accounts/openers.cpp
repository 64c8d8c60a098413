/*
 * Opens the running-account and finance-report windows, each modally. Every running-account opener
 * goes through openWindow. It builds the supplier or customer window by kind, replaces the caption
 * when one is given, applies a request when one is passed, and runs exec. The finance-hub openers
 * go through runFinanceHub, which sets the month-to-date range and the expenses page before an
 * optional extra step. Both helpers catch EngineError from building or preparing the window and
 * show its message instead of opening anything. installRunningAccountOpener registers
 * openRunningAccountFor as the shared opener.
 */
#include "openers.h"

#include "app/accounts/financehubwindow.h"
#include "app/accounts/runningaccountwindow.h"
#include "app/common/busycursor.h"
#include "app/common/messages.h"
#include "engine/errors.h"

#include <QDate>

#include <functional>

namespace lcjxc {

namespace {

void openWindow(QWidget *parent, Context &context, PartnerKind kind, const QString &caption,
                const RunningAccountRequest *request)
{
    try {
        BusyCursor busy;
        // The unique_ptr frees the window once exec returns, or when an exception leaves the try
        // block.
        std::unique_ptr<RunningAccountWindow> window;
        if (kind == PartnerKind::Supplier)
            window = std::make_unique<SupplierAccountWindow>(context, parent);
        else
            window = std::make_unique<CustomerAccountWindow>(context, parent);
        // An empty caption keeps the title the window set for itself.
        if (!caption.isEmpty())
            window->setWindowTitle(caption);
        // The wait cursor covers only construction; it is released before enter() and the modal
        // loop, so the user does not see a busy cursor while the window waits for input.
        busy.release();
        if (request)
            window->enter(*request);
        window->exec();
    } catch (const EngineError &e) {
        Messages::info(parent, e.message());
    }
}

} // namespace

void openSupplierAccount(QWidget *parent, Context &context)
{
    openWindow(parent, context, PartnerKind::Supplier, {}, nullptr);
}

void openCustomerAccount(QWidget *parent, Context &context)
{
    openWindow(parent, context, PartnerKind::Customer, {}, nullptr);
}

void openSupplierSupplyStatistics(QWidget *parent, Context &context)
{
    openWindow(parent, context, PartnerKind::Supplier, QStringLiteral("供应商供货统计"), nullptr);
}

void openCustomerSalesStatistics(QWidget *parent, Context &context)
{
    openWindow(parent, context, PartnerKind::Customer, QStringLiteral("客户销售统计"), nullptr);
}

void openRunningAccountFor(QWidget *parent, Context &context, const RunningAccountRequest &request)
{
    openWindow(parent, context, request.kind, {}, &request);
}

namespace {

// The hub as its openers prepare it: every period from the first of the
// month to today, the expense and income summary loaded, then `more`.
void runFinanceHub(QWidget *parent, Context &context, const std::function<void(FinanceHubWindow &)> &more)
{
    try {
        BusyCursor busy;
        FinanceHubWindow window(context, parent);
        const QDate today = QDate::currentDate();
        // The range starts on day 1 of the current month and ends today; on the first of a month,
        // both ends are the same day.
        window.setRanges(QDate(today.year(), today.month(), 1), today);
        window.showPage(FinanceHubWindow::ExpensesPage);
        if (more)
            more(window);
        busy.release();
        window.exec();
    } catch (const EngineError &e) {
        Messages::info(parent, e.message());
    }
}

} // namespace

void openFinanceHub(QWidget *parent, Context &context) { runFinanceHub(parent, context, {}); }

void openFinanceHubReceivables(QWidget *parent, Context &context, const QDate &from, const QDate &to)
{
    // The lambda runs inside runFinanceHub before this function returns, so the referenced from
    // and to are still alive when it reads them.
    runFinanceHub(parent, context, [&](FinanceHubWindow &hub) { hub.showReceivables(from, to); });
}

void installRunningAccountOpener() { setRunningAccountOpener(&openRunningAccountFor); }

} // namespace lcjxc

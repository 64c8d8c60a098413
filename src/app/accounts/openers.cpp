#include "openers.h"

#include "app/accounts/runningaccountwindow.h"
#include "app/common/busycursor.h"
#include "app/common/messages.h"
#include "engine/errors.h"

namespace lcjxc {

namespace {

void openWindow(QWidget *parent, Context &context, PartnerKind kind, const QString &caption,
                const RunningAccountRequest *request)
{
    try {
        BusyCursor busy;
        std::unique_ptr<RunningAccountWindow> window;
        if (kind == PartnerKind::Supplier)
            window = std::make_unique<SupplierAccountWindow>(context, parent);
        else
            window = std::make_unique<CustomerAccountWindow>(context, parent);
        if (!caption.isEmpty())
            window->setWindowTitle(caption);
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

void installRunningAccountOpener() { setRunningAccountOpener(&openRunningAccountFor); }

} // namespace lcjxc

/*
 * Prints the receipt of a posted sale and pulses the cash drawer, reading the receipt settings
 * from the context's ini on each call. Engine errors are caught here and shown as info messages,
 * and nothing is rethrown to the caller.
 */
#include "posprinting.h"

#include "app/common/busycursor.h"
#include "app/common/messages.h"
#include "app/common/reportpreview.h"
#include "engine/pos/posreceipt.h"
#include "engine/pos/receiptprinter.h"
#include "engine/pos/receiptsettings.h"
#include "engine/shell/context.h"

namespace lcjxc::PosPrinting {

namespace {

// The message of a receipt printer that cannot be used carries the reason
// on a second line.
void tell(QWidget *parent, const EngineError &e)
{
    // Only a receipt printer error with a non-empty detail gets the second line; every other error
    // shows its message alone.
    if (dynamic_cast<const ReceiptPrinterError *>(&e) && !e.detail().isEmpty())
        Messages::info(parent, e.message() + u'\n' + e.detail());
    else
        Messages::info(parent, e.message());
}

} // namespace

void printReceipt(QWidget *parent, Context &context, const QString &number, Money paid,
                  const QString &paymentMethod)
{
    const ReceiptSettings settings = ReceiptSettings::read(context.ini());
    // With receipt printing off, nothing is read from the database and nothing is printed.
    if (!settings.printReceipt)
        return;
    BusyCursor busy;
    try {
        const PosReceipt receipt = PosReceipt::read(context.db(), number, paid, paymentMethod);
        // Raw mode sends the receipt straight to the receipt printer and returns; the other mode
        // builds the template report.
        if (settings.isRaw()) {
            ReceiptPrinting::printRaw(receipt, settings);
            return;
        }
        const report::Report report = TemplateReceipt::build(context.db(), context.folder(), receipt, settings);
        // Released before printDirect, which may show its own messages to the cashier.
        busy.release();
        ReportPreview::printDirect(parent, report);
    } catch (const EngineError &e) {
        // Released before the message box so the busy cursor is not shown over it.
        busy.release();
        tell(parent, e);
    }
}

void openDrawer(QWidget *parent, Context &context)
{
    BusyCursor busy;
    try {
        ReceiptPrinting::openDrawer(ReceiptSettings::read(context.ini()));
    } catch (const EngineError &e) {
        busy.release();
        tell(parent, e);
    }
}

} // namespace lcjxc::PosPrinting

#include "openers.h"

#include "app/common/busycursor.h"
#include "app/common/messages.h"
#include "app/purchase/receiptwindow.h"
#include "engine/errors.h"

namespace lcjxc {

void openPurchaseReceipt(QWidget *parent, Context &context)
{
    BusyCursor busy;
    PurchaseReceiptWindow window(context, parent);
    try {
        window.prepare();
    } catch (const EngineError &e) {
        busy.release();
        Messages::info(parent, e.message());
        return;
    }
    busy.release();
    window.exec();
}

} // namespace lcjxc

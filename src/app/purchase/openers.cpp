#include "openers.h"

#include "app/common/busycursor.h"
#include "app/common/messages.h"
#include "app/purchase/receiptwindow.h"
#include "app/shell/openertable.h"
#include "engine/errors.h"

namespace lcjxc {

void SpeedButton13Click(QWidget *parent, Context &context)
{
    if (!ensureOpenerRight(parent, context, QStringLiteral("SpeedButton13Click")))
        return;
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

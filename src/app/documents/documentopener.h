#pragma once

#include "app/common/busycursor.h"
#include "app/common/messages.h"
#include "engine/errors.h"

class QWidget;

namespace lcjxc {

class Context;

// The opener of a document window `Window(context, parent)` with a
// `prepare()` that throws EngineError: prepares it under the hourglass (a
// failure is reported and nothing opens), shows it modally and frees it.
//
//   void openPurchaseReceipt(QWidget *parent, Context &context)
//   {
//       openDocumentWindow<PurchaseReceiptWindow>(parent, context);
//   }
template <typename Window>
void openDocumentWindow(QWidget *parent, Context &context)
{
    BusyCursor busy;
    Window window(context, parent);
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

#pragma once

#include "app/common/busycursor.h"
#include "app/common/messages.h"
#include "engine/errors.h"

class QWidget;

namespace lcjxc {

class Context;

// The opener of a document window: creates the window, runs its
// preparation (number, defaults, lists, lines left under the number) under
// the hourglass, shows it modally and frees it. A preparation the engine
// refuses is shown and opens nothing.
//
//   void openPurchaseReceipt(QWidget *parent, Context &context)
//   {
//       openDocumentWindow<PurchaseReceiptWindow>(parent, context);
//   }
// Runs a document window's preparation under the hourglass; a refusal of
// the engine is shown and false returned.
template <typename Window>
bool prepareDocumentWindow(QWidget *parent, Window &window)
{
    BusyCursor busy;
    try {
        window.prepare();
    } catch (const EngineError &e) {
        busy.release();
        Messages::info(parent, e.message());
        return false;
    }
    return true;
}

template <typename Window>
void openDocumentWindow(QWidget *parent, Context &context)
{
    Window window(context, parent);
    if (prepareDocumentWindow(parent, window))
        window.exec();
}

} // namespace lcjxc

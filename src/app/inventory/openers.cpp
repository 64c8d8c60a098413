#include "openers.h"

#include "app/common/busycursor.h"
#include "app/common/messages.h"
#include "app/inventory/splitbundlewindow.h"
#include "engine/errors.h"

namespace lcjxc {

void openSplitBundle(QWidget *parent, Context &context)
{
    BusyCursor busy;
    SplitBundleWindow window(context, parent);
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

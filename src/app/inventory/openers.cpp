#include "openers.h"

#include "app/common/busycursor.h"
#include "app/common/messages.h"
#include "app/inventory/lossandsurpluswindow.h"
#include "engine/errors.h"

namespace lcjxc {

void openLossAndSurplus(QWidget *parent, Context &context)
{
    BusyCursor busy;
    LossAndSurplusWindow window(context, parent);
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

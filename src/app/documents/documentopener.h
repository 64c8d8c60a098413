#pragma once

#include "app/common/busycursor.h"
#include "app/common/messages.h"
#include "engine/errors.h"

class QWidget;

namespace lcjxc {

class Context;

// Opens a document window as the main window's entries do: the window is
// created and prepared (number, lists, defaults) under the busy cursor; a
// preparation the engine refuses (the day's numbers used up, a database
// failure) is told and nothing opens; otherwise the window is shown modally.
// `Window` has a constructor (Context &, QWidget *parent) and prepare().
template <typename Window>
void openPrepared(QWidget *parent, Context &context)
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

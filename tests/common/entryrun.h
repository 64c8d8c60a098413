#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace lcjxc::test {

// What running an entry showed: the modal window it opened (class without
// the namespace, caption) and how that window went away.
struct OpenedWindow
{
    bool opened = false;
    QString className;
    QString caption;
    // Closed by Esc, or by its exit button's key ("退出(F4)") or a click on
    // that button, as an operator closes it. False when the walk had to close
    // it by force, or it never opened.
    bool closedByKeys = false;
    // How it was closed, for a failure message.
    QString closedBy;
    // A modal window still open after `trigger` returned (closed by force).
    bool leftOpen = false;
    // Windows that opened on top of it, class and caption; closed by force.
    QStringList extra;
};

// Runs `trigger` (a click on an entry), catches the first modal window it
// opens, notes it and closes it as an operator would: Esc first, then the
// window's exit button or key. Everything the entry opened is closed before
// this returns, whatever happens. With `inside`, that runs in the window
// first (a later entry of it), before it is closed.
OpenedWindow runAndClose(const std::function<void()> &trigger,
                         const std::function<void(QWidget *)> &inside = {});

} // namespace lcjxc::test

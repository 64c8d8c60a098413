#pragma once

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace lcjxc {

// For a window that watches the keys of all its controls through one event
// filter: the control a key press is for, or null when `event` is no key
// press of this window or the filter meets it a second time. A key a control
// ignores travels on to its parents, so the press counts only at the control
// with the focus (at the window when no control has it).
inline QWidget *focusedKeyReceiver(const QWidget *window, QObject *watched, const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return nullptr;
    auto *receiver = qobject_cast<QWidget *>(watched);
    if (!receiver || receiver->window() != window)
        return nullptr;
    const QWidget *focused = QApplication::focusWidget();
    if (focused ? receiver != focused : receiver != window)
        return nullptr;
    return receiver;
}

} // namespace lcjxc

#pragma once

#include <QAbstractButton>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include <concepts>

namespace lcjxc {

// Function keys of a window. The shortcut belongs to the window and fires
// whichever of its controls has the focus (edits, lists, drop-downs, date
// fields), before the control sees the key:
//
//   addShortcut(this, Qt::Key_F5, this, &PurchaseReceiptWindow::save);
//   addShortcut(this, Qt::Key_F6, [this] { close(); });
//   addShortcut(this, Qt::Key_F3, ui.Button2);     // clicks the button, also
//                                                   // while it is hidden; not while disabled
//
// One key has one shortcut per window: a window with pages that give a key
// different meanings adds it once and asks which page is shown. Keys a
// control needs for itself (Del in an edit, arrows) stay with the control.
// The returned QShortcut is owned by `window`; disable it to switch the key off.

template <typename Functor>
    requires std::invocable<Functor &>
QShortcut *addShortcut(QWidget *window, const QKeySequence &key, Functor &&slot)
{
    auto *shortcut = new QShortcut(key, window);
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setAutoRepeat(false);
    QObject::connect(shortcut, &QShortcut::activated, window, std::forward<Functor>(slot));
    return shortcut;
}

template <typename Receiver, typename Method>
QShortcut *addShortcut(QWidget *window, const QKeySequence &key, const Receiver *receiver, Method method)
{
    auto *shortcut = new QShortcut(key, window);
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setAutoRepeat(false);
    QObject::connect(shortcut, &QShortcut::activated, receiver, method);
    return shortcut;
}

// Clicks `button` (the key of a "保存(F5)" button).
QShortcut *addShortcut(QWidget *window, const QKeySequence &key, QAbstractButton *button);

} // namespace lcjxc

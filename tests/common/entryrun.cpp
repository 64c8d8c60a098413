#include "entryrun.h"

#include "windowtest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace lcjxc::test {

namespace {

bool gone(const QPointer<QWidget> &w) { return !w || !w->isVisible(); }

// A key at the control with the focus, or at the window when the focus is
// elsewhere; the window is made active first (window shortcuts).
void pressAt(QWidget *window, Qt::Key key)
{
    QWidget *focused = QApplication::focusWidget();
    pressIn(focused && focused->window() == window ? focused : window, key);
    QApplication::processEvents();
}

// The window's own exit button: "退出", "关闭" or "返回", with its key when
// the caption names one ("退出(F5)").
QAbstractButton *exitButton(QWidget *window)
{
    static const QRegularExpression exitCaption(QStringLiteral("^(退出|关闭|返回)"));
    const QList<QAbstractButton *> buttons = window->findChildren<QAbstractButton *>();
    for (QAbstractButton *b : buttons) {
        if (b->window() == window && b->isVisible() && b->isEnabled() && exitCaption.match(b->text()).hasMatch())
            return b;
    }
    return nullptr;
}

Qt::Key keyOf(const QString &caption)
{
    static const QRegularExpression fkey(QStringLiteral(R"(\(F(\d+)\))"));
    const auto m = fkey.match(caption);
    return m.hasMatch() ? Qt::Key(Qt::Key_F1 + m.captured(1).toInt() - 1) : Qt::Key_unknown;
}

void closeAs(QWidget *w, OpenedWindow &out)
{
    QPointer<QWidget> window(w);
    pressAt(w, Qt::Key_Escape);
    if (gone(window)) {
        out.closedByKeys = true;
        out.closedBy = QStringLiteral("Esc");
        return;
    }
    if (QAbstractButton *exit = exitButton(w)) {
        const Qt::Key key = keyOf(exit->text());
        if (key != Qt::Key_unknown) {
            pressAt(w, key);
            out.closedBy = exit->text();
        }
        if (!gone(window) && exitButton(w) == exit) {
            exit->click();
            QApplication::processEvents();
            out.closedBy = QStringLiteral("a click on ") + exit->text();
        }
        if (gone(window)) {
            out.closedByKeys = true;
            return;
        }
    }
    out.closedBy = QStringLiteral("force");
    if (window)
        window->close();
}

// Closes every modal window above `below` (the window the entry was run
// in, or none), the newest first.
void closeModalsAbove(const QPointer<QWidget> &below)
{
    for (int left = 10; left > 0; --left) {
        QWidget *open = QApplication::activeModalWidget();
        if (!open || open == below)
            break;
        open->close();
        if (open->isVisible())
            open->hide();
        QApplication::processEvents();
    }
}

} // namespace

OpenedWindow runAndClose(const std::function<void()> &trigger, const std::function<void(QWidget *)> &inside)
{
    OpenedWindow out;
    // An entry of a window that is itself modal (a later step of a walk):
    // that window is not one the entry opened.
    const QPointer<QWidget> below = QApplication::activeModalWidget();
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || w == below)
            return;
        if (out.opened) {
            // A second window on top of the first (a question the window
            // asks with its own dialog while it closes): not expected.
            out.extra << QString::fromLatin1(w->metaObject()->className()) + u' ' + w->windowTitle();
            w->close();
            return;
        }
        out.opened = true;
        out.className = QString::fromLatin1(w->metaObject()->className()).section(QStringLiteral("::"), -1);
        out.caption = w->windowTitle();
        detail::AnsweringModal atWork(w);
        if (inside) {
            // What runs inside may open windows of its own: they are its to close.
            watch.stop();
            QPointer<QWidget> window(w);
            inside(w);
            watch.start();
            if (!window)
                return;
        }
        closeAs(w, out);
        if (!out.closedByKeys)
            closeModalsAbove(below);
    });
    watch.start();
    trigger();
    watch.stop();
    if (QApplication::activeModalWidget() != below) {
        out.leftOpen = true;
        closeModalsAbove(below);
    }
    QApplication::processEvents();
    return out;
}

} // namespace lcjxc::test

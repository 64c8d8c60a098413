#pragma once

#include "app/common/messages.h"
#include "pdftext.h"

#include <QApplication>
#include <QCoreApplication>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QDialog;

namespace lcjxc::test {

// Records every box a window shows through Messages and answers it, for as
// long as it lives; on leaving, real boxes are shown again. Create one in a
// test's init() and drop it in cleanup().
class MessageRecorder
{
public:
    // How a box is answered when no answer is set for it alone. Yes presses
    // Yes (OK for a confirm box), No presses No (Cancel for a confirm box),
    // DefaultButton presses the box's default button.
    enum Answer { Yes, No, DefaultButton };

    explicit MessageRecorder(Answer answer = Yes);
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder &) = delete;
    MessageRecorder &operator=(const MessageRecorder &) = delete;

    // The answer for every box from now on.
    void answer(Answer answer) { m_answer = answer; }
    // The button pressed on the next box only; later boxes get the standing answer.
    void answerNext(QMessageBox::StandardButton button) { m_next = button; }

    // The boxes shown so far, oldest first.
    const QList<Messages::Shown> &shown() const { return m_shown; }
    QStringList texts() const;
    void clear() { m_shown.clear(); }

private:
    QMessageBox::StandardButton press(const Messages::Shown &shown);

    QList<Messages::Shown> m_shown;
    Answer m_answer;
    std::optional<QMessageBox::StandardButton> m_next;
};

// The child control called `name` (the system's control name); ends the test
// program when there is none, as no later check could make sense.
template <typename T>
T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// Makes `w`'s window the active one and waits until it is; gives a window
// the focus back after a dialog it opened has closed (the offscreen
// platform does not do it by itself). False when it did not become active.
bool activate(QWidget *w, int timeout = 5000);

// A key pressed at `target` as the user presses it, with its window the
// active one: window shortcuts (F5 in a dialog, F2 in a document window)
// fire only in the active window, and a busy platform may still have left
// another window active a moment after a dialog opened or closed. The test
// fails when the window cannot be made active.
void pressIn(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Clicks the button called `name`.
void click(QWidget *w, const char *name);
// A key pressed, or text typed, as the user does it: at the control with
// the focus. The test fails when no control has it.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void type(const QString &text);
// The control name of the control with the focus; empty when none has it.
QString focusedName();

// Puts `text` into the line edit called `name` in place of what it holds:
// ASCII key by key, other text in one piece as an input method delivers it.
void typeInto(QWidget *w, const char *name, const QString &text);

// The files the program asked the desktop to open since the test program
// started, oldest first; none of them was opened (see
// detail::catchDesktopFiles).
const QList<QUrl> &desktopFiles();

// The active modal window when it is a T, else null.
template <typename T>
T *activeModal()
{
    return qobject_cast<T *>(QApplication::activeModalWidget());
}

// Whether `action` opens a modal T (a dialog; it is closed again).
template <typename T>
bool opensModal(const std::function<void()> &action)
{
    bool shown = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&shown] {
        if (T *w = activeModal<T>()) {
            shown = true;
            w->reject();
        }
    });
    poll.start(10);
    action();
    // A window the action only queued opens a moment later.
    (void)QTest::qWaitFor([&shown] { return shown; }, 300);
    return shown;
}

namespace detail {
void whenModal(std::function<bool(QWidget *)> isWanted, std::function<void(QWidget *)> step, int tries);

// Marks `window` as being answered by the test for as long as it lives, so
// that the modal watch (below) leaves it open.
class AnsweringModal
{
public:
    explicit AnsweringModal(QWidget *window);
    ~AnsweringModal();
    AnsweringModal(const AnsweringModal &) = delete;
    AnsweringModal &operator=(const AnsweringModal &) = delete;

private:
    QWidget *m_window;
};

// Starts the modal watch of a window test program: a modal window that stays
// on top for a few seconds while no step answers it and none waits for it
// fails the running test, naming the window's class and title, and is
// closed, so that a test never waits for ever on a dialog nobody closes.
// Runs once for every program that includes this header.
void startModalWatch();
inline const bool modalWatchRegistered = (qAddPreRoutine(&startModalWatch), true);
// Catches every file the program hands to the desktop (QDesktopServices::
// openUrl of a file: URL, such as a workbook after its export), so that a
// window test never starts a real program. Runs once for every program
// that includes this header.
void catchDesktopFiles();
inline const bool desktopFilesCaught = (qAddPreRoutine(&catchDesktopFiles), true);
// Where the watch reports a window left open: the running test fails (the
// default, and with an empty `sink`), or `sink` hears of it (the watch's own
// tests).
void setModalWatchSink(std::function<void(const QByteArray &)> sink);
// How long a window may stay unanswered before the watch acts; 0: the
// standing five seconds.
void setModalWatchPatience(int ms);
} // namespace detail

// Runs `step` on the modal window of type T once it is shown and active
// (function keys reach only the active window). Each try is its own timer
// event, so a window opened from a nested modal loop is found too. When it
// never comes, or the step fails, the test fails and what is left open is
// closed; a window the step leaves open is closed by the modal watch, which
// fails the test naming it.
template <typename T>
void whenModal(std::function<void(T *)> step, int tries = 3000)
{
    detail::whenModal([](QWidget *w) { return qobject_cast<T *>(w) != nullptr; },
                      [step = std::move(step)](QWidget *w) { step(static_cast<T *>(w)); }, tries);
}

// The same for the modal dialog whose control name is `name` (a window known
// by the system's name rather than by its class).
void whenModalNamed(const QString &name, std::function<void(QDialog *)> step, int tries = 3000);

} // namespace lcjxc::test

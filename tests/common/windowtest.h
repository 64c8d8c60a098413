#pragma once

#include "app/common/messages.h"
#include "pdftext.h"

#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;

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

// Gives a window the focus back after a dialog it opened has closed (the
// offscreen platform does not do it by itself).
bool activate(QWidget *w);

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
    QTimer::singleShot(200, [&shown] {
        if (T *w = activeModal<T>()) {
            shown = true;
            w->reject();
        }
    });
    action();
    QTest::qWait(300);
    return shown;
}

namespace detail {
void whenModal(std::function<bool(QWidget *)> isWanted, std::function<void(QWidget *)> step, int tries);
} // namespace detail

// Runs `step` on the modal window of type T once it is shown and has the
// focus (function keys reach only the active window, and a modal window
// counts as active while its parent still has the focus). Each try is its
// own timer event, so a window opened from a nested modal loop is found too.
// When it never comes, or the step fails, the test fails and what is left
// open is closed, so nothing hangs.
template <typename T>
void whenModal(std::function<void(T *)> step, int tries = 3000)
{
    detail::whenModal([](QWidget *w) { return qobject_cast<T *>(w) != nullptr; },
                      [step = std::move(step)](QWidget *w) { step(static_cast<T *>(w)); }, tries);
}

} // namespace lcjxc::test

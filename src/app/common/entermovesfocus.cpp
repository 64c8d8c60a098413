/*
 * Turns Enter into a focus move within one window, or part of a window, by filtering key presses
 * for the whole application. Each instance first checks that the key reached the focused control
 * inside its window and that no nested instance covers that control. It then looks for an
 * exclusion, action or route set on the field, or on the choice field, spin box or combo box
 * around it. Failing that, it moves to the next usable control of the tab chain. A shared list of
 * live instances lets an outer window leave a nested part's fields to that part's own instance.
 */
#include "entermovesfocus.h"

#include "choicefield.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

namespace lcjxc {

namespace {
// Every live instance, to find the one of a part within a window.
QList<EnterMovesFocus *> &instances()
{
    static QList<EnterMovesFocus *> list;
    return list;
}
} // namespace

EnterMovesFocus::EnterMovesFocus(QWidget *window) : QObject(window), m_window(window)
{
    // An application-wide filter sees each key press before the control does, so one instance
    // serves every field of its window.
    qApp->installEventFilter(this);
    // Instances add themselves here and remove themselves in the destructor, so the list holds
    // only live filters.
    instances().append(this);
}

EnterMovesFocus::~EnterMovesFocus()
{
    instances().removeOne(this);
    qApp->removeEventFilter(this);
}

bool EnterMovesFocus::covers(const QWidget *field) const
{
    // m_window is a QPointer, so once the window is destroyed this is false for every field.
    return m_window && field && (field == m_window || m_window->isAncestorOf(field));
}

bool EnterMovesFocus::leftToInnerPart(const QWidget *field) const
{
    for (const EnterMovesFocus *other : instances()) {
        // Only an instance whose window lies strictly inside this one counts; an instance on the
        // same window or an outer one never takes the field away.
        if (other != this && other->m_window && other->m_window != m_window && m_window->isAncestorOf(other->m_window)
            && other->covers(field))
            return true;
    }
    return false;
}

void EnterMovesFocus::setNext(QWidget *from, QWidget *to)
{
    m_next.insert(from, to);
    // The entry is dropped when the source field dies, so the hash keeps no dangling key; the
    // target is a QPointer and turns null by itself.
    connect(from, &QObject::destroyed, this, [this, from] { m_next.remove(from); });
}

void EnterMovesFocus::setAction(QWidget *from, std::function<void()> action)
{
    m_actions.insert(from, std::move(action));
    connect(from, &QObject::destroyed, this, [this, from] { m_actions.remove(from); });
}

void EnterMovesFocus::exclude(QWidget *field)
{
    m_excluded.insert(field);
    connect(field, &QObject::destroyed, this, [this, field] { m_excluded.remove(field); });
}

QWidget *EnterMovesFocus::listedKey(QWidget *field) const
{
    // A route given for a choice field holds for its list and picker too.
    for (QWidget *w = field; w; w = w->parentWidget()) {
        if (m_next.contains(w) || m_actions.contains(w) || m_excluded.contains(w))
            return w;
        if (!qobject_cast<ChoiceField *>(w->parentWidget()) && !qobject_cast<QAbstractSpinBox *>(w->parentWidget())
            && !qobject_cast<QComboBox *>(w->parentWidget()))
            break;
    }
    return nullptr;
}

bool EnterMovesFocus::handles(QWidget *field) const
{
    // Check and radio boxes are tested first, so they are always handled.
    if (qobject_cast<QCheckBox *>(field) || qobject_cast<QRadioButton *>(field))
        return true;
    // Lists and multi-line texts keep Enter for their rows and new lines.
    if (qobject_cast<QAbstractItemView *>(field) || qobject_cast<QTextEdit *>(field)
        || qobject_cast<QPlainTextEdit *>(field))
        return false;
    return qobject_cast<QLineEdit *>(field) || qobject_cast<QComboBox *>(field)
        || qobject_cast<QAbstractSpinBox *>(field) || qobject_cast<ChoiceField *>(field);
}

QWidget *EnterMovesFocus::nextField(QWidget *from) const
{
    if (!from || !m_window)
        return nullptr;
    // Goes round the focus chain at most once: the loop ends on reaching `from` again or on a null
    // link.
    QWidget *w = from->nextInFocusChain();
    while (w && w != from) {
        // A candidate must lie in this window, take Tab focus, hand focus to no proxy, be enabled
        // and visible, and not sit inside `from` (such as the line edit inside a combo box).
        if (covers(w) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()
            && w->isEnabled() && w->isVisibleTo(m_window) && !from->isAncestorOf(w))
            return w;
        w = w->nextInFocusChain();
    }
    return nullptr;
}

bool EnterMovesFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !m_enabled || !m_window)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // The keypad flag is allowed, so keypad Enter acts like Return; Enter with Shift, Ctrl or Alt
    // is left alone.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    auto *field = qobject_cast<QWidget *>(watched);
    // Fields outside the window, or covered by a nested part's instance, are left to that other
    // handler.
    if (!covers(field) || leftToInnerPart(field))
        return false;
    // Only the first delivery, to the focused control (a key a control
    // ignores travels on to its parents); with no focus anywhere (an inactive
    // window) the control the key was sent to.
    const QWidget *focused = QApplication::focusWidget();
    if (focused && field != focused)
        return false;

    // Precedence is exclusion, then action, then route; a field with none of these falls to the
    // general chain walk below.
    if (QWidget *listed = listedKey(field)) {
        if (m_excluded.contains(listed))
            return false;
        if (auto action = m_actions.value(listed)) {
            action();
            return true;
        }
        if (QWidget *to = m_next.value(listed)) {
            // A field that is hidden or disabled just now passes Enter on
            // along the chain ("the document number when shown, else the remark").
            if (!to->isEnabled() || !to->isVisibleTo(m_window))
                to = nextField(to);
            if (to)
                to->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    // With setOnlyListed on, or for a control of a kind not handled, the key goes on unchanged.
    if (m_onlyListed || !handles(field))
        return false;
    if (QWidget *next = nextField(field))
        next->setFocus(Qt::TabFocusReason);
    // True is returned even when no next field exists, so Enter never reaches the window and no
    // default button fires.
    return true;
}

} // namespace lcjxc

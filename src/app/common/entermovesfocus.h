#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>

class QWidget;

namespace lcjxc {

// Enter (or Return) in a field of the window moves the focus to the next
// field of the tab chain, the way the system's data entry works:
//
//   auto *enter = new EnterMovesFocus(this);      // owned by the window
//   enter->setNext(ui.ComboBox2, ui.Edit4);       // a route of its own; when Edit4
//                                                 // is hidden or disabled, the field after it
//   enter->setAction(ui.Edit7, [this] { save(); }); // Enter in the remark saves
//   enter->exclude(ui.Edit2);                     // Enter keeps its own meaning
//                                                 // (the edit's returnPressed)
//
// Fields are line edits, combo boxes, spin and date edits, check and radio
// boxes and the choice fields' lists and pickers. Enter on a push button
// still presses it, lists (DataGrid) keep Enter for their rows, multi-line
// texts get their new line, and an excluded field gets the key itself. A
// field with neither route nor action moves to the next focusable, visible
// and enabled control of the window.
//
// `window` may also be a part of a window (a page another window hosts):
// it then handles the fields inside that part, and the window's own
// instance leaves them to it.
class EnterMovesFocus : public QObject
{
    Q_OBJECT
public:
    explicit EnterMovesFocus(QWidget *window);
    ~EnterMovesFocus() override;

    void setNext(QWidget *from, QWidget *to);
    void setAction(QWidget *from, std::function<void()> action);
    void exclude(QWidget *field);
    // Enter moves only from fields given a route or action (all others keep
    // the key), for windows where just a few fields move on.
    void setOnlyListed(bool onlyListed) { m_onlyListed = onlyListed; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    // The control the chain walk would give the focus to after `from`.
    QWidget *nextField(QWidget *from) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handles(QWidget *field) const;
    // Whether `field` lies in this instance's window or part of a window.
    bool covers(const QWidget *field) const;
    // Whether a part inside this one has an instance covering `field`.
    bool leftToInnerPart(const QWidget *field) const;
    QWidget *listedKey(QWidget *field) const;

    QPointer<QWidget> m_window;
    QHash<QWidget *, QPointer<QWidget>> m_next;
    QHash<QWidget *, std::function<void()>> m_actions;
    QSet<QWidget *> m_excluded;
    bool m_onlyListed = false;
    bool m_enabled = true;
};

} // namespace lcjxc

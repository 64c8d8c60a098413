#pragma once

#include <QKeySequence>
#include <QString>

#include <functional>

class QBoxLayout;
class QDialog;
class QGridLayout;
class QIcon;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace lcjxc {

// Small building blocks the list and entry windows share. Every control
// gets its system control name as objectName.

// Puts a window in the middle of the screen it is on, `raise` pixels higher.
void centreOnScreen(QWidget *window, int raise = 0);

// A flat text button of a window's toolbar, appended to `bar` when one is
// given.
QToolButton *addToolButton(QWidget *owner, QBoxLayout *bar, const char *name, const QString &text);
// A flat picture button of a report window's tool bar, its caption under
// the picture.
QToolButton *addToolButton(QWidget *owner, QBoxLayout *bar, const char *name, const QString &text, const QIcon &icon);

// A push button that Enter in a field does not press by default, appended to
// `row` when one is given.
QPushButton *addPushButton(QWidget *owner, QBoxLayout *row, const char *name, const QString &text);

// A right-aligned caption in column 0 and a line edit named `name` beside it.
QLineEdit *addCaptionedEdit(QWidget *owner, QGridLayout *grid, int row, const QString &caption, const char *name,
                            int columnSpan = 1);

// The two buttons at the bottom right of a dialog: "Button1" does what the
// dialog is for (the caller connects it), "Button2" leaves it (rejects).
// Given keys press them from any control of the dialog.
struct DialogButtons
{
    QPushButton *ok = nullptr;
    QPushButton *leave = nullptr;
};
DialogButtons addDialogButtons(QDialog *dialog, QBoxLayout *layout, const QString &okText, const QString &leaveText,
                               const QKeySequence &okKey = {}, const QKeySequence &leaveKey = {});

// Runs an engine call for a window; an engine refusal is shown in its own
// words ("系统信息"). True when the call went through:
//   return runOrTell(this, [&] { model->load(run); });
bool runOrTell(QWidget *parent, const std::function<void()> &work);

// The same for a query that may take a while (a statistics list, a report's
// figures): the hourglass shows from before the first statement until the
// result is in, and is gone before a refusal's message box shows.
//   queryOrTell(this, [&] { m_lines->load(db, Statistics::lines(db, filter)); });
bool queryOrTell(QWidget *parent, const std::function<void()> &work);

// The delete of a list window: asks `question` ("系统提示", No as default)
// and after Yes runs `remove`; an engine refusal is shown in its own words.
// True when the record was removed.
bool removeAfterQuestion(QWidget *parent, const QString &question, const std::function<void()> &remove);

// A dialog's save: runs `write`; on an engine refusal shows its message and
// puts the focus, text selected, back in `field`. True when written, so the
// dialog closes: `if (saveOrRefocus(this, m_name, [&]{ engine.add(card); })) accept();`
bool saveOrRefocus(QWidget *dialog, QLineEdit *field, const std::function<void()> &write);

} // namespace lcjxc

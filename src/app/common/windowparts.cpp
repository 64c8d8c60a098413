/*
 * Builds the controls and button rows the list and entry windows share, and wraps engine calls so
 * that an EngineError becomes an information box and a false result instead of an exception.
 * runOrTell is the base: removeAfterQuestion adds a question before it, queryOrTell adds the busy
 * cursor, and saveOrRefocus adds putting the focus back in the field to correct. Other exception
 * types are not caught and pass on to the caller.
 */
#include "windowparts.h"

#include "app/common/busycursor.h"
#include "app/common/messages.h"
#include "app/common/shortcuts.h"
#include "engine/errors.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

namespace lcjxc {

void centreOnScreen(QWidget *window, int raise)
{
    // Moves the window's centre onto the centre of the screen's available area and then up by
    // `raise`; a window with no screen stays where it is.
    if (QScreen *screen = window->screen())
        window->move(screen->availableGeometry().center() - window->rect().center() - QPoint(0, raise));
}

QToolButton *addToolButton(QWidget *owner, QBoxLayout *bar, const char *name, const QString &text)
{
    auto *b = new QToolButton(owner);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    if (bar)
        bar->addWidget(b);
    return b;
}

QToolButton *addToolButton(QWidget *owner, QBoxLayout *bar, const char *name, const QString &text, const QIcon &icon)
{
    QToolButton *b = addToolButton(owner, bar, name, text);
    b->setIcon(icon);
    // Same as the text button but with a 24-pixel picture and the caption beneath it.
    b->setIconSize(QSize(24, 24));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    return b;
}

QPushButton *addPushButton(QWidget *owner, QBoxLayout *row, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, owner);
    b->setObjectName(QString::fromLatin1(name));
    // Without this, Enter in a line edit of a dialog would press the button.
    b->setAutoDefault(false);
    if (row)
        row->addWidget(b);
    return b;
}

QLineEdit *addCaptionedEdit(QWidget *owner, QGridLayout *grid, int row, const QString &caption, const char *name,
                            int columnSpan)
{
    grid->addWidget(new QLabel(caption, owner), row, 0, Qt::AlignRight);
    auto *edit = new QLineEdit(owner);
    edit->setObjectName(QString::fromLatin1(name));
    grid->addWidget(edit, row, 1, 1, columnSpan);
    return edit;
}

DialogButtons addDialogButtons(QDialog *dialog, QBoxLayout *layout, const QString &okText, const QString &leaveText,
                               const QKeySequence &okKey, const QKeySequence &leaveKey)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    DialogButtons buttons;
    buttons.ok = addPushButton(dialog, row, "Button1", okText);
    buttons.leave = addPushButton(dialog, row, "Button2", leaveText);
    layout->addLayout(row);
    // Only the leave button is connected here; the caller decides what the OK button does.
    QObject::connect(buttons.leave, &QPushButton::clicked, dialog, &QDialog::reject);
    // An empty key sequence adds no shortcut, so the default arguments give buttons without keys.
    if (!okKey.isEmpty())
        addShortcut(dialog, okKey, buttons.ok);
    if (!leaveKey.isEmpty())
        addShortcut(dialog, leaveKey, buttons.leave);
    return buttons;
}

bool runOrTell(QWidget *parent, const std::function<void()> &work)
{
    try {
        work();
    } catch (const EngineError &e) {
        Messages::info(parent, e.message());
        return false;
    }
    return true;
}

bool queryOrTell(QWidget *parent, const std::function<void()> &work)
{
    // The busy cursor covers the whole call; it is released before the message box so that the box
    // does not appear under the hourglass.
    BusyCursor busy;
    try {
        work();
    } catch (const EngineError &e) {
        busy.release();
        Messages::info(parent, e.message());
        return false;
    }
    return true;
}

bool removeAfterQuestion(QWidget *parent, const QString &question, const std::function<void()> &remove)
{
    // The && short-circuits: `remove` runs only after Yes, and a No returns false without touching
    // the record.
    return Messages::question(parent, question) && runOrTell(parent, remove);
}

bool saveOrRefocus(QWidget *dialog, QLineEdit *field, const std::function<void()> &write)
{
    try {
        write();
    } catch (const EngineError &e) {
        Messages::info(dialog, e.message());
        // The field gets focus with its text selected so the user can retype the refused value at
        // once.
        field->setFocus();
        field->selectAll();
        return false;
    }
    return true;
}

} // namespace lcjxc

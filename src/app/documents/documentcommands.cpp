/*
 * Builds the print menu and the line-list menu that the document windows share, wiring each entry
 * to the matching function in DocumentCommands. Entries carry their system control names as object
 * names. The line menu can follow the visibility of the window's line buttons each time it opens,
 * and popUpPrintMenu drops the print menu below whichever button is showing.
 */
#include "documentcommands.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace lcjxc::DocumentMenus {

QAction *entry(QMenu *menu, const QString &text, const char *name, bool enabled)
{
    QAction *a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    a->setEnabled(enabled);
    return a;
}

QMenu *subMenu(QMenu *menu, const QString &text, const char *name)
{
    QMenu *sub = menu->addMenu(text);
    // The object name goes on the submenu's action, the item the parent menu holds.
    sub->menuAction()->setObjectName(QString::fromLatin1(name));
    return sub;
}

namespace {

void addPrintEntries(QMenu *menu, const char *print, const char *preview, const DocumentCommands &commands)
{
    // The lambda keeps its own copy of the std::function, so the menu does not depend on the
    // lifetime of the caller's DocumentCommands.
    QObject::connect(entry(menu, QStringLiteral("打印单据"), print), &QAction::triggered, menu,
                     [f = commands.print] { f(); });
    QObject::connect(entry(menu, QStringLiteral("预览单据"), preview), &QAction::triggered, menu,
                     [f = commands.preview] { f(); });
}

} // namespace

QMenu *printMenu(QWidget *window, const PrintMenuNames &names, const DocumentCommands &commands)
{
    auto *menu = new QMenu(window);
    menu->setObjectName(QString::fromLatin1(names.menu));
    addPrintEntries(menu, names.print, names.preview, commands);
    return menu;
}

QMenu *linesMenu(QWidget *window, const LinesMenuNames &names, const DocumentCommands &commands,
                 const LineButtons *buttons)
{
    auto *menu = new QMenu(window);
    menu->setObjectName(QString::fromLatin1(names.menu));
    QAction *add = entry(menu, QStringLiteral("增加商品"), names.add);
    QAction *edit = entry(menu, QStringLiteral("修改商品"), names.edit);
    QAction *remove = entry(menu, QStringLiteral("删除商品"), names.remove);
    QMenu *printSub = subMenu(menu, QStringLiteral("打印单据"), names.printSub);
    addPrintEntries(printSub, names.print, names.preview, commands);
    QObject::connect(add, &QAction::triggered, menu, [f = commands.add] { f(); });
    QObject::connect(edit, &QAction::triggered, menu, [f = commands.edit] { f(); });
    QObject::connect(remove, &QAction::triggered, menu, [f = commands.remove] { f(); });
    if (buttons) {
        // The buttons struct is copied into the lambda, and the visibility of the buttons is read
        // afresh each time the menu is about to open.
        QObject::connect(menu, &QMenu::aboutToShow, menu, [b = *buttons, edit, remove, printSub] {
            edit->setEnabled(b.edit->isVisible());
            remove->setEnabled(b.remove->isVisible());
            printSub->menuAction()->setEnabled(b.print->isVisible());
        });
    }
    return menu;
}

void popUpPrintMenu(QMenu *printMenu, const LineButtons &buttons)
{
    // Falls back to the pick button while the print button is hidden; the menu opens at the
    // anchor's bottom-left corner.
    const QWidget *anchor = buttons.print->isVisible() ? buttons.print : buttons.pick;
    printMenu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

} // namespace lcjxc::DocumentMenus

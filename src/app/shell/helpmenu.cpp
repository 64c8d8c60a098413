/*
 * Builds the help menu for the main window's toolbar and the F1 route to the help file. The
 * constructor adds four entries under fixed object names, and entry and applyBranding find them
 * again by those names, so renaming an entry breaks both. installHelpMenu makes the menu a child
 * of the button's window, pops it up on a click and binds F1 to the same handler as the first
 * entry.
 */
#include "helpmenu.h"

#include "app/common/desktoplinks.h"
#include "app/common/shortcuts.h"
#include "app/shell/aboutbox.h"
#include "app/shell/tipwindow.h"
#include "engine/shell/branding.h"
#include "engine/shell/context.h"
#include "engine/shell/helpsettings.h"

#include <QToolButton>

namespace lcjxc {

void openHelpFile(Context &context)
{
    // The path becomes a file URL, so the desktop opens it with the program for its file type
    // rather than as a web address.
    DesktopLinks::open(QUrl::fromLocalFile(HelpSettings::helpFilePath(context.folder())));
}

HelpMenu::HelpMenu(Context &context, const Branding &branding, QWidget *parent)
    : QMenu(parent), m_context(context)
{
    setObjectName(QStringLiteral("PopupMenu1"));
    connect(add("F11", QStringLiteral("在线帮助(F1)")), &QAction::triggered, this, &HelpMenu::openHelpFile);
    QAction *support = add("N1", QStringLiteral("技术支持论坛 "));
    connect(support, &QAction::triggered, this, &HelpMenu::openSupport);
    // Without an address set by the installer there is nothing to open.
    support->setEnabled(!HelpSettings::supportAddress(context.ini()).isEmpty());
    connect(add("N5", QStringLiteral("每日一贴")), &QAction::triggered, this, &HelpMenu::showTips);
    connect(add("N4", QStringLiteral("关于本软件")), &QAction::triggered, this, &HelpMenu::showAbout);
    // Runs last because it looks up N1 and N4, which must already exist.
    applyBranding(branding);
}

QAction *HelpMenu::add(const char *name, const QString &text)
{
    QAction *action = addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// Searches the menu's actions in order and returns the first whose object name matches, or null
// when none does.
QAction *HelpMenu::entry(const QString &objectName) const
{
    const QList<QAction *> all = actions();
    for (QAction *a : all) {
        if (a->objectName() == objectName)
            return a;
    }
    return nullptr;
}

void HelpMenu::applyBranding(const Branding &branding)
{
    entry(QStringLiteral("N1"))->setVisible(branding.showsMakerEntries());
    entry(QStringLiteral("N4"))->setVisible(branding.showsMakerEntries());
}

// Returns the parent's top-level window, so the tip and about windows open over it; null when the
// menu has no parent.
QWidget *HelpMenu::owner() const { return parentWidget() ? parentWidget()->window() : nullptr; }

void HelpMenu::openHelpFile() { lcjxc::openHelpFile(m_context); }

void HelpMenu::openSupport()
{
    const QString address = HelpSettings::supportAddress(m_context.ini());
    // The setting is read again at click time, not taken from construction. fromUserInput gives a
    // bare host name an http scheme.
    if (!address.isEmpty())
        DesktopLinks::open(QUrl::fromUserInput(address));
}

void HelpMenu::showTips()
{
    TipOfTheDayWindow window(m_context, owner());
    // Modal; the window lives on the stack and is destroyed when exec returns.
    window.exec();
}

void HelpMenu::showAbout() { showAboutBox(m_context, owner()); }

HelpMenu *installHelpMenu(QToolButton *button, Context &context, const Branding &branding)
{
    QWidget *window = button->window();
    auto *menu = new HelpMenu(context, branding, window);
    QObject::connect(button, &QToolButton::clicked, menu, [button, menu] {
        // Maps the button's local point (0, height) to screen coordinates. For example, a
        // 54-pixel-high button drops the menu 54 pixels below its top-left corner.
        menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    });
    addShortcut(window, Qt::Key_F1, menu, &HelpMenu::openHelpFile);
    return menu;
}

} // namespace lcjxc

#pragma once

#include <QMenu>

class QToolButton;

namespace lcjxc {

class Context;
struct Branding;

// PopupMenu1, the help menu under the main window's help button:
// "在线帮助(F1)" (F11), "技术支持论坛 " (N1), "每日一贴" (N5), "关于本软件"
// (N4). Under a branding file the maker's entries N1 and N4 are hidden.
class HelpMenu : public QMenu
{
    Q_OBJECT
public:
    HelpMenu(Context &context, const Branding &branding, QWidget *parent);

    // The entry of that name: "F11", "N1", "N5", "N4".
    QAction *entry(const QString &objectName) const;
    // Hides the maker's entries when the branding is in force.
    void applyBranding(const Branding &branding);

    void openHelpFile();  // F11, F1
    void openSupport();   // N1
    void showTips();      // N5, whatever the start-up setting
    void showAbout();     // N4

private:
    QAction *add(const char *name, const QString &text);
    QWidget *owner() const;

    Context &m_context;
};

// Opens readme.htm of the program folder with the desktop's default program.
// A missing file or a failure of the desktop is not reported.
void openHelpFile(Context &context);

// Attaches the help menu to the toolbar's help button (SpeedButton5): a click
// pops it up below the button, its top-left at the button's bottom-left. F1
// in the button's window opens the help file. Returns the menu, owned by the
// button's window.
HelpMenu *installHelpMenu(QToolButton *button, Context &context, const Branding &branding);

} // namespace lcjxc

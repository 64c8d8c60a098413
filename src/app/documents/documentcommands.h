#pragma once

#include "app/common/messages.h"
#include "engine/documents/documentsave.h"
#include "engine/errors.h"

#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace lcjxc {

// What every document window offers on its print button (F8) and in its line
// list's menu, and how it answers a refused save. The partner document
// window and the stock document windows (transfer, loss and surplus, split
// and bundle) share them:
//
//   const DocumentCommands commands{.add = [this] { openPicker(); }, .edit = .., .remove = ..,
//                                   .print = [this] { print(); }, .preview = [this] { preview(); }};
//   m_printMenu = DocumentMenus::printMenu(this, {"PopupMenu2", "N21", "N22"}, commands);
//   m_lines->grid()->setContextMenu(DocumentMenus::linesMenu(this, {.menu = "PopupMenu1"}, commands, &buttons));
//   ...
//   if (saveRefused<DocumentInputError>(this, [&] { result = Save::save(..); },
//                                       [this](const DocumentInputError &e) { return fieldOf(e.field()); },
//                                       {.failed = [this] { reloadLines(); }, .field = warehouse}, &field))
//       return Refused;

// The window's actions behind the menus' entries.
struct DocumentCommands
{
    std::function<void()> add, edit, remove, print, preview;
};

// The control names of the print menu: "打印单据", "预览单据".
struct PrintMenuNames
{
    const char *menu = "PopupMenu2";
    const char *print = "N21";
    const char *preview = "N22";
};

// The control names of the line list's menu: "增加商品", "修改商品",
// "删除商品" and the submenu "打印单据" with "打印单据" and "预览单据".
struct LinesMenuNames
{
    const char *menu = "PopupMenu1";
    const char *add = "N1";
    const char *edit = "N2";
    const char *remove = "N3";
    const char *printSub = "N4";
    const char *print = "N5";
    const char *preview = "N6";
};

// The line buttons the line list's menu follows: while the menu opens,
// "修改商品", "删除商品" and "打印单据" are enabled only while the matching
// button is visible. The pick button anchors the print menu while the print
// button is hidden.
struct LineButtons
{
    QWidget *pick = nullptr;
    QWidget *edit = nullptr;
    QWidget *remove = nullptr;
    QWidget *print = nullptr;
};

namespace DocumentMenus {

// An entry named `name` (its object name).
QAction *entry(QMenu *menu, const QString &text, const char *name, bool enabled = true);
QMenu *subMenu(QMenu *menu, const QString &text, const char *name);

QMenu *printMenu(QWidget *window, const PrintMenuNames &names, const DocumentCommands &commands);
// The line list's menu; `buttons` (optional) enable its entries as above.
// A window adds its own entries after these.
QMenu *linesMenu(QWidget *window, const LinesMenuNames &names, const DocumentCommands &commands,
                 const LineButtons *buttons);
// The print menu dropped down under the print button, or under the pick
// button while the print button is hidden.
void popUpPrintMenu(QMenu *printMenu, const LineButtons &buttons);

} // namespace DocumentMenus

// What a window does after its save was refused for other reasons than its
// input: lines another window saved meanwhile (LinesTakenError; `failed`
// when unset) and a failed save (`failed`: reload or renumber the lines).
// `field` gets the focus then.
struct SaveRefusal
{
    std::function<void()> linesTaken;
    std::function<void()> failed;
    QWidget *field = nullptr;
};

// Runs the save `call`. A refusal is shown (an input error with its title
// where it has one) and the field to correct gets the focus: the input
// error's field from `inputField`, otherwise the refusal's. Returns true
// when refused, with that field in `field` (when given).
template <typename InputError>
bool saveRefused(QWidget *window, const std::function<void()> &call,
                 const std::function<QWidget *(const InputError &)> &inputField, const SaveRefusal &refusal,
                 QWidget **field = nullptr)
{
    QWidget *focus = refusal.field;
    try {
        call();
        return false;
    } catch (const InputError &e) {
        if constexpr (requires { e.title(); })
            Messages::info(window, e.message(), e.title());
        else
            Messages::info(window, e.message());
        focus = inputField(e);
    } catch (const LinesTakenError &e) {
        Messages::info(window, e.message());
        if (refusal.linesTaken)
            refusal.linesTaken();
        else if (refusal.failed)
            refusal.failed();
    } catch (const EngineError &e) {
        Messages::info(window, e.message());
        if (refusal.failed)
            refusal.failed();
    }
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    if (field)
        *field = focus;
    return true;
}

} // namespace lcjxc

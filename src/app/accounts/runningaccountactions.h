#pragma once

#include <QObject>

namespace lcjxc {

class RunningAccountWindow;

// The actions of a running account's documents page on the selected row:
// "查看单据" (tool bar, list menu, double click) previews the document or
// voucher as saved; "删除单据" deletes it with every effect of its save
// taken back (admin only, after the reason dialog) and reads the list
// again; "整单退货" turns a receipt (supplier window) or sale (customer
// window) into a return in a new return window. Made by the window for
// itself; the controls are the window's own by their object names.
class RunningAccountActions : public QObject
{
    Q_OBJECT
public:
    explicit RunningAccountActions(RunningAccountWindow &window);

    void view();
    void remove();
    void returnWholeDocument();

private:
    // Whether the list has rows, else "请先选择供货商！" / "请先选择客户！".
    bool hasRows();
    // Deletes `number` through the engine; false after a refusal or
    // failure (shown).
    bool removeNumber(const QString &number, const QString &reason);
    // The kind a whole return takes (CJ / XS): the menu entry is enabled on
    // such rows only.
    bool currentRowReturnable() const;

    RunningAccountWindow &m_window;
};

} // namespace lcjxc

#pragma once

#include <QPointer>
#include <QString>

class QComboBox;

namespace lcjxc {

// The drop-down of the window that opened a lookup list (units, colours,
// payment methods, types). Its first entry is the one that opens the list
// ("增加新单位...", "新增付款方式", "增加新类型"), known by its position
// only, since the openers word it differently; the names follow it. The list
// writes its choice back through this. Every call does nothing while no
// drop-down is set.
class OpenerDropDown
{
public:
    void set(QComboBox *box);

    // Stands on the entry holding `name`; shows nothing when only the first
    // entry (or none) holds it.
    void select(const QString &name);
    // Appends `name` and stands on it.
    void append(const QString &name);
    // Removes the entry holding `name` (the first entry is never removed).
    // True when it was the entry shown; the drop-down then shows nothing.
    bool remove(const QString &name);
    // Stands on the first name (the second entry); shows nothing when there
    // is none.
    void selectFirstName();
    // When the list is left while the drop-down still stands on its first
    // entry, it shows nothing.
    void leave();

private:
    QPointer<QComboBox> m_box;
};

} // namespace lcjxc

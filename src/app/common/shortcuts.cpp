/*
 * Binds a key to clicking a button.
 */
#include "shortcuts.h"

#include <QPointer>

namespace lcjxc {

QShortcut *addShortcut(QWidget *window, const QKeySequence &key, QAbstractButton *button)
{
    // The QPointer becomes null once the button is destroyed, so the key then does nothing.
    QPointer<QAbstractButton> target(button);
    return addShortcut(window, key, [target] {
        if (target && target->isEnabled())
            target->click();
    });
}

} // namespace lcjxc

#include "openerdropdown.h"

#include <QComboBox>

namespace lcjxc {

namespace {

// The position of `name` among the names (past the first entry); -1 when
// none holds it.
int nameIndex(const QComboBox &box, const QString &name)
{
    for (int i = 1; i < box.count(); ++i) {
        if (box.itemText(i) == name)
            return i;
    }
    return -1;
}

} // namespace

void OpenerDropDown::set(QComboBox *box)
{
    m_box = box;
}

void OpenerDropDown::select(const QString &name)
{
    if (m_box)
        m_box->setCurrentIndex(nameIndex(*m_box, name));
}

void OpenerDropDown::append(const QString &name)
{
    if (!m_box)
        return;
    m_box->addItem(name);
    m_box->setCurrentIndex(m_box->count() - 1);
}

bool OpenerDropDown::remove(const QString &name)
{
    if (!m_box)
        return false;
    const int index = nameIndex(*m_box, name);
    if (index < 0)
        return false;
    // Removing the entry shown must not put another name in its place.
    const bool shown = m_box->currentIndex() == index;
    m_box->removeItem(index);
    if (shown)
        m_box->setCurrentIndex(-1);
    return shown;
}

void OpenerDropDown::selectFirstName()
{
    if (m_box)
        m_box->setCurrentIndex(m_box->count() > 1 ? 1 : -1);
}

void OpenerDropDown::leave()
{
    if (m_box && m_box->currentIndex() == 0)
        m_box->setCurrentIndex(-1);
}

} // namespace lcjxc

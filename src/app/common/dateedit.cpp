/*
 * Keeps a calendar date edit in one yyyy-MM-dd pattern, used alike for what it shows, for
 * dateText() and for parsing in setDateText().
 */
#include "dateedit.h"

namespace lcjxc {

namespace {
const QString DateFormat = QStringLiteral("yyyy-MM-dd");
}

DateEdit::DateEdit(QWidget *parent) : DateEdit(QDate::currentDate(), parent) {}

DateEdit::DateEdit(const QDate &date, QWidget *parent) : QDateEdit(date, parent)
{
    setDisplayFormat(DateFormat);
    setCalendarPopup(true);
}

QString DateEdit::dateText() const
{
    return date().toString(DateFormat);
}

bool DateEdit::setDateText(const QString &text)
{
    // Spaces around the text are dropped; a text not in the pattern, or naming no real day, leaves
    // the date as it was.
    const QDate d = QDate::fromString(text.trimmed(), DateFormat);
    if (!d.isValid())
        return false;
    setDate(d);
    return true;
}

} // namespace lcjxc

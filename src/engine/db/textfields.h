#pragma once

#include <QString>
#include <QStringList>

namespace lcjxc {

// A text field of a card or a document: the caption that names it when a
// value is refused, and the columns ("table.column") it is saved to, copies
// included. The field takes what the narrowest of them takes, so both
// backends accept the same input: SQLite would store any length, PostgreSQL
// refuses more than a VARCHAR's width.
//
// An engine module keeps its fields beside its checks; its dialog limits
// each edit by the same field (app/common/textlimits.h), and its save
// refuses a longer value before anything is written:
//   if (field.tooLong(value)) throw EngineError(field.tooLongMessage()); // "供货商名称不能超过200个字符！"
struct TextField
{
    QString caption;
    QStringList columns;

    // The narrowest width of its columns in characters. Throws EngineError
    // for a column the schema does not have as text.
    int maxLength() const;
    // Whether `value` has more characters than the field takes, counted as
    // the databases count them (a character beyond the Basic Multilingual
    // Plane is one).
    bool tooLong(const QString &value) const;
    // "<caption>不能超过<n>个字符！"
    QString tooLongMessage() const;
};

} // namespace lcjxc

#include "textfields.h"

#include "database.h"
#include "schemacatalog.h"

namespace lcjxc {

namespace {

// n of a type that starts "VARCHAR(n)", else 0. Read by hand: a save checks
// its text fields each time, and a regular expression costs more than the
// rest of the check.
int varcharWidth(const QString &type)
{
    const QLatin1String start("VARCHAR(");
    if (!type.startsWith(start))
        return 0;
    const qsizetype close = type.indexOf(u')', start.size());
    if (close < 0)
        return 0;
    bool ok = false;
    const int width = QStringView(type).mid(start.size(), close - start.size()).toInt(&ok);
    return ok ? width : 0;
}

// The width of a text column of the schema, or 0 when there is no such text
// column.
int columnWidth(const QString &qualified)
{
    const qsizetype dot = qualified.indexOf(u'.');
    const schema::TableDef *table = dot > 0 ? schema::findTable(qualified.left(dot)) : nullptr;
    if (!table)
        return 0;
    const QString name = qualified.mid(dot + 1);
    for (const schema::ColumnDef &column : table->columns) {
        if (column.name != name)
            continue;
        if (column.type.startsWith(QLatin1String("@DOCNO")))
            return Database::DocumentNumberWidth;
        return varcharWidth(column.type);
    }
    return 0;
}

} // namespace

int TextField::maxLength() const
{
    int narrowest = 0;
    for (const QString &column : columns) {
        const int width = columnWidth(column);
        if (width <= 0)
            throw EngineError(QStringLiteral("保存失败！"), QStringLiteral("%1 is no text column of the schema").arg(column));
        if (narrowest == 0 || width < narrowest)
            narrowest = width;
    }
    if (narrowest == 0)
        throw EngineError(QStringLiteral("保存失败！"), QStringLiteral("the field %1 names no column").arg(caption));
    return narrowest;
}

bool TextField::tooLong(const QString &value) const
{
    qsizetype characters = 0;
    for (const QChar c : value) {
        if (!c.isLowSurrogate())
            ++characters;
    }
    return characters > maxLength();
}

QString TextField::tooLongMessage() const
{
    return QStringLiteral("%1不能超过%2个字符！").arg(caption).arg(maxLength());
}

} // namespace lcjxc

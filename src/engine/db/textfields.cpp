#include "textfields.h"

#include "database.h"
#include "schemacatalog.h"

#include <QRegularExpression>

namespace lcjxc {

namespace {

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
        static const QRegularExpression varchar(QStringLiteral("^VARCHAR\\((\\d+)\\)"));
        const QRegularExpressionMatch m = varchar.match(column.type);
        return m.hasMatch() ? m.captured(1).toInt() : 0;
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

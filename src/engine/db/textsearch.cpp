#include "textsearch.h"

#include "database.h"

namespace lcjxc {

namespace {
// Not the backslash: PostgreSQL's own default, and a character whose meaning
// in a string literal depends on a server setting.
constexpr char16_t Escape = u'!';

QString escaped(const QString &typed)
{
    const QString text = typed.trimmed();
    QString pattern;
    pattern.reserve(text.size() * 2 + 2);
    for (const QChar c : text) {
        if (c == u'%' || c == u'_' || c == Escape)
            pattern += Escape;
        pattern += c;
    }
    return pattern;
}

TextSearch search(const Database &db, const QString &pattern)
{
    return {db.ilike() + QStringLiteral(" ? ESCAPE '!'"), pattern};
}

} // namespace

TextSearch textSearch(const Database &db, const QString &typed)
{
    return search(db, u'%' + escaped(typed) + u'%');
}

TextSearch prefixSearch(const Database &db, const QString &typed)
{
    return search(db, escaped(typed) + u'%');
}

} // namespace lcjxc

/*
 * Builds document numbers as the kind's prefix, the date as yyMMdd, the trimmed operator code and
 * a four-digit sequence. next() reads the newest stored number of that form from the kind's header
 * table, and after() adds one to its sequence. kindOf() goes back from a number to its kind by its
 * prefix. The kinds list is built once and shared, and info() indexes it by the enum's value, so
 * the list must stay in DocumentKind order.
 */
#include "engine/shell/numbering.h"

#include "engine/db/database.h"
#include "engine/errors.h"
#include "engine/shell/context.h"

#include <QSqlQuery>

namespace lcjxc::DocumentNumbering {

namespace {

constexpr int SequenceDigits = 4;
// after() refuses once the day's sequence reaches this, because the next value would need a fifth
// digit.
constexpr int LastSequence = 9999;

QList<DocumentKindInfo> makeKinds()
{
    auto k = [](DocumentKind kind, const char *prefix, const char *table, const char *column,
                const char *dateColumn) {
        return DocumentKindInfo{kind, QString::fromLatin1(prefix), QString::fromLatin1(table),
                                QString::fromLatin1(column), QString::fromLatin1(dateColumn)};
    };
    // JH and HH share the same table and columns, so only their prefixes tell their numbers apart.
    return {
        k(DocumentKind::CJ, "CJ", "jhd", "id", "jhrq"),
        k(DocumentKind::CT, "CT", "thd", "id", "thrq"),
        k(DocumentKind::XS, "XS", "lsxsd", "id", "xsrq"),
        k(DocumentKind::XT, "XT", "xsthd", "id", "xsrq"),
        k(DocumentKind::DB, "DB", "kcdbd", "id", "dbrq"),
        k(DocumentKind::BS, "BS", "bsd", "id", "bsrq"),
        k(DocumentKind::BY, "BY", "byd", "id", "byrq"),
        k(DocumentKind::CF, "CF", "cfd", "id", "cfrq"),
        k(DocumentKind::KB, "KB", "kbd", "id", "kbrq"),
        k(DocumentKind::GF, "GF", "ghsfk", "id", "fkrq"),
        k(DocumentKind::KF, "KF", "khfk", "id", "fkrq"),
        k(DocumentKind::JH, "JH", "jhgl", "jhid", "rq"),
        k(DocumentKind::HH, "HH", "jhgl", "jhid", "rq"),
    };
}

// True only for exactly four characters, each an ASCII digit; a sign, a blank or a full-width
// digit fails.
bool isSequence(QStringView text)
{
    if (text.size() != SequenceDigits)
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

const QList<DocumentKindInfo> &allKinds()
{
    static const QList<DocumentKindInfo> kinds = makeKinds();
    return kinds;
}

const DocumentKindInfo &info(DocumentKind kind)
{
    return allKinds().at(int(kind));
}

// Returns the first kind in list order whose prefix starts the number, and nullopt when none does;
// the two-letter prefixes are all distinct, so list order never decides.
std::optional<DocumentKind> kindOf(const QString &number)
{
    for (const DocumentKindInfo &k : allKinds()) {
        if (number.startsWith(k.prefix))
            return k.kind;
    }
    return std::nullopt;
}

QString prefix(DocumentKind kind, const QDate &date, const QString &czyCode)
{
    return info(kind).prefix + date.toString(QStringLiteral("yyMMdd")) + czyCode.trimmed();
}

// A largest number that lacks the prefix, or whose remainder is not four digits, counts as
// sequence 0, so the result is the prefix plus "0001". With remainder "0041" the result is the
// prefix plus "0042", and "9999" throws.
QString after(const QString &prefix, const QString &largest)
{
    int sequence = 0;
    const QString rest = largest.trimmed().mid(prefix.size());
    if (largest.startsWith(prefix) && isSequence(rest))
        sequence = rest.toInt();
    if (sequence >= LastSequence)
        throw EngineError(QStringLiteral("当天该类单据已达9999张，不能再增加！"),
                          QStringLiteral("last number %1").arg(largest));
    return prefix + QStringLiteral("%1").arg(sequence + 1, SequenceDigits, 10, QLatin1Char('0'));
}

QString next(Database &db, DocumentKind kind, const QDate &date, const QString &czyCode)
{
    if (!date.isValid())
        throw EngineError(QStringLiteral("单据日期无效！"), QStringLiteral("invalid document date"));
    const DocumentKindInfo &k = info(kind);
    const QString start = prefix(kind, date, czyCode);
    // A range on the header's unique index: every number that begins with
    // the prefix sorts between the prefix and the prefix followed by '~'
    // (above every digit and letter). Newest first; a stored number of
    // another form within the range (a shorter operator code of a colleague,
    // a hand-made number) is passed over.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %1 >= ? AND %1 < ? ORDER BY %1 DESC")
                            .arg(k.column, k.table);
    QSqlQuery q = db.exec(sql, {start, QString(start + u'~')});
    while (q.next()) {
        const QString number = q.value(0).toString().trimmed();
        if (isSequence(QStringView(number).mid(start.size())))
            return after(start, number);
    }
    // No stored number of the expected form, so the day's sequence starts at 0001.
    return after(start, QString());
}

// Takes the operator code from the logged-in session.
QString next(Context &context, DocumentKind kind, const QDate &date)
{
    return next(context.db(), kind, date, context.session().czyCode);
}

} // namespace lcjxc::DocumentNumbering

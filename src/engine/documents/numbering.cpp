/*
 * Builds and reads document numbers from a fixed table of kinds, where each entry names the header
 * table, number column, date column and optional row condition of its kind. next() checks the date
 * and composes the prefix from kind, day and operator code. nextWithPrefix() then scans the stored
 * numbers of that prefix from the largest down until it meets one with a four-digit tail, and
 * after() adds one to it. holdPrefix() serialises these scans per prefix on PostgreSQL for the
 * length of the caller's transaction.
 */
#include "engine/documents/numbering.h"

#include "engine/db/database.h"
#include "engine/errors.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace lcjxc::DocumentNumbering {

namespace {

constexpr int SequenceDigits = 4;
constexpr int LastSequence = 9999;

QList<NumberKindInfo> makeKinds()
{
    auto k = [](NumberKind kind, const char *prefix, const char *table, const char *column,
                const char *dateColumn, const char *rowCondition = "") {
        return NumberKindInfo{kind,
                              QString::fromLatin1(prefix),
                              QString::fromLatin1(table),
                              QString::fromLatin1(column),
                              QString::fromLatin1(dateColumn),
                              QString::fromLatin1(rowCondition)};
    };
    // Kept in enumerator order: info() indexes this list by int(kind), so an entry out of place
    // would send a kind to another kind's table.
    return {
        k(NumberKind::CJ, "CJ", "jhd", "id", "jhrq"),
        k(NumberKind::CT, "CT", "thd", "id", "thrq"),
        k(NumberKind::XS, "XS", "lsxsd", "id", "xsrq"),
        k(NumberKind::XT, "XT", "xsthd", "id", "xsrq"),
        k(NumberKind::DB, "DB", "kcdbd", "id", "dbrq"),
        k(NumberKind::BS, "BS", "bsd", "id", "bsrq"),
        k(NumberKind::BY, "BY", "byd", "id", "byrq"),
        k(NumberKind::CF, "CF", "cfd", "id", "cfrq"),
        k(NumberKind::KB, "KB", "kbd", "id", "kbrq"),
        k(NumberKind::GF, "GF", "ghsfk", "id", "fkrq"),
        k(NumberKind::KF, "KF", "khfk", "id", "fkrq"),
        k(NumberKind::JH, "JH", "jhgl", "jhid", "rq", "jh = 'j'"),
        k(NumberKind::HH, "HH", "jhgl", "jhid", "rq", "jh = 'h'"),
        k(NumberKind::PF, "PF", "pfxsd", "id", "xsrq"),
    };
}

// Exactly four ASCII digits; a five-digit tail or a tail holding a letter fails, so numbers of
// another form under the same prefix are skipped.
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

const QList<NumberKindInfo> &allKinds()
{
    // Built once, on first use.
    static const QList<NumberKindInfo> kinds = makeKinds();
    return kinds;
}

const NumberKindInfo &info(NumberKind kind)
{
    return allKinds().at(int(kind));
}

std::optional<NumberKind> kindOf(const QString &number)
{
    for (const NumberKindInfo &k : allKinds()) {
        // Every prefix is two distinct letters, so no prefix begins another and the list order
        // decides nothing; the number is not trimmed, so a leading space gives no kind.
        if (number.startsWith(k.prefix))
            return k.kind;
    }
    return std::nullopt;
}

QString prefix(NumberKind kind, const QDate &date, const QString &czyCode)
{
    // For kind CJ and code " 01 " this gives "CJ", the six-digit day and "01".
    return info(kind).prefix + date.toString(QStringLiteral("yyMMdd")) + czyCode.trimmed();
}

QString after(const QString &prefix, const QString &largest)
{
    int sequence = 0;
    const QString rest = largest.trimmed().mid(prefix.size());
    // A largest outside this prefix or with a malformed tail counts as none, and the day starts at
    // 0001. Example: prefix P and largest P0007 give sequence 7 and the result P0008.
    if (largest.startsWith(prefix) && isSequence(rest))
        sequence = rest.toInt();
    // 9999 is the last number a day can take, so the next number throws instead of growing to five
    // digits.
    if (sequence >= LastSequence)
        throw NumberingError(QStringLiteral("当天该类单据已达9999张，不能再增加！"),
                          QStringLiteral("last number %1").arg(largest));
    return prefix + QStringLiteral("%1").arg(sequence + 1, SequenceDigits, 10, QLatin1Char('0'));
}

QString prefixOf(const QString &number)
{
    const QString n = number.trimmed();
    // Drops the last four characters whatever they are; a number of four characters or fewer
    // yields an empty prefix.
    return n.left(std::max<qsizetype>(0, n.size() - SequenceDigits));
}

bool hasLendingForm(const QString &text)
{
    // The two dots accept any two characters as the operator code.
    static const QRegularExpression form(QStringLiteral("^JH[0-9]{6}..[0-9]{4}$"));
    return form.match(text.trimmed()).hasMatch();
}

void holdPrefix(Database &db, const QString &prefix)
{
    // The lock is keyed on the hash of the prefix text and is released when the transaction ends.
    if (db.isPostgres())
        db.exec(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))"), {prefix});
}

QString next(Database &db, NumberKind kind, const QDate &date, const QString &czyCode)
{
    if (!date.isValid())
        throw NumberingError(QStringLiteral("单据日期无效！"), QStringLiteral("invalid document date"));
    return nextWithPrefix(db, kind, prefix(kind, date, czyCode));
}

QString nextWithPrefix(Database &db, NumberKind kind, const QString &start)
{
    const NumberKindInfo &k = info(kind);
    // A range on the header's unique index: every number that begins with
    // the prefix sorts between the prefix and the prefix followed by '~'
    // (above every digit and letter). Newest first; a stored number of
    // another form within the range (a shorter operator code of a colleague,
    // a hand-made number) is passed over.
    // Where the table holds rows of other kinds, the kind's own condition
    // keeps them out.
    const QString rows = k.rowCondition.isEmpty() ? QString() : QStringLiteral(" AND ") + k.rowCondition;
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %1 >= ? AND %1 < ?%3 ORDER BY %1 DESC")
                            .arg(k.column, k.table, rows);
    // The bound prefix followed by '~' closes the range above every tail that uses digits or
    // letters.
    QSqlQuery q = db.exec(sql, {start, QString(start + u'~')});
    // The rows come in descending order, and equal-width digit tails compare like numbers, so the
    // first well-formed tail is the largest.
    while (q.next()) {
        const QString number = q.value(0).toString().trimmed();
        if (isSequence(QStringView(number).mid(start.size())))
            return after(start, number);
    }
    // No stored number of this form, so the day starts at 0001.
    return after(start, QString());
}

} // namespace lcjxc::DocumentNumbering

/*
 * Keeps each till's open sale lines in lsxssp apart by the owner token in syz. The lookups list
 * the lines a till or operator holds and judge a header by its lock. setOwner moves tokens between
 * tills, and freeNumber and takeUp choose the sale number a till's lines lie under. Both of those
 * hold the number's prefix before reading, so the check, the pick and the move all happen while it
 * is held. Lines under no lsxsd header are told apart with NoHeader.
 */
#include "tilllines.h"

#include "engine/db/database.h"
#include "engine/documents/documentkind.h"
#include "engine/documents/documentsave.h"
#include "engine/documents/numbering.h"
#include "engine/documents/rowlocks.h"
#include "engine/documents/stagingowner.h"

#include <QSet>
#include <QSqlQuery>

#include <optional>

namespace lcjxc::TillLines {

namespace {

// The sale kind's open-line condition, put into the queries that read or change lines by id or
// number, so that only open sale lines are counted or moved.
QString open() { return DocumentKinds::openLineCondition(DocumentKind::Sale); }

// Lines under a number no header carries: neither held nor posted.
const QString NoHeader = QStringLiteral("NOT EXISTS (SELECT 1 FROM lsxsd h WHERE h.id = lsxssp.xsid)");

// Reads column 0 of each row as an id, in the query's own order; a query with no rows gives an
// empty list.
QList<qint64> idsOf(QSqlQuery q)
{
    QList<qint64> out;
    while (q.next())
        out << q.value(0).toLongLong();
    return out;
}

// Whether a till with `owner` may put lines under `number` as it stands.
bool usable(Database &db, const QString &operatorName, int owner, const QString &number)
{
    // Counts, in one pass, all open lines under the number and those carrying `owner`. COALESCE
    // turns the NULL sum of an empty number into 0, so a number with no lines gives (0, 0) and
    // passes the next test.
    QSqlQuery lines = db.exec(QStringLiteral("SELECT count(*), COALESCE(sum(CASE WHEN l.syz = ? THEN 1 ELSE 0 END), 0) "
                                             "FROM lsxssp l WHERE l.xsid = ? AND %1")
                                  .arg(open()),
                              {owner, number});
    lines.next();
    const int all = lines.value(0).toInt();
    const int mine = lines.value(1).toInt();
    // Any open line under another token, 0 included, makes the number unusable: three lines of
    // which two are this till's give 3 against 2.
    if (all != mine)
        return false;
    QSqlQuery header = db.exec(QStringLiteral("SELECT czy, %1 FROM lsxsd h WHERE h.id = ?")
                                   .arg(DocumentKinds::savedSaleCondition(QStringLiteral("h"))),
                               {number});
    // With no header, a number holding only this till's lines, or none, is free.
    if (!header.next())
        return true;
    // A held sale this till has resumed.
    return !header.value(1).toBool() && header.value(0).toString() == operatorName && mine > 0;
}

} // namespace

// headerRow locks the lsxsd row and selects czy and the saved condition; an invalid query means no
// header, and `exists` stays false.
LockedHeader lockHeader(Database &db, const QString &number)
{
    QSqlQuery q = RowLocks::headerRow(db, QStringLiteral("lsxsd"), number,
                                   QStringLiteral("czy, ") + DocumentKinds::savedSaleCondition(QStringLiteral("lsxsd")));
    LockedHeader out;
    if (!q.isValid())
        return out;
    out.exists = true;
    out.operatorName = q.value(0).toString();
    out.held = !q.value(1).toBool();
    return out;
}

// Tokens other than 0 and `owner` are gathered, and only those StagingOwner::live still reports
// count. The lines of a gone till so do not mark the sale as taken.
LinesUnder linesUnder(Database &db, const QString &operatorName, const QString &number, int owner)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT l.id, l.syz FROM lsxssp l WHERE l.xsid = ? AND l.czy = ? AND %1 ORDER BY l.id")
                              .arg(open()),
                          {number.trimmed(), operatorName});
    LinesUnder out;
    QSet<int> others;
    while (q.next()) {
        out.ids << q.value(0).toLongLong();
        const int token = q.value(1).toInt();
        if (token != 0 && token != owner)
            others.insert(token);
    }
    out.withAnotherTill = !StagingOwner::live(db, others).isEmpty();
    return out;
}

QList<qint64> own(Database &db, int owner, const QList<qint64> &lineIds)
{
    // An empty list returns at once without building an empty IN list.
    if (lineIds.isEmpty())
        return {};
    return idsOf(db.exec(QStringLiteral("SELECT l.id FROM lsxssp l WHERE l.syz = ? AND %1 AND %2 ORDER BY l.id")
                             .arg(db.inList(QStringLiteral("l.id")), open()),
                         {owner, db.listValue(lineIds)}));
}

QList<qint64> ownUnder(Database &db, int owner, const QString &number)
{
    // The number is trimmed as in linesUnder, so padded input finds the same lines.
    return idsOf(db.exec(QStringLiteral("SELECT l.id FROM lsxssp l WHERE l.syz = ? AND l.xsid = ? AND %1 ORDER BY l.id")
                             .arg(open()),
                         {owner, number.trimmed()}));
}

namespace {

// Sets the owner of the listed open lines to `to`, only where they carry
// `from` when one is given; returns how many lines changed.
int setOwner(Database &db, const QList<qint64> &lineIds, std::optional<int> from, int to)
{
    // An empty list changes nothing and returns 0 without a statement.
    if (lineIds.isEmpty())
        return 0;
    // The parameters follow the marks in order: `to` for SET, then `from` when the syz filter is
    // added, then the ids. With from 5 and to 7 they are [7, 5, ids].
    QVariantList params{to};
    if (from)
        params << *from;
    params << db.listValue(lineIds);
    return db.exec(QStringLiteral("UPDATE lsxssp SET syz = ? WHERE %1id IN (SELECT l.id FROM lsxssp l WHERE %2 AND %3)")
                       .arg(from ? QStringLiteral("syz = ? AND ") : QString(), db.inList(QStringLiteral("l.id")), open()),
                   params)
        .numRowsAffected();
}

} // namespace

// Returns how many lines changed; fewer than listed when some no longer carry `from`.
int pass(Database &db, const QList<qint64> &lineIds, int from, int to) { return setOwner(db, lineIds, from, to); }

// Ignores the previous owner; the count is not used.
void take(Database &db, const QList<qint64> &lineIds, int to) { setOwner(db, lineIds, std::nullopt, to); }

QString freeNumber(Database &db, const QString &operatorName, int owner, const QString &number)
{
    const QString n = number.trimmed();
    const QString prefix = DocumentNumbering::prefixOf(n);
    // The prefix is held before the check, so no other till can pick the same number between the
    // check and the return.
    DocumentNumbering::holdPrefix(db, prefix);
    if (usable(db, operatorName, owner, n))
        return n;
    QString next = DocumentNumbering::nextWithPrefix(db, NumberKind::XS, prefix);
    // Each candidate that still holds open lines is skipped with after(). If the next number has
    // lines under it, the one after it is tried, and so on.
    while (DocumentSave::openLinesUnder(db, DocumentKind::Sale, next) > 0)
        next = DocumentNumbering::after(prefix, next);
    return next;
}

QString takeUp(Database &db, const QString &operatorName, int owner, const QString &prefix)
{
    DocumentNumbering::holdPrefix(db, prefix);
    // Bounds the range of numbers that begin with the prefix: xsid >= prefix and < prefix + '~',
    // since '~' sorts after the digits and letters in ASCII order.
    const QString end = prefix + u'~';
    // The tills of the operator's other lines under no header, and of those
    // the ones that are gone: their lines are taken over.
    QSqlQuery q = db.exec(QStringLiteral("SELECT DISTINCT syz FROM lsxssp WHERE czy = ? AND xsid >= ? AND xsid < ? "
                                         "AND syz <> 0 AND syz <> ? AND ")
                              + NoHeader,
                          {operatorName, prefix, end, owner});
    QSet<int> others;
    while (q.next())
        others.insert(q.value(0).toInt());
    // Of the other tokens, those no longer live are the gone tills whose lines this till takes
    // over.
    const QSet<int> gone = others - StagingOwner::live(db, others);
    if (!gone.isEmpty()) {
        QList<qint64> tokens;
        for (int token : gone)
            tokens << token;
        // Hands the operator's headerless lines of the prefix that carry a gone token to `owner`.
        db.exec(QStringLiteral("UPDATE lsxssp SET syz = ? WHERE czy = ? AND xsid >= ? AND xsid < ? AND %1 AND ")
                        .arg(db.inList(QStringLiteral("syz")))
                    + NoHeader,
                {owner, operatorName, prefix, end, db.listValue(tokens)});
    }
    // Where the till's lines lie: kept there when they lie under one number
    // it may use, else moved to the next free one.
    QSqlQuery numbers = db.exec(QStringLiteral("SELECT DISTINCT xsid FROM lsxssp WHERE syz = ? AND ") + NoHeader, {owner});
    // Every number, of any prefix, under which the till's headerless lines now lie.
    QStringList lying;
    while (numbers.next())
        lying << numbers.value(0).toString();
    // The lines stay where they are only when they lie under exactly one number of the prefix.
    // With lines under two numbers, the next number of the prefix is tried instead.
    const QString start = lying.size() == 1 && lying.first().startsWith(prefix)
                              ? lying.first()
                              : DocumentNumbering::nextWithPrefix(db, NumberKind::XS, prefix);
    // freeNumber can still turn `start` down and give a later free number.
    const QString number = freeNumber(db, operatorName, owner, start);
    // The move is skipped when all lines already lie under the chosen number. Otherwise every
    // headerless line of the till goes under it.
    if (!lying.isEmpty() && lying != QStringList{number})
        db.exec(QStringLiteral("UPDATE lsxssp SET xsid = ? WHERE syz = ? AND xsid <> ? AND ") + NoHeader,
                {number, owner, number});
    return number;
}

} // namespace lcjxc::TillLines

#pragma once

#include <QList>
#include <QString>

namespace lcjxc {

class Database;

// The open sale lines of the point of sale's tills in `lsxssp`. A till (one
// sales window) carries an owner token (StagingOwner) in `syz` of every
// line it works on, and lists, holds, pays, changes and clears only lines
// carrying its token; it takes up another till's lines only when that till
// is gone (its program ended or crashed before the sale was settled). Lines
// no till works on carry 0: the lines of a held sale, which any till of the
// login may resume, and the lines of the sales document window. Two live
// tills of one login so never share a line or a sale number.
//
// Each function joins the caller's transaction.
namespace TillLines {

// A sale header locked (RowLocks::headerRow), as a held sale is judged by it.
struct LockedHeader
{
    bool exists = false;
    // No customer and nothing received: held, not posted.
    bool held = false;
    QString operatorName; // czy
};
LockedHeader lockHeader(Database &db, const QString &number);

// The operator's open lines under `number`, oldest first, and whether one
// of them carries the token of a live till other than `owner`: a held sale
// another till has resumed.
struct LinesUnder
{
    QList<qint64> ids;
    bool withAnotherTill = false;
};
LinesUnder linesUnder(Database &db, const QString &operatorName, const QString &number, int owner);

// Of the listed lines, the open ones carrying `owner`, in ascending id.
QList<qint64> own(Database &db, int owner, const QList<qint64> &lineIds);
// The open lines carrying `owner` under `number`, oldest first.
QList<qint64> ownUnder(Database &db, int owner, const QString &number);

// Gives the listed open lines carrying `from` the owner `to`; returns how
// many.
int pass(Database &db, const QList<qint64> &lineIds, int from, int to);
// Gives the listed open lines the owner `to`, whatever they carried.
void take(Database &db, const QList<qint64> &lineIds, int to);

// The number a till with `owner` may put lines under, starting from
// `number`: the number itself when no till but this one has open lines under
// it and it is no sale header, or the header of a held sale whose lines this
// till has resumed; otherwise the next free number of its prefix (past every
// header, held or posted, and past every number holding open lines). Holds
// the prefix (DocumentNumbering::holdPrefix). Throws NumberingError when the
// day's sequence is used up.
QString freeNumber(Database &db, const QString &operatorName, int owner, const QString &number);

// The current sale of a till as it opens or after a sale is held or paid:
// takes over the operator's left lines of `prefix` (lines under no header
// whose till is gone), and moves them and every other open line of the till
// under no header to freeNumber() from the next number of `prefix`. Returns
// the number; the till's lines under it are ownUnder().
QString takeUp(Database &db, const QString &operatorName, int owner, const QString &prefix);

} // namespace TillLines
} // namespace lcjxc

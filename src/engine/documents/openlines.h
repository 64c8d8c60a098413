#pragma once

#include "engine/documents/documentkind.h"

#include <QDate>
#include <QList>
#include <QSqlQuery>
#include <QString>

namespace lcjxc {

class Database;
struct Session;

// The pending lines of a document being entered, as its window lists them,
// and the number they belong to, for every kind of document with pending
// lines. A window works on the lines it created or loaded, by their ids:
// another window of the same operator may hold lines under the same number.
namespace OpenLines {

// The columns select() gives for `kind`, in order. Every kind starts with
// id, its number column (jhid, thid, xsid, dbid, bsid, ...), spid and spmc;
// the rest are the kind's own:
//   purchase receipt, split, bundle: dj, sl, zje, dw, ys, ggxh, kc, sccs, bz
//   purchase return: the receipt's and jj
//   sale, customer return: dj, sl, zhje, dzl, zje, dw, ys, ggxh, kc, sccs, bz
//   lending: dj, sl, dw, ys, ggxh, kc, sccs, bz
//   transfer: sl, dw, ys, ggxh, kc, sccs, bz, jj
//   loss, surplus: sl, dw, ys, ggxh, kc, sccs, spbz (the goods' remark), jj,
//                  the line's remark (bsbz for a loss, bybz for a surplus), dj, zje
// (bz is the goods' remark wherever the line has none of its own.)
QStringList columns(DocumentKind kind);

// Of the listed lines, those still open under `number` for the operator,
// with the goods texts, oldest first, in the columns of columns(kind).
QSqlQuery select(Database &db, DocumentKind kind, const QString &operatorName, const QString &number,
                 const QList<qint64> &lineIds);

// Every line saved under the number of a saved document, with the goods
// texts, in the columns of columns(kind) and the order they were stored: a
// document's re-print lists them as its entry printed its pending lines.
QSqlQuery saved(Database &db, DocumentKind kind, const QString &number);

// The ids of every open line of `number` for the operator, oldest first: the
// lines a window finds left under its number when it opens.
QList<qint64> ids(Database &db, DocumentKind kind, const QString &operatorName, const QString &number);

// The close question answered No: gives each listed line's quantity back to
// its goods total (by the kind's sign) and deletes the line, all in one
// transaction. Lines saved by another window meanwhile are left alone.
// Throws EngineError("删除失败！") when that fails; nothing is changed then.
void discard(Database &db, DocumentKind kind, const QString &operatorName, const QList<qint64> &lineIds);

// The number of a document of `kind` dated `date` for the logged-in operator,
// with the listed lines moved from `shownNumber` to it
// (PendingLines::rekey), in one transaction. Used when the date changes and
// after a save the database refused. Throws EngineError("保存失败！") when
// the lines cannot be moved (nothing moves then), and the numbering's own
// message when the day's sequence is used up.
QString renumber(Database &db, DocumentKind kind, const Session &session, const QString &shownNumber,
                 const QDate &date, const QList<qint64> &lineIds);

} // namespace OpenLines
} // namespace lcjxc

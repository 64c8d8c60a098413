#pragma once

#include "engine/db/pagedquery.h"

#include <QDate>
#include <QSqlQuery>
#include <QString>

namespace lcjxc {

class Database;

// The conditions of the transfer history: a period (both days included) and,
// for the advanced query, the source and destination warehouse and the
// handler by name, each compared exactly; an empty name puts no condition
// ("所有仓库", "所有经办人").
struct TransferHistoryFilter
{
    QDate from;
    QDate to;
    QString source;
    QString destination;
    QString handler;

    // One calendar month back (the same day, or the last day of a shorter
    // month) to `today`: the period the history opens on.
    static TransferHistoryFilter endingOn(const QDate &today) { return {today.addMonths(-1), today, {}, {}, {}}; }
};

// The saved transfers ("DB") as their history lists them. Nothing here
// changes data. A transfer whose source, destination or handler no longer
// exists is not listed; a line whose goods is gone still is (its texts
// empty).
//
// The documents, the summary and the detail are read a page at a time
// (PagedQuery); the summary and the detail sum sl.
// Documents, newest date first: id, dcck and drck (the warehouses' names),
// dbrq, jbr (the handler's name), czy, bz.
// Lines of one document: spid, sl, spmc, dw, ggxh, ys.
// Summary, one row per goods: spid, spmc, dw, sl (the quantity moved), ggxh,
// ys, sccs, bz (the goods' remark).
// Documents holding a goods and the detail, one row per line (two equal
// lines of a document are two rows), newest date first: the document's
// columns, then spid and sl; the detail adds spmc and lid (the line's row
// id, the last of its order: each transfer's lines as stored).
namespace TransferHistory {

PagedQuery documents(Database &db, const TransferHistoryFilter &filter);
QSqlQuery documentLines(Database &db, const QString &number);
PagedQuery summary(Database &db, const TransferHistoryFilter &filter);
// The period's transfers holding the goods; the names of the filter put no
// condition here.
QSqlQuery goodsDocuments(Database &db, const QString &goodsId, const QDate &from, const QDate &to);
PagedQuery detail(Database &db, const TransferHistoryFilter &filter);

// The message of a query that found no transfer, the dates in the short
// date format: "没有符合条件的记录，查询条件为：\r调拨时间：<from> 至 <to>".
QString noRecordsMessage(const QDate &from, const QDate &to);

} // namespace TransferHistory
} // namespace lcjxc

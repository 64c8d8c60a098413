#pragma once

#include "engine/db/pagedquery.h"
#include "engine/documents/documentkind.h"
#include "engine/inventory/splitbundlesave.h"

#include <QDate>
#include <QSqlQuery>
#include <QString>

namespace lcjxc {

class Database;

// The conditions of a stock document history: the period (document dates,
// both days included), the warehouse and handler chosen by name (empty: every
// warehouse, "所有仓库", and every handler, "所有经办人"), what becomes of the
// documents of the system handler (staff id 4, the stocktake's correction),
// and a goods text where the history has one.
struct StockHistoryFilter
{
    enum class SystemHandler {
        LeftOut,  // documents of the system handler are not listed
        Included, // listed with the others
        Only,     // only they are listed (the stocktake-only mode)
    };

    QDate from;
    QDate to;
    QString warehouseName; // exact name, trimmed; empty: every warehouse
    QString handlerName;   // exact name, trimmed; empty: every handler
    SystemHandler system = SystemHandler::LeftOut;
    // Matched anywhere, without regard to case, in the main goods' id, name,
    // initials, unit, model (ggxh) and colour; blank: no condition.
    QString goodsText;
};

// The saved loss reports ("BS", bsd / bssp) or surplus reports ("BY", byd /
// bysp) of a period, read-only, in the lists of the loss and surplus window's
// history. Documents whose warehouse or handler no longer exists are not
// listed; a line whose goods has no category is (its category empty). Dates
// come as stored, "yyyy-MM-dd". The documents, the summary and the detail
// are read a page at a time (PagedQuery), their totals summing the
// quantities.
namespace LossHistory {

// id, ckmc, rq, jbr (the handler's name), czy, bz: newest first.
PagedQuery documents(Database &db, DocumentKind kind, const StockHistoryFilter &filter);
// The lines of one document: spid, spmc, lb (category name), sl, dj, zje,
// dw, ggxh, ys, bz (the line's remark), in the order they were stored.
QSqlQuery lines(Database &db, DocumentKind kind, const QString &number);
// Quantity per goods over the filter's documents: spid, spmc, dw, sl,
// ggxh, ys, sccs, bz (the goods' remark), by goods id; totals: sl.
PagedQuery summary(Database &db, DocumentKind kind, const StockHistoryFilter &filter);
// The lines of one goods in the period's documents, never those of the
// system handler: id, rq, spid, sl, dj, zje, ckmc, jbr, czy, bz (the line's
// remark), newest first.
QSqlQuery goodsLines(Database &db, DocumentKind kind, const QString &goodsId, const QDate &from, const QDate &to);
// Every line of the filter's documents: rq, id, spid, spmc, sl, ckmc, jbr,
// czy, bz (the document's remark), lid (the line's row id), newest first,
// each document's lines as stored; totals: sl.
PagedQuery detail(Database &db, DocumentKind kind, const StockHistoryFilter &filter);

} // namespace LossHistory

// The saved splits ("CF", cfd / cfsp) or bundles ("KB", kbd / kbsp) of a
// period, read-only. Documents of the system handler and those whose
// warehouse, handler or main goods no longer exists are never listed.
namespace SplitBundleHistory {

// id, rq, ckmc, spid, spmc (the main goods), cbj (the header's cost), sl,
// zje (cost × quantity), jbr, czy, bz: newest first, a page at a time;
// totals: sl, zje. The filter's system handler setting is not used.
PagedQuery documents(Database &db, SplitBundleKind kind, const StockHistoryFilter &filter);
// The lines of one document: spid, spmc, dj, sl, zje, dw, ggxh, ys.
QSqlQuery lines(Database &db, SplitBundleKind kind, const QString &number);

} // namespace SplitBundleHistory
} // namespace lcjxc

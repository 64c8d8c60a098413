#pragma once

#include "engine/documents/documentlists.h"

#include <QDate>
#include <QSqlQuery>
#include <QString>

namespace lcjxc {

class Database;

// A period of the purchase lists: both days included.
using PurchasePeriod = ListPeriod;

// Which document lines of the journal `tempxsph` a summary reads.
enum class PurchaseJournal {
    Receipts, // "cj"
    Returns,  // "ct"
};

// The conditions of the goods summary and the line detail. The supplier
// text chooses goods: those on a saved receipt of a supplier whose name or
// initials contain it. The warehouse and operator are names, compared
// exactly (the journal holds names); empty puts no condition.
using JournalFilter = ListFilter;

// The conditions of the advanced query dialog: a supplier text matched
// against the supplier's id, name and initials, the period, and a warehouse
// and operator compared exactly (empty: all).
using DocumentFilter = ListFilter;

// The lists of the purchase document query and of the purchase return
// history. Typed text is matched without regard to case, with "%" and "_"
// matching themselves.
//
// Document lists, newest date first: id, rq, ghsmc, ckmc, yfje, sfje, qkje
// (yfje − sfje), yhje, lx ("采购进货" / "采购退货"), bid, ygmc, czy, bz.
// Returns store their amounts negative and list them so, with yhje 0 and
// an empty bid.
//
// Document lines: id (the line's row id), spid, spmc, dw, dj, sl, zje, ggxh, ys.
// Goods summary: spid, spmc, dw, sl, je, kc (the goods total), ggxh, ys,
// sccs, bz; one row per goods.
// Journal lines: ywf (supplier), kdrq, djh, spid, spmc, dj, sl, zje, lr, dw,
// ggxh, ys, ck, jbr, id; newest date first, then the largest number.
// The lists and the summary are read a page at a time (PagedQuery).
// The shared lists are DocumentListQuery's; these name the purchase kinds.
namespace PurchaseQuery {

// Receipts of the period whose number, remark, supplier's number, supplier
// name or supplier initials contain the text.
PagedQuery receipts(Database &db, const QString &text, const PurchasePeriod &period);
// Returns of the period whose number, remark, supplier name or initials
// contain the text.
PagedQuery returns(Database &db, const QString &text, const PurchasePeriod &period);
// The advanced query: receipts or returns of the filter.
PagedQuery documents(Database &db, PurchaseJournal kind, const DocumentFilter &filter);

// The lines of a saved receipt ("CJ…") or return (any other number).
QSqlQuery documentLines(Database &db, const QString &number);

// The journal lines of the kind in the filter's period, per goods chosen by
// the supplier text.
PagedQuery goodsSummary(Database &db, PurchaseJournal kind, const JournalFilter &filter);
PagedQuery journalLines(Database &db, PurchaseJournal kind, const JournalFilter &filter);
// The journal lines of one goods in the period whose own supplier's name or
// initials contain the text.
QSqlQuery goodsLines(Database &db, PurchaseJournal kind, const QString &goodsId, const QString &supplierText,
                     const PurchasePeriod &period);

// The listed kind of receipts or returns.
const ListedDocuments &listed(PurchaseJournal kind);

} // namespace PurchaseQuery
} // namespace lcjxc

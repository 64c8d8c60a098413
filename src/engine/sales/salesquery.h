#pragma once

#include "engine/db/money.h"
#include "engine/documents/documentlists.h"
#include "engine/documents/documentreturnfill.h"

#include <QSqlQuery>
#include <QString>

namespace lcjxc {

class Database;
struct Session;

// Which saved documents a sales list shows: sales ("XS", journal "xs") or
// customer returns ("XT", journal "xt").
enum class SalesJournal {
    Sales,
    Returns,
};

// The lists of the sales document query and of the customer return
// window's return page (DocumentListQuery over `lsxsd`/`lsxssp` and
// `xsthd`/`xsthsp`, partner `khxx`). Sales are listed only when saved
// (savedSale()); returns as stored, their amounts negative.
//
// Document lists: id, rq, khmc, ckmc, yfje, sfje, qkje, yhje, lx ("商品销售"
// / "销售退货"), bid, ygmc, czy, bz; newest date first.
// Document lines: id, spid, spmc, dw, dj, sl, zhje, ggxh, ys.
// Goods summary: spid, spmc, dw, sl, je (Σ zhje), kc, ggxh, ys, sccs, bz.
// Journal lines: ywf, kdrq, djh, spid, spmc, dj, sl, zje, lr, dw, ggxh, ys,
// ck, jbr; the detail adds id and lrl, the profit rate.
// The lists, the summary and the detail are read a page at a time
// (PagedQuery).
namespace SalesQuery {

// SQL condition over the sale header aliased `alias` that is true for a
// saved sale: every sale but a held point-of-sale sale (customer 0 with
// nothing received). Fixed text without parameters; every list of sales
// takes its rows through it.
QString savedSale(const QString &alias = QStringLiteral("h"));

const ListedDocuments &listed(SalesJournal kind);

// Saved sales of the period whose number, remark, reference number,
// customer name or customer initials contain the text.
PagedQuery sales(Database &db, const QString &text, const ListPeriod &period);
// Returns of the period whose number, remark, customer name or initials
// contain the text, their amounts as stored (negative).
PagedQuery returns(Database &db, const QString &text, const ListPeriod &period);
// The same returns with their amounts positive, as a customer's list of
// returns shows them; qkje and yhje are null.
PagedQuery returnsShownPositive(Database &db, const QString &text, const ListPeriod &period);
// The advanced query: sales whose customer id, name or initials contain the
// filter's text; returns whose customer name contains it.
PagedQuery documents(Database &db, SalesJournal kind, const ListFilter &filter);

// The lines of a saved sale ("XS…") or return (any other number).
QSqlQuery documentLines(Database &db, const QString &number);

// The document lines of the period summed per goods, over the documents of
// customers whose name or initials contain the filter's text, in the
// filter's warehouse and of its operator.
PagedQuery goodsSummary(Database &db, SalesJournal kind, const ListFilter &filter);
// The journal rows of the period whose customer's name or initials contain
// the filter's text, with the filter's warehouse and operator, each with its
// profit rate lrl (profitRate()).
PagedQuery journalLines(Database &db, SalesJournal kind, const ListFilter &filter);
// The journal rows of one goods in the period whose customer's name or
// initials contain the text.
QSqlQuery goodsLines(Database &db, SalesJournal kind, const QString &goodsId, const QString &customerText,
                     const ListPeriod &period);

// lr ÷ zje × 100 rounded to two decimals; 0 when zje is 0.
Money profitRate(Money profit, Money amount);
// Adds the list's column `field`: the row's `profit` ÷ `amount` × 100 as
// profitRate() rounds it, computed in C++ so that both backends show the
// same figure; a sort by it orders by the unrounded rate. A row whose
// amount is empty gets no rate when `emptyWithoutAmount`, else 0.
PagedQuery &withProfitRate(PagedQuery &q, const QString &field, const QString &profit, const QString &amount,
                           bool emptyWithoutAmount = false);

// A customer return from a listed document, through DocumentReturnFill:
// every line of the sale `number` into the empty return `target`, or one
// line (`lineId`, listed under `number`) of it. A document that is not a
// sale is refused with "单据<number>不能退货,只有"XS"开头的单据才能退货！".
FilledReturn returnWholeSale(Database &db, const Session &session, const ReturnTarget &target,
                             const QString &number);
FilledReturn returnSaleLine(Database &db, const Session &session, const ReturnTarget &target,
                            const QString &number, qint64 lineId);

} // namespace SalesQuery
} // namespace lcjxc

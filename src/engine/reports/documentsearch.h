#pragma once

#include "engine/db/pagedquery.h"
#include "engine/documents/documentkind.h"
#include "engine/documents/numbering.h"
#include "engine/reports/documentreprint.h"

#include <QString>

#include <optional>

namespace lcjxc {

class Database;

// One row of the document search as its list shows it, the values the
// re-print takes from the row.
struct DocumentSearchRow
{
    QString number;        // did
    QString dateText;      // kdrq
    QString remark;        // bz
    QString partnerName;   // gkmc (a dash text for stock documents)
    QString warehouseName; // ckmc (a transfer's source; a dash text for vouchers)
    QString handlerName;   // ygmc
    QString operatorName;  // czy
};

// How the lines of a listed document are shown: the kind OpenLines::saved
// reads them by, the field of the column "总金额", and whether the price and
// amount columns are shown at all.
struct DocumentSearchLines
{
    DocumentKind kind;
    QString amountField; // "zhje" for sales and customer returns, else "zje"
    bool priced = true;  // false for transfers, loss and surplus reports
};

// The universal document search: any saved document or payment found by the
// beginning of its number, receipts and sales by the beginning of their
// external number, sales by the beginning of their remark.
//
// Every search gives the columns id and did (both the number), kdrq, lx (the
// kind's name), gkmc (partner), ckmc (warehouse), yf (amount due), sf (amount
// paid), ygmc (handler), bz, yd (external number), czy and zy (a voucher's
// payment method, else empty). Returns and customer receipts are shown
// positive (−yfje, −sfje, −fkje); stock documents show 0 and the fixed dash
// texts where they have no partner, warehouse or external number. A document
// whose partner, warehouse or handler row is gone is still found (its name
// empty). Sales are the saved ones (DocumentKinds::savedSaleCondition): a
// held point-of-sale sale is never listed. Rows are in number order.
namespace DocumentSearch {

// The kind a typed text names: the first two letters of the trimmed text,
// exactly (upper case), one of CJ, CT, XS, XT, GF, KF, DB, BS, BY.
std::optional<NumberKind> kindOf(const QString &typed);

// What the search field lists:
// - with `remarks`, every saved sale whose remark begins with the text (an
//   empty text lists every saved sale);
// - a text naming a kind, the documents of that kind whose number begins
//   with it (a range on the number: each header's unique index serves it);
// - any other text, the receipts and then the sales whose external number
//   begins with it, without regard to case.
// The typed "%" and "_" match themselves. nullopt when nothing is searched
// (an empty text without `remarks`): the list keeps what it showed.
std::optional<PagedQuery> documents(Database &db, const QString &typed, bool remarks);

// How the lines of a listed number are shown; nullopt for a voucher (it has
// no lines) or a number of no listed kind.
std::optional<DocumentSearchLines> lines(const QString &number);

// The re-print form of a listed row: its date, remark, handler and
// operator; the partner for the documents and vouchers that have one; the
// warehouse (a transfer's source) for those that have one. No amounts: the
// list shows returns positive, and the re-print reads them by number.
ReprintForm reprintForm(const DocumentSearchRow &row);

} // namespace DocumentSearch
} // namespace lcjxc

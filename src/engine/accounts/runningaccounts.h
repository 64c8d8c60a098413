#pragma once

#include "engine/accounts/partnerbalances.h"
#include "engine/db/money.h"
#include "engine/db/pagedquery.h"

#include <QDate>
#include <QSqlQuery>
#include <QString>

#include <optional>

namespace lcjxc {

class Database;

// The running account of suppliers ("往来帐务(供货商)") and customers
// ("往来帐务(客户)"): every document and payment exchanged with one partner,
// or with all of them, in a period, and the debt of the list.
//
// Each list has the same columns from three sources, in this order:
//   supplier  jhd "CJ" "进货支付", thd "CT" "退货返还", ghsfk "GF" (zy = fkfs)
//   customer  lsxsd "XS" "商品销售付款", khfk "KF" (zy = fkfs), xsthd "XT" "销售退货支出"
// rq, ghsmc/khmc, id, zy, yf, sf, ygmc, czy, ghs/kh, bz, jbrid, yhje, qkje and
// rk, the rank of the source (1 to 3). A row is listed only when its partner
// and its handler exist. The lists are read a page at a time (PagedQuery)
// and sum yf, sf, qkje and yhje.
namespace RunningAccounts {

// The period, both ends included.
struct Period
{
    QDate from;
    QDate to;
};

// Which rows a filter of the list keeps.
enum class Filter {
    All,        // 所有单据
    Documents,  // 进货单 / 销售单
    Returns,    // 退货单
    Payments,   // 付款单
    Unpaid,     // 欠款单: receipts (sales) and returns with sfje <> yfje
    Discounted, // 优惠单: receipts (sales) with yhje <> 0
};

// One partner by id, in the order of the sources (then by number): the
// list of a chosen partner and of the document windows' entries.
PagedQuery ofPartner(Database &db, PartnerKind kind, qint64 partnerId, const Period &period);
// The F2 query by name, newest number first: suppliers whose name matches
// the text as typed with the backend's case-insensitive LIKE ("%" and "_"
// stay wildcards), customers whose name equals it.
PagedQuery byName(Database &db, PartnerKind kind, const QString &text, const Period &period);
// Every partner, newest number first.
PagedQuery allPartners(Database &db, PartnerKind kind, const Period &period);
// A filter over every partner (`text` empty) or over the partners whose
// name matches `text` as typed (case-insensitive LIKE), in the order of the
// sources. The customer's unpaid and discounted sales carry zy
// "商品销售欠款" / "商品销售优惠".
PagedQuery filtered(Database &db, PartnerKind kind, Filter filter, const QString &text, const Period &period);

// Σ yf − Σ sf of a list's totals.
Money debt(const ListTotals &totals);
// "欠款金额<d>元" when d >= 0, else "我方预支<-d>元" (supplier) or
// "客户预存<-d>元" (customer), d with two decimals.
QString debtText(PartnerKind kind, Money debt);

// The tab caption a kind filter gives the documents page, empty when the
// filter keeps the caption.
QString filterCaption(PartnerKind kind, Filter filter);

// The background of a row by the first two letters of its number: receipts
// and sales 0xC9D0E8, returns 0xD3E8CF, payments 0xE2E2E2; nothing for
// another number.
std::optional<quint32> rowColor(PartnerKind kind, const QString &number);

// Whether a number is the kind's document a voucher can settle (CJ / XS).
bool canSettle(PartnerKind kind, const QString &number);

// The F2 query's message when it finds nothing: the period in the
// workstation's short date format and the partner text.
QString emptyResultMessage(PartnerKind kind, const Period &period, const QString &text);

// The default start of every page: the first day of today's month.
QDate defaultStart(const QDate &today);
// A start date as stored in sysint.ini ("yyyy-MM-dd"), nothing when it
// cannot be read as a date.
std::optional<QDate> readStart(const QString &stored);

// Deletes the operator's rows of the supplier summary work table
// (`tempghs`), as the supplier window does when it closes.
void discardSummaryRows(Database &db, const QString &operatorName);

} // namespace RunningAccounts
} // namespace lcjxc

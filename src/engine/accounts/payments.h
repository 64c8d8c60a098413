#pragma once

#include "engine/accounts/partnerbalances.h"
#include "engine/db/money.h"

#include <QDate>
#include <QString>

#include <optional>

namespace lcjxc {

class Database;
struct Session;

// Payment records: supplier payments `ghsfk` and customer receipts `khfk`.
// Four kinds of row live there:
//   voucher on account            fkje = amount, je = 0, document empty
//   voucher settling one document fkje = 0, je = amount, document = its number
//   opening balance record        fkfs "期初应付"/"期初应收", fkje = −opening, jbr 4
//   carried-forward row           fkfs empty, fkje = the year's net, jbr 4
// Every writer here moves the partner balance by the rule of PartnerBalances
// inside the caller's transaction.
namespace Payments {

// The system handler, staff member of generated rows.
constexpr qint64 SystemHandler = 4;

QString table(PartnerKind kind);           // ghsfk / khfk
QString partnerColumn(PartnerKind kind);   // ghs / kh
QString documentColumn(PartnerKind kind);  // jhid / xsid
QString voucherKind(PartnerKind kind);     // GF / KF
QString openingMethod(PartnerKind kind);   // 期初应付 / 期初应收

// The next record number of the kind (GF/KF) for `date` and the operator's
// code, by the document numbering rule (refused past 9999).
QString nextNumber(Database &db, PartnerKind kind, const QDate &date, const QString &operatorCode);

// A payment voucher (Part of the running accounts) as it is saved.
struct Voucher
{
    QString number;        // GF/KF number
    qint64 partnerId = 0;
    QDate date;
    QString method;        // payment method text
    Money amount;          // as typed
    qint64 handlerId = 0;  // ygxx.id
    QString remark;
    QString operatorName;  // czyName
    QString settledDoc;    // CJ/XS number the voucher settles; empty: on account
};

// Writes the voucher's record and moves the balance (+amount for a supplier,
// −amount for a customer). A settling voucher locks the document's header
// before any other row (RowLocks::header), as the document's deletion does,
// so the two run one after the other. It stores the amount in `je`,
// raises the document's `sfje` by it and appends to the document's remark the
// date, "付款", the amount and "元". Throws EngineError("保存失败！") when
// the partner or the settled document does not exist, and MoneyOverflow
// ("金额超出范围！") when the balance, the account or the document's `sfje`
// would leave the range a running sum keeps (RunningSum).
void writeVoucher(Database &db, PartnerKind kind, const Voucher &voucher);

// Deletes one record and takes back its effect: the balance moves back (by
// `je` for a settling voucher, whose document's `sfje` drops again and whose
// remark gets `settledNote` appended; by `fkje` otherwise, so an opening
// record raises the balance by the amount owed), and its cash journal row
// goes with the account's money. The settled document's header is locked
// first, then the record, which is read only under those locks. Returns
// false when no record has the number (also when a deletion of the record
// or of its document committed while this one waited).
bool removeRecord(Database &db, PartnerKind kind, const QString &number, const QString &settledNote = {});

// The opening balance record of a partner (at most one).
struct Opening
{
    QString number;
    Money fkje;             // minus the opening amount
    Money amount() const { return -fkje; }
};
std::optional<Opening> opening(Database &db, PartnerKind kind, qint64 partnerId);
// The opening amount as the partner dialog shows it: minus the opening
// record's fkje, 0 when there is none.
Money openingAmount(Database &db, PartnerKind kind, qint64 partnerId);

// Sets a partner's opening amount: its opening record gets fkje = −amount
// (a new record numbered for `today` and the operator is written when it has
// none and the amount is not 0), then the balance is set by the rule from all
// the partner's rows, so carried-forward rows keep counting and an opening
// amount is never counted twice.
void setOpening(Database &db, PartnerKind kind, qint64 partnerId, Money amount, const Session &session,
                const QDate &today);

// Writes a year-end carried-forward row. The closing deletes the year's
// documents and payments without moving balances and writes this row in
// their place, so the balance stays as it was and the recompute agrees.
void writeCarriedForward(Database &db, PartnerKind kind, const QString &number, qint64 partnerId,
                         const QDate &date, Money net, const QString &remark, const QString &operatorName);

} // namespace Payments
} // namespace lcjxc

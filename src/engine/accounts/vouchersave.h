#pragma once

#include "engine/accounts/partnerbalances.h"
#include "engine/db/money.h"
#include "engine/db/textfields.h"
#include "engine/documents/documentsave.h"

#include <QDate>
#include <QList>
#include <QString>

namespace lcjxc {

class Database;
struct Session;

// The save of a supplier payment voucher "付款单(供货商)" (GF, `ghsfk`) and
// of a customer receipt voucher "付款单(客户)" (KF, `khfk`): one record, the
// partner balance, the operation log, the settled document and the cash
// journal, in one transaction.
namespace VoucherSave {

inline const QString NoMethod = QStringLiteral("付款方式不能为空！");
inline const QString NoHandler = QStringLiteral("经办人不能为空！");

// A voucher as its window gathers it.
struct VoucherEntry
{
    QString number;      // the number shown; taken again by the save
    QString partnerName; // as shown
    QDate date;
    QString method;      // payment method as shown
    Money amount;        // saved as typed: 0, negative or above the debt
    qint64 handlerId = 0;
    QString handlerName; // as shown; copied into the journal row
    QString account;     // the chosen account (the cash account while the function is off)
    QString remark;      // as typed
    QString settledDoc;  // the receipt (CJ) or sale (XS) it settles; empty: on account
};

// The remark field: the record's `bz` and the journal row's copy.
const TextField &remarkField(PartnerKind kind);

// The staff a voucher may name, in table order, the system handler left out.
struct Handler
{
    qint64 id = 0;
    QString name;
};
QList<Handler> handlers(Database &db);

// The number of a new voucher of the operator for `date`.
QString number(Database &db, PartnerKind kind, const QDate &date, const Session &session);

// The two checks printing shares with the save: the payment method, then
// the handler (DocumentInputError with field Paid / Handler).
void check(const VoucherEntry &entry);

// The record's remark of a settling voucher: the remark, " 为采购单" /
// " 为销售单", the document number, "付款", the amount and "元", cut to the
// record's field. The remark as typed for a voucher on account.
QString recordRemark(PartnerKind kind, const VoucherEntry &entry);

// check(), the confirmation, then the save (DocumentSave::run): the number
// is taken again under the held prefix, so a number taken meanwhile moves
// the voucher to the next one (the result's number). A partner or settled
// document gone meanwhile fails with "保存失败！", nothing written.
SaveResult save(Database &db, const Session &session, PartnerKind kind, const VoucherEntry &entry,
                const SaveQuestions &questions);

} // namespace VoucherSave
} // namespace lcjxc

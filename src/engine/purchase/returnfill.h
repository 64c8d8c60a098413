#pragma once

#include "engine/db/money.h"
#include "engine/documents/documentreturnfill.h"

#include <QList>
#include <QString>

namespace lcjxc {

class Database;
struct Session;

// Goods of a saved purchase receipt put into a pending purchase return, with
// their goods totals lowered, in one transaction each: DocumentReturnFill
// with its checks (the right to return goods, cggl 2, "您没有权限进行采购退货！";
// the return the goods may go into; nothing back beyond what the supplier
// delivered). The target's partner is the open window's supplier.
namespace ReturnFill {

inline const QString &EmptyFirst = DocumentReturnFill::EmptyFirst;
inline const QString &PromptTitle = DocumentReturnFill::PromptTitle;
// "单据CT…不能退货,只有"CJ"开头的单据才能退货！"
QString notAReceipt(const QString &number);
// "单据CJ…中的商品已经退过货，不能整单退货！"
QString wholeReturnedBefore(const QString &number);
// "单据CJ…中的商品已经退过货，不能退货！"
QString lineReturnedBefore(const QString &number);

// Every line of the saved receipt `receiptNumber` into the empty return.
// The amount due back is the receipt's payable `yfje`; the refund is the
// smaller of its paid `sfje` and `yfje`.
FilledReturn wholeReceipt(Database &db, const Session &session, const ReturnTarget &target,
                          const QString &receiptNumber);

// One line (jhsp.id) of a saved receipt into the return. Both amounts are
// the sum of the return's pending lines of the operator afterwards, the
// lines already there included.
FilledReturn receiptLine(Database &db, const Session &session, const ReturnTarget &target, qint64 receiptLineId);

} // namespace ReturnFill
} // namespace lcjxc

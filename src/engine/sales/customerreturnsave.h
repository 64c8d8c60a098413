#pragma once

#include "engine/db/textfields.h"
#include "engine/documents/documentsave.h"
#include "engine/sales/salesave.h"

#include <QString>

#include <functional>

namespace lcjxc {

class Database;
struct Session;

// A customer return ("XT") as its window holds it when the operator saves:
// a sale's fields, with the amount to refund in `payable`, the amount
// refunded in `paid` (both positive) and the account the refund is paid
// from (the cash account unless another is chosen).
struct CustomerReturn : Sale
{
    using Sale::Sale;
};

// The save of a customer return: the right, the checks in the system's
// order and the confirmation (there is no difference dialog), then one
// transaction writing the header and every effect of the return, a sale's
// with the signs turned (staff counter, customer balance, stock rows, the
// line and movement journals, the operation log, the monthly and daily
// statistics and the cash journal). The pending lines become the saved
// lines; the goods totals, which rose when the lines were picked or copied,
// stay.
namespace CustomerReturnSave {

inline const QString NegativeRefund = QStringLiteral("实退金额不能小于0！");
// The picker's refusal while only goods sold to the customer may come back.
inline const QString NeverSold = QStringLiteral("没有对该客户销售过本商品，不能退货！");
// The template of the return's printout.
inline const QString PrintTemplate = QStringLiteral("rmxsth");

// The return's typed remark and the columns it is saved to.
const TextField &remarkField();

// The four checks printing shares with the save (customer, warehouse,
// handler, the customer exists by exact name), as SaleSave::checkHeader.
// Returns the customer's id; throws DocumentInputError.
qint64 checkHeader(Database &db, const CustomerReturn &ret);

// Whether goods come back only from a customer whose history of the goods
// is not empty (`xtcs.xt`): the return picker refuses others.
bool onlyGoodsSold(Database &db);

// Every check before the confirmation, in order: the right (EngineError
// "您没有权限进行顾客退货！"), checkHeader()'s four, at least one line, an
// amount refunded not below 0 while the amount to refund is not negative,
// the remark's length. Returns the customer's id.
qint64 check(Database &db, const Session &session, const CustomerReturn &ret);

// Checks, asks `confirm` (SaleSave::Confirmation; true saves) and saves.
// The outcome is Saved or Declined (nothing written). Throws as check()
// does, LinesTakenError when a listed line is no longer pending under the
// shown number, MoneyOverflow when an amount does not fit, the numbering's
// own error when the day's sequence is used up, and EngineError("保存失败！")
// when the transaction failed (a refund account that does not exist
// included). Nothing of it remains then.
SaveResult save(Database &db, const Session &session, const CustomerReturn &ret, const std::function<bool()> &confirm);

} // namespace CustomerReturnSave
} // namespace lcjxc

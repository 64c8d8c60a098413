#pragma once

#include "engine/accounts/cashjournal.h"
#include "engine/db/money.h"
#include "engine/db/textfields.h"
#include "engine/purchase/receiptsave.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace lcjxc {

class Database;
struct Session;

// A purchase return ("CT") as its window holds it when the operator saves:
// the header fields as shown and the pending lines the window lists.
struct PurchaseReturn
{
    QString number;         // the number shown; the lines are pending under it
    QList<qint64> lineIds;  // the pending lines (thsp.id) the window lists
    QString supplierName;   // as typed; must name a supplier exactly (trimmed)
    QString warehouseName;  // as shown
    int warehouseId = 0;
    QString handlerName;    // as shown
    qint64 handlerId = 0;
    QDate date;             // the document date
    Money due;              // the amount due back: the lines' total, or a filled receipt's payable
    Money refund;           // the refund received
    QString remark;         // bz
    QString account = CashJournal::CashAccount; // the account the refund goes into
};

struct ReturnSaveResult
{
    enum Outcome {
        Saved,
        Declined, // the confirmation was answered No: nothing written
    };
    Outcome outcome = Declined;
    QString number; // the number the return was saved under
    qint64 supplierId = 0;
};

// The save of a purchase return: the right to return goods, the checks in
// the system's order, the confirmation, then one transaction writing the
// header and every effect of the return (staff counter, supplier balance,
// stock rows, the four journals, the operation log and the cash journal).
// The pending lines become the saved lines; the goods totals, which moved
// when the lines were picked, stay, and so do the goods' purchase prices.
namespace ReturnSave {

inline const QString NegativeRefund = QStringLiteral("实退金额不能小于0！");

// The return's typed remark and the columns it is saved to.
const TextField &remarkField();

// The four checks printing shares with the save (supplier, warehouse,
// handler, the supplier exists by exact name), as ReceiptSave::checkHeader.
qint64 checkHeader(Database &db, const PurchaseReturn &ret);

// Whether goods go back only to a supplier whose history of the goods is not
// empty (`xtcs.ct`): the return picker refuses others.
bool onlyGoodsReceived(Database &db);

// Every check before the confirmation, in order: the right (EngineError
// "您没有权限进行采购退货！"), ReceiptSave::checkHeader's four, at least one
// line, a refund not below 0 while the amount due back is not negative
// (the refund's field), the remark's length. Returns the supplier's id; throws
// DocumentInputError for a refused input.
qint64 check(Database &db, const Session &session, const PurchaseReturn &ret);

// Checks, asks `confirm` (the confirmation ReceiptSave::Confirmation; true
// saves) and saves. Throws as check() does, LinesTakenError when a listed
// line is no longer pending under the shown number, MoneyOverflow when an
// amount does not fit, the numbering's own error when the day's sequence is
// used up, and EngineError("保存失败！") when the transaction failed. Nothing
// of it remains then.
ReturnSaveResult save(Database &db, const Session &session, const PurchaseReturn &ret,
                      const std::function<bool()> &confirm);

} // namespace ReturnSave
} // namespace lcjxc

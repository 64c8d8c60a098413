#pragma once

#include "engine/db/money.h"
#include "engine/errors.h"

#include <QList>
#include <QString>

namespace lcjxc {

class Database;
struct Session;

// A fill refused before anything was written: the system's text and the
// title of the box that shows it.
class ReturnFillRefused : public EngineError
{
public:
    explicit ReturnFillRefused(QString message, QString title = QStringLiteral("系统信息"))
        : EngineError(std::move(message)), m_title(std::move(title))
    {
    }
    const QString &title() const { return m_title; }

private:
    QString m_title;
};

// The pending purchase return a fill goes into.
struct ReturnTarget
{
    QString number;        // the return's pending number (thsp.thid)
    // The open return window's supplier and warehouse; 0 when the fill opens
    // a new return window instead.
    qint64 supplierId = 0;
    int warehouseId = 0;
};

// What a fill gives the return window: the receipt's supplier, warehouse
// and staff member (by the ids the receipt stores, names as the tables hold
// them), the pending lines it added, and the two amounts.
struct ReturnFilled
{
    qint64 supplierId = 0;
    QString supplierName;
    int warehouseId = 0;
    QString warehouseName;
    qint64 handlerId = 0;
    QString handlerName;   // empty when the staff member is gone
    QList<qint64> lineIds; // the new pending lines (thsp.id), in receipt order
    Money due;             // the amount due back
    Money refund;          // the refund it proposes
};

// Goods of a saved purchase receipt put into a pending purchase return, with
// their goods totals lowered, in one transaction each. The checks run first,
// in this order, and a refusal writes nothing:
//   1. the right to return goods (cggl 2, "您没有权限进行采购退货！");
//   2. which return the goods may go into (EmptyFirst, box "系统提示"):
//      a whole receipt only into an empty return; one line into an empty
//      return, or into the open return window when the receipt's supplier
//      and warehouse are the window's;
//   3. no goods goes back to the supplier beyond what it delivered: for each
//      goods of the fill, the quantity of the supplier's saved returns plus
//      this return's pending lines plus the fill may not exceed the quantity
//      of the supplier's saved receipts.
// Any other failure throws EngineError("保存失败！") with nothing written.
namespace ReturnFill {

inline const QString EmptyFirst = QStringLiteral("请先保存本次的退货单据!");
inline const QString PromptTitle = QStringLiteral("系统提示");
// "单据CT…不能退货,只有"CJ"开头的单据才能退货！"
QString notAReceipt(const QString &number);
// "单据CJ…中的商品已经退过货，不能整单退货！"
QString wholeReturnedBefore(const QString &number);
// "单据CJ…中的商品已经退过货，不能退货！"
QString lineReturnedBefore(const QString &number);

// Every line of the saved receipt `receiptNumber` into the empty return.
// The amount due back is the receipt's payable `yfje`; the refund is the
// smaller of its paid `sfje` and `yfje`.
ReturnFilled wholeReceipt(Database &db, const Session &session, const ReturnTarget &target,
                          const QString &receiptNumber);

// One line (jhsp.id) of a saved receipt into the return. Both amounts are
// the sum of the return's pending lines of the operator afterwards, the
// lines already there included.
ReturnFilled receiptLine(Database &db, const Session &session, const ReturnTarget &target, qint64 receiptLineId);

} // namespace ReturnFill
} // namespace lcjxc

#pragma once

#include "engine/db/money.h"
#include "engine/documents/documentkind.h"
#include "engine/errors.h"
#include "engine/session/rights.h"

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

// The pending return a fill goes into.
struct ReturnTarget
{
    QString number;        // the return's pending number
    // The open return window's partner and warehouse; 0 when the fill opens
    // a new return window instead.
    qint64 partnerId = 0;
    int warehouseId = 0;
};

// What a fill gives the return window: the saved document's partner,
// warehouse and staff member (by the ids the document stores, names as the
// tables hold them), the pending lines it added, and the two amounts.
struct FilledReturn
{
    qint64 partnerId = 0;
    QString partnerName;
    int warehouseId = 0;
    QString warehouseName;
    qint64 handlerId = 0;
    QString handlerName;   // empty when the staff member is gone
    QList<qint64> lineIds; // the new pending lines, in the document's order
    Money due;             // the amount to pay back
    Money refund;          // the amount paid back it proposes
};

// Goods of a saved document (a purchase receipt for a purchase return, a
// sale for a customer return) put into a pending return of the same partner,
// with their goods totals moved by the return's sign, in one transaction
// each. The checks run first, in this order, and a refusal writes nothing:
//   1. the right to enter the return;
//   2. which return the goods may go into (EmptyFirst, box "系统提示"): a
//      whole document only into an empty return; one line into an empty
//      return, or into the open return window when the document's partner
//      and warehouse are the window's;
//   3. no goods goes back beyond what the partner traded: for each goods of
//      the fill, the quantity of the partner's saved returns plus this
//      return's pending lines plus the fill may not exceed the quantity of
//      the partner's saved documents.
// Any other failure throws EngineError("保存失败！") with nothing written.
namespace DocumentReturnFill {

inline const QString EmptyFirst = QStringLiteral("请先保存本次的退货单据!");
inline const QString PromptTitle = QStringLiteral("系统提示");
// "单据CT…不能退货,只有"CJ"开头的单据才能退货！": a purchase return fills
// only from a purchase receipt.
QString notReturnable(const QString &number, const QString &prefix);
// The refusal of a listed document number the return kind takes no goods
// from (notReturnable()); empty when it may take goods from it.
QString refusalOf(DocumentKind returnKind, const QString &number);
// "单据CJ…中的商品已经退过货，不能整单退货！"
QString wholeReturnedBefore(const QString &number);
// "单据CJ…中的商品已经退过货，不能退货！"
QString lineReturnedBefore(const QString &number);

// The return kinds a fill serves: PurchaseReturn (from `jhd`/`jhsp`, only
// numbers beginning "CJ") and CustomerReturn (from `lsxsd`/`lsxssp`, only
// numbers beginning "XS").
//
// Every line of the saved document `number` into the empty return. A
// customer return keeps each sale line's price, quantity, discount rate and
// both amounts. The amount to pay back is the document's payable `yfje`;
// the amount paid back proposed is the smaller of its paid `sfje` and `yfje`.
FilledReturn wholeDocument(Database &db, const Session &session, DocumentKind returnKind, const ReturnTarget &target,
                           const QString &number);

// One saved line (its id in the document's line table) into the return. A
// customer return takes the sale line's amount `zhje` with rate 1. Both
// amounts are the sum of the return's pending lines of the operator
// afterwards, the lines already there included. `listedNumber`, when given,
// is the number a list shows the line under: a number of a kind the return
// does not take goods from is refused (notReturnable) before any line is
// read, and the line must belong to that number.
FilledReturn documentLine(Database &db, const Session &session, DocumentKind returnKind, const ReturnTarget &target,
                          qint64 lineId, const QString &listedNumber = {});

} // namespace DocumentReturnFill
} // namespace lcjxc

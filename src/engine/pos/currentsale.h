#pragma once

#include "engine/db/money.h"
#include "engine/errors.h"

#include <QDate>
#include <QList>
#include <QString>

namespace lcjxc {

class Till;

// Goods the point of sale refuses before anything is written: no warehouse
// chosen, or no stock row of the goods in the sale's warehouse; or a new
// quantity of 0 for a line. Carries the system's text.
class SaleEntryRefused : public EngineError
{
public:
    enum Reason { NoWarehouse, NotStocked, ZeroQuantity };
    SaleEntryRefused(Reason reason, QString message) : EngineError(std::move(message)), m_reason(reason) {}
    Reason reason() const { return m_reason; }

private:
    Reason m_reason;
};

// One goods rung up: the goods number as typed, the quantity, the sale's
// warehouse (0: none chosen) and its number.
struct GoodsEntry
{
    QString number;
    QString goodsId;
    int warehouse = 0;
    Quantity quantity = 1;
};

// What the entry stored: the new line and the number it lies under (the
// next free one when the shown number was taken meanwhile by a posted or
// held sale or by another till's lines).
struct EnteredGoods
{
    QString number;
    QList<qint64> lineIds;
};

// The current sale of a till (Till): its lines stored in `lsxssp` under the
// sale's number before any header exists, each carrying the till's owner
// token (TillLines) and moving the goods total as it is entered. Each change
// is one transaction and applies only to the till's own open lines.
namespace CurrentSale {

// The number a till shows and the ids of its open lines under it.
struct OpenSale
{
    QString number;
    QList<qint64> lineIds;
};

// The sale a till shows when it opens and after a sale was held or paid:
// the first free number of `date` for the till (one past the largest number
// of the day and operator, held sales and posted sales both counting, and
// past numbers holding another till's lines) with the till's lines, the
// lines left by a till of the login that is gone taken over
// (TillLines::takeUp). Throws EngineError("保存失败！") and NumberingError.
OpenSale takeUp(Till &till, const QDate &date = QDate::currentDate());

// The till's open lines under `number`, oldest first.
QList<qint64> lineIds(Till &till, const QString &number);

// Rings one goods up: refuses a sale without warehouse ("仓库名称不能为空！")
// and goods without a stock row in the warehouse, whatever that row holds
// ("库存中没有所查询的商品"); otherwise stores a line of the till at the goods'
// sale price `spxx.sj`, amount quantity × price at four decimals, rate 1, and
// lowers the goods total by the quantity. The line goes under the entry's
// number while the till may use it (TillLines::freeNumber), else under the
// next free one. Throws SaleEntryRefused with nothing written, and
// EngineError("保存失败！") when the database fails.
EnteredGoods enterGoods(Till &till, const GoodsEntry &entry);

// A new quantity for the till's line `lineId` of `number`: amount = quantity
// × its price into `zje` and `zhje`, the goods total moved by the
// difference. Refuses 0 ("数量不能为零!"); throws EngineError("保存失败！")
// when the line is no longer an open line of the till or the database
// fails, with nothing changed.
void changeQuantity(Till &till, const QString &number, qint64 lineId, Quantity quantity);

// Removes one line of the till and gives its quantity back to the goods
// total; the last line of a resumed held sale takes its header along
// (HeldSales::dropWhenEmptied). Throws EngineError("删除失败！") with nothing
// changed.
void removeLine(Till &till, qint64 lineId);

// Clear all, and the close question answered No: removes those of the
// listed lines that are still open lines of the till, each quantity given
// back, and the header of a resumed held sale whose lines all go. Throws
// EngineError("删除失败！") with nothing changed.
void clear(Till &till, const QList<qint64> &lineIds);

} // namespace CurrentSale
} // namespace lcjxc

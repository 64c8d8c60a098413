#pragma once

#include "engine/db/money.h"
#include "engine/errors.h"

#include <QDate>
#include <QList>
#include <QString>

namespace lcjxc {

class Database;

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
// next free one when a sale was posted under the shown number meanwhile).
struct EnteredGoods
{
    QString number;
    QList<qint64> lineIds;
};

// The current sale of the point of sale: the lines of one operator stored in
// `lsxssp` under the sale's number before any header exists, each moving the
// goods total as it is entered. Each change is one transaction.
namespace CurrentSale {

// The sale number the window shows on `date`: one past the largest number of
// the day and operator, held sales and posted sales both counting.
QString nextNumber(Database &db, const QString &czyCode, const QDate &date = QDate::currentDate());

// The ids of the operator's open lines under `number`, oldest first: the
// lines a window takes up when it opens or shows a held sale again.
QList<qint64> lineIds(Database &db, const QString &operatorName, const QString &number);

// Rings one goods up: refuses a sale without warehouse ("仓库名称不能为空！")
// and goods without a stock row in the warehouse, whatever that row holds
// ("库存中没有所查询的商品"); otherwise stores a line at the goods' sale price
// `spxx.sj`, amount quantity × price at four decimals, rate 1, and lowers the
// goods total by the quantity. Throws SaleEntryRefused with nothing written,
// and EngineError("保存失败！") when the database fails.
EnteredGoods enterGoods(Database &db, const QString &operatorName, const GoodsEntry &entry);

// A new quantity for the line `lineId` of `number`: amount = quantity × its
// price into `zje` and `zhje`, the goods total moved by the difference.
// Refuses 0 ("数量不能为零!"); throws EngineError("保存失败！") when the line
// is no longer open or the database fails, with nothing changed.
void changeQuantity(Database &db, const QString &operatorName, const QString &number, qint64 lineId,
                    Quantity quantity);

// Removes one line and gives its quantity back to the goods total. Throws
// EngineError("删除失败！") with nothing changed.
void removeLine(Database &db, const QString &operatorName, qint64 lineId);

// Clear all, and the close question answered No: removes the listed lines,
// each quantity given back. Throws EngineError("删除失败！") with nothing
// changed.
void clear(Database &db, const QString &operatorName, const QList<qint64> &lineIds);

} // namespace CurrentSale
} // namespace lcjxc

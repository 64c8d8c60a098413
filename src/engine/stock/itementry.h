#pragma once

#include "engine/db/money.h"

#include <QList>
#include <QString>

#include <optional>

namespace lcjxc {

class Database;

// The rules of the goods item entry dialog, without the window: reading the
// quantity, the stock check of sale and lending picks, the purchase price a
// sale price is compared with, and taking a quantity from the history.
namespace ItemEntry {

enum class QuantityProblem {
    None,      // a usable quantity
    Zero,      // "数量不能为0！"
    NotNumber, // "数量格式不正确！"
    Empty,     // becomes "1" without a message
};

struct QuantityReading
{
    QuantityProblem problem = QuantityProblem::None;
    Quantity value;
};

// Reads the quantity text as the dialog's confirm does: "0" (and any zero
// value such as "0.00") is Zero, a text that is not a plain decimal number is
// NotNumber, an empty text is Empty. Fractions are kept (more than four
// decimals round half-to-even to the money type).
QuantityReading readQuantity(const QString &text);

// Which stock check a pick asks for: a new sale line or a new lending line
// is compared with the goods total; every other entry is not checked.
enum class StockCheck { None, Sale, Lending };

struct StockVerdict
{
    enum Kind { Enough, Ask, Refuse } kind = Enough;
    QString message; // the question or the refusal, empty when Enough
};

// Goods total minus `quantity` below 0: the system switch `xtcs.xs` decides
// between asking ("库存数量小于销售数量，继续销售吗！") and refusing
// ("库存数量小于销售数量，不能销售！"); the lending texts for Lending.
// Goods that no longer exist have a total of 0.
StockVerdict checkStock(Database &db, StockCheck check, const QString &goodsId, Quantity quantity);

// The goods' preset purchase price `spxx.jj`; nothing for goods that no
// longer exist (then no price warning is given).
std::optional<Money> purchasePrice(Database &db, const QString &goodsId);

// The quantity a history row gives: taken to the nearest whole number (a
// half goes to the even neighbour), without its sign.
Quantity historyQuantity(Quantity historyQuantity);

} // namespace ItemEntry

// One row of the item dialog's history: an earlier document line of this
// goods with the document's partner. Returns carry negative quantity and
// amount.
struct ItemHistoryRow
{
    qint64 id = 0;
    QString date;   // document date "yyyy-MM-dd"
    QString number; // document number
    Money price;
    Quantity quantity;
    Money amount;
};

// The histories the document pickers show in the item dialog.
namespace ItemHistory {

// The supplier's saved purchase receipts of the goods.
QList<ItemHistoryRow> supplierReceipts(Database &db, int supplierId, const QString &goodsId);
// The supplier's saved receipts (positive) and purchase returns (negative).
QList<ItemHistoryRow> supplierReceiptsAndReturns(Database &db, int supplierId, const QString &goodsId);
// The customer's saved sales of the goods.
QList<ItemHistoryRow> customerSales(Database &db, int customerId, const QString &goodsId);
// The customer's saved sales (positive) and customer returns (negative).
QList<ItemHistoryRow> customerSalesAndReturns(Database &db, int customerId, const QString &goodsId);

} // namespace ItemHistory
} // namespace lcjxc

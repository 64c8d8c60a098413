/*
 * Stages a picked goods with its discount folded into price and amount, and reads the
 * price-editing setting.
 */
#include "salelines.h"

#include "engine/db/database.h"

namespace lcjxc::SaleLines {

StagedItem picked(const QString &goodsId, Money price, Money rate, Quantity quantity)
{
    StagedItem item;
    item.goodsId = goodsId.trimmed();
    item.price = (rate * price).rounded(2);
    item.quantity = quantity;
    item.amount = (quantity * rate * price).rounded(2);
    // Rate 1, since the discount already sits in the price and the amount.
    item.rate = 1;
    return item;
}

bool pricesEditable(Database &db) { return db.scalar(QStringLiteral("SELECT xgdj FROM xtcs")).toBool(); }

} // namespace lcjxc::SaleLines

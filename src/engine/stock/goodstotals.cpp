/*
 * Reads and moves the goods total spxx.kc. move() skips a zero delta and adds any other in SQL,
 * rounded to four places; of() reads it back.
 */
#include "goodstotals.h"

#include "engine/db/database.h"

namespace lcjxc::GoodsTotals {

void move(Database &db, const QString &goodsId, Quantity delta)
{
    if (delta.isZero())
        return;
    db.exec(QStringLiteral("UPDATE spxx SET kc = round(kc + ?, 4) WHERE id = ?"), {delta, goodsId});
}

Quantity of(Database &db, const QString &goodsId)
{
    return Money::fromVariant(db.scalar(QStringLiteral("SELECT kc FROM spxx WHERE id = ?"), {goodsId}));
}

} // namespace lcjxc::GoodsTotals

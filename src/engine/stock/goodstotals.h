#pragma once

#include "engine/db/money.h"

#include <QString>

namespace lcjxc {

class Database;

// The goods total `spxx.kc`: the quantity of one goods over all warehouses,
// including the quantities of documents still being entered. It moves at
// pick time (staging, changing or removing an item or a pending line) and is
// rebuilt at every login (rebuildGoodsTotals).
namespace GoodsTotals {

// Adds `delta` (negative lowers) to the goods total of `goodsId`, as a
// relative update so that workstations never overwrite each other's moves.
// Joins the caller's transaction. Unknown goods change nothing.
void move(Database &db, const QString &goodsId, Quantity delta);

// The goods total of `goodsId`; 0 for goods that do not exist.
Quantity of(Database &db, const QString &goodsId);

} // namespace GoodsTotals
} // namespace lcjxc

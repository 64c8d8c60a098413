#pragma once

#include "engine/db/money.h"

#include <QString>

namespace lcjxc {

class Database;

// The goods total `spxx.kc`: the quantity of one goods over all warehouses,
// including the quantities of documents still being entered. It moves at
// pick time (staging, changing or removing an item or a pending line) and is
// rebuilt at every login.
namespace GoodsTotals {

// Adds `delta` (negative lowers) to the goods total of `goodsId`, as a
// relative update so that workstations never overwrite each other's moves.
// Joins the caller's transaction. Unknown goods change nothing.
void move(Database &db, const QString &goodsId, Quantity delta);

// The goods total of `goodsId`; 0 for goods that do not exist.
Quantity of(Database &db, const QString &goodsId);

// Login maintenance: sets every goods total to the sum of its stock rows over
// the existing warehouses plus the quantities still open, each signed by the
// kind of its document: staged rows (`tempspxf`, by `djlx`) and pending lines
// whose document has no saved header yet (held point-of-sale sales count as
// open; lending lines count while their `jh` is empty). Discarding those open
// items afterwards then brings each total back to its stock rows. Set-based,
// in one transaction (joins the caller's).
void rebuildAll(Database &db);

} // namespace GoodsTotals
} // namespace lcjxc

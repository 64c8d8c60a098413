#pragma once

#include "engine/db/storedfigurerepair.h"

namespace lcjxc {

class Database;

// Login maintenance: sets every goods total to the sum of its stock rows over
// the existing warehouses plus the quantities still open, each signed by the
// kind of its document: staged rows (`tempspxf`, by `djlx`) and pending lines
// whose document has no saved header yet (held point-of-sale sales count as
// open; lending lines count while their `jh` is empty). Discarding those open
// items afterwards then brings each total back to its stock rows. Set-based,
// in one transaction (joins the caller's). Only totals that differ are
// written, each locked first in ascending goods id and computed under its
// lock (StoredFigureRepair), so a pick or save committed meanwhile is kept.
void rebuildGoodsTotals(Database &db);

// The goods totals as a repairable column, for a caller that reads several
// stored figures before it writes any (the login maintenance).
StoredFigureRepair::Column goodsTotalsColumn();

} // namespace lcjxc

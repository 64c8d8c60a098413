#pragma once

#include "engine/sales/possalesave.h"

namespace lcjxc::test {

// A payment of the point of sale over the listed lines, in cash and in full:
// the amount due from the lines' amounts as they stand, dated today, for
// the till with owner token `owner` (0: lines entered outside a till).
PosSale cashSale(Database &db, const QString &number, const QList<qint64> &lines, qint64 customer, int warehouse,
                 qint64 handler, int owner = 0);

} // namespace lcjxc::test

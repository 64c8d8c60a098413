#pragma once

#include <QSqlQuery>

namespace lcjxc {

class Database;

// The goods whose total stock spxx.kc has fallen to or below their minimum
// stock zdkc, among those with at least one stock row in any warehouse
// (whatever its quantity): id, spmc, dw, ggxh, ys, kc, zdkc, sccs, bz, in
// goods id order. A goods that never had a stock row is not listed. The
// movements of a listed goods are StockMovements::tradeLines.
namespace StockAlarm {

QSqlQuery goods(Database &db);

} // namespace StockAlarm
} // namespace lcjxc

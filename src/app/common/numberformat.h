#pragma once

#include "engine/db/money.h"

#include <QString>

namespace lcjxc {

// Display patterns for amounts and quantities in grids, footers and editors:
// literal text around one numeric part.
//
//   "#"          shortest text that keeps the value: "5", "2.5", "0.1234"
//   "0"          whole number, rounded half-to-even
//   "0.00"       two fixed decimals (one '0' per decimal)
//   "0.##"       up to two decimals, trailing zeros dropped
//   ",0.00"      the same with thousands separators: "1,234.50"
//   "￥,0.00"    literal prefix: "￥1,234.50"; a minus goes before "￥"
//   "合计：#"    literal prefix: "合计：12"; a minus goes before the digits
//   "共#条记录"  prefix and suffix
//
// Rounding is half-to-even on the exact four-decimal value. An empty pattern
// means "#".
QString formatNumber(Money value, const QString &pattern);

// The common patterns, by name.
namespace NumberPattern {
inline const QString Plain = QStringLiteral("#");
inline const QString TwoDecimals = QStringLiteral("0.00");
inline const QString Grouped = QStringLiteral(",0.00");
inline const QString Currency = QStringLiteral("￥,0.00");
} // namespace NumberPattern

} // namespace lcjxc

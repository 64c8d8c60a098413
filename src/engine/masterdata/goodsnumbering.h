#pragma once

#include <QString>

namespace lcjxc {

class Database;

// Automatic goods numbers: a goods of category c is numbered c's decimal text
// followed by a five-digit sequence ("3" -> "300001", "300002", ...).
namespace GoodsNumbering {

// The switch "增加商品基本信息时商品自动编号" (`xtcs.spbh`).
bool enabled(Database &db);

// The number to propose for a new goods of `category`, or an empty text when
// there is nothing to propose: category 0 (none chosen), a largest number
// that is not all digits, or a next number that would leave the category's
// five-digit range ("399999" has no successor in category 3).
QString next(Database &db, int category);

// The rule itself: `largest` is the largest number (compared as text) among
// the category's goods numbered with its prefix and five more characters,
// empty when there is none.
QString proposalAfter(int category, const QString &largest);

} // namespace GoodsNumbering
} // namespace lcjxc

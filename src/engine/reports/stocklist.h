#pragma once

#include "engine/db/money.h"
#include "engine/db/pagedquery.h"
#include "engine/documents/documentlists.h"

#include <QString>

#include <optional>

namespace lcjxc {

class Database;

// The stock of each goods over the stock rows `kc` in scope (every
// warehouse, or one by its id), a page at a time. Every list gives, per
// goods with at least one stock row in scope:
//   spid, kcsl (Σ sl), zcb (the stock value Σ cbj × sl, 0 when kcsl is 0),
//   xs (Σ xssl), spmc, dw, ggxh, ys, sccs, bz (the goods' remark), sj,
//   scjj, and cb (the quantity-weighted cost zcb ÷ kcsl, 0 when kcsl is 0,
//   computed in C++ so that both backends show the same figure);
// in goods id order; totals: kcsl, zcb. Negative quantities take part in
// every sum.
namespace StockList {

// The comparison on the stock quantity a find may ask for, chosen from a
// fixed list ("=", ">=", "<=", "<>").
enum class Comparison { Equal, AtLeast, AtMost, NotEqual };

// The comparison a list entry names; nullopt for any other text.
std::optional<Comparison> comparisonOf(const QString &text);

// The find dialog's conditions: the warehouse, a comparison of kcsl with a
// number, and a supplier (only goods on its purchase receipt lines).
struct Find
{
    std::optional<int> warehouseId;
    std::optional<Comparison> comparison;
    Money quantity;
    std::optional<qint64> supplierId;
};

// "查询(F2)": the goods matching `goodsText` (anywhere, without regard to
// case, in the goods' id, name, initials, unit, model and colour; blank:
// every goods) that have a category row, of category `categoryId` when not 0.
PagedQuery filtered(Database &db, std::optional<int> warehouseId, int categoryId, const QString &goodsText);
// "全部": every goods with a stock row in scope, category row or not.
PagedQuery full(Database &db, std::optional<int> warehouseId = std::nullopt);
// The find dialog's list: no goods text and no category condition.
PagedQuery found(Database &db, const Find &find);

// The goods movement journal `tempspbd` of the period (its rq, both days
// included) per goods: spid, spmc (the journal's copy of the name), kc (the
// goods total spxx.kc), cg, ct, xs, xt, cj (cg − ct), xj (xs − xt); one row
// per goods and journal name, so a goods renamed within the period gives
// two. The goods text is matched as above against the journal's id and name
// and the goods' initials, unit, model and colour. In goods id order, then
// name; totals: kc and the six movement columns.
PagedQuery movements(Database &db, const ListPeriod &period, const QString &goodsText);

} // namespace StockList
} // namespace lcjxc

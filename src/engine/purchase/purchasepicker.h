#pragma once

#include <QSqlQuery>
#include <QString>

#include <optional>

namespace lcjxc {

class Database;

// The lists of the purchase item picker. The goods lists have the columns
// id, spmc, dw, ggxh, ys, sccs, bz, sj, kc, jj, scjj; with a warehouse given
// they hold only goods with a stock row there, and `kc` is that warehouse's
// quantity instead of the goods total.
namespace PurchasePicker {

// At most this many goods open the goods list.
inline constexpr int FirstGoods = 500;
// The recent purchases hold at most this many goods.
inline constexpr int RecentGoods = 20;

// The first goods by number.
QSqlQuery goods(Database &db, std::optional<int> warehouse);
// Goods whose number, name, pinyin code, unit, model or colour contains the
// trimmed text (without regard to case); with `category`, only goods of
// exactly that category.
QSqlQuery search(Database &db, const QString &text, std::optional<int> warehouse,
                 std::optional<int> category = std::nullopt);
// The goods of exactly one category (sub-categories not included).
QSqlQuery category(Database &db, int categoryId, std::optional<int> warehouse);
// One goods by number (kc: the goods total).
QSqlQuery one(Database &db, const QString &goodsId);
// Of the goods whose newest receipt line is newest, those whose newest line
// belongs to a saved receipt: spid, dj, sl, jhrq, spmc, dw, ggxh, ys, newest
// first.
QSqlQuery recentPurchases(Database &db);
// The picker's staged rows (ItemStaging::rows()) of the operator and the
// purchase receipt kind with the goods texts: id, spid, spmc, dw, dj, sl, zje.
QSqlQuery staged(Database &db, const QString &operatorName, const QList<qint64> &rows);

// Typing searches at once only when the trimmed text is longer than two
// bytes in GBK (two Chinese characters, or three letters or digits); a
// shorter text is searched on Enter.
bool searchesWhileTyping(const QString &text);

} // namespace PurchasePicker
} // namespace lcjxc

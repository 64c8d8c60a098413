#pragma once

#include "engine/documents/documentkind.h"

#include <QList>
#include <QSqlQuery>
#include <QString>

#include <optional>

namespace lcjxc {

class Database;

// The lists of the goods pickers (purchase, sales, lending and the stock
// documents). The goods lists have the columns id, spmc, dw, ggxh, ys, sccs,
// bz, sj, kc, jj, scjj, cbj (the filter's warehouse's cost, else 0) and take
// a Filter saying which goods a picker offers.
namespace PickerGoods {

// Which goods a goods list holds. Every condition a picker puts on its goods
// goes here, so that the first list, the searches and the category list stay
// one set of queries; an empty filter offers every goods.
struct Filter
{
    // Only goods with a stock row in this warehouse; `kc` is then that
    // warehouse's quantity instead of the goods total (the warehouse option
    // "只显示所选仓库的商品信息").
    std::optional<int> warehouse;
    // With `warehouse`: only its stock rows whose quantity is not 0 (the
    // bundle's components: negative stock is offered, none is not).
    bool stockNotZero = false;
    // A goods never offered (the split's source goods, the bundle's goods).
    QString excluded = {};
    // Only goods on a saved purchase receipt of this supplier; 0: of any
    // supplier (the return picker's first list).
    std::optional<qint64> receivedFrom = {};
    // Only goods on a saved sale to this customer; 0: to any customer (the
    // customer return picker's first list).
    std::optional<qint64> soldTo = {};
};

// At most this many goods open the goods list (a list of the goods traded
// with a partner holds every one of them).
inline constexpr int FirstGoods = 500;
// The recent purchases hold at most this many goods.
inline constexpr int RecentGoods = 20;

// The first goods by number; with `receivedFrom` or `soldTo`, every goods
// traded with the partner, by number.
QSqlQuery goods(Database &db, const Filter &filter);
// Goods whose number, name, pinyin code, unit, model or colour contains the
// trimmed text (without regard to case; an empty text matches every goods);
// with `category`, only goods of exactly that category.
QSqlQuery search(Database &db, const QString &text, const Filter &filter, std::optional<int> category = std::nullopt);
// The goods of exactly one category (sub-categories not included).
QSqlQuery category(Database &db, int categoryId, const Filter &filter);
// One goods by number (kc: the goods total).
QSqlQuery one(Database &db, const QString &goodsId);
// Of the goods whose newest receipt line is newest, those whose newest line
// belongs to a saved receipt: spid, dj, sl, jhrq, spmc, dw, ggxh, ys, newest
// first.
QSqlQuery recentPurchases(Database &db);
// A picker's staged rows (ItemStaging::rows()) of the operator and `kind`
// that carry its owner token (ItemStaging::owner()), with the goods texts:
// id, spid, spmc, dw, dj, sl, zje, ggxh, ys, dzl, bz. Rows of another kind,
// operator or owner are never listed, whatever their ids.
QSqlQuery staged(Database &db, DocumentKind kind, const QString &operatorName, int owner, const QList<qint64> &rows);

// Typing searches at once only when the trimmed text is longer than two
// bytes in GBK (two Chinese characters, or three letters or digits); a
// shorter text is searched on Enter.
bool searchesWhileTyping(const QString &text);

} // namespace PickerGoods
} // namespace lcjxc

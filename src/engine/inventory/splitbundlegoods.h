#pragma once

#include "engine/db/money.h"
#include "engine/inventory/splitbundlesave.h"

#include <QSqlQuery>
#include <QString>

namespace lcjxc {

class Database;

// The main goods of a split or bundle: the search panel under its field and
// the goods the operator takes from it. The panel's rows have the columns
// id, spmc, ggxh, dw, ys, kc (the goods total).
namespace SplitBundleGoods {

// The list button's rows: the first 20 goods by number; for a split only
// goods whose total is above 0, since only goods in stock can be split.
inline constexpr int ListedGoods = 20;
QSqlQuery first(Database &db, SplitBundleKind kind);

// Typing in the main goods field: goods whose number, name, pinyin code,
// unit, model or colour contains the trimmed text, without regard to case;
// for a split only goods whose total is above 0.
QSqlQuery search(Database &db, SplitBundleKind kind, const QString &text);

// The panel's own search box: the same over every goods.
QSqlQuery searchAll(Database &db, const QString &text);

// A goods taken from the panel, with its stock row in the warehouse.
struct Taken
{
    QString id;
    QString name;   // spmc
    QString model;  // ggxh
    QString unit;   // dw
    QString colour; // ys
    Quantity stock; // kc.sl in the warehouse; 0 without a row or a warehouse
    Money cost;     // kc.cbj likewise
};
// Nothing when there is no goods with the trimmed id.
std::optional<Taken> take(Database &db, const QString &goodsId, int warehouse);

} // namespace SplitBundleGoods
} // namespace lcjxc

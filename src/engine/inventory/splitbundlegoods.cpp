/*
 * Queries spxx for the main goods panel of a split or bundle and reads the goods the operator
 * picks. first(), search() and searchAll() share one column list, so the panel gets the same six
 * columns from each. For a split, first() and search() append a filter on the goods total. take()
 * adds the goods' stock row in the warehouse when a warehouse is given.
 */
#include "splitbundlegoods.h"

#include "engine/db/database.h"
#include "engine/db/textsearch.h"
#include "engine/stock/stockrows.h"

namespace lcjxc::SplitBundleGoods {

namespace {

const QString Columns = QStringLiteral("SELECT s.id, s.spmc, s.ggxh, s.dw, s.ys, s.kc FROM spxx s");

QString inStock(SplitBundleKind kind)
{
    // Bundles list every goods; splits only goods with a total above 0.
    return kind == SplitBundleKind::Split ? QStringLiteral(" AND s.kc > 0") : QString();
}

QSqlQuery matching(Database &db, const QString &text, const QString &condition)
{
    const TextSearch s = textSearch(db, text);
    QVariantList params;
    // One copy of the pattern for each of the six "?" in the OR below; adding a searched column
    // needs one more.
    for (int i = 0; i < 6; ++i)
        params << s.pattern;
    return db.exec(Columns
                       + QStringLiteral(" WHERE (s.id %1 OR s.spmc %1 OR s.jm %1 OR s.dw %1 OR s.ggxh %1 OR s.ys %1)%2 "
                                        "ORDER BY s.id")
                             .arg(s.match, condition),
                   params);
}

} // namespace

QSqlQuery first(Database &db, SplitBundleKind kind)
{
    // "WHERE 1 = 1" lets the optional " AND …" filter be appended unchanged.
    return db.exec(Columns + QStringLiteral(" WHERE 1 = 1%1 ORDER BY s.id LIMIT %2").arg(inStock(kind)).arg(ListedGoods));
}

QSqlQuery search(Database &db, SplitBundleKind kind, const QString &text) { return matching(db, text, inStock(kind)); }

QSqlQuery searchAll(Database &db, const QString &text) { return matching(db, text, QString()); }

std::optional<Taken> take(Database &db, const QString &goodsId, int warehouse)
{
    const QString id = goodsId.trimmed();
    QSqlQuery q = db.exec(QStringLiteral("SELECT id, spmc, ggxh, dw, ys FROM spxx WHERE id = ?"), {id});
    if (!q.next())
        return std::nullopt;
    Taken t{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
            q.value(4).toString(), {}, {}};
    // A warehouse of 0 skips the stock lookup, as does a goods without a row, leaving stock and
    // cost at their defaults.
    if (warehouse != 0) {
        if (const std::optional<StockRow> row = StockRows(db).find(id, warehouse)) {
            t.stock = row->quantity;
            t.cost = row->cost;
        }
    }
    return t;
}

} // namespace lcjxc::SplitBundleGoods

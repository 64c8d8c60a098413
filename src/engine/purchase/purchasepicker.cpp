/*
 * Builds the SQL for the purchase picker's lists and runs each through Database::exec.
 * goodsColumns and goodsFrom are shared by goods, search and category: with a warehouse they join
 * the stock table kc on it and read its quantity as kc. The warehouse id therefore goes first in
 * every parameter list, because its placeholder sits in the FROM clause before any WHERE
 * placeholder. recentPurchases picks line ids in code before one query reads them with their
 * headers and goods, and searchesWhileTyping decides by the text's GBK byte length.
 */
#include "purchasepicker.h"

#include "engine/db/database.h"
#include "engine/db/textsearch.h"
#include "engine/documents/documentkind.h"

#include <QList>
#include <QStringEncoder>
#include <QStringList>

namespace lcjxc::PurchasePicker {

namespace {

// The goods columns, the quantity from the warehouse's stock row when one
// is given.
QString goodsColumns(bool warehouse)
{
    // Both branches are aliased kc, so callers read one column name with or without a warehouse.
    return QStringLiteral("s.id, s.spmc, s.dw, s.ggxh, s.ys, s.sccs, s.bz, s.sj, %1 AS kc, s.jj, s.scjj")
        .arg(warehouse ? QStringLiteral("k.sl") : QStringLiteral("s.kc"));
}

QString goodsFrom(bool warehouse)
{
    // The inner JOIN drops goods that have no stock row in that warehouse; its ? is the
    // statement's first placeholder.
    return warehouse ? QStringLiteral(" FROM spxx s JOIN kc k ON k.spid = s.id AND k.ck = ?") : QStringLiteral(" FROM spxx s");
}

} // namespace

QSqlQuery goods(Database &db, std::optional<int> warehouse)
{
    QVariantList params;
    if (warehouse)
        params << *warehouse;
    // FirstGoods is a compile-time int, so it is formatted into LIMIT rather than bound.
    return db.exec(QStringLiteral("SELECT ") + goodsColumns(warehouse.has_value()) + goodsFrom(warehouse.has_value())
                       + QStringLiteral(" ORDER BY s.id LIMIT %1").arg(FirstGoods),
                   params);
}

QSqlQuery search(Database &db, const QString &text, std::optional<int> warehouse, std::optional<int> category)
{
    QVariantList params;
    if (warehouse)
        params << *warehouse;
    const TextSearch s = textSearch(db, text);
    QString where = QStringLiteral(" WHERE (s.id %1 OR s.spmc %1 OR s.jm %1 OR s.dw %1 OR s.ggxh %1 OR s.ys %1)")
                        .arg(s.match);
    // One pattern for each of the six %1 conditions above, in the same order.
    for (int i = 0; i < 6; ++i)
        params << s.pattern;
    // The category condition comes after the text conditions, as its parameter comes after the six
    // patterns.
    if (category) {
        where += QStringLiteral(" AND s.lbid = ?");
        params << *category;
    }
    return db.exec(QStringLiteral("SELECT ") + goodsColumns(warehouse.has_value()) + goodsFrom(warehouse.has_value()) + where
                       + QStringLiteral(" ORDER BY s.id"),
                   params);
}

QSqlQuery category(Database &db, int categoryId, std::optional<int> warehouse)
{
    QVariantList params;
    if (warehouse)
        params << *warehouse;
    // The category id follows the warehouse id, in placeholder order.
    params << categoryId;
    return db.exec(QStringLiteral("SELECT ") + goodsColumns(warehouse.has_value()) + goodsFrom(warehouse.has_value())
                       + QStringLiteral(" WHERE s.lbid = ? ORDER BY s.id"),
                   params);
}

QSqlQuery one(Database &db, const QString &goodsId)
{
    // Without a warehouse kc is the goods total; the number is trimmed before the exact match.
    return db.exec(QStringLiteral("SELECT ") + goodsColumns(false) + goodsFrom(false) + QStringLiteral(" WHERE s.id = ?"),
                   {goodsId.trimmed()});
}

QSqlQuery recentPurchases(Database &db)
{
    // The newest lines first: the first line met of a goods is its newest.
    QList<qint64> newest;
    {
        QStringList seen;
        // Every receipt line is read newest first, but the loop stops once RecentGoods distinct
        // goods are found; with lines of goods A, A, B the second A is skipped as already seen.
        QSqlQuery q = db.exec(QStringLiteral("SELECT id, spid FROM jhsp ORDER BY id DESC"));
        while (newest.size() < RecentGoods && q.next()) {
            const QString goods = q.value(1).toString();
            if (seen.contains(goods))
                continue;
            seen << goods;
            newest << q.value(0).toLongLong();
        }
    }
    // The literal "0" keeps the IN list from being empty when no line was found; being no
    // placeholder, it leaves params in step with the ? marks.
    QStringList marks{QStringLiteral("0")};
    QVariantList params;
    for (qint64 id : newest) {
        marks << QStringLiteral("?");
        params << id;
    }
    // The inner join with jhd drops lines that have no receipt header, so fewer rows than ids can
    // come back.
    return db.exec(QStringLiteral("SELECT l.spid, l.dj, l.sl, h.jhrq, s.spmc, s.dw, s.ggxh, s.ys FROM jhsp l "
                                  "JOIN jhd h ON h.id = l.jhid JOIN spxx s ON s.id = l.spid "
                                  "WHERE l.id IN (%1) ORDER BY l.id DESC")
                       .arg(marks.join(u',')),
                   params);
}

QSqlQuery staged(Database &db, const QString &operatorName, const QList<qint64> &rows)
{
    // The operator and the kind code fill the first two placeholders; the row ids follow for
    // Database::marks.
    QVariantList params{operatorName, DocumentKinds::code(DocumentKind::PurchaseReceipt)};
    for (qint64 id : rows)
        params << id;
    // An empty row list becomes "1 = 0", matching nothing, instead of an empty IN list.
    return db.exec(QStringLiteral("SELECT t.id, t.spid, s.spmc, s.dw, t.dj, t.sl, t.zje FROM tempspxf t "
                                  "JOIN spxx s ON s.id = t.spid WHERE t.czy = ? AND t.djlx = ? AND %1 ORDER BY t.id")
                       .arg(rows.isEmpty() ? QStringLiteral("1 = 0")
                                           : QStringLiteral("t.id IN (%1)").arg(Database::marks(rows.size()))),
                   params);
}

bool searchesWhileTyping(const QString &text)
{
    // GBK takes two bytes for a Chinese character and one for an ASCII character: "ab" is 2 bytes
    // and waits for Enter, "abc" is 3 and searches.
    QStringEncoder gbk("GBK");
    const QByteArray bytes = gbk.encode(text.trimmed());
    return bytes.size() > 2;
}

} // namespace lcjxc::PurchasePicker

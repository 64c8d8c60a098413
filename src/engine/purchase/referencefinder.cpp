/*
 * Builds the SQL of the reference-list finders and reads and writes their thresholds. Every goods
 * query starts from goodsSelect, which fixes the eight columns. Most also join the category and a
 * derived table of per-goods totals. Parameters go into one list in the order their placeholders
 * appear in the joined SQL text, so moving a piece of text means moving its values with it.
 * thresholds() and saveThresholds() share the section and key names through section().
 */
#include "referencefinder.h"

#include "engine/db/database.h"
#include "engine/db/textsearch.h"
#include "engine/documents/journals.h"

#include <QSettings>

namespace lcjxc::ReferenceFinder {

namespace {

// The goods columns every finder list has, with the expression of xsl.
QString goodsSelect(const QString &xsl, const QString &category = QStringLiteral("l.name"))
{
    // %1 is the category expression and %2 the xsl expression. The default l.name needs
    // WithCategory joined after it; a constant category, as in stockAlarm, lets the caller leave
    // the join out.
    return QStringLiteral("SELECT s.id AS id, s.spmc, %1 AS name, s.dw, s.ggxh, s.ys, %2 AS xsl, s.kc FROM spxx s ")
        .arg(category, xsl);
}

// This is an inner join, so goods whose lbid names no lb row are left out of every list that uses
// it.
const QString WithCategory = QStringLiteral("JOIN lb l ON l.id = s.lbid ");

// The net quantity of two journal kinds per goods (t.xssl), over the lines
// that `where` keeps; its values follow the two kinds.
QString journalTotals(const QString &where)
{
    // The two kind placeholders come before whatever `where` adds, so callers bind the two kind
    // codes first. Because it is an inner join, goods with no line kept by `where` get no row at
    // all.
    return QStringLiteral("JOIN (SELECT spid, SUM(sl) AS xssl FROM tempxsph WHERE (bz = ? OR bz = ?) AND %1 "
                          "GROUP BY spid) t ON t.spid = s.id ")
        .arg(where);
}

const QString InPeriod = QStringLiteral("kdrq >= ? AND kdrq <= ?");

// The form in which the period bounds are bound against kdrq.
QString day(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString code(JournalKind kind)
{
    return LineJournal::kindCode(kind);
}

// " AND s.lbid = ?" with its value when a category is chosen.
QString categoryCondition(const Conditions &c, QVariantList &params)
{
    // 0 adds neither text nor a parameter, so every category is kept.
    if (c.category == 0)
        return {};
    params << c.category;
    return QStringLiteral("AND s.lbid = ? ");
}

QString section(ReferenceList list)
{
    // Any list other than Purchase reads and writes the ckth section.
    return list == ReferenceList::Purchase ? QStringLiteral("ckjh") : QStringLiteral("ckth");
}

Quantity readQuantity(const QSettings &ini, const QString &key, Quantity fallback)
{
    // Thousands separators are dropped before parsing, so "1,250" is read as 1250. Text that
    // Money::parse rejects gives `fallback`.
    QString text = ini.value(key).toString();
    text.remove(u',');
    return Money::parse(text.trimmed()).value_or(fallback);
}

} // namespace

QSqlQuery purchaseCandidates(Database &db, const Conditions &c)
{
    // Parameters: the two kinds, then the period for journalTotals, then S, K and S for the WHERE.
    // With S 4 and K 1: net sold 5 is proposed; net sold 2 with kc 1 is proposed; net sold 2 with
    // kc 3 is not.
    QVariantList params{code(JournalKind::Sale), code(JournalKind::CustomerReturn), day(c.from), day(c.to),
                        c.sales, c.stock, c.sales};
    QString sql = goodsSelect(QStringLiteral("t.xssl")) + WithCategory + journalTotals(InPeriod)
        + QStringLiteral("WHERE ((t.xssl < ? AND s.kc <= ?) OR t.xssl >= ?) ");
    // The category value goes last because its text follows the WHERE.
    sql += categoryCondition(c, params);
    return db.exec(sql + QStringLiteral("ORDER BY s.id"), params);
}

QSqlQuery returnCandidates(Database &db, const Conditions &c)
{
    const QString sold = code(JournalKind::Sale);
    const QString taken = code(JournalKind::CustomerReturn);
    // The first half of the union binds the kinds, the period, S and K. The category of the first
    // half is appended before the second half's values, because its text comes before UNION ALL.
    QVariantList params{sold, taken, day(c.from), day(c.to), c.sales, c.stock};
    QString sql = goodsSelect(QStringLiteral("t.xssl")) + WithCategory + journalTotals(InPeriod)
        + QStringLiteral("WHERE t.xssl <= ? AND s.kc >= ? ");
    sql += categoryCondition(c, params);
    // Bought in the period and not sold in it: no sales figure at all.
    params << c.stock << code(JournalKind::Purchase) << code(JournalKind::PurchaseReturn) << day(c.from) << day(c.to)
           << sold << taken << day(c.from) << day(c.to);
    // The second half requires no sale or customer-return line in the period, while the first half
    // joins on such lines, so a goods appears in at most one half. Its xsl is a zero cast to the
    // type db.ddl renders for @MONEY.
    sql += QStringLiteral("UNION ALL ") + goodsSelect(db.ddl(QStringLiteral("CAST(0 AS @MONEY)"))) + WithCategory
        + QStringLiteral("WHERE s.kc >= ? "
                         "AND EXISTS (SELECT 1 FROM tempxsph j WHERE j.spid = s.id AND (j.bz = ? OR j.bz = ?) "
                         "AND j.kdrq >= ? AND j.kdrq <= ?) "
                         "AND NOT EXISTS (SELECT 1 FROM tempxsph j WHERE j.spid = s.id AND (j.bz = ? OR j.bz = ?) "
                         "AND j.kdrq >= ? AND j.kdrq <= ?) ");
    sql += categoryCondition(c, params);
    // After a UNION, ORDER BY sorts by the result column `id`, not by s.id.
    return db.exec(sql + QStringLiteral("ORDER BY id"), params);
}

QSqlQuery goods(Database &db, const QString &text)
{
    const TextSearch s = textSearch(db, text);
    // The inner join on kc keeps only goods with stock rows. xsl is the sum of their xssl. The one
    // pattern is bound three times, once for each column.
    return db.exec(goodsSelect(QStringLiteral("t.xsl")) + WithCategory
                       + QStringLiteral("JOIN (SELECT spid, SUM(xssl) AS xsl FROM kc GROUP BY spid) t ON t.spid = s.id "
                                        "WHERE s.id %1 OR s.spmc %1 OR s.jm %1 ORDER BY s.id")
                             .arg(s.match),
                   {s.pattern, s.pattern, s.pattern});
}

QSqlQuery stockAlarm(Database &db)
{
    // No category join is needed, since category is the constant ''. A goods with zdkc 5 and kc 5
    // is listed.
    return db.exec(goodsSelect(QStringLiteral("NULL"), QStringLiteral("''"))
                   + QStringLiteral("WHERE s.zdkc >= s.kc AND EXISTS (SELECT 1 FROM kc k WHERE k.spid = s.id) "
                                    "ORDER BY s.id"));
}

QList<PartnerRow> suppliers(Database &db, const QString &text)
{
    const TextSearch s = textSearch(db, text);
    // The id is cast to text so that the supplier number can be matched with the same pattern as
    // the names.
    return Partners(db, PartnerKind::Supplier)
        .matching(QStringLiteral("CAST(id AS VARCHAR(20)) %1 OR ghsmc %1 OR jm %1").arg(s.match),
                  {s.pattern, s.pattern, s.pattern});
}

QSqlQuery suppliedGoods(Database &db, const QString &supplierName)
{
    // There is no period here: all purchase and purchase-return lines whose ywf equals the name
    // exactly.
    return db.exec(goodsSelect(QStringLiteral("t.xssl")) + WithCategory + journalTotals(QStringLiteral("ywf = ?"))
                       + QStringLiteral("ORDER BY s.id"),
                   {code(JournalKind::Purchase), code(JournalKind::PurchaseReturn), supplierName});
}

Thresholds thresholds(const QSettings &ini, ReferenceList list)
{
    const QString s = section(list);
    const Thresholds defaults = list == ReferenceList::Purchase ? Thresholds{Quantity::fromWhole(4), Quantity::fromWhole(1)}
                                                                : Thresholds{Quantity::fromWhole(1), Quantity::fromWhole(1)};
    return {readQuantity(ini, s + QStringLiteral("/xssl"), defaults.sales),
            readQuantity(ini, s + QStringLiteral("/kcsl"), defaults.stock)};
}

void saveThresholds(QSettings &ini, ReferenceList list, const Thresholds &t)
{
    const QString s = section(list);
    // toPlain writes text that readQuantity parses back to the same quantity.
    ini.setValue(s + QStringLiteral("/xssl"), t.sales.toPlain());
    ini.setValue(s + QStringLiteral("/kcsl"), t.stock.toPlain());
}

} // namespace lcjxc::ReferenceFinder

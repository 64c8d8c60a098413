#include "purchasequery.h"

#include "engine/db/database.h"
#include "engine/db/textsearch.h"
#include "engine/documents/numbering.h"

namespace lcjxc::PurchaseQuery {

namespace {

// The columns of a document list over header `h`, supplier `g`, warehouse
// `c` and staff `y`: fixed texts per kind.
QString documentColumns(PurchaseJournal kind)
{
    if (kind == PurchaseJournal::Receipts)
        return QStringLiteral(
            "SELECT h.id, h.jhrq AS rq, COALESCE(g.ghsmc, '') AS ghsmc, COALESCE(c.ckmc, '') AS ckmc, h.yfje, "
            "h.sfje, h.yfje - h.sfje AS qkje, h.yhje, '采购进货' AS lx, COALESCE(h.bid, '') AS bid, "
            "COALESCE(y.ygmc, '') AS ygmc, h.czy, h.bz FROM jhd h LEFT JOIN ghsxx g ON g.id = h.ghs "
            "LEFT JOIN ckxx c ON c.id = h.ck LEFT JOIN ygxx y ON y.id = h.jbr ");
    return QStringLiteral(
        "SELECT h.id, h.thrq AS rq, COALESCE(g.ghsmc, '') AS ghsmc, COALESCE(c.ckmc, '') AS ckmc, h.yfje, "
        "h.sfje, h.yfje - h.sfje AS qkje, 0 AS yhje, '采购退货' AS lx, '' AS bid, "
        "COALESCE(y.ygmc, '') AS ygmc, h.czy, h.bz FROM thd h LEFT JOIN ghsxx g ON g.id = h.ghs "
        "LEFT JOIN ckxx c ON c.id = h.ck LEFT JOIN ygxx y ON y.id = h.jbr ");
}

QString dateColumn(PurchaseJournal kind)
{
    return kind == PurchaseJournal::Receipts ? QStringLiteral("h.jhrq") : QStringLiteral("h.thrq");
}

QString journalCode(PurchaseJournal kind)
{
    return kind == PurchaseJournal::Receipts ? QStringLiteral("cj") : QStringLiteral("ct");
}

// Goods on a saved receipt of a supplier whose name or initials match;
// two parameters.
QString goodsOfSuppliers(const TextSearch &s)
{
    return QStringLiteral("t.spid IN (SELECT l.spid FROM jhd r JOIN jhsp l ON r.id = l.jhid "
                          "JOIN ghsxx rg ON r.ghs = rg.id WHERE rg.ghsmc %1 OR rg.jm %1) ")
        .arg(s.match);
}

// The summary's and the detail's conditions over the journal `t`.
QString journalConditions(Database &db, PurchaseJournal kind, const JournalFilter &f, QVariantList &params)
{
    const TextSearch s = textSearch(db, f.supplierText);
    QString where = QStringLiteral("WHERE ") + goodsOfSuppliers(s) +
                    QStringLiteral("AND t.bz = ? AND t.kdrq >= ? AND t.kdrq <= ? ");
    params << s.pattern << s.pattern << journalCode(kind) << f.period.from << f.period.to;
    if (!f.warehouse.isEmpty()) {
        where += QStringLiteral("AND t.ck = ? ");
        params << f.warehouse;
    }
    if (!f.operatorName.isEmpty()) {
        where += QStringLiteral("AND t.czy = ? ");
        params << f.operatorName;
    }
    return where;
}

const char *const JournalLineColumns = "t.ywf, t.kdrq, t.djh, t.spid, t.spmc, t.dj, t.sl, t.zje, t.dw, t.ggxh, "
                                       "t.ys, t.ck, t.jbr";

} // namespace

QSqlQuery receipts(Database &db, const QString &text, const PurchasePeriod &period)
{
    const TextSearch s = textSearch(db, text);
    return db.exec(documentColumns(PurchaseJournal::Receipts) +
                       QStringLiteral("WHERE (h.id %1 OR h.bz %1 OR h.bid %1 OR g.ghsmc %1 OR g.jm %1) "
                                      "AND h.jhrq >= ? AND h.jhrq <= ? ORDER BY h.jhrq DESC, h.id DESC")
                           .arg(s.match),
                   {s.pattern, s.pattern, s.pattern, s.pattern, s.pattern, period.from, period.to});
}

QSqlQuery returns(Database &db, const QString &text, const PurchasePeriod &period)
{
    const TextSearch s = textSearch(db, text);
    return db.exec(documentColumns(PurchaseJournal::Returns) +
                       QStringLiteral("WHERE (h.id %1 OR h.bz %1 OR g.ghsmc %1 OR g.jm %1) "
                                      "AND h.thrq >= ? AND h.thrq <= ? ORDER BY h.thrq DESC, h.id DESC")
                           .arg(s.match),
                   {s.pattern, s.pattern, s.pattern, s.pattern, period.from, period.to});
}

QSqlQuery documents(Database &db, PurchaseJournal kind, const DocumentFilter &f)
{
    const TextSearch s = textSearch(db, f.supplierText);
    const QString date = dateColumn(kind);
    QString sql = documentColumns(kind) +
                  QStringLiteral("WHERE (CAST(g.id AS TEXT) %1 OR g.ghsmc %1 OR g.jm %1) AND %2 >= ? AND %2 <= ? ")
                      .arg(s.match, date);
    QVariantList params{s.pattern, s.pattern, s.pattern, f.period.from, f.period.to};
    if (!f.warehouse.isEmpty()) {
        sql += QStringLiteral("AND c.ckmc = ? ");
        params << f.warehouse;
    }
    if (!f.operatorName.isEmpty()) {
        sql += QStringLiteral("AND h.czy = ? ");
        params << f.operatorName;
    }
    sql += QStringLiteral("ORDER BY %1 DESC, h.id DESC").arg(date);
    return db.exec(sql, params);
}

QSqlQuery documentLines(Database &db, const QString &number)
{
    const QString trimmed = number.trimmed();
    const bool receipt = DocumentNumbering::kindOf(trimmed) == NumberKind::CJ;
    return db.exec(QStringLiteral("SELECT l.id, l.spid, COALESCE(s.spmc, '') AS spmc, COALESCE(s.dw, '') AS dw, l.dj, "
                                  "l.sl, l.zje, COALESCE(s.ggxh, '') AS ggxh, COALESCE(s.ys, '') AS ys "
                                  "FROM %1 l LEFT JOIN spxx s ON s.id = l.spid WHERE l.%2 = ? ORDER BY l.id")
                       .arg(receipt ? QStringLiteral("jhsp") : QStringLiteral("thsp"),
                            receipt ? QStringLiteral("jhid") : QStringLiteral("thid")),
                   {trimmed});
}

QSqlQuery goodsSummary(Database &db, PurchaseJournal kind, const JournalFilter &filter)
{
    QVariantList params;
    const QString where = journalConditions(db, kind, filter, params);
    return db.exec(QStringLiteral("SELECT t.spid, s.spmc, s.dw, COALESCE(SUM(t.sl), 0) AS sl, "
                                  "COALESCE(SUM(t.zje), 0) AS je, s.kc, s.ggxh, s.ys, s.sccs, s.bz "
                                  "FROM tempxsph t JOIN spxx s ON s.id = t.spid ") +
                       where +
                       QStringLiteral("GROUP BY t.spid, s.spmc, s.dw, s.kc, s.ggxh, s.ys, s.sccs, s.bz "
                                      "ORDER BY t.spid"),
                   params);
}

QSqlQuery journalLines(Database &db, PurchaseJournal kind, const JournalFilter &filter)
{
    QVariantList params;
    const QString where = journalConditions(db, kind, filter, params);
    return db.exec(QStringLiteral("SELECT %1 FROM tempxsph t ").arg(QLatin1String(JournalLineColumns)) + where +
                       QStringLiteral("ORDER BY t.kdrq DESC, t.djh DESC"),
                   params);
}

QSqlQuery goodsLines(Database &db, PurchaseJournal kind, const QString &goodsId, const QString &supplierText,
                     const PurchasePeriod &period)
{
    const TextSearch s = textSearch(db, supplierText);
    return db.exec(QStringLiteral("SELECT %1 FROM tempxsph t JOIN ghsxx g ON t.ywf = g.ghsmc "
                                  "WHERE t.spid = ? AND t.bz = ? AND t.kdrq >= ? AND t.kdrq <= ? "
                                  "AND (g.ghsmc %2 OR g.jm %2) ORDER BY t.kdrq DESC, t.djh DESC")
                       .arg(QLatin1String(JournalLineColumns), s.match),
                   {goodsId, journalCode(kind), period.from, period.to, s.pattern, s.pattern});
}

} // namespace lcjxc::PurchaseQuery

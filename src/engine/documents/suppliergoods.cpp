#include "suppliergoods.h"

#include "engine/db/database.h"
#include "engine/documents/rowlocks.h"

#include <QSqlQuery>

namespace lcjxc::SupplierGoods {

namespace {

// The flag column of a document kind: receipts mark jh, purchase returns th.
QString flagColumn(DocumentKind kind)
{
    return kind == DocumentKind::PurchaseReceipt ? QStringLiteral("jh") : QStringLiteral("th");
}

// The two flag values a document of the kind writes, `value` in its own.
QString flags(DocumentKind kind, const QString &value)
{
    return kind == DocumentKind::PurchaseReceipt ? value + QStringLiteral(", 0") : QStringLiteral("0, ") + value;
}

// (ghs, spid): the pairs of the saved documents of a kind that meet `where`
// over the header `h` and the line `l` (which `where` joins to `h`), each
// once. The lines lead: every line of the kind is read in the table's order
// and finds its header by number, rather than the headers leading and each
// reaching its lines' goods outside the line index.
QString pairsSql(DocumentKind kind, const QString &where)
{
    const DocumentKindInfo &info = DocumentKinds::info(kind);
    return QStringLiteral("SELECT DISTINCT h.ghs, l.spid FROM %1 l CROSS JOIN %2 h WHERE h.id = l.%3%4")
        .arg(QLatin1String(info.lineTable), QLatin1String(info.headerTable), QLatin1String(info.numberColumn),
             where.isEmpty() ? QString() : QStringLiteral(" AND ") + where);
}

// SELECT ghs, spid, jh, th: the pairs the saved documents give, those of
// the goods that meet `where` over `l.spid`.
QString computedSql(const QString &where = {})
{
    return QStringLiteral("SELECT x.ghs, x.spid, MAX(x.j) AS jh, MAX(x.t) AS th FROM ("
                          "SELECT r.ghs, r.spid, 1 AS j, 0 AS t FROM (%1) r "
                          "UNION ALL SELECT b.ghs, b.spid, 0, 1 FROM (%2) b) x "
                          "GROUP BY x.ghs, x.spid")
        .arg(pairsSql(DocumentKind::PurchaseReceipt, where), pairsSql(DocumentKind::PurchaseReturn, where));
}

// SELECT ghs, spid, jh, th: the stored pairs, each once, the added ones
// folded in.
QString storedSql()
{
    return QStringLiteral("SELECT s.ghs, s.spid, MAX(s.jh) AS jh, MAX(s.th) AS th FROM ("
                          "SELECT ghs, spid, jh, th FROM ghssp UNION ALL SELECT ghs, spid, jh, th FROM ghsspxz) s "
                          "GROUP BY s.ghs, s.spid");
}

// Moves the added pairs into ghssp, in the order of its key, so that two
// transactions writing its rows meet them in the same order. PostgreSQL
// takes and deletes the rows in one statement: a save committed between two
// statements would lose its rows; on SQLite the transaction holds the
// database's write lock.
void fold(Database &db)
{
    if (db.isPostgres()) {
        db.exec(QStringLiteral("WITH moved AS (DELETE FROM ghsspxz RETURNING ghs, spid, jh, th) "
                               "INSERT INTO ghssp (ghs, spid, jh, th) SELECT ghs, spid, MAX(jh), MAX(th) FROM moved "
                               "GROUP BY ghs, spid ORDER BY ghs, spid ON CONFLICT (ghs, spid) DO UPDATE SET "
                               "jh = GREATEST(ghssp.jh, excluded.jh), th = GREATEST(ghssp.th, excluded.th)"));
        return;
    }
    db.exec(QStringLiteral("INSERT INTO ghssp (ghs, spid, jh, th) SELECT ghs, spid, MAX(jh), MAX(th) FROM ghsspxz "
                           "WHERE 1 = 1 GROUP BY ghs, spid ON CONFLICT (ghs, spid) DO UPDATE SET "
                           "jh = MAX(ghssp.jh, excluded.jh), th = MAX(ghssp.th, excluded.th)"));
    db.exec(QStringLiteral("DELETE FROM ghsspxz"));
}

} // namespace

void record(Database &db, DocumentKind kind, const QString &number)
{
    const DocumentKindInfo &info = DocumentKinds::info(kind);
    db.exec(QStringLiteral("INSERT INTO ghsspxz (djh, ghs, spid, jh, th) SELECT DISTINCT h.id, h.ghs, l.spid, %1 "
                           "FROM %2 h JOIN %3 l ON l.%4 = h.id WHERE h.id = ?")
                .arg(flags(kind, QStringLiteral("1")), QLatin1String(info.headerTable), QLatin1String(info.lineTable),
                     QLatin1String(info.numberColumn)),
            {number});
}

void forget(Database &db, DocumentKind kind, const QString &number)
{
    const DocumentKindInfo &info = DocumentKinds::info(kind);
    const QString header = QLatin1String(info.headerTable);
    const QString lines = QLatin1String(info.lineTable);
    const QString key = QLatin1String(info.numberColumn);
    const QVariant supplier = db.scalar(QStringLiteral("SELECT ghs FROM %1 WHERE id = ?").arg(header), {number});
    if (!supplier.isValid())
        return;
    const QString column = flagColumn(kind);
    const QString goods = QStringLiteral("SELECT l.spid FROM %1 l WHERE l.%2 = ?").arg(lines, key);
    // Each of its goods' pairs keeps the flag while another saved document of
    // the kind holds it; the document's own added rows go. Added rows of
    // other documents stay: they hold their pairs themselves.
    const QString held = QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM %1 o JOIN %2 h ON h.id = o.%3 "
                                        "WHERE o.spid = g.spid AND h.ghs = ? AND h.id <> ?) THEN 1 ELSE 0 END")
                             .arg(lines, header, key);
    db.exec(QStringLiteral("INSERT INTO ghssp (ghs, spid, jh, th) SELECT CAST(? AS INTEGER), g.spid, %1 FROM (SELECT DISTINCT l.spid "
                           "FROM %2 l WHERE l.%3 = ?) g WHERE 1 = 1 ORDER BY g.spid "
                           "ON CONFLICT (ghs, spid) DO UPDATE SET %4 = excluded.%4")
                .arg(flags(kind, held), lines, key, column),
            {supplier, supplier, number, number});
    db.exec(QStringLiteral("DELETE FROM ghsspxz WHERE djh = ?"), {number});
    db.exec(QStringLiteral("DELETE FROM ghssp WHERE ghs = ? AND jh = 0 AND th = 0 AND spid IN (%1)").arg(goods),
            {supplier, number});
}

QString pairs(Delivery delivery, const QString &supplier)
{
    // Every stored row holds a flag, so only receipts need a condition.
    const auto flagged = [delivery](const char *alias) {
        return delivery == Delivery::Received ? QStringLiteral(" AND %1.jh = 1").arg(QLatin1String(alias)) : QString();
    };
    const auto ofSupplier = [&supplier](const char *alias) {
        return supplier.isEmpty() ? QString() : QStringLiteral(" AND %1.ghs = %2").arg(QLatin1String(alias), supplier);
    };
    // The added pairs a stored row does not hold already, each once.
    return QStringLiteral("SELECT k.ghs, k.spid FROM ghssp k WHERE 1 = 1%1%2 UNION ALL "
                          "SELECT DISTINCT n.ghs, n.spid FROM ghsspxz n WHERE NOT EXISTS (SELECT 1 FROM ghssp k "
                          "WHERE k.ghs = n.ghs AND k.spid = n.spid%1)%3%4")
        .arg(flagged("k"), ofSupplier("k"), flagged("n"), ofSupplier("n"));
}

QString differencesSql()
{
    return QStringLiteral("SELECT y.ghs, y.spid, SUM(y.sj), SUM(y.cj), SUM(y.st), SUM(y.ct) FROM ("
                          "SELECT ghs, spid, jh AS sj, 0 AS cj, th AS st, 0 AS ct FROM (%1) t "
                          "UNION ALL SELECT c.ghs, c.spid, 0, c.jh, 0, c.th FROM (%2) c) y "
                          "GROUP BY y.ghs, y.spid HAVING SUM(y.sj) <> SUM(y.cj) OR SUM(y.st) <> SUM(y.ct) "
                          "ORDER BY y.ghs, y.spid")
        .arg(storedSql(), computedSql());
}

void rebuild(Database &db)
{
    db.exec(QStringLiteral("DELETE FROM ghsspxz"));
    db.exec(QStringLiteral("DELETE FROM ghssp"));
    db.exec(QStringLiteral("INSERT INTO ghssp (ghs, spid, jh, th) SELECT c.ghs, c.spid, c.jh, c.th FROM (%1) c")
                .arg(computedSql()));
}

int Repair::read()
{
    m_goods.clear();
    if (!m_whole) {
        const auto any = [this](const char *table) {
            return m_db.scalar(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(QLatin1String(table))).isValid();
        };
        if (any("ghssp") || any("ghsspxz") || (!any("jhd") && !any("thd")))
            return 0;
    }
    QSqlQuery q = m_db.exec(differencesSql());
    while (q.next())
        m_goods << q.value(1).toString();
    m_goods.sort();
    m_goods.removeDuplicates();
    return int(m_goods.size());
}

void Repair::write()
{
    const QVariant goods = m_db.listValue(m_goods);
    // On SQLite the transaction holds the database's write lock already.
    if (!m_goods.isEmpty() && m_db.isPostgres()) {
        m_db.exec(QStringLiteral("SELECT id FROM spxx WHERE %1 ORDER BY id%2")
                      .arg(m_db.inList(QStringLiteral("id"), true), RowLocks::forUpdate(m_db)),
                  {goods});
    }
    fold(m_db);
    if (m_goods.isEmpty())
        return;
    // Computed only now, under the goods locks.
    m_db.exec(QStringLiteral("DELETE FROM ghssp WHERE %1").arg(m_db.inList(QStringLiteral("spid"), true)), {goods});
    m_db.exec(QStringLiteral("INSERT INTO ghssp (ghs, spid, jh, th) SELECT c.ghs, c.spid, c.jh, c.th FROM (%1) c")
                  .arg(computedSql(m_db.inList(QStringLiteral("l.spid"), true))),
              {goods, goods});
}

} // namespace lcjxc::SupplierGoods

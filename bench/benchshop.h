#pragma once

// The synthetic shop and the figures the save benchmarks share: goods,
// suppliers, customers, warehouses and staff bulk-inserted into a fresh
// database, twenty different goods per document, the median and the 95th
// percentile of a series, and the floor's prepared statements.

#include "engine/db/database.h"
#include "engine/db/transaction.h"

#include <QList>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QTextStream>

#include <algorithm>

namespace lcjxc::bench {

constexpr int GoodsCount = 10000;
constexpr int BigGoodsCount = 100000;
constexpr int PartnerCount = 200;
constexpr int LinesPerDocument = 20;
constexpr int HistoryDocuments = 100000;

inline QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

struct Shop
{
    int goods = GoodsCount;
    qint64 firstSupplier = 0;
    qint64 firstCustomer = 0;
    int warehouse = 0;
    qint64 staff = 0;
};

inline QString goodsId(int i) { return QStringLiteral("G%1").arg(i, 6, 10, QLatin1Char('0')); }

// Numbers 1..n as a recursive table expression named `n(i)`.
inline QString series(int n)
{
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(n);
}

// `goods` goods with 100 of each in each of 3 warehouses at cost 10, 200
// suppliers, 200 customers and 10 staff members.
inline Shop buildShop(Database &db, int goods)
{
    Shop shop;
    shop.goods = goods;
    Transaction tx(db);
    db.exec(series(goods)
            + QStringLiteral("INSERT INTO spxx (id, lbid, spmc, jm, dw, jj, sj, kc) "
                             "SELECT 'G' || printf('%06d', i), 1, '商品' || i, 'SP' || i, '个', 10, 15, 300 FROM n"));
    db.exec(series(PartnerCount)
            + QStringLiteral("INSERT INTO ghsxx (ghsmc, jm, lxr, lxdh) SELECT '供货商' || i, 'GHS' || i, '联系人', '1380000' || i FROM n"));
    shop.firstSupplier = db.scalar(QStringLiteral("SELECT min(id) FROM ghsxx WHERE id <> 2")).toLongLong();
    db.exec(series(PartnerCount)
            + QStringLiteral("INSERT INTO khxx (khmc, jm, lxr, lxdh) SELECT '客户' || i, 'KH' || i, '联系人', '1390000' || i FROM n"));
    shop.firstCustomer = db.scalar(QStringLiteral("SELECT min(id) FROM khxx WHERE id <> 11")).toLongLong();
    for (int i = 1; i <= 3; ++i)
        db.exec(QStringLiteral("INSERT INTO ckxx (ckmc, mrck) VALUES (?, ?)"), {QStringLiteral("仓库%1").arg(i), i == 1});
    shop.warehouse = db.scalar(QStringLiteral("SELECT id FROM ckxx WHERE ckmc = '仓库1'")).toInt();
    db.exec(series(10) + QStringLiteral("INSERT INTO ygxx (ygmc, jm) SELECT '员工' || i, 'YG' || i FROM n"));
    shop.staff = db.scalar(QStringLiteral("SELECT min(id) FROM ygxx WHERE id <> 4")).toLongLong();
    db.exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj, xssl) SELECT s.id, c.id, 100, 10, 0 FROM spxx s, ckxx c"));
    tx.commit();
    return shop;
}

// After a bulk load: statistics for the planner, and the write-ahead log
// checkpointed as in a shop that grew document by document.
inline void settle(Database &db)
{
    db.exec(QStringLiteral("ANALYZE"));
    db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

// Twenty different goods of the shop for one document.
inline QList<int> documentGoods(const Shop &shop, QRandomGenerator &random)
{
    QList<int> goods;
    while (goods.size() < LinesPerDocument) {
        const int g = random.bounded(1, shop.goods + 1);
        if (!goods.contains(g))
            goods << g;
    }
    return goods;
}

struct Figures
{
    double median = 0;
    double p95 = 0;
};

inline Figures figuresOf(QList<double> ms)
{
    std::sort(ms.begin(), ms.end());
    Figures f;
    f.median = ms.size() % 2 ? ms[ms.size() / 2] : (ms[ms.size() / 2 - 1] + ms[ms.size() / 2]) / 2;
    f.p95 = ms[std::min<qsizetype>(ms.size() - 1, qsizetype(ms.size() * 0.95))];
    return f;
}

inline QString f2(double v) { return QString::number(v, 'f', 2); }

inline void report(const QString &what, const Figures &save, const Figures &floor)
{
    out() << what << ": save median " << f2(save.median) << " ms, p95 " << f2(save.p95) << " ms\n";
    out() << what << ": floor median " << f2(floor.median) << " ms, p95 " << f2(floor.p95) << " ms\n";
    out() << "ratio save/floor (" << what << "): " << f2(save.median / floor.median) << "\n";
}

// A floor statement, prepared once on the connection.
inline void prepareFloor(Database &db, QSqlQuery &q, const char *sql)
{
    q = QSqlQuery(db.handle());
    if (!q.prepare(QString::fromUtf8(sql)))
        qFatal("%s: %s", sql, qPrintable(q.lastError().text()));
}

inline void runFloor(QSqlQuery &q, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        qFatal("floor statement failed: %s", qPrintable(q.lastError().text()));
}

} // namespace lcjxc::bench

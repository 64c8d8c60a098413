#pragma once

// The synthetic shop and the figures the benchmarks share: goods,
// suppliers, customers, warehouses and staff bulk-inserted into a fresh
// database (SQLite or PostgreSQL), twenty different goods per document, the
// median and the 95th percentile of a series, and the floor's prepared
// statements.

#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "benchfigures.h"

#include <QDate>
#include <QList>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QTextStream>

#include <algorithm>

namespace lcjxc::bench {

using test::Figures;
using test::figuresOf;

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

// Numbers 1..n as a recursive table expression named `n(i)` (SQLite).
inline QString series(int n)
{
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(n);
}

// The same table expression on the database's backend; further table
// expressions follow it after a comma.
inline QString series(const Database &db, int n)
{
    if (db.isPostgres())
        return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT generate_series(1, %1)) ").arg(n);
    return series(n);
}

// The integer expression `expr` as text of `width` digits with leading zeros.
inline QString padded(const Database &db, const QString &expr, int width)
{
    if (db.isPostgres())
        return QStringLiteral("lpad((%1)::text, %2, '0')").arg(expr).arg(width);
    return QStringLiteral("printf('%0") + QString::number(width) + QStringLiteral("d', ") + expr + u')';
}

// The day `expr` (an integer expression) days before today, as "yyyy-MM-dd".
inline QString daysAgo(const Database &db, const QString &expr)
{
    if (db.isPostgres())
        return QStringLiteral("to_char(current_date - (%1), 'YYYY-MM-DD')").arg(expr);
    return QStringLiteral("date('now', 'localtime', '-' || (%1) || ' days')").arg(expr);
}

// The day `expr` (an integer expression) days before `last`, as "yyyy-MM-dd".
inline QString daysBefore(const Database &db, const QDate &last, const QString &expr)
{
    const QString day = last.toString(Qt::ISODate);
    if (db.isPostgres())
        return QStringLiteral("to_char(DATE '%1' - (%2), 'YYYY-MM-DD')").arg(day, expr);
    return QStringLiteral("date('%1', '-' || (%2) || ' days')").arg(day, expr);
}

// `goods` goods with 100 of each in each of 3 warehouses at cost 10, 200
// suppliers, `customers` customers ("客户1", pinyin code "KH1", ...) and 10
// staff members.
inline Shop buildShop(Database &db, int goods, int customers = PartnerCount)
{
    Shop shop;
    shop.goods = goods;
    Transaction tx(db);
    db.exec(series(db, goods)
            + QStringLiteral("INSERT INTO spxx (id, lbid, spmc, jm, dw, jj, sj, kc) "
                             "SELECT 'G' || %1, 1, '商品' || i, 'SP' || i, '个', 10, 15, 300 FROM n")
                  .arg(padded(db, QStringLiteral("i"), 6)));
    db.exec(series(db, PartnerCount)
            + QStringLiteral("INSERT INTO ghsxx (ghsmc, jm, lxr, lxdh) SELECT '供货商' || i, 'GHS' || i, '联系人', '1380000' || i FROM n"));
    shop.firstSupplier = db.scalar(QStringLiteral("SELECT min(id) FROM ghsxx WHERE id <> 2")).toLongLong();
    db.exec(series(db, customers)
            + QStringLiteral("INSERT INTO khxx (khmc, jm, lxr, lxdh) SELECT '客户' || i, 'KH' || i, '联系人', '1390000' || i FROM n"));
    shop.firstCustomer = db.scalar(QStringLiteral("SELECT min(id) FROM khxx WHERE id <> 11")).toLongLong();
    for (int i = 1; i <= 3; ++i)
        db.exec(QStringLiteral("INSERT INTO ckxx (ckmc, mrck) VALUES (?, ?)"), {QStringLiteral("仓库%1").arg(i), i == 1});
    shop.warehouse = db.scalar(QStringLiteral("SELECT id FROM ckxx WHERE ckmc = '仓库1'")).toInt();
    db.exec(series(db, 10) + QStringLiteral("INSERT INTO ygxx (ygmc, jm) SELECT '员工' || i, 'YG' || i FROM n"));
    shop.staff = db.scalar(QStringLiteral("SELECT min(id) FROM ygxx WHERE id <> 4")).toLongLong();
    db.exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj, xssl) SELECT s.id, c.id, 100, 10, 0 FROM spxx s, ckxx c"));
    tx.commit();
    return shop;
}

// The table expressions of `count` earlier documents of `kind` ("CJ",
// "XS") over the last 1,000 days by five other operators, each with
// LinesPerDocument lines of the shop's goods, for bulk inserts. The history
// meets a save as a shop's own would: the indexes exist before the rows go
// in, so an index by goods is filled in scattered order and its leaf pages
// are as full as those of a file whose saves picked goods at random (nine
// tenths in both, as SQLite's page statistics show);
// tables are filled at their end as saves fill them, and the indexes by
// date and number from one end (newest first), a save adding at the other.
// What differs is where the pages lie in the file (one table after another
// instead of interleaved), which does not change how many pages a save
// reads or writes. The expressions:
//   documents: `h(i, d, op, seq)`, one row per document (date, operator
//              code, sequence of the day);
//   number:    the document number of a row of h (kind, "yymmdd", operator
//              code, four-digit sequence);
//   lines:     documents plus `l(num, d, op, spid)`, one row per line.
struct EarlierDocuments
{
    QString documents;
    QString number;
    QString lines;
};

inline EarlierDocuments earlierDocuments(const QString &kind, int count, const Shop &shop)
{
    EarlierDocuments e;
    e.documents = series(count)
        + QStringLiteral(", h AS (SELECT i, date('now', '-' || (1 + i / 100) || ' days') AS d, "
                         "'0' || (2 + i % 5) AS op, (i % 100) / 5 + 1 AS seq FROM n) ");
    e.number = QStringLiteral("'%1' || substr(replace(h.d, '-', ''), 3) || h.op || substr('000' || h.seq, -4)").arg(kind);
    e.lines = e.documents
        + QStringLiteral(", k(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM k WHERE j < %1), "
                         "l AS (SELECT %2 AS num, h.d, h.op, 'G' || substr('00000' || ((h.i * 37 + k.j * 101) % %3 + 1), -6) "
                         "AS spid FROM h, k) ")
              .arg(LinesPerDocument)
              .arg(e.number)
              .arg(shop.goods);
    return e;
}

// After a bulk load: statistics for the planner, and on SQLite the
// write-ahead log checkpointed as in a shop that grew document by document.
inline void settle(Database &db)
{
    db.exec(QStringLiteral("ANALYZE"));
    if (!db.isPostgres())
        db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

// Connection settings to try on top of the program's own (SQLite only), as
// "name=value" without the PRAGMA keyword.
inline void tryPragmas(Database &db, const QStringList &pragmas)
{
    if (db.isPostgres())
        return;
    for (const QString &p : pragmas)
        db.exec(QStringLiteral("PRAGMA ") + p);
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

inline QString f2(double v) { return QString::number(v, 'f', 2); }

// The mean of a series: unlike the median it carries the saves that met a
// checkpoint of the write-ahead log, so it shows whether fewer, larger
// checkpoints cost less in all.
inline double meanOf(const QList<double> &ms)
{
    double sum = 0;
    for (double v : ms)
        sum += v;
    return ms.isEmpty() ? 0 : sum / ms.size();
}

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

// The login's rebuild of every goods total (rebuildGoodsTotals) on a
// database of 100,000 saved purchase receipts and sales with their lines and
// stock rows, plus open staged rows and pending lines; prints how long the
// filling and the rebuild take, first with every total to set, then again
// with every total right. Argument: the number of documents.

#include "engine/db/transaction.h"
#include "engine/documents/goodstotalsrebuild.h"
#include "engine/stock/goodstotals.h"
#include "testdb.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace lcjxc;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int documents = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    const int goods = 5000;
    const int warehouses = 3;

    test::TestDb t;
    Database &db = t.db();
    QElapsedTimer timer;
    timer.start();
    {
        Transaction tx(db);
        for (int w = 1; w <= warehouses; ++w)
            db.exec(QStringLiteral("INSERT INTO ckxx (ckmc) VALUES (?)"), {QStringLiteral("仓库%1").arg(w)});
        for (int g = 0; g < goods; ++g) {
            const QString id = QStringLiteral("G%1").arg(g, 5, 10, QChar(u'0'));
            db.exec(QStringLiteral("INSERT INTO spxx (id, spmc) VALUES (?, ?)"), {id, QStringLiteral("商品%1").arg(g)});
            for (int w = 1; w <= warehouses; ++w)
                db.exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj) VALUES (?, ?, ?, 1)"),
                        {id, w, Money::fromRaw((g * 7919 + w) % 1000000)});
        }
        // Saved documents, two lines each; half receipts, half sales.
        for (int d = 0; d < documents; ++d) {
            const bool sale = d % 2;
            const QString number = QStringLiteral("%1%2").arg(sale ? "XS" : "CJ").arg(d, 10, 10, QChar(u'0'));
            db.exec(sale ? QStringLiteral("INSERT INTO lsxsd (id, kh, xsrq) VALUES (?, 11, '2024-01-05')")
                         : QStringLiteral("INSERT INTO jhd (id, jhrq) VALUES (?, '2024-01-05')"),
                    {number});
            for (int l = 0; l < 2; ++l) {
                const QString id = QStringLiteral("G%1").arg((d * 13 + l) % goods, 5, 10, QChar(u'0'));
                db.exec(sale ? QStringLiteral("INSERT INTO lsxssp (xsid, spid, sl) VALUES (?, ?, 1)")
                             : QStringLiteral("INSERT INTO jhsp (jhid, spid, sl) VALUES (?, ?, 1)"),
                        {number, id});
            }
        }
        // Open items: pending lines without header and staged rows.
        for (int p = 0; p < 2000; ++p) {
            const QString id = QStringLiteral("G%1").arg(p % goods, 5, 10, QChar(u'0'));
            db.exec(QStringLiteral("INSERT INTO jhsp (jhid, spid, sl) VALUES ('CJPENDING', ?, 2)"), {id});
            db.exec(QStringLiteral("INSERT INTO tempspxf (spid, sl, czy, djlx) VALUES (?, 1, 'admin', 'XS')"), {id});
        }
        tx.commit();
    }
    const qint64 filled = timer.restart();
    rebuildGoodsTotals(db);
    const qint64 rebuilt = timer.restart();
    // The usual login: every total already agrees, nothing is locked or set.
    rebuildGoodsTotals(db);
    const qint64 again = timer.elapsed();
    std::printf("backend %s: %d documents, %d goods, %d warehouses\n", db.isPostgres() ? "PostgreSQL" : "SQLite",
                documents, goods, warehouses);
    std::printf("filling: %lld ms\nrebuildAll: %lld ms\nrebuildAll again, every total right: %lld ms\n", filled,
                rebuilt, again);
    return 0;
}

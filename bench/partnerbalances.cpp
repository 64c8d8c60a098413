// Times the login's partner-balance recompute over a shop with 100,000
// documents and 10,000 payment records of each kind. Argument: the number of
// documents (a tenth as many payments). Set LCJXC_TEST_PG to run it on
// PostgreSQL.
#include "engine/accounts/partnerbalances.h"
#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "testdb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

using namespace lcjxc;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    test::TestDb t;
    Database &db = t.db();
    const int suppliers = 1000, customers = 2000;
    // The count is at least 4, so each of the four document kinds gets a row; an argument that is
    // not a number reads as 0 and so gives 4.
    const int documents = argc > 1 ? std::max(4, QByteArray(argv[1]).toInt()) : 100000;
    // Integer division: 4 documents give 0 payments, 105 documents give 10.
    const int payments = documents / 10;

    QElapsedTimer fill;
    fill.start();
    {
        // All rows go in under one transaction that is committed once at the end, so the fill is
        // not timed as one commit per row.
        Transaction tx(db);
        for (int i = 0; i < suppliers; ++i)
            db.exec(QStringLiteral("INSERT INTO ghsxx (ghsmc) VALUES (?)"), {QStringLiteral("供货商%1").arg(i)});
        for (int i = 0; i < customers; ++i)
            db.exec(QStringLiteral("INSERT INTO khxx (khmc) VALUES (?)"), {QStringLiteral("客户%1").arg(i)});
        const QStringList inserts{
            QStringLiteral("INSERT INTO jhd (id, ghs, yfje, sfje) VALUES (?, ?, ?, ?)"),
            QStringLiteral("INSERT INTO thd (id, ghs, yfje, sfje) VALUES (?, ?, ?, ?)"),
            QStringLiteral("INSERT INTO lsxsd (id, kh, yfje, sfje) VALUES (?, ?, ?, ?)"),
            QStringLiteral("INSERT INTO xsthd (id, kh, yfje, sfje) VALUES (?, ?, ?, ?)"),
        };
        for (int i = 0; i < documents; ++i) {
            const int kind = i % 4;
            // Kinds 0 and 1 (jhd, thd) take a supplier and kinds 2 and 3 take a customer, numbered
            // from 20 up. For i = 2006 (kind 2), the partner is 20 + 2006 % 2000 = 26.
            const int partner = 20 + (kind < 2 ? i % suppliers : i % customers);
            // Odd kinds (thd, xsthd) are written negative. For i = 1, yfje is -(100 + 1) = -101
            // and sfje is -1.
            const double sign = kind % 2 ? -1 : 1;
            db.exec(inserts[kind], {QStringLiteral("D%1").arg(i), partner, sign * (100 + i % 37), sign * (i % 53)});
        }
        // Each pass writes one row into each of the two payment tables, which is why the report
        // counts 2 * payments rows.
        for (int i = 0; i < payments; ++i) {
            db.exec(QStringLiteral("INSERT INTO ghsfk (id, ghs, fkje, jbr) VALUES (?, ?, ?, 1)"),
                    {QStringLiteral("GF%1").arg(i), 20 + i % suppliers, 10.5});
            db.exec(QStringLiteral("INSERT INTO khfk (id, kh, fkje, jbr) VALUES (?, ?, ?, 1)"),
                    {QStringLiteral("KF%1").arg(i), 20 + i % customers, 3.25});
        }
        tx.commit();
    }
    out << "backend: " << (db.isPostgres() ? "PostgreSQL" : "SQLite") << "\n";
    out << "filled " << documents << " documents and " << 2 * payments << " payment rows in " << fill.elapsed()
        << " ms\n";

    // Three timed runs on the same data, so a first run against cold caches can be told apart from
    // the warm ones.
    for (int run = 1; run <= 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        PartnerBalances::recomputeAll(db);
        out << "recomputeAll run " << run << ": " << timer.elapsed() << " ms\n";
    }
    return 0;
}

// Times a stocktaking of one warehouse with 10,000 counted goods (by default),
// half of them counted off the book (a quarter above, a quarter below), on
// SQLite in a temporary folder and, when LCJXC_TEST_PG names a server, on
// PostgreSQL.
//
// Figures per backend: the gain and loss view opened on the counted list (the
// window made, the list read and its footers summed, offscreen), the read of
// the differing list, the stock correction into surplus and loss reports, and
// a count entered through the engine, each with its median and 95th
// percentile.
//
//   bench_stocktake_correction [--goods N] [--runs R]
//     --goods  counted goods of the warehouse (default 10000)
//     --runs   timings per figure (default 5; each correction on counts set
//              up afresh)
#include "app/common/datagrid.h"
#include "app/inventory/gainlossview.h"
#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/inventory/stockcorrection.h"
#include "engine/session/session.h"
#include "engine/stock/stocktaking.h"
#include "benchfigures.h"
#include "testdb.h"

#include <QCommandLineParser>
#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

using namespace lcjxc;
using lcjxc::test::Figures;
using lcjxc::test::figuresOf;

namespace {

QTextStream out(stdout);

QString f2(double v) { return QString::number(v, 'f', 2); }

void report(const QString &what, const QList<double> &ms)
{
    const Figures f = figuresOf(ms);
    out << "  " << what << ": median " << f2(f.median) << " ms, p95 " << f2(f.p95) << " ms\n";
    out.flush();
}

double msSince(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

// A shop of `goods` goods with a stock row each in warehouse W1 (100 at cost
// 10) and in W2; returns W1's id.
int buildShop(Database &db, int goods)
{
    Transaction tx(db);
    const QString padded = db.isPostgres() ? QStringLiteral("lpad(CAST(i AS TEXT), 6, '0')")
                                           : QStringLiteral("printf('%06d', i)");
    db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO spxx (id, lbid, spmc, jm, dw, jj, sj, kc) "
                           "SELECT 'G' || %2, 1, '商品' || i, 'SP' || i, '个', 10, 15, 200 FROM n")
                .arg(goods)
                .arg(padded));
    const int w1 = int(db.insert(QStringLiteral("INSERT INTO ckxx (ckmc) VALUES ('仓库1')")));
    db.insert(QStringLiteral("INSERT INTO ckxx (ckmc) VALUES ('仓库2')"));
    db.exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj, xssl) SELECT s.id, c.id, 100, 10, 0 FROM spxx s, ckxx c"));
    tx.commit();
    return w1;
}

// The book and the counts as a stocktaking finds them: every goods of W1 back
// at 100 and counted; every fourth one counted 3 above, the next 2 below.
void setUpCounts(Database &db, int warehouse)
{
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM kcpd"));
    db.exec(QStringLiteral("UPDATE kc SET sl = 100 WHERE ck = ?"), {warehouse});
    db.exec(QStringLiteral("INSERT INTO kcpd (spid, pdsl, ck, czy) "
                           "SELECT spid, CASE CAST(substr(spid, 2) AS INTEGER) % 4 WHEN 0 THEN 103 WHEN 1 THEN 98 "
                           "ELSE 100 END, ck, 'admin' FROM kc WHERE ck = ? ORDER BY spid"),
            {warehouse});
    tx.commit();
}

void runOn(const QString &backend, int goods, int runs)
{
    test::TestDb t;
    Database &db = t.db();
    Session &session = t.context().session();
    QElapsedTimer fill;
    fill.start();
    const int w1 = buildShop(db, goods);
    setUpCounts(db, w1);
    db.exec(QStringLiteral("ANALYZE"));
    out << backend << ": " << goods << " counted goods of one warehouse (" << goods / 2
        << " off the book), set up in " << fill.elapsed() << " ms\n";
    out.flush();

    // The gain and loss view as it opens on the counted list, and the list of
    // the differing counts as its second tab reads it.
    QList<double> view, differing;
    for (int i = 0; i < runs + 1; ++i) {
        QElapsedTimer timer;
        timer.start();
        double read = 0;
        {
            GainLossView v(t.context(), w1, QStringLiteral("仓库1"));
            v.load();
            const auto *grid = v.findChild<DataGrid *>(QStringLiteral("dxDBGrid1"));
            const Money sum = grid->footerValue(QStringLiteral("ce"));
            read = msSince(timer);
            if (grid->rowCount() != goods || sum.isZero())
                qFatal("the counted list holds %d rows, sum %s", grid->rowCount(), qPrintable(sum.toPlain()));
        }
        timer.restart();
        const QList<CountDifference> off = Stocktaking::differences(db, w1, true);
        const double readOff = msSince(timer);
        if (off.size() != goods / 2)
            qFatal("the differing list holds %lld rows", qlonglong(off.size()));
        if (i > 0) { // the first read warms the caches
            view << read;
            differing << readOff;
        }
    }
    report(QStringLiteral("gain and loss view opened, counted list (%1 rows)").arg(goods), view);
    report(QStringLiteral("gain and loss view, differing list (%1 rows)").arg(goods / 2), differing);

    QList<double> corrections;
    for (int i = 0; i < runs; ++i) {
        if (i > 0)
            setUpCounts(db, w1);
        const QList<CountDifference> rows = Stocktaking::differences(db, w1);
        QElapsedTimer timer;
        timer.start();
        const StockCorrectionResult r = StockCorrection::correct(db, session, w1, rows);
        corrections << msSince(timer);
        if (r.surplusNumber.isEmpty() || r.lossNumber.isEmpty())
            qFatal("the correction wrote no report");
    }
    const int lines = db.scalar(QStringLiteral("SELECT count(*) FROM bysp")).toInt()
                      + db.scalar(QStringLiteral("SELECT count(*) FROM bssp")).toInt();
    report(QStringLiteral("stock correction (%1 report lines per run)").arg(lines / runs), corrections);

    // Counts entered one by one, as the window enters them.
    db.exec(QStringLiteral("DELETE FROM kcpd"));
    QList<double> adds;
    for (int i = 1; i <= std::min(200, goods); ++i) {
        const QString id = QStringLiteral("G%1").arg(i, 6, 10, QLatin1Char('0'));
        QElapsedTimer timer;
        timer.start();
        Stocktaking::add(db, session, w1, id, QStringLiteral("7"), [] { return true; });
        adds << msSince(timer);
    }
    report(QStringLiteral("one count entered"), adds);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times a stocktaking and its stock correction."));
    parser.addHelpOption();
    const QCommandLineOption goodsOption(QStringLiteral("goods"), QStringLiteral("Counted goods."), QStringLiteral("N"),
                                         QStringLiteral("10000"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Timings per figure."),
                                        QStringLiteral("R"), QStringLiteral("5"));
    parser.addOptions({goodsOption, runsOption});
    parser.process(app);
    const int goods = std::max(4, parser.value(goodsOption).toInt());
    const int runs = std::max(1, parser.value(runsOption).toInt());

    const QByteArray pg = qgetenv("LCJXC_TEST_PG");
    qunsetenv("LCJXC_TEST_PG");
    runOn(QStringLiteral("SQLite"), goods, runs);
    if (!pg.isEmpty()) {
        qputenv("LCJXC_TEST_PG", pg);
        runOn(QStringLiteral("PostgreSQL"), goods, runs);
    }
    return 0;
}

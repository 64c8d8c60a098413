// Times the statistics windows' main queries on a synthetic shop
// (statisticsshop.h): each query as its window reads it before it shows the
// result (a paged list: its totals and first page), through the window's
// engine function with its default conditions, over the periods it is
// asked for (statqueries.h). One warm-up run, then R timed runs; one line per
// query and period with the minimum, the median, the 95th percentile
// (nearest rank), the rows of the result and the target the median must
// meet. A missed target does not change the exit status; an engine error
// does. On SQLite in a temporary folder, then on PostgreSQL when --pg or
// LCJXC_TEST_PG names a server. Build it as Release.
//
//   bench_statistics_queries [--rows N] [--runs R] [--only TEXT].. [--pg KEYWORDS] [--pause]
//     --rows   trade document lines in the shop (default 1000000)
//     --runs   timed runs per query (default 21)
//     --only   time only the queries whose name contains the text (given
//              more than once: any of the texts)
//     --pg     "host=... port=... user=..." of a PostgreSQL server
//     --pause  after each shop is built, print where its database is and
//              wait for a line on the standard input (to look at plans)
//
// Each report area adds its queries in bench/statqueries_<area>.h.
#include "statqueries.h"
#include "statqueries_accounts.h"
#include "statqueries_analysis.h"
#include "statqueries_purchase.h"
#include "statqueries_stock.h"
#include "statqueries_goodssales.h"
#include "statqueries_salessalesman.h"
#include "statqueries_finance.h"

#include "testdb.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

using namespace lcjxc;
using namespace lcjxc::bench;

namespace {

// The areas' functions, in the order their lines are printed.
const std::function<void(StatQueries &, StatContext &)> Areas[] = {
    addAnalysisQueries,
    addPurchaseQueries,
    addStockQueries,
    addGoodsSalesQueries,
    addAccountPageQueries,
    addSalesmanSalesQueries,
    addFinanceQueries,
};

struct Options
{
    StatisticsShopSize size;
    int runs = 21;
    QStringList only;
    bool pause = false;
    QString pg = qEnvironmentVariable("LCJXC_TEST_PG");
};

// The value at the nearest rank of `share` (0..1) of sorted times.
double nearestRank(const QList<double> &sorted, double share)
{
    const qsizetype rank = std::max<qsizetype>(1, qsizetype(std::ceil(share * double(sorted.size()))));
    return sorted[std::min(rank, sorted.size()) - 1];
}

void measure(const StatQuery &q, const QDate &today, int runs)
{
    const StatRange range = rangeOf(q.period, today);
    qint64 rows = q.run(range); // warm-up
    QList<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const qint64 r = q.run(range);
        ms << timer.nsecsElapsed() / 1e6;
        if (r != rows)
            out() << "  (" << q.name << ": " << r << " rows after " << rows << ")\n";
        rows = r;
    }
    std::sort(ms.begin(), ms.end());
    const double median = figuresOf(ms).median;
    const double target = q.target();
    out() << q.name << " (" << periodName(q.period) << "): min " << f2(ms.first()) << " ms  median " << f2(median)
          << " ms  p95 " << f2(nearestRank(ms, 0.95)) << " ms  rows " << rows;
    if (q.targeted)
        out() << "  target " << target << " ms " << (median <= target ? "met" : "missed");
    out() << '\n';
    out().flush();
}

void run(const Options &o, bool postgres)
{
    if (postgres)
        qputenv("LCJXC_TEST_PG", o.pg.toLocal8Bit());
    else
        qunsetenv("LCJXC_TEST_PG");
    test::TestDb t;
    Database &db = t.db();
    const QDate today = QDate::currentDate();
    QElapsedTimer fill;
    fill.start();
    const StatisticsShop shop = buildStatisticsShop(db, o.size, today);
    const qint64 built = fill.elapsed();
    out() << "backend: " << (db.isPostgres() ? "PostgreSQL" : "SQLite") << "; " << o.size.lines << " trade document lines ("
          << shop.receipts << " receipts, " << shop.purchaseReturns << " purchase returns, " << shop.sales << " sales, "
          << shop.customerReturns << " customer returns) over " << shop.days << " days up to "
          << shop.lastDay.toString(Qt::ISODate) << ", " << shop.payments << " payments of each kind; generated in "
          << built << " ms; database " << f2(databaseSize(db) / 1048576.0) << " MB; " << o.runs << " runs per query\n";
    out().flush();
    if (o.pause) {
        out() << "database: "
              << (db.isPostgres() ? db.scalar(QStringLiteral("SELECT current_database()")).toString() : t.folder())
              << "; press Enter to go on\n";
        out().flush();
        QTextStream(stdin).readLine();
    }

    StatContext context{db, t.context(), shop, today};
    StatQueries table;
    for (const auto &area : Areas)
        area(table, context);
    for (const StatQuery &q : table) {
        const bool chosen = o.only.isEmpty() || std::any_of(o.only.cbegin(), o.only.cend(), [&q](const QString &text) {
                                return q.name.contains(text, Qt::CaseInsensitive);
                            });
        if (chosen)
            measure(q, today, o.runs);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times the statistics windows' main queries."));
    parser.addHelpOption();
    const QCommandLineOption rowsOption(QStringLiteral("rows"), QStringLiteral("Trade document lines in the shop."),
                                        QStringLiteral("N"), QStringLiteral("1000000"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Timed runs per query."),
                                        QStringLiteral("R"), QStringLiteral("21"));
    const QCommandLineOption onlyOption(QStringLiteral("only"),
                                        QStringLiteral("Time only the queries whose name contains the text."),
                                        QStringLiteral("TEXT"));
    const QCommandLineOption pgOption(QStringLiteral("pg"), QStringLiteral("Keywords of a PostgreSQL server."),
                                      QStringLiteral("KEYWORDS"));
    const QCommandLineOption pauseOption(QStringLiteral("pause"),
                                         QStringLiteral("Wait after building each shop, to look at its database."));
    parser.addOptions({rowsOption, runsOption, onlyOption, pgOption, pauseOption});
    parser.process(app);
    Options o;
    o.size.lines = std::max<qint64>(20, parser.value(rowsOption).toLongLong());
    o.runs = std::max(1, parser.value(runsOption).toInt());
    o.only = parser.values(onlyOption);
    o.pause = parser.isSet(pauseOption);
    if (parser.isSet(pgOption))
        o.pg = parser.value(pgOption);
    try {
        run(o, false);
        if (!o.pg.isEmpty())
            run(o, true);
    } catch (const std::exception &e) {
        out() << "error: " << e.what() << '\n';
        out().flush();
        return 1;
    }
    return 0;
}

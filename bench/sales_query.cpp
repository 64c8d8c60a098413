// Times the sales document query as its window runs it: the documents list,
// the goods summary and the line detail (hzb), and the first clicks (the
// sales of the first summary goods and the lines of the first document).
// A round reads what the window reads before it shows the lists: for each of
// the three long lists its totals (count and sums, for the footers) and its
// first page of rows in the window's first order (documents by number, the
// summary by unit, the detail newest first) into the model the grid shows,
// and for each click every row of the clicked goods or document. The shop (benchshop.h, 10,000
// goods, 2,000 customers) holds 200,000 sales with 800,000 lines and
// 1,000,000 journal rows over three years (salesdata.h).
//
// Figures: the median and 95th percentile of the whole round, the medians
// of its parts and the median processor time this program spent on a round
// (on SQLite nearly all the work, and what a busy machine changes least), for one month (the window's default period) and
// for the last whole calendar year, each without and with a search text; on
// SQLite in a temporary folder, then on PostgreSQL when --pg or
// LCJXC_TEST_PG names a server. Build it as Release (or RelWithDebInfo).
//
//   bench_sales_query [--runs R] [--sales N] [--journal J] [--text T] [--pg KEYWORDS]
//     --runs     rounds per figure (default 20; two more warm the caches)
//     --sales    sales in the history (default 200000, four lines each)
//     --journal  journal rows in all (default 1000000)
//     --text     the search text (default "客户1234", one customer's name)
//     --pg       "host=... port=... user=..." of a PostgreSQL server
#include "salesdata.h"

#include "app/common/pagedquerymodel.h"
#include "engine/sales/salesquery.h"
#include "testdb.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <ctime>

using namespace lcjxc;
using namespace lcjxc::bench;

namespace {

constexpr int Customers = 2000;

struct Options
{
    int runs = 20;
    SalesHistory history;
    QString text = QStringLiteral("客户1234");
    QString pg = qEnvironmentVariable("LCJXC_TEST_PG");
};

struct Scenario
{
    QString name;
    ListPeriod period;
    QString text;
};

// The parts of one round, in milliseconds, and the rows each list got.
struct Round
{
    double documents = 0, summary = 0, detail = 0, clicks = 0;
    double cpu = 0;
    qsizetype documentRows = 0, summaryRows = 0, detailRows = 0, clickRows = 0;
    double total() const { return documents + summary + detail + clicks; }
};

double lap(QElapsedTimer &timer)
{
    const double ms = timer.nsecsElapsed() / 1e6;
    timer.restart();
    return ms;
}

double cpuSince(std::clock_t started) { return double(std::clock() - started) * 1000 / CLOCKS_PER_SEC; }

// One query as the window runs it: the documents list; when it has rows,
// hzb (summary and detail) and the two clicks on the first rows the grids
// show (documents sorted by number, summary rows by unit).
Round runQuery(Database &db, const Scenario &s)
{
    PagedQueryModel documents, summary, detail;
    QueryModel goodsLines, documentLines;
    documents.sortByField(QStringLiteral("id"));
    summary.sortByField(QStringLiteral("dw"));
    detail.sortByField(QStringLiteral("kdrq"), Qt::DescendingOrder);
    Round r;
    const std::clock_t started = std::clock();
    QElapsedTimer timer;
    timer.start();
    documents.load(db, SalesQuery::sales(db, s.text, s.period));
    r.documents = lap(timer);
    if (documents.rowCount() == 0) {
        r.cpu = cpuSince(started);
        return r;
    }
    const ListFilter filter{s.text, s.period, {}, {}};
    summary.load(db, SalesQuery::goodsSummary(db, SalesJournal::Sales, filter));
    r.summary = lap(timer);
    detail.load(db, SalesQuery::journalLines(db, SalesJournal::Sales, filter));
    r.detail = lap(timer);

    // The models are in the grids' order: the first rows are those shown first.
    const int firstGoods = 0;
    const int firstDocument = 0;
    if (summary.rowCount() > 0) {
        const QString goods = summary.text(firstGoods, QStringLiteral("spid"));
        goodsLines.load([&] { return SalesQuery::goodsLines(db, SalesJournal::Sales, goods, s.text, s.period); });
    }
    const QString number = documents.text(firstDocument, QStringLiteral("id"));
    documentLines.load([&] { return SalesQuery::documentLines(db, number); });
    r.clicks = lap(timer);
    r.cpu = cpuSince(started);
    r.documentRows = documents.totalCount();
    r.summaryRows = summary.totalCount();
    r.detailRows = detail.totalCount();
    r.clickRows = goodsLines.rowCount() + documentLines.rowCount();
    return r;
}

double medianOf(const QList<Round> &rounds, double Round::*part)
{
    QList<double> ms;
    for (const Round &r : rounds)
        ms << r.*part;
    return figuresOf(ms).median;
}

void measure(Database &db, const Scenario &s, int runs)
{
    QList<Round> rounds;
    QList<double> totals;
    for (int i = 0; i < runs + 2; ++i) {
        const Round r = runQuery(db, s);
        if (i >= 2) { // the first rounds warm the caches
            rounds << r;
            totals << r.total();
        }
    }
    const Figures total = figuresOf(totals);
    const Round &last = rounds.last();
    out() << s.name << ": median " << f2(total.median) << " ms, p95 " << f2(total.p95) << " ms (documents "
          << f2(medianOf(rounds, &Round::documents)) << ", summary " << f2(medianOf(rounds, &Round::summary))
          << ", detail " << f2(medianOf(rounds, &Round::detail)) << ", clicks " << f2(medianOf(rounds, &Round::clicks))
          << "; processor " << f2(medianOf(rounds, &Round::cpu)) << "); rows: " << last.documentRows << " documents, " << last.summaryRows << " goods, " << last.detailRows
          << " detail, " << last.clickRows << " in the clicks\n";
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
    QElapsedTimer fill;
    fill.start();
    const Shop shop = buildShop(db, GoodsCount, Customers);
    addSalesHistory(db, shop, Customers, o.history);
    settle(db);
    if (db.isPostgres())
        db.exec(QStringLiteral("VACUUM ANALYZE"));
    out() << "backend: " << (db.isPostgres() ? "PostgreSQL" : "SQLite") << "; " << o.history.sales << " sales with "
          << o.history.sales * o.history.linesPerSale << " lines, " << o.history.journalRows << " journal rows over "
          << o.history.days << " days, " << Customers << " customers, " << GoodsCount << " goods; built in "
          << fill.elapsed() << " ms; " << o.runs << " rounds per figure\n";
    out().flush();

    const QDate today = QDate::currentDate();
    const ListPeriod month = ListPeriod::endingOn(today);
    const ListPeriod year{QDate(today.year() - 1, 1, 1), QDate(today.year() - 1, 12, 31)};
    const auto shown = [](const ListPeriod &p) {
        return p.from.toString(Qt::ISODate) + QStringLiteral(" to ") + p.to.toString(Qt::ISODate);
    };
    for (const Scenario &s : {Scenario{QStringLiteral("one month (%1), no text").arg(shown(month)), month, {}},
                              Scenario{QStringLiteral("one month, text \"%1\"").arg(o.text), month, o.text},
                              Scenario{QStringLiteral("whole year (%1), no text").arg(shown(year)), year, {}},
                              Scenario{QStringLiteral("whole year, text \"%1\"").arg(o.text), year, o.text}})
        measure(db, s, o.runs);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Options o;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString &value = args[i + 1];
        if (args[i] == QLatin1String("--runs"))
            o.runs = std::max(3, value.toInt());
        else if (args[i] == QLatin1String("--sales"))
            o.history.sales = std::max(100, value.toInt());
        else if (args[i] == QLatin1String("--journal"))
            o.history.journalRows = std::max(0, value.toInt());
        else if (args[i] == QLatin1String("--text"))
            o.text = value;
        else if (args[i] == QLatin1String("--pg"))
            o.pg = value;
    }
    run(o, false);
    if (!o.pg.isEmpty())
        run(o, true);
    return 0;
}

// Times a goods code rung up in the point-of-sale window: the code is typed
// into the goods number field Edit1 of PointOfSaleWindow (offscreen), and the
// clock runs from the Enter key until the line list holds the new line as its
// current row and the grand total shows its new value. Each entry takes
// other goods; every LinesPerDocument entries the sale is cleared, outside
// the clock, so each entry meets a sale of up to twenty lines. The shop
// (benchshop.h) has a stock row of every goods in the default warehouse and
// a history of earlier sales by other operators (salesdata.h).
//
// Figures per backend: the median and 95th percentile of the entries in ms,
// against the target of 16 ms; on SQLite in a temporary folder, then on
// PostgreSQL when --pg or LCJXC_TEST_PG names a server. Exits non-zero only
// when an entry fails to show its line or its total, never on a time.
//
//   bench_pos_entry [--goods N] [--sales N] [--entries N] [--pg KEYWORDS] [--profile 1]
//     --goods    goods in the shop (default 100000)
//     --sales    earlier sales of four lines each (default 50000)
//     --entries  goods codes rung up and timed (default 500)
//     --pg       "host=... port=... user=..." of a PostgreSQL server
//     --profile  on SQLite, also print each statement an entry runs, with
//                its time per entry and its plan (statementprofile.h)
#include "salesdata.h"
#include "statementprofile.h"

#include "app/common/datagrid.h"
#include "app/common/messages.h"
#include "app/common/numberformat.h"
#include "app/common/querymodel.h"
#include "app/pos/pointofsalewindow.h"
#include "testdb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QThread>

using namespace lcjxc;
using namespace lcjxc::bench;

namespace {

constexpr double TargetMs = 16;

struct Options
{
    int goods = BigGoodsCount;
    int sales = 50000;
    int entries = 500;
    QString pg = qEnvironmentVariable("LCJXC_TEST_PG");
    bool profile = false;
};

// Rings up the entries and returns their times; a failed entry is reported
// in `failure` and ends the run.
QList<double> ringUp(PointOfSaleWindow &window, const Shop &shop, int entries, StatementProfiler &profiler,
                     StatementTimes &times, QString &failure)
{
    auto *goodsField = window.findChild<QLineEdit *>(QStringLiteral("Edit1"));
    auto *grid = window.findChild<DataGrid *>(QStringLiteral("DBGridEh1"));
    auto *totalLabel = window.findChild<QLabel *>(QStringLiteral("dxCurrencyEdit2"));
    QList<double> ms;
    Money expected;
    int lines = 0;
    for (int i = 0; i < entries && failure.isEmpty(); ++i) {
        if (lines == LinesPerDocument) {
            window.clearAll();
            if (window.isSelling()) {
                failure = QStringLiteral("the sale was not cleared");
                break;
            }
            lines = 0;
            expected = Money();
        }
        // Goods spread over the shop, each entry other goods.
        const QString goods = goodsId(1 + int((qint64(i) * 7919) % shop.goods));
        goodsField->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(goodsField, goods);
        QElapsedTimer timer;
        timer.start();
        profiler.begin(&times);
        QTest::keyClick(goodsField, Qt::Key_Return);
        profiler.end();
        const int rows = grid->rowCount();
        const bool lineShown = rows == lines + 1 && grid->currentSourceRow() == rows - 1
            && grid->cellText(rows - 1, 1) == goods;
        // Every goods of the shop sells at 15.
        const Money total = expected + Money(15);
        const bool totalShown = totalLabel->text() == formatNumber(total, NumberPattern::Grouped);
        const double elapsed = timer.nsecsElapsed() / 1e6;
        if (!lineShown)
            failure = QStringLiteral("entry %1 (%2) did not show its line").arg(i + 1).arg(goods);
        else if (!totalShown)
            failure = QStringLiteral("entry %1 (%2) showed the total %3 instead of %4")
                          .arg(i + 1)
                          .arg(goods, totalLabel->text(), formatNumber(total, NumberPattern::Grouped));
        ms << elapsed;
        expected = total;
        ++lines;
    }
    return ms;
}

bool run(const Options &o, bool postgres)
{
    if (postgres)
        qputenv("LCJXC_TEST_PG", o.pg.toLocal8Bit());
    else
        qunsetenv("LCJXC_TEST_PG");
    test::TestDb t;
    Database &db = t.db();
    QElapsedTimer fill;
    fill.start();
    const Shop shop = buildShop(db, o.goods);
    SalesHistory history;
    history.sales = o.sales;
    history.journalRows = o.sales * history.linesPerSale;
    addSalesHistory(db, shop, PartnerCount, history);
    settle(db);
    if (db.isPostgres())
        db.exec(QStringLiteral("VACUUM ANALYZE"));
    out() << "backend: " << (db.isPostgres() ? "PostgreSQL" : "SQLite") << "; " << o.goods << " goods, "
          << o.sales << " earlier sales with " << o.sales * history.linesPerSale << " lines, " << o.entries
          << " entries in sales of " << LinesPerDocument << " lines; built in " << fill.elapsed() << " ms; "
          << QThread::idealThreadCount() << " cores\n";
    out().flush();

    QString failure;
    QList<double> ms;
    StatementProfiler profiler(db, o.profile);
    StatementTimes times;
    {
        PointOfSaleWindow window(t.context());
        window.prepare();
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            out() << "note: the window was not exposed\n";
        // The boxes an entry could show are failures; clearing the sale is
        // answered Yes.
        Messages::setHandler([&failure](const Messages::Shown &shown) {
            if (shown.kind == Messages::Shown::Question)
                return QMessageBox::Yes;
            failure = QStringLiteral("the window showed \"%1\"").arg(shown.text);
            return QMessageBox::Ok;
        });
        ms = ringUp(window, shop, o.entries, profiler, times, failure);
        window.clearAll();
        Messages::setHandler({});
    }
    const Figures f = figuresOf(ms);
    out() << "  " << ms.size() << " entries: median " << f2(f.median) << " ms, p95 " << f2(f.p95) << " ms; target "
          << TargetMs << " ms: " << (f.median <= TargetMs ? "met" : "missed") << "\n";
    printProfiles(out(), QStringLiteral("statements of an entry"), QStringLiteral("entry"), times,
                  QStringLiteral("entry"), times);
    profiler.printPlans(out(), QStringLiteral("an entry's statements"), times);
    if (!failure.isEmpty())
        out() << "  FAILED: " << failure << "\n";
    out().flush();
    return failure.isEmpty();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Options o;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString &value = args[i + 1];
        if (args[i] == QLatin1String("--goods"))
            o.goods = std::max(LinesPerDocument, value.toInt());
        else if (args[i] == QLatin1String("--sales"))
            o.sales = std::max(1, value.toInt());
        else if (args[i] == QLatin1String("--entries"))
            o.entries = std::max(1, value.toInt());
        else if (args[i] == QLatin1String("--pg"))
            o.pg = value;
        else if (args[i] == QLatin1String("--profile"))
            o.profile = value.toInt() != 0;
    }
    bool ok = run(o, false);
    if (!o.pg.isEmpty())
        ok = run(o, true) && ok;
    return ok ? 0 : 1;
}

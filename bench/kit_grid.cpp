// Loading and sorting a list of 10,000 goods rows through QueryModel and
// DataGrid; prints how long each step takes.

#include "app/common/datagrid.h"
#include "app/common/querymodel.h"
#include "engine/db/transaction.h"
#include "testdb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>

#include <cstdio>

using namespace lcjxc;

int main(int argc, char **argv)
{
    // Qt picks the platform plugin when QApplication is constructed, so this must come first; it
    // keeps any platform already set and otherwise uses offscreen so the bench runs without a
    // display.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // The first argument sets the row count; a non-numeric argument makes toInt return 0, which
    // leaves the table empty.
    const int rows = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;

    test::TestDb t(test::TestDb::Empty);
    Database &db = t.db();
    db.exec(db.ddl(QStringLiteral("CREATE TABLE g (id @ID, bh VARCHAR(50) NOT NULL DEFAULT '', "
                                  "mc VARCHAR(50) NOT NULL DEFAULT '', dw VARCHAR(10) NOT NULL DEFAULT '', "
                                  "sl @MONEY NOT NULL DEFAULT 0, dj @MONEY NOT NULL DEFAULT 0, "
                                  "je @MONEY NOT NULL DEFAULT 0, tj @FLAG NOT NULL DEFAULT @FALSE)")));
    {
        // All inserts share one transaction, committed below, so the filling is not timed or split
        // into per-row commits.
        Transaction tx(db);
        for (int i = 0; i < rows; ++i) {
            // Multiplying by a prime and taking the remainder scatters values across rows, e.g. i
            // = 2 gives raw quantity 15838 and raw price 209458, so sorting by amount has real
            // work.
            const Money sl = Money::fromRaw((i * 7919) % 100000);
            const Money dj = Money::fromRaw((i * 104729) % 5000000);
            db.exec(QStringLiteral("INSERT INTO g (bh, mc, dw, sl, dj, je, tj) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {QStringLiteral("%1").arg(i, 6, 10, QChar(u'0')), QStringLiteral("商品%1").arg((i * 31) % rows),
                     QStringLiteral("个"), sl, dj, sl * dj, i % 3 == 0});
        }
        tx.commit();
    }

    QWidget window;
    window.resize(900, 600);
    auto *grid = new DataGrid(&window);
    grid->resize(900, 600);
    grid->setColumns({
        GridColumn(QStringLiteral("bh"), QStringLiteral("商品编号")),
        GridColumn(QStringLiteral("mc"), QStringLiteral("商品名称"), 140).count(QStringLiteral("记录数：#")),
        GridColumn(QStringLiteral("dw"), QStringLiteral("单位")),
        GridColumn(QStringLiteral("sl"), QStringLiteral("数量")).quantity().sum(),
        GridColumn(QStringLiteral("dj"), QStringLiteral("单价")).currency(),
        GridColumn(QStringLiteral("je"), QStringLiteral("总金额")).currency().sum(),
        GridColumn(QStringLiteral("tj"), QStringLiteral("特价")).checkBox(),
    });
    auto *model = new QueryModel(&window);
    grid->setModel(model);
    grid->setRowColorizer([model](int row) {
        return model->money(row, QStringLiteral("sl")) > Money(5) ? QColor(211, 232, 207) : QColor(201, 208, 232);
    });
    window.show();

    QElapsedTimer timer;
    timer.start();
    // The timed step covers running the query and filling the model; reload later reruns this same
    // lambda.
    model->load([&db] { return db.exec(QStringLiteral("SELECT bh, mc, dw, sl, dj, je, tj FROM g ORDER BY id")); });
    const qint64 load = timer.restart();
    // Column 5 is the amount column, which has a sum footer; its text is printed with the timing.
    const QString footer = grid->footerText(5);
    const qint64 footers = timer.restart();
    // Events are processed so the shown window actually paints and that time is measured.
    app.processEvents();
    const qint64 paint = timer.restart();
    grid->sortBy(1);
    const qint64 sortText = timer.restart();
    // The sort reverses to descending amounts before the repaint and reload timings.
    grid->sortBy(5, Qt::DescendingOrder);
    const qint64 sortMoney = timer.restart();
    app.processEvents();
    const qint64 repaint = timer.restart();
    model->reload();
    const qint64 reload = timer.restart();

    std::printf("rows                      %d\n", grid->rowCount());
    std::printf("load (query + model)      %lld ms\n", static_cast<long long>(load));
    std::printf("footers                   %lld ms  (%s)\n", static_cast<long long>(footers), qPrintable(footer));
    std::printf("first paint               %lld ms\n", static_cast<long long>(paint));
    std::printf("sort by name              %lld ms\n", static_cast<long long>(sortText));
    std::printf("sort by amount            %lld ms\n", static_cast<long long>(sortMoney));
    std::printf("repaint                   %lld ms\n", static_cast<long long>(repaint));
    std::printf("reload, stays sorted      %lld ms\n", static_cast<long long>(reload));
    return 0;
}

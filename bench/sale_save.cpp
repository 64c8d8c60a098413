// Times the save of a 20-line sale through the engine on the synthetic shops
// of the purchase benchmark (benchshop.h), on SQLite in a temporary folder: a
// shop of 10,000 goods with no earlier sales and with 100,000 earlier sales
// (bulk-inserted with their lines and journals), and a shop of 100,000 goods;
// each against the floor of the same rows written by bare prepared
// statements in one transaction, with every value worked out beforehand.
// Build it as Release (or RelWithDebInfo) for figures worth comparing.
//
//   bench_sale_save [runs] [--rows N] [--statements] [--pragma SETTING]...
//     runs          saves per figure (default 40)
//     --rows N      earlier sales (default 100000)
//     --statements  also each statement's time and the pages read and
//                   written per save and per floor, at 0 and at N sales
//     --pragma      a connection setting to try on every shop ("mmap_size=0")
#include "benchshop.h"

#include "engine/documents/itemstaging.h"
#include "engine/documents/journals.h"
#include "engine/documents/numbering.h"
#include "engine/sales/salelines.h"
#include "engine/sales/salesave.h"
#include "engine/stock/stockrows.h"
#include "statementprofile.h"
#include "testdb.h"

#include <QCoreApplication>
#include <QElapsedTimer>

using namespace lcjxc;
using namespace lcjxc::bench;

namespace {

// `count` sales of the last 1,000 days by five other operators, each with 20
// lines and the rows their saves wrote.
void addHistory(Database &db, const Shop &shop, int count)
{
    // The bulk inserts commit together, and the shop is not seen half filled.
    Transaction tx(db);
    // The three strings are SQL prefixes that the statements below extend. documents defines h
    // (columns i, d, op) with one row per sale, lines defines l (num, spid, d, op) with one row
    // per line, and number is the SQL expression for a sale's number.
    const EarlierDocuments e = earlierDocuments(QStringLiteral("XS"), count, shop);
    const QString &sales = e.documents;
    const QString &number = e.number;
    const QString &lines = e.lines;
    // Customers cycle from firstCustomer through PartnerCount of them. The 3000 paid and payable
    // is 20 lines of 150 each.
    db.exec(sales
            + QStringLiteral("INSERT INTO lsxsd (id, kh, ck, xsrq, yfje, sfje, jbr, bz, czy, bid, yhje) "
                             "SELECT %1, %2 + h.i % %3, %4, h.d, 3000, 3000, %5, '', '操作员' || h.op, '', 0 FROM h")
                  .arg(number)
                  .arg(shop.firstCustomer)
                  .arg(PartnerCount)
                  .arg(shop.warehouse)
                  .arg(shop.staff));
    // Every line is 10 at 15, giving 150; zhje equals zje because dzl is 1.
    db.exec(lines + QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zje, zhje, dzl, czy) "
                                   "SELECT num, spid, 15, 10, 150, 150, 1, '操作员' || op FROM l"));
    // The journal row of each line carries lr 50 at the same 15 × 10 = 150.
    db.exec(lines + QStringLiteral("INSERT INTO tempxsph (bz, djh, kdrq, spid, spmc, jm, dw, dj, sl, zje, lr, jbr, czy, ck, ywf, ggxh, ys) "
                                   "SELECT 'xs', num, d, spid, '商品', 'SP', '个', 15, 10, 150, 50, '员工1', '操作员' || op, "
                                   "'仓库1', '客户1', '', '' FROM l"));
    // One goods-movement row per line, with 10 sold.
    db.exec(lines + QStringLiteral("INSERT INTO tempspbd (spid, spmc, xs, czy, rq) SELECT spid, '商品', 10, '操作员' || op, d FROM l"));
    // One cash row of +3000 per sale, under the cash account 现金.
    db.exec(sales + QStringLiteral("INSERT INTO xjyh (rq, did, dlx, je, jbr, gkmc, ckmc, kmmc, bz) "
                                   "SELECT h.d, %1, '商品销售', 3000, '员工1', '客户1', '仓库1', '现金', '' FROM h")
                        .arg(number));
    // One log row per sale, stamped at 10:00 on its date.
    db.exec(sales + QStringLiteral("INSERT INTO rz (sj, czy, nr) SELECT h.d || ' 10:00:00', '操作员' || h.op, "
                                   "'增加销售单' || %1 || ',共20种商品' FROM h")
                        .arg(number));
    // Adds one daily row for each sale date that tempyyfx lacks, with fixed figures. GROUP BY
    // keeps a date to one row even when many sales share it.
    db.exec(QStringLiteral("INSERT INTO tempyyfx (rq, czy, xssl, xsje, xscb, xslr) SELECT xsrq, 'admin', 2000, 300000, 200000, 100000 "
                           "FROM lsxsd WHERE xsrq NOT IN (SELECT rq FROM tempyyfx) GROUP BY xsrq"));
    // Adds monthly rows keyed by the first seven characters of the date ("yyyy-MM") and the
    // warehouse, only for months not already in kcjs.
    db.exec(QStringLiteral("INSERT INTO kcjs (rq, ck, sl, zje, xssl, xsje, xslr, xscb) "
                           "SELECT substr(xsrq, 1, 7), ck, 1000000, 10000000, 60000, 9000000, 3000000, 6000000 FROM lsxsd "
                           "WHERE substr(xsrq, 1, 7) NOT IN (SELECT rq FROM kcjs) GROUP BY substr(xsrq, 1, 7), ck"));
    tx.commit();
}

// Picks and confirms 20 lines under the next number, as the picker does (not
// timed), and returns the sale as the window hands it over.
Sale prepareSale(Database &db, const Session &session, const Shop &shop, QRandomGenerator &random)
{
    Sale s;
    s.date = QDate::currentDate();
    // The number comes from the engine's numbering for XS on today's date and the operator's code,
    // just as the window would draw it.
    s.number = DocumentNumbering::next(db, NumberKind::XS, s.date, session.czyCode);
    ItemStaging staging(db, session.czyName, DocumentKind::Sale);
    {
        // Staging and commitTo share one transaction, so the picked lines appear under the number
        // all at once.
        Transaction tx(db);
        // Prices run from 12 to 39 because QRandomGenerator::bounded excludes the upper bound.
        for (int g : documentGoods(shop, random))
            staging.stage(SaleLines::picked(goodsId(g), Money(random.bounded(12, 40)), 1, Money(random.bounded(1, 5))));
        s.lineIds = staging.commitTo(s.number);
        tx.commit();
    }
    // bounded(1, PartnerCount + 1) gives 客户1 through 客户PartnerCount.
    s.partnerName = QStringLiteral("客户%1").arg(random.bounded(1, PartnerCount + 1));
    s.warehouseName = QStringLiteral("仓库1");
    s.warehouseId = shop.warehouse;
    s.handlerName = QStringLiteral("员工1");
    s.handlerId = shop.staff;
    // The payable is read back from the committed lines (sum of zhje), so it agrees with what
    // staging stored.
    s.payable = Money::fromVariant(db.scalar(QStringLiteral("SELECT sum(zhje) FROM lsxssp WHERE xsid = ?"), {s.number}));
    // Paying in full means the short-payment question in round is not expected to decide anything.
    s.paid = s.payable;
    s.remark = QStringLiteral("基准");
    return s;
}

// The rows one sale writes, by bare statements prepared once, the values
// worked out before the clock starts.
class Floor
{
public:
    // Every statement is prepared here, once per shop, so the timed write only binds and executes.
    explicit Floor(Database &db) : m_db(db)
    {
        prepareFloor(db, m_staff, "UPDATE ygxx SET xss = xss + 1 WHERE id = ?");
        prepareFloor(db, m_header, "INSERT INTO lsxsd (id, kh, ck, xsrq, yfje, sfje, jbr, bz, czy, bid, yhje) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        prepareFloor(db, m_balance, "UPDATE khxx SET lwje = lwje + ? WHERE id = ?");
        // sl and xssl are set to absolute values computed in write, not incremented in SQL.
        prepareFloor(db, m_stock, "UPDATE kc SET sl = ?, xssl = ? WHERE spid = ? AND ck = ?");
        prepareFloor(db, m_lineJournal, "INSERT INTO tempxsph (bz, djh, kdrq, spid, spmc, jm, dw, dj, sl, zje, lr, jbr, czy, "
                                        "ck, ywf, ggxh, ys) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        prepareFloor(db, m_movement, "INSERT INTO tempspbd (spid, spmc, xs, czy, rq) VALUES (?, ?, ?, ?, ?)");
        prepareFloor(db, m_log, "INSERT INTO rz (sj, czy, nr) VALUES (?, ?, ?)");
        prepareFloor(db, m_month, "UPDATE kcjs SET sl = ?, zje = ?, xssl = ?, xsje = ?, xslr = ?, xscb = ? "
                                  "WHERE rq = ? AND ck = ?");
        // ON CONFLICT (rq) needs a unique key on rq. A second write on the same day adds its
        // figures to that day's row instead of inserting.
        prepareFloor(db, m_day, "INSERT INTO tempyyfx (rq, czy, xssl, xsje, xscb, xslr) VALUES (?, ?, ?, ?, ?, ?) "
                                "ON CONFLICT (rq) DO UPDATE SET xssl = tempyyfx.xssl + excluded.xssl, "
                                "xsje = tempyyfx.xsje + excluded.xsje, xscb = tempyyfx.xscb + excluded.xscb, "
                                "xslr = tempyyfx.xslr + excluded.xslr");
        prepareFloor(db, m_cash, "INSERT INTO xjyh (rq, did, dlx, je, jbr, gkmc, ckmc, kmmc, bz) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // The cash account grows by the sale total.
        prepareFloor(db, m_account, "UPDATE yhzh SET zje = zje + ? WHERE kmmc = ?");
    }

    // Writes the rows of one 20-line sale; returns the milliseconds.
    double write(int run, const Shop &shop, QRandomGenerator &random, StatementProfiler &profiler,
                 StatementTimes *times)
    {
        struct LineValues
        {
            QString goods;
            double price, quantity, amount, stock, sold, profit;
        };
        QList<LineValues> lines;
        double total = 0, quantity = 0, cost = 0, profit = 0;
        WarehouseStock change;
        // Everything in this loop runs before the clock starts: the old stock row is read and the
        // new figures are derived from it.
        for (int g : documentGoods(shop, random)) {
            LineValues l;
            l.goods = goodsId(g);
            const Money price(random.bounded(12, 40));
            const Quantity q(random.bounded(1, 5));
            const StockRow old = *StockRows(m_db).find(l.goods, shop.warehouse);
            StockRow after = old;
            // A sale lowers stock and raises the sold count by the same quantity.
            after.quantity = old.quantity - q;
            after.sold = old.sold + q;
            // The accumulated change gives the month row its new sl and zje.
            change += WarehouseStock::change(old, after);
            l.price = price.toDouble();
            l.quantity = q.toDouble();
            l.amount = (q * price).toDouble();
            l.stock = after.quantity.toDouble();
            l.sold = after.sold.toDouble();
            // For q = 3 at price 20 with old cost 12, the line profit is 60 - 36 = 24.
            l.profit = (q * price - q * old.cost).toDouble();
            total += l.amount;
            quantity += l.quantity;
            cost += (q * old.cost).toDouble();
            profit += l.profit;
            lines << l;
        }
        // Run 7 gives FL000000000007. The FL prefix keeps floor numbers apart from the XS numbers
        // of the engine's saves.
        const QString number = QStringLiteral("FL%1").arg(run, 12, 10, QLatin1Char('0'));
        // day.left(7) gives the "yyyy-MM" key of the month row.
        const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        // bounded(PartnerCount) excludes its bound, so the customer is one of firstCustomer
        // through firstCustomer + PartnerCount - 1.
        const QVariant customer = shop.firstCustomer + random.bounded(PartnerCount);
        const QString log = QStringLiteral("增加销售单%1,共20种商品").arg(number);
        // The month row must already exist; the floor only updates it, and the program stops with
        // qFatal when it is missing.
        QSqlQuery monthRow = m_db.exec(QStringLiteral("SELECT sl, zje, xssl, xsje, xslr, xscb FROM kcjs WHERE rq = ? AND ck = ?"),
                                       {day.left(7), shop.warehouse});
        if (!monthRow.next())
            qFatal("the month's statistics row is missing");
        // Each column of the month row is read as Money and turned into a double.
        const auto at = [&monthRow](int i) { return Money::fromVariant(monthRow.value(i)).toDouble(); };
        // The order follows m_month's placeholders: sl, zje, xssl, xsje, xslr (profit), xscb
        // (cost), then rq and ck.
        const QVariantList month{at(0) + change.quantity.toDouble(), at(1) + change.value.toDouble(), at(2) + quantity,
                                 at(3) + total, at(4) + profit, at(5) + cost, day.left(7), shop.warehouse};
        // The read is released before the write transaction begins.
        monthRow.finish();

        // The profiler starts before the timer and stops after the reading, so its own setup stays
        // outside the measured span.
        profiler.begin(times);
        QElapsedTimer timer;
        timer.start();
        // All writes share this one transaction, and its commit falls inside the timed span.
        Transaction tx(m_db);
        runFloor(m_staff, {shop.staff});
        runFloor(m_header, {number, customer, shop.warehouse, day, total, total, shop.staff, QStringLiteral("基准"),
                            QStringLiteral("admin"), QStringLiteral(""), 0.0});
        // The balance changes by 0 because the sale is paid in full. The statement still runs so
        // that its cost is counted.
        runFloor(m_balance, {0.0, customer});
        for (const LineValues &l : lines) {
            runFloor(m_stock, {l.stock, l.sold, l.goods, shop.warehouse});
            runFloor(m_lineJournal, {QStringLiteral("xs"), number, day, l.goods, QStringLiteral("商品"), QStringLiteral("SP"),
                                     QStringLiteral("个"), l.price, l.quantity, l.amount, l.profit, QStringLiteral("员工1"),
                                     QStringLiteral("admin"), QStringLiteral("仓库1"), QStringLiteral("客户1"),
                                     QStringLiteral(""), QStringLiteral("")});
            runFloor(m_movement, {l.goods, QStringLiteral("商品"), l.quantity, QStringLiteral("admin"), day});
        }
        runFloor(m_log, {day + QStringLiteral(" 10:00:00"), QStringLiteral("admin"), log});
        runFloor(m_month, month);
        // The values follow the column list, xssl, xsje, xscb, xslr, with cost before profit.
        runFloor(m_day, {day, QStringLiteral("admin"), quantity, total, cost, profit});
        runFloor(m_cash, {day, number, QStringLiteral("商品销售"), total, QStringLiteral("员工1"), QStringLiteral("客户1"),
                          QStringLiteral("仓库1"), QStringLiteral("现金"), QStringLiteral("基准")});
        runFloor(m_account, {total, QStringLiteral("现金")});
        tx.commit();
        const double ms = timer.nsecsElapsed() / 1e6;
        profiler.end();
        return ms;
    }

private:
    Database &m_db;
    QSqlQuery m_staff, m_header, m_balance, m_stock, m_lineJournal, m_movement, m_log, m_month, m_day, m_cash, m_account;
};

// Holds one shop together with its session, its floor writer, and the times measured on it.
struct Bench
{
    Database &db;
    Session &session;
    Shop shop;
    Floor floor;
    StatementProfiler profiler;
    StatementTimes saveTimes, floorTimes;
    QList<double> saves;
    QList<double> floors;
    int serial = 0;

    // floor(d) prepares the floor statements at construction, before any round runs.
    Bench(Database &d, Session &s, const Shop &sh, bool profile)
        : db(d), session(s), shop(sh), floor(d), profiler(d, profile)
    {
    }

    // Prepares a sale untimed, times the engine's SaleSave::save, then writes the floor for the
    // same shop. When keep is false, the times are dropped and the profiler records nothing.
    void round(QRandomGenerator &random, bool keep)
    {
        SaveQuestions questions;
        // Answers every question the save may ask: a short payment becomes debt, and confirmation
        // is always given, so no prompt halts the save.
        questions.shortPayment = [](Money) { return ShortPayment::Debt; };
        questions.confirm = [] { return true; };
        const Sale s = prepareSale(db, session, shop, random);
        profiler.begin(keep ? &saveTimes : nullptr);
        QElapsedTimer timer;
        timer.start();
        const SaveResult result = SaleSave::save(db, session, s, questions);
        const double saved = timer.nsecsElapsed() / 1e6;
        profiler.end();
        // A save that does not report Saved ends the program.
        if (result.outcome != SaveResult::Saved)
            qFatal("the sale was not saved");
        // serial is incremented first, so the first floor number is FL000000000001.
        const double floored = floor.write(++serial, shop, random, profiler, keep ? &floorTimes : nullptr);
        if (keep) {
            saves << saved;
            floors << floored;
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // With the variable unset, every TestDb below runs on SQLite.
    qunsetenv("LCJXC_TEST_PG");
    int runs = 40;
    int history = HistoryDocuments;
    bool statements = false;
    QStringList pragmas;
    const QStringList args = app.arguments().mid(1);
    // Anything that is not a recognised option is read as runs, with at least 5. A bare "--rows"
    // at the end reads as 0 and so gives 5.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--rows") && i + 1 < args.size())
            history = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--statements"))
            statements = true;
        else if (args[i] == QLatin1String("--pragma") && i + 1 < args.size())
            pragmas << args[++i];
        else
            runs = std::max(5, args[i].toInt());
    }
    // The fixed seed makes each invocation pick the same goods, prices and customers.
    QRandomGenerator random(20240501);

    test::TestDb fresh;
    test::TestDb grown;
    test::TestDb big;
    QElapsedTimer fill;
    fill.start();
    const Shop freshShop = buildShop(fresh.db(), GoodsCount);
    const Shop grownShop = buildShop(grown.db(), GoodsCount);
    const Shop bigShop = buildShop(big.db(), BigGoodsCount);
    out() << "backend: SQLite; shops of " << GoodsCount << " and " << BigGoodsCount << " goods, " << PartnerCount
          << " customers, 3 warehouses, " << LinesPerDocument << "-line sales, " << runs << " saves per figure\n";
    // Only the grown shop gets earlier sales; fresh and big start empty of them.
    addHistory(grown.db(), grownShop, history);
    for (Database *db : {&fresh.db(), &grown.db(), &big.db()}) {
        settle(*db);
        tryPragmas(*db, pragmas);
    }
    out() << "built the shops and added " << history << " earlier sales with " << qint64(history) * LinesPerDocument
          << " lines and their journals in " << fill.elapsed() << " ms\n";
    out().flush();

    Bench b0(fresh.db(), fresh.context().session(), freshShop, statements);
    Bench b1(grown.db(), grown.context().session(), grownShop, statements);
    Bench b2(big.db(), big.context().session(), bigShop, statements);
    // The three shops take turns within each round, so they meet the same machine conditions. The
    // first 3 rounds warm the caches and are not kept.
    for (int round = 0; round < runs + 3; ++round) {
        const bool keep = round >= 3;
        b0.round(random, keep);
        b1.round(random, keep);
        b2.round(random, keep);
    }
    const Figures save0 = figuresOf(b0.saves), floor0 = figuresOf(b0.floors);
    const Figures save1 = figuresOf(b1.saves), floor1 = figuresOf(b1.floors);
    const Figures save2 = figuresOf(b2.saves), floor2 = figuresOf(b2.floors);
    const QString grownText = QStringLiteral("%1 earlier sales").arg(history);
    report(QStringLiteral("0 earlier sales"), save0, floor0);
    report(grownText, save1, floor1);
    report(QStringLiteral("%1 goods").arg(BigGoodsCount), save2, floor2);
    out() << "means (checkpoints included): save " << f2(meanOf(b0.saves)) << " / " << f2(meanOf(b1.saves)) << " / "
          << f2(meanOf(b2.saves)) << " ms, floor " << f2(meanOf(b0.floors)) << " / " << f2(meanOf(b1.floors)) << " / "
          << f2(meanOf(b2.floors)) << " ms (no history / history / many goods)\n";
    // Reports the larger save/floor ratio of the two 10,000-goods shops; the big shop is left out.
    out() << "ratio save/floor: " << f2(std::max(save0.median / floor0.median, save1.median / floor1.median)) << "\n";
    out() << "growth of the save median from 0 to " << history << " sales: " << f2(save1.median / save0.median) << "x\n";
    out() << "save median at " << GoodsCount << " goods " << f2(save0.median) << " ms, at " << BigGoodsCount
          << " goods " << f2(save2.median) << " ms: " << f2(save2.median / save0.median) << "x\n";
    printProfiles(out(), QStringLiteral("the save"), QStringLiteral("0 sales"), b0.saveTimes,
                  grownText, b1.saveTimes);
    printProfiles(out(), QStringLiteral("the floor"), QStringLiteral("0 sales"), b0.floorTimes,
                  grownText, b1.floorTimes);
    printProfiles(out(), QStringLiteral("the save"), QStringLiteral("10000 goods"), b0.saveTimes,
                  QStringLiteral("100000 goods"), b2.saveTimes);
    // Query plans are printed for the shop with history only.
    b1.profiler.printPlans(out(), QStringLiteral("the save at ") + grownText, b1.saveTimes);
    out().flush();
    return 0;
}

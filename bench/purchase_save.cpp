// Times the save of a 20-line purchase receipt through the engine on
// synthetic shops (200 suppliers, 3 warehouses), on SQLite in a temporary
// folder: a shop of 10,000 goods with no earlier receipts and with 100,000
// earlier receipts (bulk-inserted with their lines and journals), and a shop
// of 100,000 goods; each against the floor of the same rows written by bare
// prepared statements in one transaction, with every value worked out
// beforehand (the monthly row too: one update of figures known in advance).
// Also the statements a save prepares once the connection has run one, and
// the login maintenance at 100,000 receipts. Build it as Release (or
// RelWithDebInfo) for figures worth comparing: the floor is nearly all
// database work, the save also runs this program's own code.
//
//   bench_purchase_save [runs] [--rows N] [--statements] [--pragma SETTING]...
//     runs          saves per figure (default 40)
//     --rows N      earlier receipts (default 100000; a few for a profile
//                   of the save itself)
//     --statements  also each statement's time and the pages read and
//                   written per save and per floor, at 0 and at 100,000
//                   receipts and at 100,000 goods
//     --pragma      a connection setting to try on every shop ("mmap_size=0")
#include "engine/accounts/partnerbalances.h"
#include "engine/documents/goodstotalsrebuild.h"
#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/purchase/receiptsave.h"
#include "engine/shell/loginmaintenance.h"
#include "engine/documents/numbering.h"
#include "engine/stock/goodstotals.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/journals.h"
#include "engine/documents/suppliergoods.h"
#include "engine/stock/stockrows.h"
#include "engine/text/pinyin.h"
#include "benchshop.h"
#include "statementprofile.h"
#include "testdb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <algorithm>

using namespace lcjxc;
using namespace lcjxc::bench;

namespace {

// `count` receipts of the last 1,000 days by five other operators, each with
// 20 lines and the rows their saves wrote.
void addHistory(Database &db, const Shop &shop, int count)
{
    Transaction tx(db);
    const EarlierDocuments e = earlierDocuments(QStringLiteral("CJ"), count, shop);
    const QString &receipts = e.documents;
    const QString &number = e.number;
    const QString &lines = e.lines;
    db.exec(receipts
            + QStringLiteral("INSERT INTO jhd (id, ghs, ck, jhrq, yfje, sfje, jbr, bz, czy, bid, yhje) "
                             "SELECT %1, %2 + h.i % %3, %4, h.d, 2000, 2000, %5, '', '操作员' || h.op, '', 0 FROM h")
                  .arg(number)
                  .arg(shop.firstSupplier)
                  .arg(PartnerCount)
                  .arg(shop.warehouse)
                  .arg(shop.staff));
    db.exec(lines + QStringLiteral("INSERT INTO jhsp (jhid, spid, dj, sl, zje, czy) "
                                   "SELECT num, spid, 10, 10, 100, '操作员' || op FROM l"));
    db.exec(lines + QStringLiteral("INSERT INTO tempxsph (bz, djh, kdrq, spid, spmc, jm, dw, dj, sl, zje, lr, jbr, czy, ck, ywf, ggxh, ys) "
                                   "SELECT 'cj', num, d, spid, '商品', 'SP', '个', 10, 10, 100, 0, '员工1', '操作员' || op, "
                                   "'仓库1', '供货商1', '', '' FROM l"));
    db.exec(lines + QStringLiteral("INSERT INTO tempspbd (spid, spmc, cg, czy, rq) SELECT spid, '商品', 10, '操作员' || op, d FROM l"));
    db.exec(receipts + QStringLiteral("INSERT INTO xjyh (rq, did, dlx, je, jbr, gkmc, ckmc, kmmc, bz) "
                                      "SELECT h.d, %1, '采购进货', -2000, '员工1', '供货商1', '仓库1', '现金', '' FROM h")
                           .arg(number));
    db.exec(receipts + QStringLiteral("INSERT INTO rz (sj, czy, nr) SELECT h.d || ' 10:00:00', '操作员' || h.op, "
                                      "'增加进货单' || %1 || ',共20种商品' FROM h")
                           .arg(number));
    db.exec(QStringLiteral("INSERT INTO tempyyfx (rq, czy, cgsl, cgje) SELECT jhrq, 'admin', 2000, 200000 FROM jhd "
                           "WHERE jhrq NOT IN (SELECT rq FROM tempyyfx) GROUP BY jhrq"));
    db.exec(QStringLiteral("INSERT INTO kcjs (rq, ck, sl, zje, cgsl, cgje) "
                           "SELECT substr(jhrq, 1, 7), ck, 1000000, 10000000, 60000, 6000000 FROM jhd "
                           "WHERE substr(jhrq, 1, 7) NOT IN (SELECT rq FROM kcjs) GROUP BY substr(jhrq, 1, 7), ck"));
    SupplierGoods::rebuild(db);
    tx.commit();
}

// Stages and confirms 20 lines under the next number, as the picker does
// (not timed), and returns the receipt as the window would hand it over.
PurchaseReceipt prepareReceipt(Database &db, const Session &session, const Shop &shop, QRandomGenerator &random)
{
    PurchaseReceipt r;
    r.date = QDate::currentDate();
    r.number = DocumentNumbering::next(db, NumberKind::CJ, r.date, session.czyCode);
    ItemStaging staging(db, session.czyName, DocumentKind::PurchaseReceipt);
    {
        Transaction tx(db);
        for (int g : documentGoods(shop, random))
            staging.stage(StagedItem::priced(goodsId(g), Money(random.bounded(5, 50)), Money(random.bounded(1, 30))));
        r.lineIds = staging.commitTo(r.number);
        tx.commit();
    }
    r.supplierName = QStringLiteral("供货商%1").arg(random.bounded(1, PartnerCount + 1));
    r.warehouseName = QStringLiteral("仓库1");
    r.warehouseId = shop.warehouse;
    r.handlerName = QStringLiteral("员工1");
    r.handlerId = shop.staff;
    r.payable = Money::fromVariant(db.scalar(QStringLiteral("SELECT sum(zje) FROM jhsp WHERE jhid = ?"), {r.number}));
    r.paid = r.payable;
    r.remark = QStringLiteral("基准");
    return r;
}

// The rows one save writes, by bare statements prepared once. The values
// are worked out before the clock starts (old stock rows, prices and the
// month's row read, new cost, prices and month's figures computed), so the
// timed part only writes; the monthly statistics row is one update of its
// new figures.
class Floor
{
public:
    explicit Floor(Database &db) : m_db(db)
    {
        prepareFloor(db, m_staff, "UPDATE ygxx SET cgs = cgs + 1 WHERE id = ?");
        prepareFloor(db, m_header, "INSERT INTO jhd (id, ghs, ck, jhrq, yfje, sfje, jbr, bz, czy, bid, yhje) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        prepareFloor(db, m_balance, "UPDATE ghsxx SET lwje = lwje + ? WHERE id = ?");
        prepareFloor(db, m_prices, "UPDATE spxx SET jj = ?, scjj = ? WHERE id = ?");
        prepareFloor(db, m_stock, "UPDATE kc SET sl = ?, cbj = ? WHERE spid = ? AND ck = ?");
        prepareFloor(db, m_lineJournal, "INSERT INTO tempxsph (bz, djh, kdrq, spid, spmc, jm, dw, dj, sl, zje, lr, jbr, czy, ck, "
                               "ywf, ggxh, ys) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        prepareFloor(db, m_movement, "INSERT INTO tempspbd (spid, spmc, cg, czy, rq) VALUES (?, ?, ?, ?, ?)");
        prepareFloor(db, m_log, "INSERT INTO rz (sj, czy, nr) VALUES (?, ?, ?)");
        prepareFloor(db, m_month, "UPDATE kcjs SET sl = ?, zje = ?, cgsl = ?, cgje = ? WHERE rq = ? AND ck = ?");
        prepareFloor(db, m_day, "INSERT INTO tempyyfx (rq, czy, cgsl, cgje) VALUES (?, ?, ?, ?) "
                       "ON CONFLICT (rq) DO UPDATE SET cgsl = tempyyfx.cgsl + excluded.cgsl, "
                       "cgje = tempyyfx.cgje + excluded.cgje");
        prepareFloor(db, m_cash, "INSERT INTO xjyh (rq, did, dlx, je, jbr, gkmc, ckmc, kmmc, bz) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        prepareFloor(db, m_account, "UPDATE yhzh SET zje = zje - ? WHERE kmmc = ?");
    }

    // Writes the rows of one 20-line receipt; returns the milliseconds.
    double write(int run, const Shop &shop, QRandomGenerator &random, StatementProfiler &profiler,
                 StatementTimes *times)
    {
        struct LineValues
        {
            QString goods;
            double price, quantity, amount, stock, cost, purchasePrice;
        };
        QList<LineValues> lines;
        double total = 0, quantity = 0;
        WarehouseStock change;
        for (int g : documentGoods(shop, random)) {
            LineValues l;
            l.goods = goodsId(g);
            const Money price(random.bounded(5, 50));
            const Quantity q(random.bounded(1, 30));
            const StockRow old = *StockRows(m_db).find(l.goods, shop.warehouse);
            const Money oldPrice = Money::fromVariant(m_db.scalar(QStringLiteral("SELECT jj FROM spxx WHERE id = ?"), {l.goods}));
            l.price = price.toDouble();
            l.quantity = q.toDouble();
            l.amount = (q * price).toDouble();
            l.stock = (old.quantity + q).toDouble();
            l.cost = StockRows::receiptCost(old.quantity, old.cost, q, q * price).toDouble();
            l.purchasePrice = ((oldPrice * old.quantity.abs() + (q * price).abs()) / (old.quantity + q).abs()).toDouble();
            StockRow after = old;
            after.quantity = old.quantity + q;
            after.cost = StockRows::receiptCost(old.quantity, old.cost, q, q * price);
            change += WarehouseStock::change(old, after);
            total += l.amount;
            quantity += l.quantity;
            lines << l;
        }
        const QString number = QStringLiteral("FL%1").arg(run, 12, 10, QLatin1Char('0'));
        const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        const QVariant supplier = shop.firstSupplier + random.bounded(PartnerCount);
        const QString log = QStringLiteral("增加进货单%1,共20种商品").arg(number);
        // The month's row (the saves of the same round made it) and its new figures.
        QSqlQuery monthRow = m_db.exec(QStringLiteral("SELECT sl, zje, cgsl, cgje FROM kcjs WHERE rq = ? AND ck = ?"),
                                       {day.left(7), shop.warehouse});
        if (!monthRow.next())
            qFatal("the month's statistics row is missing");
        const QVariantList month{(Money::fromVariant(monthRow.value(0)) + change.quantity).toDouble(),
                                 (Money::fromVariant(monthRow.value(1)) + change.value).toDouble(),
                                 Money::fromVariant(monthRow.value(2)).toDouble() + quantity,
                                 Money::fromVariant(monthRow.value(3)).toDouble() + total, day.left(7), shop.warehouse};
        monthRow.finish();

        profiler.begin(times);
        QElapsedTimer timer;
        timer.start();
        Transaction tx(m_db);
        runFloor(m_staff, {shop.staff});
        runFloor(m_header, {number, supplier, shop.warehouse, day, total, total, shop.staff, QStringLiteral("基准"),
                        QStringLiteral("admin"), QStringLiteral(""), 0.0});
        runFloor(m_balance, {0.0, supplier});
        for (const LineValues &l : lines)
            runFloor(m_prices, {l.purchasePrice, l.price, l.goods});
        for (const LineValues &l : lines) {
            runFloor(m_stock, {l.stock, l.cost, l.goods, shop.warehouse});
            runFloor(m_lineJournal, {QStringLiteral("cj"), number, day, l.goods, QStringLiteral("商品"), QStringLiteral("SP"),
                                 QStringLiteral("个"), l.price, l.quantity, l.amount, 0.0, QStringLiteral("员工1"),
                                 QStringLiteral("admin"), QStringLiteral("仓库1"), QStringLiteral("供货商1"),
                                 QStringLiteral(""), QStringLiteral("")});
            runFloor(m_movement, {l.goods, QStringLiteral("商品"), l.quantity, QStringLiteral("admin"), day});
        }
        runFloor(m_log, {day + QStringLiteral(" 10:00:00"), QStringLiteral("admin"), log});
        runFloor(m_month, month);
        runFloor(m_day, {day, QStringLiteral("admin"), quantity, total});
        runFloor(m_cash, {day, number, QStringLiteral("采购进货"), -total, QStringLiteral("员工1"), QStringLiteral("供货商1"),
                      QStringLiteral("仓库1"), QStringLiteral("现金"), QStringLiteral("基准")});
        runFloor(m_account, {total, QStringLiteral("现金")});
        tx.commit();
        const double ms = timer.nsecsElapsed() / 1e6;
        profiler.end();
        return ms;
    }

private:
    Database &m_db;
    QSqlQuery m_staff, m_header, m_balance, m_prices, m_stock, m_lineJournal, m_movement, m_log, m_month, m_day,
        m_cash, m_account;
};

// One shop with its session, its floor writer and the times measured on it.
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
    QList<double> prepares; // statements the save prepared
    int serial = 0;

    Bench(Database &d, Session &s, const Shop &sh, bool profile)
        : db(d), session(s), shop(sh), floor(d), profiler(d, profile)
    {
    }

    void round(QRandomGenerator &random, bool keep)
    {
        SaveQuestions questions;
        questions.shortPayment = [](Money) { return ShortPayment::Debt; };
        questions.confirm = [] { return true; };
        const PurchaseReceipt r = prepareReceipt(db, session, shop, random);
        const int preparedBefore = db.preparedStatements();
        profiler.begin(keep ? &saveTimes : nullptr);
        QElapsedTimer timer;
        timer.start();
        const SaveResult result = ReceiptSave::save(db, session, r, questions);
        const double saved = timer.nsecsElapsed() / 1e6;
        profiler.end();
        const int prepared = db.preparedStatements() - preparedBefore;
        if (result.outcome != SaveResult::Saved)
            qFatal("the receipt was not saved");
        const double floored = floor.write(++serial, shop, random, profiler, keep ? &floorTimes : nullptr);
        if (keep) {
            saves << saved;
            floors << floored;
            prepares << prepared;
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The benchmark measures the embedded database.
    qunsetenv("LCJXC_TEST_PG");
    int runs = 40;
    int history = HistoryDocuments;
    bool statements = false;
    QStringList pragmas;
    const QStringList args = app.arguments().mid(1);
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
    QRandomGenerator random(20240501);

    // Three shops: 10,000 goods without earlier receipts, the same with
    // 100,000 receipts, and 100,000 goods. Their saves are measured in
    // turns, so that all meet the same conditions on the machine (other
    // load, caches); the floor is written in the same rounds.
    test::TestDb fresh;
    test::TestDb grown;
    test::TestDb big;
    QElapsedTimer fill;
    fill.start();
    const Shop freshShop = buildShop(fresh.db(), GoodsCount);
    const Shop grownShop = buildShop(grown.db(), GoodsCount);
    const Shop bigShop = buildShop(big.db(), BigGoodsCount);
    out() << "backend: SQLite; shops of " << GoodsCount << " and " << BigGoodsCount << " goods, " << PartnerCount
        << " suppliers, 3 warehouses, " << LinesPerDocument << "-line receipts, " << runs << " saves per figure\n";
    addHistory(grown.db(), grownShop, history);
    for (Database *db : {&fresh.db(), &grown.db(), &big.db()}) {
        settle(*db);
        tryPragmas(*db, pragmas);
    }
    out() << "built the shops and added " << history << " earlier receipts with "
        << qint64(history) * LinesPerDocument << " lines and their journals in " << fill.elapsed() << " ms\n";
    out().flush();

    Bench b0(fresh.db(), fresh.context().session(), freshShop, statements);
    Bench b1(grown.db(), grown.context().session(), grownShop, statements);
    Bench b2(big.db(), big.context().session(), bigShop, statements);
    for (int round = 0; round < runs + 3; ++round) {
        const bool keep = round >= 3; // the first rounds warm the caches
        b0.round(random, keep);
        b1.round(random, keep);
        b2.round(random, keep);
    }
    const Figures save0 = figuresOf(b0.saves), floor0 = figuresOf(b0.floors);
    const Figures save1 = figuresOf(b1.saves), floor1 = figuresOf(b1.floors);
    const Figures save2 = figuresOf(b2.saves), floor2 = figuresOf(b2.floors);
    report(QStringLiteral("0 earlier receipts"), save0, floor0);
    const QString grownText = QStringLiteral("%1 earlier receipts").arg(history);
    report(grownText, save1, floor1);
    report(QStringLiteral("100000 goods"), save2, floor2);
    out() << "means (checkpoints included): save " << f2(meanOf(b0.saves)) << " / " << f2(meanOf(b1.saves)) << " / "
          << f2(meanOf(b2.saves)) << " ms, floor " << f2(meanOf(b0.floors)) << " / " << f2(meanOf(b1.floors)) << " / "
          << f2(meanOf(b2.floors)) << " ms (no history / history / many goods)\n";
    out() << "ratio save/floor: " << f2(std::max(save0.median / floor0.median, save1.median / floor1.median)) << "\n";
    out() << "growth of the save median from 0 to " << history << " receipts: " << f2(save1.median / save0.median) << "x\n";
    out() << "save median at " << GoodsCount << " goods " << f2(save0.median) << " ms, at " << BigGoodsCount
        << " goods " << f2(save2.median) << " ms: " << f2(save2.median / save0.median) << "x\n";
    printProfiles(out(), QStringLiteral("the save"), QStringLiteral("0 receipts"), b0.saveTimes,
                  grownText, b1.saveTimes);
    printProfiles(out(), QStringLiteral("the floor"), QStringLiteral("0 receipts"), b0.floorTimes,
                  grownText, b1.floorTimes);
    printProfiles(out(), QStringLiteral("the save"), QStringLiteral("10000 goods"), b0.saveTimes,
                  QStringLiteral("100000 goods"), b2.saveTimes);
    b1.profiler.printPlans(out(), QStringLiteral("the save at ") + grownText, b1.saveTimes);
    out() << "statements prepared per save after the first: median " << figuresOf(b0.prepares).median << ", most "
        << *std::max_element(b0.prepares.cbegin(), b0.prepares.cend()) << "\n";
    out().flush();

    Database &db = grown.db();
    QList<double> logins;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QString warning = LoginMaintenance::run(db, QStringLiteral("admin"));
        logins << timer.nsecsElapsed() / 1e6;
        if (!warning.isEmpty())
            qFatal("login maintenance failed: %s", qPrintable(warning));
    }
    out() << "login maintenance at " << history << " receipts: median " << f2(figuresOf(logins).median) << " ms\n";
    // Its two big parts, for whoever tunes it.
    QList<double> totals, balances;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        rebuildGoodsTotals(db);
        totals << timer.nsecsElapsed() / 1e6;
        timer.restart();
        PartnerBalances::recomputeAll(db);
        balances << timer.nsecsElapsed() / 1e6;
    }
    out() << "  of which goods totals " << f2(figuresOf(totals).median) << " ms, partner balances "
        << f2(figuresOf(balances).median) << " ms\n";
    return 0;
}

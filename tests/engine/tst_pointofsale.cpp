/*
 * Drives CurrentSale, HeldSales and PosSaleSave through Till objects on a TestDb, as the
 * point-of-sale window does, and checks rows, goods totals and the consistency check after each
 * step. init gives four goods, two warehouses, a handler, a consistency snapshot and one till that
 * has already taken up its number. The enter helper rings goods up and adopts whatever number the
 * engine returns, since a number that is already used moves the sale to the next one. Many tests
 * compare allRows before and after a refused action to show nothing was written. Several use a
 * second Till or a second connection to show how tills of one login share open lines and held
 * sales.
 */
#include "engine/db/database.h"
#include "engine/documents/documentkind.h"
#include "engine/documents/numbering.h"
#include "engine/documents/openlines.h"
#include "engine/pos/currentsale.h"
#include "engine/pos/heldsales.h"
#include "engine/pos/till.h"
#include "engine/reports/consistencycheck.h"
#include "engine/sales/possalesave.h"
#include "engine/shell/loginmaintenance.h"
#include "dbchecks.h"
#include "possale.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QSqlQuery>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

using namespace lcjxc;
using namespace lcjxc::test;

// The current sale of the point of sale and its held sales, as the window
// drives them: each goods rung up is a stored line that lowers the goods
// total at once; lines change, go and come back; a held sale keeps its lines
// open under a bare header and is taken up again or deleted by its operator.
class TestPointOfSale : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void ringingUp_data();
    void ringingUp();
    void refusedGoodsWriteNothing_data();
    void refusedGoodsWriteNothing();
    void entryAfterASalePostedUnderTheNumber();
    void changeQuantity();
    void failuresChangeNothing_data();
    void failuresChangeNothing();
    void holdWritesABareHeader();
    void holdAgainAfterResumeKeepsOneHeader();
    void heldSaleGoesWithItsLastLine_data();
    void heldSaleGoesWithItsLastLine();
    void holdRefusesAPostedNumber();
    void deleteHeldSaleGivesEveryQuantityBack();
    void heldSaleAcrossALogin();
    void heldSaleOfYesterdayStaysAfterALogin();
    void anotherOperatorsHeldSale();
    void deleteRefusedOnceTheSaleIsPosted();
    void deletionWaitsForThePayment();
    void twoTillsOfOneLogin();
    void leftLinesGoToTheNextTill();
    void heldSaleResumedByTheOtherTill();

private:
    Database &db() { return m_t->db(); }
    const Session &session() { return m_t->context().session(); }
    // The session's operator name, under which open lines and held sales are kept.
    QString op() { return session().czyName; }
    // Rings up `goods` under the current number and returns the new line's id.
    qint64 enter(const QString &goods, Quantity quantity);
    // Holds the till's lines under `number`.
    HoldOutcome hold(const QString &number, const QDate &date = QDate::currentDate())
    {
        // Holds exactly the lines this till has under the number.
        return HeldSales::hold(*m_till, number, CurrentSale::lineIds(*m_till, number), date);
    }
    // Every open line of the operator under `number`, whichever till has it.
    QList<qint64> openLines(const QString &number) { return OpenLines::ids(db(), DocumentKind::Sale, op(), number); }
    // Sums zhje over every line under the current number, giving 0 when there are none.
    Money total();
    // Pays the till's lines under `number` in cash, in full, as the general
    // customer; returns the number posted under.
    QString pay(Till &till, const QString &number, const std::function<void(const QString &)> &afterHeader = {});
    // What the consistency check finds since the fixture was made.
    QStringList differences();

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<Till> m_till;
    int m_warehouse = 0;
    qint64 m_handler = 0;
    // The number the current sale runs under; enter updates it whenever the engine moves the sale
    // on.
    QString m_number;
    // Snapshot from init before any sale, used as the base for differences.
    ConsistencyCheck::Snapshot m_since;
};

void TestPointOfSale::init()
{
    m_t = std::make_unique<TestDb>();
    // The first warehouse, marked as the default through mrck, is the one every sale and payment
    // in these tests uses.
    m_warehouse = int(db().insert(QStringLiteral("INSERT INTO ckxx (ckmc, mrck) VALUES (?, ?)"), {QStringLiteral("一号仓"), true}));
    const int other = addWarehouse(db(), QStringLiteral("二号仓"));
    const auto goods = [this](const char *id, Money price, Quantity total) {
        db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, dw, kc, sj) VALUES (?, ?, ?, ?, ?)"),
                  {QString::fromLatin1(id), QStringLiteral("商品") + QString::fromLatin1(id), QStringLiteral("个"), total, price});
    };
    // Goods totals are A01 10, B02 5, C03 0 and D04 10, with prices 2.50, 4, 1 and 3.3333.
    goods("A01", m("2.50"), 10);
    goods("B02", m("4"), 5);
    goods("C03", m("1"), 0);
    goods("D04", m("3.3333"), 10);
    setStockRow(db(), QStringLiteral("A01"), m_warehouse, 10, 2);
    // B02 is stocked in the other warehouse only.
    setStockRow(db(), QStringLiteral("B02"), other, 5, 2);
    // C03's row holds nothing.
    setStockRow(db(), QStringLiteral("C03"), m_warehouse, 0, 1);
    setStockRow(db(), QStringLiteral("D04"), m_warehouse, 10, 2);
    m_handler = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES (?)"), {QStringLiteral("张三")});
    // Taken after the fixture's rows and before the till exists, so differences covers only what
    // the sales do.
    m_since = ConsistencyCheck::snapshot(db());
    m_till = std::make_unique<Till>(db(), session());
    // The till takes up the operator's current number; no lines exist yet.
    m_number = CurrentSale::takeUp(*m_till).number;
}

void TestPointOfSale::cleanup()
{
    // The till was built on the fixture's database, so it is released first.
    m_till.reset();
    m_t.reset();
}

qint64 TestPointOfSale::enter(const QString &goods, Quantity quantity)
{
    // Keeps the number the engine returns rather than the one passed in, and returns the first new
    // line id, or 0 if none came back.
    const EnteredGoods e = CurrentSale::enterGoods(*m_till, {m_number, goods, m_warehouse, quantity});
    m_number = e.number;
    return e.lineIds.value(0);
}

Money TestPointOfSale::total()
{
    return Money::fromVariant(db().scalar(QStringLiteral("SELECT COALESCE(sum(zhje), 0) FROM lsxssp WHERE xsid = ?"), {m_number}));
}

QString TestPointOfSale::pay(Till &till, const QString &number, const std::function<void(const QString &)> &afterHeader)
{
    // 11: 普通客户.
    const PosSale sale = cashSale(till.db(), number, CurrentSale::lineIds(till, number), 11, m_warehouse, m_handler,
                                  till.token());
    // afterHeader is handed on to the save, and deletionWaitsForThePayment uses it to act while
    // the payment is under way. The returned number can differ from the one passed, as
    // twoTillsOfOneLogin shows.
    return PosSaleSave::save(till.db(), till.session(), sale, afterHeader);
}

QStringList TestPointOfSale::differences()
{
    QStringList out;
    for (const ConsistencyCheck::Difference &d : ConsistencyCheck::differences(db(), QDate::currentDate(), m_since))
        out << d.toString();
    return out;
}

void TestPointOfSale::ringingUp_data()
{
    QTest::addColumn<QString>("goods");
    QTest::addColumn<QStringList>("quantities"); // entered in turn
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("lastAmount");
    QTest::addColumn<QString>("stockTotal");
    QTest::addColumn<QString>("saleTotal");
    // Each line takes its quantity off the goods total at once: 10 less 1 leaves 9, and the sale
    // comes to 1 × 2.50.
    QTest::newRow("A01, quantity 1") << "A01" << QStringList{"1"} << "2.5" << "2.5" << "9" << "2.5";
    // Two lines of 1 and 3 lower the total to 6, and the sale comes to 2.50 + 7.50 = 10.
    QTest::newRow("then quantity 3") << "A01" << QStringList{"1", "3"} << "2.5" << "7.5" << "6" << "10";
    // A line of -2 gives 2 back, so the total is 6 + 2 = 8 and the sale is 10 - 5 = 5.
    QTest::newRow("then quantity -2") << "A01" << QStringList{"1", "3", "-2"} << "2.5" << "-5" << "8" << "5";
    // SaleLines::picked would round the amount to 10.00.
    QTest::newRow("amount at four decimals") << "D04" << QStringList{"3"} << "3.3333" << "9.9999" << "7" << "9.9999";
    // C03's warehouse row holds 0, yet 2 are rung up and the goods total drops to -2.
    QTest::newRow("a stock row without stock admits") << "C03" << QStringList{"2"} << "1" << "2" << "-2" << "2";
}

void TestPointOfSale::ringingUp()
{
    QFETCH(QString, goods);
    QFETCH(QStringList, quantities);
    QFETCH(QString, price);
    QFETCH(QString, lastAmount);
    QFETCH(QString, stockTotal);
    QFETCH(QString, saleTotal);
    qint64 line = 0;
    for (const QString &q : quantities)
        line = enter(goods, Money::parse(q).value());
    QCOMPARE(CurrentSale::lineIds(*m_till, m_number).size(), quantities.size());
    // The last line has dzl 1 and czy admin, and its zje and zhje both equal its quantity times
    // the price.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT xsid, spid, dj, sl, zje, zhje, dzl, czy FROM lsxssp WHERE id = ?"), {line}),
             QStringList{(QStringList{m_number, goods, price, quantities.last(), lastAmount, lastAmount, "1", "admin"}.join(u'|'))});
    QCOMPARE(goodsTotal(db(), goods), Money::parse(stockTotal).value());
    QCOMPARE(total(), Money::parse(saleTotal).value());
    // Nothing is left staged, and no header exists.
    QCOMPARE(count(db(), QStringLiteral("tempspxf")), 0);
    QCOMPARE(count(db(), QStringLiteral("lsxsd")), 0);
}

void TestPointOfSale::refusedGoodsWriteNothing_data()
{
    QTest::addColumn<QString>("goods");
    QTest::addColumn<bool>("withWarehouse");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("B02, stocked elsewhere") << "B02" << true << "库存中没有所查询的商品";
    QTest::newRow("unknown goods") << "Z99" << true << "库存中没有所查询的商品";
    // Goods ids are matched case-sensitively, so a01 does not find A01.
    QTest::newRow("goods number in lower case") << "a01" << true << "库存中没有所查询的商品";
    QTest::newRow("no warehouse chosen") << "A01" << false << "仓库名称不能为空！";
}

void TestPointOfSale::refusedGoodsWriteNothing()
{
    QFETCH(QString, goods);
    QFETCH(bool, withWarehouse);
    QFETCH(QString, refusal);
    // Every row in the database, compared again after the refusal.
    const QStringList before = allRows(db());
    try {
        // A missing warehouse is passed as 0.
        CurrentSale::enterGoods(*m_till, {m_number, goods, withWarehouse ? m_warehouse : 0, 1});
        QFAIL("the goods were taken");
    } catch (const SaleEntryRefused &e) {
        QCOMPARE(e.message(), refusal);
    }
    QCOMPARE(allRows(db()), before);
}

void TestPointOfSale::entryAfterASalePostedUnderTheNumber()
{
    const QString shown = m_number;
    enter(QStringLiteral("A01"), 1);
    // Another workstation of the operator posts its own sale under the number.
    db().exec(QStringLiteral("INSERT INTO lsxsd (id, kh, ck, xsrq, yfje, sfje, czy) VALUES (?, 11, ?, ?, 5, 5, 'admin')"),
              {shown, m_warehouse, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))});
    // The shown number now has a posted header, so the new line goes under the following number.
    const EnteredGoods e = CurrentSale::enterGoods(*m_till, {shown, QStringLiteral("A01"), m_warehouse, 2});
    QCOMPARE(e.number, DocumentNumbering::after(DocumentNumbering::prefixOf(shown), shown));
    QCOMPARE(CurrentSale::lineIds(*m_till, e.number), e.lineIds);
    // Both lines count: 10 less 1 less 2 leaves 7.
    QCOMPARE(goodsTotal(db(), QStringLiteral("A01")), Money(7));
}

void TestPointOfSale::changeQuantity()
{
    const qint64 line = enter(QStringLiteral("A01"), 2);
    QCOMPARE(goodsTotal(db(), QStringLiteral("A01")), Money(8));
    // Changing 2 to 5 takes 3 more off the goods total, from 8 to 5, and reprices the line at 5 ×
    // 2.50 = 12.50.
    CurrentSale::changeQuantity(*m_till, m_number, line, 5);
    QCOMPARE(goodsTotal(db(), QStringLiteral("A01")), Money(5));
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT dj, sl, zje, zhje FROM lsxssp WHERE id = ?"), {line}),
             QStringList{"2.5|5|12.5|12.5"});

    const QStringList before = allRows(db());
    // A quantity of zero is refused.
    QCOMPARE(engineFailure([&] { CurrentSale::changeQuantity(*m_till, m_number, line, 0); }), QStringLiteral("数量不能为零!"));
    // A line no longer under the number.
    QCOMPARE(engineFailure([&] { CurrentSale::changeQuantity(*m_till, m_number + u'9', line, 3); }), QStringLiteral("保存失败！"));
    QCOMPARE(allRows(db()), before);
}

void TestPointOfSale::failuresChangeNothing_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("when");
    QTest::addColumn<QString>("message");
    // Each failure comes after the goods total has moved.
    QTest::newRow("delete a line") << "delete" << "DELETE" << "lsxssp" << "" << "删除失败！";
    // The condition fails only on the D04 line of quantity 3, so the A01 line's deletion has
    // already run when the failure comes.
    QTest::newRow("clear all, second line") << "clear" << "DELETE" << "lsxssp" << "OLD.sl = 3" << "删除失败！";
    QTest::newRow("change a quantity") << "change" << "UPDATE" << "spxx" << "" << "保存失败！";
    QTest::newRow("ring up") << "enter" << "INSERT" << "lsxssp" << "" << "保存失败！";
    // As with clear, the failure falls only on the D04 line of the held sale.
    QTest::newRow("delete a held sale") << "deleteHeld" << "DELETE" << "lsxssp" << "OLD.sl = 3" << "删除失败！";
    // Holding fails when it writes the header.
    QTest::newRow("hold") << "hold" << "INSERT" << "lsxsd" << "" << "挂单失败！";
}

void TestPointOfSale::failuresChangeNothing()
{
    QFETCH(QString, action);
    QFETCH(QString, event);
    QFETCH(QString, table);
    QFETCH(QString, when);
    QFETCH(QString, message);
    const qint64 first = enter(QStringLiteral("A01"), 1);
    const qint64 second = enter(QStringLiteral("D04"), 3);
    // The sale is held before the failure is armed, so only the removal runs into it.
    if (action == QLatin1String("deleteHeld"))
        hold(m_number);
    forceFailure(db(), event, table, when);
    // Taken once the failure is armed, so the comparison covers only what the action writes.
    const QStringList before = allRows(db());
    QCOMPARE(engineFailure([&] {
                 if (action == QLatin1String("delete"))
                     CurrentSale::removeLine(*m_till, first);
                 else if (action == QLatin1String("clear"))
                     CurrentSale::clear(*m_till, {first, second});
                 else if (action == QLatin1String("change"))
                     CurrentSale::changeQuantity(*m_till, m_number, second, 1);
                 else if (action == QLatin1String("enter"))
                     CurrentSale::enterGoods(*m_till, {m_number, QStringLiteral("A01"), m_warehouse, 1});
                 else if (action == QLatin1String("deleteHeld"))
                     HeldSales::remove(*m_till, m_number);
                 else
                     hold(m_number);
             }),
             message);
    // The failed action leaves the database as it was, including the goods total it had moved.
    QCOMPARE(allRows(db()), before);
}

void TestPointOfSale::holdWritesABareHeader()
{
    enter(QStringLiteral("A01"), 2);
    const QString held = m_number;
    const HoldOutcome outcome = hold(held);
    // The first hold of a number writes its header.
    QVERIFY(outcome.headerWritten);
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // The header carries today's date, the operator, kh 0 and both amounts at 0.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT id, xsrq, czy, kh, yfje, sfje FROM lsxsd")),
             QStringList{held + u'|' + today + QStringLiteral("|admin|0|0|0")});
    QVERIFY(db().scalar(QStringLiteral("SELECT bz FROM lsxsd")).toString() != DocumentKinds::HeldSaleMark);
    // The held number no longer belongs to the till, so taking up again gives the next number.
    QCOMPARE(CurrentSale::takeUp(*m_till).number, DocumentNumbering::after(DocumentNumbering::prefixOf(held), held));
    // The lines stay open, no longer the till's, the goods total keeps their
    // quantity, and no report counts the header.
    QCOMPARE(openLines(held).size(), 1);
    QVERIFY(CurrentSale::lineIds(*m_till, held).isEmpty());
    QCOMPARE(goodsTotal(db(), QStringLiteral("A01")), Money(8));
    // savedSaleCondition, applied on alias h, does not count the held header as a saved sale.
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM lsxsd h WHERE ") + DocumentKinds::savedSaleCondition()).toInt(), 0);
    QCOMPARE(HeldSales::list(*m_till).size(), 1);
    QCOMPARE(HeldSales::list(*m_till)[0].number, held);
    QCOMPARE(HeldSales::list(*m_till)[0].goodsNames, QStringList{QStringLiteral("商品A01")});
}

void TestPointOfSale::holdAgainAfterResumeKeepsOneHeader()
{
    enter(QStringLiteral("A01"), 1);
    const QString held = m_number;
    hold(held);
    // Resuming gives the till back the held lines under the held number.
    const QList<qint64> lines = HeldSales::resume(*m_till, held);
    QCOMPARE(lines, CurrentSale::lineIds(*m_till, held));
    // More goods under the resumed number, then held again.
    m_number = held;
    enter(QStringLiteral("D04"), 1);
    const HoldOutcome again = hold(held);
    // The header already exists, so the second hold writes none and the number keeps a single
    // header row.
    QVERIFY(!again.headerWritten);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM lsxsd WHERE id = ?"), {held}).toInt(), 1);
    QCOMPARE(HeldSales::list(*m_till)[0].goodsNames, (QStringList{QStringLiteral("商品A01"), QStringLiteral("商品D04")}));
}

void TestPointOfSale::heldSaleGoesWithItsLastLine_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("clear all") << "clear";
    QTest::newRow("delete the last line") << "delete";
    QTest::newRow("close without keeping the sale") << "close";
}

// A resumed held sale whose lines all go takes its header along in the same
// transaction: nothing is left that the held-sales list cannot reach, the
// number is free again and the goods totals are whole.
void TestPointOfSale::heldSaleGoesWithItsLastLine()
{
    QFETCH(QString, way);
    enter(QStringLiteral("A01"), 2);
    const QString held = m_number;
    hold(held);
    HeldSales::resume(*m_till, held);
    m_number = held;
    if (way == QLatin1String("clear")) {
        // A goods rung up after the resume goes too.
        enter(QStringLiteral("D04"), 1);
        // Clearing every line of the resumed sale also deletes its header.
        CurrentSale::clear(*m_till, CurrentSale::lineIds(*m_till, held));
    } else if (way == QLatin1String("delete")) {
        enter(QStringLiteral("D04"), 1);
        const QList<qint64> lines = CurrentSale::lineIds(*m_till, held);
        QCOMPARE(lines.size(), 2);
        // While a line stays, so does the header.
        CurrentSale::removeLine(*m_till, lines[0]);
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM lsxsd WHERE id = ?"), {held}).toInt(), 1);
        // Removing the last line takes the header with it.
        CurrentSale::removeLine(*m_till, lines[1]);
    } else {
        // The window's close question answered No: the lines it lists.
        CurrentSale::clear(*m_till, CurrentSale::lineIds(*m_till, held));
    }
    QCOMPARE(count(db(), QStringLiteral("lsxsd")), 0);
    QCOMPARE(count(db(), QStringLiteral("lsxssp")), 0);
    QVERIFY(HeldSales::list(*m_till).isEmpty());
    // Every quantity is back: A01 at 10 and D04 at 10.
    QCOMPARE(goodsTotal(db(), QStringLiteral("A01")), Money(10));
    QCOMPARE(goodsTotal(db(), QStringLiteral("D04")), Money(10));
    // The freed number is the one offered again.
    QCOMPARE(CurrentSale::takeUp(*m_till).number, held);
    QCOMPARE(differences(), QStringList());
}

void TestPointOfSale::holdRefusesAPostedNumber()
{
    enter(QStringLiteral("A01"), 1);
    // A header with kh and amounts filled in stands for a posted sale under the current number.
    db().exec(QStringLiteral("INSERT INTO lsxsd (id, kh, xsrq, yfje, sfje, czy) VALUES (?, 11, ?, 2.5, 2.5, 'admin')"),
              {m_number, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))});
    const QStringList before = allRows(db());
    // Holding a posted number fails and writes nothing.
    QCOMPARE(engineFailure([&] { hold(m_number); }), QStringLiteral("挂单失败！"));
    QCOMPARE(allRows(db()), before);
}

void TestPointOfSale::deleteHeldSaleGivesEveryQuantityBack()
{
    enter(QStringLiteral("A01"), m("1.5"));
    enter(QStringLiteral("D04"), 2);
    const QString held = m_number;
    hold(held);
    // Taking 1.5 off 10 leaves 8.5 while the sale is held.
    QCOMPARE(goodsTotal(db(), QStringLiteral("A01")), m("8.5"));
    // Deleting the held sale returns both quantities and removes its header and lines.
    HeldSales::remove(*m_till, held);
    QCOMPARE(goodsTotal(db(), QStringLiteral("A01")), Money(10));
    QCOMPARE(goodsTotal(db(), QStringLiteral("D04")), Money(10));
    QCOMPARE(count(db(), QStringLiteral("lsxsd")), 0);
    QCOMPARE(count(db(), QStringLiteral("lsxssp")), 0);
    QVERIFY(HeldSales::list(*m_till).isEmpty());
}

void TestPointOfSale::heldSaleAcrossALogin()
{
    enter(QStringLiteral("A01"), 2);
    const QString held = m_number;
    hold(held);
    // Compared with an empty string: the maintenance run reports nothing here.
    QCOMPARE(LoginMaintenance::run(db(), op()), QString());
    // The rebuild counts the held lines: the stock rows' 10 less 2.
    QCOMPARE(goodsTotal(db(), QStringLiteral("A01")), Money(8));
    HeldSales::remove(*m_till, held);
    QCOMPARE(goodsTotal(db(), QStringLiteral("A01")), Money(10));
}

void TestPointOfSale::heldSaleOfYesterdayStaysAfterALogin()
{
    const QDate yesterday = QDate::currentDate().addDays(-1);
    // A number drawn for yesterday with the operator's code stands for a sale held the day before.
    m_number = DocumentNumbering::next(db(), NumberKind::XS, yesterday, session().czyCode);
    enter(QStringLiteral("A01"), 1);
    const QString held = m_number;
    hold(held, yesterday);
    // The login maintenance must not drop a held sale from another day.
    QCOMPARE(LoginMaintenance::run(db(), op()), QString());
    const QList<HeldSale> list = HeldSales::list(*m_till);
    QCOMPARE(list.size(), 1);
    QCOMPARE(list[0].number, held);
    QCOMPARE(HeldSales::resume(*m_till, held).size(), 1);
    // The resumed line's 1 is still off A01's 10.
    QCOMPARE(goodsTotal(db(), QStringLiteral("A01")), Money(9));
}

void TestPointOfSale::anotherOperatorsHeldSale()
{
    // 张三's held sale, with its line.
    const QString theirs = QStringLiteral("XS") + QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral("020001");
    // The line and the header are written by hand under the other operator's name, with no amounts
    // on the header.
    db().exec(QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zhje, dzl, czy, zje) VALUES (?, 'A01', 2.5, 1, 2.5, 1, ?, 2.5)"),
              {theirs, QStringLiteral("张三")});
    db().exec(QStringLiteral("INSERT INTO lsxsd (id, xsrq, czy) VALUES (?, ?, ?)"),
              {theirs, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")), QStringLiteral("张三")});
    // The fixture's till lists only its own operator's held sales.
    QVERIFY(HeldSales::list(*m_till).isEmpty());
    Session zhang;
    zhang.czyName = QStringLiteral("张三");
    zhang.czyCode = QStringLiteral("02");
    // A till whose session carries the other operator's name and code does list the sale.
    Till theirTill(db(), zhang);
    QCOMPARE(HeldSales::list(theirTill).size(), 1);
    QCOMPARE(engineFailure([&] { HeldSales::resume(*m_till, theirs); }),
             QStringLiteral("系统中没有该收银员的挂单单据,不能解挂!"));
    const QStringList before = allRows(db());
    // Deleting another operator's held sale is refused and writes nothing.
    QCOMPARE(engineFailure([&] { HeldSales::remove(*m_till, theirs); }), QStringLiteral("删除失败！"));
    QCOMPARE(allRows(db()), before);
}

void TestPointOfSale::deleteRefusedOnceTheSaleIsPosted()
{
    enter(QStringLiteral("A01"), 1);
    const QString held = m_number;
    hold(held);
    // Resumed and paid on another workstation meanwhile.
    db().exec(QStringLiteral("UPDATE lsxsd SET kh = 11, yfje = 2.5, sfje = 2.5 WHERE id = ?"), {held});
    const QStringList before = allRows(db());
    QCOMPARE(engineFailure([&] { HeldSales::remove(*m_till, held); }), QStringLiteral("删除失败！"));
    QCOMPARE(allRows(db()), before);
    // A posted sale can no longer be resumed either.
    QCOMPARE(engineFailure([&] { HeldSales::resume(*m_till, held); }),
             QStringLiteral("系统中没有该收银员的挂单单据,不能解挂!"));
}

void TestPointOfSale::deletionWaitsForThePayment()
{
    if (!TestDb::usingPostgres())
        QSKIP("SQLite lets one writer in at a time: the deletion and the payment never overlap");
    const qint64 line = enter(QStringLiteral("A01"), 2);
    const QString held = m_number;
    hold(held);
    // The resumed sale's only line is the one rung up.
    QCOMPARE(HeldSales::resume(*m_till, held), QList<qint64>{line});

    // While the payment holds its transaction open with the header completed,
    // another till deletes the held sale from its list.
    const ConnectionSettings settings = db().settings();
    const Session operatorSession = session();
    QString deletion;
    bool waited = false;
    std::thread other;
    // The callback runs during the payment, after the header has been written, and starts the
    // deletion.
    const QString posted = pay(*m_till, held, [&](const QString &) {
        // Keeps the thread from being started a second time if the callback runs again.
        if (other.joinable())
            return;
        other = std::thread([&] {
            // A separate connection with its own name, so the deletion runs in its own
            // transaction.
            Database b(settings, QStringLiteral("till_b"));
            b.open();
            Till tillB(b, operatorSession);
            try {
                HeldSales::remove(tillB, held);
                deletion = QStringLiteral("deleted");
            } catch (const EngineError &e) {
                deletion = e.message();
            }
        });
        // The deletion waits for the header row.
        for (int i = 0; i < 200 && !waited; ++i) {
            // Polls for an ungranted lock up to 200 times, 50 ms apart, which is about ten seconds
            // at most, and only then lets the payment go on.
            waited = db().scalar(QStringLiteral("SELECT count(*) FROM pg_locks WHERE NOT granted")).toInt() > 0;
            if (!waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    // Joined before the checks because the thread writes deletion, which the checks read.
    other.join();
    QVERIFY(waited);
    QCOMPARE(posted, held);
    // Once the payment commits, the deletion finds a posted sale and fails.
    QCOMPARE(deletion, QStringLiteral("删除失败！"));

    // The sale is whole: header, line and every figure it moved.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT kh, yfje, sfje FROM lsxsd WHERE id = ?"), {held}), QStringList{"11|5|5"});
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT id, spid, sl FROM lsxssp WHERE xsid = ?"), {held}),
             QStringList{QStringLiteral("%1|A01|2").arg(line)});
    // A01 keeps the 2 that the posted sale took: 10 less 2.
    QCOMPARE(goodsTotal(db(), QStringLiteral("A01")), Money(8));
    QCOMPARE(differences(), QStringList());
}

void TestPointOfSale::twoTillsOfOneLogin()
{
    // Tills A (the fixture's) and B of one login open on the same number.
    Till b(db(), session());
    const QString shown = CurrentSale::takeUp(b).number;
    // A second till of the same login shows the same number while no lines exist yet.
    QCOMPARE(shown, m_number);
    // B rings up D04, then A rings up A01: A's line goes under the next
    // number, for B's lines lie under the shown one.
    const EnteredGoods theirs = CurrentSale::enterGoods(b, {shown, QStringLiteral("D04"), m_warehouse, 1});
    QCOMPARE(theirs.number, shown);
    // A's enter finds the number already holding B's line and moves A to the next number.
    const qint64 mine = enter(QStringLiteral("A01"), 1);
    QCOMPARE(m_number, DocumentNumbering::after(DocumentNumbering::prefixOf(shown), shown));
    QCOMPARE(CurrentSale::lineIds(*m_till, m_number), QList<qint64>{mine});
    QCOMPARE(CurrentSale::lineIds(b, shown), theirs.lineIds);

    // A holds, resumes and pays; then B pays (a new sale takes the day's
    // next number): each sale has its till's line alone.
    QVERIFY(hold(m_number).headerWritten);
    QCOMPARE(HeldSales::resume(*m_till, m_number), QList<qint64>{mine});
    QCOMPARE(pay(*m_till, m_number), m_number);
    const QString third = DocumentNumbering::after(DocumentNumbering::prefixOf(shown), m_number);
    // B's sale posts under the number after A's, because both earlier numbers are now taken; pay
    // returns that number.
    QCOMPARE(pay(b, shown), third);
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT xsid, spid FROM lsxssp ORDER BY xsid")),
             (QStringList{m_number + QStringLiteral("|A01"), third + QStringLiteral("|D04")}));
    // D04's line, priced at 3.3333, appears as 3.33 in the header's yfje.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT id, yfje FROM lsxsd ORDER BY id")),
             (QStringList{m_number + QStringLiteral("|2.5"), third + QStringLiteral("|3.33")}));
    QCOMPARE(differences(), QStringList());
}

void TestPointOfSale::leftLinesGoToTheNextTill()
{
    const qint64 first = enter(QStringLiteral("A01"), 1);
    const qint64 second = enter(QStringLiteral("D04"), 2);
    const QString number = m_number;
    {
        // A second till of the login opens while the first lives: it leaves
        // the lines alone and shows another number.
        Till other(db(), session());
        // The other till takes none of the first till's lines while the first till lives.
        const CurrentSale::OpenSale sale = CurrentSale::takeUp(other);
        QVERIFY(sale.lineIds.isEmpty());
        QVERIFY(sale.number != number);
        QCOMPARE(engineFailure([&] { CurrentSale::removeLine(other, first); }), QStringLiteral("删除失败！"));
        QCOMPARE(engineFailure([&] { CurrentSale::changeQuantity(other, number, first, 3); }), QStringLiteral("保存失败！"));
        // Clearing lines that are not this till's raises nothing and leaves them open.
        CurrentSale::clear(other, {first, second});
        QCOMPARE(openLines(number), (QList<qint64>{first, second}));
    }
    // The first till ends without paying: the next one takes its lines up
    // under their number, quantities unchanged.
    m_till.reset();
    Till next(db(), session());
    // With the first till gone, the next one takes up the operator's open lines under their own
    // number.
    const CurrentSale::OpenSale sale = CurrentSale::takeUp(next);
    QCOMPARE(sale.number, number);
    QCOMPARE(sale.lineIds, (QList<qint64>{first, second}));
    QCOMPARE(goodsTotal(db(), QStringLiteral("A01")), Money(9));
    // A01 keeps its 1 off and D04 its 2 off.
    QCOMPARE(goodsTotal(db(), QStringLiteral("D04")), Money(8));
    QCOMPARE(pay(next, number), number);
    QCOMPARE(differences(), QStringList());
}

void TestPointOfSale::heldSaleResumedByTheOtherTill()
{
    const qint64 line = enter(QStringLiteral("A01"), 2);
    const QString held = m_number;
    hold(held);
    Till b(db(), session());
    QCOMPARE(HeldSales::list(b).size(), 1);
    // B, another till of the same login, can list and resume the held sale.
    QCOMPARE(HeldSales::resume(b, held), QList<qint64>{line});
    // While B has it, A neither lists, resumes, deletes nor adds to it.
    QVERIFY(HeldSales::list(*m_till).isEmpty());
    QCOMPARE(engineFailure([&] { HeldSales::resume(*m_till, held); }),
             QStringLiteral("系统中没有该收银员的挂单单据,不能解挂!"));
    QCOMPARE(engineFailure([&] { HeldSales::remove(*m_till, held); }), QStringLiteral("删除失败！"));
    m_number = held;
    // A's line goes under another number, since the held number now carries B's resumed line.
    enter(QStringLiteral("D04"), 1);
    QVERIFY(m_number != held);

    QCOMPARE(pay(b, held), held);
    // Only B's line is in the posted sale; A's line lies under another number.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT id FROM lsxssp WHERE xsid = ?"), {held}),
             QStringList{QString::number(line)});
    // kh is 11 and yfje is 5, which is 2 × 2.50 for the single line.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT kh, yfje FROM lsxsd WHERE id = ?"), {held}), QStringList{"11|5"});
    QCOMPARE(differences(), QStringList());
}

QTEST_GUILESS_MAIN(TestPointOfSale)
#include "tst_pointofsale.moc"

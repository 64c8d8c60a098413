#include "engine/db/database.h"
#include "engine/documents/documentkind.h"
#include "engine/documents/numbering.h"
#include "engine/pos/currentsale.h"
#include "engine/pos/heldsales.h"
#include "engine/shell/loginmaintenance.h"
#include "dbchecks.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QSqlQuery>
#include <QTest>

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
    void holdRefusesAPostedNumber();
    void deleteHeldSaleGivesEveryQuantityBack();
    void heldSaleAcrossALogin();
    void heldSaleOfYesterdayStaysAfterALogin();
    void anotherOperatorsHeldSale();
    void deleteRefusedOnceTheSaleIsPosted();

private:
    Database &db() { return m_t->db(); }
    const Session &session() { return m_t->context().session(); }
    QString op() { return session().czyName; }
    // Rings up `goods` under the current number and returns the new line's id.
    qint64 enter(const QString &goods, Quantity quantity);
    Money total();

    std::unique_ptr<TestDb> m_t;
    int m_warehouse = 0;
    QString m_number;
};

void TestPointOfSale::init()
{
    m_t = std::make_unique<TestDb>();
    m_warehouse = int(db().insert(QStringLiteral("INSERT INTO ckxx (ckmc, mrck) VALUES (?, ?)"), {QStringLiteral("一号仓"), true}));
    const int other = addWarehouse(db(), QStringLiteral("二号仓"));
    const auto goods = [this](const char *id, Money price, Quantity total) {
        db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, dw, kc, sj) VALUES (?, ?, ?, ?, ?)"),
                  {QString::fromLatin1(id), QStringLiteral("商品") + QString::fromLatin1(id), QStringLiteral("个"), total, price});
    };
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
    m_number = CurrentSale::nextNumber(db(), session().czyCode);
}

void TestPointOfSale::cleanup() { m_t.reset(); }

qint64 TestPointOfSale::enter(const QString &goods, Quantity quantity)
{
    const EnteredGoods e = CurrentSale::enterGoods(db(), op(), {m_number, goods, m_warehouse, quantity});
    m_number = e.number;
    return e.lineIds.value(0);
}

Money TestPointOfSale::total()
{
    return Money::fromVariant(db().scalar(QStringLiteral("SELECT COALESCE(sum(zhje), 0) FROM lsxssp WHERE xsid = ?"), {m_number}));
}

void TestPointOfSale::ringingUp_data()
{
    QTest::addColumn<QString>("goods");
    QTest::addColumn<QStringList>("quantities"); // entered in turn
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("lastAmount");
    QTest::addColumn<QString>("stockTotal");
    QTest::addColumn<QString>("saleTotal");
    QTest::newRow("A01, quantity 1") << "A01" << QStringList{"1"} << "2.5" << "2.5" << "9" << "2.5";
    QTest::newRow("then quantity 3") << "A01" << QStringList{"1", "3"} << "2.5" << "7.5" << "6" << "10";
    QTest::newRow("then quantity -2") << "A01" << QStringList{"1", "3", "-2"} << "2.5" << "-5" << "8" << "5";
    // SaleLines::picked would round the amount to 10.00.
    QTest::newRow("amount at four decimals") << "D04" << QStringList{"3"} << "3.3333" << "9.9999" << "7" << "9.9999";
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
    QCOMPARE(CurrentSale::lineIds(db(), op(), m_number).size(), quantities.size());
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
    QTest::newRow("goods number in lower case") << "a01" << true << "库存中没有所查询的商品";
    QTest::newRow("no warehouse chosen") << "A01" << false << "仓库名称不能为空！";
}

void TestPointOfSale::refusedGoodsWriteNothing()
{
    QFETCH(QString, goods);
    QFETCH(bool, withWarehouse);
    QFETCH(QString, refusal);
    const QStringList before = allRows(db());
    try {
        CurrentSale::enterGoods(db(), op(), {m_number, goods, withWarehouse ? m_warehouse : 0, 1});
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
    const EnteredGoods e = CurrentSale::enterGoods(db(), op(), {shown, QStringLiteral("A01"), m_warehouse, 2});
    QCOMPARE(e.number, DocumentNumbering::after(DocumentNumbering::prefixOf(shown), shown));
    QCOMPARE(CurrentSale::lineIds(db(), op(), e.number), e.lineIds);
    QCOMPARE(goodsTotal(db(), QStringLiteral("A01")), Money(7));
}

void TestPointOfSale::changeQuantity()
{
    const qint64 line = enter(QStringLiteral("A01"), 2);
    QCOMPARE(goodsTotal(db(), QStringLiteral("A01")), Money(8));
    CurrentSale::changeQuantity(db(), op(), m_number, line, 5);
    QCOMPARE(goodsTotal(db(), QStringLiteral("A01")), Money(5));
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT dj, sl, zje, zhje FROM lsxssp WHERE id = ?"), {line}),
             QStringList{"2.5|5|12.5|12.5"});

    const QStringList before = allRows(db());
    QCOMPARE(engineFailure([&] { CurrentSale::changeQuantity(db(), op(), m_number, line, 0); }), QStringLiteral("数量不能为零!"));
    // A line no longer under the number.
    QCOMPARE(engineFailure([&] { CurrentSale::changeQuantity(db(), op(), m_number + u'9', line, 3); }), QStringLiteral("保存失败！"));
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
    QTest::newRow("clear all, second line") << "clear" << "DELETE" << "lsxssp" << "OLD.sl = 3" << "删除失败！";
    QTest::newRow("change a quantity") << "change" << "UPDATE" << "spxx" << "" << "保存失败！";
    QTest::newRow("ring up") << "enter" << "INSERT" << "lsxssp" << "" << "保存失败！";
    QTest::newRow("delete a held sale") << "deleteHeld" << "DELETE" << "lsxssp" << "OLD.sl = 3" << "删除失败！";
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
    if (action == QLatin1String("deleteHeld"))
        HeldSales::hold(db(), session(), m_number);
    forceFailure(db(), event, table, when);
    const QStringList before = allRows(db());
    QCOMPARE(engineFailure([&] {
                 if (action == QLatin1String("delete"))
                     CurrentSale::removeLine(db(), op(), first);
                 else if (action == QLatin1String("clear"))
                     CurrentSale::clear(db(), op(), {first, second});
                 else if (action == QLatin1String("change"))
                     CurrentSale::changeQuantity(db(), op(), m_number, second, 1);
                 else if (action == QLatin1String("enter"))
                     CurrentSale::enterGoods(db(), op(), {m_number, QStringLiteral("A01"), m_warehouse, 1});
                 else if (action == QLatin1String("deleteHeld"))
                     HeldSales::remove(db(), op(), m_number);
                 else
                     HeldSales::hold(db(), session(), m_number);
             }),
             message);
    QCOMPARE(allRows(db()), before);
}

void TestPointOfSale::holdWritesABareHeader()
{
    enter(QStringLiteral("A01"), 2);
    const QString held = m_number;
    const HoldOutcome outcome = HeldSales::hold(db(), session(), held);
    QVERIFY(outcome.headerWritten);
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT id, xsrq, czy, kh, yfje, sfje FROM lsxsd")),
             QStringList{held + u'|' + today + QStringLiteral("|admin|0|0|0")});
    QVERIFY(db().scalar(QStringLiteral("SELECT bz FROM lsxsd")).toString() != DocumentKinds::HeldSaleMark);
    QCOMPARE(outcome.nextNumber, DocumentNumbering::after(DocumentNumbering::prefixOf(held), held));
    QCOMPARE(CurrentSale::nextNumber(db(), session().czyCode), outcome.nextNumber);
    // The lines stay open, the goods total keeps their quantity, and no
    // report counts the header.
    QCOMPARE(CurrentSale::lineIds(db(), op(), held).size(), 1);
    QCOMPARE(goodsTotal(db(), QStringLiteral("A01")), Money(8));
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM lsxsd h WHERE ") + DocumentKinds::savedSaleCondition()).toInt(), 0);
    QCOMPARE(HeldSales::list(db(), op()).size(), 1);
    QCOMPARE(HeldSales::list(db(), op())[0].number, held);
    QCOMPARE(HeldSales::list(db(), op())[0].goodsNames, QStringList{QStringLiteral("商品A01")});
}

void TestPointOfSale::holdAgainAfterResumeKeepsOneHeader()
{
    enter(QStringLiteral("A01"), 1);
    const QString held = m_number;
    HeldSales::hold(db(), session(), held);
    const QList<qint64> lines = HeldSales::resume(db(), op(), held);
    QCOMPARE(lines, CurrentSale::lineIds(db(), op(), held));
    // More goods under the resumed number, then held again.
    m_number = held;
    enter(QStringLiteral("D04"), 1);
    const HoldOutcome again = HeldSales::hold(db(), session(), held);
    QVERIFY(!again.headerWritten);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM lsxsd WHERE id = ?"), {held}).toInt(), 1);
    QCOMPARE(HeldSales::list(db(), op())[0].goodsNames, (QStringList{QStringLiteral("商品A01"), QStringLiteral("商品D04")}));
    // A held sale whose lines all went is listed no more.
    CurrentSale::clear(db(), op(), HeldSales::resume(db(), op(), held));
    QVERIFY(HeldSales::list(db(), op()).isEmpty());
    QCOMPARE(db().scalar(QStringLiteral("SELECT kh FROM lsxsd WHERE id = ?"), {held}).toInt(), 0);
}

void TestPointOfSale::holdRefusesAPostedNumber()
{
    enter(QStringLiteral("A01"), 1);
    db().exec(QStringLiteral("INSERT INTO lsxsd (id, kh, xsrq, yfje, sfje, czy) VALUES (?, 11, ?, 2.5, 2.5, 'admin')"),
              {m_number, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))});
    const QStringList before = allRows(db());
    QCOMPARE(engineFailure([&] { HeldSales::hold(db(), session(), m_number); }), QStringLiteral("挂单失败！"));
    QCOMPARE(allRows(db()), before);
}

void TestPointOfSale::deleteHeldSaleGivesEveryQuantityBack()
{
    enter(QStringLiteral("A01"), m("1.5"));
    enter(QStringLiteral("D04"), 2);
    const QString held = m_number;
    HeldSales::hold(db(), session(), held);
    QCOMPARE(goodsTotal(db(), QStringLiteral("A01")), m("8.5"));
    HeldSales::remove(db(), op(), held);
    QCOMPARE(goodsTotal(db(), QStringLiteral("A01")), Money(10));
    QCOMPARE(goodsTotal(db(), QStringLiteral("D04")), Money(10));
    QCOMPARE(count(db(), QStringLiteral("lsxsd")), 0);
    QCOMPARE(count(db(), QStringLiteral("lsxssp")), 0);
    QVERIFY(HeldSales::list(db(), op()).isEmpty());
}

void TestPointOfSale::heldSaleAcrossALogin()
{
    enter(QStringLiteral("A01"), 2);
    const QString held = m_number;
    HeldSales::hold(db(), session(), held);
    QCOMPARE(LoginMaintenance::run(db(), op()), QString());
    // The rebuild counts the held lines: the stock rows' 10 less 2.
    QCOMPARE(goodsTotal(db(), QStringLiteral("A01")), Money(8));
    HeldSales::remove(db(), op(), held);
    QCOMPARE(goodsTotal(db(), QStringLiteral("A01")), Money(10));
}

void TestPointOfSale::heldSaleOfYesterdayStaysAfterALogin()
{
    const QDate yesterday = QDate::currentDate().addDays(-1);
    m_number = CurrentSale::nextNumber(db(), session().czyCode, yesterday);
    enter(QStringLiteral("A01"), 1);
    const QString held = m_number;
    HeldSales::hold(db(), session(), held, yesterday);
    QCOMPARE(LoginMaintenance::run(db(), op()), QString());
    const QList<HeldSale> list = HeldSales::list(db(), op());
    QCOMPARE(list.size(), 1);
    QCOMPARE(list[0].number, held);
    QCOMPARE(HeldSales::resume(db(), op(), held).size(), 1);
    QCOMPARE(goodsTotal(db(), QStringLiteral("A01")), Money(9));
}

void TestPointOfSale::anotherOperatorsHeldSale()
{
    // 张三's held sale, with its line.
    const QString theirs = QStringLiteral("XS") + QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral("020001");
    db().exec(QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zhje, dzl, czy, zje) VALUES (?, 'A01', 2.5, 1, 2.5, 1, ?, 2.5)"),
              {theirs, QStringLiteral("张三")});
    db().exec(QStringLiteral("INSERT INTO lsxsd (id, xsrq, czy) VALUES (?, ?, ?)"),
              {theirs, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")), QStringLiteral("张三")});
    QVERIFY(HeldSales::list(db(), op()).isEmpty());
    QCOMPARE(HeldSales::list(db(), QStringLiteral("张三")).size(), 1);
    QCOMPARE(engineFailure([&] { HeldSales::resume(db(), op(), theirs); }),
             QStringLiteral("系统中没有该收银员的挂单单据,不能解挂!"));
    const QStringList before = allRows(db());
    QCOMPARE(engineFailure([&] { HeldSales::remove(db(), op(), theirs); }), QStringLiteral("删除失败！"));
    QCOMPARE(allRows(db()), before);
}

void TestPointOfSale::deleteRefusedOnceTheSaleIsPosted()
{
    enter(QStringLiteral("A01"), 1);
    const QString held = m_number;
    HeldSales::hold(db(), session(), held);
    // Resumed and paid on another workstation meanwhile.
    db().exec(QStringLiteral("UPDATE lsxsd SET kh = 11, yfje = 2.5, sfje = 2.5 WHERE id = ?"), {held});
    const QStringList before = allRows(db());
    QCOMPARE(engineFailure([&] { HeldSales::remove(db(), op(), held); }), QStringLiteral("删除失败！"));
    QCOMPARE(allRows(db()), before);
    QCOMPARE(engineFailure([&] { HeldSales::resume(db(), op(), held); }),
             QStringLiteral("系统中没有该收银员的挂单单据,不能解挂!"));
}

QTEST_GUILESS_MAIN(TestPointOfSale)
#include "tst_pointofsale.moc"

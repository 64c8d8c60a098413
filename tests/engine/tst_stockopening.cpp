/*
 * Drives OpeningStock against a fresh TestDb per test function, made in init and dropped in
 * cleanup, so no row carries over between cases. Each test enters rows through add and modify and
 * then checks three places together: the row read back through row and rows, the goods total read
 * by goodsTotal, and the month row of kcjs read by raw SQL. The refusal tests check that a
 * rejected call throws EngineError and leaves each of those places as it was. isOffered is checked
 * against raw inserts into the trade tables.
 */
#include "dbchecks.h"
#include "engine/db/database.h"
#include "engine/errors.h"
#include "engine/inventory/openingstock.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// Opening stock: stock rows entered per warehouse with quantity and cost,
// the goods total kept in step, offered only before any trade document.
class TestStockOpening : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void addAndModify_data();
    void addAndModify();
    void secondRowOfTheGoodsIsRefused();
    void badQuantityWritesNothing();
    void offeredUntilTheFirstTradeDocument_data();
    void offeredUntilTheFirstTradeDocument();

private:
    std::unique_ptr<TestDb> m_t;
    Database &db() { return m_t->db(); }
    // Id of the one warehouse made in init; every row in these tests is entered against it, so
    // m_ck + 1 names a warehouse with no rows.
    int m_ck = 0;
};

void TestStockOpening::init()
{
    m_t = std::make_unique<TestDb>();
    // Every expected goods total below is this 2 plus the quantity of the one stock row.
    addGoods(db(), QStringLiteral("G1"), 2); // 2 already picked into a document
    m_ck = addWarehouse(db(), QStringLiteral("主仓库"));
}

void TestStockOpening::cleanup() { m_t.reset(); }

// Each row gives the quantity entered, the quantity it is changed to, and the goods total after
// each step. The total after add is 2 + added and after modify is 2 + modified, so modify moves
// the total by the difference instead of adding again: with "10" then "7", 2 + 10 = 12, then 12 −
// 3 = 9. An empty quantity is entered as 0, which leaves the total at 2.
void TestStockOpening::addAndModify_data()
{
    QTest::addColumn<QString>("added");
    QTest::addColumn<QString>("modified");
    QTest::addColumn<QString>("totalAfterAdd");
    QTest::addColumn<QString>("totalAfterModify");
    QTest::newRow("whole quantities") << "10" << "7" << "12" << "9";
    QTest::newRow("fraction") << "2.5" << "3.25" << "4.5" << "5.25";
    QTest::newRow("negative opening stock") << "-3" << "1" << "-1" << "3";
    QTest::newRow("empty is zero") << "" << "0" << "2" << "2";
}

void TestStockOpening::addAndModify()
{
    QFETCH(QString, added);
    QFETCH(QString, modified);
    QFETCH(QString, totalAfterAdd);
    QFETCH(QString, totalAfterModify);
    OpeningStock opening(db());
    // The cost 4.5 is the same in every data row, so only the quantity varies.
    opening.add(QStringLiteral("G1"), m_ck, added, m("4.5"));
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), *Money::parse(totalAfterAdd));
    auto row = opening.row(m_ck, QStringLiteral("G1"));
    QVERIFY(row);
    // The stored quantity is compared with what parseQuantity gives for the same text, so the
    // empty text must parse to a value too.
    QCOMPARE(row->quantity, OpeningStock::parseQuantity(added).value());
    QCOMPARE(row->cost, m("4.5"));
    QCOMPARE(row->goodsName, QStringLiteral("商品G1"));

    // modify is keyed by the row id read back above, not by goods and warehouse.
    opening.modify(row->id, modified, m("6"));
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), *Money::parse(totalAfterModify));
    row = opening.row(m_ck, QStringLiteral("G1"));
    QCOMPARE(row->quantity, OpeningStock::parseQuantity(modified).value());
    QCOMPARE(row->cost, Money(6));
    // Modifying rewrites the one row instead of adding a second, and rows filters by warehouse.
    QCOMPARE(opening.rows(m_ck).size(), 1);
    QVERIFY(opening.rows(m_ck + 1).isEmpty());
    // No document, log or journal row; the month's stock row of the
    // warehouse holds the row's quantity and value.
    for (const char *table : {"rz", "tempxsph", "tempspbd", "tempyyfx"})
        QCOMPARE(count(db(), QString::fromLatin1(table)), 0);
    // The expected kcjs value is the quantity times the new cost 6, for example 7 × 6 = 42 for the
    // whole quantities row, under the current month written as yyyy-MM.
    const Quantity quantity = OpeningStock::parseQuantity(modified).value();
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT rq, ck, sl, zje FROM kcjs")),
             QStringList{QStringLiteral("%1|%2|%3|%4")
                             .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM")))
                             .arg(m_ck)
                             .arg(quantity.toPlain(), (quantity * Money(6)).toPlain())});
}

void TestStockOpening::secondRowOfTheGoodsIsRefused()
{
    OpeningStock opening(db());
    // Quantity 5 at cost 1 makes the goods total 2 + 5 = 7 and the kcjs row 5|5; the checks after
    // the refusal expect exactly these, so the refused second add changed nothing.
    opening.add(QStringLiteral("G1"), m_ck, QStringLiteral("5"), 1);
    try {
        opening.add(QStringLiteral("G1"), m_ck, QStringLiteral("5"), 1);
        QFAIL("a second stock row of the goods must be refused");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), QStringLiteral("操作失败！"));
    }
    QCOMPARE(count(db(), QStringLiteral("kc")), 1);
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), Quantity(7));
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT sl, zje FROM kcjs")), QStringList{"5|5"});
}

void TestStockOpening::badQuantityWritesNothing()
{
    OpeningStock opening(db());
    // A doubled point, letters and a percent sign are all rejected.
    for (const QString &text : {QStringLiteral("1..5"), QStringLiteral("abc"), QStringLiteral("5%")}) {
        try {
            opening.add(QStringLiteral("G1"), m_ck, text, 1);
            QFAIL("a quantity that is not a number must be refused");
        } catch (const EngineError &e) {
            QCOMPARE(e.message(), QStringLiteral("操作失败！"));
        }
    }
    // None of the refused adds left a stock row behind.
    QCOMPARE(count(db(), QStringLiteral("kc")), 0);
    opening.add(QStringLiteral("G1"), m_ck, QStringLiteral("5"), 1);
    const qint64 id = opening.row(m_ck, QStringLiteral("G1"))->id;
    // modify rejects both a quantity that does not parse and a row id that does not exist.
    QVERIFY_THROWS_EXCEPTION(EngineError, opening.modify(id, QStringLiteral("x"), 9));
    QVERIFY_THROWS_EXCEPTION(EngineError, opening.modify(id + 99, QStringLiteral("1"), 9));
    // After both refused modifies the row still holds the quantity 5 and cost 1 from add, and the
    // total stays at 7.
    QCOMPARE(opening.row(m_ck, QStringLiteral("G1"))->quantity, Quantity(5));
    QCOMPARE(opening.row(m_ck, QStringLiteral("G1"))->cost, Money(1));
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), Quantity(7));
}

void TestStockOpening::offeredUntilTheFirstTradeDocument_data()
{
    QTest::addColumn<QString>("statement");
    QTest::newRow("purchase receipt") << "INSERT INTO jhd (id) VALUES ('CJ1')";
    QTest::newRow("purchase return") << "INSERT INTO thd (id) VALUES ('CT1')";
    QTest::newRow("sale") << "INSERT INTO lsxsd (id) VALUES ('XS1')";
    QTest::newRow("customer return") << "INSERT INTO xsthd (id) VALUES ('XT1')";
    QTest::newRow("closed year") << "INSERT INTO nj (nf) VALUES ('2023')";
}

void TestStockOpening::offeredUntilTheFirstTradeDocument()
{
    QFETCH(QString, statement);
    // A fresh database has no trade document, so the offer is open before any step.
    QVERIFY(OpeningStock::isOffered(db()));
    // Stock operations and opening stock itself do not end the offer.
    OpeningStock(db()).add(QStringLiteral("G1"), m_ck, QStringLiteral("1"), 1);
    db().exec(QStringLiteral("INSERT INTO kcdbd (id) VALUES ('DB1')"));
    QVERIFY(OpeningStock::isOffered(db()));
    // A single insert into any one of the five tables of the data rows, even with only its id or
    // year column filled, ends the offer.
    db().exec(statement);
    QVERIFY(!OpeningStock::isOffered(db()));
}

QTEST_GUILESS_MAIN(TestStockOpening)
#include "tst_stockopening.moc"

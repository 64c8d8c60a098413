/*
 * Tests ItemEntry's goods-line rules without a window: reading quantity text, checking stock for
 * new sale and lending lines against the xtcs.xs setting, the purchase price, and the quantity
 * used for history lookups. Each test starts on a fresh TestDb holding goods G1 with total 3 and
 * purchase price 10. The stock check and the price test rely on those figures. histories adds
 * purchase, return, sale and customer-return rows by SQL, then checks which of them ItemHistory
 * lists for a supplier or customer and with what signs.
 */
#include "engine/db/database.h"
#include "engine/stock/itementry.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// These enums are registered so QTest data columns can hold them.
Q_DECLARE_METATYPE(lcjxc::ItemEntry::QuantityProblem)
Q_DECLARE_METATYPE(lcjxc::ItemEntry::StockCheck)
Q_DECLARE_METATYPE(lcjxc::ItemEntry::StockVerdict::Kind)

using ItemEntry::QuantityProblem;
using ItemEntry::StockCheck;
using ItemEntry::StockVerdict;

// The goods item entry rules without the window: the quantity, the stock
// check of new sale and lending lines, and the history's quantity.
class TestStockItemEntry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void readQuantity_data();
    void readQuantity();
    void stockCheck_data();
    void stockCheck();
    void purchasePrice();
    void historyQuantity_data();
    void historyQuantity();
    void histories();

private:
    std::unique_ptr<TestDb> m_t;
    Database &db() { return m_t->db(); }
};

void TestStockItemEntry::init()
{
    m_t = std::make_unique<TestDb>();
    // G1 with total 3 and purchase price 10, the figures the stock check and price tests expect.
    addGoods(db(), QStringLiteral("G1"), 3, 10);
}

void TestStockItemEntry::cleanup() { m_t.reset(); }

void TestStockItemEntry::readQuantity_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QuantityProblem>("problem");
    QTest::addColumn<QString>("value");
    QTest::newRow("one") << "1" << QuantityProblem::None << "1";
    QTest::newRow("fraction kept") << "1.5" << QuantityProblem::None << "1.5";
    QTest::newRow("blanks around") << " 2 " << QuantityProblem::None << "2";
    QTest::newRow("negative") << "-2" << QuantityProblem::None << "-2";
    QTest::newRow("plus sign") << "+3" << QuantityProblem::None << "3";
    QTest::newRow("leading point") << ".25" << QuantityProblem::None << "0.25";
    // Quantities keep four decimals, rounding half to even: 0.00025 lies halfway and goes to the
    // even 0.0002.
    QTest::newRow("five decimals round half-to-even") << "0.00025" << QuantityProblem::None << "0.0002";
    // 0.00005 rounds to 0.0000, so it is reported as Zero, not None.
    QTest::newRow("rounding to a zero value") << "0.00005" << QuantityProblem::Zero << "0";
    QTest::newRow("zero") << "0" << QuantityProblem::Zero << "0";
    QTest::newRow("zero with decimals") << "0.00" << QuantityProblem::Zero << "0";
    // -0 counts as zero like any other zero form.
    QTest::newRow("negative zero") << "-0" << QuantityProblem::Zero << "0";
    QTest::newRow("two points") << "1..5" << QuantityProblem::NotNumber << "0";
    QTest::newRow("percent") << "5%" << QuantityProblem::NotNumber << "0";
    QTest::newRow("apostrophe") << "'" << QuantityProblem::NotNumber << "0";
    // Grouping commas make the text not a number; they are not skipped.
    QTest::newRow("grouping comma") << "1,000" << QuantityProblem::NotNumber << "0";
    QTest::newRow("sign only") << "-" << QuantityProblem::NotNumber << "0";
    // Empty and blank text give Empty, a problem distinct from Zero.
    QTest::newRow("empty") << "" << QuantityProblem::Empty << "0";
    QTest::newRow("blank") << "  " << QuantityProblem::Empty << "0";
}

void TestStockItemEntry::readQuantity()
{
    QFETCH(QString, text);
    QFETCH(QuantityProblem, problem);
    QFETCH(QString, value);
    const ItemEntry::QuantityReading r = ItemEntry::readQuantity(text);
    QCOMPARE(r.problem, problem);
    // The value is compared only when there is no problem; for the other rows the value column is
    // not read.
    if (r.problem == QuantityProblem::None)
        QCOMPARE(r.value, *Money::parse(value));
}

void TestStockItemEntry::stockCheck_data()
{
    QTest::addColumn<StockCheck>("check");
    QTest::addColumn<bool>("sellWithoutStock"); // xtcs.xs
    QTest::addColumn<QString>("goods");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<StockVerdict::Kind>("verdict");
    QTest::addColumn<QString>("message");
    // The goods total of G1 is 3.
    QTest::newRow("sale of the whole total") << StockCheck::Sale << false << "G1" << "3" << StockVerdict::Enough << "";
    QTest::newRow("sale above the total refused")
        << StockCheck::Sale << false << "G1" << "3.5" << StockVerdict::Refuse << "库存数量小于销售数量，不能销售！";
    // With xtcs.xs set, a shortage asks whether to go on instead of refusing, and the message
    // changes with it.
    QTest::newRow("sale above the total asked")
        << StockCheck::Sale << true << "G1" << "4" << StockVerdict::Ask << "库存数量小于销售数量，继续销售吗！";
    // A negative quantity never exceeds the total, so it passes.
    QTest::newRow("negative sale quantity never short") << StockCheck::Sale << false << "G1" << "-2" << StockVerdict::Enough << "";
    QTest::newRow("lending above the total refused")
        << StockCheck::Lending << false << "G1" << "5" << StockVerdict::Refuse << "库存数量小于借货数量，不能借货！";
    QTest::newRow("lending above the total asked")
        << StockCheck::Lending << true << "G1" << "5" << StockVerdict::Ask << "库存数量小于借货数量，继续借货吗？";
    // Unknown goods count as total 0, so a quantity of 1 is short.
    QTest::newRow("goods gone count as total 0")
        << StockCheck::Sale << false << "XX" << "1" << StockVerdict::Refuse << "库存数量小于销售数量，不能销售！";
    // StockCheck::None skips the check, even for 100.
    QTest::newRow("no check for other lines") << StockCheck::None << false << "G1" << "100" << StockVerdict::Enough << "";
}

void TestStockItemEntry::stockCheck()
{
    QFETCH(StockCheck, check);
    QFETCH(bool, sellWithoutStock);
    QFETCH(QString, goods);
    QFETCH(QString, quantity);
    QFETCH(StockVerdict::Kind, verdict);
    QFETCH(QString, message);
    // Writes the row's xtcs.xs setting before checkStock reads it.
    db().exec(QStringLiteral("UPDATE xtcs SET xs = ?"), {sellWithoutStock});
    const StockVerdict v = ItemEntry::checkStock(db(), check, goods, *Money::parse(quantity));
    QCOMPARE(v.kind, verdict);
    QCOMPARE(v.message, message);
}

void TestStockItemEntry::purchasePrice()
{
    QCOMPARE(ItemEntry::purchasePrice(db(), QStringLiteral("G1")), std::optional<Money>(Money(10)));
    // Unknown goods have no price, so the optional is empty.
    QVERIFY(!ItemEntry::purchasePrice(db(), QStringLiteral("XX")));
}

void TestStockItemEntry::historyQuantity_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("taken");
    // The sign is dropped and the size rounded to a whole number, half to even: 2.5 gives 2, 3.5
    // gives 4 and -1.5 gives 2.
    QTest::newRow("return line -3") << "-3" << "3";
    QTest::newRow("2.5 to the even 2") << "2.5" << "2";
    QTest::newRow("3.5 to the even 4") << "3.5" << "4";
    QTest::newRow("-1.5 to 2") << "-1.5" << "2";
    QTest::newRow("1.4 to 1") << "1.4" << "1";
}

void TestStockItemEntry::historyQuantity()
{
    QFETCH(QString, quantity);
    QFETCH(QString, taken);
    QCOMPARE(ItemEntry::historyQuantity(*Money::parse(quantity)), *Money::parse(taken));
}

void TestStockItemEntry::histories()
{
    // Receipts for suppliers 5 and 6; CJ3's line has no jhd header row.
    db().exec(QStringLiteral("INSERT INTO jhd (id, ghs, jhrq) VALUES ('CJ1', 5, '2024-01-02'), ('CJ2', 6, '2024-01-03')"));
    db().exec(QStringLiteral("INSERT INTO jhsp (jhid, spid, dj, sl, zje) VALUES ('CJ1', 'G1', 2, 3, 6), "
                             "('CJ2', 'G1', 9, 9, 81), ('CJ3', 'G1', 7, 7, 49)"));
    // A return to supplier 5, dated after CJ1.
    db().exec(QStringLiteral("INSERT INTO thd (id, ghs, thrq) VALUES ('CT1', 5, '2024-01-04')"));
    db().exec(QStringLiteral("INSERT INTO thsp (thid, spid, dj, sl, zje) VALUES ('CT1', 'G1', 2, 1, 2)"));
    const auto receipts = ItemHistory::supplierReceipts(db(), 5, QStringLiteral("G1"));
    QCOMPARE(receipts.size(), 1); // the other supplier's and the pending CJ3 are not listed
    QCOMPARE(receipts[0].number, QStringLiteral("CJ1"));
    QCOMPARE(receipts[0].date, QStringLiteral("2024-01-02"));
    QCOMPARE(receipts[0].amount, Money(6));
    const auto both = ItemHistory::supplierReceiptsAndReturns(db(), 5, QStringLiteral("G1"));
    QCOMPARE(both.size(), 2);
    QCOMPARE(both[0].number, QStringLiteral("CT1")); // newest first
    // The return line is stored with sl 1 and zje 2 but listed as -1 and -2.
    QCOMPARE(both[0].quantity, Quantity(-1));
    QCOMPARE(both[0].amount, Money(-2));

    // A sale and a customer return for customer 11; the return's date is also stored in xsrq.
    db().exec(QStringLiteral("INSERT INTO lsxsd (id, kh, xsrq) VALUES ('XS1', 11, '2024-02-01')"));
    db().exec(QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zhje) VALUES ('XS1', 'G1', 5, 2, 10)"));
    db().exec(QStringLiteral("INSERT INTO xsthd (id, kh, xsrq) VALUES ('XT1', 11, '2024-02-02')"));
    db().exec(QStringLiteral("INSERT INTO xsthsp (xsid, spid, dj, sl, zhje) VALUES ('XT1', 'G1', 5, 1, 5)"));
    // The sales-only list leaves out the customer return.
    QCOMPARE(ItemHistory::customerSales(db(), 11, QStringLiteral("G1")).size(), 1);
    const auto sales = ItemHistory::customerSalesAndReturns(db(), 11, QStringLiteral("G1"));
    QCOMPARE(sales.size(), 2);
    // The return comes first, with quantity -1; the sale follows with amount 10.
    QCOMPARE(sales[0].quantity, Quantity(-1));
    QCOMPARE(sales[1].amount, Money(10));
    // Another customer sees none of these rows.
    QVERIFY(ItemHistory::customerSales(db(), 12, QStringLiteral("G1")).isEmpty());
}

QTEST_GUILESS_MAIN(TestStockItemEntry)
#include "tst_stockitementry.moc"

/*
 * Checks StockRows against the kc table, building a new TestDb for every test function. init adds
 * goods A1 and one warehouse, whose id m_ck is the ck of every row written, and cleanup drops the
 * database. The pure receiptCost and returnCost formulas come first as table-driven cases. Then
 * receive, both add overloads, set and warehouseTotals run against stored rows. Data values are
 * decimal strings that are parsed to Money and dereferenced unchecked, so each must be a valid
 * number. Row-writing tests also check that kc holds one row, so repeated writes update that row
 * instead of inserting.
 */
#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/stock/stockrows.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// Stock rows `kc`: the receipt's moving-average cost, the return's cost,
// quantity moves that keep the cost, negative stock and the warehouse totals.
class TestStockRows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void receiptCostFormula_data();
    void receiptCostFormula();
    void returnCostFormula_data();
    void returnCostFormula();
    void receiptSequence_data();
    void receiptSequence();
    void quantityMovesKeepCost_data();
    void quantityMovesKeepCost();
    void setWritesOutright();
    void warehouseTotals();

private:
    // Owns the database for one test function; init replaces it and cleanup resets it.
    std::unique_ptr<TestDb> m_t;
    // Id returned by addWarehouse in init, used as the warehouse of every stock row below.
    int m_ck = 0;
};

void TestStockRows::init()
{
    m_t = std::make_unique<TestDb>();
    addGoods(m_t->db(), QStringLiteral("A1"));
    m_ck = addWarehouse(m_t->db(), QStringLiteral("主仓库"));
}

void TestStockRows::cleanup() { m_t.reset(); }

void TestStockRows::receiptCostFormula_data()
{
    QTest::addColumn<QString>("oldQuantity");
    QTest::addColumn<QString>("oldCost");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("cost");
    // Traced: (4 × 10 + 120) / (4 + 6) = 160 / 10 = 16.
    QTest::newRow("second receipt 6 at 20 onto 4 at 10") << "4" << "10" << "6" << "120" << "16";
    // When the old quantity is not positive the old cost is ignored and the cost is amount /
    // quantity: 48 / 4 = 12; the next row gives 20 / 5 = 4.
    QTest::newRow("negative stock -4 at 10 receives 4 at 12, its own price") << "-4" << "10" << "4" << "48" << "12";
    QTest::newRow("zero stock at 7 receives 5 at 4, its own price") << "0" << "7" << "5" << "20" << "4";
    // A zero-quantity line onto zero stock yields 0 instead of a division by zero, whatever the
    // old cost (next row).
    QTest::newRow("zero stock and zero line") << "0" << "0" << "0" << "0" << "0";
    QTest::newRow("zero stock with cost and zero line") << "0" << "7" << "0" << "0" << "0";
    // Five at 8 minus 5 worth 40 leaves quantity 0 and the cost at 8.
    QTest::newRow("negative line into positive stock") << "5" << "8" << "-5" << "-40" << "8";
    // (1.5 × 2 + 1.5) / (1.5 + 0.5) = 4.5 / 2 = 2.25.
    QTest::newRow("fractional quantities") << "1.5" << "2" << "0.5" << "1.5" << "2.25";
    // (1 × 0 + 1) / 3 is cut to four decimals as 0.3333; the next row gives (2 × 1 + 0) / 3 =
    // 0.6667.
    QTest::newRow("a third rounds to four decimals") << "1" << "0" << "2" << "1" << "0.3333";
    QTest::newRow("two thirds round half-to-even") << "2" << "1" << "1" << "0" << "0.6667";
}

void TestStockRows::receiptCostFormula()
{
    QFETCH(QString, oldQuantity);
    QFETCH(QString, oldCost);
    QFETCH(QString, quantity);
    QFETCH(QString, amount);
    QFETCH(QString, cost);
    QCOMPARE(StockRows::receiptCost(*Money::parse(oldQuantity), *Money::parse(oldCost), *Money::parse(quantity),
                                    *Money::parse(amount)),
             *Money::parse(cost));
}

void TestStockRows::returnCostFormula_data()
{
    QTest::addColumn<QString>("oldQuantity");
    QTest::addColumn<QString>("oldCost");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("cost");
    // What is left is priced at its remaining worth: (10 × 5 − 16) / (10 − 2) = 34 / 8 = 4.25.
    QTest::newRow("2 at 8 out of 10 at 5 leave the rest at its worth") << "10" << "5" << "2" << "16" << "4.25";
    // The amount 60 exceeds the stock's worth 10 × 5 = 50, and the old cost 5 is kept instead of a
    // negative one.
    QTest::newRow("given back dearer than the stock is worth keeps the cost") << "10" << "5" << "2" << "60" << "5";
    QTest::newRow("the whole stock leaves cost 0") << "10" << "5" << "10" << "50" << "0";
    // When the stock is not larger than the returned quantity the cost is amount / quantity: 18 /
    // 3 = 6, 40 / 8 = 5 and 300 / 3 = 100.
    QTest::newRow("out of zero stock takes the line's price") << "0" << "7" << "3" << "18" << "6";
    QTest::newRow("out of negative stock takes the line's price") << "-9" << "10" << "8" << "40" << "5";
    QTest::newRow("more than the stock takes the line's price") << "2" << "1" << "3" << "300" << "100";
}

void TestStockRows::returnCostFormula()
{
    QFETCH(QString, oldQuantity);
    QFETCH(QString, oldCost);
    QFETCH(QString, quantity);
    QFETCH(QString, amount);
    QFETCH(QString, cost);
    QCOMPARE(StockRows::returnCost(*Money::parse(oldQuantity), *Money::parse(oldCost), *Money::parse(quantity),
                                   *Money::parse(amount)),
             *Money::parse(cost));
}

void TestStockRows::receiptSequence_data()
{
    // start: the row before the receipts ("" = no row), as "quantity@cost";
    // receipts: "quantity@price" lines, each with amount = quantity × price.
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("receipts");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("cost");
    QTest::newRow("first receipt creates the row at its price") << "" << "4@10" << "4" << "10";
    // 4 at 10 then 6 at 20 give (40 + 120) / 10 = 16; the last row adds 10 at 16 to 10 at 16 and
    // stays at 16.
    QTest::newRow("second receipt averages to 16") << "" << "4@10;6@20" << "10" << "16";
    QTest::newRow("negative stock back to zero at the receipt's 12") << "-4@10" << "4@12" << "0" << "12";
    // An existing zero row with a zero line gives cost 0, while with no row the created row takes
    // the line's price 5.
    QTest::newRow("zero row and zero line give cost 0") << "0@0" << "0@5" << "0" << "0";
    QTest::newRow("no row and zero line take the price") << "" << "0@5" << "0" << "5";
    // (2.5 × 4 + 1.5 × 8) / 4 = 22 / 4 = 5.5.
    QTest::newRow("fractions kept") << "" << "2.5@4;1.5@8" << "4" << "5.5";
    // The old quantity −4 is not positive, so the line's own price gives −6 / −2 = 3, and quantity
    // becomes −6.
    QTest::newRow("negative line into negative stock takes its own price") << "-4@10" << "-2@3" << "-6" << "3";
    QTest::newRow("three receipts") << "" << "4@10;6@20;10@16" << "20" << "16";
}

void TestStockRows::receiptSequence()
{
    QFETCH(QString, start);
    QFETCH(QString, receipts);
    QFETCH(QString, quantity);
    QFETCH(QString, cost);
    Database &db = m_t->db();
    // An empty start leaves kc without a row for A1, so the first receive has to create it.
    if (!start.isEmpty()) {
        const QStringList p = start.split(u'@');
        setStockRow(db, QStringLiteral("A1"), m_ck, *Money::parse(p[0]), *Money::parse(p[1]));
    }
    StockRows rows(db);
    StockRow last;
    for (const QString &r : receipts.split(u';')) {
        const QStringList p = r.split(u'@');
        const Quantity q = *Money::parse(p[0]);
        const Money price = *Money::parse(p[1]);
        // Each receipt line runs in its own Transaction, committed before the next line is
        // received.
        Transaction tx(db);
        last = rows.receive(QStringLiteral("A1"), m_ck, q, price, q * price);
        tx.commit();
    }
    // The result returned by the last receive and the row read back by find must agree, and the
    // single kc row shows each receipt updated one row.
    QCOMPARE(last.quantity, *Money::parse(quantity));
    QCOMPARE(last.cost, *Money::parse(cost));
    const auto stored = rows.find(QStringLiteral("A1"), m_ck);
    QVERIFY(stored);
    QCOMPARE(stored->quantity, *Money::parse(quantity));
    QCOMPARE(stored->cost, *Money::parse(cost));
    QCOMPARE(count(db, QStringLiteral("kc")), 1);
}

void TestStockRows::quantityMovesKeepCost_data()
{
    QTest::addColumn<bool>("rowExists");
    QTest::addColumn<QString>("quantityDelta");
    QTest::addColumn<QString>("soldDelta");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("sold");
    // The existing row holds 10 at cost 6 with 2 sold, 1 of them by the
    // documents still in the books (ljxssl); a new row takes cost 9.
    QTest::newRow("sale from a row") << true << "-3" << "3" << "7" << "6" << "5";
    QTest::newRow("sale past zero goes negative") << true << "-12.5" << "12.5" << "-2.5" << "6" << "14.5";
    QTest::newRow("customer return") << true << "1" << "-1" << "11" << "6" << "1";
    // With no row, the created row takes the cost 9 passed to add and starts from the deltas: −4
    // and sold 4.
    QTest::newRow("sale without a row creates a negative row") << false << "-4" << "4" << "-4" << "9" << "4";
    QTest::newRow("transfer in without a row") << false << "2" << "0" << "2" << "9" << "0";
}

void TestStockRows::quantityMovesKeepCost()
{
    QFETCH(bool, rowExists);
    QFETCH(QString, quantityDelta);
    QFETCH(QString, soldDelta);
    QFETCH(QString, quantity);
    QFETCH(QString, cost);
    QFETCH(QString, sold);
    Database &db = m_t->db();
    if (rowExists)
        db.exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj, xssl, ljxssl) VALUES ('A1', ?, 10, 6, 2, 1)"), {m_ck});
    StockRows rows(db);
    // The final argument 9 is the cost only a newly created row takes; an existing row keeps its
    // cost 6.
    const StockRow row = rows.add(QStringLiteral("A1"), m_ck, *Money::parse(quantityDelta), *Money::parse(soldDelta), 9);
    QCOMPARE(row.quantity, *Money::parse(quantity));
    QCOMPARE(row.cost, *Money::parse(cost));
    QCOMPARE(row.sold, *Money::parse(sold));
    QCOMPARE(count(db, QStringLiteral("kc")), 1);
    // The unqualified SELECT reads the one kc row, which the count check just before proved to be
    // the only one.
    const auto booked = [&db] { return Money::fromVariant(db.scalar(QStringLiteral("SELECT ljxssl FROM kc"))); };
    // The 1 matches the ljxssl value the INSERT wrote; a created row starts from a default Money.
    const Money bookedBefore = rowExists ? Money(1) : Money();
    QCOMPARE(booked(), bookedBefore + *Money::parse(soldDelta));
    // Moved back on the row as read under a lock, as a deletion does.
    const StockRow back = rows.add(row, QStringLiteral("A1"), m_ck, -*Money::parse(quantityDelta),
                                   -*Money::parse(soldDelta), 9);
    // The negated deltas undo the first add: sold goes back to 2, or to a default Money for a
    // created row, and ljxssl returns to bookedBefore.
    QCOMPARE(back.sold, rowExists ? Money(2) : Money());
    QCOMPARE(booked(), bookedBefore);
}

void TestStockRows::setWritesOutright()
{
    Database &db = m_t->db();
    StockRows rows(db);
    // set stores the given quantity and cost as they are, with no averaging against the row it
    // replaces.
    StockRow row = rows.set(QStringLiteral("A1"), m_ck, m("3.5"), m("2.25"));
    QCOMPARE(row.quantity, m("3.5"));
    QCOMPARE(row.cost, m("2.25"));
    // The second set overwrites 3.5 at 2.25 with −1 at 4, negative quantity included, still in one
    // row.
    row = rows.set(QStringLiteral("A1"), m_ck, -1, 4);
    QCOMPARE(row.quantity, Quantity(-1));
    QCOMPARE(row.cost, Money(4));
    QCOMPARE(count(db, QStringLiteral("kc")), 1);
}

void TestStockRows::warehouseTotals()
{
    Database &db = m_t->db();
    addGoods(db, QStringLiteral("B2"));
    const int other = addWarehouse(db, QStringLiteral("二号库"));
    setStockRow(db, QStringLiteral("A1"), m_ck, 4, m("2.5"));
    setStockRow(db, QStringLiteral("B2"), m_ck, -1, 3);
    setStockRow(db, QStringLiteral("A1"), other, 100, 100);
    // Only m_ck's rows count: quantity 4 + (−1) = 3, value 4 × 2.5 + (−1) × 3 = 10 − 3 = 7; the
    // 100 at 100 row in the other warehouse is left out.
    const WarehouseStock totals = StockRows(db).warehouseTotals(m_ck);
    QCOMPARE(totals.quantity, Quantity(3));
    QCOMPARE(totals.value, Money(7));
    // other + 1 names a warehouse with no rows, which gives default quantity and value.
    const WarehouseStock empty = StockRows(db).warehouseTotals(other + 1);
    QCOMPARE(empty.quantity, Quantity());
    QCOMPARE(empty.value, Money());
}

QTEST_GUILESS_MAIN(TestStockRows)
#include "tst_stockrows.moc"

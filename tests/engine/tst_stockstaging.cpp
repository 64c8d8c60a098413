/*
 * Checks ItemStaging, which stages picked goods lines in tempspxf for one operator and
 * DocumentKind, and its hand-off to PendingLines. Each test gets a new TestDb with goods G1 at a
 * total of 10 and G2 at 0, so every goods total below is read against those values. stage, change
 * and remove move the goods total at once by the quantity times DocumentKinds::pickSign. commitTo
 * copies the picker's rows into the kind's line table without moving the total again. discard, or
 * removing a confirmed pending line, gives the quantity back. The failure tests drop a table so
 * that a write throws EngineError, then check what was left.
 */
#include "engine/db/database.h"
#include "engine/errors.h"
#include "engine/documents/documentkind.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/pendinglines.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QSqlQuery>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// Registers DocumentKind with Qt's meta-type system so it can be a QTest data column and be read
// back by QFETCH.
Q_DECLARE_METATYPE(lcjxc::DocumentKind)

// Item staging in `tempspxf`: the goods total moves at pick time with the
// kind's sign, each picker sees only its operator's rows of its kind, and
// the confirm turns them into pending lines of the document.
class TestStockStaging : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void pickChangeRemoveMoveTheTotal_data();
    void pickChangeRemoveMoveTheTotal();
    void pickerSeesOnlyItsOperatorAndKind();
    void twoPickersOfOneLoginKeepTheirRows();
    void confirmWritesTheKindsLines_data();
    void confirmWritesTheKindsLines();
    void cancelAndDeclineGivesTheTotalBack();
    void confirmThenDeleteLineGivesTheTotalBack();
    void failedConfirmKeepsTheStaging();
    void failedPickStagesNothing();
    void newGoodsStagedAndCommittedAtOnce();

private:
    std::unique_ptr<TestDb> m_t;
    // Usable only between init and cleanup, since cleanup resets m_t.
    Database &db() { return m_t->db(); }
};

void TestStockStaging::init()
{
    m_t = std::make_unique<TestDb>();
    // The third argument sets the starting goods total that goodsTotal reads: 10 for G1 and 0 for
    // G2.
    addGoods(db(), QStringLiteral("G1"), 10);
    addGoods(db(), QStringLiteral("G2"), 0);
}

void TestStockStaging::cleanup() { m_t.reset(); }

void TestStockStaging::pickChangeRemoveMoveTheTotal_data()
{
    QTest::addColumn<DocumentKind>("kind");
    QTest::addColumn<int>("sign");
    QTest::newRow("purchase receipt raises") << DocumentKind::PurchaseReceipt << 1;
    QTest::newRow("purchase return lowers") << DocumentKind::PurchaseReturn << -1;
    QTest::newRow("sale lowers") << DocumentKind::Sale << -1;
    QTest::newRow("customer return raises") << DocumentKind::CustomerReturn << 1;
    QTest::newRow("lending lowers") << DocumentKind::Lending << -1;
    // Sign 0 means a transfer pick leaves the total where it was, as each comparison with sign 0
    // below checks.
    QTest::newRow("transfer leaves it") << DocumentKind::Transfer << 0;
    QTest::newRow("loss lowers") << DocumentKind::Loss << -1;
    QTest::newRow("surplus raises") << DocumentKind::Surplus << 1;
    QTest::newRow("split lines raise") << DocumentKind::SplitLines << 1;
    QTest::newRow("bundle components lower") << DocumentKind::BundleComponents << -1;
}

void TestStockStaging::pickChangeRemoveMoveTheTotal()
{
    QFETCH(DocumentKind, kind);
    QFETCH(int, sign);
    QCOMPARE(DocumentKinds::pickSign(kind), sign);
    ItemStaging staging(db(), QStringLiteral("admin"), kind);
    // priced takes goods, price and quantity, so this stages 5.5 at price 2, moves the total by
    // 5.5 × sign and gives amount 2 × 5.5 = 11; stage returns the tempspxf row id.
    const qint64 id = staging.stage(StagedItem::priced(QStringLiteral("G1"), 2, m("5.5")));
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), Quantity(10) + m("5.5") * sign);
    // The staged row carries the kind's code in djlx, which is what separates pickers of different
    // kinds.
    QCOMPARE(db().scalar(QStringLiteral("SELECT djlx FROM tempspxf WHERE id = ?"), {id}).toString(),
             DocumentKinds::code(kind));

    StagedItem changed = staging.items().value(0);
    QCOMPARE(changed.amount, Money(11));
    changed.quantity = 3;
    changed.amount = 6;
    // change moves the total only by the difference from 5.5 to 3, so it ends at 10 + 3 × sign,
    // not 10 + 8.5 × sign.
    staging.change(changed);
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), Quantity(10) + Quantity(3) * sign);
    QCOMPARE(staging.items().value(0).quantity, Quantity(3));

    staging.remove(id);
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), Quantity(10));
    QVERIFY(staging.isEmpty());

    staging.stage(StagedItem::priced(QStringLiteral("G1"), 1, 4));
    staging.stage(StagedItem::priced(QStringLiteral("G2"), 1, 1));
    // removeAll gives back both picks, G1's 1 and G2's 4, and leaves tempspxf empty.
    staging.removeAll();
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), Quantity(10));
    QCOMPARE(goodsTotal(db(), QStringLiteral("G2")), Quantity(0));
    QCOMPARE(count(db(), QStringLiteral("tempspxf")), 0);
}

void TestStockStaging::pickerSeesOnlyItsOperatorAndKind()
{
    ItemStaging mine(db(), QStringLiteral("admin"), DocumentKind::PurchaseReceipt);
    ItemStaging mySale(db(), QStringLiteral("admin"), DocumentKind::Sale);
    ItemStaging theirs(db(), QStringLiteral("clerk"), DocumentKind::PurchaseReceipt);
    mine.stage(StagedItem::priced(QStringLiteral("G1"), 1, 2));
    mySale.stage(StagedItem::priced(QStringLiteral("G1"), 1, 3));
    const qint64 theirId = theirs.stage(StagedItem::priced(QStringLiteral("G1"), 1, 4));
    // Admin's receipt adds 2, admin's sale takes 3 and the clerk's receipt adds 4: 10 + 2 − 3 + 4
    // = 13, and each picker counts only its own row.
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), Quantity(10 + 2 - 3 + 4));
    QCOMPARE(mine.count(), 1);
    QCOMPARE(mySale.count(), 1);
    QCOMPARE(theirs.count(), 1);

    // Another operator's row can be neither changed nor removed here.
    QVERIFY_THROWS_EXCEPTION(EngineError, mine.remove(theirId));
    StagedItem foreign = theirs.items().value(0);
    foreign.quantity = 100;
    QVERIFY_THROWS_EXCEPTION(EngineError, mine.change(foreign));

    // The number is given with surrounding spaces and is stored trimmed; only mine's receipt row
    // becomes a jhsp line.
    mine.commitTo(QStringLiteral(" CJ240105010001 "));
    QCOMPARE(count(db(), QStringLiteral("jhsp")), 1);
    QCOMPARE(db().scalar(QStringLiteral("SELECT jhid FROM jhsp")).toString(), QStringLiteral("CJ240105010001"));
    QCOMPARE(mySale.count(), 1);
    QCOMPARE(theirs.count(), 1);
    QVERIFY(mySale.discard());
    // Discarding the sale pick gives back only its own 3; the confirm moved
    // nothing; the other operator's 4 stays.
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), Quantity(10 + 2 + 4));
    // The clerk's row is untouched by admin's confirm and discard.
    QCOMPARE(theirs.count(), 1);
}

void TestStockStaging::twoPickersOfOneLoginKeepTheirRows()
{
    // The same operator has two pickers open at once.
    ItemStaging first(db(), QStringLiteral("admin"), DocumentKind::PurchaseReceipt);
    // Held in a unique_ptr so the test can destroy this picker partway through and leave its row
    // behind.
    auto second = std::make_unique<ItemStaging>(db(), QStringLiteral("admin"), DocumentKind::PurchaseReceipt);
    first.stage(StagedItem::priced(QStringLiteral("G1"), 1, 2));
    const qint64 secondRow = second->stage(StagedItem::priced(QStringLiteral("G2"), 1, 3));
    // Both pickers share operator and kind, yet each counts only the row it staged itself.
    QCOMPARE(first.count(), 1);
    QCOMPARE(second->items().value(0).id, secondRow);

    // The first confirms only its own row; the second's stays staged.
    const QList<qint64> lines = first.commitTo(QStringLiteral("CJ240105010001"));
    QCOMPARE(lines.size(), 1);
    QCOMPARE(db().scalar(QStringLiteral("SELECT spid FROM jhsp WHERE id = ?"), {lines[0]}).toString(), QStringLiteral("G1"));
    QCOMPARE(second->count(), 1);
    QVERIFY(first.isEmpty());
    // discard on a picker with nothing staged still returns true.
    QVERIFY(first.discard());
    // G2 stays at 0 + 3 because the second picker's pick is still staged.
    QCOMPARE(goodsTotal(db(), QStringLiteral("G2")), Quantity(3));

    // A picker opened while the second is open leaves its row alone; once
    // the second ended without confirming, a picker takes the row over as a
    // row left behind.
    ItemStaging reopened(db(), QStringLiteral("admin"), DocumentKind::PurchaseReceipt);
    // While the second picker exists its row is not taken over.
    QCOMPARE(reopened.adoptLeftRows(), 0);
    second.reset();
    // Destroying the second picker left its row and G2's +3 in place; adopting and discarding that
    // row brings G2 back to 0 and empties tempspxf.
    QCOMPARE(reopened.adoptLeftRows(), 1);
    QCOMPARE(reopened.rows(), QList<qint64>{secondRow});
    QVERIFY(reopened.discard());
    QCOMPARE(goodsTotal(db(), QStringLiteral("G2")), Quantity(0));
    QCOMPARE(count(db(), QStringLiteral("tempspxf")), 0);
}

void TestStockStaging::confirmWritesTheKindsLines_data()
{
    QTest::addColumn<DocumentKind>("kind");
    // A statement reading the one line written, and its expected values.
    QTest::addColumn<QString>("select");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("purchase receipt") << DocumentKind::PurchaseReceipt
                                      << "SELECT jhid, spid, dj, sl, zje, czy FROM jhsp"
                                      << QStringList{"N1", "G1", "2.5", "3", "7.49", "admin"};
    QTest::newRow("purchase return") << DocumentKind::PurchaseReturn << "SELECT thid, dj, sl, zje FROM thsp"
                                     << QStringList{"N1", "2.5", "3", "7.49"};
    // For a sale, zhje and zje both receive the staged 7.49 and dzl is 1.
    QTest::newRow("sale: staged amount is the amount after discount")
        << DocumentKind::Sale << "SELECT xsid, dj, sl, zhje, dzl, zje FROM lsxssp"
        << QStringList{"N1", "2.5", "3", "7.49", "1", "7.49"};
    // For a customer return, zhje receives the staged 7.49 while zje is price times quantity, 2.5
    // × 3 = 7.5.
    QTest::newRow("customer return: amount before discount is price times quantity")
        << DocumentKind::CustomerReturn << "SELECT xsid, dj, sl, zhje, zje FROM xsthsp"
        << QStringList{"N1", "2.5", "3", "7.49", "7.5"};
    // Lending writes the date passed to commitTo into rq, which is why this test passes
    // 2024-01-05.
    QTest::newRow("lending: dated pending line") << DocumentKind::Lending
                                                 << "SELECT jhid, sl, rq, jh, czy FROM jhgl"
                                                 << QStringList{"N1", "3", "2024-01-05", "", "admin"};
    QTest::newRow("transfer") << DocumentKind::Transfer << "SELECT dbid, sl FROM dbsp" << QStringList{"N1", "3"};
    QTest::newRow("loss with remark") << DocumentKind::Loss << "SELECT bsid, sl, bz FROM bssp"
                                      << QStringList{"N1", "3", "碎了"};
    QTest::newRow("surplus with remark") << DocumentKind::Surplus << "SELECT byid, sl, bz FROM bysp"
                                         << QStringList{"N1", "3", "碎了"};
    QTest::newRow("split lines") << DocumentKind::SplitLines << "SELECT cfid, dj, sl, zje FROM cfsp"
                                 << QStringList{"N1", "2.5", "3", "7.49"};
    QTest::newRow("bundle components") << DocumentKind::BundleComponents << "SELECT kbid, dj, sl, zje FROM kbsp"
                                       << QStringList{"N1", "2.5", "3", "7.49"};
}

void TestStockStaging::confirmWritesTheKindsLines()
{
    QFETCH(DocumentKind, kind);
    QFETCH(QString, select);
    QFETCH(QStringList, expected);
    ItemStaging staging(db(), QStringLiteral("admin"), kind);
    StagedItem item = StagedItem::priced(QStringLiteral("G1"), m("2.5"), 3);
    // A picker's own amount rule (sales fold the rate in): copied as staged.
    item.amount = m("7.49");
    item.remark = QStringLiteral("碎了");
    staging.stage(item);
    const Quantity before = goodsTotal(db(), QStringLiteral("G1"));
    staging.commitTo(QStringLiteral("N1"), QDate(2024, 1, 5));
    QVERIFY(staging.isEmpty());
    // Confirming moves nothing, since the total already moved when the item was staged.
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), before);

    QSqlQuery q = db().exec(select);
    QVERIFY(q.next());
    // Expected values that parse as Money are compared as Money, so a stored number's text form
    // does not matter; the rest are compared as text.
    for (int i = 0; i < expected.size(); ++i) {
        const QVariant v = q.value(i);
        const auto asMoney = Money::parse(expected[i]);
        if (asMoney && expected[i] != QLatin1String("N1"))
            QCOMPARE(Money::fromVariant(v), *asMoney);
        else
            QCOMPARE(v.toString(), expected[i]);
    }
    // Exactly one line row was written.
    QVERIFY(!q.next());

    // The confirmed lines are the document's pending lines, with the total.
    PendingLines lines(db(), kind, QStringLiteral("admin"));
    // PendingLines for the same kind and operator sees the confirmed line with quantity total 3.
    QCOMPARE(lines.count(QStringLiteral("N1")), 1);
    QCOMPARE(lines.quantityTotal(QStringLiteral("N1")), Quantity(3));
}

void TestStockStaging::cancelAndDeclineGivesTheTotalBack()
{
    ItemStaging staging(db(), QStringLiteral("admin"), DocumentKind::PurchaseReceipt);
    staging.stage(StagedItem::priced(QStringLiteral("G1"), 1, 5));
    // Receipt sign +1: 10 + 5 = 15.
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), Quantity(15));
    QVERIFY(staging.discard());
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), Quantity(10));
    QVERIFY(staging.isEmpty());
}

void TestStockStaging::confirmThenDeleteLineGivesTheTotalBack()
{
    ItemStaging staging(db(), QStringLiteral("admin"), DocumentKind::PurchaseReceipt);
    staging.stage(StagedItem::priced(QStringLiteral("G1"), 1, 5));
    staging.commitTo(QStringLiteral("CJ1"));
    PendingLines lines(db(), DocumentKind::PurchaseReceipt, QStringLiteral("admin"));
    // The confirm kept the staged +5; removing the pending line gives it back, and the jhsp row is
    // gone.
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), Quantity(15));
    lines.remove(lines.lines(QStringLiteral("CJ1")).value(0).id);
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), Quantity(10));
    QCOMPARE(count(db(), QStringLiteral("jhsp")), 0);
}

void TestStockStaging::failedConfirmKeepsTheStaging()
{
    ItemStaging staging(db(), QStringLiteral("admin"), DocumentKind::PurchaseReceipt);
    staging.stage(StagedItem::priced(QStringLiteral("G1"), 1, 5));
    // Without jhsp the confirm's write has nowhere to go and must throw.
    db().exec(QStringLiteral("DROP TABLE jhsp"));
    try {
        staging.commitTo(QStringLiteral("CJ1"));
        // Reached only if commitTo returns normally; the catch checks the engine's error message.
        QFAIL("the confirm must fail without its line table");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), QStringLiteral("保存失败！"));
    }
    // After the failed confirm the row is still staged and the +5 still applied, so a later
    // confirm or discard still has the row to act on.
    QCOMPARE(staging.count(), 1);
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), Quantity(15));
}

void TestStockStaging::failedPickStagesNothing()
{
    // A pick whose staging write fails moves no goods total.
    db().exec(QStringLiteral("DROP TABLE tempspxf"));
    ItemStaging staging(db(), QStringLiteral("admin"), DocumentKind::Sale);
    try {
        staging.stage(StagedItem::priced(QStringLiteral("G1"), 1, 5));
        QFAIL("the pick must fail");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), QStringLiteral("保存失败！"));
    }
    // The sale's −5 did not survive the failed staging write, so G1 stays at 10.
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), Quantity(10));
}

void TestStockStaging::newGoodsStagedAndCommittedAtOnce()
{
    ItemStaging staging(db(), QStringLiteral("admin"), DocumentKind::PurchaseReceipt);
    // A row left by an earlier picker of this operator goes along.
    staging.stage(StagedItem::priced(QStringLiteral("G1"), 1, 1));
    // G2 is staged at price 4 and quantity 2, then both rows go to CJ7: two lines totalling 1 × 1
    // + 4 × 2 = 9, and G2 moves from 0 to 2.
    staging.stageAndCommit(StagedItem::priced(QStringLiteral("G2"), 4, 2), QStringLiteral("CJ7"));
    QVERIFY(staging.isEmpty());
    PendingLines lines(db(), DocumentKind::PurchaseReceipt, QStringLiteral("admin"));
    QCOMPARE(lines.count(QStringLiteral("CJ7")), 2);
    QCOMPARE(lines.total(QStringLiteral("CJ7")), Money(9));
    QCOMPARE(goodsTotal(db(), QStringLiteral("G2")), Quantity(2));
}

QTEST_GUILESS_MAIN(TestStockStaging)
#include "tst_stockstaging.moc"

/*
 * Exercises PendingLines over lines put in place through ItemStaging by the pick helper, each test
 * on a fresh TestDb with goods G1 and G2 at a total of 10. A line counts as pending only while its
 * number has no saved header of the right kind; the tests insert headers by raw SQL to move lines
 * out of that state. The checks pair what PendingLines reports (lines, count, total, countListed)
 * with the goods totals, which change, rekey and discard must keep in step with the lines.
 */
#include "engine/db/database.h"
#include "engine/errors.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/pendinglines.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// Registers DocumentKind as a metatype so it can serve as a QTest data column.
Q_DECLARE_METATYPE(lcjxc::DocumentKind)

// Pending lines: stored under the pending number before the header exists,
// changed and removed with the goods total, re-keyed on a date change and
// discarded at close; lines of saved documents are never touched.
class TestStockPending : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void changeMovesTheTotalByTheDifference_data();
    void changeMovesTheTotalByTheDifference();
    void dateChangeRekeysTheLines();
    void discardGivesTheTotalsBack();
    void savedDocumentsAreLeftAlone();
    void heldSaleAndPendingLendingAreOpen();

private:
    QList<qint64> pick(DocumentKind kind, const QString &number, const QString &goods, Quantity quantity, Money price = 1);
    std::unique_ptr<TestDb> m_t;
    Database &db() { return m_t->db(); }
};

void TestStockPending::init()
{
    m_t = std::make_unique<TestDb>();
    addGoods(db(), QStringLiteral("G1"), 10);
    addGoods(db(), QStringLiteral("G2"), 10);
}

void TestStockPending::cleanup() { m_t.reset(); }

// Stages one priced item as operator admin and commits it under the given number on a fixed date,
// returning the ids of the committed lines; each call uses its own ItemStaging, so repeated calls
// under one number add lines side by side.
QList<qint64> TestStockPending::pick(DocumentKind kind, const QString &number, const QString &goods, Quantity quantity,
                                     Money price)
{
    ItemStaging staging(db(), QStringLiteral("admin"), kind);
    staging.stage(StagedItem::priced(goods, price, quantity));
    return staging.commitTo(number, QDate(2024, 1, 5));
}

// Picking 5 of G1 moves its total of 10 by kind: a receipt raises it to 15, a sale, loss or
// lending lowers it to 5, a transfer leaves it at 10. Changing the line to 3 moves the total by
// the difference of 2 against the pick, so 15 − 2 = 13 for the receipt and 5 + 2 = 7 for a sale.
void TestStockPending::changeMovesTheTotalByTheDifference_data()
{
    QTest::addColumn<DocumentKind>("kind");
    QTest::addColumn<QString>("totalAfterPick");
    QTest::addColumn<QString>("totalAfterChange");
    QTest::newRow("receipt line 5 to 3 lowers by 2") << DocumentKind::PurchaseReceipt << "15" << "13";
    QTest::newRow("sale line 5 to 3 raises by 2") << DocumentKind::Sale << "5" << "7";
    QTest::newRow("loss line 5 to 3 raises by 2") << DocumentKind::Loss << "5" << "7";
    QTest::newRow("transfer line moves nothing") << DocumentKind::Transfer << "10" << "10";
    QTest::newRow("lending line 5 to 3 raises by 2") << DocumentKind::Lending << "5" << "7";
}

void TestStockPending::changeMovesTheTotalByTheDifference()
{
    QFETCH(DocumentKind, kind);
    QFETCH(QString, totalAfterPick);
    QFETCH(QString, totalAfterChange);
    pick(kind, QStringLiteral("N1"), QStringLiteral("G1"), 5, 10);
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), *Money::parse(totalAfterPick));
    PendingLines lines(db(), kind, QStringLiteral("admin"));
    // value(0) gives a default line when none came back, so the quantity check below fails instead
    // of crashing.
    PendingLine line = lines.lines(QStringLiteral("N1")).value(0);
    QCOMPARE(line.quantity, Quantity(5));
    // Price and amount change along with the quantity, but only the quantity bears on the goods
    // total.
    line.quantity = 3;
    line.price = 9;
    line.amount = 27;
    lines.change(line);
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), *Money::parse(totalAfterChange));
    QCOMPARE(lines.lines(QStringLiteral("N1")).value(0).quantity, Quantity(3));
    QCOMPARE(lines.quantityTotal(QStringLiteral("N1")), Quantity(3));
}

void TestStockPending::dateChangeRekeysTheLines()
{
    // The two numbers differ only in their date part.
    const QString today = QStringLiteral("CJ240105010001");
    const QString yesterday = QStringLiteral("CJ240104010001");
    QList<qint64> mine = pick(DocumentKind::PurchaseReceipt, today, QStringLiteral("G1"), 2, 10);
    mine += pick(DocumentKind::PurchaseReceipt, today, QStringLiteral("G2"), m("1.5"), 4);
    // Another window of the same operator has a line under the same number.
    const QList<qint64> theirs = pick(DocumentKind::PurchaseReceipt, today, QStringLiteral("G1"), 1, 3);
    QCOMPARE(mine.size(), 2);
    PendingLines lines(db(), DocumentKind::PurchaseReceipt, QStringLiteral("admin"));
    // Today's total is the sum of the line amounts: 2 × 10 + 1.5 × 4 + 1 × 3 = 20 + 6 + 3 = 29.
    QCOMPARE(lines.total(today), Money(29));
    // countListed counts only lines that are both under the number and among the given ids.
    QCOMPARE(lines.countListed(today, mine + theirs), 3);

    // rekey moves only the listed ids, so the other window's line under the same number stays
    // where it was; it returns how many it moved.
    QCOMPARE(lines.rekey(mine, today, yesterday), 2);
    QCOMPARE(lines.count(today), 1);
    QCOMPARE(lines.lines(today).value(0).id, theirs.value(0));
    QCOMPARE(lines.count(yesterday), 2);
    // After the move yesterday's number holds 20 + 6 = 26.
    QCOMPARE(lines.total(yesterday), Money(26));
    QCOMPARE(lines.countListed(today, mine), 0);
    QCOMPARE(lines.countListed(yesterday, mine), 2);
    // Re-keying leaves the goods totals as the picks set them: G1 is 10 + 2 + 1 = 13 and G2 is 10
    // + 1.5 = 11.5.
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), Quantity(13));
    QCOMPARE(goodsTotal(db(), QStringLiteral("G2")), m("11.5"));
}

void TestStockPending::discardGivesTheTotalsBack()
{
    pick(DocumentKind::Sale, QStringLiteral("XS1"), QStringLiteral("G1"), 4);
    pick(DocumentKind::Sale, QStringLiteral("XS1"), QStringLiteral("G2"), m("0.25"));
    pick(DocumentKind::Sale, QStringLiteral("XS2"), QStringLiteral("G1"), 1);
    // Both sales lower G1: 10 − 4 − 1 = 5.
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), Quantity(5));
    PendingLines lines(db(), DocumentKind::Sale, QStringLiteral("admin"));
    // Discarding XS1 gives back its 4 of G1 and 0.25 of G2 and leaves XS2's line and its 1 of G1
    // in place.
    QVERIFY(lines.discard(QStringLiteral("XS1")));
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), Quantity(9));
    QCOMPARE(goodsTotal(db(), QStringLiteral("G2")), Quantity(10));
    QCOMPARE(lines.count(QStringLiteral("XS1")), 0);
    QCOMPARE(lines.count(QStringLiteral("XS2")), 1);
}

void TestStockPending::savedDocumentsAreLeftAlone()
{
    // The receipt pick raises G1 to 15, and the jhd insert then gives CJ9 a saved header.
    pick(DocumentKind::PurchaseReceipt, QStringLiteral("CJ9"), QStringLiteral("G1"), 5);
    db().exec(QStringLiteral("INSERT INTO jhd (id, jhrq, czy) VALUES ('CJ9', '2024-01-05', 'admin')"));
    PendingLines lines(db(), DocumentKind::PurchaseReceipt, QStringLiteral("admin"));
    // Once its header is saved, the line is no longer counted as pending.
    QCOMPARE(lines.count(QStringLiteral("CJ9")), 0);
    const qint64 savedLine = db().scalar(QStringLiteral("SELECT id FROM jhsp")).toLongLong();

    // Neither rekey nor either form of discard touches the saved line: rekey returns 0, the line
    // stays under CJ9 and the total stays 15, even though discard by number still returns true.
    QCOMPARE(lines.rekey({savedLine}, QStringLiteral("CJ9"), QStringLiteral("CJ10")), 0);
    QVERIFY(lines.discard(QStringLiteral("CJ9")));
    lines.discard(QList<qint64>{savedLine});
    QCOMPARE(db().scalar(QStringLiteral("SELECT jhid FROM jhsp")).toString(), QStringLiteral("CJ9"));
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), Quantity(15));

    // A line built by hand with the saved line's id; change and remove must refuse it by that id,
    // each with its own message.
    PendingLine line{savedLine, QStringLiteral("G1"), 1, 1, 1, {}};
    try {
        lines.change(line);
        QFAIL("a saved line must not change");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), QStringLiteral("保存失败！"));
    }
    try {
        lines.remove(savedLine);
        QFAIL("a saved line must not be removed");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), QStringLiteral("删除失败！"));
    }
    // Both refusals leave the line in place and the total at 15.
    QCOMPARE(count(db(), QStringLiteral("jhsp")), 1);
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), Quantity(15));
}

void TestStockPending::heldSaleAndPendingLendingAreOpen()
{
    pick(DocumentKind::Sale, QStringLiteral("XS1"), QStringLiteral("G1"), 2);
    pick(DocumentKind::Sale, QStringLiteral("XS2"), QStringLiteral("G1"), 3);
    // XS1 is held at the point of sale (customer 0), XS2 a saved sale.
    db().exec(QStringLiteral("INSERT INTO lsxsd (id, xsrq, czy) VALUES ('XS1', '2024-01-05', 'admin')"));
    db().exec(QStringLiteral("INSERT INTO lsxsd (id, kh, xsrq, czy) VALUES ('XS2', 11, '2024-01-05', 'admin')"));
    PendingLines sales(db(), DocumentKind::Sale, QStringLiteral("admin"));
    QCOMPARE(sales.count(QStringLiteral("XS1")), 1);
    QCOMPARE(sales.count(QStringLiteral("XS2")), 0);

    pick(DocumentKind::Lending, QStringLiteral("JH1"), QStringLiteral("G2"), 4);
    PendingLines lendings(db(), DocumentKind::Lending, QStringLiteral("admin"));
    QCOMPARE(lendings.count(QStringLiteral("JH1")), 1);
    // Setting jh and khid on every jhgl row ends JH1's pending state.
    db().exec(QStringLiteral("UPDATE jhgl SET jh = 'j', khid = 11"));
    QCOMPARE(lendings.count(QStringLiteral("JH1")), 0);
}

QTEST_GUILESS_MAIN(TestStockPending)
#include "tst_stockpending.moc"

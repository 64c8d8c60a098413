/*
 * Follows a sale's lines through ItemStaging and PendingLines and checks at each step the goods
 * total that goodsTotal reads. init gives goods G a total of 10 and takes a sale number for the
 * current date. Picking lowers the total by the quantity, and changing or removing a line moves it
 * back. commitTo moves staged rows from tempspxf into lsxssp and leaves the total alone.
 * SaleLines::picked folds the rate into the price and rounds price and amount once. The remaining
 * tests check that sale staging leaves other kinds' rows alone, that login maintenance keeps
 * pending lines counted, and which texts have the lending number form.
 */
#include "engine/db/database.h"
#include "engine/documents/documentkind.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/numbering.h"
#include "engine/documents/pendinglines.h"
#include "engine/sales/salelines.h"
#include "engine/shell/loginmaintenance.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QSqlQuery>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// The lines of a sale from pick to confirm, change and removal: the goods
// total moves at each step, the staged and pending figures are the sale's
// (discount folded into the price, amounts rounded at pick time only), and
// the sale's staging stays apart from the other kinds'.
class TestSaleLines : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void pickModifyConfirmEditDelete();
    void pickRoundsPriceAndAmount_data();
    void pickRoundsPriceAndAmount();
    void otherKindsStagingIsLeftAlone();
    void loginRebuildCountsPendingSaleLines();
    void lendingNumberForm_data();
    void lendingNumberForm();

private:
    Database &db() { return m_t->db(); }
    QString op() { return m_t->context().session().czyName; }
    // Sums this operator's pending lines for m_number. It is zero once the last line is removed.
    Money due() { return PendingLines(db(), DocumentKind::Sale, op()).total(m_number); }

    std::unique_ptr<TestDb> m_t;
    QString m_number;
};

void TestSaleLines::init()
{
    m_t = std::make_unique<TestDb>();
    addGoods(db(), QStringLiteral("G"), 10);
    const int warehouse = addWarehouse(db(), QStringLiteral("一号仓"));
    setStockRow(db(), QStringLiteral("G"), warehouse, 10, 5);
    // A fresh sale number for each test. commitTo attaches lines to it and due() sums them.
    m_number = DocumentNumbering::next(db(), NumberKind::XS, QDate::currentDate(), m_t->context().session().czyCode);
}

void TestSaleLines::cleanup() { m_t.reset(); }

void TestSaleLines::pickModifyConfirmEditDelete()
{
    ItemStaging staging(db(), op(), DocumentKind::Sale);
    // Pick 5 at 10, rate 1.
    const qint64 row = staging.stage(SaleLines::picked(QStringLiteral("G"), 10, 1, 5));
    QCOMPARE(goodsTotal(db(), QStringLiteral("G")), Money(5));
    QList<StagedItem> items = staging.items();
    QCOMPARE(items.size(), 1);
    QCOMPARE(items[0].price, Money(10));
    QCOMPARE(items[0].quantity, Money(5));
    QCOMPARE(items[0].amount, Money(50));
    QCOMPARE(db().scalar(QStringLiteral("SELECT djlx FROM tempspxf WHERE id = ?"), {row}).toString(), QStringLiteral("XS"));

    // Modify it to 3.
    StagedItem changed = SaleLines::picked(QStringLiteral("G"), 10, 1, 3);
    changed.id = row;
    // Changing the staged quantity from 5 to 3 gives 2 back: 5 + 2 = 7.
    staging.change(changed);
    QCOMPARE(goodsTotal(db(), QStringLiteral("G")), Money(7));
    QCOMPARE(staging.items()[0].amount, Money(30));

    // Confirm.
    const QList<qint64> lines = staging.commitTo(m_number);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(count(db(), QStringLiteral("tempspxf")), 0);
    QSqlQuery q = db().exec(QStringLiteral("SELECT sl, zhje, zje, dzl FROM lsxssp WHERE id = ?"), {lines[0]});
    QVERIFY(q.next());
    QCOMPARE(Money::fromVariant(q.value(0)), Money(3));
    QCOMPARE(Money::fromVariant(q.value(1)), Money(30));
    QCOMPARE(Money::fromVariant(q.value(2)), Money(30));
    QCOMPARE(Money::fromVariant(q.value(3)), Money(1));
    QCOMPARE(due(), Money(30));
    QCOMPARE(goodsTotal(db(), QStringLiteral("G")), Money(7));

    // Edit the line to 5 at price 8, rate 0.9 (the window's figures: dj =
    // rate × price, amount = quantity × rate × price, unrounded).
    PendingLines pending(db(), DocumentKind::Sale, op());
    // Worked numbers: the price is 0.9 × 8 = 7.2 and the amount is 5 × 7.2 = 36. Raising the
    // quantity from 3 to 5 takes 2 more from the total, leaving 5.
    PendingLine line{lines[0], QStringLiteral("G"), m("0.9") * Money(8), Money(5), Money(5) * m("0.9") * Money(8), {}};
    pending.change(line);
    QCOMPARE(goodsTotal(db(), QStringLiteral("G")), Money(5));
    q = db().exec(QStringLiteral("SELECT dj, zje, zhje FROM lsxssp WHERE id = ?"), {lines[0]});
    QVERIFY(q.next());
    QCOMPARE(Money::fromVariant(q.value(0)), m("7.2"));
    QCOMPARE(Money::fromVariant(q.value(1)), Money(36));
    QCOMPARE(Money::fromVariant(q.value(2)), Money(36));

    // Delete the line.
    pending.remove(lines[0]);
    QCOMPARE(goodsTotal(db(), QStringLiteral("G")), Money(10));
    QCOMPARE(count(db(), QStringLiteral("lsxssp")), 0);
    QCOMPARE(due(), Money(0));
}

void TestSaleLines::pickRoundsPriceAndAmount_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("dj");
    QTest::addColumn<QString>("zje");
    // 10.004 rounds to 10.00 for dj, while 3 × 10.004 = 30.012 rounds to 30.01. Multiplying the
    // rounded price would give 30.00.
    QTest::newRow("amount from the unrounded price") << "10.004" << "1" << "3" << "10.00" << "30.01";
    // 10.005 is a tie, and it rounds down to the even 10.00.
    QTest::newRow("half to even") << "10.005" << "1" << "1" << "10.00" << "10.00";
    // 12.5 × 0.85 = 10.625 rounds to 10.62, and 2 × 10.625 = 21.25 needs no rounding.
    QTest::newRow("rate folded into the price") << "12.5" << "0.85" << "2" << "10.62" << "21.25";
}

void TestSaleLines::pickRoundsPriceAndAmount()
{
    QFETCH(QString, price);
    QFETCH(QString, rate);
    QFETCH(QString, quantity);
    QFETCH(QString, dj);
    QFETCH(QString, zje);
    const auto v = [](const QString &t) { return Money::of(t.toUtf8().constData()); };

    ItemStaging staging(db(), op(), DocumentKind::Sale);
    staging.stage(SaleLines::picked(QStringLiteral("G"), v(price), v(rate), v(quantity)));
    const StagedItem staged = staging.items().value(0);
    QCOMPARE(staged.price, v(dj));
    QCOMPARE(staged.amount, v(zje));
    // With the rate already in the price, the staged rate reads 1.
    QCOMPARE(staged.rate, Money(1));

    // The confirm copies the staged amounts unchanged.
    const QList<qint64> lines = staging.commitTo(m_number);
    QSqlQuery q = db().exec(QStringLiteral("SELECT dj, zje, zhje FROM lsxssp WHERE id = ?"), {lines.value(0)});
    QVERIFY(q.next());
    QCOMPARE(Money::fromVariant(q.value(0)), v(dj));
    QCOMPARE(Money::fromVariant(q.value(1)), v(zje));
    QCOMPARE(Money::fromVariant(q.value(2)), v(zje));
}

void TestSaleLines::otherKindsStagingIsLeftAlone()
{
    ItemStaging receipt(db(), op(), DocumentKind::PurchaseReceipt);
    // A receipt line of 2 at price 4 raises the total from 10 to 12, the opposite direction to a
    // sale pick.
    receipt.stage(StagedItem::priced(QStringLiteral("G"), 4, 2));
    QCOMPARE(goodsTotal(db(), QStringLiteral("G")), Money(12));

    ItemStaging sale(db(), op(), DocumentKind::Sale);
    // The sale staging adopts no left row, because the receipt's staged row is not taken over.
    QCOMPARE(sale.adoptLeftRows(), 0);
    sale.stage(SaleLines::picked(QStringLiteral("G"), 10, 1, 1));
    QCOMPARE(sale.items().size(), 1);
    sale.commitTo(m_number);
    QCOMPARE(count(db(), QStringLiteral("lsxssp")), 1);
    // discard reports success after the sale's own commit. The CJ row stays staged, and the total
    // reads 12 − 1 = 11.
    QVERIFY(sale.discard());
    // The purchase row is still staged and its goods total kept.
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM tempspxf WHERE djlx = 'CJ'")).toInt(), 1);
    QCOMPARE(goodsTotal(db(), QStringLiteral("G")), Money(11));
}

void TestSaleLines::loginRebuildCountsPendingSaleLines()
{
    ItemStaging staging(db(), op(), DocumentKind::Sale);
    staging.stage(SaleLines::picked(QStringLiteral("G"), 10, 1, 5));
    const QList<qint64> lines = staging.commitTo(m_number);
    // Maintenance returns no message, and the committed line of 5 is still counted, so the total
    // stays 5.
    QCOMPARE(LoginMaintenance::run(db(), op()), QString());
    QCOMPARE(goodsTotal(db(), QStringLiteral("G")), Money(5));
    // The close question answered No.
    PendingLines(db(), DocumentKind::Sale, op()).discard(lines);
    QCOMPARE(goodsTotal(db(), QStringLiteral("G")),
             Money::fromVariant(db().scalar(QStringLiteral("SELECT sum(sl) FROM kc WHERE spid = 'G'"))));
}

void TestSaleLines::lendingNumberForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("lending");
    // The accepted texts here are 14 code points after trimming and start with JH. Any two
    // characters, letters included, may fill the code place after the date.
    QTest::newRow("lending number") << "JH240501010001" << true;
    // The inner blank survives trimming and makes the text fail.
    QTest::newRow("with blanks") << " JH24050101 0001 " << false;
    QTest::newRow("trimmed") << " JH240501ab0001 " << true;
    QTest::newRow("sale number") << "XS240501010001" << false;
    QTest::newRow("short") << "JH24050101001" << false;
    // The length counts code points, not UTF-16 units. An emoji plus "a" fills the two code
    // places, while the emoji alone leaves the text one short.
    QTest::newRow("code of a pair and a letter") << QStringLiteral("JH240501\U0001F600a0001") << true;
    QTest::newRow("code of one pair") << QStringLiteral("JH240501\U0001F6000001") << false;
    // A line break or an unpaired surrogate in the code place is refused even though the count
    // would fit.
    QTest::newRow("line break in the code") << QStringLiteral("JH240501\na0001") << false;
    QTest::newRow("lone surrogate in the code") << (QStringLiteral("JH240501a") + QChar(0xD800) + QStringLiteral("0001")) << false;
    QTest::newRow("reference") << "K-778" << false;
    QTest::newRow("empty") << "" << false;
}

void TestSaleLines::lendingNumberForm()
{
    QFETCH(QString, text);
    QFETCH(bool, lending);
    QCOMPARE(DocumentNumbering::hasLendingForm(text), lending);
}

QTEST_GUILESS_MAIN(TestSaleLines)
#include "tst_salelines.moc"

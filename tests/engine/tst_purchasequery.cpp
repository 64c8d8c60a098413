/*
 * Checks PurchaseQuery's lists against the receipts, suppliers and goods that PurchaseQueryFixture
 * writes in init. Its numbers r1 and r2 and the id supplier2 are kept in m_f. Most searches use
 * the period March, which ends on the fixture's Today. Receipt searches, goods summaries,
 * per-goods lines and document filters are compared row by row in query order. Returns are added
 * through saveReturnOf, and one test also writes a journal row by hand.
 */
#include "engine/db/database.h"
#include "engine/documents/numbering.h"
#include "engine/purchase/purchasequery.h"
#include "dbchecks.h"
#include "purchasequeryfixture.h"
#include "testdb.h"

#include <QSqlRecord>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

// Adds the field of every row as Money; an empty list yields a default Money, which the data rows
// expect as "0".
Money sum(const QList<QVariantMap> &rows, const QString &field)
{
    Money total;
    for (const QVariantMap &r : rows)
        total += Money::fromVariant(r.value(field));
    return total;
}

// The period ends on the fixture's Today and begins one month earlier, as defaultPeriod checks.
const PurchasePeriod March = PurchasePeriod::endingOn(PurchaseQueryFixture::Today);

} // namespace

// The lists of the purchase document query and the return history over
// saved receipts and returns: which documents a search text and a period
// find, the goods the supplier text chooses for the summary, the lines of one
// goods, and the advanced conditions.
class TestPurchaseQuery : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void defaultPeriod_data();
    void defaultPeriod();
    void receiptSearch_data();
    void receiptSearch();
    void summaryChoosesGoodsBySupplier();
    void goodsLinesFollowTheLinesSupplier();
    void advancedConditions_data();
    void advancedConditions();
    void documentLinesByKind();
    void returnHistory();

private:
    Database &db() { return m_t->db(); }
    const Session &session() { return m_t->context().session(); }
    // Saves a return of the whole receipt dated the fixture's Today and gives back the return's
    // number.
    QString saveReturnOf(const QString &receipt, Money refund);

    std::unique_ptr<TestDb> m_t;
    PurchaseQueryFixture m_f;
};

void TestPurchaseQuery::init()
{
    m_t = std::make_unique<TestDb>();
    // Writes the fixture's documents into the fresh database and keeps their numbers and ids in
    // m_f.
    m_f = PurchaseQueryFixture::write(db(), session());
}

void TestPurchaseQuery::cleanup() { m_t.reset(); }

QString TestPurchaseQuery::saveReturnOf(const QString &receipt, Money refund)
{
    return PurchaseQueryFixture::returnWhole(db(), session(), PurchaseQueryFixture::Today, receipt, refund);
}

void TestPurchaseQuery::defaultPeriod_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("from");
    // From is the same day one month back, clamped to that month's last day: 31 March gives 28
    // February, or 29 in 2024, and 10 January gives 10 December of the previous year.
    QTest::newRow("31 March to the last day of February") << QDate(2026, 3, 31) << QDate(2026, 2, 28);
    QTest::newRow("leap year") << QDate(2024, 3, 31) << QDate(2024, 2, 29);
    QTest::newRow("same day of the month") << QDate(2026, 3, 15) << QDate(2026, 2, 15);
    QTest::newRow("across the year") << QDate(2026, 1, 10) << QDate(2025, 12, 10);
}

void TestPurchaseQuery::defaultPeriod()
{
    QFETCH(QDate, today);
    QFETCH(QDate, from);
    const PurchasePeriod p = PurchasePeriod::endingOn(today);
    QCOMPARE(p.from, from);
    QCOMPARE(p.to, today);
}

void TestPurchaseQuery::receiptSearch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found"); // r1, r2 in list order
    QTest::addColumn<QString>("payable");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("owed");
    QTest::addColumn<QString>("discount");

    // r1 brings payable 80, paid 50, owed 30 and discount 0, and r2 brings 25, 25, 0 and 5, so the
    // sums are 105, 75, 30 and 5.
    QTest::newRow("empty: both of the period, newest first") << "" << QStringList{"r2", "r1"} << "105" << "75" << "30" << "5";
    QTest::newRow("supplier name") << "汇林" << QStringList{"r1"} << "80" << "50" << "30" << "0";
    // Lower-case initials still find r2's supplier.
    QTest::newRow("initials in lower case") << "bhz" << QStringList{"r2"} << "25" << "25" << "0" << "5";
    // The underscore is not taken as a wildcard, so it finds nothing.
    QTest::newRow("underscore matches itself") << "_" << QStringList{} << "0" << "0" << "0" << "0";
    QTest::newRow("nothing") << "NOTHING" << QStringList{} << "0" << "0" << "0" << "0";
}

void TestPurchaseQuery::receiptSearch()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    QStringList numbers;
    for (const QString &which : found)
        numbers << (which == QLatin1String("r1") ? m_f.r1 : m_f.r2);
    const auto rows = rowsOf(PurchaseQuery::receipts(db(), text, March).all(db()));
    QCOMPARE(column(rows, QStringLiteral("id")), numbers);
    QTEST(sum(rows, QStringLiteral("yfje")).toPlain(), "payable");
    QTEST(sum(rows, QStringLiteral("sfje")).toPlain(), "paid");
    QTEST(sum(rows, QStringLiteral("qkje")).toPlain(), "owed");
    QTEST(sum(rows, QStringLiteral("yhje")).toPlain(), "discount");
    for (const QVariantMap &r : rows)
        QCOMPARE(r.value(QStringLiteral("lx")).toString(), QStringLiteral("采购进货"));
    // The joined supplier, warehouse, handler and date are checked only when r1 alone is found.
    if (found == QStringList{QStringLiteral("r1")}) {
        QCOMPARE(rows[0].value(QStringLiteral("ghsmc")).toString(), QStringLiteral("汇林"));
        QCOMPARE(rows[0].value(QStringLiteral("ckmc")).toString(), QStringLiteral("仓_1"));
        QCOMPARE(rows[0].value(QStringLiteral("ygmc")).toString(), QStringLiteral("张三"));
        QCOMPARE(rows[0].value(QStringLiteral("rq")).toString(), QStringLiteral("2026-03-10"));
    }
}

void TestPurchaseQuery::summaryChoosesGoodsBySupplier()
{
    // "汇林" chooses A and B; every receipt line of them counts, R2's of the
    // other supplier too, R3's not (before the period).
    const auto rows = rowsOf(PurchaseQuery::goodsSummary(db(), PurchaseJournal::Receipts, {QStringLiteral("汇林"), March, {}, {}}).all(db()));
    // The rows are ordered by spid. A's quantity is 15, which is 10 on r1 plus 5 on r2, and its je
    // is 80, which is r1's 50 plus r2's 30.
    QCOMPARE(column(rows, QStringLiteral("spid")), (QStringList{"A", "B"}));
    QCOMPARE(Money::fromVariant(rows[0].value(QStringLiteral("sl"))), Money(15));
    QCOMPARE(Money::fromVariant(rows[0].value(QStringLiteral("je"))), Money(80));
    QCOMPARE(Money::fromVariant(rows[1].value(QStringLiteral("sl"))), Money(4));
    QCOMPARE(Money::fromVariant(rows[1].value(QStringLiteral("je"))), Money(30));
    QCOMPARE(rows[0].value(QStringLiteral("spmc")).toString(), QStringLiteral("商品A"));
    // The goods total: 10 + 5 + 1.
    QCOMPARE(Money::fromVariant(rows[0].value(QStringLiteral("kc"))), Money(16));

    const auto detail = rowsOf(PurchaseQuery::journalLines(db(), PurchaseJournal::Receipts, {QStringLiteral("汇林"), March, {}, {}}).all(db()));
    // r1's A and B lines and r2's A line: 80 from r1 plus 30 from r2's A line gives 110.
    QCOMPARE(detail.size(), 3);
    QCOMPARE(detail[0].value(QStringLiteral("djh")).toString(), m_f.r2); // newest first
    QCOMPARE(sum(detail, QStringLiteral("zje")), Money(110));

    // "百货站" chooses A alone.
    const auto other = rowsOf(PurchaseQuery::goodsSummary(db(), PurchaseJournal::Receipts, {QStringLiteral("百货站"), March, {}, {}}).all(db()));
    QCOMPARE(column(other, QStringLiteral("spid")), QStringList{"A"});
    // A number matches receipts but chooses no goods.
    QVERIFY(rowsOf(PurchaseQuery::goodsSummary(db(), PurchaseJournal::Receipts, {m_f.r1, March, {}, {}}).all(db())).isEmpty());
}

void TestPurchaseQuery::goodsLinesFollowTheLinesSupplier()
{
    // With a supplier text, only the lines whose own supplier matches are returned, so r2's A line
    // is left out; ywf carries that supplier's name.
    const auto rows = rowsOf(PurchaseQuery::goodsLines(db(), PurchaseJournal::Receipts, QStringLiteral("A"), QStringLiteral("汇林"), March));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].value(QStringLiteral("djh")).toString(), m_f.r1);
    QCOMPARE(Money::fromVariant(rows[0].value(QStringLiteral("sl"))), Money(10));
    QCOMPARE(Money::fromVariant(rows[0].value(QStringLiteral("zje"))), Money(50));
    QCOMPARE(rows[0].value(QStringLiteral("ywf")).toString(), QStringLiteral("汇林"));

    // Without a supplier text, every A line of the period is returned, newest first.
    const auto all = rowsOf(PurchaseQuery::goodsLines(db(), PurchaseJournal::Receipts, QStringLiteral("A"), QString(), March));
    QCOMPARE(column(all, QStringLiteral("djh")), (QStringList{m_f.r2, m_f.r1}));
}

void TestPurchaseQuery::advancedConditions_data()
{
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<QString>("operatorName");
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<QString>("summary"); // spid:sl,...

    // The warehouse is compared as a whole value, so "仓_1" does not also match "仓A1".
    QTest::newRow("warehouse with an underscore is compared exactly") << "" << "仓_1" << "" << QStringList{"r1"} << "A:10,B:4";
    QTest::newRow("other warehouse") << "" << "仓A1" << "" << QStringList{"r2"} << "A:5";
    // documents takes the supplier id, but the summary is run with an empty supplier text (see
    // below), so it lists all goods.
    QTest::newRow("supplier by id") << "id2" << "" << "" << QStringList{"r2"} << "A:15,B:4";
    QTest::newRow("operator") << "" << "" << "admin" << QStringList{"r2", "r1"} << "A:15,B:4";
    QTest::newRow("another operator") << "" << "" << "李四" << QStringList{} << "";
    // "%" is matched as a literal character and finds nothing.
    QTest::newRow("percent in the supplier text") << "%" << "" << "" << QStringList{} << "";
}

void TestPurchaseQuery::advancedConditions()
{
    QFETCH(QString, supplier);
    QFETCH(QString, warehouse);
    QFETCH(QString, operatorName);
    QFETCH(QStringList, found);
    QFETCH(QString, summary);
    // supplier2's id is known only after init, so the placeholder is replaced here.
    if (supplier == QLatin1String("id2"))
        supplier = QString::number(m_f.supplier2);

    QStringList numbers;
    for (const QString &which : found)
        numbers << (which == QLatin1String("r1") ? m_f.r1 : m_f.r2);
    const DocumentFilter filter{supplier, March, warehouse, operatorName};
    QCOMPARE(column(rowsOf(PurchaseQuery::documents(db(), PurchaseJournal::Receipts, filter).all(db())), QStringLiteral("id")), numbers);

    // The summary's supplier text matches names and initials only.
    const JournalFilter journal{supplier == QString::number(m_f.supplier2) ? QString() : supplier, March, warehouse,
                                operatorName};
    // Each summary row becomes "spid:sl", for example "A:15", so it can be compared with the data
    // row's text.
    QStringList got;
    for (const QVariantMap &r : rowsOf(PurchaseQuery::goodsSummary(db(), PurchaseJournal::Receipts, journal).all(db())))
        got << r.value(QStringLiteral("spid")).toString() + u':' + Money::fromVariant(r.value(QStringLiteral("sl"))).toPlain();
    QCOMPARE(got.join(u','), summary);
}

void TestPurchaseQuery::documentLinesByKind()
{
    const auto receipt = rowsOf(PurchaseQuery::documentLines(db(), m_f.r1));
    QCOMPARE(column(receipt, QStringLiteral("spid")), (QStringList{"A", "B"}));
    QCOMPARE(sum(receipt, QStringLiteral("zje")), Money(80));
    // dw is the unit of the goods on the line.
    QCOMPARE(receipt[1].value(QStringLiteral("dw")).toString(), QStringLiteral("个"));

    // A return of r2 with a refund of 10.
    const QString ct = saveReturnOf(m_f.r2, Money(10));
    const auto ret = rowsOf(PurchaseQuery::documentLines(db(), ct));
    QCOMPARE(column(ret, QStringLiteral("spid")), QStringList{"A"});
    QCOMPARE(Money::fromVariant(ret[0].value(QStringLiteral("sl"))), Money(5)); // lines stay positive
}

void TestPurchaseQuery::returnHistory()
{
    // A return of R1 (80) with a refund of 60, and goods C returned without
    // ever being received.
    const QString ct = saveReturnOf(m_f.r1, Money(60));
    const auto rows = rowsOf(PurchaseQuery::returns(db(), QString(), March).all(db()));
    QCOMPARE(column(rows, QStringLiteral("id")), QStringList{ct});
    // The history shows the return with negative amounts; owed is -80 minus -60, which is -20.
    QCOMPARE(Money::fromVariant(rows[0].value(QStringLiteral("yfje"))), Money(-80));
    QCOMPARE(Money::fromVariant(rows[0].value(QStringLiteral("sfje"))), Money(-60));
    QCOMPARE(Money::fromVariant(rows[0].value(QStringLiteral("qkje"))), Money(-20));
    QCOMPARE(Money::fromVariant(rows[0].value(QStringLiteral("yhje"))), Money(0));
    QCOMPARE(rows[0].value(QStringLiteral("lx")).toString(), QStringLiteral("采购退货"));
    // The return belongs to r1's supplier, so the other supplier's name finds nothing.
    QVERIFY(rowsOf(PurchaseQuery::returns(db(), QStringLiteral("百货站"), March).all(db())).isEmpty());

    // The journal's return rows are negative; goods C never came on a
    // receipt, so no supplier text chooses it.
    db().exec(QStringLiteral("INSERT INTO spxx (id, spmc) VALUES ('C', '商品C')"));
    db().exec(QStringLiteral("INSERT INTO tempxsph (bz, djh, kdrq, spid, spmc, sl, zje, ywf, ck, czy) "
                             "VALUES ('ct', ?, '2026-03-31', 'C', '商品C', -1, -3, '汇林', '仓_1', 'admin')"),
              {ct});
    const auto summary = rowsOf(PurchaseQuery::goodsSummary(db(), PurchaseJournal::Returns, {QString(), March, {}, {}}).all(db()));
    QCOMPARE(column(summary, QStringLiteral("spid")), (QStringList{"A", "B"}));
    // A's -10 is r1's 10 returned, and B's -30 is r1's B line of 30 returned.
    QCOMPARE(Money::fromVariant(summary[0].value(QStringLiteral("sl"))), Money(-10));
    QCOMPARE(Money::fromVariant(summary[1].value(QStringLiteral("je"))), Money(-30));
    // Lower-case initials choose the supplier for the return journal too.
    const auto lines = rowsOf(PurchaseQuery::goodsLines(db(), PurchaseJournal::Returns, QStringLiteral("B"), QStringLiteral("hl"), March));
    QCOMPARE(column(lines, QStringLiteral("djh")), QStringList{ct});

    // A supplier text that matches no supplier finds no return.
    const DocumentFilter none{QStringLiteral("没有"), March, {}, {}};
    QVERIFY(rowsOf(PurchaseQuery::documents(db(), PurchaseJournal::Returns, none).all(db())).isEmpty());
    // Supplier text and warehouse together find the one return.
    const DocumentFilter bySupplier{QStringLiteral("汇林"), March, QStringLiteral("仓_1"), {}};
    QCOMPARE(column(rowsOf(PurchaseQuery::documents(db(), PurchaseJournal::Returns, bySupplier).all(db())), QStringLiteral("id")),
             QStringList{ct});
}

QTEST_GUILESS_MAIN(TestPurchaseQuery)
#include "tst_purchasequery.moc"

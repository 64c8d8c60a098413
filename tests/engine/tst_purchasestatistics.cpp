/*
 * Tests the purchase statistics reports against a database that is rebuilt for every test. init
 * creates a fresh TestDb and writes a fixture of documents dated Day, and cleanup drops it. The
 * data-driven tests feed filter conditions to goodsLines or salesmanDocuments. They compare the
 * sorted listed numbers with the fixture numbers that numbers() looks up by short name. Other
 * tests check column order and totals, the lines behind a listed document, and what
 * DocumentReprint prints from the forms that each list supplies.
 */
#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "engine/reports/purchasestatistics.h"
#include "engine/text/moneywords.h"
#include "dbchecks.h"
#include "purchasestatisticsfixture.h"
#include "testdb.h"

#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// Registers PurchaseBusiness with the meta-type system, which addColumn<PurchaseBusiness> and
// QFETCH need before it can serve as a data column.
Q_DECLARE_METATYPE(lcjxc::PurchaseBusiness)

// The purchase statistics: the goods purchase lines and the salesman
// purchase documents of a period under each condition, their totals, the
// lines of a listed document and what a listed row re-prints.
class TestPurchaseStatistics : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void goodsLines_data();
    void goodsLines();
    void goodsLineColumnsAndTotals();
    void salesmanDocuments_data();
    void salesmanDocuments();
    void salesmanDocumentColumnsAndTotals();
    void openingRecordOfSystemHandler();
    void linesOfListedDocuments();
    void reprints();
    void settlingPaymentReprintsAmountPaid();

private:
    // Valid only between init and cleanup, while m_t holds a database.
    Database &db() { return m_t->db(); }
    // The fixture writes every document on this day, so march() covers all of them.
    static const inline QDate Day{2024, 3, 12};
    static ListPeriod march() { return {QDate(2024, 3, 1), QDate(2024, 3, 31)}; }
    // Data rows name documents by short names because the real numbers exist only after init
    // writes the fixture. Any other name passes through unchanged. The result is sorted so that it
    // compares equal to a sorted column whatever order the query returns.
    QStringList numbers(const QStringList &names) const
    {
        QStringList out;
        for (const QString &n : names)
            out << (n == "cj1" ? m_f.cj1 : n == "ct1" ? m_f.ct1 : n == "cj2" ? m_f.cj2 : n == "gf1" ? m_f.gf1 : n);
        out.sort();
        return out;
    }

    // Held by pointer so that each test starts from a new database, which cleanup releases.
    std::unique_ptr<TestDb> m_t;
    // Reassigned in every init, so the numbers it holds always belong to the current database.
    PurchaseStatisticsFixture m_f;
};

void TestPurchaseStatistics::init()
{
    m_t = std::make_unique<TestDb>();
    // The fixture needs the database above, so it is written second.
    m_f = PurchaseStatisticsFixture::write(db(), Day);
}

void TestPurchaseStatistics::cleanup() { m_t.reset(); }

// An invalid handler variant leaves the handler open, while a valid empty string chooses a handler
// that matches nothing. An empty warehouse string sets no warehouse.
void TestPurchaseStatistics::goodsLines_data()
{
    QTest::addColumn<QString>("goods");
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<QVariant>("handler");
    QTest::addColumn<PurchaseBusiness>("kind");
    QTest::addColumn<QStringList>("expected");

    // Default-constructed, so it is invalid and goodsLines sets no handler from it.
    const QVariant all;
    const auto B = PurchaseBusiness::All;
    QTest::newRow("empty goods text: every purchase line, no sale")
        << "" << "" << "" << all << B << QStringList{"cj1", "ct1", "cj2"};
    // The padded text still lists all three lines, so the goods text is trimmed before matching.
    QTest::newRow("goods initials, trimmed") << " spg " << "" << "" << all << B << QStringList{"cj1", "ct1", "cj2"};
    QTest::newRow("goods text of no goods") << "XX" << "" << "" << all << B << QStringList{};
    QTest::newRow("dialog supplier A: every name containing it")
        << "" << "A" << "" << all << B << QStringList{"cj1", "ct1", "cj2"};
    // Lower-case "ab" finds the line of supplier AB only, while "A" also finds A. Supplier text
    // therefore matches by containment regardless of case.
    QTest::newRow("dialog supplier AB") << "" << "ab" << "" << all << B << QStringList{"cj2"};
    QTest::newRow("dialog returns") << "" << "" << "" << all << PurchaseBusiness::Returns << QStringList{"ct1"};
    QTest::newRow("dialog receipts") << "" << "" << "" << all << PurchaseBusiness::Receipts
                                     << QStringList{"cj1", "cj2"};
    QTest::newRow("dialog warehouse") << "" << "" << "二号仓" << all << B << QStringList{"cj2"};
    // "张" excludes 张三's return, so the handler must match exactly, not as a prefix.
    QTest::newRow("dialog handler exactly: not 张三's")
        << "" << "" << "" << QVariant(QStringLiteral("张")) << B << QStringList{"cj1", "cj2"};
    // Unlike the invalid `all`, this sets the handler to an empty string, and no line has that
    // handler.
    QTest::newRow("no handler chosen: nothing") << "" << "" << "" << QVariant(QString()) << B << QStringList{};
}

void TestPurchaseStatistics::goodsLines()
{
    QFETCH(QString, goods);
    QFETCH(QString, supplier);
    QFETCH(QString, warehouse);
    QFETCH(QVariant, handler);
    QFETCH(PurchaseBusiness, kind);
    QFETCH(QStringList, expected);
    GoodsPurchaseFilter f;
    f.period = march();
    f.goodsText = goods;
    f.supplierText = supplier;
    if (!warehouse.isEmpty())
        f.warehouse = warehouse;
    // Only a valid variant sets f.handler. The invalid one keeps every handler.
    if (handler.isValid())
        f.handler = handler.toString();
    f.kind = kind;
    // Goods lines are identified by the document number column "djh", so a document with several
    // lines would appear once per line.
    QStringList found = column(PurchaseStatistics::goodsLines(db(), f).all(db()), "djh");
    found.sort();
    QCOMPARE(found, numbers(expected));
}

void TestPurchaseStatistics::goodsLineColumnsAndTotals()
{
    GoodsPurchaseFilter f;
    f.period = march();
    const PagedQuery q = PurchaseStatistics::goodsLines(db(), f);
    const ListRows rows = q.all(db());
    QCOMPARE(rows.fields, (QStringList{"id", "djh", "rq", "ghsmc", "spmc", "ckmc", "dw", "dj", "sl", "zje", "ggxh",
                                        "ys", "ygmc"}));
    // Return lines carry negative quantities and amounts, which the totals below net off. With
    // cj1's quantity of 10, the total of 8 gives 10 + 1 - 3, leaving 1 for cj2.
    QCOMPARE(Money::fromVariant(valueWhere(rows, m_f.ct1, "djh", "sl")), Money(-3));
    QCOMPARE(Money::fromVariant(valueWhere(rows, m_f.ct1, "djh", "zje")), Money(-15));
    QCOMPARE(valueWhere(rows, m_f.ct1, "djh", "ygmc").toString(), QStringLiteral("张三"));
    QCOMPARE(valueWhere(rows, m_f.cj2, "djh", "ghsmc").toString(), QStringLiteral("AB"));
    QCOMPARE(valueWhere(rows, m_f.cj2, "djh", "ckmc").toString(), QStringLiteral("二号仓"));
    QCOMPARE(valueWhere(rows, m_f.cj1, "djh", "rq").toString(), QStringLiteral("2024-03-12"));
    // Totals come from a separate call on the same query, not from the fetched rows.
    const ListTotals t = q.totals(db());
    QCOMPARE(t.count, 3);
    QCOMPARE(t.sum(QStringLiteral("sl")), Money(8));
    QCOMPARE(t.sum(QStringLiteral("zje")), Money(40));

    // A period after the documents lists nothing.
    f.period = {QDate(2024, 3, 13), QDate(2024, 3, 31)};
    QCOMPARE(PurchaseStatistics::goodsLines(db(), f).all(db()).rows.size(), 0);
}

// The salesman column follows the handler column above: invalid means every salesman, and an empty
// string means none.
void TestPurchaseStatistics::salesmanDocuments_data()
{
    QTest::addColumn<QVariant>("salesman");
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<PurchaseBusiness>("kind");
    QTest::addColumn<QStringList>("expected");

    const QVariant all;
    const auto B = PurchaseBusiness::All;
    QTest::newRow("every salesman") << all << "" << "" << B << QStringList{"cj1", "ct1", "cj2", "gf1"};
    QTest::newRow("salesman 张 exactly: not 张三's return")
        << QVariant(QStringLiteral("张")) << "" << "" << B << QStringList{"cj1", "cj2", "gf1"};
    QTest::newRow("salesman 张三") << QVariant(QStringLiteral("张三")) << "" << "" << B << QStringList{"ct1"};
    QTest::newRow("no salesman chosen: nothing") << QVariant(QString()) << "" << "" << B << QStringList{};
    // Payments carry no warehouse, so a warehouse condition does not drop them.
    QTest::newRow("payments whatever the warehouse")
        << all << "" << "二号仓" << PurchaseBusiness::Payments << QStringList{"gf1"};
    // 一号仓 keeps cj1 and ct1, whose goods are stored there. It also keeps the payment gf1 but drops
    // cj2 of 二号仓.
    QTest::newRow("warehouse: its receipts and returns, every payment")
        << all << "" << "一号仓" << B << QStringList{"cj1", "ct1", "gf1"};
    // "a" matches both A and AB, so all four documents list.
    QTest::newRow("supplier contained") << all << "a" << "" << B << QStringList{"cj1", "ct1", "cj2", "gf1"};
    QTest::newRow("supplier AB") << all << "AB" << "" << B << QStringList{"cj2"};
    QTest::newRow("receipts of 张") << QVariant(QStringLiteral("张")) << "" << "" << PurchaseBusiness::Receipts
                                   << QStringList{"cj1", "cj2"};
    QTest::newRow("returns") << all << "" << "" << PurchaseBusiness::Returns << QStringList{"ct1"};
}

void TestPurchaseStatistics::salesmanDocuments()
{
    QFETCH(QVariant, salesman);
    QFETCH(QString, supplier);
    QFETCH(QString, warehouse);
    QFETCH(PurchaseBusiness, kind);
    QFETCH(QStringList, expected);
    SalesmanPurchaseFilter f;
    f.period = march();
    if (salesman.isValid())
        f.salesman = salesman.toString();
    f.supplierText = supplier;
    if (!warehouse.isEmpty())
        f.warehouse = warehouse;
    f.kind = kind;
    // This list names its document number "id" rather than "djh".
    QStringList found = column(PurchaseStatistics::salesmanDocuments(db(), f).all(db()), "id");
    found.sort();
    QCOMPARE(found, numbers(expected));
}

void TestPurchaseStatistics::salesmanDocumentColumnsAndTotals()
{
    SalesmanPurchaseFilter f;
    f.period = march();
    const PagedQuery q = PurchaseStatistics::salesmanDocuments(db(), f);
    const ListRows rows = q.all(db());
    QCOMPARE(rows.fields, (QStringList{"id", "rq", "yfje", "sfje", "ghs", "ck", "jbr", "lx", "czy", "bz"}));
    // A payment lists nothing as payable and its amount as paid. Its type column shows the payment
    // type, and its warehouse is empty.
    QCOMPARE(Money::fromVariant(valueWhere(rows, m_f.gf1, "id", "yfje")), Money(0));
    QCOMPARE(Money::fromVariant(valueWhere(rows, m_f.gf1, "id", "sfje")), Money(20));
    QCOMPARE(valueWhere(rows, m_f.gf1, "id", "lx").toString(), QStringLiteral("现金"));
    QCOMPARE(valueWhere(rows, m_f.gf1, "id", "ck").toString(), QString());
    QCOMPARE(valueWhere(rows, m_f.gf1, "id", "ghs").toString(), QStringLiteral("A"));
    QCOMPARE(valueWhere(rows, m_f.ct1, "id", "lx").toString(), QStringLiteral("采购退货"));
    QCOMPARE(Money::fromVariant(valueWhere(rows, m_f.ct1, "id", "yfje")), Money(-15));
    QCOMPARE(valueWhere(rows, m_f.ct1, "id", "jbr").toString(), QStringLiteral("张三"));
    QCOMPARE(valueWhere(rows, m_f.cj1, "id", "lx").toString(), QStringLiteral("采购进货"));
    QCOMPARE(valueWhere(rows, m_f.cj1, "id", "ck").toString(), QStringLiteral("一号仓"));
    QCOMPARE(valueWhere(rows, m_f.cj1, "id", "rq").toString(), QStringLiteral("2024-03-12"));
    const ListTotals t = q.totals(db());
    // Four documents, with the payable total equal to the goods lines' amount total of 40.
    QCOMPARE(t.count, 4);
    QCOMPARE(t.sum(QStringLiteral("yfje")), Money(40));
    QCOMPARE(t.sum(QStringLiteral("sfje")), Money(40));
}

void TestPurchaseStatistics::openingRecordOfSystemHandler()
{
    // The opening payable of 100 lists as -100 in the paid column under the system handler.
    const QString opening = m_f.opening(m_f.supplierA, Money(100));
    SalesmanPurchaseFilter f;
    f.period = march();
    ListRows rows = PurchaseStatistics::salesmanDocuments(db(), f).all(db());
    QCOMPARE(valueWhere(rows, opening, "id", "jbr").toString(), QStringLiteral("系统"));
    QCOMPARE(Money::fromVariant(valueWhere(rows, opening, "id", "sfje")), Money(-100));
    QCOMPARE(valueWhere(rows, opening, "id", "lx").toString(), QStringLiteral("期初应付"));
    // A chosen salesman does not list it.
    f.salesman = QStringLiteral("张");
    // The opening record carries the system handler, so the exact match on "张" leaves it out.
    rows = PurchaseStatistics::salesmanDocuments(db(), f).all(db());
    QVERIFY(!column(rows, "id").contains(opening));
}

void TestPurchaseStatistics::linesOfListedDocuments()
{
    // Receipts and returns have goods lines behind them, but a payment has none.
    QVERIFY(PurchaseStatistics::hasLines(m_f.cj1));
    QVERIFY(PurchaseStatistics::hasLines(m_f.ct1));
    QVERIFY(!PurchaseStatistics::hasLines(m_f.gf1));
    // The return's quantity comes back as a positive 3 here, unlike the -3 of the goods list.
    for (const auto &[number, quantity] : {std::pair{m_f.cj1, 10}, std::pair{m_f.ct1, 3}}) {
        QSqlQuery q = PurchaseStatistics::documentLines(db(), number);
        const ListRows rows = ListRows::from(q);
        QCOMPARE(rows.rows.size(), 1);
        QCOMPARE(column(rows, "spid"), QStringList{"G"});
        QCOMPARE(column(rows, "spmc"), QStringList{"商品G"});
        QCOMPARE(Money::fromVariant(valueWhere(rows, "G", "spid", "sl")), Money(quantity));
    }
}

void TestPurchaseStatistics::reprints()
{
    // The program folder is prepared before any report is built from it.
    ProgramFolder(m_t->folder()).prepare();
    const ProgramFolder &folder = m_t->context().folder();

    // A return prints positive from either list.
    for (const ReprintForm &form :
         {PurchaseStatistics::goodsLineReprintForm(QStringLiteral("A")),
          PurchaseStatistics::salesmanDocumentReprintForm(m_f.ct1, QStringLiteral("A"), Money(-15), Money(-15))}) {
        // Both forms print the return amount as 15.00, even though the salesman form passes -15.
        const report::Report r = DocumentReprint::build(db(), folder, m_f.ct1, form);
        QCOMPARE(r.variable(QStringLiteral("yfje")), QStringLiteral("15.00"));
        QCOMPARE(r.variable(QStringLiteral("ghsmc")), QStringLiteral("A"));
    }
    // A receipt of the salesman list: its listed amounts in words, the debt.
    const report::Report cj = DocumentReprint::build(
        db(), folder, m_f.cj1,
        PurchaseStatistics::salesmanDocumentReprintForm(m_f.cj1, QStringLiteral("A"), Money(50), Money(30)));
    // The listed payable of 50 prints in words. The note shows the debt of 50 - 30 = 20.
    QCOMPARE(cj.variable(QStringLiteral("yfje")), DXRmb(Money(50)));
    QCOMPARE(cj.variable(QStringLiteral("sm")), QStringLiteral("此单欠款金额:20元"));
    // A payment: the amount paid.
    const report::Report gf = DocumentReprint::build(
        db(), folder, m_f.gf1,
        PurchaseStatistics::salesmanDocumentReprintForm(m_f.gf1, QStringLiteral("A"), Money(0), Money(20)));
    QCOMPARE(gf.variable(QStringLiteral("xxje")), QStringLiteral("20.00"));

    QVERIFY(PurchaseStatistics::goodsLinePrintable(m_f.cj1));
    QVERIFY(!PurchaseStatistics::goodsLinePrintable(m_f.gf1));
    QVERIFY(PurchaseStatistics::salesmanDocumentPrintable(m_f.gf1));
    // xs1 is not printable from the salesman list.
    QVERIFY(!PurchaseStatistics::salesmanDocumentPrintable(m_f.xs1));
}

void TestPurchaseStatistics::settlingPaymentReprintsAmountPaid()
{
    ProgramFolder(m_t->folder()).prepare();
    // A fresh payment number added beside the fixture's gf1.
    const QString number = QStringLiteral("GF240312010002");
    m_f.payment(number, m_f.supplierA, m_f.zhang, QStringLiteral("现金"), Money(0), Money(20));
    SalesmanPurchaseFilter f;
    f.period = march();
    const ListRows rows = PurchaseStatistics::salesmanDocuments(db(), f).all(db());
    const Money listed = Money::fromVariant(valueWhere(rows, number, "id", "sfje"));
    // This payment lists 0 in the paid column.
    QCOMPARE(listed, Money(0));
    const report::Report r = DocumentReprint::build(
        db(), m_t->context().folder(), number,
        PurchaseStatistics::salesmanDocumentReprintForm(number, QStringLiteral("A"), Money(0), listed));
    // The reprint still prints 20.00, so the paid amount it shows does not come from the listed
    // value passed in.
    QCOMPARE(r.variable(QStringLiteral("xxje")), QStringLiteral("20.00"));
}

// Runs the tests under a core application, without a GUI.
QTEST_GUILESS_MAIN(TestPurchaseStatistics)
#include "tst_purchasestatistics.moc"

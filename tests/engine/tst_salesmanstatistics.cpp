/*
 * Tests the salesman statistics reports over data that SalesmanStatisticsFixture writes into a
 * fresh database for each test. writeDocuments adds a set of March sales, a return, receipts, a
 * sale outside the period and a held sale. The list, totals, paging and goods tests query these
 * through PagedQuery's all, totals, page and firstPage. The performance tests first call
 * rebuildPerformance, which writes the operator's rows in tempjbr, then read them with performance
 * and customersOf. The last three tests check that a rebuild replaces rather than adds rows, rolls
 * back when its hook throws, and waits for another connection rebuilding for the same operator.
 */
#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/reports/salesmanstatistics.h"
#include "dbchecks.h"
#include "salesmanstatisticsfixture.h"
#include "testdb.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <stdexcept>
#include <thread>

using namespace lcjxc;
using namespace lcjxc::test;

// Lets the business kind be a QTest data column.
Q_DECLARE_METATYPE(lcjxc::SalesBusiness)

// The salesman sales statistics: the documents of a period with their profit
// at today's cost under each condition, the dialog's goods summary and line
// list, and the performance page's work rows with their customers.
class TestSalesmanStatistics : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void documents_data();
    void documents();
    void profitAndMarginOfListedRows();
    void pagesAndTotalsOfALongerList();
    void receiptHasNoLines();
    void goodsOfTheDialog();
    void reprintForms();
    void performanceFigures();
    void performanceRebuildKeepsOneSet();
    void failedRebuildRollsBack();
    void concurrentRebuildsOfOneOperator();

private:
    Database &db() { return m_t->db(); }
    // The day of most fixture documents; its digits appear in every number.
    static const inline QDate Day{2024, 3, 12};
    // The period of most queries; xs4 of 1 April falls outside it.
    static ListPeriod march() { return {QDate(2024, 3, 1), QDate(2024, 3, 31)}; }
    // E.g. number("XS", 1) gives XS240312010001.
    static QString number(const char *kind, int sequence)
    {
        return QLatin1String(kind) + QStringLiteral("24031201") + QString::number(sequence).rightJustified(4, u'0');
    }
    // The documents list of the period: xs1 (张, 客户甲, G 1 @ 100), xt1 (its
    // return), xs2 (G in 二号仓, no stock row there), xs3 (H, no stock row),
    // xs4 (李, 客户乙, G 2 @ 90 in the next month), kf1 (李, 客户乙, 100
    // "现金"), kf9 the opening record of 客户乙 (system handler, −100) and a
    // held point-of-sale sale of G.
    void writeDocuments()
    {
        m_f.document(number("XS", 1), Day, m_f.customerA, m_f.warehouse1, m_f.zhang, "G", Money(1), Money(100),
                     Money(100), Money(100));
        m_f.document(number("XT", 1), Day, m_f.customerA, m_f.warehouse1, m_f.zhang, "G", Money(1), Money(100),
                     Money(-100), Money(-100));
        m_f.document(number("XS", 2), Day, m_f.customerA, m_f.warehouse2, m_f.zhang, "G", Money(1), Money(100),
                     Money(100), Money(100));
        m_f.document(number("XS", 3), Day, m_f.customerA, m_f.warehouse1, m_f.zhang, "H", Money(1), Money(100),
                     Money(100), Money(100));
        m_f.document(number("XS", 4), QDate(2024, 4, 1), m_f.customerB, m_f.warehouse1, m_f.li, "G", Money(2),
                     Money(90), Money(180), Money(180));
        m_f.receipt(number("KF", 1), Day, m_f.customerB, m_f.li, QStringLiteral("现金"), Money(100));
        // Handler 4 is the one the performance tests leave out of the staff count.
        m_f.receipt(number("KF", 9), Day, m_f.customerB, 4, QStringLiteral("期初应收"), Money(-100));
        // The held sale has customer 0 and nothing paid.
        m_f.document(number("XS", 8), Day, 0, m_f.warehouse1, m_f.zhang, "G", Money(1), Money(100), Money(100),
                     Money());
        // A held sale writes no journal row.
        db().exec(QStringLiteral("DELETE FROM tempxsph WHERE djh = ?"), {number("XS", 8)});
    }
    // Turns short names such as XT1 into full numbers, taking the kind from the first two letters
    // and the sequence from the rest; sorted so lists compare without regard to order.
    QStringList expand(const QStringList &names) const
    {
        QStringList out;
        for (const QString &n : names)
            out << number(n.left(2).toLatin1().constData(), n.mid(2).toInt());
        out.sort();
        return out;
    }

    std::unique_ptr<TestDb> m_t;
    SalesmanStatisticsFixture m_f;
};

void TestSalesmanStatistics::init()
{
    m_t = std::make_unique<TestDb>();
    // Rewritten for each test, so its ids belong to the new database.
    m_f = SalesmanStatisticsFixture::write(db());
}

void TestSalesmanStatistics::cleanup() { m_t.reset(); }

// salesman holds no value for all staff, an empty string for none selected, or a name; a blank
// customer or warehouse leaves that filter unset. XS2, XS3, XS4 and the held XS8 appear in no
// expected list.
void TestSalesmanStatistics::documents_data()
{
    QTest::addColumn<QVariant>("salesman");
    QTest::addColumn<bool>("opening");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<SalesBusiness>("kind");
    QTest::addColumn<QStringList>("expected");

    const QVariant all;
    const auto A = SalesBusiness::All;
    QTest::newRow("所有员工: the system handler's opening record too")
        << all << false << "" << "" << A << QStringList{"XS1", "XT1", "KF1", "KF9"};
    // The opening flag drops KF9, written under handler 4, and overrides the salesman, even the
    // empty one that otherwise lists nothing.
    QTest::newRow("opening list: not the system handler's records")
        << all << true << "" << "" << A << QStringList{"XS1", "XT1", "KF1"};
    QTest::newRow("opening list ignores the salesman")
        << QVariant(QString()) << true << "" << "" << A << QStringList{"XS1", "XT1", "KF1"};
    // Only 张's documents: 李's KF1 and KF9 are left out.
    QTest::newRow("salesman 张 exactly") << QVariant(QStringLiteral("张")) << false << "" << "" << A
                                         << QStringList{"XS1", "XT1"};
    QTest::newRow("no salesman selected: nothing")
        << QVariant(QString()) << false << "" << "" << A << QStringList{};
    // Choosing receipts lists them whatever warehouse is set.
    QTest::newRow("dialog 付款单, any warehouse")
        << all << false << "" << "二号仓" << SalesBusiness::Receipts << QStringList{"KF1", "KF9"};
    QTest::newRow("dialog 销售单") << all << false << "" << "" << SalesBusiness::Sales << QStringList{"XS1"};
    QTest::newRow("dialog 退货单") << all << false << "" << "" << SalesBusiness::Returns << QStringList{"XT1"};
    // Receipts have no warehouse, yet they stay in a list filtered by warehouse.
    QTest::newRow("dialog warehouse: receipts still listed")
        << all << false << "" << "一号仓" << A << QStringList{"XS1", "XT1", "KF1", "KF9"};
    // The customer is trimmed and must equal a whole name.
    QTest::newRow("dialog customer by its whole name")
        << all << false << " 客户乙 " << "" << A << QStringList{"KF1", "KF9"};
    QTest::newRow("dialog customer: part of a name finds nothing")
        << all << false << "客户" << "" << A << QStringList{};
}

void TestSalesmanStatistics::documents()
{
    QFETCH(QVariant, salesman);
    QFETCH(bool, opening);
    QFETCH(QString, customer);
    QFETCH(QString, warehouse);
    QFETCH(SalesBusiness, kind);
    QFETCH(QStringList, expected);
    writeDocuments();
    SalesmanSalesFilter f;
    f.period = march();
    // An invalid variant leaves the salesman unset, which is not the same as an empty string.
    if (salesman.isValid())
        f.salesman = salesman.toString();
    f.opening = opening;
    if (!customer.isEmpty())
        f.customer = customer;
    if (!warehouse.isEmpty())
        f.warehouse = warehouse;
    f.kind = kind;
    // Sorted, so only the set of ids is compared, not the order.
    QStringList found = column(SalesmanStatistics::documents(db(), f).all(db()), "id");
    found.sort();
    QCOMPARE(found, expand(expected));
}

void TestSalesmanStatistics::profitAndMarginOfListedRows()
{
    writeDocuments();
    SalesmanSalesFilter f;
    f.period = march();
    const PagedQuery q = SalesmanStatistics::documents(db(), f);
    const ListRows rows = q.all(db());
    // The list's columns in their fixed order, which the page and totals code relies on.
    QCOMPARE(rows.fields, (QStringList{"id", "xsrq", "ygmc", "ckmc", "yfje", "sfje", "czy", "khmc", "bz", "lx", "lr",
                                        "cb"}));
    const QString xs1 = number("XS", 1), xt1 = number("XT", 1), kf1 = number("KF", 1), kf9 = number("KF", 9);
    QCOMPARE(Money::fromVariant(valueWhere(rows, xs1, "id", "lr")), Money(40));
    QCOMPARE(Money::fromVariant(valueWhere(rows, xs1, "id", "cb")), Money(40));
    QCOMPARE(valueWhere(rows, xs1, "id", "lx").toString(), QStringLiteral("销售付款"));
    QCOMPARE(valueWhere(rows, xs1, "id", "ckmc").toString(), QStringLiteral("一号仓"));
    QCOMPARE(valueWhere(rows, xs1, "id", "ygmc").toString(), QStringLiteral("张"));
    QCOMPARE(valueWhere(rows, xs1, "id", "khmc").toString(), QStringLiteral("客户甲"));
    QCOMPARE(Money::fromVariant(valueWhere(rows, xt1, "id", "lr")), Money(-40));
    QCOMPARE(Money::fromVariant(valueWhere(rows, xt1, "id", "cb")), Money(40));
    QCOMPARE(valueWhere(rows, xt1, "id", "lx").toString(), QStringLiteral("退货支出"));
    // A receipt has no amount due, profit or cost; only its paid amount shows, and lx holds its
    // account.
    QCOMPARE(Money::fromVariant(valueWhere(rows, kf1, "id", "yfje")), Money());
    QCOMPARE(Money::fromVariant(valueWhere(rows, kf1, "id", "sfje")), Money(100));
    QCOMPARE(Money::fromVariant(valueWhere(rows, kf1, "id", "lr")), Money());
    QCOMPARE(Money::fromVariant(valueWhere(rows, kf1, "id", "cb")), Money());
    QCOMPARE(valueWhere(rows, kf1, "id", "lx").toString(), QStringLiteral("现金"));
    QCOMPARE(valueWhere(rows, kf1, "id", "ckmc").toString(), QString());
    QCOMPARE(Money::fromVariant(valueWhere(rows, kf9, "id", "sfje")), Money(-100));
    // The date column is text in yyyy-MM-dd form.
    QCOMPARE(rows.rows.first().at(1).toString(), QStringLiteral("2024-03-12"));

    // Over the four rows the figures cancel: lr 40 − 40, yfje 100 − 100, and sfje 100 − 100 + 100
    // − 100.
    const ListTotals totals = q.totals(db());
    QCOMPARE(totals.count, qint64(4));
    QCOMPARE(totals.sum(QStringLiteral("lr")), Money());
    QCOMPARE(totals.sum(QStringLiteral("yfje")), Money());
    QCOMPARE(totals.sum(QStringLiteral("sfje")), Money());
}

// Pages in the list's order are the whole list's rows from their offset,
// and the totals are those of the listed rows, with documents that have a
// line without a stock row: xs5 (G and H, costed at G only), xs6 (no line)
// and xt2 (H only) beside the fixture's.
void TestSalesmanStatistics::pagesAndTotalsOfALongerList()
{
    writeDocuments();
    m_f.document(number("XS", 5), Day.addDays(1), m_f.customerA, m_f.warehouse1, m_f.zhang, "G", Money(1),
                 Money(100), Money(150), Money(150));
    // XS5 gets a second line, 1 of H at 50, which makes up its 150.
    db().exec(QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zje, zhje, dzl, czy) "
                             "VALUES (?, 'H', 50, 1, 50, 50, 1, 'admin')"),
              {number("XS", 5)});
    // XS6 is a header with no lines.
    db().exec(QStringLiteral("INSERT INTO lsxsd (id, kh, ck, xsrq, yfje, sfje, jbr, bz, czy) "
                             "VALUES (?, ?, ?, '2024-03-13', 70, 70, ?, '', 'admin')"),
              {number("XS", 6), m_f.customerA, m_f.warehouse1, m_f.zhang});
    m_f.document(number("XT", 2), Day.addDays(1), m_f.customerA, m_f.warehouse1, m_f.zhang, "H", Money(1),
                 Money(100), Money(-100), Money(-100));
    m_f.receipt(number("KF", 2), Day.addDays(2), m_f.customerA, m_f.zhang, QStringLiteral("现金"), Money(30));
    SalesmanSalesFilter f;
    f.period = march();
    const PagedQuery q = SalesmanStatistics::documents(db(), f);
    const ListRows all = q.all(db());
    QStringList ids = column(all, "id");
    // The newest date comes first, and on 12 March the numbers run in descending text order; XS6
    // and XT2 are not listed.
    QCOMPARE(ids, (QStringList{number("KF", 2), number("XS", 5), number("XT", 1), number("XS", 1), number("KF", 9),
                               number("KF", 1)}));
    // This 90 is also the list's whole lr total below, since XS1 and XT1 cancel.
    QCOMPARE(Money::fromVariant(valueWhere(all, number("XS", 5), "id", "lr")), Money(90));

    const ListTotals totals = q.totals(db());
    QCOMPARE(totals.count, qint64(all.rows.size()));
    // Each total equals the sum of that column over the listed rows.
    for (const char *field : {"yfje", "sfje", "lr"}) {
        Money sum;
        const qsizetype at = all.fields.indexOf(QLatin1String(field));
        for (const QVariantList &row : all.rows)
            sum += Money::fromVariant(row.at(at));
        QCOMPARE(totals.sum(QLatin1String(field)), sum);
    }
    QCOMPARE(totals.sum(QStringLiteral("lr")), Money(90));

    // Every page size from 1 to 4 at every offset step, including an offset equal to the row
    // count, where the page is empty.
    for (qint64 limit = 1; limit <= 4; ++limit) {
        for (qint64 offset = 0; offset <= all.rows.size(); offset += limit)
            QCOMPARE(column(q.page(db(), std::nullopt, offset, limit), "id"), ids.mid(offset, limit));
    }
    // The first page of 2 rows carries the totals of the whole list.
    const PagedQuery::FirstPage first = q.firstPage(db(), std::nullopt, 2);
    QCOMPARE(column(first.rows, "id"), ids.mid(0, 2));
    QCOMPARE(first.totals.count, totals.count);
    QCOMPARE(first.totals.sum(QStringLiteral("lr")), totals.sum(QStringLiteral("lr")));
}

void TestSalesmanStatistics::receiptHasNoLines()
{
    writeDocuments();
    // Decided from the number alone, without the database: a receipt number has no lines.
    QVERIFY(!SalesmanStatistics::hasLines(number("KF", 1)));
    QVERIFY(SalesmanStatistics::hasLines(number("XT", 1)));
    QSqlQuery lines = SalesmanStatistics::documentLines(db(), number("XT", 1));
    QVERIFY(lines.next());
    QCOMPARE(lines.value(QStringLiteral("spmc")).toString(), QStringLiteral("商品G"));
    QCOMPARE(Money::fromVariant(lines.value(QStringLiteral("sl"))), Money(1));
    QVERIFY(!lines.next());
}

// The dialog's goods summary and line list of the line journal: customer
// text contained, the kind chosen, the salesman exactly; the documents of
// one goods ignore the customer.
void TestSalesmanStatistics::goodsOfTheDialog()
{
    writeDocuments();
    SalesmanGoodsFilter f;
    f.period = march();
    // Customer text is matched as contained here, unlike the documents filter.
    f.customerText = QStringLiteral("客户");
    f.kind = SalesJournal::Sales;
    const PagedQuery summary = SalesmanStatistics::goodsSummary(db(), f);
    const ListRows goods = summary.all(db());
    QCOMPARE(column(goods, "spid"), (QStringList{"G", "H"}));
    // xs1 and xs2; xs4 lies outside the period.
    QCOMPARE(Money::fromVariant(valueWhere(goods, "G", "spid", "sl")), Money(2));
    QCOMPARE(Money::fromVariant(valueWhere(goods, "G", "spid", "je")), Money(200));
    QCOMPARE(Money::fromVariant(valueWhere(goods, "G", "spid", "kc")), Money(100));
    QCOMPARE(valueWhere(goods, "G", "spid", "sccs").toString(), QStringLiteral("岚川厂"));
    // 300 is G's 200 plus H's 100 from XS3.
    QCOMPARE(summary.totals(db()).sum(QStringLiteral("je")), Money(300));

    f.kind = SalesJournal::Returns;
    // The line list of returns holds only XT1, with a negative amount and profit.
    const ListRows returns = SalesmanStatistics::journalLines(db(), f).all(db());
    QCOMPARE(column(returns, "djh"), QStringList{number("XT", 1)});
    QCOMPARE(Money::fromVariant(valueWhere(returns, number("XT", 1), "djh", "zje")), Money(-100));
    QCOMPARE(Money::fromVariant(valueWhere(returns, number("XT", 1), "djh", "lr")), Money(-40));
    QCOMPARE(Money::fromVariant(valueWhere(returns, number("XT", 1), "djh", "lrl")), Money(40));

    // XT1 is 张's, so 李 finds no return lines.
    f.salesman = QStringLiteral("李");
    QCOMPARE(SalesmanStatistics::journalLines(db(), f).all(db()).rows.size(), 0);
    f.kind = SalesJournal::Sales;
    f.salesman.reset();
    // 客户乙's only sale, XS4, is in April, so the contained text 乙 finds no goods.
    f.customerText = QStringLiteral("乙");
    QCOMPARE(SalesmanStatistics::goodsSummary(db(), f).all(db()).rows.size(), 0);

    // Documents of G sold by 张 in March: XS4 is 李's and outside the period, and the held XS8 has
    // no journal row.
    const ListRows ofG = SalesmanStatistics::goodsDocuments(db(), SalesJournal::Sales, QStringLiteral("G"), march(),
                                                            QStringLiteral("张"))
                             .all(db());
    QStringList numbers = column(ofG, "djh");
    numbers.sort();
    QCOMPARE(numbers, expand({"XS1", "XS2"}));
    // Without a salesman, G's only return in March is XT1.
    QCOMPARE(SalesmanStatistics::goodsDocuments(db(), SalesJournal::Returns, QStringLiteral("G"), march(), {})
                 .all(db())
                 .rows.size(),
             1);
}

void TestSalesmanStatistics::reprintForms()
{
    // The kind comes from the number's letters, so the same row reprints as a sale, a return and a
    // receipt.
    SalesmanStatistics::ListedDocument row{number("XS", 1), "2024-03-12", "急件", "admin", "客户甲", Money(100),
                                           Money(80)};
    ReprintForm sale = SalesmanStatistics::reprintForm(row);
    QCOMPARE(*sale.payable, Money(100));
    QCOMPARE(*sale.paid, Money(80));
    QCOMPARE(*sale.partnerName, QStringLiteral("客户甲"));
    QCOMPARE(*sale.remark, QStringLiteral("急件"));
    row.number = number("XT", 1);
    ReprintForm back = SalesmanStatistics::reprintForm(row);
    // A return's form has no payable or paid amount but keeps the date.
    QVERIFY(!back.payable && !back.paid);
    QCOMPARE(*back.dateText, QStringLiteral("2024-03-12"));
    row.number = number("KF", 1);
    ReprintForm receipt = SalesmanStatistics::reprintForm(row);
    QVERIFY(!receipt.payable && !receipt.paid && !receipt.dateText);
    QCOMPARE(*receipt.partnerName, QStringLiteral("客户甲"));
    // Only some kinds print: a CJ number is refused.
    QVERIFY(SalesmanStatistics::printable(number("KF", 1)));
    QVERIFY(!SalesmanStatistics::printable(QStringLiteral("CJ240312010001")));
}

// 张: a sale to 客户甲 of 600 (400 received), to 客户乙 of 400 (300), a
// return from 客户乙 of −200 / −200 and a receipt from 客户甲 of 100.
void TestSalesmanStatistics::performanceFigures()
{
    m_f.document(number("XS", 1), Day, m_f.customerA, m_f.warehouse1, m_f.zhang, "G", Money(6), Money(100),
                 Money(600), Money(400));
    m_f.document(number("XS", 2), Day, m_f.customerB, m_f.warehouse1, m_f.zhang, "G", Money(4), Money(100),
                 Money(400), Money(300));
    m_f.document(number("XT", 1), Day, m_f.customerB, m_f.warehouse1, m_f.zhang, "G", Money(2), Money(100),
                 Money(-200), Money(-200));
    m_f.receipt(number("KF", 1), Day, m_f.customerA, m_f.zhang, QStringLiteral("现金"), Money(100));
    // 李 collects more than he sold; 王 is idle.
    m_f.document(number("XS", 3), Day, m_f.customerA, m_f.warehouse1, m_f.li, "G", Money(1), Money(50), Money(50),
                 Money(0));
    m_f.receipt(number("KF", 2), Day, m_f.customerA, m_f.li, QStringLiteral("现金"), Money(80));
    // 王 has no documents.
    const qint64 wang = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES ('王')"));

    // Fills admin's performance rows for March before they are read.
    SalesmanStatistics::rebuildPerformance(db(), QStringLiteral("admin"), march());
    const PagedQuery q = SalesmanStatistics::performance(db(), QStringLiteral("admin"), std::nullopt);
    const ListRows rows = q.all(db());
    QCOMPARE(rows.fields, (QStringList{"ygid", "ygmc", "xsje", "thje", "zje", "shje", "wje"}));
    const QStringList staff = column(rows, "ygmc");
    // Handler 4 gets no row; every other staff member gets one.
    QVERIFY(!staff.contains(db().scalar(QStringLiteral("SELECT ygmc FROM ygxx WHERE id = 4")).toString()));
    QCOMPARE(rows.rows.size(), db().scalar(QStringLiteral("SELECT COUNT(*) FROM ygxx WHERE id <> 4")).toInt());
    const auto figure = [&](const char *name, const char *field) {
        return Money::fromVariant(valueWhere(rows, QString::fromUtf8(name), "ygmc", field));
    };
    // 张: sales 600 + 400 = 1000, return 200, net 800, received 400 + 300 − 200 + 100 = 600,
    // unreceived 800 − 600 = 200.
    QCOMPARE(figure("张", "xsje"), Money(1000));
    QCOMPARE(figure("张", "thje"), Money(200));
    QCOMPARE(figure("张", "zje"), Money(800));
    QCOMPARE(figure("张", "shje"), Money(600));
    QCOMPARE(figure("张", "wje"), Money(200));
    // 李: 50 sold and 80 collected, so 50 − 80 = −30.
    QCOMPARE(figure("李", "wje"), Money(-30));
    QCOMPARE(figure("王", "xsje"), Money());
    QCOMPARE(figure("王", "wje"), Money());
    // 1000 from 张 plus 50 from 李.
    QCOMPARE(q.totals(db()).sum(QStringLiteral("xsje")), Money(1050));

    // A name picks that salesman's row; an empty string picks none.
    QCOMPARE(column(SalesmanStatistics::performance(db(), QStringLiteral("admin"), QStringLiteral("张")).all(db()),
                    "ygmc"),
             QStringList{QStringLiteral("张")});
    QCOMPARE(SalesmanStatistics::performance(db(), QStringLiteral("admin"), QString()).all(db()).rows.size(), 0);

    const PagedQuery customers = SalesmanStatistics::customersOf(db(), m_f.zhang, march());
    const ListRows c = customers.all(db());
    const auto of = [&](const char *customer, const char *field) {
        return Money::fromVariant(valueWhere(c, QString::fromUtf8(customer), "khmc", field));
    };
    QCOMPARE(c.rows.size(), 2);
    // 客户甲: due 600, paid 400 + 100, left 100; 客户乙: due 400 − 200, paid 300 − 200, left 100;
    // together 200.
    QCOMPARE(of("客户甲", "yfje"), Money(600));
    QCOMPARE(of("客户甲", "sfje"), Money(500));
    QCOMPARE(of("客户甲", "zce"), Money(100));
    QCOMPARE(of("客户乙", "yfje"), Money(200));
    QCOMPARE(of("客户乙", "sfje"), Money(100));
    QCOMPARE(of("客户乙", "zce"), Money(100));
    QCOMPARE(customers.totals(db()).sum(QStringLiteral("zce")), Money(200));
    QCOMPARE(SalesmanStatistics::customersOf(db(), wang, march()).all(db()).rows.size(), 0);
}

void TestSalesmanStatistics::performanceRebuildKeepsOneSet()
{
    m_f.document(number("XS", 1), Day, m_f.customerA, m_f.warehouse1, m_f.zhang, "G", Money(1), Money(100),
                 Money(100), Money(100));
    // A row of another operator, which the rebuilds must leave alone.
    db().exec(QStringLiteral("INSERT INTO tempjbr (ygid, ygmc, czy, xsje, thje, shje) "
                             "VALUES (?, '张', 'other', 5, 0, 0)"),
              {m_f.zhang});
    const QString staffCount = QStringLiteral("SELECT COUNT(*) FROM ygxx WHERE id <> 4");
    // Run twice: the second rebuild replaces the first's rows instead of adding to them.
    SalesmanStatistics::rebuildPerformance(db(), QStringLiteral("admin"), march());
    SalesmanStatistics::rebuildPerformance(db(), QStringLiteral("admin"), march());
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tempjbr WHERE czy = 'admin'")).toInt(),
             db().scalar(staffCount).toInt());
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(DISTINCT ygid) FROM tempjbr WHERE czy = 'admin'")).toInt(),
             db().scalar(staffCount).toInt());
    QCOMPARE(Money::fromVariant(db().scalar(QStringLiteral("SELECT xsje FROM tempjbr WHERE czy = 'other'"))),
             Money(5));
    // A period without business gives zeros.
    SalesmanStatistics::rebuildPerformance(db(), QStringLiteral("admin"),
                                           {QDate(2024, 5, 1), QDate(2024, 5, 31)});
    QCOMPARE(Money::fromVariant(db().scalar(QStringLiteral("SELECT SUM(xsje) FROM tempjbr WHERE czy = 'admin'"))),
             Money());
}

void TestSalesmanStatistics::failedRebuildRollsBack()
{
    m_f.document(number("XS", 1), Day, m_f.customerA, m_f.warehouse1, m_f.zhang, "G", Money(1), Money(100),
                 Money(100), Money(100));
    // March's rows, with xsje 100, are in place before the failing rebuild.
    SalesmanStatistics::rebuildPerformance(db(), QStringLiteral("admin"), march());
    bool thrown = false;
    try {
        // The hook throws inside the rebuild for May, and the exception reaches the caller.
        SalesmanStatistics::rebuildPerformance(db(), QStringLiteral("admin"), {QDate(2024, 5, 1), QDate(2024, 5, 31)},
                                               [] { throw std::runtime_error("forced"); });
    } catch (const std::runtime_error &) {
        thrown = true;
    }
    QVERIFY(thrown);
    // No transaction is left open, and the March rows remain rather than May's zeros.
    QCOMPARE(db().transactionDepth(), 0);
    QCOMPARE(Money::fromVariant(db().scalar(QStringLiteral("SELECT SUM(xsje) FROM tempjbr WHERE czy = 'admin'"))),
             Money(100));
}

// Two workstations under one operator name: the second rebuild waits for
// the first, which is paused inside its transaction, and replaces its rows.
void TestSalesmanStatistics::concurrentRebuildsOfOneOperator()
{
    if (!m_t->isPostgres())
        QSKIP("SQLite lets one writer in at a time");
    // admin is a single operator row, so both connections rebuild the same operator's rows.
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM czy WHERE mc = 'admin'")).toInt(), 1);
    // Released by the first rebuild's hook, so the second thread starts only while the first is
    // inside its transaction.
    QSemaphore inside;
    // Holds the text of an exception in the second thread, checked on this one after the join.
    QString failure;
    std::thread second([&] {
        inside.acquire();
        try {
            // A second connection, standing for another workstation.
            const std::unique_ptr<Database> b = m_t->openSecond(QStringLiteral("workstation_b"));
            SalesmanStatistics::rebuildPerformance(*b, QStringLiteral("admin"), march());
        } catch (const std::exception &e) {
            failure = QString::fromUtf8(e.what());
        }
    });
    // The hook releases the semaphore and sleeps 400 ms, holding the transaction open while the
    // second rebuild starts.
    SalesmanStatistics::rebuildPerformance(db(), QStringLiteral("admin"), march(), [&] {
        inside.release();
        QThread::msleep(400);
    });
    second.join();
    QCOMPARE(failure, QString());
    // After both rebuilds there is one row per counted staff member and no duplicates.
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tempjbr WHERE czy = 'admin'")).toInt(),
             db().scalar(QStringLiteral("SELECT COUNT(*) FROM ygxx WHERE id <> 4")).toInt());
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(DISTINCT ygid) FROM tempjbr WHERE czy = 'admin'")).toInt(),
             db().scalar(QStringLiteral("SELECT COUNT(*) FROM ygxx WHERE id <> 4")).toInt());
}

QTEST_GUILESS_MAIN(TestSalesmanStatistics)
#include "tst_salesmanstatistics.moc"

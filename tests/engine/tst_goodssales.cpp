/*
 * Tests for the GoodsSales report queries over the fixed rows that GoodsSalesFixture writes in
 * init. In March 2024 those rows hold the documents Xs1, Xs2, Xs3 and Xt1 for goods G, H and K.
 * Most queries return a PagedQuery whose rows are read with all(). The tests then compare one
 * column, or join a line's fields with figures() so a whole line is checked at once. Some tests
 * add tempxsph rows for purchases, returns or extra sales to check which supplier is chosen, zero
 * ratios and the ranking order.
 */
#include "engine/db/database.h"
#include "engine/reports/goodssales.h"
#include "dbchecks.h"
#include "goodssalesfixture.h"
#include "testdb.h"

#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// Registers SalesLineKind so that a QTest data column can hold it.
Q_DECLARE_METATYPE(lcjxc::SalesLineKind)

namespace {

// The period every test queries unless it passes its own.
const ListPeriod March{QDate(2024, 3, 1), QDate(2024, 3, 31)};

// Reads an amount column as Money; used to check that a ratio equals Money().
Money money(const QVariantMap &row, const char *field) { return Money::fromVariant(row.value(QLatin1String(field))); }

// "field=value" texts of a row, amounts as "0.00" and an empty value as "-".
QString figures(const QVariantMap &row, const QStringList &fields)
{
    QStringList out;
    for (const QString &f : fields) {
        const QVariant v = row.value(f);
        // Null becomes "-", a number becomes Money's two-decimal text (60 gives "60.00"), and any
        // other value is shown as its plain text.
        out << (v.isNull() ? QStringLiteral("-") : Money::isNumber(v) ? Money::fromVariant(v).toString() : v.toString());
    }
    return out.join(QLatin1Char('|'));
}

} // namespace

// The goods sales statistics: the first page's lines (each once, with the
// goods' latest supplier), the filter dialog's lines, the category chart,
// the supplier and customer summaries with their lines, and the ranking.
class TestGoodsSales : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void firstPageListsEachLineOnce();
    void pageConditions_data();
    void pageConditions();
    void filterConditions_data();
    void filterConditions();
    void supplierIsTheLatestReceipts();
    void categoryChart();
    void supplierSummary();
    void summaryLinesMatchTheExactName();
    void customerSummary();
    void ranking();
    void rankingConditions();

private:
    Database &db() { return m_t->db(); }
    std::unique_ptr<TestDb> m_t;
};

void TestGoodsSales::init()
{
    // Every test starts from a fresh database holding the fixture rows.
    m_t = std::make_unique<TestDb>();
    GoodsSalesFixture::write(db());
}

void TestGoodsSales::cleanup() { m_t.reset(); }

void TestGoodsSales::firstPageListsEachLineOnce()
{
    const PagedQuery q = GoodsSales::lines(db(), {.period = March});
    const auto rows = rowsOf(q.all(db()));
    // Four lines, each listed once even though G has several receipts.
    QCOMPARE(column(rows, QStringLiteral("xsid")),
             (QStringList{GoodsSalesFixture::Xt1, GoodsSalesFixture::Xs3, GoodsSalesFixture::Xs2,
                          GoodsSalesFixture::Xs1}));
    // G's last receipt is B's; H was never bought and still lists.
    QCOMPARE(column(rows, QStringLiteral("ghsmc")),
             (QStringList{"乙供货商", "甲供货商", "", "乙供货商"}));
    const QStringList fields{"spid", "sl", "zhje", "lr", "cb", "khmc", "ckmc", "ygmc"};
    // Xs1 sells 2 G for 60.00 at a profit of 20.00. The return Xt1 on row 0 shows the same figures
    // negated, with cb still 33.33.
    QCOMPARE(figures(rows.at(3), fields), QStringLiteral("G|2.00|60.00|20.00|33.33|客户一|一号仓|李四"));
    QCOMPARE(figures(rows.at(0), fields), QStringLiteral("G|-1.00|-30.00|-10.00|33.33|客户一|一号仓|李四"));
    const ListTotals totals = q.totals(db());
    QCOMPARE(totals.count, 4);
    // The totals cover every line: 60 - 30 + 10 + 30 = 70 for zhje and 2 - 1 + 1 + 3 = 5 for sl.
    QCOMPARE(totals.sum(QStringLiteral("zhje")), Money(70));
    QCOMPARE(totals.sum(QStringLiteral("sl")), Money(5));
}

void TestGoodsSales::pageConditions_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("goodsText");
    QTest::addColumn<int>("category");
    QTest::addColumn<QStringList>("numbers");

    const QDate first(2024, 3, 1), last(2024, 3, 31);
    // The initials are trimmed and matched in any case, so pgz picks G's lines Xt1 and Xs1.
    QTest::newRow("goods initials, any case") << first << last << " pgz " << 0
                                              << QStringList{GoodsSalesFixture::Xt1, GoodsSalesFixture::Xs1};
    QTest::newRow("goods name") << first << last << "饼" << 0 << QStringList{GoodsSalesFixture::Xs2};
    QTest::newRow("category 食品") << first << last << "" << 2 << QStringList{GoodsSalesFixture::Xs2};
    // A category and a goods text must both match, and 饼 is not in category 1.
    QTest::newRow("category and text apart") << first << last << "饼" << 1 << QStringList{};
    // Both end dates are included.
    QTest::newRow("period bounds included") << QDate(2024, 3, 6) << QDate(2024, 3, 7) << "" << 0
                                            << QStringList{GoodsSalesFixture::Xs3, GoodsSalesFixture::Xs2};
    QTest::newRow("a start after the end") << last << first << "" << 0 << QStringList{};
    // % is matched literally, not as a wildcard.
    QTest::newRow("a percent sign matches itself") << first << last << "%" << 0 << QStringList{};
}

void TestGoodsSales::pageConditions()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, goodsText);
    QFETCH(int, category);
    QFETCH(QStringList, numbers);
    // Warehouse and handler belong to the filter only.
    const ReportConditions c{.period = {from, to}, .warehouse = QStringLiteral("二号仓"),
                             .handler = QStringLiteral("王五"), .categoryId = category, .goodsText = goodsText};
    // lines() ignores the warehouse 二号仓 and handler 王五 set in c, since the expected rows are those
    // of the unfiltered list.
    QCOMPARE(column(rowsOf(GoodsSales::lines(db(), c).all(db())), QStringLiteral("xsid")), numbers);
}

void TestGoodsSales::filterConditions_data()
{
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<QString>("handler");
    QTest::addColumn<SalesLineKind>("kind");
    QTest::addColumn<QString>("goodsText");
    QTest::addColumn<QStringList>("numbers");

    const QString xs1 = GoodsSalesFixture::Xs1, xs2 = GoodsSalesFixture::Xs2, xs3 = GoodsSalesFixture::Xs3,
                  xt1 = GoodsSalesFixture::Xt1;
    // Returns keeps only Xt1, and Sales keeps only the three sales documents.
    QTest::newRow("退货单") << "" << "" << "" << SalesLineKind::Returns << "" << QStringList{xt1};
    QTest::newRow("销售单") << "" << "" << "" << SalesLineKind::Sales << "" << QStringList{xs3, xs2, xs1};
    // The customer text matches any customer name that contains it.
    QTest::newRow("customer contained") << "二" << "" << "" << SalesLineKind::All << "" << QStringList{xs3};
    QTest::newRow("warehouse and handler by name") << "" << "一号仓" << "李四" << SalesLineKind::All << ""
                                                   << QStringList{xt1, xs3, xs2, xs1};
    // No March line is in 二号仓.
    QTest::newRow("another warehouse") << "" << "二号仓" << "" << SalesLineKind::All << "" << QStringList{};
    // The filter and the page's goods text apply together.
    QTest::newRow("with the page's goods text") << "客户一" << "" << "" << SalesLineKind::Sales << "苹果"
                                                << QStringList{xs1};
}

void TestGoodsSales::filterConditions()
{
    QFETCH(QString, customer);
    QFETCH(QString, warehouse);
    QFETCH(QString, handler);
    QFETCH(SalesLineKind, kind);
    QFETCH(QString, goodsText);
    QFETCH(QStringList, numbers);
    GoodsSalesFilter f;
    f.customerText = customer;
    // Empty columns leave the optional fields unset, so they do not filter.
    if (!warehouse.isEmpty())
        f.warehouse = warehouse;
    if (!handler.isEmpty())
        f.handler = handler;
    f.kind = kind;
    const ReportConditions c{.period = March, .goodsText = goodsText};
    QCOMPARE(column(rowsOf(GoodsSales::filteredLines(db(), c, f).all(db())), QStringLiteral("xsid")), numbers);
}

void TestGoodsSales::supplierIsTheLatestReceipts()
{
    // G's latest receipt in the fixture is from 乙供货商; H was never received.
    QCOMPARE(GoodsSales::supplierOf(db(), QStringLiteral("G")), QStringLiteral("乙供货商"));
    QCOMPARE(GoodsSales::supplierOf(db(), QStringLiteral("H")), QString());
    // A purchase return names no supplier; on one day the later row wins.
    db().exec(QStringLiteral("INSERT INTO tempxsph (bz, djh, kdrq, spid, spmc, sl, zje, lr, ywf) VALUES "
                             "('ct', 'CT1', '2024-05-01', 'G', '苹果汁', -1, -10, 0, '丙供货商'), "
                             "('cj', 'CJ8', '2024-02-10', 'G', '苹果汁', 1, 10, 0, '丁供货商')"));
    // The later-dated purchase return is skipped, and the added 丁供货商 receipt becomes G's supplier.
    QCOMPARE(GoodsSales::supplierOf(db(), QStringLiteral("G")), QStringLiteral("丁供货商"));
    // The same read for several goods at once (the lists' pages).
    const QHash<QString, QString> many = GoodsSales::suppliersOf(db(), {"G", "K", "H"});
    QCOMPARE(many.value(QStringLiteral("G")), QStringLiteral("丁供货商"));
    QCOMPARE(many.value(QStringLiteral("K")), QStringLiteral("甲供货商"));
    QVERIFY(!many.contains(QStringLiteral("H")));
}

void TestGoodsSales::categoryChart()
{
    const QList<CategorySales> sales = GoodsSales::categorySales(db(), March);
    QCOMPARE(sales.size(), 2);
    QCOMPARE(sales.at(0).name, QStringLiteral("饮料"));
    // 饮料 sums G's net 30 and K's 30, while 食品 holds H's 10.
    QCOMPARE(sales.at(0).amount, Money(60));
    QCOMPARE(sales.at(1).name, QStringLiteral("食品"));
    QCOMPARE(sales.at(1).amount, Money(10));
    // April has no sales, so the chart is empty.
    QVERIFY(GoodsSales::categorySales(db(), {QDate(2024, 4, 1), QDate(2024, 4, 30)}).isEmpty());
}

void TestGoodsSales::supplierSummary()
{
    const QStringList fields{"ghsmc", "xssl", "xsje", "lr", "lrl", "cgsl", "cgje", "xsbl"};
    // The two zeros are the category and supplier filters, and 0 applies neither; the later calls
    // narrow with them.
    const PagedQuery all = GoodsSales::supplierSummary(db(), March, 0, 0);
    const auto rows = rowsOf(all.all(db()));
    QCOMPARE(rows.size(), 2);
    // 甲供货商 sold 4 for 60.00 at 16.00 profit, so lrl is 16 / 60 = 26.67. It bought 10 for 50.00, so
    // xsbl is 4 / 10 = 40.00.
    QCOMPARE(figures(rows.at(0), fields), QStringLiteral("甲供货商|4.00|60.00|16.00|26.67|10.00|50.00|40.00"));
    // 乙供货商 bought nothing in March, so its purchase columns are null and print as "-".
    QCOMPARE(figures(rows.at(1), fields), QStringLiteral("乙供货商|1.00|30.00|10.00|33.33|-|-|-"));
    QCOMPARE(rows.at(0).value(QStringLiteral("id")).toLongLong(), GoodsSalesFixture::SupplierA);
    // The total adds 60 and 30 from the two suppliers.
    QCOMPARE(all.totals(db()).sum(QStringLiteral("xsje")), Money(90));

    const auto b = rowsOf(GoodsSales::supplierSummary(db(), March, 0, GoodsSalesFixture::SupplierB).all(db()));
    QCOMPARE(column(b, QStringLiteral("ghsmc")), QStringList{"乙供货商"});
    // H was never bought: no supplier sells the category 食品.
    QVERIFY(GoodsSales::supplierSummary(db(), March, 2, 0).all(db()).rows.isEmpty());

    // Purchases that cancel out: a ratio of 0, not an empty one.
    db().exec(QStringLiteral("INSERT INTO tempxsph (bz, djh, kdrq, spid, spmc, sl, zje, lr, ywf) VALUES "
                             "('cj', 'CJ9', '2024-03-02', 'G', '苹果汁', 2, 20, 0, '乙供货商'), "
                             "('ct', 'CT9', '2024-03-03', 'G', '苹果汁', -2, -20, 0, '乙供货商')"));
    const auto cancelled = rowsOf(GoodsSales::supplierSummary(db(), March, 0, GoodsSalesFixture::SupplierB).all(db()));
    // Purchases summing to 0 give a ratio of 0.00, not null.
    QCOMPARE(figures(cancelled.at(0), fields), QStringLiteral("乙供货商|1.00|30.00|10.00|33.33|0.00|0.00|0.00"));
}

void TestGoodsSales::summaryLinesMatchTheExactName()
{
    // The name must equal the supplier's name exactly.
    const auto a = rowsOf(GoodsSales::supplierLines(db(), March, 0, QStringLiteral("甲供货商")).all(db()));
    QCOMPARE(column(a, QStringLiteral("djh")),
             (QStringList{GoodsSalesFixture::Xs1, GoodsSalesFixture::Xs3, GoodsSalesFixture::Xt1}));
    // In these lines ywf holds the customer, ck the warehouse and jbr the handler.
    QCOMPARE(figures(a.at(0), {"spid", "sl", "zje", "lr", "lrl", "ywf", "ck", "jbr"}),
             QStringLiteral("G|2.00|60.00|20.00|33.33|客户一|一号仓|李四"));
    // Category 1 narrows 乙's lines to the G documents.
    QCOMPARE(column(rowsOf(GoodsSales::supplierLines(db(), March, 1, QStringLiteral("乙供货商")).all(db())),
                    QStringLiteral("djh")),
             (QStringList{GoodsSalesFixture::Xs1, GoodsSalesFixture::Xt1}));
    // A name is no pattern.
    QVERIFY(GoodsSales::supplierLines(db(), March, 0, QStringLiteral("%供货商")).all(db()).rows.isEmpty());
    // _ is no wildcard either.
    QVERIFY(GoodsSales::customerLines(db(), March, 0, QStringLiteral("客户_")).all(db()).rows.isEmpty());

    const auto c1 = rowsOf(GoodsSales::customerLines(db(), March, 0, QStringLiteral("客户一")).all(db()));
    QCOMPARE(column(c1, QStringLiteral("djh")),
             (QStringList{GoodsSalesFixture::Xs1, GoodsSalesFixture::Xs2, GoodsSalesFixture::Xt1}));
    // Category 2 leaves only the 食品 line Xs2.
    QCOMPARE(column(rowsOf(GoodsSales::customerLines(db(), March, 2, QStringLiteral("客户一")).all(db())),
                    QStringLiteral("djh")),
             QStringList{GoodsSalesFixture::Xs2});
}

void TestGoodsSales::customerSummary()
{
    const QStringList fields{"khmc", "sl", "zje", "lr", "lrl"};
    const auto rows = rowsOf(GoodsSales::customerSummary(db(), March, 0, 0).all(db()));
    QCOMPARE(rows.size(), 2);
    // For 客户一, Xs1 (2, 60, 20), Xs2 (1, 10, 4) and Xt1 (-1, -30, -10) sum to 2, 40.00 and 14.00.
    // That gives lrl 14 / 40 = 35.00.
    QCOMPARE(figures(rows.at(0), fields), QStringLiteral("客户一|2.00|40.00|14.00|35.00"));
    QCOMPARE(figures(rows.at(1), fields), QStringLiteral("客户二|3.00|30.00|6.00|20.00"));
    QCOMPARE(rows.at(1).value(QStringLiteral("id")).toLongLong(), GoodsSalesFixture::Customer2);
    QCOMPARE(column(rowsOf(GoodsSales::customerSummary(db(), March, 2, 0).all(db())), QStringLiteral("khmc")),
             QStringList{"客户一"});
    QCOMPARE(column(rowsOf(GoodsSales::customerSummary(db(), March, 0, GoodsSalesFixture::Customer2).all(db())),
                    QStringLiteral("khmc")),
             QStringList{"客户二"});
    // customerId needs the exact name. 甲 is only part of 甲供货商, so supplierId finds nothing.
    QCOMPARE(GoodsSales::customerId(db(), QStringLiteral("客户二")), std::optional<qint64>(GoodsSalesFixture::Customer2));
    QCOMPARE(GoodsSales::supplierId(db(), QStringLiteral("甲")), std::nullopt);
}

void TestGoodsSales::ranking()
{
    const auto rows = rowsOf(GoodsSales::ranking(db(), {.period = March}));
    const QStringList fields{"spid", "spmc", "ghsmc", "xssl", "xse", "lr", "lrl"};
    QCOMPARE(rows.size(), 3);
    // Rows are ordered by margin lrl, highest first: 40.00, 33.33, 20.00. H has no supplier, so
    // its ghsmc is empty.
    QCOMPARE(figures(rows.at(0), fields), QStringLiteral("H|饼干||1.00|10.00|4.00|40.00"));
    QCOMPARE(figures(rows.at(1), fields), QStringLiteral("G|苹果汁|乙供货商|1.00|30.00|10.00|33.33"));
    QCOMPARE(figures(rows.at(2), fields), QStringLiteral("K|矿泉水|甲供货商|3.00|30.00|6.00|20.00"));
}

void TestGoodsSales::rankingConditions()
{
    // Equal margins rank by goods number; a goods whose sales cancel out has margin 0.
    db().exec(QStringLiteral("INSERT INTO tempxsph (bz, djh, kdrq, spid, spmc, sl, zje, lr, ck, ywf) VALUES "
                             "('xs', 'XS9', '2024-03-09', 'A', '甲', 1, 10, 2, '二号仓', '客户一'), "
                             "('xt', 'XT9', '2024-03-09', 'A', '甲', -1, -10, -2, '二号仓', '客户一'), "
                             "('xs', 'XS8', '2024-03-09', 'B', '乙', 5, 10, 2, '二号仓', '客户一'), "
                             "('xs', 'XS7', '2024-03-09', 'C', '丙', 1, 10, 2, '二号仓', '客户一')"));
    // Only the new 二号仓 rows count here. B and C both reach 2 / 10 = 20.00 and so rank by goods
    // number. A nets 0 sales and gets margin 0, which puts it last.
    ReportConditions c{.period = March, .warehouse = QStringLiteral("二号仓")};
    const auto rows = rowsOf(GoodsSales::ranking(db(), c));
    QCOMPARE(column(rows, QStringLiteral("spid")), (QStringList{"B", "C", "A"}));
    QCOMPARE(money(rows.at(2), "lrl"), Money());
    c.warehouse.reset();
    // kqs are the initials of 矿泉水, goods K.
    c.goodsText = QStringLiteral("kqs");
    QCOMPARE(column(rowsOf(GoodsSales::ranking(db(), c)), QStringLiteral("spid")), QStringList{"K"});
}

QTEST_GUILESS_MAIN(TestGoodsSales)
#include "tst_goodssales.moc"

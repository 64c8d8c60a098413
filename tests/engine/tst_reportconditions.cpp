/*
 * Checks that addReportConditions extends a WHERE string and its bound parameters with one clause
 * per report condition given, over sales lines in tempxsph joined to the goods table spxx.
 * initTestCase fills one shared database once with two categories, three goods and four lines; the
 * fourth line is dated just after the March period that every data row uses. Each data row sets
 * only some conditions, runs the built query ordered by number and compares the numbers found.
 * monthToDate is checked on a leap-year February.
 */
#include "engine/db/database.h"
#include "engine/reports/reportconditions.h"
#include "testdb.h"

#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// The conditions of a report page over the line journal joined to the
// goods: each one given narrows the rows, "all" binds nothing.
class TestReportConditions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void conditionsNarrowTheRows_data();
    void conditionsNarrowTheRows();
    void monthToDate();

private:
    std::unique_ptr<TestDb> m_t;
};

void TestReportConditions::initTestCase()
{
    m_t = std::make_unique<TestDb>();
    Database &db = m_t->db();
    // Category 7 holds both pencils and category 8 the soap, so the category row can tell them
    // apart.
    db.exec(QStringLiteral("INSERT INTO lb (id, parentid, name) VALUES (7, 0, '文具'), (8, 0, '日用')"));
    // P2's name holds a literal % and its initials are BFB, so the % row and the initials row each
    // single out that one item.
    db.exec(QStringLiteral("INSERT INTO spxx (id, lbid, spmc, jm) VALUES ('P1', 7, '铅笔', 'QB'), "
                           "('P2', 7, '50%铅笔', 'BFB'), ('S1', 8, '香皂', 'XZ')"));
    // XS3 on 31 March tests that the period's end is inclusive, and XS4 on 1 April falls outside
    // it, so no row ever expects XS4.
    const struct
    {
        const char *djh, *kdrq, *spid, *spmc, *jm, *ck, *jbr;
    } rows[] = {
        {"XS1", "2024-03-01", "P1", "铅笔", "QB", "一号仓", "张三"},
        {"XS2", "2024-03-15", "P2", "50%铅笔", "BFB", "二号仓", "李四"},
        {"XS3", "2024-03-31", "S1", "香皂", "XZ", "一号仓", "张三"},
        {"XS4", "2024-04-01", "P1", "铅笔", "QB", "一号仓", "张三"},
    };
    // Each line is tagged bz 'xs', which the test's starting WHERE requires.
    for (const auto &r : rows)
        db.exec(QStringLiteral("INSERT INTO tempxsph (djh, kdrq, spid, spmc, jm, ck, jbr, bz) VALUES (?, ?, ?, ?, ?, ?, ?, 'xs')"),
                {QString::fromUtf8(r.djh), QString::fromUtf8(r.kdrq), QString::fromUtf8(r.spid),
                 QString::fromUtf8(r.spmc), QString::fromUtf8(r.jm), QString::fromUtf8(r.ck), QString::fromUtf8(r.jbr)});
}

void TestReportConditions::cleanupTestCase() { m_t.reset(); }

void TestReportConditions::conditionsNarrowTheRows_data()
{
    QTest::addColumn<QString>("warehouse"); // empty: 所有仓库
    QTest::addColumn<QString>("handler");   // empty: 所有员工
    // 0 stands for all categories: the first row passes 0 and gets every line of the period.
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("goods");
    QTest::addColumn<QStringList>("numbers");

    // With nothing chosen only the period applies, giving XS1 to XS3 but not XS4.
    QTest::newRow("all: the period alone") << "" << "" << 0 << "" << QStringList{"XS1", "XS2", "XS3"};
    QTest::newRow("a warehouse by its exact name") << "一号仓" << "" << 0 << "" << QStringList{"XS1", "XS3"};
    // Warehouse is matched whole, so 一号 finds nothing although 一号仓 begins with it.
    QTest::newRow("a part of a name is no warehouse") << "一号" << "" << 0 << "" << QStringList{};
    QTest::newRow("a handler") << "" << "李四" << 0 << "" << QStringList{"XS2"};
    QTest::newRow("a category") << "" << "" << 7 << "" << QStringList{"XS1", "XS2"};
    // The name is matched as a part: 铅笔 is also inside 50%铅笔, giving XS1 and XS2.
    QTest::newRow("goods by name") << "" << "" << 0 << "铅笔" << QStringList{"XS1", "XS2"};
    // Spaces are cut and case is ignored, so ' s1 ' finds the goods S1.
    QTest::newRow("goods by id, trimmed") << "" << "" << 0 << " s1 " << QStringList{"XS3"};
    QTest::newRow("goods by initials") << "" << "" << 0 << "bf" << QStringList{"XS2"};
    QTest::newRow("a typed % matches itself") << "" << "" << 0 << "0%" << QStringList{"XS2"};
    // Conditions combine: XS3 is in 一号仓 with 张三 but in category 8, and XS4 lies outside the
    // period, leaving XS1.
    QTest::newRow("all together") << "一号仓" << "张三" << 7 << "QB" << QStringList{"XS1"};
}

void TestReportConditions::conditionsNarrowTheRows()
{
    QFETCH(QString, warehouse);
    QFETCH(QString, handler);
    QFETCH(int, category);
    QFETCH(QString, goods);
    QFETCH(QStringList, numbers);
    ReportConditions c;
    c.period = {QDate(2024, 3, 1), QDate(2024, 3, 31)};
    // Warehouse and handler stay unset when empty, meaning all; category and goods text are always
    // assigned, with 0 and empty meaning all.
    if (!warehouse.isEmpty())
        c.warehouse = warehouse;
    if (!handler.isEmpty())
        c.handler = handler;
    c.categoryId = category;
    c.goodsText = goods;
    QString where = QStringLiteral("WHERE t.bz = 'xs'");
    QVariantList params;
    // The mapping names the column for each condition: the date from t.kdrq, the category from the
    // joined goods g.lbid, and the goods text against id, name and initials.
    addReportConditions(m_t->db(), c,
                        {.date = "t.kdrq", .warehouse = "t.ck", .handler = "t.jbr", .category = "g.lbid",
                         .goodsId = "t.spid", .goodsName = "t.spmc", .initials = "t.jm"},
                        where, params);
    // The params filled alongside where are bound to its placeholders.
    QSqlQuery q = m_t->db().exec(
        QStringLiteral("SELECT t.djh FROM tempxsph t JOIN spxx g ON g.id = t.spid ") + where + QStringLiteral(" ORDER BY t.djh"),
        params);
    QStringList found;
    while (q.next())
        found << q.value(0).toString();
    QCOMPARE(found, numbers);
}

void TestReportConditions::monthToDate()
{
    // 29 February 2024 falls in a leap year: the period starts on the 1st and ends on the given
    // day itself.
    const ListPeriod p = ReportConditions::monthToDate(QDate(2024, 2, 29));
    QCOMPARE(p.from, QDate(2024, 2, 1));
    QCOMPARE(p.to, QDate(2024, 2, 29));
}

QTEST_GUILESS_MAIN(TestReportConditions)
#include "tst_reportconditions.moc"

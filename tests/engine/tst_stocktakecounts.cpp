/*
 * Exercises stocktaking counts against a fresh test database for each test. init builds warehouses
 * W1 and W2, goods A to D and five stock rows: A, B and C in W1, and A and D in W2. cleanup drops
 * the database, so no test sees another test's counts. Each test calls Stocktaking's search, add,
 * change, remove, figures, uncounted or differences functions, then checks the kcpd table or the
 * query that comes back. Most counts go through the count helper, which gives a fixed answer to
 * the accumulate question. Tests that must see whether the question is asked call Stocktaking::add
 * directly.
 */
#include "engine/db/database.h"
#include "engine/session/rights.h"
#include "engine/session/session.h"
#include "engine/stock/stocktaking.h"
#include "dbchecks.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QSqlQuery>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

// Builds a session that only has an operator name and code. The name is what the ownership and
// admin rules in these tests compare against.
Session operatorNamed(const QString &name)
{
    Session s;
    s.czyName = name;
    // Only the name "admin" gets code "01". Every other name, such as clerk or other, gets "02".
    s.czyCode = name == QLatin1String("admin") ? QStringLiteral("01") : QStringLiteral("02");
    return s;
}

// Drains the query and returns one column of each row as text, in the order the query gives. An
// empty result gives an empty list.
QStringList idsOf(QSqlQuery q, int column = 0)
{
    QStringList ids;
    while (q.next())
        ids << q.value(column).toString();
    return ids;
}

} // namespace

// Stocktaking counts: only goods with a stock row in the warehouse are
// counted; a second count asks to accumulate; the counter or "admin" changes
// and deletes, only "admin" deletes all; a count that is not a number writes
// nothing; the uncounted lists and the differences.
class TestStocktakeCounts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void onlyStockedGoodsAreFoundAndCounted();
    void secondCountAsksToAccumulate_data();
    void secondCountAsksToAccumulate();
    void figuresFollowAddAndDelete();
    void counterOrAdminChangesAndDeletes_data();
    void counterOrAdminChangesAndDeletes();
    void onlyAdminDeletesAllOfAWarehouse();
    void countThatIsNotANumberWritesNothing_data();
    void countThatIsNotANumberWritesNothing();
    void uncountedIsPerWarehouse();
    void uncountedFiltersByTextAndCategory();
    void differencesAreCountMinusStockAtCost();

private:
    Database &db() { return m_t->db(); }
    // Adds a count with a callback that always returns accumulate. A second count of the same
    // goods is then added to the first by default, and the call never blocks on the question.
    void count(const Session &s, int warehouse, const QString &goods, const QString &text, bool accumulate = true);

    // Recreated in init and reset in cleanup, so each test starts from the same five stock rows
    // and an empty kcpd.
    std::unique_ptr<TestDb> m_t;
    int m_w1 = 0;
    int m_w2 = 0;
};

void TestStocktakeCounts::init()
{
    m_t = std::make_unique<TestDb>();
    m_w1 = addWarehouse(db(), QStringLiteral("W1"));
    m_w2 = addWarehouse(db(), QStringLiteral("W2"));
    for (const char *g : {"A", "B", "C", "D"})
        addGoods(db(), QLatin1String(g));
    // The Money arguments are quantity, then cost price. For example, A in W1 holds 10 at 2.
    // differencesAreCountMinusStockAtCost relies on these exact figures.
    setStockRow(db(), QStringLiteral("A"), m_w1, Money(10), Money(2));
    setStockRow(db(), QStringLiteral("B"), m_w1, Money(5), Money(3));
    setStockRow(db(), QStringLiteral("C"), m_w1, Money(7), Money(1));
    setStockRow(db(), QStringLiteral("A"), m_w2, Money(4), Money(2));
    setStockRow(db(), QStringLiteral("D"), m_w2, Money(9), Money(1));
}

void TestStocktakeCounts::cleanup() { m_t.reset(); }

void TestStocktakeCounts::count(const Session &s, int warehouse, const QString &goods, const QString &text,
                                bool accumulate)
{
    // The lambda captures accumulate by value, so it stays valid after count returns.
    Stocktaking::add(db(), s, warehouse, goods, text, [accumulate] { return accumulate; });
}

void TestStocktakeCounts::onlyStockedGoodsAreFoundAndCounted()
{
    // The search text matches all three goods stocked in W1 and no goods without a W1 row. D has
    // no W1 row, so searching for it in W1 finds nothing.
    QCOMPARE(idsOf(Stocktaking::stockRows(db(), m_w1, QStringLiteral("商品"))), (QStringList{"A", "B", "C"}));
    QCOMPARE(idsOf(Stocktaking::stockRows(db(), m_w1, QStringLiteral("商品D"))), QStringList());
    // Warehouse 0 searches every warehouse, so D is found through its W2 row.
    QCOMPARE(idsOf(Stocktaking::stockRows(db(), 0, QStringLiteral("商品D"))), QStringList{"D"});
    // With no warehouse and no text, each stock row is listed once, giving five rows. A appears
    // twice, once per warehouse.
    QCOMPARE(idsOf(Stocktaking::stockRows(db(), 0, QString())).size(), 5);

    const Session admin = operatorNamed(QStringLiteral("admin"));
    // Goods with no stock row in the warehouse, an empty goods id and warehouse 0 are each refused
    // before anything is written.
    QCOMPARE(engineFailure([&] { count(admin, m_w1, QStringLiteral("D"), QStringLiteral("3")); }), Stocktaking::NoGoods);
    QCOMPARE(engineFailure([&] { count(admin, m_w1, QString(), QStringLiteral("3")); }), Stocktaking::NoGoods);
    QCOMPARE(engineFailure([&] { count(admin, 0, QStringLiteral("A"), QStringLiteral("3")); }), Stocktaking::NoWarehouse);
    // Qualified as test::count because the member count helper would otherwise hide the fixture
    // function.
    QCOMPARE(test::count(db(), QStringLiteral("kcpd")), 0);
}

void TestStocktakeCounts::secondCountAsksToAccumulate_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Yes adds") << true << "8";
    QTest::newRow("No keeps the first") << false << "5";
}

void TestStocktakeCounts::secondCountAsksToAccumulate()
{
    QFETCH(bool, answer);
    QFETCH(QString, expected);
    const Session clerk = operatorNamed(QStringLiteral("clerk"));
    const Session admin = operatorNamed(QStringLiteral("admin"));
    int asked = 0;
    // The first count of goods in a warehouse is written without asking, so the callback must not
    // run.
    QVERIFY(Stocktaking::add(db(), clerk, m_w1, QStringLiteral("A"), QStringLiteral("5"), [&] { ++asked; return true; }));
    QCOMPARE(asked, 0);
    // add returns the callback's answer. Yes gives 5 + 3 = 8, and No leaves the clerk's 5.
    QCOMPARE(Stocktaking::add(db(), admin, m_w1, QStringLiteral("A"), QStringLiteral("3"), [&] { ++asked; return answer; }),
             answer);
    QCOMPARE(asked, 1);
    // One row, still the first counter's.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT spid, pdsl, ck, czy FROM kcpd")),
             QStringList{QStringLiteral("A|%1|%2|clerk").arg(expected).arg(m_w1)});
}

void TestStocktakeCounts::figuresFollowAddAndDelete()
{
    const Session admin = operatorNamed(QStringLiteral("admin"));
    auto figures = [&] {
        const CountFigures f = Stocktaking::figures(db(), m_w1);
        // The result reads as total|counted|uncounted. total is the number of goods stocked in W1,
        // so it stays 3 whatever is counted.
        return QStringLiteral("%1|%2|%3").arg(f.total).arg(f.counted).arg(f.uncounted());
    };
    QCOMPARE(figures(), QStringLiteral("3|0|3"));
    count(admin, m_w1, QStringLiteral("A"), QStringLiteral("5"));
    QCOMPARE(figures(), QStringLiteral("3|1|2"));
    // A count in W2 leaves W1's figures untouched.
    count(admin, m_w2, QStringLiteral("D"), QStringLiteral("5"));
    QCOMPARE(figures(), QStringLiteral("3|1|2"));
    // Column 1 of the counts query holds the goods id.
    QCOMPARE(idsOf(Stocktaking::counts(db(), m_w1), 1), QStringList{"A"});
    // Changing an existing count keeps the goods counted, so the figures stay the same. Only
    // remove brings uncounted back up.
    Stocktaking::change(db(), admin, m_w1, QStringLiteral("A"), QStringLiteral("6"));
    QCOMPARE(figures(), QStringLiteral("3|1|2"));
    Stocktaking::remove(db(), admin, m_w1, QStringLiteral("A"));
    QCOMPARE(figures(), QStringLiteral("3|0|3"));
}

void TestStocktakeCounts::counterOrAdminChangesAndDeletes_data()
{
    QTest::addColumn<QString>("operatorName");
    QTest::addColumn<bool>("remove");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("left"); // the count afterwards, "" when gone

    // The expected failures are the Rights messages themselves, so a change of wording there
    // cannot break this test.
    const QString noChange = Rights::ownerOrAdminChangeCount.toString();
    const QString noDelete = Rights::ownerOrAdminDeleteCount.toString();
    QTest::newRow("counter changes") << "clerk" << false << "(no error)" << "9";
    QTest::newRow("admin changes") << "admin" << false << "(no error)" << "9";
    QTest::newRow("another operator may not change") << "other" << false << noChange << "5";
    QTest::newRow("counter deletes") << "clerk" << true << "(no error)" << "";
    QTest::newRow("admin deletes") << "admin" << true << "(no error)" << "";
    QTest::newRow("another operator may not delete") << "other" << true << noDelete << "5";
}

void TestStocktakeCounts::counterOrAdminChangesAndDeletes()
{
    QFETCH(QString, operatorName);
    QFETCH(bool, remove);
    QFETCH(QString, failure);
    QFETCH(QString, left);
    count(operatorNamed(QStringLiteral("clerk")), m_w1, QStringLiteral("A"), QStringLiteral("5"));
    const Session s = operatorNamed(operatorName);
    // mayChange must agree with the operation's outcome: it is true exactly for the rows that
    // expect "(no error)".
    QCOMPARE(Stocktaking::mayChange(s, QStringLiteral("clerk")), failure == QLatin1String("(no error)"));
    QCOMPARE(engineFailure([&] {
                 if (remove)
                     Stocktaking::remove(db(), s, m_w1, QStringLiteral("A"));
                 else
                     Stocktaking::change(db(), s, m_w1, QStringLiteral("A"), QStringLiteral("9"));
             }),
             failure);
    const QStringList rows = queryRows(db(), QStringLiteral("SELECT pdsl FROM kcpd"));
    QCOMPARE(rows, left.isEmpty() ? QStringList() : QStringList{left});
}

void TestStocktakeCounts::onlyAdminDeletesAllOfAWarehouse()
{
    const Session clerk = operatorNamed(QStringLiteral("clerk"));
    count(clerk, m_w1, QStringLiteral("A"), QStringLiteral("5"));
    count(clerk, m_w1, QStringLiteral("B"), QStringLiteral("5"));
    count(clerk, m_w2, QStringLiteral("D"), QStringLiteral("5"));
    // A clerk is refused, and all three counts in both warehouses stay.
    QCOMPARE(engineFailure([&] { Stocktaking::removeAll(db(), clerk, m_w1); }),
             Rights::adminOnlyDeleteAllCounts.toString());
    QCOMPARE(test::count(db(), QStringLiteral("kcpd")), 3);
    Stocktaking::removeAll(db(), operatorNamed(QStringLiteral("admin")), m_w1);
    // An admin's removeAll clears only W1, so D's count in W2 is left.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT spid FROM kcpd")), QStringList{"D"});
}

void TestStocktakeCounts::countThatIsNotANumberWritesNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("percent sign") << "5%";
    QTest::newRow("two points") << "1..5";
    QTest::newRow("apostrophe") << "5'";
}

void TestStocktakeCounts::countThatIsNotANumberWritesNothing()
{
    QFETCH(QString, text);
    const Session admin = operatorNamed(QStringLiteral("admin"));
    count(admin, m_w1, QStringLiteral("B"), QStringLiteral("2"));
    // Snapshot of kcpd after a valid count of B, used to prove that refused input changes nothing.
    const QStringList before = tableRows(db(), {QStringLiteral("kcpd")});
    try {
        count(admin, m_w1, QStringLiteral("A"), text);
        QFAIL("a count that is not a number was taken");
    } catch (const CountInputError &e) {
        // Besides the message, the error names the quantity field that was wrong.
        QCOMPARE(e.message(), Stocktaking::NotANumber);
        QCOMPARE(e.field(), CountInputError::Quantity);
    }
    // Bad text is refused on every path: a new count, accumulating onto B's existing count, and a
    // change of B.
    QCOMPARE(engineFailure([&] { count(admin, m_w1, QStringLiteral("B"), text); }), Stocktaking::NotANumber);
    QCOMPARE(engineFailure([&] { Stocktaking::change(db(), admin, m_w1, QStringLiteral("B"), text); }),
             Stocktaking::NotANumber);
    QCOMPARE(tableRows(db(), {QStringLiteral("kcpd")}), before);
    // Empty is 0.
    count(admin, m_w1, QStringLiteral("C"), QStringLiteral(" "));
    // A count of blank text is stored as 0 rather than refused.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT pdsl FROM kcpd WHERE spid = 'C'")), QStringList{"0"});
}

void TestStocktakeCounts::uncountedIsPerWarehouse()
{
    count(operatorNamed(QStringLiteral("admin")), m_w1, QStringLiteral("A"), QStringLiteral("10"));
    auto uncounted = [&](int warehouse) {
        QStringList out;
        // The filter fields are warehouse (0 for all), search text and category (0 for any).
        QSqlQuery q = Stocktaking::uncounted(db(), {warehouse, QString(), 0});
        while (q.next())
            out << q.value(0).toString() + u'@' + q.value(8).toString();
        out.sort();
        return out;
    };
    // A counted in W1 is still uncounted in W2.
    QCOMPARE(uncounted(0), (QStringList{"A@W2", "B@W1", "C@W1", "D@W2"}));
    QCOMPARE(uncounted(m_w1), (QStringList{"B@W1", "C@W1"}));
    QCOMPARE(uncounted(m_w2), (QStringList{"A@W2", "D@W2"}));
}

void TestStocktakeCounts::uncountedFiltersByTextAndCategory()
{
    // Inserts a top-level category (parentid 0) and keeps its generated id for the filter.
    const int category = int(db().insert(QStringLiteral("INSERT INTO lb (name, parentid) VALUES ('饮料', 0)")));
    // Renames B so that its name contains a literal percent sign.
    db().exec(QStringLiteral("UPDATE spxx SET lbid = ?, spmc = '可乐%' WHERE id = 'B'"), {category});
    auto ids = [&](const UncountedFilter &f) { return idsOf(Stocktaking::uncounted(db(), f)); };
    QCOMPARE(ids({m_w1, QStringLiteral("乐%"), 0}), QStringList{"B"});
    // A bare "%" matches only B, whose name holds the character, so the search text is taken
    // literally and not as an SQL wildcard.
    QCOMPARE(ids({m_w1, QStringLiteral("%"), 0}), QStringList{"B"});
    QCOMPARE(ids({0, QString(), category}), QStringList{"B"});
    // B has no stock row in W2, so filtering W2 by its category finds nothing.
    QCOMPARE(ids({m_w2, QString(), category}), QStringList());
}

void TestStocktakeCounts::differencesAreCountMinusStockAtCost()
{
    const Session admin = operatorNamed(QStringLiteral("admin"));
    count(admin, m_w1, QStringLiteral("A"), QStringLiteral("12.5"));
    count(admin, m_w1, QStringLiteral("B"), QStringLiteral("4"));
    count(admin, m_w1, QStringLiteral("C"), QStringLiteral("7"));
    count(admin, m_w2, QStringLiteral("D"), QStringLiteral("1"));
    auto text = [](const QList<CountDifference> &rows) {
        QStringList out;
        for (const CountDifference &d : rows)
            out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                       .arg(d.goodsId, d.stock.toPlain(), d.counted.toPlain(), d.difference.toPlain(),
                            d.value.toPlain(), d.cost.toPlain());
        return out;
    };
    // Each line reads goods|stock|count|difference|value|cost, with difference = count - stock and
    // value = difference × cost. For A, 12.5 - 10 = 2.5 and 2.5 × 2 = 5. D is counted only in W2,
    // so it is absent here.
    QCOMPARE(text(Stocktaking::differences(db(), m_w1)),
             (QStringList{"A|10|12.5|2.5|5|2", "B|5|4|-1|-3|3", "C|7|7|0|0|1"}));
    // Passing true drops the goods whose difference is 0, here C.
    QCOMPARE(text(Stocktaking::differences(db(), m_w1, true)), (QStringList{"A|10|12.5|2.5|5|2", "B|5|4|-1|-3|3"}));
}

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestStocktakeCounts)
#include "tst_stocktakecounts.moc"

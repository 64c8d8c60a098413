/*
 * Checks the rows each LendingQuery list and filter returns over a ledger that LendingFixture
 * writes for one fixed day, and the name lists the filter dialogs offer. init gives every test
 * function and every data row a fresh TestDb with the fixture written into it, and cleanup
 * destroys it, so nothing carries over between rows. lists picks one query per data row from the
 * List value and reduces its rows with rowsOf to sorted strings of the named fields joined by '|'.
 * It compares those strings with the expected ones. In the settled rows, all 3 of A's line are
 * given back before the query runs.
 */
#include "engine/db/database.h"
#include "engine/sales/lendingquery.h"
#include "lendingfixture.h"
#include "testdb.h"

#include <QSqlQuery>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// The lists of the customer lending query and its filter dialogs over the
// fixture's ledger: which lines, customers and goods each shows, and at
// which price.
class TestLendingQuery : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void lists_data();
    void lists();
    void filterChoices();

private:
    Database &db() { return m_t->db(); }
    // Owns the database for the current test; it is created in init and reset in cleanup.
    std::unique_ptr<TestDb> m_t;
    // Ids the fixture returns (customers A and B, A's line, the handler), used by the queries and
    // by the give-back.
    LendingFixture m_f;
};

namespace {

// Date of every fixture row; the period {Day, Day} covers exactly this day.
const QDate Day(2026, 3, 9);

// Selects the query lists() runs; it is passed through the data table as an int and cast back in
// the switch.
enum List {
    L1A,           // lines of A, purchase price
    L2,            // lines of all customers
    L3Named,       // lines of "甲商店", cost
    D1A,           // returns of A's line
    C1c,           // per customer
    C1aB,          // per customer, B alone
    C1bNamed,      // per customer, "乙商店"
    G1Empty,       // per goods, every goods
    G1Text,        // per goods, "铅"
    G1Percent,     // per goods, "%": matched as typed
    D2aA,          // lines of "甲商店" at cost
    D2bH,          // lines of goods H
    FilterLines,   // line filter: "甲"
    FilterWarehouse, // line filter: the warehouse by name
    FilterHandler, // line filter: a handler without lines
    FilterCustomers, // customer filter: every customer
    FilterGoods,   // goods filter: customer part "乙"
};

// One row as "cell|cell": numbers in their shortest form, null empty.
QString cell(const QVariant &v)
{
    // A null value becomes an empty cell, so a return row without price renders as "G|2||".
    if (v.isNull())
        return {};
    // Any value whose text parses as a number is reprinted with up to 15 significant digits, so
    // "18.00" and 18 both give "18"; other values are compared as trimmed text.
    bool ok = false;
    const double number = v.toString().toDouble(&ok);
    return ok ? QString::number(number, 'g', 15) : v.toString().trimmed();
}

// Drains the query and builds one '|'-joined string per row from the named columns, in the order
// given.
QStringList rowsOf(QSqlQuery &q, const QStringList &fields)
{
    QStringList out;
    while (q.next()) {
        QStringList cells;
        for (const QString &f : fields)
            cells.append(cell(q.value(f)));
        out.append(cells.join(u'|'));
    }
    // Sorting makes the comparison independent of the order the query returns rows in.
    out.sort();
    return out;
}

} // namespace

void TestLendingQuery::init()
{
    m_t = std::make_unique<TestDb>();
    // Written fresh for each data row, so a settled row's give-back never reaches the next row.
    m_f = LendingFixture::write(db(), Day);
}

void TestLendingQuery::cleanup() { m_t.reset(); }

void TestLendingQuery::lists_data()
{
    QTest::addColumn<bool>("settled"); // A's line returned to 0 first
    QTest::addColumn<int>("list");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QStringList>("expected");
    // Column sets of the result shapes; each expected string lists its cells in this order.
    const QString line = QStringLiteral("khmc,spid,jj,sl,je");
    const QString detail = QStringLiteral("khmc,spid,dj,hhsl,je");
    const QString customer = QStringLiteral("khmc,zsl,zje");
    const QString goods = QStringLiteral("id,spmc,js");

    // A's line lends 3 of G: at purchase price 6 it is worth 6 × 3 = 18, while the cost-priced
    // lists below show 4 × 3 = 12.
    QTest::newRow("L1 for A at purchase price") << false << int(L1A) << line << QStringList{"甲商店|G|6|3|18"};
    QTest::newRow("L2 every customer") << false << int(L2) << line
                                       << QStringList{"乙商店|H|3|2|6", "甲商店|G|6|3|18"};
    QTest::newRow("L3 by name at cost") << false << int(L3Named) << line << QStringList{"甲商店|G|4|3|12"};
    // dj and je are null on a return row and come out as empty cells.
    QTest::newRow("D1 return rows carry no price") << false << int(D1A) << QStringLiteral("spid,hhsl,dj,je")
                                                   << QStringList{"G|2||"};
    QTest::newRow("C1c per customer at cost") << false << int(C1c) << customer
                                              << QStringList{"乙商店|2|4", "甲商店|3|12"};
    QTest::newRow("C1a one customer") << false << int(C1aB) << customer << QStringList{"乙商店|2|4"};
    QTest::newRow("C1b exact name") << false << int(C1bNamed) << customer << QStringList{"乙商店|2|4"};
    QTest::newRow("G1 empty text") << false << int(G1Empty) << goods << QStringList{"G|钢笔|3", "H|铅笔|2"};
    QTest::newRow("G1 part of a name") << false << int(G1Text) << goods << QStringList{"H|铅笔|2"};
    // The goods names are 钢笔 and 铅笔, so a '%' taken literally matches neither and the list is
    // empty.
    QTest::newRow("G1 percent sign matches itself") << false << int(G1Percent) << goods << QStringList{};
    QTest::newRow("D2a lines of a customer at cost") << false << int(D2aA) << detail << QStringList{"甲商店|G|4|3|12"};
    QTest::newRow("D2b lines of a goods") << false << int(D2bH) << detail << QStringList{"乙商店|H|2|2|4"};
    QTest::newRow("line filter by name part") << false << int(FilterLines) << line << QStringList{"甲商店|G|4|3|12"};
    QTest::newRow("line filter by warehouse") << false << int(FilterWarehouse) << line
                                              << QStringList{"乙商店|H|2|2|4", "甲商店|G|4|3|12"};
    QTest::newRow("line filter by a handler without lines") << false << int(FilterHandler) << line << QStringList{};
    QTest::newRow("goods filter by customer") << false << int(FilterGoods) << goods << QStringList{"H|铅笔|2"};

    // With A's line at 0, the lists of open lending drop it, while the line filter with
    // showSettled, the D2a detail and the customer filter still list it with 0.
    QTest::newRow("settled: L1 for A empty") << true << int(L1A) << line << QStringList{};
    QTest::newRow("settled: line filter shows it with 0") << true << int(FilterLines) << line
                                                          << QStringList{"甲商店|G|4|0|0"};
    QTest::newRow("settled: D2a still lists it") << true << int(D2aA) << detail << QStringList{"甲商店|G|4|0|0"};
    QTest::newRow("settled: C1c leaves A out") << true << int(C1c) << customer << QStringList{"乙商店|2|4"};
    QTest::newRow("settled: customer filter lists A with 0") << true << int(FilterCustomers) << customer
                                                             << QStringList{"乙商店|2|4", "甲商店|0|0"};
    QTest::newRow("settled: G1 leaves G out") << true << int(G1Empty) << goods << QStringList{"H|铅笔|2"};
}

void TestLendingQuery::lists()
{
    QFETCH(bool, settled);
    QFETCH(int, list);
    QFETCH(QString, fields);
    QFETCH(QStringList, expected);
    // Returns all 3 of A's line before the query, so the settled rows see it at 0.
    if (settled)
        LendingFixture::giveBack(db(), Day, m_f.lineA, m_f.handler, Money(3));
    const LendingPeriod day{Day, Day};
    // The filter starts with only the period and showSettled; each filter case below adds one
    // criterion.
    LendingFilter filter;
    filter.period = day;
    filter.showSettled = settled;
    QSqlQuery q;
    switch (List(list)) {
    case L1A: q = LendingQuery::linesOfCustomer(db(), day, m_f.customerA); break;
    case L2: q = LendingQuery::linesOfAllCustomers(db(), day); break;
    // The name is padded with spaces, yet the expected row still shows 甲商店 found.
    case L3Named: q = LendingQuery::linesOfCustomerNamed(db(), day, QStringLiteral(" 甲商店 ")); break;
    case D1A: q = LendingQuery::settlements(db(), day, m_f.customerA, QStringLiteral("G")); break;
    case C1c: q = LendingQuery::allCustomerTotals(db(), day); break;
    case C1aB: q = LendingQuery::customerTotals(db(), day, m_f.customerB); break;
    case C1bNamed: q = LendingQuery::customerTotalsNamed(db(), day, QStringLiteral("乙商店")); break;
    case G1Empty: q = LendingQuery::goodsTotals(db(), day, QString()); break;
    case G1Text: q = LendingQuery::goodsTotals(db(), day, QStringLiteral("铅")); break;
    case G1Percent: q = LendingQuery::goodsTotals(db(), day, QStringLiteral("%")); break;
    case D2aA: q = LendingQuery::linesOfCustomerDetail(db(), day, QStringLiteral("甲商店")); break;
    case D2bH: q = LendingQuery::linesOfGoodsDetail(db(), day, QStringLiteral("H")); break;
    case FilterLines:
        filter.customerPart = QStringLiteral("甲");
        q = LendingQuery::filteredLines(db(), filter);
        break;
    case FilterWarehouse:
        filter.warehouse = QStringLiteral("总仓");
        q = LendingQuery::filteredLines(db(), filter);
        break;
    case FilterHandler:
        filter.handler = QStringLiteral("李四");
        q = LendingQuery::filteredLines(db(), filter);
        break;
    case FilterCustomers: q = LendingQuery::filteredCustomerTotals(db(), filter); break;
    case FilterGoods:
        filter.customerPart = QStringLiteral("乙");
        q = LendingQuery::filteredGoodsTotals(db(), filter);
        break;
    }
    // fields is split on commas into the columns rowsOf reads.
    QCOMPARE(rowsOf(q, fields.split(u',')), expected);

    // The day before holds nothing.
    if (list == L2) {
        // Checked on the L2 row only, with the same columns, to show the period limits the lines.
        QSqlQuery before = LendingQuery::linesOfAllCustomers(db(), {Day.addDays(-1), Day.addDays(-1)});
        QCOMPARE(rowsOf(before, fields.split(u',')), QStringList{});
    }
}

void TestLendingQuery::filterChoices()
{
    QCOMPARE(LendingQuery::warehouseNames(db()).contains(QStringLiteral("总仓")), true);
    const QStringList handlers = LendingQuery::handlerNames(db());
    QVERIFY(handlers.contains(QStringLiteral("张三")));
    // The handler list is checked against the name stored for employee id 4, read from ygxx rather
    // than written here.
    const QString system = db().scalar(QStringLiteral("SELECT ygmc FROM ygxx WHERE id = 4")).toString();
    // A non-empty name keeps the exclusion check below from passing on an empty string.
    QVERIFY(!system.isEmpty());
    QVERIFY(!handlers.contains(system));
}

// Runs the tests without a GUI application; the moc include supplies the Q_OBJECT code for the
// class defined in this .cpp.
QTEST_GUILESS_MAIN(TestLendingQuery)
#include "tst_lendingquery.moc"

/*
 * Checks the purchase and return reference lists and the ReferenceFinder queries that propose
 * goods, suppliers and thresholds. Both lists are rows of table ckjth, told apart by the jt code
 * of each list. Before every test function a fresh TestDb is built with two categories in lb;
 * goods() writes spxx rows and line() appends entries to the line journal. Finder results are read
 * back through proposed() or ids(). All dates are set relative to the fixed Today, so the 30-day
 * period of conditions() covers the same journal lines on every run, and db() is only usable
 * between init() and cleanup().
 */
#include "engine/db/database.h"
#include "engine/documents/journals.h"
#include "engine/purchase/referencefinder.h"
#include "engine/purchase/referencelists.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QSettings>
#include <QSqlQuery>
#include <QTest>

#include <tuple>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

// Fixed rather than taken from the clock, so lines placed at Today.addDays(-30) and
// Today.addDays(-31) fall inside and outside the period of conditions() on any day the tests run.
const QDate Today(2026, 3, 31);

// goods id -> xsl of every row a finder query gives.
QMap<QString, Money> proposed(QSqlQuery q)
{
    // A QMap orders its keys, so keys() comes out sorted by goods id whatever order the query
    // gives; a repeated id keeps only the last row's value.
    QMap<QString, Money> out;
    while (q.next())
        out.insert(q.value(QStringLiteral("id")).toString(), Money::fromVariant(q.value(QStringLiteral("xsl"))));
    return out;
}

// Unlike proposed(), keeps the query's own row order and any duplicates; list rows name the goods
// in spid and finder rows in id, hence the field argument.
QStringList ids(QSqlQuery q, const QString &field = QStringLiteral("id"))
{
    QStringList out;
    while (q.next())
        out << q.value(field).toString();
    return out;
}

} // namespace

// The purchase and return reference lists and what their finders propose.
class TestReferenceLists : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init() before and cleanup() after each test function, so every test starts from
    // its own database.
    void init();
    void cleanup();
    void addTakesTheLatestSupplierAndAccumulates();
    void theTwoListsAreApart();
    void bulkAddSkipsListedGoods();
    void bulkAddIsAllOrNothing();
    void purchaseFinderProposes();
    void purchaseFinderKeepsToPeriodAndCategory();
    void returnFinderProposes();
    void goodsAndSupplierSearchesTakeTextAsText_data();
    void goodsAndSupplierSearchesTakeTextAsText();
    void stockAlarmAndSuppliedGoods();
    void thresholdsInTheSettings();

private:
    // Dereferences m_t, so it is only valid while a test's database exists.
    Database &db() { return m_t->db(); }
    // A goods of category `category` with its goods total.
    void goods(const QString &id, Quantity total, int category = 0);
    // One line of the line journal.
    void line(JournalKind kind, const QString &goods, Quantity quantity, const QDate &date = Today,
              const QString &partner = QStringLiteral("汇林"));
    // Sales and stock thresholds with a period from 30 days before Today up to Today inclusive;
    // the last value is 0, and tests that keep to one category set .category on the result
    // afterwards.
    ReferenceFinder::Conditions conditions(Quantity sales, Quantity stock) const;
    // Reads cksl of the goods' row on that list; the list is told apart by
    // ReferenceLists::code(list) in column jt, so the same goods can have one row on each list.
    Money quantityOn(const QString &goods, ReferenceList list);
    QString supplierOn(const QString &goods, ReferenceList list);

    // Recreated in init() and reset in cleanup(); the test database is owned here and goes with
    // it.
    std::unique_ptr<TestDb> m_t;
    // Ids returned by the inserts in init(); goods() falls back to m_drinks, so goods made without
    // a category belong to 饮料.
    int m_drinks = 0;
    int m_snacks = 0;
};

void TestReferenceLists::init()
{
    m_t = std::make_unique<TestDb>();
    // insert() returns the new row's id, kept so tests can place goods in a category and filter
    // the finders by it.
    m_drinks = int(db().insert(QStringLiteral("INSERT INTO lb (parentid, name) VALUES (0, ?)"), {QStringLiteral("饮料")}));
    m_snacks = int(db().insert(QStringLiteral("INSERT INTO lb (parentid, name) VALUES (0, ?)"), {QStringLiteral("零食")}));
}

void TestReferenceLists::cleanup() { m_t.reset(); }

void TestReferenceLists::goods(const QString &id, Quantity total, int category)
{
    // A category of 0 is replaced by m_drinks, so 0 can never be stored through this helper; jm
    // gets the lower-cased id and kc the goods total passed in.
    db().exec(QStringLiteral("INSERT INTO spxx (id, lbid, spmc, jm, dw, kc) VALUES (?, ?, ?, ?, ?, ?)"),
              {id, category ? category : m_drinks, QStringLiteral("商品") + id, id.toLower(), QStringLiteral("个"), total});
}

void TestReferenceLists::line(JournalKind kind, const QString &goods, Quantity quantity, const QDate &date,
                              const QString &partner)
{
    LineJournalEntry e;
    e.kind = kind;
    // Every line of one goods gets the same document number D<goods>, so lines are told apart only
    // by kind, date, quantity and partner.
    e.number = QStringLiteral("D") + goods;
    e.date = date;
    e.goodsId = goods;
    e.goodsName = QStringLiteral("商品") + goods;
    e.quantity = quantity;
    e.partnerName = partner;
    LineJournal(db()).append(e);
}

ReferenceFinder::Conditions TestReferenceLists::conditions(Quantity sales, Quantity stock) const
{
    return {sales, stock, Today.addDays(-30), Today, 0};
}

Money TestReferenceLists::quantityOn(const QString &goods, ReferenceList list)
{
    return Money::fromVariant(db().scalar(QStringLiteral("SELECT cksl FROM ckjth WHERE spid = ? AND jt = ?"),
                                          {goods, ReferenceLists::code(list)}));
}

QString TestReferenceLists::supplierOn(const QString &goods, ReferenceList list)
{
    // Same lookup as quantityOn() but for ghs, the supplier stored on the row when it was made.
    return db().scalar(QStringLiteral("SELECT ghs FROM ckjth WHERE spid = ? AND jt = ?"), {goods, ReferenceLists::code(list)})
        .toString();
}

// A has five journal lines; the supplier an add stores is the partner of the latest purchase line,
// 汇林, entered after 旧供货商, while the later return and sale lines with other partners are passed
// over.
void TestReferenceLists::addTakesTheLatestSupplierAndAccumulates()
{
    goods(QStringLiteral("A"), m("10"));
    goods(QStringLiteral("N"), m("2"));
    line(JournalKind::Purchase, QStringLiteral("A"), m("5"), Today, QStringLiteral("旧供货商"));
    line(JournalKind::Purchase, QStringLiteral("A"), m("5"), Today, QStringLiteral("汇林"));
    // Newer lines of other kinds name no supplier of the goods.
    line(JournalKind::PurchaseReturn, QStringLiteral("A"), m("-1"), Today, QStringLiteral("退货对象"));
    line(JournalKind::Sale, QStringLiteral("A"), m("1"), Today, QStringLiteral("顾客"));
    line(JournalKind::Sale, QStringLiteral("N"), m("1"), Today, QStringLiteral("顾客"));

    int asked = 0;
    // A factory of confirm callbacks: each one counts itself in the shared asked, captured by
    // reference, and gives the chosen answer; add() calls it only when the goods is already
    // listed, as asked stays 0 after the first add and reaches 2 after the two re-adds.
    auto answer = [&asked](bool yes) {
        return [&asked, yes] {
            ++asked;
            return yes;
        };
    };
    using Outcome = ReferenceLists::AddOutcome;
    QCOMPARE(ReferenceLists::add(db(), QStringLiteral("A"), m("3"), ReferenceList::Purchase, answer(true)), Outcome::Added);
    QCOMPARE(asked, 0);
    QCOMPARE(quantityOn(QStringLiteral("A"), ReferenceList::Purchase), m("3"));
    QCOMPARE(supplierOn(QStringLiteral("A"), ReferenceList::Purchase), QStringLiteral("汇林"));

    // A newer purchase from another supplier does not change the row's.
    line(JournalKind::Purchase, QStringLiteral("A"), m("1"), Today, QStringLiteral("丰林"));
    // A is already on the list: the callback answers no, add() returns Declined and the quantity
    // stays 3.
    QCOMPARE(ReferenceLists::add(db(), QStringLiteral("A"), m("2"), ReferenceList::Purchase, answer(false)), Outcome::Declined);
    QCOMPARE(quantityOn(QStringLiteral("A"), ReferenceList::Purchase), m("3"));
    // Answered yes: the new quantity is added to the old one, 3 + 2.5 = 5.5, instead of replacing
    // it, and no second row is made.
    QCOMPARE(ReferenceLists::add(db(), QStringLiteral("A"), m("2.5"), ReferenceList::Purchase, answer(true)),
             Outcome::Accumulated);
    QCOMPARE(asked, 2);
    QCOMPARE(quantityOn(QStringLiteral("A"), ReferenceList::Purchase), m("5.5"));
    // The supplier was fixed when the row was made; the 丰林 purchase entered afterwards does not
    // move it.
    QCOMPARE(supplierOn(QStringLiteral("A"), ReferenceList::Purchase), QStringLiteral("汇林"));
    QCOMPARE(count(db(), QStringLiteral("ckjth")), 1);

    // Never bought: no supplier. A quantity of 0 is kept as it is.
    QCOMPARE(ReferenceLists::add(db(), QStringLiteral("N"), m("0"), ReferenceList::Purchase), Outcome::Added);
    QCOMPARE(supplierOn(QStringLiteral("N"), ReferenceList::Purchase), QString());
    QCOMPARE(quantityOn(QStringLiteral("N"), ReferenceList::Purchase), m("0"));

    // The list as shown: the goods texts and the goods total beside the row.
    QSqlQuery q = ReferenceLists::rows(db(), ReferenceList::Purchase);
    QVERIFY(q.next());
    QCOMPARE(q.value(QStringLiteral("spid")).toString(), QStringLiteral("A"));
    QCOMPARE(q.value(QStringLiteral("spmc")).toString(), QStringLiteral("商品A"));
    QCOMPARE(Money::fromVariant(q.value(QStringLiteral("cksl"))), m("5.5"));
    QCOMPARE(Money::fromVariant(q.value(QStringLiteral("kc"))), m("10"));
    QCOMPARE(q.value(QStringLiteral("ghs")).toString(), QStringLiteral("汇林"));
    QVERIFY(q.next());
    QCOMPARE(q.value(QStringLiteral("spid")).toString(), QStringLiteral("N"));
    QVERIFY(!q.next());
}

// Both lists live in ckjth and every call names its list, so a change to a goods on one list
// leaves its row on the other alone; the return add of A is not asked about because A is not yet
// on that list.
void TestReferenceLists::theTwoListsAreApart()
{
    goods(QStringLiteral("A"), m("10"));
    goods(QStringLiteral("B"), m("1"));
    ReferenceLists::add(db(), QStringLiteral("A"), m("3"), ReferenceList::Purchase);
    ReferenceLists::add(db(), QStringLiteral("B"), m("1"), ReferenceList::Purchase);
    // A on the return list as well: no question, its own quantity.
    QCOMPARE(ReferenceLists::add(db(), QStringLiteral("A"), m("7"), ReferenceList::Return, [] { return false; }),
             ReferenceLists::AddOutcome::Added);
    QVERIFY(ReferenceLists::contains(db(), QStringLiteral("A"), ReferenceList::Return));
    QVERIFY(!ReferenceLists::contains(db(), QStringLiteral("B"), ReferenceList::Return));
    QCOMPARE(quantityOn(QStringLiteral("A"), ReferenceList::Purchase), m("3"));
    QCOMPARE(quantityOn(QStringLiteral("A"), ReferenceList::Return), m("7"));

    // setQuantity() overwrites rather than adds: 7 becomes 1.25 on the return list while the
    // purchase row keeps 3.
    ReferenceLists::setQuantity(db(), QStringLiteral("A"), ReferenceList::Return, m("1.25"));
    QCOMPARE(quantityOn(QStringLiteral("A"), ReferenceList::Return), m("1.25"));
    QCOMPARE(quantityOn(QStringLiteral("A"), ReferenceList::Purchase), m("3"));

    ReferenceLists::remove(db(), QStringLiteral("A"), ReferenceList::Purchase);
    QCOMPARE(ids(ReferenceLists::rows(db(), ReferenceList::Purchase), QStringLiteral("spid")), QStringList{QStringLiteral("B")});
    QCOMPARE(ids(ReferenceLists::rows(db(), ReferenceList::Return), QStringLiteral("spid")), QStringList{QStringLiteral("A")});

    // Deleting all goods of the return list leaves the purchase list.
    ReferenceLists::add(db(), QStringLiteral("A"), m("3"), ReferenceList::Purchase);
    // A was re-added after B and rows() then gives B before A, so the list order follows the order
    // rows were added, not the goods id.
    ReferenceLists::clear(db(), ReferenceList::Return);
    QCOMPARE(ids(ReferenceLists::rows(db(), ReferenceList::Return), QStringLiteral("spid")), QStringList());
    QCOMPARE(ids(ReferenceLists::rows(db(), ReferenceList::Purchase), QStringLiteral("spid")),
             (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
}

// addAll() adds only goods not yet on the list and returns how many it added: of A, B and C, C is
// already listed with 6, so the result is 2 and C keeps its quantity.
void TestReferenceLists::bulkAddSkipsListedGoods()
{
    for (const char *id : {"A", "B", "C"})
        goods(QString::fromLatin1(id), m("1"));
    line(JournalKind::Purchase, QStringLiteral("B"), m("4"), Today, QStringLiteral("汇林"));
    ReferenceLists::add(db(), QStringLiteral("C"), m("6"), ReferenceList::Purchase);

    QCOMPARE(ReferenceLists::addAll(db(), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
                                    ReferenceList::Purchase),
             2);
    QCOMPARE(count(db(), QStringLiteral("ckjth")), 3);
    // Rows made by addAll() start at quantity 0; the supplier comes from the latest purchase line
    // as in add(), so B gets 汇林 and A, never bought, gets none.
    QCOMPARE(quantityOn(QStringLiteral("A"), ReferenceList::Purchase), m("0"));
    QCOMPARE(supplierOn(QStringLiteral("A"), ReferenceList::Purchase), QString());
    QCOMPARE(quantityOn(QStringLiteral("B"), ReferenceList::Purchase), m("0"));
    QCOMPARE(supplierOn(QStringLiteral("B"), ReferenceList::Purchase), QStringLiteral("汇林"));
    QCOMPARE(quantityOn(QStringLiteral("C"), ReferenceList::Purchase), m("6"));
    // Every goods listed already: nothing added.
    QCOMPARE(ReferenceLists::addAll(db(), {QStringLiteral("A"), QStringLiteral("C")}, ReferenceList::Purchase), 0);
    QCOMPARE(count(db(), QStringLiteral("ckjth")), 3);
}

// A trigger aborts the insert of C's row, after which the addAll() must leave no row for A or B
// either.
void TestReferenceLists::bulkAddIsAllOrNothing()
{
    for (const char *id : {"A", "B", "C"})
        goods(QString::fromLatin1(id), m("1"));
    // The database refuses the third goods' row.
    if (db().isPostgres()) {
        db().exec(QStringLiteral("CREATE FUNCTION forced_failure() RETURNS trigger AS $$ "
                                 "BEGIN RAISE EXCEPTION 'forced failure'; END; $$ LANGUAGE plpgsql"));
        db().exec(QStringLiteral("CREATE TRIGGER fail_c BEFORE INSERT ON ckjth FOR EACH ROW "
                                 "WHEN (NEW.spid = 'C') EXECUTE FUNCTION forced_failure()"));
    } else {
        db().exec(QStringLiteral("CREATE TRIGGER fail_c BEFORE INSERT ON ckjth WHEN NEW.spid = 'C' "
                                 "BEGIN SELECT RAISE(ABORT, 'forced failure'); END"));
    }
    try {
        ReferenceLists::addAll(db(), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, ReferenceList::Purchase);
        QFAIL("the bulk add did not fail");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), QStringLiteral("保存失败！"));
        QVERIFY2(e.detail().contains(QStringLiteral("forced failure")), qPrintable(e.detail()));
    }
    // Zero rows: the rows already inserted for A and B were undone together with the failed one.
    QCOMPARE(count(db(), QStringLiteral("ckjth")), 0);
    // The single add fails the same way and keeps the list.
    try {
        ReferenceLists::add(db(), QStringLiteral("C"), m("1"), ReferenceList::Purchase);
        QFAIL("the add did not fail");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), QStringLiteral("保存失败！"));
    }
    QCOMPARE(count(db(), QStringLiteral("ckjth")), 0);
}

// With a sales threshold of 4 and a stock threshold of 1, a goods is proposed when its net sale in
// the period reaches 4 (A 5, B 4, F 6 − 2 = 4, whatever its total) or when it sells less but its
// total is down to 1 (C 3 with 1, E 3.5 with 1); D sells 3 with a total of 2 and is left out.
void TestReferenceLists::purchaseFinderProposes()
{
    goods(QStringLiteral("A"), m("10"));
    line(JournalKind::Sale, QStringLiteral("A"), m("5"));
    goods(QStringLiteral("B"), m("10"));
    line(JournalKind::Sale, QStringLiteral("B"), m("4"));
    goods(QStringLiteral("C"), m("1"));
    line(JournalKind::Sale, QStringLiteral("C"), m("3"));
    goods(QStringLiteral("D"), m("2"));
    line(JournalKind::Sale, QStringLiteral("D"), m("3"));
    // A fractional sale below the threshold counts as a low sale.
    goods(QStringLiteral("E"), m("1"));
    line(JournalKind::Sale, QStringLiteral("E"), m("3.5"));
    // Customer returns lower the net sale.
    goods(QStringLiteral("F"), m("9"));
    line(JournalKind::Sale, QStringLiteral("F"), m("6"));
    // Customer returns are journaled with a negative quantity, so summing the lines gives the net
    // sale.
    line(JournalKind::CustomerReturn, QStringLiteral("F"), m("-2"));
    // No sale line in the period: never proposed, whatever the stock.
    goods(QStringLiteral("G"), m("0"));
    line(JournalKind::Purchase, QStringLiteral("G"), m("8"));
    // G's only sale is 31 days back, outside the period, so even a total of 0 does not bring it
    // in.
    line(JournalKind::Sale, QStringLiteral("G"), m("9"), Today.addDays(-31));

    const QMap<QString, Money> found = proposed(ReferenceFinder::purchaseCandidates(db(), conditions(m("4"), m("1"))));
    QCOMPARE(found.keys(), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("E"),
                                        QStringLiteral("F")}));
    QCOMPARE(found.value(QStringLiteral("A")), m("5"));
    QCOMPARE(found.value(QStringLiteral("E")), m("3.5"));
    // xsl is the net sale in the period, not an order quantity: F shows 4.
    QCOMPARE(found.value(QStringLiteral("F")), m("4"));

    // The rows carry the category name and the goods total.
    QSqlQuery q = ReferenceFinder::purchaseCandidates(db(), conditions(m("4"), m("1")));
    QVERIFY(q.next());
    QCOMPARE(q.value(QStringLiteral("name")).toString(), QStringLiteral("饮料"));
    QCOMPARE(q.value(QStringLiteral("spmc")).toString(), QStringLiteral("商品A"));
    QCOMPARE(Money::fromVariant(q.value(QStringLiteral("kc"))), m("10"));
}

void TestReferenceLists::purchaseFinderKeepsToPeriodAndCategory()
{
    goods(QStringLiteral("A"), m("10"));
    goods(QStringLiteral("S"), m("10"), m_snacks);
    // Both ends of the period count; the day before it does not.
    line(JournalKind::Sale, QStringLiteral("A"), m("2"), Today.addDays(-30));
    line(JournalKind::Sale, QStringLiteral("A"), m("2"), Today);
    // If the day before the period counted, this 50 would lift A's sale far above 4; A's xsl of
    // exactly 2 + 2 = 4 shows it is not counted.
    line(JournalKind::Sale, QStringLiteral("A"), m("50"), Today.addDays(-31));
    line(JournalKind::Sale, QStringLiteral("S"), m("4"));

    // With the category left as conditions() builds it, goods of both categories are proposed.
    QMap<QString, Money> found = proposed(ReferenceFinder::purchaseCandidates(db(), conditions(m("4"), m("1"))));
    QCOMPARE(found.keys(), (QStringList{QStringLiteral("A"), QStringLiteral("S")}));
    QCOMPARE(found.value(QStringLiteral("A")), m("4"));

    // Setting category keeps the finder to that category's goods: snacks gives S only, drinks A
    // only.
    ReferenceFinder::Conditions snacks = conditions(m("4"), m("1"));
    snacks.category = m_snacks;
    QCOMPARE(proposed(ReferenceFinder::purchaseCandidates(db(), snacks)).keys(), QStringList{QStringLiteral("S")});
    snacks.category = m_drinks;
    QCOMPARE(proposed(ReferenceFinder::purchaseCandidates(db(), snacks)).keys(), QStringList{QStringLiteral("A")});
}

// With thresholds 1 and 1: H was bought in the period and not sold (xsl 0), J nets 1 − 2 = −1 with
// a total of 2, and R only went back to its supplier; I's purchase is 40 days old, K sold 1 with a
// total of 0, and L sold 2, so those three are not proposed.
void TestReferenceLists::returnFinderProposes()
{
    goods(QStringLiteral("H"), m("3"));
    line(JournalKind::Purchase, QStringLiteral("H"), m("3"));
    goods(QStringLiteral("I"), m("5"));
    line(JournalKind::Purchase, QStringLiteral("I"), m("5"), Today.addDays(-40));
    goods(QStringLiteral("J"), m("2"));
    line(JournalKind::Sale, QStringLiteral("J"), m("1"));
    line(JournalKind::CustomerReturn, QStringLiteral("J"), m("-2"));
    goods(QStringLiteral("K"), m("0"));
    line(JournalKind::Sale, QStringLiteral("K"), m("1"));
    goods(QStringLiteral("L"), m("5"));
    line(JournalKind::Sale, QStringLiteral("L"), m("2"));
    // Bought and sold in the period: a slow seller at most, never "not sold".
    goods(QStringLiteral("M"), m("5"), m_snacks);
    line(JournalKind::Purchase, QStringLiteral("M"), m("6"));
    line(JournalKind::Sale, QStringLiteral("M"), m("3"));
    // Returned to its supplier in the period and not sold.
    goods(QStringLiteral("R"), m("4"), m_snacks);
    line(JournalKind::PurchaseReturn, QStringLiteral("R"), m("-1"));

    const QMap<QString, Money> found = proposed(ReferenceFinder::returnCandidates(db(), conditions(m("1"), m("1"))));
    QCOMPARE(found.keys(), (QStringList{QStringLiteral("H"), QStringLiteral("J"), QStringLiteral("R")}));
    QCOMPARE(found.value(QStringLiteral("H")), m("0"));
    QCOMPARE(found.value(QStringLiteral("J")), m("-1"));

    // The category keeps to both parts of the rule.
    ReferenceFinder::Conditions snacks = conditions(m("3"), m("1"));
    snacks.category = m_snacks;
    QCOMPARE(proposed(ReferenceFinder::returnCandidates(db(), snacks)).keys(),
             (QStringList{QStringLiteral("M"), QStringLiteral("R")}));
}

void TestReferenceLists::goodsAndSupplierSearchesTakeTextAsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("goods");
    QTest::addColumn<QStringList>("suppliers");
    QTest::newRow("part of a name, either case") << QStringLiteral("ab") << QStringList{QStringLiteral("AB1"), QStringLiteral("P%1")}
                                                  << QStringList{QStringLiteral("Abc批发")};
    QTest::newRow("percent is a character") << QStringLiteral("%") << QStringList{QStringLiteral("P%1")}
                                             << QStringList{QStringLiteral("百分%商行")};
    QTest::newRow("underscore is a character") << QStringLiteral("_") << QStringList{QStringLiteral("U_1")}
                                                << QStringList{QStringLiteral("下划_线")};
    QTest::newRow("backslash is a character") << QStringLiteral("\\") << QStringList{QStringLiteral("B\\1")}
                                               << QStringList{QStringLiteral("斜\\杠")};
    // xhx matches the supplier code XHX regardless of case; no goods has such a text.
    QTest::newRow("pinyin code") << QStringLiteral("xhx") << QStringList() << QStringList{QStringLiteral("下划_线")};
}

void TestReferenceLists::goodsAndSupplierSearchesTakeTextAsText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, goods);
    QFETCH(QStringList, suppliers);
    // Only goods with a stock row in this warehouse are found by the goods search, which is why
    // each goods here gets one and AB2 does not.
    const int warehouse = addWarehouse(db(), QStringLiteral("总仓"));
    for (const char *id : {"AB1", "P%1", "U_1", "B\\1"}) {
        const QString goodsId = QString::fromLatin1(id);
        this->goods(goodsId, m("1"));
        setStockRow(db(), goodsId, warehouse, m("1"), m("1"));
    }
    // P%1 contains no ab in its id, so the ab row checks that the goods name is searched as well.
    db().exec(QStringLiteral("UPDATE spxx SET spmc = ? WHERE id = ?"), {QStringLiteral("aBc饮料"), QStringLiteral("P%1")});
    // No stock row: not listed by the goods search.
    this->goods(QStringLiteral("AB2"), m("1"));
    db().exec(QStringLiteral("UPDATE kc SET xssl = ? WHERE spid = ?"), {m("2.5"), QStringLiteral("AB1")});
    // The contact ab赵 of 斜\杠 is not found by ab, so the supplier search does not look at contacts.
    for (const auto &[name, code, contact] : {std::tuple{"Abc批发", "ABCPF", "王"}, std::tuple{"百分%商行", "BFSH", "李"},
                                              std::tuple{"下划_线", "XHX", "张"}, std::tuple{"斜\\杠", "XG", "ab赵"}})
        db().insert(QStringLiteral("INSERT INTO ghsxx (ghsmc, jm, lxr) VALUES (?, ?, ?)"),
                    {QString::fromUtf8(name), QString::fromUtf8(code), QString::fromUtf8(contact)});

    QCOMPARE(ids(ReferenceFinder::goods(db(), text)), goods);
    QStringList names;
    for (const PartnerRow &r : ReferenceFinder::suppliers(db(), text))
        names << r.name;
    QCOMPARE(names, suppliers);
}

void TestReferenceLists::stockAlarmAndSuppliedGoods()
{
    const int warehouse = addWarehouse(db(), QStringLiteral("总仓"));
    goods(QStringLiteral("A"), m("2"));
    goods(QStringLiteral("B"), m("9"));
    goods(QStringLiteral("C"), m("0"));
    // Every goods gets a minimum stock of 5; only A, whose stock row holds 2, is listed, while B
    // holds 9 and C, with no stock row, is left out even with a total of 0.
    db().exec(QStringLiteral("UPDATE spxx SET zdkc = 5"));
    setStockRow(db(), QStringLiteral("A"), warehouse, m("2"), m("1"));
    setStockRow(db(), QStringLiteral("B"), warehouse, m("9"), m("1"));
    // C has no stock row.
    QSqlQuery alarm = ReferenceFinder::stockAlarm(db());
    QVERIFY(alarm.next());
    QCOMPARE(alarm.value(QStringLiteral("id")).toString(), QStringLiteral("A"));
    // Alarm rows carry no sale figure and an empty name.
    QVERIFY(alarm.value(QStringLiteral("xsl")).isNull());
    QCOMPARE(alarm.value(QStringLiteral("name")).toString(), QString());
    QVERIFY(!alarm.next());

    // suppliedGoods() nets purchase and purchase-return lines with the partner, with no period: 10
    // two years back minus 3 today gives A 7; B was bought from 丰林 and C's line with 汇林 is a sale,
    // so neither appears.
    line(JournalKind::Purchase, QStringLiteral("A"), m("10"), Today.addYears(-2), QStringLiteral("汇林"));
    line(JournalKind::PurchaseReturn, QStringLiteral("A"), m("-3"), Today, QStringLiteral("汇林"));
    line(JournalKind::Purchase, QStringLiteral("B"), m("1"), Today, QStringLiteral("丰林"));
    line(JournalKind::Sale, QStringLiteral("C"), m("1"), Today, QStringLiteral("汇林"));
    const QMap<QString, Money> supplied = proposed(ReferenceFinder::suppliedGoods(db(), QStringLiteral("汇林")));
    QCOMPARE(supplied.keys(), QStringList{QStringLiteral("A")});
    QCOMPARE(supplied.value(QStringLiteral("A")), m("7"));
    // The partner name is compared as text: 汇% is no pattern and finds nothing.
    QVERIFY(proposed(ReferenceFinder::suppliedGoods(db(), QStringLiteral("汇%"))).isEmpty());
}

// With no keys in sysint.ini the defaults are 4 and 1 for the purchase list and 1 and 1 for the
// return list; saved values are read from group ckjh for purchases and ckth for returns.
void TestReferenceLists::thresholdsInTheSettings()
{
    QSettings ini(m_t->folder() + QStringLiteral("/sysint.ini"), QSettings::IniFormat);
    ReferenceFinder::Thresholds t = ReferenceFinder::thresholds(ini, ReferenceList::Purchase);
    QCOMPARE(t.sales, m("4"));
    QCOMPARE(t.stock, m("1"));
    t = ReferenceFinder::thresholds(ini, ReferenceList::Return);
    QCOMPARE(t.sales, m("1"));
    QCOMPARE(t.stock, m("1"));

    // Saving writes the numbers as plain text and touches only the purchase list's own group.
    ReferenceFinder::saveThresholds(ini, ReferenceList::Purchase, {m("3.5"), m("1234")});
    QCOMPARE(ini.value(QStringLiteral("ckjh/xssl")).toString(), QStringLiteral("3.5"));
    QCOMPARE(ini.value(QStringLiteral("ckjh/kcsl")).toString(), QStringLiteral("1234"));
    QVERIFY(!ini.contains(QStringLiteral("ckth/xssl")));
    t = ReferenceFinder::thresholds(ini, ReferenceList::Purchase);
    QCOMPARE(t.sales, m("3.5"));
    QCOMPARE(t.stock, m("1234"));

    // Texts written with thousands separators read back; other texts give
    // the default.
    ini.setValue(QStringLiteral("ckth/xssl"), QStringLiteral("1,200"));
    ini.setValue(QStringLiteral("ckth/kcsl"), QStringLiteral("多"));
    // 1,200 reads back as 1200, while 多 is no number, so only the stock threshold falls back to
    // its default of 1.
    t = ReferenceFinder::thresholds(ini, ReferenceList::Return);
    QCOMPARE(t.sales, m("1200"));
    QCOMPARE(t.stock, m("1"));
}

// No QGuiApplication is created, as these tests touch only the database and settings.
QTEST_GUILESS_MAIN(TestReferenceLists)
#include "tst_referencelists.moc"

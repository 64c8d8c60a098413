/*
 * Checks the schema a fresh TestDb creates: the table set and version rows, the reserved seed rows
 * and defaults, how ids continue after seeded rows, which unique indexes refuse duplicates, the
 * zero and empty defaults of columns an insert leaves out, text goods numbers, and binding a null
 * QString. QTest calls init before each test function and each data row, and cleanup after it, so
 * every run starts from the seeded rows only. Queries go through Database's exec, scalar and
 * insert. tablesInDatabase picks its catalogue query by backend, so the same checks run on
 * PostgreSQL and on SQLite.
 */
#include "engine/db/database.h"
#include "engine/db/money.h"
#include "engine/db/schema.h"
#include "engine/db/schemaseeds.h"
#include "testdb.h"

#include <QSet>
#include <QSqlQuery>
#include <QTest>

using namespace lcjxc;
using lcjxc::test::TestDb;

class TestSchema : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void everyTableAtTheCurrentVersion();
    void reservedRows_data();
    void reservedRows();
    void functionKeysAndTips();
    void newShopStartsWithDefaults();
    void newRowsGetNewIds();
    void uniqueIndexesRefuseDuplicates_data();
    void uniqueIndexesRefuseDuplicates();
    void keyOnlyRowsHaveZeroFigures();
    void goodsNumbersAreText();
    void nullTextBindsAsEmpty();

private:
    // Owned here: init builds a new TestDb and cleanup destroys it, so no row written by one test
    // reaches the next.
    std::unique_ptr<TestDb> m_t;
    QStringList tablesInDatabase();
};

void TestSchema::init() { m_t = std::make_unique<TestDb>(); }
void TestSchema::cleanup() { m_t.reset(); }

// Lists the base tables of the current schema by name, sorted, so the result can be compared with
// a sorted copy of schema::tableNames regardless of catalogue order.
QStringList TestSchema::tablesInDatabase()
{
    Database &db = m_t->db();
    // The SQLite branch drops names starting with sqlite_, which keeps SQLite's own bookkeeping
    // tables (such as sqlite_sequence) out of the count.
    QSqlQuery q = db.exec(db.isPostgres()
                              ? QStringLiteral("SELECT table_name FROM information_schema.tables "
                                               "WHERE table_schema = current_schema() AND table_type = 'BASE TABLE'")
                              : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                               "AND name NOT LIKE 'sqlite_%'"));
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    out.sort();
    return out;
}

void TestSchema::everyTableAtTheCurrentVersion()
{
    Database &db = m_t->db();
    const QStringList tables = tablesInDatabase();
    // The count is pinned besides the list comparison, so a table added to tableNames also needs
    // this number changed.
    QCOMPARE(tables.size(), 69);
    QStringList expected = schema::tableNames();
    expected.sort();
    QCOMPARE(tables, expected);
    // Together the two checks expect as many version rows as the highest version, as when each
    // step from 1 up to CurrentVersion leaves one row.
    QCOMPARE(db.scalar(QStringLiteral("SELECT max(ver) FROM ver")).toInt(), schema::CurrentVersion);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM ver")).toInt(), schema::CurrentVersion);
    // The seeded rows must make isEmpty report false for a freshly created database.
    QVERIFY(!schema::isEmpty(db));
    // The project's staging kind and the columns of the later versions.
    QVERIFY(db.columns(QStringLiteral("tempspxf")).contains(QStringLiteral("djlx")));
    QVERIFY(db.columns(QStringLiteral("tempspxf")).contains(QStringLiteral("syz")));
    // mid(7) keeps everything from the eighth column on, so ygxx must have exactly nine columns,
    // ending with cgs and then xss.
    QCOMPARE(db.columns(QStringLiteral("ygxx")).mid(7), (QStringList{QStringLiteral("cgs"), QStringLiteral("xss")}));
    // Likewise ghsfk must have exactly ten columns, with jhid and je as the last two in that
    // order.
    QCOMPARE(db.columns(QStringLiteral("ghsfk")).mid(8), (QStringList{QStringLiteral("jhid"), QStringLiteral("je")}));
}

// Each row is a single-value query and the text it must return; counts are compared through
// toString, so a count of 1 must read "1".
void TestSchema::reservedRows_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    // The expected "admin|" shows that mm is an empty string: were it NULL, || would make the
    // whole result NULL on both backends and the text would be empty.
    QTest::newRow("admin") << "SELECT mc || '|' || mm FROM czy WHERE id = '01'" << "admin|";
    QTest::newRow("admin rights")
        << "SELECT cggl || '|' || xsgl || '|' || kcgl || '|' || tjbb || '|' || rcgl || '|' || qtcz FROM qx WHERE czyid = '01'"
        << "11111|111111|1111|1111111111|111111|1111111111";
    QTest::newRow("one operator") << "SELECT count(*) FROM czy" << "1";
    QTest::newRow("general supplier") << "SELECT ghsmc FROM ghsxx WHERE id = 2" << "普通供货商";
    QTest::newRow("general customer") << "SELECT khmc FROM khxx WHERE id = 11" << "普通客户";
    QTest::newRow("system handler") << "SELECT ygmc FROM ygxx WHERE id = 4" << "系统";
    QTest::newRow("cash account") << "SELECT kmlb || '|' || kmmc FROM yhzh" << "现金|现金";
    // Together with the row above, this shows the only yhzh row starts at a zje of 0.
    QTest::newRow("cash balance") << "SELECT count(*) FROM yhzh WHERE zje = 0" << "1";
    QTest::newRow("loss type") << "SELECT fyfx FROM fylx WHERE lxmc = '商品报损支出'" << "0";
    QTest::newRow("surplus type") << "SELECT fyfx FROM fylx WHERE lxmc = '商品报溢收入'" << "1";
    QTest::newRow("two types") << "SELECT count(*) FROM fylx" << "2";
    QTest::newRow("xtcs") << "SELECT count(*) FROM xtcs" << "1";
    QTest::newRow("gsxx") << "SELECT count(*) FROM gsxx" << "1";
    QTest::newRow("bf") << "SELECT count(*) FROM bf" << "1";
    QTest::newRow("gdzc") << "SELECT count(*) FROM gdzc WHERE qcje = 0 AND ljje = 0" << "1";
    QTest::newRow("gnb") << "SELECT count(*) FROM gnb" << "11";
    QTest::newRow("mryt") << "SELECT count(*) FROM mryt" << "17";
    // Only the reserved row with id 2 exists, which is why newRowsGetNewIds expects 4 suppliers
    // after adding 3.
    QTest::newRow("no other supplier") << "SELECT count(*) FROM ghsxx" << "1";
}

void TestSchema::reservedRows()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QCOMPARE(m_t->db().scalar(sql).toString(), expected);
}

void TestSchema::functionKeysAndTips()
{
    Database &db = m_t->db();
    // The jz value expected for ids 1 to 11, in id order.
    const QList<int> keys{111, 107, 0, 109, 117, 118, 0, 46, 34, 0, 115};
    const QStringList names = schema::functionKeyNames();
    QSqlQuery q = db.exec(QStringLiteral("SELECT id, gn, jz FROM gnb ORDER BY id"));
    // The ids must run from 1 to 11 without gaps, and each gn must match functionKeyNames at the
    // same position.
    for (int i = 0; i < 11; ++i) {
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), i + 1);
        QCOMPARE(q.value(1).toString(), names.at(i));
        QCOMPARE(q.value(2).toInt(), keys.at(i));
    }
    // The loop checks the table against the same list it was seeded from, so both ends of the list
    // are pinned here to catch a change to the list itself.
    QCOMPARE(names.first(), QStringLiteral("付款"));
    QCOMPARE(names.last(), QStringLiteral("已选商品数量"));

    const QStringList tips = schema::tips();
    // ORDER BY id pairs the n-th row with tips.at(n).
    QSqlQuery t = db.exec(QStringLiteral("SELECT ts, state FROM mryt ORDER BY id"));
    int n = 0;
    while (t.next()) {
        QCOMPARE(t.value(0).toString(), tips.at(n));
        // Only the first tip is stored with state true.
        QCOMPARE(t.value(1).toBool(), n == 0);
        ++n;
    }
    // Exactly 17 tips are stored; tips must also hold at least that many entries, or at(n) above
    // would go out of range.
    QCOMPARE(n, 17);
    // Checks that the seed list itself keeps the embedded double quotes in this tip, which the
    // stored rows must then match.
    QVERIFY(tips.at(12).contains(QStringLiteral("\"供应商统计\"")));
    // Exactly one current tip, found by binding a flag.
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM mryt WHERE state = ?"), {true}).toInt(), 1);
}

// A new shop sells at once: the general customer and supplier are the
// defaults and cash is a payment method.
void TestSchema::newShopStartsWithDefaults()
{
    Database &db = m_t->db();
    // The bound true must select only the reserved customer with id 11, and the next line proves
    // no other customer carries the flag.
    QCOMPARE(db.scalar(QStringLiteral("SELECT id FROM khxx WHERE mrkh = ?"), {true}).toInt(), 11);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM khxx WHERE mrkh = ?"), {true}).toInt(), 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT id FROM ghsxx WHERE mrghs = ?"), {true}).toInt(), 2);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM ghsxx WHERE mrghs = ?"), {true}).toInt(), 1);
    // Read in id order, and the only seeded method must be the cash one.
    QSqlQuery q = db.exec(QStringLiteral("SELECT fkfs FROM fkfs ORDER BY id"));
    QStringList methods;
    while (q.next())
        methods << q.value(0).toString();
    QCOMPARE(methods, QStringList{QStringLiteral("现金")});
    // The next method gets a new id.
    QVERIFY(db.insert(QStringLiteral("INSERT INTO fkfs (fkfs) VALUES (?)"), {QStringLiteral("支票")}) > 1);
}

void TestSchema::newRowsGetNewIds()
{
    Database &db = m_t->db();
    // Inserts count rows named prefix followed by 0, 1, 2 and so on, so the names stay distinct
    // under the unique name indexes on suppliers and customers, and returns the new ids in order.
    auto addMany = [&db](const QString &sql, const QString &prefix, int count) {
        QList<qint64> ids;
        for (int i = 0; i < count; ++i)
            ids << db.insert(sql, {prefix + QString::number(i)});
        return ids;
    };
    const QList<qint64> suppliers = addMany(QStringLiteral("INSERT INTO ghsxx (ghsmc) VALUES (?)"), QStringLiteral("供货商"), 3);
    const QList<qint64> staff = addMany(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES (?)"), QStringLiteral("员工"), 5);
    const QList<qint64> customers = addMany(QStringLiteral("INSERT INTO khxx (khmc) VALUES (?)"), QStringLiteral("客户"), 12);
    // None of the new ids may reuse a reserved id: supplier 2, staff 4, customer 11.
    QVERIFY(!suppliers.contains(2));
    QVERIFY(!staff.contains(4));
    QVERIFY(!customers.contains(11));
    // A set of the same size as the list means every returned id is distinct.
    QCOMPARE(QSet<qint64>(suppliers.begin(), suppliers.end()).size(), 3);
    QCOMPARE(QSet<qint64>(staff.begin(), staff.end()).size(), 5);
    QCOMPARE(QSet<qint64>(customers.begin(), customers.end()).size(), 12);
    // One seeded row plus the new ones: 1 + 3 = 4, 1 + 5 = 6 and 1 + 12 = 13.
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM ghsxx")).toInt(), 4);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM ygxx")).toInt(), 6);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM khxx")).toInt(), 13);
    // The seeded lookup tables go on numbering after their rows.
    QCOMPARE(db.insert(QStringLiteral("INSERT INTO mryt (ts) VALUES (?)"), {QStringLiteral("x")}), 18);
    // mryt must give exactly 18 after its 17 seeded tips, gnb only something above its 11 rows,
    // and fylx and yhzh any valid id.
    QVERIFY(db.insert(QStringLiteral("INSERT INTO gnb (gn) VALUES (?)"), {QStringLiteral("x")}) > 11);
    QVERIFY(db.insert(QStringLiteral("INSERT INTO fylx (lxmc) VALUES (?)"), {QStringLiteral("房租")}) > 0);
    QVERIFY(db.insert(QStringLiteral("INSERT INTO yhzh (kmmc) VALUES (?)"), {QStringLiteral("工行")}) > 0);
}

// An empty first statement means the seeded rows already hold the value that the second statement
// repeats.
void TestSchema::uniqueIndexesRefuseDuplicates_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("supplier name") << "" << "INSERT INTO ghsxx (ghsmc) VALUES ('普通供货商')";
    QTest::newRow("customer name") << "" << "INSERT INTO khxx (khmc) VALUES ('普通客户')";
    QTest::newRow("warehouse name") << "INSERT INTO ckxx (ckmc) VALUES ('总库')" << "INSERT INTO ckxx (ckmc) VALUES ('总库')";
    // The seeded row with code '01' already holds the name 'admin', and the next row reuses that
    // code under a new name.
    QTest::newRow("operator name") << "" << "INSERT INTO czy (id, mc) VALUES ('02', 'admin')";
    QTest::newRow("operator code") << "" << "INSERT INTO czy (id, mc) VALUES ('01', 'other')";
    QTest::newRow("receipt number") << "INSERT INTO jhd (id) VALUES ('CJ240501010001')"
                                    << "INSERT INTO jhd (id) VALUES ('CJ240501010001')";
    QTest::newRow("sale number") << "INSERT INTO lsxsd (id) VALUES ('XS240501010001')"
                                 << "INSERT INTO lsxsd (id) VALUES ('XS240501010001')";
    QTest::newRow("payment number") << "INSERT INTO khfk (id) VALUES ('KF240501010001')"
                                    << "INSERT INTO khfk (id) VALUES ('KF240501010001')";
    QTest::newRow("goods number") << "INSERT INTO spxx (id) VALUES ('0012')" << "INSERT INTO spxx (id) VALUES ('0012')";
    // Stock and count rows are unique on the pair of goods and warehouse, so the second insert of
    // ('1', 1) must fail.
    QTest::newRow("stock row") << "INSERT INTO kc (spid, ck) VALUES ('1', 1)" << "INSERT INTO kc (spid, ck) VALUES ('1', 1)";
    QTest::newRow("count row") << "INSERT INTO kcpd (spid, ck) VALUES ('1', 1)"
                               << "INSERT INTO kcpd (spid, ck) VALUES ('1', 1)";
    QTest::newRow("month row") << "INSERT INTO kcjs (rq, ck) VALUES ('2024-05', 1)"
                               << "INSERT INTO kcjs (rq, ck) VALUES ('2024-05', 1)";
    QTest::newRow("day row") << "INSERT INTO tempyyfx (rq) VALUES ('2024-05-01')"
                             << "INSERT INTO tempyyfx (rq) VALUES ('2024-05-01')";
}

void TestSchema::uniqueIndexesRefuseDuplicates()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    Database &db = m_t->db();
    // Skipped for rows that collide with seeded data.
    if (!first.isEmpty())
        db.exec(first);
    // The second insert must throw DbError; the test does not check which constraint fired.
    QVERIFY_THROWS_EXCEPTION(DbError, db.exec(second));
}

void TestSchema::keyOnlyRowsHaveZeroFigures()
{
    Database &db = m_t->db();
    // xssl is left out of the insert, and adding 2 must give 2, so the column defaults to 0; a
    // NULL default would make xssl + 2 NULL.
    db.exec(QStringLiteral("INSERT INTO kc (spid, sl, cbj, ck) VALUES (?, ?, ?, ?)"),
            {QStringLiteral("1001"), Money(5), Money::of("2.5"), 1});
    db.exec(QStringLiteral("UPDATE kc SET xssl = xssl + ? WHERE spid = ?"), {Money(2), QStringLiteral("1001")});
    QCOMPARE(Money::fromVariant(db.scalar(QStringLiteral("SELECT xssl FROM kc"))), Money(2));

    // A held point-of-sale sale: number, date and operator only.
    db.exec(QStringLiteral("INSERT INTO lsxsd (id, xsrq, czy) VALUES (?, ?, ?)"),
            {QStringLiteral("XS240501010001"), QStringLiteral("2024-05-01"), QStringLiteral("admin")});
    // Only number, date and operator were given, so every other column checked here must have
    // defaulted to 0 or ''.
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM lsxsd WHERE kh = 0 AND yfje = 0 AND yhje = 0 "
                                      "AND bz = '' AND bid = ''")).toInt(), 1);
    db.exec(QStringLiteral("INSERT INTO tempyyfx (rq, czy) VALUES (?, ?)"), {QStringLiteral("2024-05-01"), QStringLiteral("admin")});
    // xsje defaults to 0, so 0 + 12.3456 must read back as exactly 12.3456.
    db.exec(QStringLiteral("UPDATE tempyyfx SET xsje = xsje + ? WHERE rq = ?"), {Money::of("12.3456"), QStringLiteral("2024-05-01")});
    QCOMPARE(Money::fromVariant(db.scalar(QStringLiteral("SELECT xsje FROM tempyyfx"))), Money::of("12.3456"));
    // Money keeps its fractions in division on both backends.
    QCOMPARE(Money::fromVariant(db.scalar(QStringLiteral("SELECT xsje / 2 FROM tempyyfx"))), Money::of("6.1728"));
    // Only id and ghs are given; the amounts must default to 0 and jhid to ''.
    db.exec(QStringLiteral("INSERT INTO ghsfk (id, ghs) VALUES (?, ?)"), {QStringLiteral("GF240501010001"), 2});
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM ghsfk WHERE je = 0 AND fkje = 0 AND jhid = ''")).toInt(), 1);
}

void TestSchema::goodsNumbersAreText()
{
    Database &db = m_t->db();
    // '0012' and '12' must be stored as two distinct goods, so looking up '12' must find 'b' and
    // not 'a'; a numeric id would treat them as the same value.
    db.exec(QStringLiteral("INSERT INTO spxx (id, spmc) VALUES (?, ?)"), {QStringLiteral("0012"), QStringLiteral("a")});
    db.exec(QStringLiteral("INSERT INTO spxx (id, spmc) VALUES (?, ?)"), {QStringLiteral("12"), QStringLiteral("b")});
    QCOMPARE(db.scalar(QStringLiteral("SELECT spmc FROM spxx WHERE id = ?"), {QStringLiteral("12")}).toString(), QStringLiteral("b"));
    // Numbers sort byte-wise, as the numbering's max() needs.
    db.exec(QStringLiteral("INSERT INTO jhd (id) VALUES (?)"), {QStringLiteral("CJ240501010009")});
    // Fixed-width numbers compare as text: CJ240501010010 sorts after CJ240501010009 because '1' >
    // '0' at the first differing character.
    db.exec(QStringLiteral("INSERT INTO jhd (id) VALUES (?)"), {QStringLiteral("CJ240501010010")});
    QCOMPARE(db.scalar(QStringLiteral("SELECT max(id) FROM jhd WHERE id LIKE ?"), {QStringLiteral("CJ24050101%")}).toString(),
             QStringLiteral("CJ240501010010"));
}

void TestSchema::nullTextBindsAsEmpty()
{
    Database &db = m_t->db();
    // An untouched text field gives a null string; it is stored as ''.
    db.exec(QStringLiteral("INSERT INTO ckxx (ckmc, bz) VALUES (?, ?)"), {QStringLiteral("总库"), QString()});
    // Binding QString() in the comparison must also match '', since a stored NULL would never
    // satisfy bz = ?.
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM ckxx WHERE bz = ?"), {QString()}).toInt(), 1);
}

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"

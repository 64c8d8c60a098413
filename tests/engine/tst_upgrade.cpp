/*
 * Tests the schema upgrade by bringing old databases to the current version with Upgrade::run and
 * comparing them against a newly created database. Each test gets two TestDb instances from init:
 * m_fresh, already at the current version, and m_old, with no tables. Most tests build version 30
 * into m_old, fill it with business rows, and then compare tables, columns, indexes, seed rows and
 * kept rows against m_fresh through schemaOf and column lists. The tests also cover a step that
 * fails and is rolled back on its own, rerunning on a current database, and dropping indexes that
 * are no longer used. Cells are read back through two small wrappers around Database::scalar.
 */
#include "engine/db/database.h"
#include "engine/db/money.h"
#include "engine/db/schema.h"
#include "engine/db/schema30.h"
#include "engine/db/upgrade.h"
#include "dbchecks.h"
#include "testdb.h"

#include <QSet>
#include <QSqlQuery>
#include <QTest>

using namespace lcjxc;
using lcjxc::test::TestDb;
using lcjxc::test::schemaOf;

namespace {

// Returns the first column of the first result row as text, for comparing one cell such as a
// rights string or a concatenation built with ||.
QString text(Database &db, const QString &sql, const QVariantList &params = {})
{
    return db.scalar(sql, params).toString();
}

// Returns the first cell as an int; this serves count(*) queries and also plain integer columns
// such as gnb.jz or mryt.id.
int count(Database &db, const QString &sql, const QVariantList &params = {})
{
    return db.scalar(sql, params).toInt();
}

} // namespace

class TestUpgrade : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void version30LacksWhatTheStepsAdd();
    void upgradeReachesTheNewSchema_data();
    void upgradeReachesTheNewSchema();
    void currentDatabaseIsLeftAlone();
    void failingStepRollsBackAloneAndIsRetried();
    void emptyDatabaseGetsTheWholeSchema();
    void retiredIndexIsDropped();

private:
    std::unique_ptr<TestDb> m_fresh; // a new database at the current version
    std::unique_ptr<TestDb> m_old;   // the database being upgraded
    void addVersion30Rows(Database &db);
};

void TestUpgrade::init()
{
    // TestDb's default constructor gives the reference database that every upgraded one must
    // match.
    m_fresh = std::make_unique<TestDb>();
    // TestDb::Empty starts with no tables; emptyDatabaseGetsTheWholeSchema confirms this with
    // schema::isEmpty before its run.
    m_old = std::make_unique<TestDb>(TestDb::Empty);
}

void TestUpgrade::cleanup()
{
    m_old.reset();
    m_fresh.reset();
}

// Business rows of an old database: an extra operator, a supplier, staff,
// a receipt with a line, payments, a loss line, expense and income rows
// with their types (one of them named like the reserved loss type).
void TestUpgrade::addVersion30Rows(Database &db)
{
    // The '02' operator is not '01', so its sale rights '10101' must come out as '101010', while
    // '01' goes from '11111' to '111111'.
    db.exec(QStringLiteral("INSERT INTO czy (id, mc, zw, mm) VALUES ('02', '张三', '', '')"));
    db.exec(QStringLiteral("INSERT INTO qx (czyid, cggl, xsgl, kcgl, tjbb, rcgl, qtcz) "
                           "VALUES ('02', '10101', '10101', '1010', '1010101010', '101010', '1010101010')"));
    // Supplier 5 with balance -30 must keep its name, phone and balance; a supplier added after
    // the upgrade must get an id above 5.
    db.exec(QStringLiteral("INSERT INTO ghsxx (id, ghsmc, lxdh, lwje) VALUES (5, '东方贸易', '0571-1234567', -30)"));
    db.exec(QStringLiteral("INSERT INTO ygxx (id, ygmc) VALUES (7, '李四')"));
    // Receipt paid 20 of 50; after the upgrade its new discount column yhje must read 0 and sfje
    // must still be 20.
    db.exec(QStringLiteral("INSERT INTO jhd (id, ghs, ck, jhrq, yfje, sfje, jbr, czy) "
                           "VALUES ('CJ240501010001', 5, 1, '2024-05-01', 50, 20, 7, 'admin')"));
    db.exec(QStringLiteral("INSERT INTO jhsp (jhid, spid, dj, sl, zje, czy) VALUES ('CJ240501010001', '1001', 5, 10, 50, 'admin')"));
    db.exec(QStringLiteral("INSERT INTO ghsfk (id, ghs, fkrq, fkfs, fkje, jbr, czy) "
                           "VALUES ('GF240502010001', 5, '2024-05-02', '现金', 10, 7, 'admin')"));
    db.exec(QStringLiteral("INSERT INTO bssp (bsid, spid, sl, czy) VALUES ('BS240503010001', '1001', 1, 'admin')"));
    db.exec(QStringLiteral("INSERT INTO tempxsph (bz, djh, kdrq, spid, jm, ywf) "
                           "VALUES ('cj', 'CJ240501010001', '2024-05-01', '1001', 'NN', '东方贸易')"));
    // This payment method is the database's only one, so the upgrade must not add the method a new
    // shop gets; fkfs must still hold exactly this row.
    db.exec(QStringLiteral("INSERT INTO fkfs (fkfs) VALUES ('转帐')"));
    db.exec(QStringLiteral("INSERT INTO fylx (lxmc, fyfx) VALUES ('房租', 0)"));
    db.exec(QStringLiteral("INSERT INTO fylx (lxmc, fyfx) VALUES ('利息', 1)"));
    // Has the same name as the loss type the upgrade reserves, so the upgrade must find it instead
    // of inserting a second row with that name.
    db.exec(QStringLiteral("INSERT INTO fylx (lxmc, fyfx) VALUES ('商品报损支出', 0)"));
    // Rent has fyfx 0 and interest has fyfx 1; after the upgrade the rent row reads -100 with sc
    // '费用', and interest keeps 5 with sc '收入'.
    db.exec(QStringLiteral("INSERT INTO yyfy (rq, lx, je, jbr, czy) VALUES ('2024-05-01', '房租', 100, 7, 'admin')"));
    db.exec(QStringLiteral("INSERT INTO yyfy (rq, lx, je, jbr, czy) VALUES ('2024-05-01', '利息', 5, 7, 'admin')"));
    // Stock rows of goods 1001 sold by a sale (two lines) and a return
    // from warehouse 1, and by a held sale (no customer, nothing paid).
    db.exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj, xssl) VALUES ('1001', 1, 9, 5, 3.5), ('1001', 2, 0, 5, 0)"));
    // The first sale goes to customer 3 and counts toward sold quantity; the second, to customer 0
    // with nothing paid, is the held sale.
    db.exec(QStringLiteral("INSERT INTO lsxsd (id, kh, ck, xsrq, yfje, sfje, jbr, czy) "
                           "VALUES ('XS240504010001', 3, 1, '2024-05-04', 40, 0, 7, 'admin'), "
                           "('XS240504010002', 0, 1, '2024-05-04', 0, 0, 7, 'admin')"));
    db.exec(QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zhje) VALUES ('XS240504010001', '1001', 8, 3, 24), "
                           "('XS240504010001', '1001', 8, 2, 16), ('XS240504010002', '1001', 8, 7, 56)"));
    db.exec(QStringLiteral("INSERT INTO xsthd (id, kh, ck, xsrq, yfje, sfje, jbr, czy) "
                           "VALUES ('XT240505010001', 3, 1, '2024-05-05', -12, 0, 7, 'admin')"));
    // Worked example for ljxssl of warehouse 1: 3 + 2 from the first sale's lines, minus the 1.5
    // returned, gives 3.5, matching the stored xssl; the held sale's 7 is not counted.
    db.exec(QStringLiteral("INSERT INTO xsthsp (xsid, spid, dj, sl, zhje) VALUES ('XT240505010001', '1001', 8, 1.5, 12)"));
}

void TestUpgrade::version30LacksWhatTheStepsAdd()
{
    Database &db = m_old->db();
    // Builds the version-30 tables, with one ver row for each version from 1 to 30 and operator
    // '01' already in qx.
    schema::createVersion30(db);
    QCOMPARE(Upgrade::currentVersion(db), 30);
    QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM ver")), 30);
    QCOMPARE(text(db, QStringLiteral("SELECT xsgl FROM qx WHERE czyid = '01'")), QStringLiteral("11111"));

    // The 15 tables, and below them the columns, that the steps after version 30 are expected to
    // add.
    const QStringList newTables{"fd", "ghssp", "ghsspxz", "mryt", "ckjth", "jhgl", "gnb", "cfd", "kbd", "cfsp", "kbsp",
                                "xjyh", "yhzh", "gdzc", "zcmx"};
    const QStringList newColumns{"ygxx.cgs", "ygxx.xss", "xtcs.shtc", "xtcs.xjyh", "yyfy.sc", "fylx.bz",
                                 "ghsfk.jhid", "ghsfk.je", "khfk.xsid", "khfk.je", "jhd.yhje", "lsxsd.yhje",
                                 "bssp.dj", "bssp.zje", "bysp.dj", "bysp.zje", "tempspxf.djlx",
                                 "tempspxf.syz", "lsxssp.syz", "kc.ljxssl"};
    Database &fresh = m_fresh->db();
    QStringList missingTables, missingColumns;
    // A missing table is recorded and skipped, since it has no columns to compare; for each other
    // table, every column of the new schema that version 30 lacks is recorded as table.column.
    for (const QString &table : schema::tableNames()) {
        if (!db.tableExists(table)) {
            missingTables << table;
            continue;
        }
        const QStringList old = db.columns(table);
        for (const QString &col : fresh.columns(table)) {
            if (!old.contains(col))
                missingColumns << table + u'.' + col;
        }
        // Columns of version 30 keep their places; later ones follow them.
        QCOMPARE(fresh.columns(table).mid(0, old.size()), old);
    }
    // This count is needed because the set comparisons below ignore repeated names and order.
    QCOMPARE(missingTables.size(), 15);
    QCOMPARE(QSet<QString>(missingTables.begin(), missingTables.end()), QSet<QString>(newTables.begin(), newTables.end()));
    QCOMPARE(QSet<QString>(missingColumns.begin(), missingColumns.end()), QSet<QString>(newColumns.begin(), newColumns.end()));
}

void TestUpgrade::upgradeReachesTheNewSchema_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("stepsRun"); // versions whose step runs
    // Starting at 0 or at 30 runs the same steps; starting at 45 runs only the steps above 45.
    QTest::newRow("version 0") << 0 << QList<int>{31, 32, 33, 36, 37, 41, 46, 48, 49, 55, 58, 60, 61, 62, 63};
    QTest::newRow("version 30") << 30 << QList<int>{31, 32, 33, 36, 37, 41, 46, 48, 49, 55, 58, 60, 61, 62, 63};
    QTest::newRow("version 45") << 45 << QList<int>{46, 48, 49, 55, 58, 60, 61, 62, 63};
}

void TestUpgrade::upgradeReachesTheNewSchema()
{
    QFETCH(int, start);
    QFETCH(QList<int>, stepsRun);
    Database &db = m_old->db();
    schema::createVersion30(db);
    addVersion30Rows(db);
    // Start 0 keeps the version-30 tables and rows but empties ver, so currentVersion reports 0
    // although the tables exist.
    if (start == 0) {
        db.exec(QStringLiteral("DELETE FROM ver"));
    } else if (start > 30) {
        // Upgrades only as far as version start, so rows can then be written as a database at that
        // version would have them.
        const Upgrade::Result part = Upgrade::run(db, start);
        QVERIFY2(part.ok, qPrintable(part.error));
        // Rows written between the versions: an expense already stored
        // negative must not be negated again.
        db.exec(QStringLiteral("INSERT INTO yyfy (rq, lx, je, jbr, czy, sc) VALUES ('2024-06-01', '房租', -40, 7, 'admin', '费用')"));
        // A cash-journal row stored at version 45; after the full run xjyh must still hold exactly
        // this one row.
        db.exec(QStringLiteral("INSERT INTO xjyh (rq, did, dlx, je, kmmc) VALUES ('2024-06-01', 'CJ240601010001', '采购进货', -20, '现金')"));
    }
    QCOMPARE(Upgrade::currentVersion(db), start);
    // Ver rows before the full run: 0, 30 or 45 according to start, checked against start after
    // the run.
    const int before = count(db, QStringLiteral("SELECT count(*) FROM ver"));

    // Runs every remaining step up to schema::CurrentVersion.
    const Upgrade::Result r = Upgrade::run(db);
    QVERIFY2(r.ok, qPrintable(r.error + u' ' + r.detail));
    QCOMPARE(r.fromVersion, start);
    QCOMPARE(r.version, schema::CurrentVersion);
    QCOMPARE(r.failedVersion, 0);

    // Exactly the tables, columns, types and indexes of a new database.
    const QStringList upgraded = schemaOf(db);
    const QStringList fresh = schemaOf(m_fresh->db());
    // Entries are compared one by one before the sizes, so a failure names the first differing
    // entry instead of two whole lists.
    for (qsizetype i = 0; i < std::min(upgraded.size(), fresh.size()); ++i)
        QCOMPARE(upgraded.at(i), fresh.at(i));
    QCOMPARE(upgraded.size(), fresh.size());
    // Column order must match too, not only the set of columns.
    for (const QString &table : schema::tableNames())
        QCOMPARE(db.columns(table), m_fresh->db().columns(table));

    // The versions: 1 to the current one, each once.
    QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM ver")), schema::CurrentVersion);
    // Together with the row count above, every version from 1 to the current one has exactly one
    // row, including versions that run no step.
    QCOMPARE(count(db, QStringLiteral("SELECT count(DISTINCT ver) FROM ver WHERE ver BETWEEN 1 AND ?"),
                   {schema::CurrentVersion}),
             schema::CurrentVersion);
    QCOMPARE(before, start);

    // Seed rows of the steps.
    if (stepsRun.contains(37)) {
        // Step 37 seeds one cash account and one fixed-asset row.
        QCOMPARE(text(db, QStringLiteral("SELECT kmlb || '|' || kmmc FROM yhzh")), QStringLiteral("现金|现金"));
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM gdzc")), 1);
    }
    // Whatever the start, there is exactly one cash account, so no later step adds it a second
    // time.
    QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM yhzh WHERE kmmc = '现金'")), 1);
    // The seeded gnb rows, checked by their count and by a few of their values against those of a
    // new database.
    QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM gnb")), 11);
    QCOMPARE(text(db, QStringLiteral("SELECT gn FROM gnb WHERE id = 11")), QStringLiteral("已选商品数量"));
    QCOMPARE(count(db, QStringLiteral("SELECT jz FROM gnb WHERE id = 1")), 111);
    QCOMPARE(count(db, QStringLiteral("SELECT jz FROM gnb WHERE id = 5")), 117);
    QCOMPARE(count(db, QStringLiteral("SELECT jz FROM gnb WHERE id = 6")), 118);
    // The defaults and the payment method of a new shop are not given to a
    // database that has its own rows.
    QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM khxx WHERE mrkh = ?"), {true}), 0);
    // A database with its own suppliers is not given a default supplier.
    QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM ghsxx WHERE mrghs = ?"), {true}), 0);
    QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM fkfs")), 1);
    QCOMPARE(text(db, QStringLiteral("SELECT fkfs FROM fkfs")), QStringLiteral("转帐"));
    // Seventeen seeded mryt rows with exactly one marked active; the insert further down must
    // therefore get id 18.
    QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM mryt")), 17);
    QCOMPARE(count(db, QStringLiteral("SELECT id FROM mryt WHERE state = ?"), {true}), 1);
    // The reserved income type is added as income (fyfx 1).
    QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM fylx WHERE lxmc = '商品报溢收入' AND fyfx = 1")), 1);
    // A type already named like the reserved one is not doubled.
    QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM fylx WHERE lxmc = '商品报损支出'")), 1);

    // Rights: the point-of-sale position for "01" only.
    QCOMPARE(text(db, QStringLiteral("SELECT xsgl FROM qx WHERE czyid = '01'")), QStringLiteral("111111"));
    // '10101' gains a trailing '0' and becomes '101010'; only '01' gains '1'.
    QCOMPARE(text(db, QStringLiteral("SELECT xsgl FROM qx WHERE czyid = '02'")), QStringLiteral("101010"));
    QCOMPARE(text(db, QStringLiteral("SELECT xsgl FROM qx WHERE czyid = '01'")),
             text(m_fresh->db(), QStringLiteral("SELECT xsgl FROM qx WHERE czyid = '01'")));

    // Rows kept, new columns 0 or empty on them.
    QCOMPARE(text(db, QStringLiteral("SELECT ghsmc || '|' || lxdh FROM ghsxx WHERE id = 5")), QStringLiteral("东方贸易|0571-1234567"));
    // Money::fromVariant reads the balance as a money amount, so the comparison does not depend on
    // how the column's type returns it.
    QCOMPARE(Money::fromVariant(db.scalar(QStringLiteral("SELECT lwje FROM ghsxx WHERE id = 5"))), Money(-30));
    // Kept rows read 0 or an empty string in the columns the steps added.
    QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM ygxx WHERE id = 7 AND cgs = 0 AND xss = 0")), 1);
    QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM jhd WHERE yhje = 0 AND sfje = 20")), 1);
    QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM jhsp WHERE jhid = 'CJ240501010001'")), 1);
    QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM ghsfk WHERE je = 0 AND jhid = '' AND fkje = 10")), 1);
    QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM bssp WHERE dj = 0 AND zje = 0 AND sl = 1")), 1);
    QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM tempxsph WHERE jm = 'NN' AND ywf = '东方贸易'")), 1);
    // The single system-settings row has both new flags off.
    QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM xtcs WHERE shtc = ? AND xjyh = ?"), {false, false}), 1);
    QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM tempspxf")), 0);
    // The stock rows' quantity sold by the saved documents.
    QCOMPARE(text(db, QStringLiteral("SELECT CAST(ljxssl * 10 AS INTEGER) || '|' || CAST(xssl * 10 AS INTEGER) "
                                     "FROM kc WHERE ck = 1")), QStringLiteral("35|35"));
    // Warehouse 2 has no documents, so its ljxssl is 0.
    QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM kc WHERE ck = 2 AND ljxssl = 0")), 1);

    // Expenses negated once, income untouched.
    QCOMPARE(text(db, QStringLiteral("SELECT sc FROM yyfy WHERE lx = '房租' AND rq = '2024-05-01'")), QStringLiteral("费用"));
    // Rent is an expense type (fyfx 0), so 100 is stored as -100 and tagged as an expense.
    QCOMPARE(Money::fromVariant(db.scalar(QStringLiteral("SELECT je FROM yyfy WHERE lx = '房租' AND rq = '2024-05-01'"))),
             Money(-100));
    QCOMPARE(text(db, QStringLiteral("SELECT sc FROM yyfy WHERE lx = '利息'")), QStringLiteral("收入"));
    // Income keeps its positive amount.
    QCOMPARE(Money::fromVariant(db.scalar(QStringLiteral("SELECT je FROM yyfy WHERE lx = '利息'"))), Money(5));
    // Only the start-45 case stored rows after the negation step ran; rent -40 must stay -40, not
    // turn into +40.
    if (start > 37) {
        QCOMPARE(Money::fromVariant(db.scalar(QStringLiteral("SELECT je FROM yyfy WHERE rq = '2024-06-01'"))), Money(-40));
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM xjyh")), 1);
    }

    // New rows get new ids after the seeded and kept ones.
    const qint64 supplier = db.insert(QStringLiteral("INSERT INTO ghsxx (ghsmc) VALUES (?)"), {QStringLiteral("新供货商")});
    // The new id must follow the kept supplier 5 rather than collide with it.
    QVERIFY(supplier > 5);
    QCOMPARE(db.insert(QStringLiteral("INSERT INTO mryt (ts) VALUES (?)"), {QStringLiteral("x")}), 18);
    // New feature rows must get ids above the 11 seeded ones.
    QVERIFY(db.insert(QStringLiteral("INSERT INTO gnb (gn) VALUES (?)"), {QStringLiteral("x")}) > 11);

    // Running it again changes nothing.
    const Upgrade::Result again = Upgrade::run(db);
    // A second run starts at the current version and writes no ver rows.
    QVERIFY(again.ok);
    QCOMPARE(again.fromVersion, schema::CurrentVersion);
    QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM ver")), schema::CurrentVersion);
}

void TestUpgrade::currentDatabaseIsLeftAlone()
{
    // A new database is already at the current version, so the run must not change its schema or
    // rows.
    Database &db = m_fresh->db();
    const QStringList before = schemaOf(db);
    const Upgrade::Result r = Upgrade::run(db);
    QVERIFY(r.ok);
    QCOMPARE(r.fromVersion, schema::CurrentVersion);
    QCOMPARE(r.version, schema::CurrentVersion);
    QCOMPARE(schemaOf(db), before);
    QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM ver")), schema::CurrentVersion);
    // A new database has two expense types, and the run must not add a third.
    QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM fylx")), 2);
}

void TestUpgrade::failingStepRollsBackAloneAndIsRetried()
{
    Database &db = m_old->db();
    schema::createVersion30(db);
    addVersion30Rows(db);
    // A table in the way of step 55, which first creates cfd and cfsp.
    db.exec(QStringLiteral("CREATE TABLE kbd (x INTEGER)"));

    // The first run stops at step 55 because a kbd table already exists; the steps up to that
    // point remain committed.
    const Upgrade::Result failed = Upgrade::run(db);
    QVERIFY(!failed.ok);
    QCOMPARE(failed.failedVersion, 55);
    QVERIFY(!failed.error.isEmpty());
    QCOMPARE(failed.fromVersion, 30);
    // Version 54 is the last one recorded before the failing step.
    QCOMPARE(failed.version, 54);
    QCOMPARE(Upgrade::currentVersion(db), 54);
    // The earlier steps stay, nothing of the failed one does.
    QVERIFY(db.tableExists(QStringLiteral("jhgl")));
    QVERIFY(db.columns(QStringLiteral("tempxsph")).contains(QStringLiteral("jm")));
    // Step 55 created cfd and cfsp before it failed, but neither remains, so the whole step was
    // undone as one unit.
    QVERIFY(!db.tableExists(QStringLiteral("cfd")));
    QVERIFY(!db.tableExists(QStringLiteral("cfsp")));
    QVERIFY(!db.tableExists(QStringLiteral("mryt")));
    // Rows seeded by the earlier steps are still there after the failure.
    QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM gnb")), 11);
    // The connection is usable and the cash account was added once.
    QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM yhzh")), 1);

    // Retried as it stands, it fails at the same step again.
    const Upgrade::Result still = Upgrade::run(db);
    QVERIFY(!still.ok);
    QCOMPARE(still.failedVersion, 55);
    // Retrying with nothing changed fails at the same step and still leaves the version at 54.
    QCOMPARE(Upgrade::currentVersion(db), 54);

    // With the obstacle gone the next run completes.
    db.exec(QStringLiteral("DROP TABLE kbd"));
    // The next run starts at 54, not 30, so the steps already done are not repeated.
    const Upgrade::Result done = Upgrade::run(db);
    QVERIFY2(done.ok, qPrintable(done.error));
    QCOMPARE(done.fromVersion, 54);
    QCOMPARE(done.version, schema::CurrentVersion);
    QCOMPARE(schemaOf(db), schemaOf(m_fresh->db()));
    QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM ver")), schema::CurrentVersion);
    QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM gnb")), 11);
    QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM mryt")), 17);
    // Rent was negated before the failure and is not negated again on the retry: it reads -100,
    // not 100.
    QCOMPARE(Money::fromVariant(db.scalar(QStringLiteral("SELECT je FROM yyfy WHERE lx = '房租'"))), Money(-100));
}

void TestUpgrade::emptyDatabaseGetsTheWholeSchema()
{
    Database &db = m_old->db();
    // An empty database counts as version 0, and the run must build the whole current schema.
    QVERIFY(schema::isEmpty(db));
    QCOMPARE(Upgrade::currentVersion(db), 0);
    const Upgrade::Result r = Upgrade::run(db);
    QVERIFY(r.ok);
    QCOMPARE(r.version, schema::CurrentVersion);
    QCOMPARE(schemaOf(db), schemaOf(m_fresh->db()));
    // Unlike the version-30 database, which has suppliers of its own, the empty database gets the
    // supplier row with id 2 that a new database has.
    QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM ghsxx WHERE id = 2")), 1);
}

// A database from a build that still indexed the goods movement journal by
// goods, the stock rows by warehouse, quantity and cost, and the sales
// journal by kind and date and by kind and partner without the goods and
// amounts, loses those indexes on the next run, gets today's ones (on
// PostgreSQL the journal's date index in the lists' order), and keeps every
// row.
void TestUpgrade::retiredIndexIsDropped()
{
    // Starts from the current schema and changes indexes by hand, saving the original schema first
    // to compare later.
    Database &db = m_fresh->db();
    const QStringList current = schemaOf(db);
    // A row added before the index changes must survive their removal and recreation.
    db.exec(QStringLiteral("INSERT INTO tempspbd (spid, spmc, cg, czy, rq) VALUES ('G1', 'A', 5, 'admin', '2024-05-01')"));
    db.exec(QStringLiteral("CREATE INDEX tempspbd_spid_ix ON tempspbd (spid)"));
    db.exec(QStringLiteral("DROP INDEX kc_ck_ix"));
    db.exec(QStringLiteral("CREATE INDEX kc_ck_sl_cbj_ix ON kc (ck, sl, cbj)"));
    db.exec(QStringLiteral("DROP INDEX tempxsph_bz_kdrq_djh_spid_sl_zje_lr_lo_ix"));
    db.exec(QStringLiteral("DROP INDEX tempxsph_bz_ywf_kdrq_spid_sl_zje_lr_ix"));
    db.exec(QStringLiteral("CREATE INDEX tempxsph_bz_kdrq_djh_ix ON tempxsph (bz, kdrq, djh)"));
    db.exec(QStringLiteral("CREATE INDEX tempxsph_bz_ywf_kdrq_ix ON tempxsph (bz, ywf, kdrq)"));
    // Confirms the changes took effect, so the comparison after the run is meaningful.
    QVERIFY(schemaOf(db) != current);

    const Upgrade::Result r = Upgrade::run(db);
    QVERIFY2(r.ok, qPrintable(r.error + u' ' + r.detail));
    QCOMPARE(r.version, schema::CurrentVersion);
    // The unused indexes are dropped and the current ones recreated, so the schema matches the
    // saved one exactly.
    QCOMPARE(schemaOf(db), current);
    QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM tempspbd WHERE spid = 'G1' AND cg = 5")), 1);
    // Nothing left to do the next time.
    QVERIFY(Upgrade::run(db).ok);
    QCOMPARE(schemaOf(db), current);
}

QTEST_GUILESS_MAIN(TestUpgrade)
#include "tst_upgrade.moc"

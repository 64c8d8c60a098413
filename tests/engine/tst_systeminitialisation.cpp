/*
 * Tests system initialisation in both of its modes against a database that holds at least one row
 * in every table. Each test gets a fresh database from init, which seeds rows with non-zero
 * balances, amounts, passwords and settings, so that any reset the run makes can be seen. run
 * calls SystemInitialisation::run with a question callback that records the question it is given
 * and returns a chosen answer. businessDataMode and allDataMode snapshot the rows that must
 * survive, confirm the run, and check which tables are emptied and which rows are kept or reset.
 * nothingChanges checks that a No answer, or a delete that fails part-way, leaves every row
 * exactly as it was.
 */
#include "engine/db/database.h"
#include "engine/db/schema.h"
#include "engine/shell/login.h"
#include "engine/shell/loginmaintenance.h"
#include "engine/shell/systeminitialisation.h"
#include "dbchecks.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QSqlQuery>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;
using Mode = SystemInitialisation::Mode;

// Registers Mode with the meta-type system so it can be a QTest data column and be read back with
// QFETCH in nothingChanges.
Q_DECLARE_METATYPE(lcjxc::SystemInitialisation::Mode)

namespace {

// Tables whose rows neither mode touches.
const QStringList AlwaysKept{QStringLiteral("ver"), QStringLiteral("xtcs"), QStringLiteral("mryt"),
                             QStringLiteral("gnb"), QStringLiteral("fd")};

} // namespace

// System initialisation over a database that holds every kind of row.
class TestSystemInitialisation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test function, so every test starts from the same seeded database and an
    // empty m_asked.
    void init();
    // Drops the database after each test function, so no rows carry over into the next one.
    void cleanup();
    void businessDataMode();
    void allDataMode();
    void nothingChanges_data();
    void nothingChanges();

private:
    // Only valid between init and cleanup, because cleanup resets m_t.
    Database &db() { return m_t->db(); }
    // answer is what the question callback returns: true confirms the run, and false declines it.
    bool run(Mode mode, bool answer = true);

    // Recreated by init for each test function and released by cleanup.
    std::unique_ptr<TestDb> m_t;
    // Holds the last question the run passed to the callback. init clears it, so a run that never
    // asks leaves it empty.
    QString m_asked;
};

void TestSystemInitialisation::init()
{
    m_t = std::make_unique<TestDb>();
    m_asked.clear();
    // One plain row in every table that has no reserved rows.
    const QStringList specific{QStringLiteral("ver"), QStringLiteral("czy"), QStringLiteral("qx"), QStringLiteral("xtcs"),
                               QStringLiteral("gsxx"), QStringLiteral("bf"), QStringLiteral("gdzc"), QStringLiteral("yhzh"),
                               QStringLiteral("ghsxx"), QStringLiteral("khxx"), QStringLiteral("ygxx"), QStringLiteral("fylx"),
                               QStringLiteral("mryt"), QStringLiteral("gnb"), QStringLiteral("spxx"), QStringLiteral("jhgl"),
                               QStringLiteral("tempspxf"), QStringLiteral("kc"), QStringLiteral("ckxx")};
    // Tables named in specific are skipped here. They keep the rows they already hold, or they are
    // filled by the statements below.
    for (const QString &table : schema::tableNames()) {
        if (!specific.contains(table))
            db().exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table));
    }
    addGoods(db(), QStringLiteral("G1"), Money(7), Money(2));
    // Gives the goods a non-zero scjj, so businessDataMode can check that it is reset to zero.
    db().exec(QStringLiteral("UPDATE spxx SET scjj = 3"));
    const int warehouse = addWarehouse(db(), QStringLiteral("一号仓"));
    // Gives kc a stock row. Both modes must empty it, and nothingChanges forces its delete to
    // fail.
    setStockRow(db(), QStringLiteral("G1"), warehouse, Money(5), Money(2));
    db().exec(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES ('张三')"));
    // The negative balance here and the positive balance set by the next line make any zeroing of
    // lwje visible. allDataMode expects only the row with id 2 to remain.
    db().exec(QStringLiteral("INSERT INTO ghsxx (ghsmc, lwje) VALUES ('东方批发', -20)"));
    db().exec(QStringLiteral("UPDATE ghsxx SET lwje = 15 WHERE id = 2"));
    db().exec(QStringLiteral("INSERT INTO khxx (khmc, lwje) VALUES ('西方商行', 30)"));
    // Changes the account row that already exists. Business mode must keep its remark and reset
    // its amount, while all-data mode must also blank the remark.
    db().exec(QStringLiteral("UPDATE yhzh SET zje = -50, bz = '零用'"));
    // A second account. Business mode keeps it with a zero amount, and all-data mode removes it.
    db().exec(QStringLiteral("INSERT INTO yhzh (kmlb, kmmc, zje, bz) VALUES ('银行', '工行', 100, '基本户')"));
    db().exec(QStringLiteral("UPDATE gdzc SET qcje = 1000, ljje = 800"));
    // The first line is flagged and the second is not. Business mode keeps only the first, and
    // all-data mode empties jhgl.
    db().exec(QStringLiteral("INSERT INTO jhgl (khid, rq, jhid, spid, sl, jh) VALUES (11, '2024-01-02', 'JH240102010001', 'G1', 2, '借')"));
    db().exec(QStringLiteral("INSERT INTO jhgl (khid, rq, jhid, spid, sl, jh) VALUES (11, '2024-01-03', 'JH240103010001', 'G1', 1, '')"));
    db().exec(QStringLiteral("INSERT INTO tempspxf (spid, sl, czy, djlx) VALUES ('G1', 4, 'admin', 'CJ')"));
    // A second operator with a rights row. All-data mode must leave only operator 01, with its
    // rights row and an empty password.
    db().exec(QStringLiteral("INSERT INTO czy (id, mc, zw, mm) VALUES ('02', '李四', '', '')"));
    db().exec(QStringLiteral("INSERT INTO qx (czyid, cggl) VALUES ('02', '11111')"));
    // Gives admin a password, so the login in allDataMode shows that the password was reset.
    db().exec(QStringLiteral("UPDATE czy SET mm = 'secret' WHERE id = '01'"));
    db().exec(QStringLiteral("INSERT INTO fylx (lxmc, fyfx) VALUES ('房租', 0)"));
    // Fills the company details, so allDataMode can check that all four fields come back empty.
    db().exec(QStringLiteral("UPDATE gsxx SET gsmc = '某某商店', gsjc = '某某', lxdh = '123', lxdz = '某路'"));
    // Non-default backup settings. allDataMode expects them to be reset to false, 0 and an empty
    // path.
    db().exec(QStringLiteral("UPDATE bf SET zdbf = ?, sj = 2, lj = '/backup'"), {true});
}

void TestSystemInitialisation::cleanup() { m_t.reset(); }

bool TestSystemInitialisation::run(Mode mode, bool answer)
{
    // The lambda stores the question in m_asked and returns answer. The bool from
    // SystemInitialisation::run is handed back unchanged, and nothingChanges expects false after a
    // No.
    return SystemInitialisation::run(db(), mode, [this, answer](const QString &question) {
        m_asked = question;
        return answer;
    });
}

void TestSystemInitialisation::businessDataMode()
{
    // Basic tables whose rows business mode must leave untouched. With AlwaysKept, they form the
    // snapshot that is compared after the run.
    const QStringList basic{QStringLiteral("ygxx"), QStringLiteral("ckxx"), QStringLiteral("czy"), QStringLiteral("qx"),
                            QStringLiteral("rz"),   QStringLiteral("lb"),   QStringLiteral("dw"),  QStringLiteral("ys"),
                            QStringLiteral("fkfs"), QStringLiteral("htgl"), QStringLiteral("khhtgl"), QStringLiteral("fylx"),
                            QStringLiteral("gsxx"), QStringLiteral("bf"),   QStringLiteral("pfxsd"), QStringLiteral("pfxssp"),
                            QStringLiteral("tempsp")};
    const QStringList kept = tableRows(db(), basic + AlwaysKept);
    // Goods are compared on id, name and jj only, because kc and scjj are expected to change to
    // zero.
    const QStringList goods = queryRows(db(), QStringLiteral("SELECT id || spmc || jj FROM spxx"));
    // Suppliers and customers are counted rather than snapshotted, because their rows stay but
    // their lwje balances are reset.
    const int suppliers = count(db(), QStringLiteral("ghsxx"));
    const int customers = count(db(), QStringLiteral("khxx"));

    QVERIFY(run(Mode::BusinessData));
    QCOMPARE(m_asked, QStringLiteral("是否要删除所有营业数据?"));

    // Document, stock, payment and temporary tables that business mode must empty completely.
    for (const char *table : {"jhd", "jhsp", "thd", "thsp", "lsxsd", "lsxssp", "xsthd", "xsthsp", "kcdbd", "dbsp", "bsd",
                              "bssp", "byd", "bysp", "cfd", "cfsp", "kbd", "kbsp", "ghsfk", "khfk", "kc", "kcpd", "ckjth",
                              "kcjs", "tempyyfx", "tempxsph", "tempspbd", "xjyh", "zcmx", "yyfy", "ghslx", "khlx", "ywyrz",
                              "nj", "hz", "tempspxf"})
        QVERIFY2(count(db(), QString::fromLatin1(table)) == 0, table);
    QCOMPARE(tableRows(db(), basic + AlwaysKept), kept);
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT id || spmc || jj FROM spxx")), goods);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM spxx WHERE kc <> 0 OR scjj <> 0")).toInt(), 0);
    QCOMPARE(count(db(), QStringLiteral("ghsxx")), suppliers);
    QCOMPARE(count(db(), QStringLiteral("khxx")), customers);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM ghsxx WHERE lwje <> 0")).toInt(), 0);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM khxx WHERE lwje <> 0")).toInt(), 0);
    // Both accounts survive with their remarks. ORDER BY kmmc makes the order of the compared list
    // fixed.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT kmmc || ':' || bz FROM yhzh ORDER BY kmmc")),
             (QStringList{QStringLiteral("工行:基本户"), QStringLiteral("现金:零用")}));
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM yhzh WHERE zje <> 0")).toInt(), 0);
    // The single fixed-asset row stays, with both amounts reset to zero.
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM gdzc WHERE qcje = 0 AND ljje = 0")).toInt(), 1);
    // Only the flagged jhgl line survives.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT jhid FROM jhgl")), QStringList{QStringLiteral("JH240102010001")});

    // Nothing left moves a goods total at the next login.
    QVERIFY(LoginMaintenance::run(db(), QStringLiteral("admin")).isEmpty());
    // Stock is still zero after login maintenance, which shows that no rows remain for it to
    // rebuild goods stock from.
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM spxx WHERE kc <> 0")).toInt(), 0);
}

void TestSystemInitialisation::allDataMode()
{
    // Only the AlwaysKept tables are snapshotted. Every other table is either emptied or reduced
    // to the rows checked below.
    const QStringList kept = tableRows(db(), AlwaysKept);
    QVERIFY(run(Mode::AllData));
    QCOMPARE(m_asked, QStringLiteral("是否要删除所有数据?"));

    // Exactly one supplier remains, the row with id 2, and its balance is zero.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT id FROM ghsxx")), QStringList{QStringLiteral("2")});
    QCOMPARE(db().scalar(QStringLiteral("SELECT lwje FROM ghsxx")).toDouble(), 0.0);
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT id FROM khxx")), QStringList{QStringLiteral("11")});
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT id FROM ygxx")), QStringList{QStringLiteral("4")});
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT id || ':' || mc || ':' || mm FROM czy")), QStringList{QStringLiteral("01:admin:")});
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT czyid FROM qx")), QStringList{QStringLiteral("01")});
    // Exactly two expense types remain, listed in fyfx order. The type seeded by init is gone.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT lxmc FROM fylx ORDER BY fyfx")),
             (QStringList{QStringLiteral("商品报损支出"), QStringLiteral("商品报溢收入")}));
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT kmmc || ':' || bz FROM yhzh")), QStringList{QStringLiteral("现金:")});
    QCOMPARE(db().scalar(QStringLiteral("SELECT zje FROM yhzh")).toDouble(), 0.0);
    // The four company fields concatenate to an empty text, so each field is blank.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT gsmc || gsjc || lxdh || lxdz FROM gsxx")), QStringList{QString()});
    // bf must hold exactly one row, with automatic backup off, sj 0 and an empty path.
    QSqlQuery bf = db().exec(QStringLiteral("SELECT zdbf, sj, lj FROM bf"));
    QVERIFY(bf.next());
    QCOMPARE(bf.value(0).toBool(), false);
    QCOMPARE(bf.value(1).toInt(), 0);
    QCOMPARE(bf.value(2).toString(), QString());
    QVERIFY(!bf.next());
    // Tables that all-data mode empties, including the goods, warehouse and rights-related tables
    // that business mode keeps.
    for (const char *table : {"spxx", "lb", "ckxx", "dw", "ys", "fkfs", "htgl", "khhtgl", "rz", "jhgl", "pfxsd", "pfxssp",
                              "tempsp", "tempspxf", "jhd", "kc", "ghsfk", "khfk", "xjyh", "nj", "hz"})
        QVERIFY2(count(db(), QString::fromLatin1(table)) == 0, table);
    QCOMPARE(tableRows(db(), AlwaysKept), kept);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM gdzc WHERE qcje = 0 AND ljje = 0")).toInt(), 1);

    // "admin" logs in without a password.
    m_t->context().session() = Session();
    // An empty password must be accepted, because the run blanked mm for operator 01.
    const Login::Result login = Login::logIn(m_t->context(), QStringLiteral("admin"), QString(), false);
    QVERIFY2(login.ok(), qPrintable(login.message));
    QCOMPARE(m_t->context().session().czyCode, QStringLiteral("01"));
}

// Crosses the two modes with the two ways a run can end without changes: a declined question, or a
// failure forced on the kc delete.
void TestSystemInitialisation::nothingChanges_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<bool>("failure"); // false: the question is answered No
    QTest::newRow("business data, answer No") << Mode::BusinessData << false;
    QTest::newRow("all data, answer No") << Mode::AllData << false;
    QTest::newRow("business data, failure mid-way") << Mode::BusinessData << true;
    QTest::newRow("all data, failure mid-way") << Mode::AllData << true;
}

void TestSystemInitialisation::nothingChanges()
{
    QFETCH(Mode, mode);
    QFETCH(bool, failure);
    // The stock rows are emptied half-way through both modes.
    if (failure)
        forceFailure(db(), QStringLiteral("DELETE"), QStringLiteral("kc"));
    // A snapshot of every row in the database, taken after the failure is armed and before the
    // run.
    const QStringList before = allRows(db());
    if (failure) {
        // engineFailure captures the failure message the run raises. The run's return value is not
        // used in this case.
        QCOMPARE(engineFailure([&] { run(mode); }), QStringLiteral("删除失败！"));
    } else {
        // A No answer must make run return false without changing anything.
        QVERIFY(!run(mode, false));
    }
    // Every row must match the snapshot, whether the run was declined or failed part-way.
    QCOMPARE(allRows(db()), before);
}

// Runs the tests without a GUI application. The moc include that follows is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSystemInitialisation)
#include "tst_systeminitialisation.moc"

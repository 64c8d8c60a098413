/*
 * Exercises Login::logIn against a fresh TestDb for every case. Each case seeds operator rows in
 * czy, either directly or through Operators::add, and may put a previous operator into the session
 * first. It then calls logIn and checks the Result status and message, the Session fields, the rz
 * rows whose nr is 登录系统, the tempyyfx row for today and the stored mm value. A refused or failed
 * login must leave the previous session, rz and tempyyfx as they were. A successful one replaces
 * the session, adds one rz row and runs the daily maintenance. Further cases cover reading rights
 * again, a refused rz insert undoing the password rewrite, and the web server started after login.
 */
#include "engine/db/database.h"
#include "engine/shell/context.h"
#include "engine/shell/login.h"
#include "engine/shell/operators.h"
#include "engine/shell/passwords.h"
#include "engine/session/rights.h"
#include "engine/shell/rightstable.h"
#include "testdb.h"

#include <QDate>
#include <QFile>
#include <QTest>

using namespace lcjxc;
using lcjxc::test::TestDb;

// Each slot runs between init and cleanup, so every case sees its own database. The _data slots
// feed rows to the test slot of the same name through QFETCH.
class TestLogin : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void builtInOperatorWithEmptyPassword_data();
    void builtInOperatorWithEmptyPassword();
    void wrongPasswordChangesNothing_data();
    void wrongPasswordChangesNothing();
    void operatorCodeAndRightsFromItsRows();
    void missingRightsRowRefusesEverything();
    void secondLoginLogsAgain();
    void failedUpgradeStopsTheLogin();
    void clearPasswordIsHashedAtLogin_data();
    void clearPasswordIsHashedAtLogin();
    void clearPasswordStaysWhenTheLogRowFails();
    void webServerAfterLogin_data();
    void webServerAfterLogin();

private:
    // Owned for one test case only, and null outside init and cleanup.
    std::unique_ptr<TestDb> m_t;
    Context &ctx() { return m_t->context(); }
    Database &db() { return m_t->db(); }
    // Counts only rz rows whose nr is 登录系统, the row each successful login is expected to add, so
    // 0, 1 or 2 can be compared exactly.
    int logRows() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM rz WHERE nr = '登录系统'")).toInt(); }
    // A session as the previous login left it.
    void previousOperator()
    {
        Session &s = ctx().session();
        // Name 前任 and code 09 differ from every operator the cases log in. A check after a refused
        // login therefore shows whether the session was overwritten.
        s.czyName = QStringLiteral("前任");
        s.czyCode = QStringLiteral("09");
        s.czyRights = RightsTable::allAllowed();
        s.rightsMissing = false;
    }
};

// A new TestDb per case keeps rows, triggers and ini values of one case out of the next. cleanup
// releases it before the next init.
void TestLogin::init() { m_t = std::make_unique<TestDb>(); }
void TestLogin::cleanup() { m_t.reset(); }

void TestLogin::builtInOperatorWithEmptyPassword_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << "";
    // The blanks-only row expects the same success as the empty one, so surrounding blanks in the
    // typed text must not count.
    QTest::newRow("blanks only") << "   ";
}

void TestLogin::builtInOperatorWithEmptyPassword()
{
    QFETCH(QString, typed);
    previousOperator();
    // admin is logged in without any Operators::add, so the fresh TestDb must already hold it with
    // code 01, an empty password and every right.
    const Login::Result r = Login::logIn(ctx(), QStringLiteral("admin"), typed, false);
    QVERIFY2(r.ok(), qPrintable(r.message));
    // An empty maintenanceWarning means the maintenance run after the login reported nothing.
    QCOMPARE(r.maintenanceWarning, QString());
    const Session &s = ctx().session();
    QCOMPARE(s.czyName, QStringLiteral("admin"));
    QCOMPARE(s.czyCode, QStringLiteral("01"));
    // qtcz carries ten flags and xsgl six, and every one is 1 for admin.
    QCOMPARE(s.czyRights.qtcz, QStringLiteral("1111111111"));
    QCOMPARE(s.czyRights.xsgl, QStringLiteral("111111"));
    QCOMPARE(logRows(), 1);
    // The maintenance ran: today has its daily row.
    QCOMPARE(db().scalar(QStringLiteral("SELECT czy FROM tempyyfx WHERE rq = ?"),
                         {QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))})
                 .toString(),
             QStringLiteral("admin"));
}

void TestLogin::wrongPasswordChangesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    // Passwords are compared case by case: PW does not match the stored pw.
    QTest::newRow("wrong password") << "张三" << "PW";
    // An unknown name gets the same WrongPassword status and message as a wrong password.
    QTest::newRow("unknown operator") << "nobody" << "";
    QTest::newRow("empty for a password") << "张三" << "";
}

void TestLogin::wrongPasswordChangesNothing()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);
    // The initializer holds code 02, name 张三, an empty third field, pw twice and full rights. add
    // must succeed, or the refusals below would prove nothing.
    QVERIFY(Operators::add(db(), {QStringLiteral("02"), QStringLiteral("张三"), {}, QStringLiteral("pw"),
                                  QStringLiteral("pw"), RightsTable::allAllowed()})
                .ok());
    previousOperator();
    const Login::Result r = Login::logIn(ctx(), name, typed, false);
    QCOMPARE(r.status, Login::Result::WrongPassword);
    QCOMPARE(r.message, QStringLiteral("密码错误！"));
    QCOMPARE(ctx().session().czyName, QStringLiteral("前任"));
    QCOMPARE(ctx().session().czyCode, QStringLiteral("09"));
    // Neither the login row nor the maintenance's daily row may be written when the password is
    // refused.
    QCOMPARE(logRows(), 0);
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tempyyfx")).toInt(), 0);
}

void TestLogin::operatorCodeAndRightsFromItsRows()
{
    RightsStrings rights = RightsTable::allAllowed();
    // Only the seventh qtcz flag is 0. The refused qtcz_qtsz below must therefore read that
    // position, while qtcz_czysz reads another.
    rights.qtcz = QStringLiteral("1111110111");
    QVERIFY(Operators::add(db(), {QStringLiteral("07"), QStringLiteral("收银员"), {}, QStringLiteral("pw"),
                                  QStringLiteral("pw"), rights})
                .ok());
    // The leading blank in the typed text is ignored, so this matches pw.
    const Login::Result r = Login::logIn(ctx(), QStringLiteral("收银员"), QStringLiteral(" pw"), false);
    QVERIFY2(r.ok(), qPrintable(r.message));
    const Session &s = ctx().session();
    QCOMPARE(s.czyCode, QStringLiteral("07"));
    QVERIFY(!Rights::allows(s, Rights::qtcz_qtsz));
    QVERIFY(Rights::allows(s, Rights::qtcz_czysz));
    // Nearly all rights are set, yet this session must not count as admin.
    QVERIFY(!s.isAdmin());
}

void TestLogin::missingRightsRowRefusesEverything()
{
    // A czy row without any qx row gives an operator with no rights row at all. The empty mm lets
    // an empty password in.
    db().exec(QStringLiteral("INSERT INTO czy (id, mc, zw, mm) VALUES ('03', '无权', '', '')"));
    const Login::Result r = Login::logIn(ctx(), QStringLiteral("无权"), QString(), false);
    // A missing rights row does not stop the login. It only sets rightsMissing and refuses every
    // right.
    QVERIFY(r.ok());
    const Session &s = ctx().session();
    QCOMPARE(s.czyCode, QStringLiteral("03"));
    QVERIFY(s.rightsMissing);
    QVERIFY(!Rights::allows(s, Rights::cggl_cgjh));
    QVERIFY(!Rights::allows(s, Rights::qtcz_qcrz));
    // Rights given later take effect when they are read again.
    db().exec(QStringLiteral("INSERT INTO qx (czyid, cggl) VALUES ('03', '1')"));
    // reloadRights reads qx again for the session's operator, and s is a reference to that same
    // session. The new row with cggl 1 therefore grants cggl_cgjh at once.
    QVERIFY(Login::reloadRights(ctx()));
    QVERIFY(Rights::allows(s, Rights::cggl_cgjh));
}

void TestLogin::secondLoginLogsAgain()
{
    QVERIFY(Login::logIn(ctx(), QStringLiteral("admin"), QString(), false).ok());
    QVERIFY(Login::logIn(ctx(), QStringLiteral("admin"), QString(), false).ok());
    // Each successful login writes its own rz row.
    QCOMPARE(logRows(), 2);
    QCOMPARE(ctx().session().czyName, QStringLiteral("admin"));
    // tempyyfx still holds one row, because it keeps one row per day and the second maintenance
    // run adds none.
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tempyyfx")).toInt(), 1);
}

void TestLogin::failedUpgradeStopsTheLogin()
{
    // A database that claims version 45 while it already has the tables of
    // version 46: the step fails.
    db().exec(QStringLiteral("DELETE FROM ver WHERE ver > 45"));
    // The previous session lets the checks below show that the failed upgrade left it in place.
    previousOperator();
    const Login::Result r = Login::logIn(ctx(), QStringLiteral("admin"), QString(), false);
    // A failed upgrade gives Failed rather than WrongPassword, with a message, and no rz row.
    QCOMPARE(r.status, Login::Result::Failed);
    QVERIFY(!r.message.isEmpty());
    QCOMPARE(ctx().session().czyName, QStringLiteral("前任"));
    QCOMPARE(logRows(), 0);
}

void TestLogin::clearPasswordIsHashedAtLogin_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    // The blanks around the typed text are dropped before it is compared with the stored clear
    // text Secret7.
    QTest::newRow("from an earlier installation") << "Secret7" << " Secret7 ";
    // An empty stored password is rewritten as a hash at login as well.
    QTest::newRow("empty initial password") << "" << "";
}

void TestLogin::clearPasswordIsHashedAtLogin()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    // Written directly, so mm holds the clear text as given.
    db().exec(QStringLiteral("INSERT INTO czy (id, mc, zw, mm) VALUES ('03', '老王', '', ?)"), {stored});
    QVERIFY(Login::logIn(ctx(), QStringLiteral("老王"), typed, false).ok());
    const QString hashed = db().scalar(QStringLiteral("SELECT mm FROM czy WHERE id = '03'")).toString();
    QVERIFY2(Passwords::isHash(hashed), qPrintable(hashed));
    QVERIFY(Passwords::verify(hashed, typed));
    // Secret is a prefix of Secret7, so a match here would mean only part of the text is checked.
    // For the empty row it shows that a non-empty input is refused.
    QVERIFY(!Passwords::verify(hashed, QStringLiteral("Secret")));

    // The next login checks the hash and leaves it as it is.
    QCOMPARE(Login::logIn(ctx(), QStringLiteral("老王"), QStringLiteral("wrong"), false).status, Login::Result::WrongPassword);
    QVERIFY(Login::logIn(ctx(), QStringLiteral("老王"), typed, false).ok());
    // After the second successful login mm is unchanged, so a stored hash is not hashed again.
    QCOMPARE(db().scalar(QStringLiteral("SELECT mm FROM czy WHERE id = '03'")).toString(), hashed);
    // Two successful logins give two rz rows, and the wrong attempt adds none.
    QCOMPARE(logRows(), 2);
}

void TestLogin::clearPasswordStaysWhenTheLogRowFails()
{
    db().exec(QStringLiteral("INSERT INTO czy (id, mc, zw, mm) VALUES ('03', '老王', '', 'Secret7')"));
    // PostgreSQL needs a trigger function, while SQLite can raise in the trigger body. Either way
    // every insert into rz aborts.
    if (db().isPostgres()) {
        db().exec(QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END; "
                                 "$$ LANGUAGE plpgsql"));
        db().exec(QStringLiteral("CREATE TRIGGER no_log BEFORE INSERT ON rz FOR EACH ROW EXECUTE FUNCTION refuse()"));
    } else {
        db().exec(QStringLiteral("CREATE TRIGGER no_log BEFORE INSERT ON rz BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    // The refused rz insert turns the whole login into Failed.
    QCOMPARE(Login::logIn(ctx(), QStringLiteral("老王"), QStringLiteral("Secret7"), false).status, Login::Result::Failed);
    // The hash goes with the log row: neither was written.
    QCOMPARE(db().scalar(QStringLiteral("SELECT mm FROM czy WHERE id = '03'")).toString(), QStringLiteral("Secret7"));
    QCOMPARE(logRows(), 0);
}

void TestLogin::webServerAfterLogin_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("webAccess");
    QTest::addColumn<bool>("branding");
    QTest::addColumn<bool>("running");
    // running is true only when the program is installed, websvrport/open is on and branding is
    // false.
    QTest::newRow("switched on") << true << true << false << true;
    QTest::newRow("switched off") << true << false << false << false;
    QTest::newRow("branding in force") << true << true << true << false;
    QTest::newRow("not installed") << false << true << false << false;
}

void TestLogin::webServerAfterLogin()
{
#ifndef Q_OS_UNIX
    QSKIP("the stand-in companion is a shell script");
#endif
    QFETCH(bool, installed);
    QFETCH(bool, webAccess);
    QFETCH(bool, branding);
    QFETCH(bool, running);
    if (installed) {
        // The script sleeps 60 seconds only when its first argument is firusy and exits with 3
        // otherwise. A running process therefore shows the argument was passed.
        QFile script(m_t->folder() + QStringLiteral("/lcweb"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n[ \"$1\" = firusy ] || exit 3\nexec sleep 60\n");
        script.close();
        // Without the owner execute bit the script could not be started.
        script.setPermissions(script.permissions() | QFile::ExeOwner);
    }
    // The ini switch is set before logIn, and the running check below shows it decides whether the
    // server starts.
    ctx().ini().setValue(QStringLiteral("websvrport/open"), webAccess);
    // The fourth argument of logIn carries this row's branding value. Every other call in these
    // cases passes false.
    QVERIFY(Login::logIn(ctx(), QStringLiteral("admin"), QString(), branding).ok());
    QCOMPARE(ctx().webServer().isRunning(), running);
    if (running) {
        // The change of operator starts it anew; the exit ends it.
        const qint64 first = ctx().webServer().processId();
        QVERIFY(Login::logIn(ctx(), QStringLiteral("admin"), QString(), branding).ok());
        QVERIFY(ctx().webServer().isRunning());
        // A new process id shows the server was stopped and started again, not left running.
        QVERIFY(ctx().webServer().processId() != first);
        // stop must succeed and leave nothing running, so the sleeping script does not outlive the
        // case.
        QVERIFY(ctx().webServer().stop());
        QVERIFY(!ctx().webServer().isRunning());
    }
}

// Runs without a GUI application object. The .moc include supplies the meta-object code for the
// Q_OBJECT class defined in this file.
QTEST_GUILESS_MAIN(TestLogin)
#include "tst_login.moc"

/*
 * Tests operator management. Operators adds, modifies, loads and removes rows of czy along with
 * their rights row in qx, checks and changes passwords, and lists login names. RightsTable
 * converts between rights strings, which hold one '0' or '1' per function of a module, and the
 * editor's check tree; Rights::allows decides from a Session's strings. Each test starts from a
 * fresh TestDb that already holds the built-in operator admin, with id 01, an empty password and
 * one qx row. add, modify and changePassword report a refusal as an Outcome carrying a message and
 * the field to focus, while remove throws EngineError.
 */
#include "engine/db/database.h"
#include "engine/shell/operators.h"
#include "engine/shell/passwords.h"
#include "engine/session/rights.h"
#include "engine/shell/rightstable.h"
#include "testdb.h"

#include <QTest>

using namespace lcjxc;
using lcjxc::test::TestDb;
using C = Rights::Column;

class TestOperators : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void editorStringsHaveOneCharacterPerFunction();
    void treeFromStoredStrings_data();
    void treeFromStoredStrings();
    void shortStringAllowsUntilSavedByTheEditor();
    void missingRightsRowRefusesEverything();

    void passwordCheck_data();
    void passwordCheck();
    void savedAndChangedPasswordsAreHashes();
    void changePasswordRefusals();

    void addRefusals_data();
    void addRefusals();
    void modifyKeepsPasswordAndRewritesJournal();
    void modifyRefusesNameOfAnother();

    void builtInOperatorCannotBeDeleted();
    void usageCheck_data();
    void usageCheck();
    void loginListOffersAdminFirst();

private:
    std::unique_ptr<TestDb> m_t;
    Database &db() { return m_t->db(); }
    // Adds through Operators::add, passing the password again as its confirmation and a fixed
    // post, and fails the test with the message if the add is refused.
    void addOperator(const QString &id, const QString &name, const QString &password = {},
                     const RightsStrings &rights = {});
};

void TestOperators::init() { m_t = std::make_unique<TestDb>(); }
void TestOperators::cleanup() { m_t.reset(); }

void TestOperators::addOperator(const QString &id, const QString &name, const QString &password,
                                const RightsStrings &rights)
{
    const Operators::Outcome o = Operators::add(db(), {id, name, QStringLiteral("收银"), password, password, rights});
    QVERIFY2(o.ok(), qPrintable(o.message));
}

void TestOperators::editorStringsHaveOneCharacterPerFunction()
{
    // A new operator saved without touching the tree.
    RightsTable::Checks untouched;
    // A default Checks has nothing ticked, so every module's string is all '0', one character per
    // function.
    const RightsStrings built = RightsTable::stringsFrom(untouched);
    addOperator(QStringLiteral("02"), QStringLiteral("张三"), {}, built);
    const Operators::Record r = Operators::load(db(), QStringLiteral("02"));
    QVERIFY(r.hasRights);
    QCOMPARE(r.rights.cggl, QStringLiteral("00000"));
    QCOMPARE(r.rights.xsgl, QStringLiteral("000000"));
    QCOMPARE(r.rights.kcgl, QStringLiteral("0000"));
    QCOMPARE(r.rights.tjbb, QStringLiteral("0000000000"));
    QCOMPARE(r.rights.rcgl, QStringLiteral("000000"));
    QCOMPARE(r.rights.qtcz, QStringLiteral("0000000000"));
    // Function counts per module, indexed by module number minus one because module numbers start
    // at 1.
    const int expected[6] = {5, 6, 4, 10, 6, 10};
    for (const RightsTable::Module &m : RightsTable::modules()) {
        QCOMPARE(m.functionCount, expected[m.number - 1]);
        QCOMPARE(RightsTable::functions(m.column).size(), m.functionCount);
    }
}

void TestOperators::treeFromStoredStrings_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("savedAgain");
    // In these rows the module node is ticked when the stored string is non-empty and holds only
    // '1's, as "1" does for a ten-function module. savedAgain shows short strings padded with '0'
    // to the module's length.
    QTest::addColumn<bool>("moduleChecked");
    QTest::newRow("empty") << int(C::cggl) << "" << "00000" << false;
    QTest::newRow("all") << int(C::cggl) << "11111" << "11111" << true;
    // Five '1's for a six-function module still tick the module node, while the sixth function is
    // saved as '0'.
    QTest::newRow("before the sales right 6") << int(C::xsgl) << "11111" << "111110" << true;
    QTest::newRow("mixed") << int(C::kcgl) << "1010" << "1010" << false;
    QTest::newRow("one of ten") << int(C::tjbb) << "1" << "1000000000" << true;
    QTest::newRow("none") << int(C::rcgl) << "000000" << "000000" << false;
    QTest::newRow("all but settings") << int(C::qtcz) << "1111110111" << "1111110111" << false;
}

void TestOperators::treeFromStoredStrings()
{
    QFETCH(int, column);
    QFETCH(QString, stored);
    QFETCH(QString, savedAgain);
    QFETCH(bool, moduleChecked);
    RightsStrings strings;
    // stringOf returns a reference to that column's string, so this assignment sets one module and
    // leaves the rest empty.
    RightsTable::stringOf(strings, C(column)) = stored;
    const RightsTable::Checks checks = RightsTable::checksFrom(strings);
    QCOMPARE(checks.moduleNode[column], moduleChecked);
    QCOMPARE(RightsTable::stringOf(RightsTable::stringsFrom(checks), C(column)), savedAgain);
}

void TestOperators::shortStringAllowsUntilSavedByTheEditor()
{
    Session s;
    s.czyName = QStringLiteral("李四");
    // The two stored characters say nothing about cggl_kccx, which lies past them, and allows()
    // lets it through. After a round trip through the editor's checks the string is padded to
    // "11000", which refuses cggl_kccx but still allows cggl_cgjh.
    s.czyRights.cggl = QStringLiteral("11");
    QVERIFY(Rights::allows(s, Rights::cggl_kccx));
    s.czyRights = RightsTable::stringsFrom(RightsTable::checksFrom(s.czyRights));
    QCOMPARE(s.czyRights.cggl, QStringLiteral("11000"));
    QVERIFY(!Rights::allows(s, Rights::cggl_kccx));
    QVERIFY(Rights::allows(s, Rights::cggl_cgjh));
}

void TestOperators::missingRightsRowRefusesEverything()
{
    Session s;
    s.czyName = QStringLiteral("王五");
    // With rightsMissing set, every function of every module is refused; a failure names the
    // function's identifier.
    s.rightsMissing = true;
    for (const RightsTable::Function &f : RightsTable::allFunctions())
        QVERIFY2(!Rights::allows(s, f.column, f.position), qPrintable(f.identifier));
}

void TestOperators::passwordCheck_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("matches");
    // Computed once, for the rows that compare against a stored hash.
    const QString hashed = Passwords::hash(QStringLiteral("secret"));
    QTest::newRow("clear exact") << "abc" << "abc" << true;
    // The entry is trimmed before the comparison, and letter case still counts.
    QTest::newRow("clear with blanks") << "abc" << " abc " << true;
    QTest::newRow("clear other case") << "abc" << "ABC" << false;
    QTest::newRow("clear empty entry") << "abc" << "" << false;
    // An empty stored password is matched by an empty or all-blank entry and by nothing else.
    QTest::newRow("built-in empty") << "" << "" << true;
    QTest::newRow("built-in blanks only") << "" << "   " << true;
    QTest::newRow("built-in typed") << "" << "x" << false;
    QTest::newRow("hash exact") << hashed << "secret" << true;
    QTest::newRow("hash with blanks") << hashed << "  secret " << true;
    QTest::newRow("hash other case") << hashed << "Secret" << false;
    // A stored hash is matched only by the password it was made from, never by its own text typed
    // in.
    QTest::newRow("hash typed as stored") << hashed << hashed << false;
}

void TestOperators::passwordCheck()
{
    QFETCH(QString, stored);
    QFETCH(QString, entry);
    QFETCH(bool, matches);
    // Writes the stored value straight into czy, bypassing add(), so that clear and empty
    // passwords can be set up as they stand.
    db().exec(QStringLiteral("INSERT INTO czy (id, mc, zw, mm) VALUES ('05', 'legacy', '', ?)"), {stored});
    QCOMPARE(Operators::checkPassword(db(), QStringLiteral("legacy"), entry), matches);
}

void TestOperators::savedAndChangedPasswordsAreHashes()
{
    // The blanks around " pw1 " are dropped before storing, so "pw1" opens; the stored text is a
    // hash and does not hold it.
    addOperator(QStringLiteral("02"), QStringLiteral("张三"), QStringLiteral(" pw1 "));
    const QString stored = db().scalar(QStringLiteral("SELECT mm FROM czy WHERE id = '02'")).toString();
    QVERIFY(Passwords::isHash(stored));
    QVERIFY(!stored.contains(QStringLiteral("pw1")));
    QVERIFY(Operators::checkPassword(db(), QStringLiteral("张三"), QStringLiteral("pw1")));

    // A legacy clear password is replaced by a hash when changed.
    db().exec(QStringLiteral("INSERT INTO czy (id, mc, zw, mm) VALUES ('05', 'legacy', '', 'abc')"));
    // The old entry " abc " is trimmed and matches the clear "abc". The new password is stored as
    // a hash, and the clear one stops working.
    const Operators::Outcome o = Operators::changePassword(db(), QStringLiteral("legacy"), QStringLiteral(" abc "),
                                                           QStringLiteral("new1"), QStringLiteral("new1"));
    QVERIFY2(o.ok(), qPrintable(o.message));
    const QString changed = db().scalar(QStringLiteral("SELECT mm FROM czy WHERE id = '05'")).toString();
    QVERIFY(Passwords::isHash(changed));
    QVERIFY(Operators::checkPassword(db(), QStringLiteral("legacy"), QStringLiteral("new1")));
    QVERIFY(!Operators::checkPassword(db(), QStringLiteral("legacy"), QStringLiteral("abc")));
}

void TestOperators::changePasswordRefusals()
{
    using F = Operators::Field;
    Operators::Outcome o = Operators::changePassword(db(), QStringLiteral("admin"), QStringLiteral("x"),
                                                     QStringLiteral("a"), QStringLiteral("a"));
    // A wrong old password is reported with the focus on the old-password field.
    QCOMPARE(o.message, QStringLiteral("初始密码错误！"));
    QCOMPARE(o.focus, F::OldPassword);
    // With admin's correct empty old password, differing new passwords put the focus on the
    // new-password field.
    o = Operators::changePassword(db(), QStringLiteral("admin"), QString(), QStringLiteral("a"), QStringLiteral("b"));
    QCOMPARE(o.message, QStringLiteral("新密码与验证密码不一致！"));
    QCOMPARE(o.focus, F::NewPassword);
    // Nothing was written: the empty password still opens.
    QVERIFY(Operators::checkPassword(db(), QStringLiteral("admin"), QString()));
}

void TestOperators::addRefusals_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focus");
    using F = Operators::Field;
    // A blank number and a blank name give the same message, and both focus the number field.
    QTest::newRow("no number") << " " << "张三" << "" << "" << "编号或姓名不能为空！" << int(F::Number);
    QTest::newRow("no name") << "02" << "  " << "" << "" << "编号或姓名不能为空！" << int(F::Number);
    // The number must be exactly two digits: "2" and "ab" are both refused.
    QTest::newRow("one digit") << "2" << "张三" << "" << "" << "用户编号用两位数字表示" << int(F::Number);
    QTest::newRow("letters") << "ab" << "张三" << "" << "" << "用户编号用两位数字表示" << int(F::Number);
    // The confirmation is compared as typed: "a" against "a " is a mismatch, even though password
    // checks trim the entry.
    QTest::newRow("passwords differ") << "02" << "张三" << "a" << "a " << "密码与验证密码不一致！" << int(F::Password);
    // "01" and "admin" belong to the built-in operator, so both clash.
    QTest::newRow("number in use") << "01" << "张三" << "" << "" << "编号不能重复！" << int(F::Number);
    QTest::newRow("name in use") << "02" << "admin" << "" << "" << "姓名不能重复！" << int(F::Name);
}

void TestOperators::addRefusals()
{
    QFETCH(QString, id);
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(QString, message);
    QFETCH(int, focus);
    const Operators::Outcome o = Operators::add(db(), {id, name, QString(), password, confirmation, {}});
    QCOMPARE(o.message, message);
    QCOMPARE(int(o.focus), focus);
    // After each refusal, czy and qx still hold only the built-in operator's rows.
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM czy")).toInt(), 1);
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM qx")).toInt(), 1);
}

void TestOperators::modifyKeepsPasswordAndRewritesJournal()
{
    addOperator(QStringLiteral("02"), QStringLiteral("张三"), QStringLiteral("pw"));
    db().exec(QStringLiteral("INSERT INTO tempxsph (bz, djh, czy) VALUES ('xs', 'XS1', ?)"), {QStringLiteral("张三")});
    db().exec(QStringLiteral("INSERT INTO lsxsd (id, czy) VALUES ('XS1', ?)"), {QStringLiteral("张三")});
    RightsStrings rights = RightsTable::allAllowed();
    rights.qtcz = QStringLiteral("1111110111");
    // Empty password fields keep the stored password. The last argument is the name the operator
    // had: the tempxsph row under it is rewritten to the new name, while the lsxsd document keeps
    // the old one.
    const Operators::Outcome o = Operators::modify(
        db(), {QStringLiteral("02"), QStringLiteral("张小三"), QStringLiteral("店长"), QString(), QString(), rights},
        QStringLiteral("张三"));
    QVERIFY2(o.ok(), qPrintable(o.message));
    QVERIFY(Operators::checkPassword(db(), QStringLiteral("张小三"), QStringLiteral("pw")));
    const Operators::Record r = Operators::load(db(), QStringLiteral("02"));
    QCOMPARE(r.row.post, QStringLiteral("店长"));
    QCOMPARE(r.rights.qtcz, QStringLiteral("1111110111"));
    QCOMPARE(db().scalar(QStringLiteral("SELECT czy FROM tempxsph")).toString(), QStringLiteral("张小三"));
    // Documents keep the name they were saved under.
    QCOMPARE(db().scalar(QStringLiteral("SELECT czy FROM lsxsd")).toString(), QStringLiteral("张三"));

    // A new password replaces the old one.
    const Operators::Outcome p = Operators::modify(
        db(), {QStringLiteral("02"), QStringLiteral("张小三"), QString(), QStringLiteral("n"), QStringLiteral("n"), rights},
        QStringLiteral("张小三"));
    QVERIFY(p.ok());
    QVERIFY(Operators::checkPassword(db(), QStringLiteral("张小三"), QStringLiteral("n")));
}

void TestOperators::modifyRefusesNameOfAnother()
{
    addOperator(QStringLiteral("02"), QStringLiteral("张三"));
    addOperator(QStringLiteral("03"), QStringLiteral("李四"));
    // Giving 03 the name of 02 is refused on the name field, and 03 keeps its own name.
    const Operators::Outcome o = Operators::modify(
        db(), {QStringLiteral("03"), QStringLiteral("张三"), QString(), QString(), QString(), {}}, QStringLiteral("李四"));
    QCOMPARE(o.message, QStringLiteral("姓名不能重复！"));
    QCOMPARE(o.focus, Operators::Field::Name);
    QCOMPARE(Operators::load(db(), QStringLiteral("03")).row.name, QStringLiteral("李四"));
}

void TestOperators::builtInOperatorCannotBeDeleted()
{
    try {
        // Removing 01 throws instead of returning an Outcome; the czy and qx rows both stay.
        Operators::remove(db(), QStringLiteral("01"));
        QFAIL("the built-in operator was deleted");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), QStringLiteral("该操作员不能删除！"));
    }
    QCOMPARE(db().scalar(QStringLiteral("SELECT mc FROM czy WHERE id = '01'")).toString(), QStringLiteral("admin"));
    QVERIFY(db().scalar(QStringLiteral("SELECT czyid FROM qx WHERE czyid = '01'")).isValid());
}

void TestOperators::usageCheck_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("savedBy");
    QTest::addColumn<bool>("refused");
    // One row per table where a row saved under exactly "a_c" blocks removal.
    for (const char *t : {"jhd", "thd", "lsxsd", "xsthd", "kcdbd", "bsd", "byd", "khfk", "ghsfk"})
        QTest::addRow("%s same name", t) << QString::fromLatin1(t) << "a_c" << true;
    // "_" is no wildcard: rows of "abc" do not stop "a_c" from going.
    QTest::newRow("like pattern") << "lsxsd" << "abc" << false;
    // The name must match in case: "A_C" rows do not block "a_c".
    QTest::newRow("other case") << "jhd" << "A_C" << false;
    // Rows in tempxsph alone do not block removal.
    QTest::newRow("journal only") << "tempxsph" << "a_c" << false;
}

void TestOperators::usageCheck()
{
    QFETCH(QString, table);
    QFETCH(QString, savedBy);
    QFETCH(bool, refused);
    addOperator(QStringLiteral("02"), QStringLiteral("a_c"));
    // Only czy is filled, so the row counts for the operator named in savedBy.
    db().exec(QStringLiteral("INSERT INTO %1 (czy) VALUES (?)").arg(table), {savedBy});
    try {
        // When remove() returns, the row must not have been refused, and both the czy and qx rows
        // must be gone. When it throws, it must have been refused, and the czy row stays.
        Operators::remove(db(), QStringLiteral("02"));
        QVERIFY(!refused);
        QVERIFY(!db().scalar(QStringLiteral("SELECT id FROM czy WHERE id = '02'")).isValid());
        QVERIFY(!db().scalar(QStringLiteral("SELECT czyid FROM qx WHERE czyid = '02'")).isValid());
    } catch (const EngineError &e) {
        QVERIFY2(refused, qPrintable(e.message()));
        QCOMPARE(e.message(), QStringLiteral("该操作员已经参与过业务，不能删除！"));
        QVERIFY(db().scalar(QStringLiteral("SELECT id FROM czy WHERE id = '02'")).isValid());
    }
}

void TestOperators::loginListOffersAdminFirst()
{
    addOperator(QStringLiteral("00"), QStringLiteral("早班"));
    addOperator(QStringLiteral("02"), QStringLiteral("张三"));
    // "00" sorts before admin's "01", yet admin comes first; the other operators follow in id
    // order here.
    QCOMPARE(Operators::loginNames(db()),
             (QStringList{QStringLiteral("admin"), QStringLiteral("早班"), QStringLiteral("张三")}));
}

// Runs the tests without a GUI application; the .moc include serves the Q_OBJECT class declared
// here.
QTEST_GUILESS_MAIN(TestOperators)
#include "tst_operators.moc"

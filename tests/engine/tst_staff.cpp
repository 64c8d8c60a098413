/*
 * Exercises the Staff master-data class against a fresh test database that init creates and
 * cleanup drops, so every slot starts from the same seeded rows. The slots check several
 * behaviours. Adding trims the name and derives the code. Empty or duplicate names raise
 * InputError tied to the name field. Renaming rewrites matching handler names in tempxsph. Removal
 * is refused once the member is named on any table listed by the data function. The system handler
 * row stays out of every listing and edit.
 */
#include "engine/db/database.h"
#include "engine/masterdata/staff.h"
#include "engine/text/pinyin.h"
#include "testdb.h"

#include <QTest>

using namespace lcjxc;
using lcjxc::test::TestDb;

class TestStaff : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void addAndRefusals();
    void renameRewritesJournalHandler();
    void deleteRefusedWhileNamed_data();
    void deleteRefusedWhileNamed();
    void systemHandlerIsNeverShown();
    void search();

private:
    // Recreated for each test function by init, so rows added by one slot never leak into the
    // next.
    std::unique_ptr<TestDb> m_t;
};

void TestStaff::init() { m_t = std::make_unique<TestDb>(); }
void TestStaff::cleanup() { m_t.reset(); }

void TestStaff::addAndRefusals()
{
    Staff staff(m_t->db());
    // The stored name loses its outer spaces but keeps the inner one, the code equals Getpy of the
    // raw input, and both counters start at zero.
    const qint64 id = staff.add({QStringLiteral(" 王 五 "), QStringLiteral("采购"), QStringLiteral("139"), QStringLiteral("杭州"), {}});
    const auto row = staff.find(id);
    QVERIFY(row);
    QCOMPARE(row->name, QStringLiteral("王 五"));
    QCOMPARE(row->code, Getpy(QStringLiteral(" 王 五 ")));
    QCOMPARE(row->purchases, 0);
    QCOMPARE(row->sales, 0);
    // A whitespace-only name is refused as empty, and the second entry repeats the name just
    // stored.
    const QList<QPair<QString, QString>> refused{{QStringLiteral("  "), QStringLiteral("员工姓名不能为空！")},
                                                 {QStringLiteral("王 五"), QStringLiteral("员工姓名不能重复！")}};
    for (const auto &[name, message] : refused) {
        try {
            staff.add({name, {}, {}, {}, {}});
            QFAIL("must be refused");
        } catch (const InputError &e) {
            QCOMPARE(e.message(), message);
            QCOMPARE(e.field(), InputError::Name);
        }
    }
    const qint64 other = staff.add({QStringLiteral("赵六"), {}, {}, {}, {}});
    try {
        // Modify applies the same uniqueness check against other members' names.
        staff.modify(other, {QStringLiteral("王 五"), {}, {}, {}, {}});
        QFAIL("must be refused");
    } catch (const InputError &e) {
        QCOMPARE(e.message(), QStringLiteral("员工姓名不能重复！"));
    }
    // Keeping one's own name is fine.
    staff.modify(id, {QStringLiteral("王 五"), QStringLiteral("经理"), {}, {}, {}});
    QCOMPARE(staff.find(id)->post, QStringLiteral("经理"));
}

void TestStaff::renameRewritesJournalHandler()
{
    Database &db = m_t->db();
    Staff staff(db);
    const qint64 id = staff.add({QStringLiteral("孙七"), {}, {}, {}, {}});
    // Two rows name the member under different bz values and one names someone else, so the rename
    // must match on jbr whatever the bz is.
    db.exec(QStringLiteral("INSERT INTO tempxsph (bz, djh, jbr) VALUES ('cj', 'CJ1', '孙七'), ('xs', 'XS1', '孙七'), ('xs', 'XS2', '别人')"));
    staff.modify(id, {QStringLiteral("孙小七"), {}, {}, {}, {}});
    // Expect 2: both old-name rows are rewritten, across the cj and xs kinds.
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM tempxsph WHERE jbr = '孙小七'")).toInt(), 2);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM tempxsph WHERE jbr = '别人'")).toInt(), 1);
}

void TestStaff::deleteRefusedWhileNamed_data()
{
    QTest::addColumn<QString>("row");
    // These tables need their id column filled, and the same 'X1' works because each row goes to a
    // different table.
    const char *withId[] = {"jhd", "thd", "lsxsd", "xsthd", "kcdbd", "bsd", "byd", "ghsfk", "khfk", "cfd", "kbd"};
    for (const char *t : withId)
        QTest::newRow(t) << QStringLiteral("INSERT INTO %1 (id, jbr) VALUES ('X1', ?)").arg(QString::fromLatin1(t));
    for (const char *t : {"jhgl", "yyfy", "htgl", "khhtgl", "ghslx", "khlx"})
        QTest::newRow(t) << QStringLiteral("INSERT INTO %1 (jbr) VALUES (?)").arg(QString::fromLatin1(t));
    // This table names the member in ywy rather than jbr.
    QTest::newRow("ywyrz") << QStringLiteral("INSERT INTO ywyrz (ywy) VALUES (?)");
}

void TestStaff::deleteRefusedWhileNamed()
{
    QFETCH(QString, row);
    Database &db = m_t->db();
    Staff staff(db);
    const qint64 busy = staff.add({QStringLiteral("忙人"), {}, {}, {}, {}});
    const qint64 idle = staff.add({QStringLiteral("闲人"), {}, {}, {}, {}});
    // Binds the busy member's id as the value of that column.
    db.exec(row, {busy});
    try {
        staff.remove(busy);
        QFAIL("must be refused");
    } catch (const InputError &e) {
        QCOMPARE(e.message(), QStringLiteral("该员工已经参与过业务，不能删除！"));
    }
    // The refused member survives and a member named nowhere is removed, so the refusal is
    // specific to the busy row.
    QVERIFY(staff.find(busy));
    staff.remove(idle);
    QVERIFY(!staff.find(idle));
}

void TestStaff::systemHandlerIsNeverShown()
{
    Staff staff(m_t->db());
    // Row 4 exists in the seeded database, so the hidden results below come from filtering, not
    // from a missing row.
    QVERIFY(m_t->db().scalar(QStringLiteral("SELECT count(*) FROM ygxx WHERE id = 4")).toInt() == 1);
    for (const auto &r : staff.all())
        QVERIFY(r.id != Staff::SystemHandler);
    QVERIFY(!staff.find(Staff::SystemHandler));
    // Both remove and modify of the system handler throw EngineError.
    QVERIFY_THROWS_EXCEPTION(EngineError, staff.remove(Staff::SystemHandler));
    QVERIFY_THROWS_EXCEPTION(EngineError, staff.modify(Staff::SystemHandler, {QStringLiteral("改"), {}, {}, {}, {}}));
}

void TestStaff::search()
{
    Staff staff(m_t->db());
    const qint64 a = staff.add({QStringLiteral("周八"), QStringLiteral("销售员"), QStringLiteral("0571"), QStringLiteral("滨江"), {}});
    staff.add({QStringLiteral("吴九"), {}, {}, {}, {}});
    // An empty filter returns as many rows as all.
    QCOMPARE(staff.search({}).size(), staff.all().size());
    // A lowercase code fragment finds the member added as a first.
    QCOMPARE(staff.search({QStringLiteral("zb"), {}, {}, {}}).first().id, a);
    // Post, telephone and address each match by fragment, and together they narrow to one member.
    QCOMPARE(staff.search({{}, QStringLiteral("销售"), QStringLiteral("057"), QStringLiteral("滨")}).size(), 1);
    // The name matches but the post does not, so filters combine rather than match alone.
    QVERIFY(staff.search({QStringLiteral("周八"), QStringLiteral("经理"), {}, {}}).isEmpty());
}

QTEST_GUILESS_MAIN(TestStaff)
#include "tst_staff.moc"

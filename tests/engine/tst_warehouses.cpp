/*
 * Tests the Warehouses store on a new TestDb for each test. Saving an input without an id adds a
 * warehouse and returns its id, while saving one with an id updates it. Saving trims the name and
 * contact fields, builds the jm initials, allows only one default warehouse and keeps names
 * unique. Renaming a warehouse also rewrites its name in tempxsph, in the same unit as the update.
 * Removal is refused while a stock row exists, and search filters by name, initials or person.
 * Refusals go through expectRefusal, which requires a WarehouseError with a given message and
 * field.
 */
#include "engine/db/database.h"
#include "engine/masterdata/warehouses.h"
#include "testdb.h"

#include <QTest>

using namespace lcjxc;
using lcjxc::test::TestDb;

class TestWarehouses : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void addAndModify();
    void singleDefault();
    void uniqueNames();
    void renameRewritesJournal();
    void failedRenameWritesNothing();
    void deleteRefusedWithStock();
    void search_data();
    void search();

private:
    std::unique_ptr<TestDb> m_t;
    Database &db() { return m_t->db(); }
    int add(const QString &name, bool isDefault = false);
    static void expectRefusal(const std::function<void()> &save, const QString &message, WarehouseError::Field field);
};

void TestWarehouses::init() { m_t = std::make_unique<TestDb>(); }
void TestWarehouses::cleanup() { m_t.reset(); }

// Adds a warehouse with only a name and an optional default flag, and returns the id that save
// assigns.
int TestWarehouses::add(const QString &name, bool isDefault)
{
    WarehouseInput in;
    in.ckmc = name;
    in.mrck = isDefault;
    return Warehouses::save(db(), in);
}

// Fails the test if save returns normally; only WarehouseError is caught here, so any other
// exception ends the test as an error.
void TestWarehouses::expectRefusal(const std::function<void()> &save, const QString &message, WarehouseError::Field field)
{
    try {
        save();
        QFAIL("the save must be refused");
    } catch (const WarehouseError &e) {
        QCOMPARE(e.message(), message);
        QCOMPARE(e.field(), field);
    }
}

void TestWarehouses::addAndModify()
{
    WarehouseInput in;
    // Name, person and phone are trimmed on save; the 12-character name gives the 10-letter
    // initials YHCKDQBLEC, so only its first ten characters are used.
    in.ckmc = QStringLiteral(" 一号仓库东区北楼二层西侧 ");
    in.fzr = QStringLiteral(" 张三 ");
    in.lxdh = QStringLiteral(" 0571-1234 ");
    in.bz = QStringLiteral(" 备注 ");
    const int id = Warehouses::save(db(), in);
    std::optional<Warehouse> w = Warehouses::find(db(), id);
    QVERIFY(w);
    QCOMPARE(w->ckmc, QStringLiteral("一号仓库东区北楼二层西侧"));
    QCOMPARE(w->jm, QStringLiteral("YHCKDQBLEC"));
    QCOMPARE(w->fzr, QStringLiteral("张三"));
    QCOMPARE(w->lxdh, QStringLiteral("0571-1234"));
    QCOMPARE(w->dz, QString());
    // The remark keeps its spaces; it is the only field here that is not trimmed.
    QCOMPARE(w->bz, QStringLiteral(" 备注 "));
    QVERIFY(!w->mrck);

    // With the id set, save updates the existing row and returns the same id.
    in.id = id;
    in.ckmc = QStringLiteral("总仓");
    in.mrck = true;
    QCOMPARE(Warehouses::save(db(), in), id);
    QCOMPARE(Warehouses::defaultWarehouse(db())->id, id);
    QCOMPARE(Warehouses::names(db()), QStringList{QStringLiteral("总仓")});
    // A name of spaces only is empty after trimming and is refused on the Name field.
    expectRefusal([&] { add(QStringLiteral("  ")); }, QStringLiteral("仓库名称不能为空！"), WarehouseError::Name);
}

void TestWarehouses::singleDefault()
{
    const int first = add(QStringLiteral("总仓"), true);
    const int second = add(QStringLiteral("分仓"));
    // A second default is refused when it is added and also when an existing warehouse is changed
    // to default; the count below proves neither was written.
    expectRefusal([&] { add(QStringLiteral("三仓"), true); }, QStringLiteral("默认仓库只能有一个！"), WarehouseError::Default);
    WarehouseInput in;
    in.id = second;
    in.ckmc = QStringLiteral("分仓");
    in.mrck = true;
    expectRefusal([&] { Warehouses::save(db(), in); }, QStringLiteral("默认仓库只能有一个！"), WarehouseError::Default);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM ckxx WHERE mrck = ?"), {true}).toInt(), 1);

    // The default saved again with its flag is accepted.
    in.id = first;
    in.ckmc = QStringLiteral("总仓");
    in.fzr = QStringLiteral("李四");
    // Saving the current default with its flag on is not counted as a second default.
    Warehouses::save(db(), in);
    QCOMPARE(Warehouses::find(db(), first)->fzr, QStringLiteral("李四"));
    QCOMPARE(Warehouses::defaultWarehouse(db())->ckmc, QStringLiteral("总仓"));
}

void TestWarehouses::uniqueNames()
{
    add(QStringLiteral("总仓"));
    const int second = add(QStringLiteral("分仓"));
    // The name is trimmed before the uniqueness check, so ' 总仓 ' collides with '总仓'.
    expectRefusal([&] { add(QStringLiteral(" 总仓 ")); }, QStringLiteral("仓库名称不能重复！"), WarehouseError::TakenName);
    WarehouseInput in;
    in.id = second;
    in.ckmc = QStringLiteral("总仓");
    expectRefusal([&] { Warehouses::save(db(), in); }, QStringLiteral("仓库名称不能重复！"), WarehouseError::TakenName);
    in.ckmc = QStringLiteral("分仓");
    in.dz = QStringLiteral("城东");
    // Saving a warehouse under its own name is not counted as a duplicate.
    Warehouses::save(db(), in);
    QCOMPARE(Warehouses::find(db(), second)->dz, QStringLiteral("城东"));
    QCOMPARE(Warehouses::all(db()).size(), 2);
}

void TestWarehouses::renameRewritesJournal()
{
    const int id = add(QStringLiteral("总仓"));
    add(QStringLiteral("分仓"));
    // tempxsph stores the warehouse name as text, so a rename must rewrite only the rows that
    // carry the old name.
    db().exec(QStringLiteral("INSERT INTO tempxsph (spid, ck) VALUES ('1', '总仓')"));
    db().exec(QStringLiteral("INSERT INTO tempxsph (spid, ck) VALUES ('2', '分仓')"));
    WarehouseInput in;
    in.id = id;
    in.ckmc = QStringLiteral("中心仓");
    Warehouses::save(db(), in);
    QCOMPARE(db().scalar(QStringLiteral("SELECT ck FROM tempxsph WHERE spid = '1'")).toString(), QStringLiteral("中心仓"));
    QCOMPARE(db().scalar(QStringLiteral("SELECT ck FROM tempxsph WHERE spid = '2'")).toString(), QStringLiteral("分仓"));
    QCOMPARE(Warehouses::find(db(), id)->jm, QStringLiteral("ZXC"));
}

void TestWarehouses::failedRenameWritesNothing()
{
    const int id = add(QStringLiteral("总仓"));
    // Without tempxsph, rewriting the journal fails; the save is refused with a general message
    // and the stored name remains '总仓'.
    db().exec(QStringLiteral("ALTER TABLE tempxsph RENAME TO tempxsph_gone"));
    WarehouseInput in;
    in.id = id;
    in.ckmc = QStringLiteral("中心仓");
    expectRefusal([&] { Warehouses::save(db(), in); }, QStringLiteral("保存失败！"), WarehouseError::Name);
    QCOMPARE(Warehouses::find(db(), id)->ckmc, QStringLiteral("总仓"));
}

void TestWarehouses::deleteRefusedWithStock()
{
    const int full = add(QStringLiteral("总仓"));
    const int empty = add(QStringLiteral("分仓"));
    // A stock row with quantity 0 is still enough to block removal.
    db().exec(QStringLiteral("INSERT INTO kc (spid, ck, sl) VALUES ('1', ?, 0)"), {full});
    try {
        Warehouses::remove(db(), full);
        QFAIL("a warehouse with a stock row must stay");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), QStringLiteral("该仓库中存有商品，不能删除！"));
    }
    Warehouses::remove(db(), empty);
    QCOMPARE(Warehouses::names(db()), QStringList{QStringLiteral("总仓")});
}

void TestWarehouses::search_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fzr");
    QTest::addColumn<QStringList>("found");
    // Empty filters return every warehouse, in the order they were added.
    QTest::newRow("all empty") << "" << "" << QStringList{QStringLiteral("总仓"), QStringLiteral("分仓")};
    QTest::newRow("name") << "总" << "" << QStringList{QStringLiteral("总仓")};
    // Initials match regardless of letter case.
    QTest::newRow("initials lower") << "fc" << "" << QStringList{QStringLiteral("分仓")};
    QTest::newRow("initials upper") << "ZC" << "" << QStringList{QStringLiteral("总仓")};
    // The person filter is trimmed and matches part of the name, so '王' finds '王五'.
    QTest::newRow("person") << "" << " 王 " << QStringList{QStringLiteral("分仓")};
    // The filters combine: 'zc' matches only 总仓, '王' matches only 分仓, so nothing matches both.
    QTest::newRow("both") << "zc" << "王" << QStringList{};
}

void TestWarehouses::search()
{
    QFETCH(QString, name);
    QFETCH(QString, fzr);
    QFETCH(QStringList, found);
    add(QStringLiteral("总仓"));
    WarehouseInput in;
    in.ckmc = QStringLiteral("分仓");
    in.fzr = QStringLiteral("王五");
    Warehouses::save(db(), in);
    WarehouseFilter f;
    f.name = name;
    f.fzr = fzr;
    QStringList names;
    for (const Warehouse &w : Warehouses::search(db(), f))
        names << w.ckmc;
    QCOMPARE(names, found);
}

QTEST_GUILESS_MAIN(TestWarehouses)
#include "tst_warehouses.moc"

/*
 * Tests for Categories and for the NameList unit and colour lists, each on a fresh database from
 * TestDb. A new category gets a default name. Renaming trims the caption and recomputes the
 * initials. A category can be removed only when it holds neither goods nor subcategories, and
 * firstMatch picks one by name or initials. NameList entries are trimmed and may repeat. Removing
 * an entry leaves names already copied into goods rows.
 */
#include "engine/db/database.h"
#include "engine/masterdata/categories.h"
#include "engine/masterdata/unitsandcolours.h"
#include "testdb.h"

#include <QTest>

using namespace lcjxc;
using lcjxc::test::TestDb;

// Goods categories and the unit and colour lists.
class TestGoodsCategories : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void createAndRename();
    void emptyCaptionKeepsName();
    void deleteRules();
    void firstMatchIgnoresCase();
    void unitAndColourLists();

private:
    std::unique_ptr<TestDb> m_t;
    Database &db() { return m_t->db(); }
};

void TestGoodsCategories::init() { m_t = std::make_unique<TestDb>(); }
void TestGoodsCategories::cleanup() { m_t.reset(); }

void TestGoodsCategories::createAndRename()
{
    // Parents 0 and -1 are both accepted, and ids grow in creation order.
    const int top = Categories::create(db(), 0);
    const int loose = Categories::create(db(), -1);
    const int child = Categories::create(db(), top);
    QVERIFY(top > 0 && loose > top && child > loose);
    // Rename trims the caption and recomputes jm, giving TSYL here.
    Categories::rename(db(), child, QStringLiteral(" 碳酸饮料 "));
    const QList<Category> all = Categories::all(db());
    QCOMPARE(all.size(), 3);
    QCOMPARE(all.at(0).id, top);
    // Until renamed, a category carries the default name 新类别1 with initials XLB1.
    QCOMPARE(all.at(0).name, QStringLiteral("新类别1"));
    QCOMPARE(all.at(0).jm, QStringLiteral("XLB1"));
    // The parent -1 is stored as given.
    QCOMPARE(all.at(1).parentId, -1);
    QCOMPARE(all.at(2).parentId, top);
    QCOMPARE(all.at(2).name, QStringLiteral("碳酸饮料"));
    QCOMPARE(all.at(2).jm, QStringLiteral("TSYL"));
    QCOMPARE(Categories::name(db(), child), QStringLiteral("碳酸饮料"));
}

void TestGoodsCategories::emptyCaptionKeepsName()
{
    const int id = Categories::create(db(), 0);
    // A caption of spaces is refused and the old name is kept.
    QVERIFY_THROWS_EXCEPTION(EngineError, Categories::rename(db(), id, QStringLiteral("  ")));
    QCOMPARE(Categories::name(db(), id), QStringLiteral("新类别1"));
}

void TestGoodsCategories::deleteRules()
{
    const int drinks = Categories::create(db(), 0);
    const int soda = Categories::create(db(), drinks);
    const int juice = Categories::create(db(), drinks);
    // drinks gets a goods and also has two subcategories, so both reasons for refusal apply at
    // first.
    db().exec(QStringLiteral("INSERT INTO spxx (id, lbid, spmc) VALUES ('1', ?, 'a')"), {drinks});
    db().exec(QStringLiteral("INSERT INTO spxx (id, lbid, spmc) VALUES ('2', ?, 'b')"), {soda});

    // Goods are checked before subcategories.
    try {
        Categories::remove(db(), drinks);
        QFAIL("a category with goods must stay");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), QStringLiteral("该类别下有商品信息，不能删除！"));
    }
    db().exec(QStringLiteral("DELETE FROM spxx WHERE id = '1'"));
    try {
        Categories::remove(db(), drinks);
        QFAIL("a category with subcategories must stay");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), QStringLiteral("该类别下有子类别不能删除！"));
    }
    // soda holds goods 2, so it cannot be removed either.
    QVERIFY_THROWS_EXCEPTION(EngineError, Categories::remove(db(), soda));
    // juice has neither goods nor children. After its removal drinks still has soda as a child.
    Categories::remove(db(), juice);
    QCOMPARE(Categories::all(db()).size(), 2);
    QVERIFY(Categories::hasChildren(db(), drinks));
}

void TestGoodsCategories::firstMatchIgnoresCase()
{
    const int a = Categories::create(db(), 0);
    const int b = Categories::create(db(), 0);
    Categories::rename(db(), a, QStringLiteral("日用品"));
    Categories::rename(db(), b, QStringLiteral("饮料Cola"));
    // yl matches the initials of 饮料Cola, and cola matches its name regardless of case.
    QCOMPARE(Categories::firstMatch(db(), QStringLiteral("yl")), QStringLiteral("饮料Cola"));
    QCOMPARE(Categories::firstMatch(db(), QStringLiteral("RY")), QStringLiteral("日用品"));
    QCOMPARE(Categories::firstMatch(db(), QStringLiteral("cola")), QStringLiteral("饮料Cola"));
    // An empty text matches the category created first.
    QCOMPARE(Categories::firstMatch(db(), QStringLiteral("")), QStringLiteral("日用品"));
    // No match gives an empty string.
    QCOMPARE(Categories::firstMatch(db(), QStringLiteral("无此类")), QString());
}

void TestGoodsCategories::unitAndColourLists()
{
    const NameList &units = NameList::units();
    const NameList &colours = NameList::colours();
    try {
        units.add(db(), QStringLiteral("  "));
        QFAIL("an empty unit must be refused");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), QStringLiteral("单位名称不能为空！"));
    }
    try {
        colours.add(db(), QString());
        QFAIL("an empty colour must be refused");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), QStringLiteral("颜色名称不能为空！"));
    }
    // add trims the name and returns the new entry's id, which is used below to remove it.
    const int box = units.add(db(), QStringLiteral(" 箱 "));
    units.add(db(), QStringLiteral("瓶"));
    colours.add(db(), QStringLiteral("红"));
    // The same colour added twice is stored twice.
    colours.add(db(), QStringLiteral("红"));
    QCOMPARE(units.names(db()), (QStringList{QStringLiteral("箱"), QStringLiteral("瓶")}));
    QCOMPARE(colours.names(db()), (QStringList{QStringLiteral("红"), QStringLiteral("红")}));

    // Goods keep the names they copied.
    db().exec(QStringLiteral("INSERT INTO spxx (id, lbid, spmc, dw) VALUES ('1', 1, 'a', '箱')"));
    // Removing the unit 箱 does not touch spxx.dw, which keeps its copy.
    units.remove(db(), box);
    QCOMPARE(units.names(db()), QStringList{QStringLiteral("瓶")});
    QCOMPARE(db().scalar(QStringLiteral("SELECT dw FROM spxx")).toString(), QStringLiteral("箱"));
}

QTEST_GUILESS_MAIN(TestGoodsCategories)
#include "tst_goodscategories.moc"

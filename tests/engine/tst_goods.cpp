/*
 * Unit tests for the goods master data in Goods and GoodsNumbering, each run on a database that
 * init builds and cleanup drops. Most tests seed goods in one of two ways. Goods::add validates
 * the input and also puts the goods on the adding user's just-added list. addRaw writes spxx
 * directly and skips both. Each test then calls one engine entry point. It checks the returned
 * value or the thrown GoodsError or EngineError, and also the rows left in spxx and related
 * tables, to show that a refusal writes nothing. Data-driven tests pair each _data table with the
 * slot of the same name.
 */
#include "engine/db/database.h"
#include "engine/masterdata/goods.h"
#include "engine/masterdata/goodsnumbering.h"
#include "testdb.h"

#include <QTest>

using namespace lcjxc;
using lcjxc::test::TestDb;

class TestGoods : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void numbering_data();
    void numbering();
    void proposalRule_data();
    void proposalRule();
    void addRefusesBadInput_data();
    void addRefusesBadInput();
    void addListsJustAddedGoods();
    void takenNumberIsRefused();
    void removeJustAddedGoods();
    void modifyRenamesJournalCopies();
    void modifyFailureWritesNothing();
    void modifyRefusesFractionalMinimum();
    void deleteRefusedWithBusiness_data();
    void deleteRefusedWithBusiness();
    void searchIgnoresCase_data();
    void searchIgnoresCase();
    void tradeDocuments();

private:
    // Recreated in init and reset in cleanup, so no rows carry over from one test to the next.
    std::unique_ptr<TestDb> m_t;
    Database &db() { return m_t->db(); }
    // Inserts a goods row straight into spxx with the fixed jm "X" and no validation. Such rows
    // are not on the just-added list, which removeJustAddedGoods relies on to tell older goods
    // from new ones.
    void addRaw(const QString &id, int lbid, const QString &name = QStringLiteral("x"));
    // Builds an input that passes every check, with category, unit and a minimum stock of "0"
    // filled in. A test can then spoil exactly one field and see which error it raises.
    GoodsInput input(const QString &id, int lbid, const QString &name);
};

void TestGoods::init() { m_t = std::make_unique<TestDb>(); }
void TestGoods::cleanup() { m_t.reset(); }

void TestGoods::addRaw(const QString &id, int lbid, const QString &name)
{
    db().exec(QStringLiteral("INSERT INTO spxx (id, lbid, spmc, jm) VALUES (?, ?, ?, ?)"), {id, lbid, name, QStringLiteral("X")});
}

GoodsInput TestGoods::input(const QString &id, int lbid, const QString &name)
{
    GoodsInput in;
    in.id = id;
    in.lbid = lbid;
    in.category = QStringLiteral("饮料");
    in.spmc = name;
    in.dw = QStringLiteral("瓶");
    in.zdkc = QStringLiteral("0");
    return in;
}

// A proposal is the category id followed by a five-digit serial, so category 3 runs from 300001 to
// 399999.
void TestGoods::numbering_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QStringList>("existing"); // "number:category"
    QTest::addColumn<QString>("expected");
    QTest::newRow("category 3 empty") << 3 << QStringList{} << QStringLiteral("300001");
    QTest::newRow("category 3 after 300001") << 3 << QStringList{QStringLiteral("300001:3")} << QStringLiteral("300002");
    // 399999 is the last serial of category 3, so no number can follow it and an empty string is
    // expected.
    QTest::newRow("largest 399999") << 3 << QStringList{QStringLiteral("300001:3"), QStringLiteral("399999:3")} << QString();
    QTest::newRow("category 21475") << 21475 << QStringList{QStringLiteral("2147500001:21475")}
                                   << QStringLiteral("2147500002");
    // Here the largest number holds letters, so no proposal follows, even though 300007 is
    // numeric.
    QTest::newRow("largest 3ABCDE") << 3 << QStringList{QStringLiteral("300007:3"), QStringLiteral("3ABCDE:3")} << QString();
    // Neither "31" nor "3000001" has the six characters of a category-3 number. Both are skipped,
    // and numbering starts at 300001.
    QTest::newRow("wrong length ignored") << 3 << QStringList{QStringLiteral("31:3"), QStringLiteral("3000001:3")}
                                          << QStringLiteral("300001");
    // 300050 starts with 3 but belongs to category 4, so it is ignored; only 300004 counts, giving
    // 300005.
    QTest::newRow("other category ignored") << 3 << QStringList{QStringLiteral("300050:4"), QStringLiteral("300004:3")}
                                            << QStringLiteral("300005");
    // Category 0 gets no proposal even when a row for it exists.
    QTest::newRow("no category") << 0 << QStringList{QStringLiteral("000001:0")} << QString();
    // Category 12 numbers have seven characters, so 1200009 is followed by 1200010, while the
    // four-character 9999 is ignored.
    QTest::newRow("category 12") << 12 << QStringList{QStringLiteral("1200009:12"), QStringLiteral("9999:12")}
                                 << QStringLiteral("1200010");
}

void TestGoods::numbering()
{
    QFETCH(int, category);
    QFETCH(QStringList, existing);
    QFETCH(QString, expected);
    // Splitting at ':' yields the number and the category id passed to addRaw.
    for (const QString &row : existing) {
        const QStringList parts = row.split(u':');
        addRaw(parts.at(0), parts.at(1).toInt());
    }
    QCOMPARE(GoodsNumbering::next(db(), category), expected);
}

// Exercises the rule behind next() without the database. It takes the largest existing number of a
// category, or an empty string when there is none, and turns it into the next number.
void TestGoods::proposalRule_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("largest");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first") << 3 << QString() << QStringLiteral("300001");
    QTest::newRow("next") << 3 << QStringLiteral("300001") << QStringLiteral("300002");
    QTest::newRow("end of range") << 3 << QStringLiteral("399999") << QString();
    // 2147500002 exceeds the int maximum of 2147483647, so the serial arithmetic must not be done
    // in int.
    QTest::newRow("beyond 32 bits") << 21475 << QStringLiteral("2147500001") << QStringLiteral("2147500002");
    // With the largest int as category id the number has 15 digits, and 214748364799998 is
    // followed by 214748364799999.
    QTest::newRow("largest category id") << 2147483647 << QStringLiteral("214748364799998")
                                         << QStringLiteral("214748364799999");
    QTest::newRow("letters") << 3 << QStringLiteral("3ABCDE") << QString();
    // A leading sign does not count as part of a number, so no proposal follows.
    QTest::newRow("sign") << 3 << QStringLiteral("+30001") << QString();
}

void TestGoods::proposalRule()
{
    QFETCH(int, category);
    QFETCH(QString, largest);
    QFETCH(QString, expected);
    QCOMPARE(GoodsNumbering::proposalAfter(category, largest), expected);
}

// Each row names the field to spoil, its bad value, the expected message and the GoodsError field
// code. Values made only of spaces count as empty.
void TestGoods::addRefusesBadInput_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("errorField");
    QTest::newRow("number") << "id" << "  " << "商品编号不能为空！" << int(GoodsError::Number);
    QTest::newRow("category") << "category" << " " << "商品类别不能为空！" << int(GoodsError::Category);
    QTest::newRow("name") << "spmc" << "" << "商品名称不能为空！" << int(GoodsError::Name);
    QTest::newRow("unit") << "dw" << " " << "商品单位不能为空！" << int(GoodsError::Unit);
    QTest::newRow("fraction") << "zdkc" << "1.5" << "库存下限必须为整数！" << int(GoodsError::MinimumStock);
    QTest::newRow("percent") << "zdkc" << "5%" << "库存下限必须为整数！" << int(GoodsError::MinimumStock);
    // 3000000000 is an integer but larger than an int can hold, so it is refused with the same
    // message as a fraction.
    QTest::newRow("too large") << "zdkc" << "3000000000" << "库存下限必须为整数！" << int(GoodsError::MinimumStock);
}

void TestGoods::addRefusesBadInput()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(int, errorField);
    GoodsInput in = input(QStringLiteral("100001"), 1, QStringLiteral("可乐"));
    if (field == QLatin1String("id"))
        in.id = value;
    else if (field == QLatin1String("category"))
        in.category = value;
    else if (field == QLatin1String("spmc"))
        in.spmc = value;
    else if (field == QLatin1String("dw"))
        in.dw = value;
    else
        in.zdkc = value;
    // Reaching QFAIL means add accepted the input; any exception other than GoodsError also fails
    // the test.
    try {
        Goods::add(db(), in, QStringLiteral("admin"));
        QFAIL("the input must be refused");
    } catch (const GoodsError &e) {
        QCOMPARE(e.message(), message);
        QCOMPARE(int(e.field()), errorField);
    }
    // A refusal must leave both spxx and tempsp without rows.
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM spxx")).toInt(), 0);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM tempsp")).toInt(), 0);
}

void TestGoods::addListsJustAddedGoods()
{
    // Spaces around the number and the name are trimmed before storing, so the returned id is
    // 100001.
    GoodsInput in = input(QStringLiteral(" 100001 "), 1, QStringLiteral(" 禾风可乐 "));
    in.jj = Money::of("2.5");
    in.sj = Money::of("3.1234");
    in.zdkc = QStringLiteral("12");
    in.ggxh = QStringLiteral("500ml");
    QCOMPARE(Goods::add(db(), in, QStringLiteral("admin")), QStringLiteral("100001"));
    Goods::add(db(), input(QStringLiteral("100002"), 1, QStringLiteral("青柠")), QStringLiteral("clerk"));

    const auto stored = Goods::find(db(), QStringLiteral("100001"));
    QVERIFY(stored);
    QCOMPARE(stored->spmc, QStringLiteral("禾风可乐"));
    // jm holds the initials of the name, HFKL for 禾风可乐, computed on add.
    QCOMPARE(stored->jm, QStringLiteral("HFKL"));
    QCOMPARE(stored->zdkc, 12);
    // The selling price keeps all four decimals.
    QCOMPARE(stored->sj, Money::of("3.1234"));
    QCOMPARE(stored->ys, QString());
    QCOMPARE(stored->kc, Money());

    // The list is kept per user, so the clerk's goods 100002 is not on admin's list.
    const QList<JustAddedGoods> mine = Goods::justAdded(db(), QStringLiteral("admin"));
    QCOMPARE(mine.size(), 1);
    QCOMPARE(mine.first().id, QStringLiteral("100001"));
    QCOMPARE(mine.first().spmc, QStringLiteral("禾风可乐"));
    // Forgetting only empties admin's list. Both goods stay in spxx, and the clerk's entry is
    // kept.
    Goods::forgetJustAdded(db(), QStringLiteral("admin"));
    QVERIFY(Goods::justAdded(db(), QStringLiteral("admin")).isEmpty());
    QCOMPARE(Goods::justAdded(db(), QStringLiteral("clerk")).size(), 1);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM spxx")).toInt(), 2);
}

void TestGoods::takenNumberIsRefused()
{
    Goods::add(db(), input(QStringLiteral("100001"), 1, QStringLiteral("可乐")), QStringLiteral("admin"));
    try {
        // The trailing space is trimmed first, so "100001 " collides with the existing number.
        Goods::add(db(), input(QStringLiteral("100001 "), 1, QStringLiteral("青柠")), QStringLiteral("admin"));
        QFAIL("a taken number must be refused");
    } catch (const GoodsError &e) {
        QCOMPARE(e.message(), QStringLiteral("商品编号已经存在请重新输入！"));
        QCOMPARE(e.field(), GoodsError::Number);
    }
    // The refused add neither overwrote the first goods nor added a second list entry.
    QCOMPARE(Goods::find(db(), QStringLiteral("100001"))->spmc, QStringLiteral("可乐"));
    QCOMPARE(Goods::justAdded(db(), QStringLiteral("admin")).size(), 1);
}

void TestGoods::removeJustAddedGoods()
{
    for (const char *id : {"100001", "100002", "100003"})
        Goods::add(db(), input(QString::fromLatin1(id), 1, QStringLiteral("商品")), QStringLiteral("admin"));
    // A goods outside the just-added list, which removeAllJustAdded must leave in place.
    addRaw(QStringLiteral("old"), 1);
    // Removes one listed goods, both its spxx row and its list entry.
    Goods::removeJustAdded(db(), QStringLiteral("100002"), QStringLiteral("admin"));
    QVERIFY(!Goods::find(db(), QStringLiteral("100002")));
    QCOMPARE(Goods::justAdded(db(), QStringLiteral("admin")).size(), 2);

    // A just-added goods that was used meanwhile keeps the whole list.
    db().exec(QStringLiteral("INSERT INTO kc (spid, ck, sl) VALUES ('100003', 1, 0)"));
    try {
        // One listed goods has a stock row, so the whole removal fails. None of the three spxx
        // rows go, not even 100001, which has no stock.
        Goods::removeAllJustAdded(db(), QStringLiteral("admin"));
        QFAIL("goods with stock must stay");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), QStringLiteral("删除失败！"));
    }
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM spxx")).toInt(), 3);
    db().exec(QStringLiteral("DELETE FROM kc"));
    // With the stock row gone, this deletes 100001 and 100003 and empties the list, leaving only
    // the raw row.
    Goods::removeAllJustAdded(db(), QStringLiteral("admin"));
    QCOMPARE(db().scalar(QStringLiteral("SELECT id FROM spxx")).toString(), QStringLiteral("old"));
    QVERIFY(Goods::justAdded(db(), QStringLiteral("admin")).isEmpty());
}

void TestGoods::modifyRenamesJournalCopies()
{
    Goods::add(db(), input(QStringLiteral("100001"), 1, QStringLiteral("可乐")), QStringLiteral("admin"));
    addRaw(QStringLiteral("100002"), 1, QStringLiteral("青柠"));
    // tempxsph rows carry copies of spmc and jm, which modify must keep in step with the goods.
    const QString journal = QStringLiteral("INSERT INTO tempxsph (spid, spmc, jm) VALUES (?, ?, ?)");
    db().exec(journal, {QStringLiteral("100001"), QStringLiteral("可乐"), QStringLiteral("KL")});
    db().exec(journal, {QStringLiteral("100001"), QStringLiteral("可乐"), QStringLiteral("KL")});
    db().exec(journal, {QStringLiteral("100002"), QStringLiteral("青柠"), QStringLiteral("QN")});

    // A price change leaves the journal alone.
    GoodsInput in = input(QStringLiteral("100001"), 1, QStringLiteral("可乐"));
    in.sj = Money::of("9");
    // Marking the copies lets the test see whether the next modify rewrites them.
    db().exec(QStringLiteral("UPDATE tempxsph SET jm = 'OLD' WHERE spid = '100001'"));
    Goods::modify(db(), in);
    // Both marked rows still read OLD, so a modify that keeps the name leaves the journal alone.
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM tempxsph WHERE jm = 'OLD'")).toInt(), 2);
    QCOMPARE(Goods::find(db(), QStringLiteral("100001"))->sj, Money::of("9"));

    in.spmc = QStringLiteral(" 云朵可乐 ");
    // The new name is trimmed and its initials YDKL recomputed. Both journal rows of 100001 take
    // the new name and initials, while the row of 100002 keeps its own.
    Goods::modify(db(), in);
    QCOMPARE(Goods::find(db(), QStringLiteral("100001"))->spmc, QStringLiteral("云朵可乐"));
    QCOMPARE(Goods::find(db(), QStringLiteral("100001"))->jm, QStringLiteral("YDKL"));
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM tempxsph WHERE spmc = ? AND jm = 'YDKL'"),
                         {QStringLiteral("云朵可乐")}).toInt(), 2);
    QCOMPARE(db().scalar(QStringLiteral("SELECT spmc FROM tempxsph WHERE spid = '100002'")).toString(), QStringLiteral("青柠"));
}

void TestGoods::modifyFailureWritesNothing()
{
    Goods::add(db(), input(QStringLiteral("100001"), 1, QStringLiteral("可乐")), QStringLiteral("admin"));
    // The journal cannot be written: the goods row must not change either.
    db().exec(QStringLiteral("ALTER TABLE tempxsph RENAME TO tempxsph_gone"));
    // With tempxsph renamed away the journal update fails. The goods row must keep its old name
    // too, so the goods change and the journal change fail together.
    GoodsInput in = input(QStringLiteral("100001"), 1, QStringLiteral("云朵可乐"));
    try {
        Goods::modify(db(), in);
        QFAIL("the save must fail");
    } catch (const GoodsError &e) {
        QCOMPARE(e.message(), QStringLiteral("保存失败！"));
    }
    QCOMPARE(Goods::find(db(), QStringLiteral("100001"))->spmc, QStringLiteral("可乐"));

    // A goods deleted meanwhile is not reported as saved.
    in.id = QStringLiteral("gone");
    // No goods has the id "gone"; a modify that updates no row must throw rather than return as if
    // saved.
    QVERIFY_THROWS_EXCEPTION(GoodsError, Goods::modify(db(), in));
}

void TestGoods::modifyRefusesFractionalMinimum()
{
    Goods::add(db(), input(QStringLiteral("100001"), 1, QStringLiteral("可乐")), QStringLiteral("admin"));
    GoodsInput in = input(QStringLiteral("100001"), 1, QStringLiteral("青柠"));
    // 2.5 is refused on modify just as on add, and the name change in the same input is not
    // applied.
    in.zdkc = QStringLiteral("2.5");
    try {
        Goods::modify(db(), in);
        QFAIL("a fractional minimum stock must be refused");
    } catch (const GoodsError &e) {
        QCOMPARE(e.message(), QStringLiteral("库存下限必须为整数！"));
        QCOMPARE(e.field(), GoodsError::MinimumStock);
    }
    QCOMPARE(Goods::find(db(), QStringLiteral("100001"))->spmc, QStringLiteral("可乐"));
}

// One row per table that refers to goods by spid; a row in any of them must block deletion.
void TestGoods::deleteRefusedWithBusiness_data()
{
    QTest::addColumn<QString>("insert");
    const char *const plain[] = {"kc",   "jhsp", "thsp", "lsxssp", "xsthsp",   "pfxssp", "dbsp", "bssp",
                                 "bysp", "cfsp", "kbsp", "jhgl",   "tempspxf", "kcpd",   "ckjth"};
    for (const char *table : plain)
        QTest::newRow(table) << QStringLiteral("INSERT INTO %1 (spid) VALUES (?)").arg(QLatin1String(table));
    // cfd and kbd rows also need their own id, so they get separate inserts.
    QTest::newRow("cfd") << QStringLiteral("INSERT INTO cfd (id, spid) VALUES ('CF1', ?)");
    QTest::newRow("kbd") << QStringLiteral("INSERT INTO kbd (id, spid) VALUES ('KB1', ?)");
}

void TestGoods::deleteRefusedWithBusiness()
{
    QFETCH(QString, insert);
    addRaw(QStringLiteral("100001"), 1);
    // A second goods without business shows that remove still deletes when nothing refers to the
    // goods.
    addRaw(QStringLiteral("100002"), 1);
    db().exec(insert, {QStringLiteral("100001")});
    try {
        Goods::remove(db(), QStringLiteral("100001"));
        QFAIL("goods with business must stay");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), QStringLiteral("该商品已经发生过业务，不能删除！"));
    }
    QVERIFY(Goods::find(db(), QStringLiteral("100001")));
    Goods::remove(db(), QStringLiteral("100002"));
    QVERIFY(!Goods::find(db(), QStringLiteral("100002")));
}

// found lists the ids expected for each text in id order, out of the three goods seeded in
// searchIgnoresCase.
void TestGoods::searchIgnoresCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("initials upper") << "HFKL" << QStringList{QStringLiteral("100001")};
    QTest::newRow("initials lower") << "hfkl" << QStringList{QStringLiteral("100001")};
    // The spaces are trimmed, and "kl" is part of the initials of both 可乐 goods.
    QTest::newRow("part of initials") << " kl " << QStringList{QStringLiteral("100001"), QStringLiteral("100003")};
    QTest::newRow("name") << "可乐" << QStringList{QStringLiteral("100001"), QStringLiteral("100003")};
    // The number is matched as a substring too.
    QTest::newRow("number") << "0002" << QStringList{QStringLiteral("100002")};
    // "ML" matches the lower-case "ml" inside 青柠500ml, so name matching also ignores case.
    QTest::newRow("latin in name") << "ML" << QStringList{QStringLiteral("100002")};
    // An empty text returns every goods.
    QTest::newRow("empty") << "" << QStringList{QStringLiteral("100001"), QStringLiteral("100002"), QStringLiteral("100003")};
    QTest::newRow("none") << "zzz" << QStringList{};
}

void TestGoods::searchIgnoresCase()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    Goods::add(db(), input(QStringLiteral("100001"), 1, QStringLiteral("禾风可乐")), QStringLiteral("admin"));
    Goods::add(db(), input(QStringLiteral("100002"), 1, QStringLiteral("青柠500ml")), QStringLiteral("admin"));
    Goods::add(db(), input(QStringLiteral("100003"), 2, QStringLiteral("云朵可乐")), QStringLiteral("admin"));
    QStringList ids;
    for (const GoodsRecord &g : Goods::search(db(), text))
        ids << g.id;
    QCOMPARE(ids, found);
}

// tradeDocumentCount adds up rows over several document tables, so one row in nj and one in xsthd
// give 2.
void TestGoods::tradeDocuments()
{
    QCOMPARE(Goods::tradeDocumentCount(db()), 0);
    db().exec(QStringLiteral("INSERT INTO nj (nf) VALUES ('2023')"));
    db().exec(QStringLiteral("INSERT INTO xsthd (id) VALUES ('XT1')"));
    QCOMPARE(Goods::tradeDocumentCount(db()), 2);
}

QTEST_GUILESS_MAIN(TestGoods)
#include "tst_goods.moc"

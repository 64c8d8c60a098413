/*
 * Exercises PickerGoods' lists on a TestDb that holds goods A1, A2 and B1 and one warehouse in
 * which only A2 is stocked. Each list is a QSqlQuery that the tests walk with the column helper or
 * read field by field, so the field positions checked here are the ones the lists return. The
 * tests cover when typed text starts a search, the warehouse, category and received-from filters,
 * the recent-purchases list, and the staged rows, which must match kind, operator, owner and the
 * ids given.
 */
#include "engine/db/database.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/pickergoods.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QSqlQuery>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// Lets DocumentKind serve as a QTest data column in stagedListHoldsOnlyItsKindAndOperator_data.
Q_DECLARE_METATYPE(lcjxc::DocumentKind)

namespace {

// Reads one column from every remaining row, in the order the query returns them. The query is
// taken by value and walked to its end.
QStringList column(QSqlQuery q, int index = 0)
{
    QStringList out;
    while (q.next())
        out << q.value(index).toString();
    return out;
}

} // namespace

// The goods pickers' lists: the typing rule, the filter, the recent
// purchases and the staged rows of one kind.
class TestPickerGoods : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void searchWhileTyping_data();
    void searchWhileTyping();
    void warehouseFilter();
    void firstListOfAReturnHoldsEveryReceivedGoods_data();
    void firstListOfAReturnHoldsEveryReceivedGoods();
    void recentPurchasesAreNewestSavedLines();
    void stagedListHoldsOnlyItsKindAndOperator_data();
    void stagedListHoldsOnlyItsKindAndOperator();

private:
    Database &db() { return m_t->db(); }
    std::unique_ptr<TestDb> m_t;
    int m_ck = 0;
};

void TestPickerGoods::init()
{
    m_t = std::make_unique<TestDb>();
    // The goods totals in kc are 7, 3 and 0. A1 is in category 1, A2 and B1 in category 2, and A1
    // and B1 share the unit 瓶, which the search tests rely on.
    db().exec(QStringLiteral("INSERT INTO spxx (id, lbid, spmc, jm, dw, kc) VALUES ('A1', 1, '禾风可乐', 'HFKL', '瓶', 7)"));
    db().exec(QStringLiteral("INSERT INTO spxx (id, lbid, spmc, jm, dw, kc) VALUES ('A2', 2, '云朵可乐', 'YDKL', '听', 3)"));
    db().exec(QStringLiteral("INSERT INTO spxx (id, lbid, spmc, jm, dw, kc) VALUES ('B1', 2, '矿泉水', 'KQS', '瓶', 0)"));
    m_ck = addWarehouse(db(), QStringLiteral("主仓库"));
    // Only A2 gets a stock row, with quantity 2, in the warehouse; the filtered lists show that
    // quantity.
    setStockRow(db(), QStringLiteral("A2"), m_ck, Money(2), Money(1));
}

void TestPickerGoods::cleanup() { m_t.reset(); }

void TestPickerGoods::searchWhileTyping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("searches");
    // One Chinese character is too few and two are enough, while letters need three. Surrounding
    // blanks do not count, and one letter with one character is enough.
    QTest::newRow("one Chinese character") << "可" << false;
    QTest::newRow("two Chinese characters") << "可乐" << true;
    QTest::newRow("two letters") << "kk" << false;
    QTest::newRow("three letters") << "kkk" << true;
    QTest::newRow("blanks do not count") << "  k  " << false;
    QTest::newRow("letter and character") << "a可" << true;
}

void TestPickerGoods::searchWhileTyping()
{
    QFETCH(QString, text);
    QFETCH(bool, searches);
    QCOMPARE(PickerGoods::searchesWhileTyping(text), searches);
}

void TestPickerGoods::warehouseFilter()
{
    // With no filter, every goods is listed in id order.
    QCOMPARE(column(PickerGoods::goods(db(), {})), (QStringList{"A1", "A2", "B1"}));
    QSqlQuery filtered = PickerGoods::goods(db(), {.warehouse = m_ck});
    QVERIFY(filtered.next());
    QCOMPARE(filtered.value(0).toString(), QStringLiteral("A2"));
    QCOMPARE(Money::fromVariant(filtered.value(8)), Money(2)); // the warehouse's quantity, not the total 3
    QVERIFY(!filtered.next());

    QCOMPARE(column(PickerGoods::search(db(), QStringLiteral("可乐"), {})), (QStringList{"A1", "A2"}));
    // The letters match inside the jm codes HFKL and YDKL regardless of case.
    QCOMPARE(column(PickerGoods::search(db(), QStringLiteral("kl"), {})), (QStringList{"A1", "A2"}));
    QCOMPARE(column(PickerGoods::search(db(), QStringLiteral("可乐"), {.warehouse = m_ck})), QStringList{"A2"});
    // The fourth argument limits the search to category 2. 瓶 then matches B1 through its unit,
    // because A1 sits in category 1.
    QCOMPARE(column(PickerGoods::search(db(), QStringLiteral("瓶"), {}, 2)), QStringList{"B1"});
    // Text made only of blanks searches for nothing and lists every goods.
    QCOMPARE(column(PickerGoods::search(db(), QStringLiteral("  "), {})), (QStringList{"A1", "A2", "B1"}));
    QCOMPARE(column(PickerGoods::category(db(), 2, {})), (QStringList{"A2", "B1"}));
    QCOMPARE(column(PickerGoods::category(db(), 2, {.warehouse = m_ck})), QStringList{"A2"});
}

void TestPickerGoods::firstListOfAReturnHoldsEveryReceivedGoods_data()
{
    QTest::addColumn<int>("from"); // -1: no supplier filter; 0: any supplier; 1, 2: suppliers
    QTest::addColumn<int>("count");
    // Without a supplier filter, the list stops at FirstGoods.
    QTest::newRow("purchase picker's first page") << -1 << PickerGoods::FirstGoods;
    // The supplier delivered FirstGoods + 1 X goods, one more than the first page, and all of them
    // are listed.
    QTest::newRow("received from the supplier") << 1 << PickerGoods::FirstGoods + 1;
    // Any supplier adds A1 from the other receipt. B1's line under CJ9 has no receipt header and
    // is not counted.
    QTest::newRow("received from any supplier") << 0 << PickerGoods::FirstGoods + 2;
    QTest::newRow("received from the other supplier") << 2 << 1;
}

// The return picker's first list holds every goods the supplier delivered
// on a saved receipt, also beyond the first page of the purchase picker.
void TestPickerGoods::firstListOfAReturnHoldsEveryReceivedGoods()
{
    QFETCH(int, from);
    QFETCH(int, count);
    const qint64 supplier = db().insert(QStringLiteral("INSERT INTO ghsxx (ghsmc) VALUES (?)"), {QStringLiteral("汇林")});
    const qint64 other = db().insert(QStringLiteral("INSERT INTO ghsxx (ghsmc) VALUES (?)"), {QStringLiteral("丰林")});
    // Generates the ids X1000 through X1000+FirstGoods, which makes FirstGoods + 1 goods named 货.
    db().exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1000 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                             "INSERT INTO spxx (id, spmc) SELECT CAST('X' AS VARCHAR(10)) || CAST(i AS VARCHAR(10)), "
                             "CAST('货' AS VARCHAR(10)) FROM n"),
              {1000 + PickerGoods::FirstGoods});
    db().exec(QStringLiteral("INSERT INTO jhd (id, ghs, jhrq) VALUES (?, ?, ?), (?, ?, ?)"),
              {QStringLiteral("CJ1"), supplier, QStringLiteral("2024-05-01"), QStringLiteral("CJ2"), other,
               QStringLiteral("2024-05-02")});
    // Puts every X goods on the supplier's saved receipt CJ1.
    db().exec(QStringLiteral("INSERT INTO jhsp (jhid, spid, dj, sl, zje, czy) "
                             "SELECT ?, id, 1, 1, 1, ? FROM spxx WHERE id LIKE ?"),
              {QStringLiteral("CJ1"), QStringLiteral("admin"), QStringLiteral("X%")});
    db().exec(QStringLiteral("INSERT INTO jhsp (jhid, spid, dj, sl, zje, czy) VALUES (?, ?, 1, 1, 1, ?), (?, ?, 1, 1, 1, ?)"),
              {QStringLiteral("CJ2"), QStringLiteral("A1"), QStringLiteral("admin"),
               // a line still pending counts for no supplier
               QStringLiteral("CJ9"), QStringLiteral("B1"), QStringLiteral("admin")});

    PickerGoods::Filter filter;
    if (from >= 0)
        filter.receivedFrom = from == 0 ? 0 : from == 1 ? supplier : other;
    QCOMPARE(column(PickerGoods::goods(db(), filter)).size(), count);
}

void TestPickerGoods::recentPurchasesAreNewestSavedLines()
{
    auto line = [this](const QString &number, const QString &goods, int price) {
        db().exec(QStringLiteral("INSERT INTO jhsp (jhid, spid, dj, sl, zje, czy) VALUES (?, ?, ?, 1, ?, 'admin')"),
                  {number, goods, price, price});
    };
    // Two saved receipt headers a day apart; CJ9, used below, has no header.
    db().exec(QStringLiteral("INSERT INTO jhd (id, jhrq) VALUES ('CJ1', '2024-05-01'), ('CJ2', '2024-05-02')"));
    line(QStringLiteral("CJ1"), QStringLiteral("A1"), 1);
    line(QStringLiteral("CJ1"), QStringLiteral("A2"), 2);
    // A1's newest saved line is this one under CJ2, at price 3.
    line(QStringLiteral("CJ2"), QStringLiteral("A1"), 3);
    // B1's newest line is still pending: it is left out.
    line(QStringLiteral("CJ9"), QStringLiteral("B1"), 4);
    QSqlQuery q = PickerGoods::recentPurchases(db());
    QVERIFY(q.next());
    // A1 comes first because its newest line sits on the later receipt. Its price and date come
    // from that line, not from CJ1's price of 1.
    QCOMPARE(q.value(0).toString(), QStringLiteral("A1"));
    QCOMPARE(Money::fromVariant(q.value(1)), Money(3));
    QCOMPARE(q.value(3).toString(), QStringLiteral("2024-05-02"));
    QVERIFY(q.next());
    // A2's only line, on CJ1, comes second.
    QCOMPARE(q.value(0).toString(), QStringLiteral("A2"));
    QVERIFY(!q.next());

    // At most twenty goods.
    for (int i = 0; i < 25; ++i) {
        addGoods(db(), QStringLiteral("X%1").arg(i));
        line(QStringLiteral("CJ2"), QStringLiteral("X%1").arg(i), 1);
    }
    // With 27 goods bought (A1, A2 and the 25 added here), the list stops at RecentGoods.
    QCOMPARE(column(PickerGoods::recentPurchases(db())).size(), PickerGoods::RecentGoods);
}

void TestPickerGoods::stagedListHoldsOnlyItsKindAndOperator_data()
{
    QTest::addColumn<DocumentKind>("kind");
    QTest::addColumn<QString>("goods");
    QTest::newRow("purchase") << DocumentKind::PurchaseReceipt << "A1";
    QTest::newRow("sale") << DocumentKind::Sale << "A2";
    QTest::newRow("loss") << DocumentKind::Loss << "B1";
}

void TestPickerGoods::stagedListHoldsOnlyItsKindAndOperator()
{
    QFETCH(DocumentKind, kind);
    QFETCH(QString, goods);
    ItemStaging mine(db(), QStringLiteral("admin"), kind);
    // Stages one priced item for the given operator and kind and returns the row id. When both
    // match the picker's, it goes through mine so that the picker's owner token stages it;
    // otherwise it goes through a separate ItemStaging.
    auto stage = [&](const QString &op, DocumentKind k, const QString &id) {
        StagedItem item = StagedItem::priced(id, Money(2), Money(3));
        item.remark = QStringLiteral("破损");
        if (op == mine.operatorName() && k == kind)
            return mine.stage(item);
        return ItemStaging(db(), op, k).stage(item);
    };
    // Three rows from admin, one per kind, plus one from another operator under the tested kind;
    // all four ids are handed to the list.
    const QList<qint64> rows{stage(QStringLiteral("admin"), DocumentKind::PurchaseReceipt, QStringLiteral("A1")),
                             stage(QStringLiteral("admin"), DocumentKind::Sale, QStringLiteral("A2")),
                             stage(QStringLiteral("admin"), DocumentKind::Loss, QStringLiteral("B1")),
                             stage(QStringLiteral("other"), kind, goods)};
    // Ids of rows of another kind or operator do not list them, even under
    // the picker's owner token.
    db().exec(QStringLiteral("UPDATE tempspxf SET syz = ?"), {mine.owner()});
    // Only the row that admin staged under the tested kind is returned.
    QSqlQuery q = PickerGoods::staged(db(), kind, QStringLiteral("admin"), mine.owner(), rows);
    QVERIFY(q.next());
    QCOMPARE(q.value(1).toString(), goods);
    // The 6 is the product of the two Money values given to priced, 2 and 3.
    QCOMPARE(Money::fromVariant(q.value(6)), Money(6));
    QCOMPARE(q.value(10).toString(), QStringLiteral("破损"));
    QVERIFY(!q.next());
    // An empty id list returns nothing, even though matching rows exist.
    QVERIFY(!PickerGoods::staged(db(), kind, QStringLiteral("admin"), mine.owner(), {}).next());
    // Nor does an id of another owner's row of the kind and operator.
    QVERIFY(!PickerGoods::staged(db(), kind, QStringLiteral("admin"), mine.owner() - 1, rows).next());
}

QTEST_GUILESS_MAIN(TestPickerGoods)
#include "tst_pickergoods.moc"

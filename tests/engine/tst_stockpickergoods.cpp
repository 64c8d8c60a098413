#include "engine/db/database.h"
#include "engine/documents/pickergoods.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QSqlQuery>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

// The ids a goods list holds, in order.
QStringList idsOf(QSqlQuery q)
{
    QStringList ids;
    while (q.next())
        ids << q.value(QStringLiteral("id")).toString();
    return ids;
}

} // namespace

// The goods lists of the stock documents' pickers, through the shared picker
// lists with their filters: the split never offers its source goods but in
// the plain category list; the bundle offers the stock rows of its warehouse
// whose quantity is not 0, without the bundle goods, with the warehouse's
// quantity and cost.
class TestStockPickerGoods : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void splitLeavesOutItsSource_data();
    void splitLeavesOutItsSource();
    void bundleOffersItsWarehouseRows_data();
    void bundleOffersItsWarehouseRows();
    void bundleRowsCarryWarehouseFigures();

private:
    Database &db() { return m_t->db(); }

    std::unique_ptr<TestDb> m_t;
    int m_warehouse = 0;
    int m_other = 0;
};

void TestStockPickerGoods::init()
{
    m_t = std::make_unique<TestDb>();
    m_warehouse = addWarehouse(db(), QStringLiteral("一号仓"));
    m_other = addWarehouse(db(), QStringLiteral("二号仓"));
    // Category 7: A1, A2, B1 (named in upper case), B2; S is in category 7 too.
    const QList<std::pair<const char *, const char *>> goods{
        {"A1", "苹果"}, {"A2", "苹果汁"}, {"B1", "BOX"}, {"B2", "香蕉"}, {"S", "苹果箱"}};
    for (const auto &[id, name] : goods)
        db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, dw, lbid, kc, jj) VALUES (?, ?, '个', 7, 10, 2)"),
                  {QString::fromLatin1(id), QString::fromUtf8(name)});
    db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, dw, lbid) VALUES ('C1', '苹果糖', '个', 8)"));
}

void TestStockPickerGoods::cleanup() { m_t.reset(); }

void TestStockPickerGoods::splitLeavesOutItsSource_data()
{
    QTest::addColumn<QString>("list"); // first, search, category search, category
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("ids");

    QTest::newRow("first list") << "first" << "" << QStringList{"A1", "A2", "B1", "B2", "C1"};
    QTest::newRow("empty search") << "search" << "" << QStringList{"A1", "A2", "B1", "B2", "C1"};
    QTest::newRow("search by name") << "search" << "苹果" << QStringList{"A1", "A2", "C1"};
    QTest::newRow("search by id") << "search" << "s" << QStringList{};
    QTest::newRow("search any case") << "search" << "box" << QStringList{"B1"};
    QTest::newRow("search in category") << "category search" << "苹果" << QStringList{"A1", "A2"};
    QTest::newRow("plain category keeps it") << "category" << "" << QStringList{"A1", "A2", "B1", "B2", "S"};
}

void TestStockPickerGoods::splitLeavesOutItsSource()
{
    QFETCH(QString, list);
    QFETCH(QString, text);
    QFETCH(QStringList, ids);

    PickerGoods::Filter filter;
    // The split picker leaves its source goods out of every list but the
    // plain category list.
    if (list != QLatin1String("category"))
        filter.excluded = QStringLiteral("S");
    QStringList got;
    if (list == QLatin1String("first"))
        got = idsOf(PickerGoods::goods(db(), filter));
    else if (list == QLatin1String("search"))
        got = idsOf(PickerGoods::search(db(), text, filter));
    else if (list == QLatin1String("category search"))
        got = idsOf(PickerGoods::search(db(), text, filter, 7));
    else
        got = idsOf(PickerGoods::category(db(), 7, filter));
    QCOMPARE(got, ids);
}

void TestStockPickerGoods::bundleOffersItsWarehouseRows_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("ids");

    // In the bundle's warehouse: A1 −2, A2 0, B1 5, S (the bundle goods) 3;
    // B2 only in the other warehouse, C1 nowhere.
    QTest::newRow("first list") << "first" << "" << QStringList{"A1", "B1"};
    QTest::newRow("search") << "search" << "苹果" << QStringList{"A1"};
    QTest::newRow("search any case") << "search" << "Bo" << QStringList{"B1"};
    QTest::newRow("category with empty text") << "category search" << "" << QStringList{"A1", "B1"};
    QTest::newRow("category with text") << "category search" << "box" << QStringList{"B1"};
    QTest::newRow("plain category") << "category" << "" << QStringList{"A1", "B1"};
}

void TestStockPickerGoods::bundleOffersItsWarehouseRows()
{
    QFETCH(QString, list);
    QFETCH(QString, text);
    QFETCH(QStringList, ids);

    setStockRow(db(), QStringLiteral("A1"), m_warehouse, Money(-2), m("3.1416"));
    setStockRow(db(), QStringLiteral("A2"), m_warehouse, Money(0), Money(4));
    setStockRow(db(), QStringLiteral("B1"), m_warehouse, Money(5), Money(1));
    setStockRow(db(), QStringLiteral("S"), m_warehouse, Money(3), Money(1));
    setStockRow(db(), QStringLiteral("B2"), m_other, Money(8), Money(1));

    PickerGoods::Filter filter;
    filter.warehouse = m_warehouse;
    filter.stockNotZero = true;
    filter.excluded = QStringLiteral("S");
    QStringList got;
    if (list == QLatin1String("first"))
        got = idsOf(PickerGoods::goods(db(), filter));
    else if (list == QLatin1String("search"))
        got = idsOf(PickerGoods::search(db(), text, filter));
    else if (list == QLatin1String("category search"))
        got = idsOf(PickerGoods::search(db(), text, filter, 7));
    else
        got = idsOf(PickerGoods::category(db(), 7, filter));
    QCOMPARE(got, ids);
}

void TestStockPickerGoods::bundleRowsCarryWarehouseFigures()
{
    setStockRow(db(), QStringLiteral("A1"), m_warehouse, Money(-2), m("3.1416"));
    setStockRow(db(), QStringLiteral("A1"), m_other, Money(50), Money(9));
    PickerGoods::Filter filter;
    filter.warehouse = m_warehouse;
    filter.stockNotZero = true;
    QSqlQuery q = PickerGoods::goods(db(), filter);
    QVERIFY(q.next());
    QCOMPARE(q.value(QStringLiteral("id")).toString(), QStringLiteral("A1"));
    // The warehouse's quantity and cost, not the goods total.
    QCOMPARE(Money::fromVariant(q.value(QStringLiteral("kc"))), Money(-2));
    QCOMPARE(Money::fromVariant(q.value(QStringLiteral("cbj"))), m("3.1416"));
    QVERIFY(!q.next());
}

QTEST_GUILESS_MAIN(TestStockPickerGoods)
#include "tst_stockpickergoods.moc"

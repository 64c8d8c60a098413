#include "engine/db/database.h"
#include "engine/purchase/purchasepicker.h"
#include "engine/purchase/receiptprint.h"
#include "engine/documents/itemstaging.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QSqlQuery>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

QStringList column(QSqlQuery q, int index = 0)
{
    QStringList out;
    while (q.next())
        out << q.value(index).toString();
    return out;
}

} // namespace

// The purchase picker's lists, the receipt's lines and their discard, and
// the receipt's printout values.
class TestPurchaseLists : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void searchWhileTyping_data();
    void searchWhileTyping();
    void warehouseFilter();
    void recentPurchasesAreNewestSavedLines();
    void stagedListHoldsOnlyPurchaseRows();
    void printoutValues();

private:
    Database &db() { return m_t->db(); }
    std::unique_ptr<TestDb> m_t;
    int m_ck = 0;
};

void TestPurchaseLists::init()
{
    m_t = std::make_unique<TestDb>();
    db().exec(QStringLiteral("INSERT INTO spxx (id, lbid, spmc, jm, dw, kc) VALUES ('A1', 1, '可口可乐', 'KKKL', '瓶', 7)"));
    db().exec(QStringLiteral("INSERT INTO spxx (id, lbid, spmc, jm, dw, kc) VALUES ('A2', 2, '百事可乐', 'BSKL', '听', 3)"));
    db().exec(QStringLiteral("INSERT INTO spxx (id, lbid, spmc, jm, dw, kc) VALUES ('B1', 2, '矿泉水', 'KQS', '瓶', 0)"));
    m_ck = addWarehouse(db(), QStringLiteral("主仓库"));
    setStockRow(db(), QStringLiteral("A2"), m_ck, Money(2), Money(1));
}

void TestPurchaseLists::cleanup() { m_t.reset(); }

void TestPurchaseLists::searchWhileTyping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("searches");
    QTest::newRow("one Chinese character") << "可" << false;
    QTest::newRow("two Chinese characters") << "可乐" << true;
    QTest::newRow("two letters") << "kk" << false;
    QTest::newRow("three letters") << "kkk" << true;
    QTest::newRow("blanks do not count") << "  k  " << false;
    QTest::newRow("letter and character") << "a可" << true;
}

void TestPurchaseLists::searchWhileTyping()
{
    QFETCH(QString, text);
    QFETCH(bool, searches);
    QCOMPARE(PurchasePicker::searchesWhileTyping(text), searches);
}

void TestPurchaseLists::warehouseFilter()
{
    QCOMPARE(column(PurchasePicker::goods(db(), std::nullopt)), (QStringList{"A1", "A2", "B1"}));
    QSqlQuery filtered = PurchasePicker::goods(db(), m_ck);
    QVERIFY(filtered.next());
    QCOMPARE(filtered.value(0).toString(), QStringLiteral("A2"));
    QCOMPARE(Money::fromVariant(filtered.value(8)), Money(2)); // the warehouse's quantity, not the total 3
    QVERIFY(!filtered.next());

    QCOMPARE(column(PurchasePicker::search(db(), QStringLiteral("可乐"), std::nullopt)), (QStringList{"A1", "A2"}));
    QCOMPARE(column(PurchasePicker::search(db(), QStringLiteral("kl"), std::nullopt)), (QStringList{"A1", "A2"}));
    QCOMPARE(column(PurchasePicker::search(db(), QStringLiteral("可乐"), m_ck)), QStringList{"A2"});
    QCOMPARE(column(PurchasePicker::search(db(), QStringLiteral("瓶"), std::nullopt, 2)), QStringList{"B1"});
    QCOMPARE(column(PurchasePicker::category(db(), 2, std::nullopt)), (QStringList{"A2", "B1"}));
    QCOMPARE(column(PurchasePicker::category(db(), 2, m_ck)), QStringList{"A2"});
}

void TestPurchaseLists::recentPurchasesAreNewestSavedLines()
{
    auto line = [this](const QString &number, const QString &goods, int price) {
        db().exec(QStringLiteral("INSERT INTO jhsp (jhid, spid, dj, sl, zje, czy) VALUES (?, ?, ?, 1, ?, 'admin')"),
                  {number, goods, price, price});
    };
    db().exec(QStringLiteral("INSERT INTO jhd (id, jhrq) VALUES ('CJ1', '2024-05-01'), ('CJ2', '2024-05-02')"));
    line(QStringLiteral("CJ1"), QStringLiteral("A1"), 1);
    line(QStringLiteral("CJ1"), QStringLiteral("A2"), 2);
    line(QStringLiteral("CJ2"), QStringLiteral("A1"), 3);
    // B1's newest line is still pending: it is left out.
    line(QStringLiteral("CJ9"), QStringLiteral("B1"), 4);
    QSqlQuery q = PurchasePicker::recentPurchases(db());
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("A1"));
    QCOMPARE(Money::fromVariant(q.value(1)), Money(3));
    QCOMPARE(q.value(3).toString(), QStringLiteral("2024-05-02"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("A2"));
    QVERIFY(!q.next());

    // At most twenty goods.
    for (int i = 0; i < 25; ++i) {
        addGoods(db(), QStringLiteral("X%1").arg(i));
        line(QStringLiteral("CJ2"), QStringLiteral("X%1").arg(i), 1);
    }
    QCOMPARE(column(PurchasePicker::recentPurchases(db())).size(), PurchasePicker::RecentGoods);
}

void TestPurchaseLists::stagedListHoldsOnlyPurchaseRows()
{
    // Ids of rows of another kind or operator do not list them.
    const QList<qint64> rows{
        ItemStaging(db(), QStringLiteral("admin"), DocumentKind::PurchaseReceipt).stage(StagedItem::priced("A1", Money(2), Money(3))),
        ItemStaging(db(), QStringLiteral("admin"), DocumentKind::Sale).stage(StagedItem::priced("A2", Money(2), Money(1))),
        ItemStaging(db(), QStringLiteral("other"), DocumentKind::PurchaseReceipt).stage(StagedItem::priced("B1", Money(2), Money(1)))};
    QSqlQuery q = PurchasePicker::staged(db(), QStringLiteral("admin"), rows);
    QVERIFY(q.next());
    QCOMPARE(q.value(1).toString(), QStringLiteral("A1"));
    QCOMPARE(q.value(2).toString(), QStringLiteral("可口可乐"));
    QCOMPARE(Money::fromVariant(q.value(6)), Money(6));
    QVERIFY(!q.next());
}

void TestPurchaseLists::printoutValues()
{
    db().exec(QStringLiteral("INSERT INTO ghsxx (ghsmc, lxr, lxdh, lxdz) VALUES ('东方批发', '王五', '0571-1', '解放路1号')"));
    db().exec(QStringLiteral("UPDATE gsxx SET gsmc = '岚川商店', lxdh = '0571-9', lxdz = '湖滨路'"));
    ItemStaging staging(db(), QStringLiteral("admin"), DocumentKind::PurchaseReceipt);
    staging.stage(StagedItem::priced("A1", Money::of("2.5"), Money(4)));
    const QList<qint64> mine = staging.commitTo(QStringLiteral("CJ240501010001"));
    // A line of another window under the same number is not printed.
    staging.stageAndCommit(StagedItem::priced("A2", Money(1), Money(1)), QStringLiteral("CJ240501010001"));

    ReceiptPrintout p;
    p.lineIds = mine;
    p.number = QStringLiteral("CJ240501010001");
    p.warehouseName = QStringLiteral("主仓库");
    p.dateText = QStringLiteral("2024-05-01");
    p.remark = QStringLiteral("备注<1>");
    p.payable = Money(10);
    p.paid = Money::of("7.5");
    p.handlerName = QStringLiteral("张三");
    p.operatorName = QStringLiteral("admin");
    p.supplierName = QStringLiteral(" 东方批发 ");
    const report::Report r = ReceiptPrint::build(db(), ProgramFolder(m_t->folder()), p);
    const QMap<QString, QString> expected{
        {"id", "CJ240501010001"}, {"ck", "主仓库"}, {"kdrq", "2024-05-01"}, {"bz", "备注<1>"}, {"yfje", "10.00"},
        {"sfje", "7.50"}, {"jbr", "张三"}, {"czy", "admin"}, {"sm", ""}, {"ghsmc", "东方批发"}, {"lxr", "王五"},
        {"lxdh", "0571-1"}, {"lxdz", "解放路1号"}, {"dwmc", "岚川商店"}, {"dwdh", "0571-9"}, {"dwdz", "湖滨路"}};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(r.variable(it.key()), it.value());
    QVERIFY(!r.variables().contains(QStringLiteral("yfje_dx")));
    QCOMPARE(r.datasets().size(), 1);
    const report::ReportDataset &rows = r.datasets().first();
    QCOMPARE(rows.rowCount(), 1);
    QCOMPARE(rows.text(0, QStringLiteral("spmc")), QStringLiteral("可口可乐"));
    QCOMPARE(rows.sum(QStringLiteral("zje")), Money(10));
}

QTEST_GUILESS_MAIN(TestPurchaseLists)
#include "tst_purchaselists.moc"

/*
 * Builds a purchase receipt printout from staged lines and checks its variables and its single
 * dataset. Each test starts from a fresh TestDb made in init, which holds three goods, one
 * warehouse and a stock row for A2. cleanup drops that database. printoutValues commits an A1
 * line, then commits an A2 line under the same number, and prints only the first.
 */
#include "engine/db/database.h"
#include "engine/purchase/receiptprint.h"
#include "engine/documents/itemstaging.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QSqlQuery>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// The receipt's printout values.
class TestPurchaseLists : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void printoutValues();

private:
    Database &db() { return m_t->db(); }
    std::unique_ptr<TestDb> m_t;
    // Id of the warehouse added in init; the A2 stock row is tied to it.
    int m_ck = 0;
};

void TestPurchaseLists::init()
{
    // A new database for each test, so rows inserted by one test never reach the next.
    m_t = std::make_unique<TestDb>();
    db().exec(QStringLiteral("INSERT INTO spxx (id, lbid, spmc, jm, dw, kc) VALUES ('A1', 1, '可口可乐', 'KKKL', '瓶', 7)"));
    db().exec(QStringLiteral("INSERT INTO spxx (id, lbid, spmc, jm, dw, kc) VALUES ('A2', 2, '百事可乐', 'BSKL', '听', 3)"));
    db().exec(QStringLiteral("INSERT INTO spxx (id, lbid, spmc, jm, dw, kc) VALUES ('B1', 2, '矿泉水', 'KQS', '瓶', 0)"));
    m_ck = addWarehouse(db(), QStringLiteral("主仓库"));
    setStockRow(db(), QStringLiteral("A2"), m_ck, Money(2), Money(1));
}

void TestPurchaseLists::cleanup() { m_t.reset(); }

void TestPurchaseLists::printoutValues()
{
    db().exec(QStringLiteral("INSERT INTO ghsxx (ghsmc, lxr, lxdh, lxdz) VALUES ('东方批发', '王五', '0571-1', '解放路1号')"));
    db().exec(QStringLiteral("UPDATE gsxx SET gsmc = '岚川商店', lxdh = '0571-9', lxdz = '湖滨路'"));
    ItemStaging staging(db(), QStringLiteral("admin"), DocumentKind::PurchaseReceipt);
    staging.stage(StagedItem::priced("A1", Money::of("2.5"), Money(4)));
    // commitTo returns the ids of the committed lines, and only these ids go into the printout's
    // lineIds.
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
    // The surrounding spaces are trimmed: the expected ghsmc is the bare name, and lxr, lxdh and
    // lxdz are taken from the ghsxx row that carries it.
    p.partnerName = QStringLiteral(" 东方批发 ");
    const report::Report r = ReceiptPrint::build(db(), ProgramFolder(m_t->folder()), p);
    // Amounts print with two decimals (10 becomes "10.00", 7.5 becomes "7.50"), sm is empty, and
    // dwmc, dwdh and dwdz come from the gsxx update above.
    const QMap<QString, QString> expected{
        {"id", "CJ240501010001"}, {"ck", "主仓库"}, {"kdrq", "2024-05-01"}, {"bz", "备注<1>"}, {"yfje", "10.00"},
        {"sfje", "7.50"}, {"jbr", "张三"}, {"czy", "admin"}, {"sm", ""}, {"ghsmc", "东方批发"}, {"lxr", "王五"},
        {"lxdh", "0571-1"}, {"lxdz", "解放路1号"}, {"dwmc", "岚川商店"}, {"dwdh", "0571-9"}, {"dwdz", "湖滨路"}};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(r.variable(it.key()), it.value());
    QVERIFY(!r.variables().contains(QStringLiteral("yfje_dx")));
    QCOMPARE(r.datasets().size(), 1);
    const report::ReportDataset &rows = r.datasets().first();
    // One row, because A2's line is left out of lineIds; its zje of 10 is A1's price 2.5 times its
    // quantity 4.
    QCOMPARE(rows.rowCount(), 1);
    QCOMPARE(rows.text(0, QStringLiteral("spmc")), QStringLiteral("可口可乐"));
    QCOMPARE(rows.sum(QStringLiteral("zje")), Money(10));
}

QTEST_GUILESS_MAIN(TestPurchaseLists)
#include "tst_purchaselists.moc"

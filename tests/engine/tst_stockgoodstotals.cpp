#include "engine/db/database.h"
#include "engine/documents/goodstotalsrebuild.h"
#include "engine/db/transaction.h"
#include "engine/shell/loginmaintenance.h"
#include "engine/stock/goodstotals.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/pendinglines.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

Q_DECLARE_METATYPE(lcjxc::DocumentKind)

// The goods total `spxx.kc` rebuilt at login: the stock rows of existing
// warehouses plus what is still open (staged rows and pending lines, signed
// by their kind), so that discarding them after the login leaves the total
// equal to the stock rows.
class TestStockGoodsTotals : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void relativeMoves();
    void rebuildSumsStockRowsOfExistingWarehouses();
    void openItemsSurviveTheLoginAndDiscardBack_data();
    void openItemsSurviveTheLoginAndDiscardBack();
    void savedAndHeldDocuments();

private:
    std::unique_ptr<TestDb> m_t;
    Database &db() { return m_t->db(); }
    int m_a = 0;
    int m_b = 0;
};

void TestStockGoodsTotals::init()
{
    m_t = std::make_unique<TestDb>();
    addGoods(db(), QStringLiteral("G1"));
    addGoods(db(), QStringLiteral("G2"), 42);
    m_a = addWarehouse(db(), QStringLiteral("一号库"));
    m_b = addWarehouse(db(), QStringLiteral("二号库"));
}

void TestStockGoodsTotals::cleanup() { m_t.reset(); }

void TestStockGoodsTotals::relativeMoves()
{
    GoodsTotals::move(db(), QStringLiteral("G2"), m("0.1"));
    GoodsTotals::move(db(), QStringLiteral("G2"), m("0.2"));
    GoodsTotals::move(db(), QStringLiteral("G2"), -50);
    QCOMPARE(GoodsTotals::of(db(), QStringLiteral("G2")), m("-7.7"));
    QCOMPARE(GoodsTotals::of(db(), QStringLiteral("nope")), Quantity());
}

void TestStockGoodsTotals::rebuildSumsStockRowsOfExistingWarehouses()
{
    setStockRow(db(), QStringLiteral("G1"), m_a, m("5.5"), 1);
    setStockRow(db(), QStringLiteral("G1"), m_b, -2, 1);
    setStockRow(db(), QStringLiteral("G1"), m_b + 100, 7, 1); // its warehouse is gone
    rebuildGoodsTotals(db());
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), m("3.5"));
    QCOMPARE(goodsTotal(db(), QStringLiteral("G2")), Quantity(0));
    // Runs again inside a caller's transaction (the login maintenance).
    Transaction tx(db());
    rebuildGoodsTotals(db());
    tx.commit();
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), m("3.5"));
}

void TestStockGoodsTotals::openItemsSurviveTheLoginAndDiscardBack_data()
{
    QTest::addColumn<DocumentKind>("kind");
    QTest::addColumn<bool>("confirmed"); // pending lines instead of staged rows
    for (DocumentKind kind : DocumentKinds::all()) {
        const QString code = DocumentKinds::code(kind);
        QTest::addRow("%s staged", qPrintable(code)) << kind << false;
        QTest::addRow("%s pending", qPrintable(code)) << kind << true;
    }
}

void TestStockGoodsTotals::openItemsSurviveTheLoginAndDiscardBack()
{
    QFETCH(DocumentKind, kind);
    QFETCH(bool, confirmed);
    setStockRow(db(), QStringLiteral("G1"), m_a, 10, 1);
    rebuildGoodsTotals(db());
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), Quantity(10));

    // Pick 5, then a new login (its maintenance rebuilds the totals).
    ItemStaging staging(db(), QStringLiteral("admin"), kind);
    staging.stage(StagedItem::priced(QStringLiteral("G1"), 2, 5));
    if (confirmed)
        staging.commitTo(QStringLiteral("N1"));
    const Quantity picked = Quantity(10) + Quantity(5) * DocumentKinds::pickSign(kind);
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), picked);
    QCOMPARE(LoginMaintenance::run(db(), QStringLiteral("admin")), QString());
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), picked);

    // The close question answered No: the total is the stock rows again.
    if (confirmed)
        QVERIFY(PendingLines(db(), kind, QStringLiteral("admin")).discard(QStringLiteral("N1")));
    else
        QVERIFY(staging.discard());
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), Quantity(10));
}

void TestStockGoodsTotals::savedAndHeldDocuments()
{
    setStockRow(db(), QStringLiteral("G1"), m_a, 10, 1);
    auto pick = [this](DocumentKind kind, const QString &number, int quantity) {
        ItemStaging staging(db(), QStringLiteral("admin"), kind);
        staging.stage(StagedItem::priced(QStringLiteral("G1"), 1, quantity));
        staging.commitTo(number);
    };
    pick(DocumentKind::PurchaseReceipt, QStringLiteral("CJ1"), 100); // saved below
    pick(DocumentKind::Sale, QStringLiteral("XS1"), 2);              // held (customer 0): open
    pick(DocumentKind::Sale, QStringLiteral("XS2"), 1000);           // saved below
    pick(DocumentKind::Lending, QStringLiteral("JH1"), 3);           // pending
    pick(DocumentKind::Lending, QStringLiteral("JH2"), 500);         // saved below
    db().exec(QStringLiteral("INSERT INTO jhd (id, jhrq, czy) VALUES ('CJ1', '2024-01-05', 'admin')"));
    db().exec(QStringLiteral("INSERT INTO lsxsd (id, xsrq, czy) VALUES ('XS1', '2024-01-05', 'admin')"));
    db().exec(QStringLiteral("INSERT INTO lsxsd (id, kh, xsrq, czy) VALUES ('XS2', 11, '2024-01-05', 'admin')"));
    db().exec(QStringLiteral("UPDATE jhgl SET jh = 'j' WHERE jhid = 'JH2'"));
    rebuildGoodsTotals(db());
    // Saved documents count through their stock rows only.
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), Quantity(10 - 2 - 3));
}

QTEST_GUILESS_MAIN(TestStockGoodsTotals)
#include "tst_stockgoodstotals.moc"

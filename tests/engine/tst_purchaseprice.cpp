#include "engine/db/database.h"
#include "engine/session/session.h"
#include "engine/stock/stockrows.h"
#include "dbchecks.h"
#include "purchasequeryfixture.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// The prices receipts leave behind: the goods' purchase price `jj` and the
// stock row's cost `cbj` average the price of the stock there is with the
// receipt's, and a receipt into zero or negative stock, which has nothing to
// average with, takes its own unit price. Goods sold again and again without
// stock before each receipt keep the price paid, and no receipt is refused.
class TestPurchasePrice : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void pricesAfterReceipts_data();
    void pricesAfterReceipts();

private:
    Database &db() { return m_t->db(); }

    std::unique_ptr<TestDb> m_t;
    int m_warehouse = 0;
    qint64 m_supplier = 0;
    qint64 m_staff = 0;
};

void TestPurchasePrice::init()
{
    m_t = std::make_unique<TestDb>();
    m_supplier = db().insert(QStringLiteral("INSERT INTO ghsxx (ghsmc, jm) VALUES (?, ?)"),
                             {QStringLiteral("东方批发"), QStringLiteral("DFPF")});
    m_warehouse = addWarehouse(db(), QStringLiteral("一号仓"));
    m_staff = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES (?)"), {QStringLiteral("张三")});
}

void TestPurchasePrice::cleanup() { m_t.reset(); }

void TestPurchasePrice::pricesAfterReceipts_data()
{
    // The goods' only stock row holds `stock` before each round, at cost
    // `price`, which is also its purchase price before the first; each round
    // saves the receipts ("quantity@price", one receipt each) in turn.
    QTest::addColumn<QString>("stock");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QStringList>("receipts");
    QTest::addColumn<int>("rounds");
    QTest::addColumn<QString>("jj");
    QTest::addColumn<QString>("cbj");

    QTest::newRow("-9, then 10 @ 10 takes 10") << "-9" << "10" << QStringList{"10@10"} << 1 << "10" << "10";
    QTest::newRow("-9 at 30, then 10 @ 10 takes 10") << "-9" << "30" << QStringList{"10@10"} << 1 << "10" << "10";
    QTest::newRow("0, then 5 @ 4 takes 4") << "0" << "9" << QStringList{"5@4"} << 1 << "4" << "4";
    QTest::newRow("10 @ 5, then 10 @ 7 averages to 6") << "0" << "9" << QStringList{"10@5", "10@7"} << 1 << "6" << "6";
    QTest::newRow("10 at 4, then 5 @ 10 averages to 6") << "10" << "4" << QStringList{"5@10"} << 1 << "6" << "6";
    QTest::newRow("-9 before each of 15 receipts of 10 @ 10 keeps 10")
        << "-9" << "10" << QStringList{"10@10"} << 15 << "10" << "10";
}

void TestPurchasePrice::pricesAfterReceipts()
{
    QFETCH(QString, stock);
    QFETCH(QString, price);
    QFETCH(QStringList, receipts);
    QFETCH(int, rounds);
    QFETCH(QString, jj);
    QFETCH(QString, cbj);

    const Session &session = m_t->context().session();
    addGoods(db(), QStringLiteral("G1"), {}, m(qPrintable(price)));
    setStockRow(db(), QStringLiteral("G1"), m_warehouse, m(qPrintable(stock)), m(qPrintable(price)));
    for (int round = 1; round <= rounds; ++round) {
        // Sold without stock since the last round: the row is back at its
        // start, the cost the receipts left unchanged.
        db().exec(QStringLiteral("UPDATE kc SET sl = ? WHERE spid = 'G1'"), {m(qPrintable(stock))});
        for (const QString &receipt : receipts) {
            const QStringList figures = receipt.split(u'@');
            const Quantity quantity = m(qPrintable(figures[0]));
            const Money unitPrice = m(qPrintable(figures[1]));
            QString failure = engineFailure([&] {
                PurchaseQueryFixture::saveReceipt(db(), session, QDate::currentDate(), m_supplier, m_warehouse, m_staff,
                                                  {{QStringLiteral("G1"), quantity, unitPrice}}, quantity * unitPrice);
            });
            QVERIFY2(failure == QLatin1String("(no error)"),
                     qPrintable(QStringLiteral("receipt %1 of round %2: %3").arg(receipt).arg(round).arg(failure)));
        }
    }
    QCOMPARE(Money::fromVariant(db().scalar(QStringLiteral("SELECT jj FROM spxx WHERE id = 'G1'"))), m(qPrintable(jj)));
    const std::optional<StockRow> row = StockRows(db()).find(QStringLiteral("G1"), m_warehouse);
    QVERIFY(row);
    QCOMPARE(row->cost, m(qPrintable(cbj)));
}

QTEST_GUILESS_MAIN(TestPurchasePrice)
#include "tst_purchaseprice.moc"

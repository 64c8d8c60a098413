#include "engine/accounts/partners.h"
#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/numbering.h"
#include "engine/documents/openlines.h"
#include "engine/documents/pendinglines.h"
#include "engine/sales/salelines.h"
#include "engine/sales/salesave.h"
#include "engine/shell/loginmaintenance.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// Wholesale documents ("PF") are only ever found stored: no window enters or
// lists them. What such a stored document means to the rest of the system:
// its customer has business and cannot be deleted; the login's balance
// recompute leaves it out, so a customer whose only business is wholesale
// keeps its stored balance, while one that also has sales loses what the
// wholesale document left unpaid; its stock rows stand as stored.
class TestWholesaleDocuments : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void customerOfStoredWholesaleIsNotDeleted();
    void loginRecomputesBalancesWithoutWholesale_data();
    void loginRecomputesBalancesWithoutWholesale();

private:
    Database &db() { return m_t->db(); }
    Session &session() { return m_t->context().session(); }
    QString day(int offset = 0) const { return m_today.addDays(offset).toString(QStringLiteral("yyyy-MM-dd")); }
    // A sale of `quantity` H at 20 to `customer`, saved through the sale
    // save with `paid` received and the rest owed.
    void saveSale(qint64 customer, Quantity quantity, Money paid);
    // A wholesale document as its save left it: the lines, the header, the
    // goods total and the warehouse's stock row lowered by the quantity (the
    // sold quantity raised), and the customer's balance raised by what was
    // left unpaid.
    void storeWholesale(const QString &number, qint64 customer, Quantity quantity, Money price, Money paid);
    Money balance(qint64 customer)
    {
        return Money::fromVariant(db().scalar(QStringLiteral("SELECT lwje FROM khxx WHERE id = ?"), {customer}));
    }
    Quantity stockOfG()
    {
        return Money::fromVariant(db().scalar(QStringLiteral("SELECT sl FROM kc WHERE spid = 'G' AND ck = ?"), {m_warehouse}));
    }

    std::unique_ptr<TestDb> m_t;
    const QDate m_today = QDate::currentDate();
    int m_warehouse = 0;
    qint64 m_staff = 0;
};

void TestWholesaleDocuments::init()
{
    m_t = std::make_unique<TestDb>();
    // The reserved general customer is 11; these keep the ids they are given.
    db().exec(QStringLiteral("INSERT INTO khxx (id, khmc, jm, lwje) VALUES (12, '王五', 'WW', 0), (14, '钱七', 'QQ', 0)"));
    m_warehouse = addWarehouse(db(), QStringLiteral("总仓"));
    m_staff = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES (?)"), {QStringLiteral("李四")});
    addGoods(db(), QStringLiteral("G"), 50, 6);
    addGoods(db(), QStringLiteral("H"), 50, 8);
    setStockRow(db(), QStringLiteral("G"), m_warehouse, 50, 6);
    setStockRow(db(), QStringLiteral("H"), m_warehouse, 50, 8);
}

void TestWholesaleDocuments::cleanup() { m_t.reset(); }

void TestWholesaleDocuments::saveSale(qint64 customer, Quantity quantity, Money paid)
{
    const QString number = DocumentNumbering::next(db(), NumberKind::XS, m_today, session().czyCode);
    {
        Transaction tx(db());
        ItemStaging staging(db(), session().czyName, DocumentKind::Sale);
        staging.stage(SaleLines::picked(QStringLiteral("H"), 20, 1, quantity));
        staging.commitTo(number);
        tx.commit();
    }
    Sale s;
    s.number = number;
    s.lineIds = OpenLines::ids(db(), DocumentKind::Sale, session().czyName, number);
    s.partnerName = db().scalar(QStringLiteral("SELECT khmc FROM khxx WHERE id = ?"), {customer}).toString();
    s.warehouseName = QStringLiteral("总仓");
    s.warehouseId = m_warehouse;
    s.handlerName = QStringLiteral("李四");
    s.handlerId = m_staff;
    s.date = m_today;
    s.payable = PendingLines(db(), DocumentKind::Sale, session().czyName).total(number);
    s.paid = paid;
    SaveQuestions questions;
    questions.shortPayment = [](Money) { return ShortPayment::Debt; };
    questions.confirm = [] { return true; };
    QCOMPARE(SaleSave::save(db(), session(), s, questions).outcome, SaveResult::Saved);
}

void TestWholesaleDocuments::storeWholesale(const QString &number, qint64 customer, Quantity quantity, Money price,
                                            Money paid)
{
    const Money due = quantity * price;
    Transaction tx(db());
    db().exec(QStringLiteral("INSERT INTO pfxssp (xsid, spid, dj, sl, zje, dzl, zhje, czy) VALUES (?, 'G', ?, ?, ?, 1, ?, ?)"),
              {number, price, quantity, due, due, session().czyName});
    db().exec(QStringLiteral("INSERT INTO pfxsd (id, kh, ck, xsrq, yfje, sfje, jbr, bz, czy) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {number, customer, m_warehouse, day(-3), due, paid, m_staff, QStringLiteral("批发"), session().czyName});
    db().exec(QStringLiteral("UPDATE spxx SET kc = kc - ? WHERE id = 'G'"), {quantity});
    db().exec(QStringLiteral("UPDATE kc SET sl = sl - ?, xssl = xssl + ? WHERE spid = 'G' AND ck = ?"),
              {quantity, quantity, m_warehouse});
    db().exec(QStringLiteral("UPDATE khxx SET lwje = lwje + ? WHERE id = ?"), {due - paid, customer});
    tx.commit();
}

void TestWholesaleDocuments::customerOfStoredWholesaleIsNotDeleted()
{
    storeWholesale(QStringLiteral("PF%10001").arg(m_today.addDays(-3).toString(QStringLiteral("yyyyMMdd"))), 14, 10,
                   10, 70);
    Partners customers(db(), PartnerKind::Customer);
    try {
        customers.remove(14);
        QFAIL("a customer with a stored wholesale document must not be deleted");
    } catch (const InputError &e) {
        QCOMPARE(e.message(), QStringLiteral("该客户已经发生过业务，不能删除！"));
    }
    QVERIFY(customers.find(14));
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM pfxsd WHERE kh = 14")).toInt(), 1);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM pfxssp")).toInt(), 1);
    QCOMPARE(balance(14).toPlain(), QStringLiteral("30"));
}

void TestWholesaleDocuments::loginRecomputesBalancesWithoutWholesale_data()
{
    QTest::addColumn<qint64>("customer");
    QTest::addColumn<Quantity>("sold");   // H at 20 through the sale save; 0: no sale
    QTest::addColumn<Money>("received");
    QTest::addColumn<Money>("wholesalePaid"); // of a wholesale document of 10 G at 10
    QTest::addColumn<Money>("stored");        // the balance before the login
    QTest::addColumn<Money>("afterLogin");
    QTest::newRow("wholesale only: the stored balance stays") << qint64(14) << Quantity() << Money() << Money(40)
                                                              << Money(60) << Money(60);
    QTest::newRow("sale paid in full: the wholesale debt goes") << qint64(12) << Quantity(2) << Money(40) << Money(40)
                                                                << Money(60) << Money(0);
    QTest::newRow("sale with a debt: only the sale's debt stays") << qint64(12) << Quantity(3) << Money(35)
                                                                  << Money(40) << Money(85) << Money(25);
    QTest::newRow("wholesale paid in full") << qint64(12) << Quantity(1) << Money(10) << Money(100) << Money(10)
                                            << Money(10);
}

void TestWholesaleDocuments::loginRecomputesBalancesWithoutWholesale()
{
    QFETCH(qint64, customer);
    QFETCH(Quantity, sold);
    QFETCH(Money, received);
    QFETCH(Money, wholesalePaid);
    QFETCH(Money, stored);
    QFETCH(Money, afterLogin);
    if (sold != Quantity())
        saveSale(customer, sold, received);
    storeWholesale(QStringLiteral("PF%10001").arg(m_today.addDays(-3).toString(QStringLiteral("yyyyMMdd"))), customer,
                   10, 10, wholesalePaid);
    QCOMPARE(balance(customer).toPlain(), stored.toPlain());

    QCOMPARE(LoginMaintenance::run(db(), session().czyName, m_today), QString());
    QCOMPARE(balance(customer).toPlain(), afterLogin.toPlain());
    // The stock row keeps what the wholesale document took, and the goods
    // total rebuilt from the stock rows agrees with it.
    QCOMPARE(stockOfG().toPlain(), QStringLiteral("40"));
    QCOMPARE(goodsTotal(db(), QStringLiteral("G")).toPlain(), QStringLiteral("40"));
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM pfxsd")).toInt(), 1);
}

QTEST_GUILESS_MAIN(TestWholesaleDocuments)
#include "tst_wholesaledocuments.moc"

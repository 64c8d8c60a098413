#include "engine/accounts/cashjournal.h"
#include "engine/accounts/payments.h"
#include "engine/db/database.h"
#include "engine/db/runningsum.h"
#include "engine/db/transaction.h"
#include "engine/documents/documentsave.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/journals.h"
#include "engine/documents/numbering.h"
#include "engine/purchase/receiptsave.h"
#include "dbchecks.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <thread>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

const QDate Day{2026, 3, 10};

} // namespace

// Sums kept in rows never leave the range a row keeps: a save that would
// carry a partner's balance, an account's balance, a day's or a month's
// figures or a document's paid amount past the largest amount is refused
// with "金额超出范围！" and leaves every table as it was; a save that brings
// one exactly to the largest amount is kept, and the row reads back.
class TestRunningSumRange : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void sumsStayInRange_data();
    void sumsStayInRange();
    void rowMadeMeanwhileTakesTheChange();

private:
    Database &db() { return m_t->db(); }
    Session &session() { return m_t->context().session(); }
    // A receipt of one line, 1 of G1 at 2 (payable 2), picked and ready to
    // save with `paid`.
    PurchaseReceipt pickedReceipt(Money paid);
    // A supplier payment of 2 settling the receipt numbered "CJ-SETTLED".
    Payments::Voucher settlingVoucher();

    std::unique_ptr<TestDb> m_t;
    qint64 m_supplier = 0;
    int m_warehouse = 0;
    qint64 m_staff = 0;
};

void TestRunningSumRange::init()
{
    m_t = std::make_unique<TestDb>();
    m_supplier = db().insert(QStringLiteral("INSERT INTO ghsxx (ghsmc, jm) VALUES (?, ?)"),
                             {QStringLiteral("东方批发"), QStringLiteral("DFPF")});
    m_warehouse = addWarehouse(db(), QStringLiteral("一号仓"));
    m_staff = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES (?)"), {QStringLiteral("张三")});
    addGoods(db(), QStringLiteral("G1"));
}

void TestRunningSumRange::cleanup() { m_t.reset(); }

PurchaseReceipt TestRunningSumRange::pickedReceipt(Money paid)
{
    PurchaseReceipt r;
    r.number = DocumentNumbering::next(db(), NumberKind::CJ, Day, session().czyCode);
    ItemStaging staging(db(), session().czyName, DocumentKind::PurchaseReceipt);
    staging.stage(StagedItem::priced(QStringLiteral("G1"), Money(2), Money(1)));
    r.lineIds = staging.commitTo(r.number);
    r.supplierName = QStringLiteral("东方批发");
    r.warehouseName = QStringLiteral("一号仓");
    r.warehouseId = m_warehouse;
    r.handlerName = QStringLiteral("张三");
    r.handlerId = m_staff;
    r.date = Day;
    r.payable = Money(2);
    r.paid = paid;
    return r;
}

Payments::Voucher TestRunningSumRange::settlingVoucher()
{
    Payments::Voucher v;
    v.number = Payments::nextNumber(db(), PartnerKind::Supplier, Day, session().czyCode);
    v.partnerId = m_supplier;
    v.date = Day;
    v.method = QStringLiteral("现金");
    v.amount = Money(2);
    v.handlerId = m_staff;
    v.operatorName = session().czyName;
    v.settledDoc = QStringLiteral("CJ-SETTLED");
    return v;
}

void TestRunningSumRange::sumsStayInRange_data()
{
    // `setup` writes the sum's start, bound as its one value; `sum` reads it.
    // The save moves it by 2: a receipt of 2 owed (the balance −2, the day's
    // and the month's purchases +2, the month's stock value +2), the same
    // receipt paid (the cash account −2), or a payment of 2 settling a
    // receipt (its paid amount +2).
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<Money>("start");
    QTest::addColumn<QString>("save");
    QTest::addColumn<bool>("refused");

    const Money largest = RunningSum::largest();
    const QString partner = QStringLiteral("UPDATE ghsxx SET lwje = ? WHERE ghsmc = '东方批发'");
    const QString partnerSum = QStringLiteral("SELECT lwje FROM ghsxx WHERE ghsmc = '东方批发'");
    const QString day = QStringLiteral("INSERT INTO tempyyfx (rq, czy, cgje) VALUES ('2026-03-10', 'admin', ?)");
    const QString daySum = QStringLiteral("SELECT cgje FROM tempyyfx");
    const QString monthRow = QStringLiteral("INSERT INTO kcjs (rq, ck, %1) "
                                            "VALUES ('2026-03', (SELECT id FROM ckxx WHERE ckmc = '一号仓'), ?)");

    QTest::newRow("partner balance one below, carried past")
        << partner << partnerSum << -(largest - Money(1)) << "receipt" << true;
    QTest::newRow("partner balance reaches the largest")
        << partner << partnerSum << -(largest - Money(2)) << "receipt" << false;
    QTest::newRow("account balance one below, carried past")
        << QStringLiteral("UPDATE yhzh SET zje = ? WHERE kmmc = '现金'")
        << QStringLiteral("SELECT zje FROM yhzh WHERE kmmc = '现金'") << -(largest - Money(1)) << "paid receipt" << true;
    QTest::newRow("day's purchases one below, carried past") << day << daySum << largest - Money(1) << "receipt" << true;
    QTest::newRow("day's purchases reach the largest") << day << daySum << largest - Money(2) << "receipt" << false;
    QTest::newRow("month's purchases one below, carried past")
        << monthRow.arg(QStringLiteral("cgje")) << QStringLiteral("SELECT cgje FROM kcjs") << largest - Money(1)
        << "receipt" << true;
    QTest::newRow("month's stock value one below, carried past")
        << monthRow.arg(QStringLiteral("zje")) << QStringLiteral("SELECT zje FROM kcjs") << largest - Money(1)
        << "receipt" << true;
    QTest::newRow("month's stock value reaches the largest")
        << monthRow.arg(QStringLiteral("zje")) << QStringLiteral("SELECT zje FROM kcjs") << largest - Money(2)
        << "receipt" << false;
    QTest::newRow("receipt's paid amount one below, settled past")
        << QStringLiteral("INSERT INTO jhd (id, ghs, ck, jhrq, yfje, sfje) VALUES ('CJ-SETTLED', "
                          "(SELECT id FROM ghsxx WHERE ghsmc = '东方批发'), (SELECT id FROM ckxx WHERE ckmc = '一号仓'), "
                          "'2026-03-01', 0, ?)")
        << QStringLiteral("SELECT sfje FROM jhd WHERE id = 'CJ-SETTLED'") << largest - Money(1) << "voucher" << true;
}

void TestRunningSumRange::sumsStayInRange()
{
    QFETCH(QString, setup);
    QFETCH(QString, sum);
    QFETCH(Money, start);
    QFETCH(QString, save);
    QFETCH(bool, refused);

    db().exec(setup, {start});
    QCOMPARE(Money::fromVariant(db().scalar(sum)), start);
    const std::function<void()> saving = save == QLatin1String("voucher")
        ? std::function<void()>([&] { Payments::writeVoucher(db(), PartnerKind::Supplier, settlingVoucher()); })
        : [&, r = pickedReceipt(save == QLatin1String("paid receipt") ? Money(2) : Money())] {
              SaveQuestions questions;
              questions.shortPayment = [](Money) { return ShortPayment::Debt; };
              ReceiptSave::save(db(), session(), r, questions);
          };
    const QStringList before = allRows(db());

    const QString failure = engineFailure(saving);
    if (refused) {
        QCOMPARE(failure, Money::OutOfRange);
        QCOMPARE(allRows(db()), before);
        QCOMPARE(Money::fromVariant(db().scalar(sum)), start);
    } else {
        QCOMPARE(failure, QStringLiteral("(no error)"));
        const Money reached = start.isNegative() ? -RunningSum::largest() : RunningSum::largest();
        QCOMPARE(Money::fromVariant(db().scalar(sum)), reached);
    }
}

// On PostgreSQL an update sees the rows committed before it began. When
// another workstation creates the month's row of a warehouse after that (the
// month's first documents saved at once), nothing is moved although the row
// is there and in range: the change goes into that row, and the save is not
// refused as out of range.
void TestRunningSumRange::rowMadeMeanwhileTakesTheChange()
{
    if (!m_t->isPostgres())
        QSKIP("SQLite lets one writer in at a time: no row appears during an update");
    // The update's statement trigger waits for the other workstation, which
    // creates the row and commits after the update took its snapshot.
    db().exec(QStringLiteral("CREATE FUNCTION wait_for_b() RETURNS trigger LANGUAGE plpgsql AS "
                             "$$ BEGIN PERFORM pg_advisory_lock(4242); PERFORM pg_advisory_unlock(4242); "
                             "RETURN NULL; END $$"));
    db().exec(QStringLiteral("CREATE TRIGGER wait_for_b BEFORE UPDATE ON kcjs "
                             "FOR EACH STATEMENT EXECUTE FUNCTION wait_for_b()"));
    QSemaphore created;
    std::thread workstationB([&] {
        const std::unique_ptr<Database> b = m_t->openSecond(QStringLiteral("workstation_b"));
        Transaction tx(*b);
        b->exec(QStringLiteral("SELECT pg_advisory_xact_lock(4242)"));
        b->exec(QStringLiteral("INSERT INTO kcjs (rq, ck, sl, zje) VALUES (?, ?, 5, 10)"),
                {MonthlyStock::month(Day), m_warehouse});
        created.release();
        QThread::msleep(300);
        tx.commit();
    });
    created.acquire();
    bool refused = false;
    try {
        MonthlyStock(db()).record(Day, m_warehouse, {Quantity(1), Money(2)});
    } catch (const MoneyOverflow &) {
        refused = true;
    }
    workstationB.join();
    QVERIFY(!refused);
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT sl, zje FROM kcjs")),
             QStringList{QStringLiteral("6|12")});
}

QTEST_GUILESS_MAIN(TestRunningSumRange)
#include "tst_runningsumrange.moc"

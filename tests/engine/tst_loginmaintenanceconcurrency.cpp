#include "engine/accounts/partnerbalances.h"
#include "engine/accounts/payments.h"
#include "engine/db/database.h"
#include "engine/db/money.h"
#include "engine/db/transaction.h"
#include "engine/documents/documentsave.h"
#include "engine/documents/goodstotalsrebuild.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/numbering.h"
#include "engine/purchase/receiptsave.h"
#include "engine/session/session.h"
#include "engine/shell/loginmaintenance.h"
#include "testdb.h"

#include <QSemaphore>
#include <QSqlQuery>
#include <QTest>

#include <chrono>
#include <thread>

using namespace lcjxc;
using lcjxc::test::TestDb;

// The login maintenance and the picks beside other workstations on
// PostgreSQL, where writers meet on rows (SQLite lets one writer in at a
// time, so another workstation simply waits for the whole maintenance).
class TestLoginMaintenanceConcurrency : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void workCommittedMidwayIsKept();
    void pickRunsAgainAfterADeadlock();

private:
    std::unique_ptr<TestDb> m_t;
    Database &db() { return m_t->db(); }
    const Session &session() { return m_t->context().session(); }
    qint64 m_warehouse = 0;
    qint64 m_staff = 0;
    qint64 m_supplier = 0;
    qint64 m_customer = 0;

    Money stored(const QString &sql, const QVariant &key)
    {
        return Money::fromVariant(db().scalar(sql, {key}));
    }
    Money goodsTotal(const QString &id) { return stored(QStringLiteral("SELECT kc FROM spxx WHERE id = ?"), id); }
    // Every stored goods total and balance, as text.
    QStringList figures()
    {
        QStringList out;
        for (const QString &sql : {QStringLiteral("SELECT id, kc FROM spxx ORDER BY id"),
                                   QStringLiteral("SELECT id, lwje FROM ghsxx ORDER BY id"),
                                   QStringLiteral("SELECT id, lwje FROM khxx ORDER BY id")}) {
            QSqlQuery q = db().exec(sql);
            while (q.next())
                out << q.value(0).toString() + u'=' + Money::fromVariant(q.value(1)).toPlain();
        }
        return out;
    }
    // Picks the goods on `on` under the next receipt number and saves the
    // receipt with the supplier; returns the number saved under.
    QString saveReceipt(Database &on, const QList<StagedItem> &items, Money paid);
};

void TestLoginMaintenanceConcurrency::init()
{
    if (!TestDb::usingPostgres())
        QSKIP("SQLite lets one writer in at a time: workstations wait for each other and never meet on rows");
    m_t = std::make_unique<TestDb>();
    m_warehouse = db().insert(QStringLiteral("INSERT INTO ckxx (ckmc) VALUES ('一号仓')"));
    m_staff = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES ('张三')"));
    m_supplier = db().insert(QStringLiteral("INSERT INTO ghsxx (ghsmc, jm) VALUES ('东方批发', 'DFPF')"));
    m_customer = db().insert(QStringLiteral("INSERT INTO khxx (khmc, jm) VALUES ('老王', 'LW')"));
    for (const QString &id : {QStringLiteral("G1"), QStringLiteral("G2"), QStringLiteral("G3")})
        db().exec(QStringLiteral("INSERT INTO spxx (id, lbid, spmc, dw, jj) VALUES (?, 1, ?, '个', 5)"),
                  {id, QStringLiteral("商品") + id});
}

void TestLoginMaintenanceConcurrency::cleanup() { m_t.reset(); }

QString TestLoginMaintenanceConcurrency::saveReceipt(Database &on, const QList<StagedItem> &items, Money paid)
{
    const QDate today = QDate::currentDate();
    ItemStaging staging(on, session().czyName, DocumentKind::PurchaseReceipt);
    Money payable;
    for (const StagedItem &item : items) {
        staging.stage(item);
        payable += item.amount;
    }
    PurchaseReceipt r;
    r.date = today;
    r.lineIds = staging.commitTo(DocumentNumbering::next(on, NumberKind::CJ, today, session().czyCode));
    r.number = staging.committedNumber();
    r.supplierName = QStringLiteral("东方批发");
    r.warehouseName = QStringLiteral("一号仓");
    r.warehouseId = int(m_warehouse);
    r.handlerName = QStringLiteral("张三");
    r.handlerId = m_staff;
    r.payable = payable;
    r.paid = paid;
    const SaveResult saved = ReceiptSave::save(on, session(), r, {});
    return saved.outcome == SaveResult::Saved ? saved.number : QString();
}

void TestLoginMaintenanceConcurrency::workCommittedMidwayIsKept()
{
    // Stock rows: G1 10, G2 5, G3 none. A receipt leaves 60 owed to the
    // supplier, a sale 50 owed by the customer.
    db().exec(QStringLiteral("INSERT INTO kc (spid, sl, cbj, ck) VALUES ('G1', 10, 5, ?), ('G2', 5, 5, ?)"),
              {m_warehouse, m_warehouse});
    db().exec(QStringLiteral("INSERT INTO jhd (id, ghs, ck, jhrq, yfje, sfje, jbr, czy) "
                             "VALUES ('CJ0', ?, ?, '2024-05-01', 100, 40, ?, 'admin')"),
              {m_supplier, m_warehouse, m_staff});
    db().exec(QStringLiteral("INSERT INTO lsxsd (id, kh, ck, xsrq, yfje, sfje, jbr, czy) "
                             "VALUES ('XS0', ?, ?, '2024-05-01', 80, 30, ?, 'admin')"),
              {m_customer, m_warehouse, m_staff});
    // Figures a crash left wrong (G1, G3 and both balances) and one right (G2).
    db().exec(QStringLiteral("UPDATE spxx SET kc = CASE id WHEN 'G1' THEN 99 WHEN 'G2' THEN 5 ELSE 7 END"));
    db().exec(QStringLiteral("UPDATE ghsxx SET lwje = 999 WHERE id = ?"), {m_supplier});
    db().exec(QStringLiteral("UPDATE khxx SET lwje = 7 WHERE id = ?"), {m_customer});

    // Another workstation, between the maintenance's read and its write:
    // picks 3 of G1 and leaves them staged; picks and saves a receipt of G2
    // and G3 paying 8 of 28; takes 20 from the customer on account.
    const std::unique_ptr<Database> b = m_t->openSecond(QStringLiteral("workstation_b"));
    bool ran = false;
    QString receipt;
    const auto otherWorkstation = [&] {
        if (ran)
            return;
        ran = true;
        ItemStaging(*b, session().czyName, DocumentKind::PurchaseReceipt)
            .stage(StagedItem::priced(QStringLiteral("G1"), Money(5), Money(3)));
        receipt = saveReceipt(*b,
                              {StagedItem::priced(QStringLiteral("G2"), Money(4), Money(2)),
                               StagedItem::priced(QStringLiteral("G3"), Money(5), Money(4))},
                              Money(8));
        Payments::writeVoucher(*b, PartnerKind::Customer,
                               {Payments::nextNumber(*b, PartnerKind::Customer, QDate::currentDate(), session().czyCode),
                                m_customer, QDate::currentDate(), QStringLiteral("现金"), Money(20), m_staff, {},
                                session().czyName, {}});
    };
    QCOMPARE(LoginMaintenance::run(db(), session().czyName, QDate::currentDate(), otherWorkstation), QString());
    QVERIFY(ran);
    QVERIFY(!receipt.isEmpty());

    // The repaired figures count everything the other workstation committed.
    QCOMPARE(goodsTotal(QStringLiteral("G1")).toPlain(), QStringLiteral("13"));
    QCOMPARE(goodsTotal(QStringLiteral("G2")).toPlain(), QStringLiteral("7"));
    QCOMPARE(goodsTotal(QStringLiteral("G3")).toPlain(), QStringLiteral("4"));
    QCOMPARE(stored(QStringLiteral("SELECT lwje FROM ghsxx WHERE id = ?"), m_supplier).toPlain(), QStringLiteral("-80"));
    QCOMPARE(stored(QStringLiteral("SELECT lwje FROM khxx WHERE id = ?"), m_customer).toPlain(), QStringLiteral("30"));
    // And equal what a recompute from the rows now gives.
    const QStringList after = figures();
    rebuildGoodsTotals(db());
    PartnerBalances::recomputeAll(db());
    QCOMPARE(figures(), after);
}

void TestLoginMaintenanceConcurrency::pickRunsAgainAfterADeadlock()
{
    // A pick entered straight into a document holds the number's prefix and
    // then wants G1; another workstation holds G1 and then wants the prefix.
    // The database breaks the pick off (it waited first, and the other side
    // waits longer before it looks for a deadlock); the pick runs again once
    // the other side is through.
    const QDate today = QDate::currentDate();
    const QString number = DocumentNumbering::next(db(), NumberKind::CJ, today, session().czyCode);
    const ConnectionSettings settings = db().settings();
    QSemaphore holding;
    std::thread other([&] {
        Database b(settings, QStringLiteral("workstation_b"));
        b.open();
        Transaction tx(b);
        b.exec(QStringLiteral("SET LOCAL deadlock_timeout = '20s'"));
        b.exec(QStringLiteral("UPDATE spxx SET kc = kc + 1 WHERE id = 'G1'"));
        holding.release();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        DocumentNumbering::holdPrefix(b, DocumentNumbering::prefixOf(number));
        tx.commit();
    });
    holding.acquire();
    ItemStaging picker(db(), session().czyName, DocumentKind::PurchaseReceipt);
    QList<qint64> lines;
    QString failure;
    try {
        lines = picker.stageAndCommit(StagedItem::priced(QStringLiteral("G1"), Money(5), Money(2)), number);
    } catch (const EngineError &e) {
        failure = e.message() + u' ' + e.detail();
    }
    other.join();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    QCOMPARE(db().retriedTransactions(), 1);
    // Staged and confirmed once: one pending line, nothing left staged, the
    // goods total moved once by the pick and once by the other workstation.
    QCOMPARE(lines.size(), 1);
    QCOMPARE(picker.committedNumber(), number);
    QVERIFY(picker.isEmpty());
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM jhsp WHERE jhid = ?"), {number}).toInt(), 1);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM tempspxf")).toInt(), 0);
    QCOMPARE(goodsTotal(QStringLiteral("G1")).toPlain(), QStringLiteral("3"));
}

QTEST_GUILESS_MAIN(TestLoginMaintenanceConcurrency)
#include "tst_loginmaintenanceconcurrency.moc"

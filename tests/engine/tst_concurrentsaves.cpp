/*
 * Saves purchase receipts from two database connections at once and checks numbering, which lines
 * belong to which receipt, waiting on locks and rerunning after a deadlock. Each case starts from
 * a TestDb holding one supplier, the warehouse 一号仓, the employee 张三 and the goods G1 and G2. pick
 * stages priced lines on a chosen connection and commits them under a number, and receipt wraps
 * those line ids into a fully paid PurchaseReceipt. The second workstation is either a connection
 * from openSecond or a Database opened on its own std::thread from the same settings, and a
 * QSemaphore makes the save start only once that thread holds its row. Results are read back from
 * jhd, jhsp, tempxsph, kc and tempspbd, and snapshot compares whole tables before and after a
 * refused save.
 */
#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/documents/documentsave.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/numbering.h"
#include "engine/purchase/receiptsave.h"
#include "engine/session/session.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <thread>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

// Every row of the tables a save writes, as sorted texts.
QStringList snapshot(Database &db)
{
    QStringList out;
    // Every table listed here must read the same before and after a refused save.
    for (const char *table : {"ygxx", "jhd", "jhsp", "ghsxx", "spxx", "kc", "tempxsph", "tempspbd", "rz", "kcjs",
                              "tempyyfx", "xjyh", "yhzh"}) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM ") + QLatin1String(table));
        QStringList rows;
        while (q.next()) {
            QStringList cells;
            // Each row becomes its table name and its cells joined by |; sorting the rows of each
            // table makes the comparison independent of row order.
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            rows << QLatin1String(table) + u':' + cells.join(u'|');
        }
        rows.sort();
        out << rows;
    }
    return out;
}

} // namespace

// Purchase receipts saved from two connections at once, as two workstations
// do, also under the same login: each receipt keeps its own lines, a line
// saved elsewhere is never saved twice, and saves that meet on the same
// goods wait for each other or run again instead of failing.
class TestConcurrentSaves : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void sameLoginOnTwoWorkstations();
    void lineSavedMeanwhileIsRefused();
    void busyWorkstationMakesTheSaveWait();
    void deadlockRunsTheSaveAgain();

private:
    Database &db() { return m_t->db(); }
    const Session &session() { return m_t->context().session(); }
    // Picks the goods on `on` and confirms them under `number`.
    static QList<qint64> pick(Database &on, const QString &number, const QString &goods, Quantity quantity);
    PurchaseReceipt receipt(const QString &number, const QList<qint64> &lines, Money payable) const;

    std::unique_ptr<TestDb> m_t;
    // Ids filled in by init, which receipt puts on every receipt.
    int m_warehouse = 0;
    qint64 m_staff = 0;
};

void TestConcurrentSaves::init()
{
    m_t = std::make_unique<TestDb>();
    // receipt names this supplier, 东方批发, by name.
    db().exec(QStringLiteral("INSERT INTO ghsxx (ghsmc, jm) VALUES ('东方批发', 'DFPF')"));
    m_warehouse = addWarehouse(db(), QStringLiteral("一号仓"));
    // insert returns the id of the new row, kept as the handler's id.
    m_staff = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES (?)"), {QStringLiteral("张三")});
    addGoods(db(), QStringLiteral("G1"));
    addGoods(db(), QStringLiteral("G2"));
}

void TestConcurrentSaves::cleanup() { m_t.reset(); }

QList<qint64> TestConcurrentSaves::pick(Database &on, const QString &number, const QString &goods, Quantity quantity)
{
    // Stages one line at price 2 as admin for a purchase receipt; commitTo files it under the
    // number and returns the new line ids, so 5 units make a payable of 10 and 7 make 14.
    ItemStaging staging(on, QStringLiteral("admin"), DocumentKind::PurchaseReceipt);
    staging.stage(StagedItem::priced(goods, Money(2), quantity));
    return staging.commitTo(number);
}

PurchaseReceipt TestConcurrentSaves::receipt(const QString &number, const QList<qint64> &lines, Money payable) const
{
    PurchaseReceipt r;
    r.number = number;
    r.lineIds = lines;
    r.supplierName = QStringLiteral("东方批发");
    r.warehouseName = QStringLiteral("一号仓");
    r.warehouseId = m_warehouse;
    r.handlerName = QStringLiteral("张三");
    r.handlerId = m_staff;
    r.date = QDate::currentDate();
    r.payable = payable;
    // Paid equals payable, so nothing is left owing on the receipt.
    r.paid = payable;
    return r;
}

void TestConcurrentSaves::sameLoginOnTwoWorkstations()
{
    // Both workstations are logged in as admin and show the same number.
    const std::unique_ptr<Database> b = m_t->openSecond(QStringLiteral("workstation_b"));
    Database &a = db();
    const QString number = DocumentNumbering::next(a, NumberKind::CJ, QDate::currentDate(), session().czyCode);
    // Neither connection has saved yet, so both are offered the same next number.
    QCOMPARE(DocumentNumbering::next(*b, NumberKind::CJ, QDate::currentDate(), session().czyCode), number);

    // B picks G1 ×5, A picks G2 ×7; A saves, then B.
    const QList<qint64> linesB = pick(*b, number, QStringLiteral("G1"), 5);
    const QList<qint64> linesA = pick(a, number, QStringLiteral("G2"), 7);
    const QString savedA = ReceiptSave::save(a, session(), receipt(number, linesA, Money(14)), {}).number;
    const QString savedB = ReceiptSave::save(*b, session(), receipt(number, linesB, Money(10)), {}).number;
    // The second save under a number already taken comes back with a number of its own.
    QVERIFY(savedA != savedB);

    // Each receipt holds exactly its own line and one journal row per line.
    for (const auto &[saved, goods, quantity] : {std::tuple{savedA, QStringLiteral("G2"), Money(7)},
                                                 std::tuple{savedB, QStringLiteral("G1"), Money(5)}}) {
        QSqlQuery lines = a.exec(QStringLiteral("SELECT spid, sl FROM jhsp WHERE jhid = ?"), {saved});
        QVERIFY(lines.next());
        QCOMPARE(lines.value(0).toString(), goods);
        QCOMPARE(Money::fromVariant(lines.value(1)), quantity);
        QVERIFY(!lines.next());
        QSqlQuery journal = a.exec(QStringLiteral("SELECT spid, sl FROM tempxsph WHERE djh = ?"), {saved});
        QVERIFY(journal.next());
        QCOMPARE(journal.value(0).toString(), goods);
        QCOMPARE(Money::fromVariant(journal.value(1)), quantity);
        QVERIFY(!journal.next());
        // The stock row of each item equals its one receipt, so neither line was counted twice or
        // on the other receipt.
        QCOMPARE(Money::fromVariant(a.scalar(QStringLiteral("SELECT sl FROM kc WHERE spid = ?"), {goods})), quantity);
        QCOMPARE(Money::fromVariant(a.scalar(QStringLiteral("SELECT sum(cg) FROM tempspbd WHERE spid = ?"), {goods})),
                 quantity);
    }
    QCOMPARE(count(a, QStringLiteral("jhd")), 2);
    QCOMPARE(count(a, QStringLiteral("tempxsph")), 2);
    // No header carries the number the lines were picked under but not saved.
    QCOMPARE(a.scalar(QStringLiteral("SELECT count(*) FROM jhsp l WHERE NOT EXISTS "
                                     "(SELECT 1 FROM jhd h WHERE h.id = l.jhid)")).toInt(), 0);
}

void TestConcurrentSaves::lineSavedMeanwhileIsRefused()
{
    // Both workstations list the same line, left under the number.
    const std::unique_ptr<Database> b = m_t->openSecond(QStringLiteral("workstation_b"));
    const QString number = DocumentNumbering::next(db(), NumberKind::CJ, QDate::currentDate(), session().czyCode);
    const QList<qint64> left = pick(db(), number, QStringLiteral("G1"), 5);
    // The first save keeps the number its line was picked under.
    QCOMPARE(ReceiptSave::save(db(), session(), receipt(number, left, Money(10)), {}).number, number);

    const QStringList before = snapshot(db());
    bool confirmed = false;
    ReceiptSaveQuestions questions;
    // The assignment yields true, so the question is answered yes and the test can check that it
    // was asked.
    questions.confirm = [&] { return confirmed = true; };
    try {
        // B saves line ids that A's receipt already holds; the save must throw LinesTakenError.
        ReceiptSave::save(*b, session(), receipt(number, left, Money(10)), questions);
        QFAIL("a line saved by the other workstation was saved again");
    } catch (const LinesTakenError &e) {
        QCOMPARE(e.message(), QStringLiteral("单据中的商品已被其他窗口保存，请重新录入！"));
    }
    QVERIFY(confirmed);
    // The refused save left every row of every listed table as it was.
    QCOMPARE(snapshot(db()), before);
}

void TestConcurrentSaves::busyWorkstationMakesTheSaveWait()
{
    const QString number = DocumentNumbering::next(db(), NumberKind::CJ, QDate::currentDate(), session().czyCode);
    // G1 ×5 and G2 ×1 at 2 each make the payable of 12.
    const QList<qint64> lines = pick(db(), number, QStringLiteral("G1"), 5) + pick(db(), number, QStringLiteral("G2"), 1);
    const ConnectionSettings settings = db().settings();

    // Another workstation holds G2 (and on SQLite the write lock) for a while.
    QSemaphore holding;
    // The thread opens its own Database, since a Qt SQL connection can only be used on the thread
    // that created it. It updates G2 inside a transaction, signals, keeps the row locked for 600
    // ms, then commits.
    std::thread other([&] {
        Database b(settings, QStringLiteral("workstation_b"));
        b.open();
        Transaction tx(b);
        b.exec(QStringLiteral("UPDATE spxx SET bz = 'held' WHERE id = 'G2'"));
        holding.release();
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        tx.commit();
    });
    // Wait until G2 is locked before saving, so the save runs into the lock.
    holding.acquire();
    QElapsedTimer waited;
    waited.start();
    const ReceiptSaveResult result = ReceiptSave::save(db(), session(), receipt(number, lines, Money(12)), {});
    other.join();
    QCOMPARE(result.outcome, ReceiptSaveResult::Saved);
    // A save of at least 300 ms shows it waited for the lock; the failure message prints the
    // elapsed time.
    QVERIFY2(waited.elapsed() >= 300, qPrintable(QString::number(waited.elapsed())));
    // The other workstation's bz survives, so the save did not overwrite that column.
    QCOMPARE(db().scalar(QStringLiteral("SELECT bz FROM spxx WHERE id = 'G2'")).toString(), QStringLiteral("held"));
    QCOMPARE(count(db(), QStringLiteral("tempxsph")), 2);
    // Waiting is not a failure: the save ran once, with no rerun.
    QCOMPARE(db().retriedTransactions(), 0);
}

void TestConcurrentSaves::deadlockRunsTheSaveAgain()
{
    if (!db().isPostgres())
        QSKIP("SQLite lets one connection write at a time: two saves never hold rows against each other");
    const QString number = DocumentNumbering::next(db(), NumberKind::CJ, QDate::currentDate(), session().czyCode);
    const QList<qint64> lines = pick(db(), number, QStringLiteral("G1"), 5) + pick(db(), number, QStringLiteral("G2"), 1);
    const ConnectionSettings settings = db().settings();
    // The backend pid of the saving connection lets the other thread spot the save's ungranted
    // locks in pg_locks.
    const qint64 savePid = db().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();

    // The other connection locks G2, waits until the save (which locks G1,
    // then G2) waits for it, then locks G1: the two wait for each other and
    // the server breaks one of them off.
    QSemaphore holding;
    // Stays -1 unless the thread reaches its end and reads its connection's rerun count.
    int otherRetries = -1;
    int otherRuns = 0;
    QString otherFailure;
    std::thread other([&] {
        Database b(settings, QStringLiteral("workstation_b"));
        b.open();
        try {
            // retryingTransient runs the lambda again when the server breaks it off; otherRuns
            // counts every run.
            retryingTransient(b, [&] {
                Transaction tx(b);
                b.exec(QStringLiteral("UPDATE spxx SET bz = 'other' WHERE id = 'G2'"));
                // Only the first run waits for the save to block; a rerun goes straight on to G1.
                if (++otherRuns == 1) {
                    holding.release();
                    // Polls up to 1000 times, 10 ms apart, for a lock the save is still waiting
                    // for.
                    for (int i = 0; i < 1000; ++i) {
                        if (b.scalar(QStringLiteral("SELECT count(*) FROM pg_locks WHERE pid = ? AND NOT granted"),
                                     {savePid}).toInt() > 0)
                            break;
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    }
                }
                // G1 is held by the save, which itself waits for G2: this is the deadlock.
                b.exec(QStringLiteral("UPDATE spxx SET bz = 'other' WHERE id = 'G1'"));
                tx.commit();
            });
        } catch (const EngineError &e) {
            // The message is kept instead of letting the exception leave the thread, which would
            // call std::terminate.
            otherFailure = e.message();
        }
        // Read on the thread's own connection, because each Database counts its own reruns.
        otherRetries = b.retriedTransactions();
    });
    holding.acquire();
    const ReceiptSaveResult result = ReceiptSave::save(db(), session(), receipt(number, lines, Money(12)), {});
    other.join();

    QCOMPARE(otherFailure, QString());
    QCOMPARE(result.outcome, ReceiptSaveResult::Saved);
    // One of the two was broken off and ran again.
    QCOMPARE(db().retriedTransactions() + otherRetries, 1);
    // The thread's G1 update was applied after the save released its lock, so its bz is the one
    // left.
    QCOMPARE(db().scalar(QStringLiteral("SELECT bz FROM spxx WHERE id = 'G1'")).toString(), QStringLiteral("other"));
    QCOMPARE(Money::fromVariant(db().scalar(QStringLiteral("SELECT sl FROM kc WHERE spid = 'G1'"))), Money(5));
    QCOMPARE(count(db(), QStringLiteral("jhd")), 1);
    QCOMPARE(count(db(), QStringLiteral("tempxsph")), 2);
    // The handler's receipt count is 1 whichever side ran again, so a rerun does not count the
    // receipt twice.
    QCOMPARE(db().scalar(QStringLiteral("SELECT cgs FROM ygxx WHERE id = ?"), {m_staff}).toInt(), 1);
}

QTEST_GUILESS_MAIN(TestConcurrentSaves)
#include "tst_concurrentsaves.moc"

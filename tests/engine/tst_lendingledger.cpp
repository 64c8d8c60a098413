/*
 * Tests LendingLedger directly on a fixture of lendings and one return, all dated a fixed day. It
 * covers how DocumentNumbering allocates JH and HH numbers and how completeLending, recordReturn
 * and recordConversion move the jhgl, kc and spxx rows. Ledger calls run inside a Transaction that
 * the test commits, so a refusal thrown inside it must leave the three ledger tables unchanged,
 * which tableRows snapshots check. The last test confirms that an HH number names a single jhgl
 * row, both on a new database and after Upgrade::run restores a dropped index.
 */
#include "dbchecks.h"
#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/db/upgrade.h"
#include "engine/documents/documentsave.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/numbering.h"
#include "engine/documents/pendinglines.h"
#include "engine/errors.h"
#include "engine/sales/lendingledger.h"
#include "engine/sales/lendingquery.h"
#include "lendingfixture.h"
#include "testdb.h"

#include <QSqlQuery>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// The lending ledger: the JH and HH numbers, the stock effects of saving a
// lending, of a return and of a conversion, and the one row per HH number.
class TestLendingLedger : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void numbersCountSavedRowsOfTheirKind_data();
    void numbersCountSavedRowsOfTheirKind();
    void savedLendingLeavesTheWarehouse();
    void returnBringsTheGoodsBack();
    void conversionSellsWhatIsStillOut();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void returnNumberNamesOneRow_data();
    void returnNumberNamesOneRow();

private:
    Database &db() { return m_t->db(); }
    // Reads one scalar as Money, so counts and quantities are compared the same way.
    Quantity value(const QString &sql, const QVariantList &params = {})
    {
        return Money::fromVariant(db().scalar(sql, params));
    }
    QList<qint64> pickPending(const QString &number, const QDate &date, const QString &goods, Quantity quantity);

    std::unique_ptr<TestDb> m_t;
    LendingFixture m_f;
};

namespace {

const QDate Day(2026, 3, 9);
// A fixed day keeps the numbers predictable. Jh and Hh are the kind, yyMMdd and operator 01, and
// the tests append the four-digit sequence to them.
const QString Jh = QStringLiteral("JH26030901");
const QString Hh = QStringLiteral("HH26030901");

// The tables a lending, return or conversion may change; the refusal tests snapshot these.
QStringList ledgerTables()
{
    return {QStringLiteral("jhgl"), QStringLiteral("kc"), QStringLiteral("spxx")};
}

} // namespace

void TestLendingLedger::init()
{
    m_t = std::make_unique<TestDb>();
    m_f = LendingFixture::write(db(), Day);
}

void TestLendingLedger::cleanup() { m_t.reset(); }

// Stages one zero-priced line of the goods as admin and commits it under the number and date. This
// leaves pending lending lines that no completeLending has saved, and returns their ids for a
// later save.
QList<qint64> TestLendingLedger::pickPending(const QString &number, const QDate &date, const QString &goods,
                                             Quantity quantity)
{
    ItemStaging staging(db(), QStringLiteral("admin"), DocumentKind::Lending);
    staging.stage(StagedItem::priced(goods, Money(), quantity));
    return staging.commitTo(number, date);
}

// The fixture's own rows are cleared first: each row starts from an empty
// ledger of day D.
void TestLendingLedger::numbersCountSavedRowsOfTheirKind_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("nextJh");
    QTest::addColumn<QString>("nextHh");
    QTest::addColumn<int>("pendingUnderNextJh");
    QTest::newRow("none") << 0 << "0001" << "0001" << 0;
    QTest::newRow("0001 saved, 0002 pending: the pending lines are taken up") << 1 << "0002" << "0001" << 1;
    QTest::newRow("only HH 0003: the kinds keep their own sequence") << 2 << "0001" << "0004" << 0;
    QTest::newRow("pending lines dated the day before") << 3 << "0001" << "0001" << 1;
    QTest::newRow("saved on lines dated the day before") << 4 << "0002" << "0001" << 0;
}

void TestLendingLedger::numbersCountSavedRowsOfTheirKind()
{
    QFETCH(int, rows);
    QFETCH(QString, nextJh);
    QFETCH(QString, nextHh);
    QFETCH(int, pendingUnderNextJh);
    db().exec(QStringLiteral("DELETE FROM jhgl"));
    const QDate before = Day.addDays(-1);
    // Case 1 saves JH 0001 and leaves H pending under 0002, and case 2 inserts a lone HH 0003 row.
    // Case 3 leaves lines under JH 0001 dated the day before, and case 4 completes such lines onto
    // Day.
    switch (rows) {
    case 1:
        LendingFixture::lend(db(), Day, m_f.customerA, m_f.warehouse, m_f.handler, QStringLiteral("G"), Money(1));
        pickPending(Jh + QStringLiteral("0002"), Day, QStringLiteral("H"), Money(1));
        break;
    case 2:
        db().exec(QStringLiteral("INSERT INTO jhgl (jhid, spid, sl, czy, rq, jh, khid) VALUES (?, 'G', -1, 'admin', ?, 'h', ?)"),
                  {Hh + QStringLiteral("0003"), Day.toString(Qt::ISODate), m_f.customerA});
        break;
    case 3:
        pickPending(Jh + QStringLiteral("0001"), before, QStringLiteral("G"), Money(1));
        break;
    case 4: {
        const QList<qint64> lines = pickPending(Jh + QStringLiteral("0001"), before, QStringLiteral("G"), Money(1));
        Transaction tx(db());
        LendingLedger(db()).completeLending(Jh + QStringLiteral("0001"), Day, lines,
                                            {m_f.customerA, m_f.warehouse, m_f.handler, {}}, QStringLiteral("admin"));
        tx.commit();
        break;
    }
    default:
        break;
    }
    // Only saved rows of the kind use up a sequence. Row 3's pending lines leave 0001 free and are
    // listed under it, while row 4's completed lines take 0001. HH ignores JH rows and goes on
    // from 0003 to 0004.
    const QString jh = DocumentNumbering::next(db(), NumberKind::JH, Day, QStringLiteral("01"));
    QCOMPARE(jh, Jh + nextJh);
    QCOMPARE(DocumentNumbering::next(db(), NumberKind::HH, Day, QStringLiteral("01")), Hh + nextHh);
    // The next lending window of the day opens on the number and lists what
    // lies under it.
    QCOMPARE(PendingLines(db(), DocumentKind::Lending, QStringLiteral("admin")).lines(jh).size(), pendingUnderNextJh);
}

void TestLendingLedger::savedLendingLeavesTheWarehouse()
{
    // The fixture: 5 G and 2 H left the warehouse, picking moved the totals.
    QCOMPARE(value(QStringLiteral("SELECT sl FROM kc WHERE spid = 'H'")), Money(98));
    QCOMPARE(value(QStringLiteral("SELECT kc FROM spxx WHERE id = 'H'")), Money(98));
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT jhid, khid, ckid, jbr, bz, jh FROM jhgl WHERE id = ?"), {m_f.lineB}),
             QStringList{QStringLiteral("%1|%2|%3|%4|借给客户试用|j")
                             .arg(m_f.lendingB)
                             .arg(m_f.customerB)
                             .arg(m_f.warehouse)
                             .arg(m_f.handler)});

    // A two-line document into a warehouse without stock rows: both lines
    // under one number, new rows at minus the quantity with cost 0.
    const int empty = int(db().insert(QStringLiteral("INSERT INTO ckxx (ckmc) VALUES ('空仓')")));
    const QString number = DocumentNumbering::next(db(), NumberKind::JH, Day, QStringLiteral("01"));
    ItemStaging staging(db(), QStringLiteral("admin"), DocumentKind::Lending);
    staging.stage(StagedItem::priced(QStringLiteral("G"), Money(), Money::of("1.5")));
    staging.stage(StagedItem::priced(QStringLiteral("H"), Money(), Money(1)));
    const QList<qint64> lines = staging.commitTo(number, Day);
    Transaction tx(db());
    const QList<LendingLine> saved =
        LendingLedger(db()).completeLending(number, Day, lines, {m_f.customerB, empty, m_f.handler, {}}, QStringLiteral("admin"));
    tx.commit();
    QCOMPARE(saved.size(), 2);
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT spid, sl, cbj, xssl FROM kc WHERE ck = ? ORDER BY spid"), {empty}),
             (QStringList{QStringLiteral("G|-1.5|0|0"), QStringLiteral("H|-1|0|0")}));
    // Both lines are saved as 'j' rows under the one number, which gives a count of 2.
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM jhgl WHERE jhid = ? AND jh = 'j'"), {number}), Money(2));
}

void TestLendingLedger::returnBringsTheGoodsBack()
{
    // The fixture's return of 2 G: back into the warehouse and the total.
    QCOMPARE(value(QStringLiteral("SELECT sl FROM jhgl WHERE id = ?"), {m_f.lineA}), Money(3));
    QCOMPARE(value(QStringLiteral("SELECT sl FROM kc WHERE spid = 'G'")), Money(97));
    QCOMPARE(value(QStringLiteral("SELECT kc FROM spxx WHERE id = 'G'")), Money(97));
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT jhid, spid, sl, dj, khid, ckid, bz FROM jhgl WHERE jh = 'h'")),
             QStringList{QStringLiteral("%1|G|-2|0|%2|%3|还回").arg(m_f.returnA).arg(m_f.customerA).arg(m_f.warehouse)});
    // stillOut for customer A's G is 5 lent minus 2 returned, which is 3.
    QCOMPARE(LendingLedger(db()).stillOut(m_f.customerA, QStringLiteral("G")), Money(3));

    // Relative updates are rounded: 0.6 lowered by 0.3, 0.1 and 0.2 is 0.
    const qint64 line =
        LendingFixture::lend(db(), Day, m_f.customerB, m_f.warehouse, m_f.handler, QStringLiteral("G"), Money::of("0.6"));
    for (const char *part : {"0.3", "0.1", "0.2"})
        LendingFixture::giveBack(db(), Day, line, m_f.handler, Money::of(part));
    // Matching sl = 0 shows the stored value is exactly 0, not a residue left by the three
    // subtractions.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT sl FROM jhgl WHERE id = ? AND sl = 0"), {line}),
             QStringList{QStringLiteral("0")});
    QCOMPARE(LendingLedger(db()).line(line)->outstanding, Money());
    // A settled line must not appear among the open lines listed for Day.
    QSqlQuery open = LendingQuery::linesOfAllCustomers(db(), {Day, Day});
    while (open.next())
        QVERIFY(open.value(0).toLongLong() != line);

    // A warehouse whose stock row is gone gets one with the quantity at cost 0.
    db().exec(QStringLiteral("DELETE FROM kc WHERE spid = 'G'"));
    LendingFixture::giveBack(db(), Day, m_f.lineA, m_f.handler, Money(1));
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT sl, cbj, xssl FROM kc WHERE spid = 'G'")), QStringList{"1|0|0"});
}

void TestLendingLedger::conversionSellsWhatIsStillOut()
{
    // The fixture return holds HH 0001, so the next HH number is 0002.
    const QString hh = DocumentNumbering::next(db(), NumberKind::HH, Day, QStringLiteral("01"));
    QCOMPARE(hh, Hh + QStringLiteral("0002"));
    Transaction tx(db());
    // Converts the whole 3 still out at a price of 5.5. The line falls to 0, and an HH row of -3
    // at 5.5 carries the remark with the conversion suffix.
    const LendingLine sold = LendingLedger(db()).recordConversion(
        {m_f.lineA, hh, Day, m_f.handler, QStringLiteral("客户留用"), QStringLiteral("admin")}, Money::of("5.5"),
        Money(3));
    tx.commit();
    // The returned line describes the state before conversion: 3 outstanding under the fixture
    // lending's number.
    QCOMPARE(sold.outstanding, Money(3));
    QCOMPARE(sold.number, m_f.lendingA);
    // The stock rows move with the sale the conversion writes, not here; the
    // goods total stays.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT sl, cbj, xssl FROM kc WHERE spid = 'G'")), QStringList{"97|4|0"});
    QCOMPARE(value(QStringLiteral("SELECT kc FROM spxx WHERE id = 'G'")), Money(97));
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT sl, dj, bz FROM jhgl WHERE jhid = ?"), {hh}),
             QStringList{QStringLiteral("-3|5.5|客户留用还货：借货转销售")});
    QCOMPARE(value(QStringLiteral("SELECT sl FROM jhgl WHERE id = ?"), {m_f.lineA}), Money());
}

void TestLendingLedger::refusalsWriteNothing_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("message");
    QTest::newRow("return above the quantity still out") << 0 << "还货数量不能大于借货数量！";
    QTest::newRow("return of nothing") << 1 << "数量不能为0！";
    QTest::newRow("conversion of a settled line") << 2 << "保存失败！";
    // Step 5 converts 2 while 3 are out, and a conversion must take the whole outstanding
    // quantity.
    QTest::newRow("conversion of less than is still out") << 5 << "保存失败！";
    QTest::newRow("return on a return row") << 3 << "保存失败！";
    QTest::newRow("lending whose line another window saved") << 4 << "单据中的商品已被其他窗口保存，请重新录入！";
}

void TestLendingLedger::refusalsWriteNothing()
{
    QFETCH(int, step);
    QFETCH(QString, message);
    // Step 2 first returns the line's 3, so the conversion finds nothing still out.
    if (step == 2)
        LendingFixture::giveBack(db(), Day, m_f.lineA, m_f.handler, Money(3));
    const QStringList before = tableRows(db(), ledgerTables());
    const qint64 returnRow = db().scalar(QStringLiteral("SELECT min(id) FROM jhgl WHERE jh = 'h'")).toLongLong();
    // Step 3 aims a return at the first 'h' row; every other step uses line A.
    const LendingSettlement settlement{step == 3 ? returnRow : m_f.lineA, Hh + QStringLiteral("0009"), Day,
                                       m_f.handler, {}, QStringLiteral("admin")};
    const QString failure = engineFailure([&] {
        Transaction tx(db());
        LendingLedger ledger(db());
        if (step == 0)
            ledger.recordReturn(settlement, Money::of("3.5"));
        else if (step == 1)
            ledger.recordReturn(settlement, Money());
        else if (step == 2)
            ledger.recordConversion(settlement, Money(6), Money(3));
        else if (step == 5)
            ledger.recordConversion(settlement, Money(6), Money(2));
        else if (step == 3)
            ledger.recordReturn(settlement, Money(1));
        else
            ledger.completeLending(m_f.lendingA, Day, {m_f.lineA}, {m_f.customerA, m_f.warehouse, m_f.handler, {}},
                                   QStringLiteral("admin"));
        tx.commit();
    });
    QCOMPARE(failure, message);
    QCOMPARE(tableRows(db(), ledgerTables()), before);
}

void TestLendingLedger::returnNumberNamesOneRow_data()
{
    QTest::addColumn<bool>("indexAddedByUpgrade");
    QTest::newRow("new database") << false;
    QTest::newRow("version 60 made without the index, then upgraded") << true;
}

void TestLendingLedger::returnNumberNamesOneRow()
{
    QFETCH(bool, indexAddedByUpgrade);
    if (indexAddedByUpgrade) {
        // Dropping the index and running Upgrade has to restore it, so the duplicate below is
        // refused in both rows.
        db().exec(QStringLiteral("DROP INDEX jhgl_jhid_uq"));
        const Upgrade::Result r = Upgrade::run(db());
        QVERIFY2(r.ok, qPrintable(r.error + u' ' + r.detail));
    }
    // The lines of one lending share its number.
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM jhgl WHERE jhid = ?"), {m_f.lendingA}), Money(1));
    // Staging H under the saved lending's number adds a second row to that jhid, because a
    // lending's lines share one number.
    pickPending(m_f.lendingA, Day, QStringLiteral("H"), Money(1));
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM jhgl WHERE jhid = ?"), {m_f.lendingA}), Money(2));

    const QStringList before = tableRows(db(), ledgerTables());
    const QString failure = engineFailure([&] {
        Transaction tx(db());
        // A return on line B that reuses return A's HH number must be refused, and the tables must
        // stay as they were.
        LendingLedger(db()).recordReturn({m_f.lineB, m_f.returnA, Day, m_f.handler, {}, QStringLiteral("admin")},
                                         Money(1));
        tx.commit();
    });
    QVERIFY2(failure != QStringLiteral("(no error)"), qPrintable(failure));
    QCOMPARE(tableRows(db(), ledgerTables()), before);
}

QTEST_GUILESS_MAIN(TestLendingLedger)
#include "tst_lendingledger.moc"

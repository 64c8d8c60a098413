/*
 * Checks StockCorrection::correct against a fresh TestDb that init builds for each test and
 * cleanup drops: warehouse W1, goods A, B and C with totals 10, 5 and 7, stock rows with costs 2,
 * 3 and 1, and two loss reports of today numbered 0001 and 0002. A test records counts through
 * countAll, turns them into differences with Stocktaking::differences and hands them to correct as
 * the admin session. The results are read back as rows of columns joined by "|" and compared with
 * expected strings, whose numbers follow from those fixture figures.
 */
#include "engine/db/database.h"
#include "engine/documents/documentkind.h"
#include "engine/documents/numbering.h"
#include "engine/documents/pendinglines.h"
#include "engine/inventory/stockcorrection.h"
#include "engine/session/rights.h"
#include "engine/session/session.h"
#include "engine/stock/stocktaking.h"
#include "dbchecks.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

// The tables a correction may write; the refusal and failure tests snapshot them before and after
// to show that nothing moved.
const QStringList TouchedTables{"bsd", "bssp", "byd", "bysp", "spxx", "kc", "yyfy", "rz", "kcjs", "kcpd"};

} // namespace

// The stock correction of a stocktaking: the surplus and loss reports with
// their lines, income and expense, numbered after the operator's reports of
// the day; stock rows and goods totals moved by the differences; monthly
// stock and log; pending lines under a taken number moved on; refusals and a
// forced failure that leave everything as it was.
class TestStockCorrection : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void writesReportsStockAndJournals();
    void pendingLossLinesMoveToTheNextNumber();
    void documentsOnlyForTheSidesWithDifferences_data();
    void documentsOnlyForTheSidesWithDifferences();
    void correctingAgainWritesNoDocument();
    void onlyAdminCorrects();
    void failureLeavesEverything();

private:
    Database &db() { return m_t->db(); }
    Session &admin() { return m_t->context().session(); }
    void countAll(const QString &a, const QString &b, const QString &c);
    StockCorrectionResult correct();
    QString today() const { return QDate::currentDate().toString(QStringLiteral("yyMMdd")); }
    // Builds the number a report gets today: kind prefix, yyMMdd of today, the "01" the tests also
    // pass to DocumentNumbering::next, then the sequence padded to four digits, so number("BS", 3)
    // ends in "010003".
    QString number(const char *kind, int sequence) const
    {
        return QLatin1String(kind) + today() + QStringLiteral("01") + QStringLiteral("%1").arg(sequence, 4, 10, QLatin1Char('0'));
    }

    std::unique_ptr<TestDb> m_t;
    // Id of W1, returned by addWarehouse in init.
    int m_w1 = 0;
};

void TestStockCorrection::init()
{
    m_t = std::make_unique<TestDb>();
    m_w1 = addWarehouse(db(), QStringLiteral("W1"));
    addGoods(db(), QStringLiteral("A"), Money(10));
    addGoods(db(), QStringLiteral("B"), Money(5));
    addGoods(db(), QStringLiteral("C"), Money(7));
    setStockRow(db(), QStringLiteral("A"), m_w1, Money(10), Money(2));
    setStockRow(db(), QStringLiteral("B"), m_w1, Money(5), Money(3));
    setStockRow(db(), QStringLiteral("C"), m_w1, Money(7), Money(1));
    // The operator's loss reports of today so far.
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // These two reports take BS 0001 and 0002, so a loss report written by the correction must
    // take 0003.
    for (int i = 1; i <= 2; ++i)
        db().exec(QStringLiteral("INSERT INTO bsd (id, ck, bsrq, jbr, bz, czy) VALUES (?, ?, ?, 1, '', 'admin')"),
                  {number("BS", i), m_w1, day});
}

void TestStockCorrection::cleanup() { m_t.reset(); }

void TestStockCorrection::countAll(const QString &a, const QString &b, const QString &c)
{
    // The same callback, which always returns true, goes to each of the three adds.
    const auto yes = [] { return true; };
    Stocktaking::add(db(), admin(), m_w1, QStringLiteral("A"), a, yes);
    Stocktaking::add(db(), admin(), m_w1, QStringLiteral("B"), b, yes);
    Stocktaking::add(db(), admin(), m_w1, QStringLiteral("C"), c, yes);
}

StockCorrectionResult TestStockCorrection::correct()
{
    return StockCorrection::correct(db(), admin(), m_w1, Stocktaking::differences(db(), m_w1));
}

// A counted 12 against 10 gives a surplus of 2 at cost 2 (4); B counted 4 against 5 gives a loss
// of 1 at cost 3 (3); C matches and gets no line.
void TestStockCorrection::writesReportsStockAndJournals()
{
    countAll(QStringLiteral("12"), QStringLiteral("4"), QStringLiteral("7"));
    const StockCorrectionResult r = correct();
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString w1 = QString::number(m_w1);
    QCOMPARE(r.surplusNumber, number("BY", 1));
    QCOMPARE(r.lossNumber, number("BS", 3));

    QCOMPARE(queryRows(db(), QStringLiteral("SELECT id, ck, byrq, jbr, bz, czy FROM byd")),
             QStringList{number("BY", 1) + "|" + w1 + "|" + day + "|4|盘点库存报溢|admin"});
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT byid, spid, sl, dj, zje, bz, czy FROM bysp")),
             QStringList{number("BY", 1) + "|A|2|2|4|盘点报溢商品|admin"});
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT id, ck, bsrq, jbr, bz FROM bsd WHERE id = ?"), {number("BS", 3)}),
             QStringList{number("BS", 3) + "|" + w1 + "|" + day + "|4|盘点库存报损"});
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT bsid, spid, sl, dj, zje, bz FROM bssp")),
             QStringList{number("BS", 3) + "|B|1|3|3|盘点报损商品"});
    // Ordered by amount, so the loss expense of -3 comes before the surplus income of 4.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT rq, lx, je, sc, jbr, czy FROM yyfy ORDER BY je")),
             (QStringList{day + "|商品报损支出|-3|费用|4|admin", day + "|商品报溢收入|4|收入|4|admin"}));

    QCOMPARE(queryRows(db(), QStringLiteral("SELECT spid, sl, cbj FROM kc ORDER BY spid")),
             (QStringList{"A|12|2", "B|4|3", "C|7|1"}));
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT id, kc FROM spxx ORDER BY id")), (QStringList{"A|12", "B|4", "C|7"}));
    // The month's stock of W1 after correction: quantity 12 + 4 + 7 = 23, value 12×2 + 4×3 + 7×1 =
    // 43.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT rq, ck, sl, zje FROM kcjs")),
             QStringList{QDate::currentDate().toString(QStringLiteral("yyyy-MM")) + "|" + w1 + "|23|43"});
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT czy, nr FROM rz")), QStringList{"admin|库存盘点修正库存"});
    // The counts stay until the operator clears them.
    QCOMPARE(count(db(), QStringLiteral("kcpd")), 3);
    // The operator's next reports of the day follow.
    QCOMPARE(DocumentNumbering::next(db(), NumberKind::BS, QDate::currentDate(), QStringLiteral("01")), number("BS", 4));
    QCOMPARE(DocumentNumbering::next(db(), NumberKind::BY, QDate::currentDate(), QStringLiteral("01")), number("BY", 2));
}

// The pending line already takes number 0003 but writes no bsd row, so numbering still hands 0003
// to the correction; the pending line must then move on to 0004.
void TestStockCorrection::pendingLossLinesMoveToTheNextNumber()
{
    // A loss report being entered under 0003 (its goods total moved at pick).
    const QList<qint64> pending =
        pickQuantities(db(), QStringLiteral("admin"), DocumentKind::Loss, number("BS", 3), {{QStringLiteral("C"), Money(2)}});
    // Picking 2 of C for a loss lowered its total from 7 to 5 before any correction ran.
    QCOMPARE(goodsTotal(db(), QStringLiteral("C")), Money(5));
    countAll(QStringLiteral("12"), QStringLiteral("4"), QStringLiteral("7"));
    const StockCorrectionResult r = correct();
    QCOMPARE(r.lossNumber, number("BS", 3));
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT spid, sl FROM bssp WHERE bsid = ?"), {number("BS", 3)}),
             QStringList{"B|1"});
    PendingLines lines(db(), DocumentKind::Loss, QStringLiteral("admin"));
    QCOMPARE(lines.lines(number("BS", 3)).size(), 0);
    const QList<PendingLine> moved = lines.lines(number("BS", 4));
    QCOMPARE(moved.size(), 1);
    QCOMPARE(moved.first().id, pending.first());
    // The loss window opens on 0004 and finds them there.
    QCOMPARE(DocumentNumbering::next(db(), NumberKind::BS, QDate::currentDate(), QStringLiteral("01")), number("BS", 4));
    // Moving the pending line to 0004 leaves C's total alone, and C's count of 7 equals its stock
    // row, so the correction does not touch it either.
    QCOMPARE(goodsTotal(db(), QStringLiteral("C")), Money(5));
}

void TestStockCorrection::documentsOnlyForTheSidesWithDifferences_data()
{
    QTest::addColumn<QStringList>("counts");  // A, B, C
    QTest::addColumn<QString>("surplus");     // byd ids
    QTest::addColumn<QString>("loss");        // bsd ids beyond the two of the fixture
    QTest::addColumn<QStringList>("lines");   // "spid|sl|zje" of bysp, then bssp
    QTest::addColumn<QStringList>("expenses"); // yyfy "lx|je"
    QTest::addColumn<QString>("monthly");     // kcjs "sl|zje"

    // Gains: A +1 at cost 2 and C +2 at cost 1, 2 each, income 4; month 11+5+9 = 25 and 22+15+9 =
    // 46.
    QTest::newRow("only gains") << QStringList{"11", "5", "9"} << number("BY", 1) << QString()
                                << QStringList{"A|1|2", "C|2|2"} << QStringList{"商品报溢收入|4"} << "25|46";
    // Losses: B −2 at cost 3 (6) and C −1 at cost 1 (1), expense −7; month 10+3+6 = 19 and 20+9+6
    // = 35.
    QTest::newRow("only losses") << QStringList{"10", "3", "6"} << QString() << number("BS", 3)
                                 << QStringList{"B|2|6", "C|1|1"} << QStringList{"商品报损支出|-7"} << "19|35";
    // Counts equal to stock: no report, no line, no income or expense, yet the month row (10+5+7 =
    // 22, 20+15+7 = 42) is still written.
    QTest::newRow("no difference") << QStringList{"10", "5", "7"} << QString() << QString() << QStringList()
                                   << QStringList() << "22|42";
}

void TestStockCorrection::documentsOnlyForTheSidesWithDifferences()
{
    QFETCH(QStringList, counts);
    QFETCH(QString, surplus);
    QFETCH(QString, loss);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, expenses);
    QFETCH(QString, monthly);
    countAll(counts[0], counts[1], counts[2]);
    const StockCorrectionResult r = correct();
    QCOMPARE(r.surplusNumber, surplus);
    QCOMPARE(r.lossNumber, loss);
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT id FROM byd")), surplus.isEmpty() ? QStringList() : QStringList{surplus});
    // Leaves out the two fixture reports so that only a report from the correction can appear.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT id FROM bsd WHERE id NOT IN (?, ?)"), {number("BS", 1), number("BS", 2)}),
             loss.isEmpty() ? QStringList() : QStringList{loss});
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT spid, sl, zje FROM bysp ORDER BY spid"))
                 + queryRows(db(), QStringLiteral("SELECT spid, sl, zje FROM bssp ORDER BY spid")),
             lines);
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT lx, je FROM yyfy")), expenses);
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT sl, zje FROM kcjs")), QStringList{monthly});
    // The log entry is written even when neither report is.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT nr FROM rz")), QStringList{"库存盘点修正库存"});
}

// The counts stay after a correction and the stock rows now equal them, so every difference is
// zero and a second run must not add a report or change stock.
void TestStockCorrection::correctingAgainWritesNoDocument()
{
    countAll(QStringLiteral("12"), QStringLiteral("4"), QStringLiteral("7"));
    correct();
    const QStringList documents =
        tableRows(db(), {QStringLiteral("bsd"), QStringLiteral("bssp"), QStringLiteral("byd"), QStringLiteral("bysp"),
                         QStringLiteral("yyfy"), QStringLiteral("kc"), QStringLiteral("spxx")});
    for (const CountDifference &d : Stocktaking::differences(db(), m_w1))
        QVERIFY(d.difference.isZero());
    const StockCorrectionResult again = correct();
    QVERIFY(again.surplusNumber.isEmpty() && again.lossNumber.isEmpty());
    QCOMPARE(tableRows(db(), {QStringLiteral("bsd"), QStringLiteral("bssp"), QStringLiteral("byd"), QStringLiteral("bysp"),
                              QStringLiteral("yyfy"), QStringLiteral("kc"), QStringLiteral("spxx")}),
             documents);
    // Still a single month row with the same figures after the second run.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT sl, zje FROM kcjs")), QStringList{"23|43"});
    // Each run logs, the empty one too: two entries.
    QCOMPARE(count(db(), QStringLiteral("rz")), 2);
}

// A session named clerk with code 02 is refused with the admin-only message, and the snapshot of
// every touched table is unchanged.
void TestStockCorrection::onlyAdminCorrects()
{
    countAll(QStringLiteral("12"), QStringLiteral("4"), QStringLiteral("7"));
    const QList<CountDifference> rows = Stocktaking::differences(db(), m_w1);
    const QStringList before = tableRows(db(), TouchedTables);
    Session clerk;
    clerk.czyName = QStringLiteral("clerk");
    clerk.czyCode = QStringLiteral("02");
    QCOMPARE(engineFailure([&] { StockCorrection::correct(db(), clerk, m_w1, rows); }),
             Rights::adminOnlyCorrectStock.toString());
    QCOMPARE(tableRows(db(), TouchedTables), before);
}

void TestStockCorrection::failureLeavesEverything()
{
    // C counted 6 gives a second loss line besides B, so the run would update more than one stock
    // row.
    countAll(QStringLiteral("12"), QStringLiteral("4"), QStringLiteral("6"));
    // The differences are taken once and passed to both runs, so the retry corrects the same rows.
    const QList<CountDifference> rows = Stocktaking::differences(db(), m_w1);
    // The stock row of A moves first; B's fails.
    forceFailure(db(), QStringLiteral("UPDATE"), QStringLiteral("kc"), QStringLiteral("NEW.spid = 'B'"));
    const QStringList before = tableRows(db(), TouchedTables);
    // The forced error comes back as the Failed message, and the snapshot shows A's stock row, the
    // reports and the journals were all rolled back.
    QCOMPARE(engineFailure([&] { StockCorrection::correct(db(), admin(), m_w1, rows); }), StockCorrection::Failed);
    QCOMPARE(tableRows(db(), TouchedTables), before);
    // The work of the failed run is gone: a run without the fault succeeds.
    db().exec(db().isPostgres() ? QStringLiteral("DROP TRIGGER forced_update_kc ON kc")
                                : QStringLiteral("DROP TRIGGER forced_update_kc"));
    const StockCorrectionResult r = StockCorrection::correct(db(), admin(), m_w1, rows);
    // The failed run used up no number: the retry takes 0003 again and writes both loss lines, B 1
    // and C 1.
    QCOMPARE(r.lossNumber, number("BS", 3));
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT spid, sl FROM bssp ORDER BY spid")), (QStringList{"B|1", "C|1"}));
}

QTEST_GUILESS_MAIN(TestStockCorrection)
#include "tst_stockcorrection.moc"

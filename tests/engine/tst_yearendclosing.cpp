/*
 * Tests the year-end closing against a small ledger built in init: one supplier and one customer
 * with 2023 and 2024 documents, a held point-of-sale sale, a loss report, journals, cash movements
 * and fixed assets, all dated around one fixed closing day. QtTest runs init before and cleanup
 * after every test function, so each one starts from a fresh TestDb. The close helper answers the
 * closing's confirmation question with a chosen value. The checks compare whole tables before and
 * after, or the carried rows and the year record in nj, to show what the closing deletes, replaces
 * and keeps.
 */
#include "engine/accounts/partnerbalances.h"
#include "engine/db/database.h"
#include "engine/shell/yearendclosing.h"
#include "dbchecks.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QSqlQuery>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

// Fixed closing day, so periods and the ids of carried rows do not depend on the clock; it falls
// after the 2024-01-05 payment and before the 2024-03-01 receipt.
const QDate Today(2024, 2, 10);

} // namespace

// Year-end closing of 2023 on 2024-02-10 by operator "01" (admin).
class TestYearEndClosing : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void periods_data();
    void periods();
    void closingOf2023();
    void closingTheCurrentYear();
    void nothingChanges_data();
    void nothingChanges();

private:
    Database &db() { return m_t->db(); }
    // Runs the closing with the test session and Today; the lambda answers the confirmation
    // question with answer, so false makes the closing decline.
    YearEndClosing::Outcome close(int year, bool answer = true)
    {
        return YearEndClosing::close(db(), m_t->context().session(), year, Today, [answer] { return answer; });
    }
    void checkBalancesKept();

    // Owns the database for one test function; cleanup resets it.
    std::unique_ptr<TestDb> m_t;
    // Ids of the partner rows inserted in init, used to read their stored balances.
    qint64 m_supplier = 0;
    qint64 m_customer = 0;
};

void TestYearEndClosing::init()
{
    m_t = std::make_unique<TestDb>();
    Database &d = db();
    m_supplier = d.insert(QStringLiteral("INSERT INTO ghsxx (ghsmc) VALUES ('供货商S')"));
    m_customer = d.insert(QStringLiteral("INSERT INTO khxx (khmc) VALUES ('客户K')"));
    const int warehouse = addWarehouse(d, QStringLiteral("一号仓"));
    addGoods(d, QStringLiteral("G1"), Money(47), Money(10));
    setStockRow(d, QStringLiteral("G1"), warehouse, Money(47), Money(10));
    // Supplier S: a receipt of 500 with 300 paid and 150 paid on account in
    // 2023, 20 paid in 2024, and a receipt dated after the closing day.
    d.exec(QStringLiteral("INSERT INTO jhd (id, ghs, ck, jhrq, yfje, sfje, jbr, czy) "
                          "VALUES ('CJ230310010001', ?, ?, '2023-03-10', 500, 300, 4, 'admin')"), {m_supplier, warehouse});
    d.exec(QStringLiteral("INSERT INTO jhsp (jhid, spid, dj, sl, zje, czy) VALUES ('CJ230310010001', 'G1', 10, 50, 500, 'admin')"));
    d.exec(QStringLiteral("INSERT INTO ghsfk (id, ghs, fkrq, fkfs, fkje, jbr, czy) "
                          "VALUES ('GF230601010001', ?, '2023-06-01', '现金', 150, 4, 'admin')"), {m_supplier});
    d.exec(QStringLiteral("INSERT INTO ghsfk (id, ghs, fkrq, fkfs, fkje, jbr, czy) "
                          "VALUES ('GF240105010001', ?, '2024-01-05', '现金', 20, 4, 'admin')"), {m_supplier});
    d.exec(QStringLiteral("INSERT INTO jhd (id, ghs, ck, jhrq, yfje, sfje, jbr, czy) "
                          "VALUES ('CJ240301010001', ?, ?, '2024-03-01', 40, 40, 4, 'admin')"), {m_supplier, warehouse});
    // Customer K: a sale of 300 with 100 received and a receipt of 50 in 2023.
    d.exec(QStringLiteral("INSERT INTO lsxsd (id, kh, ck, xsrq, yfje, sfje, jbr, czy) "
                          "VALUES ('XS230410010001', ?, ?, '2023-04-10', 300, 100, 4, 'admin')"), {m_customer, warehouse});
    d.exec(QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zhje, zje, czy) "
                          "VALUES ('XS230410010001', 'G1', 100, 3, 300, 300, 'admin')"));
    d.exec(QStringLiteral("INSERT INTO khfk (id, kh, fkrq, fkfs, fkje, jbr, czy) "
                          "VALUES ('KF230701010001', ?, '2023-07-01', '现金', 50, 4, 'admin')"), {m_customer});
    // A held point-of-sale sale (customer 0) waits for its cashier.
    d.exec(QStringLiteral("INSERT INTO lsxsd (id, kh, ck, xsrq, yfje, bz, czy) "
                          "VALUES ('XS231230020001', 0, ?, '2023-12-30', 8, 'gd', '李四')"), {warehouse});
    d.exec(QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zhje, zje, czy) "
                          "VALUES ('XS231230020001', 'G1', 8, 1, 8, 8, '李四')"));
    // Loss report, journals, cash movements and reference rows of 2023.
    d.exec(QStringLiteral("INSERT INTO bsd (id, ck, bsrq) VALUES ('BS230801010001', ?, '2023-08-01')"), {warehouse});
    d.exec(QStringLiteral("INSERT INTO bssp (bsid, spid, sl, dj, zje) VALUES ('BS230801010001', 'G1', 2, 10, 20)"));
    d.exec(QStringLiteral("INSERT INTO tempxsph (bz, djh, kdrq, spid) VALUES ('cj', 'CJ230310010001', '2023-03-10', 'G1')"));
    d.exec(QStringLiteral("INSERT INTO tempyyfx (rq) VALUES ('2023-03-10')"));
    d.exec(QStringLiteral("INSERT INTO kcjs (rq, ck) VALUES ('2023-03', ?)"), {warehouse});
    d.exec(QStringLiteral("INSERT INTO kcjs (rq, ck) VALUES ('2024-03', ?)"), {warehouse});
    d.exec(QStringLiteral("INSERT INTO xjyh (rq, did, je, kmmc) VALUES ('2023-03-10', 'CJ230310010001', -300, '现金')"));
    d.exec(QStringLiteral("INSERT INTO ckjth (spid, cksl, jt) VALUES ('G1', 5, 'j')"));
    // Fixed assets.
    d.exec(QStringLiteral("UPDATE gdzc SET qcje = 1000, ljje = 800"));
    d.exec(QStringLiteral("INSERT INTO zcmx (rq, bz, je, jbr, lx) VALUES ('2023-06-30', '', -200, '张三', '资产减少')"));
    // Brings the stored balances in line with the rows just inserted, so checkBalancesKept starts
    // from consistent figures.
    PartnerBalances::recomputeAll(d);
}

void TestYearEndClosing::cleanup() { m_t.reset(); }

void TestYearEndClosing::checkBalancesKept()
{
    // Supplier: the 500 receipt leaves 200 unpaid, and 150 plus 20 paid on account leave 30 owed,
    // stored as -30; the 2024-03-01 receipt was paid in full. Customer: 300 less 100 received and
    // 50 on account leaves 150.
    QCOMPARE(PartnerBalances::stored(db(), PartnerKind::Supplier, m_supplier), Money(-30));
    QCOMPARE(PartnerBalances::stored(db(), PartnerKind::Customer, m_customer), Money(150));
    // Recomputing from the rows must give the same figures, so any carried rows have to stand
    // exactly for the documents they replace.
    PartnerBalances::recomputeAll(db());
    QCOMPARE(PartnerBalances::stored(db(), PartnerKind::Supplier, m_supplier), Money(-30));
    QCOMPARE(PartnerBalances::stored(db(), PartnerKind::Customer, m_customer), Money(150));
}

void TestYearEndClosing::periods_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("text");
    // A past year runs to 31 December; the current year stops at Today.
    QTest::newRow("a past year") << 2023 << QStringLiteral("2023-01-01至2023-12-31");
    QTest::newRow("the current year, up to today") << 2024 << QStringLiteral("2024-01-01至2024-02-10");
}

void TestYearEndClosing::periods()
{
    QFETCH(int, year);
    QFETCH(QString, text);
    QCOMPARE(YearEndClosing::period(year, Today).text(), text);
}

void TestYearEndClosing::closingOf2023()
{
    // The balances the closing must carry forward.
    checkBalancesKept();
    // Snapshot of the stock and goods rows, which the closing must leave as they are.
    const QStringList stock = tableRows(db(), {QStringLiteral("kc"), QStringLiteral("spxx")});

    QCOMPARE(close(2023), YearEndClosing::Outcome::Closed);

    const QString remark = QStringLiteral("2023-01-01至2023-12-31年结算");
    // The supplier's 2023 rows fold into one carried payment on the last day of the year: 150 paid
    // on account against 200 unpaid gives -50. The 2024 payment stays untouched, so the balance is
    // still -50 + 20 = -30.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT id, fkje, fkrq, fkfs, jbr, bz, czy FROM ghsfk ORDER BY id")),
             (QStringList{QStringLiteral("GF231231010001|-50|2023-12-31||4|") + remark + QStringLiteral("|admin"),
                          QStringLiteral("GF240105010001|20|2024-01-05|现金|4||admin")}));
    // The customer's carried receipt is 50 received on account minus 200 unpaid, giving -150.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT id, fkje, fkrq, fkfs, jbr, bz FROM khfk")),
             QStringList{QStringLiteral("KF231231010000|-150|2023-12-31||4|") + remark});
    checkBalancesKept();

    // The year's documents, journals and cash movements are gone; the held
    // sale and the later receipt stay.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT id FROM jhd")), QStringList{QStringLiteral("CJ240301010001")});
    QCOMPARE(count(db(), QStringLiteral("jhsp")), 0);
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT id FROM lsxsd")), QStringList{QStringLiteral("XS231230020001")});
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT xsid FROM lsxssp")), QStringList{QStringLiteral("XS231230020001")});
    for (const char *table : {"bsd", "bssp", "tempxsph", "tempyyfx", "xjyh", "ckjth"})
        QVERIFY2(count(db(), QString::fromLatin1(table)) == 0, table);
    // Only the 2023 stock-journal month is removed.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT rq FROM kcjs")), QStringList{QStringLiteral("2024-03")});

    // The 2023 asset movement is replaced by one closing row for 800, and the opening amount qcje
    // takes the accumulated 800.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT rq, bz, je, jbr, lx FROM zcmx")),
             QStringList{QStringLiteral("2023-12-31|") + remark + QStringLiteral("|800||年结算")});
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT qcje, ljje FROM gdzc")), QStringList{QStringLiteral("800|800")});
    QCOMPARE(tableRows(db(), {QStringLiteral("kc"), QStringLiteral("spxx")}), stock);

    // The year record holds counts and totals of the closed year: one receipt of 50 units for 500,
    // no returns, one sale of 3 units for 300 (the held sale is not counted), one loss report of
    // 20 and a byds of 0.
    QSqlQuery nj = db().exec(QStringLiteral("SELECT jsrq, cgds, cgje, cgsl, cgthje, xsds, xssl, xsje, bsds, bsje, byds "
                                            "FROM nj WHERE nf = '2023'"));
    QVERIFY(nj.next());
    QCOMPARE(nj.value(0).toString(), QStringLiteral("2024-02-10"));
    const QList<Money> figures{Money(1), Money(500), Money(50), Money(0), Money(1), Money(3), Money(300), Money(1),
                               Money(20), Money(0)};
    for (int i = 0; i < figures.size(); ++i)
        QCOMPARE(Money::fromVariant(nj.value(i + 1)), figures[i]);

    // A second closing of the year is refused and changes nothing.
    const QStringList after = allRows(db());
    // The refusal message names the year.
    QCOMPARE(close(2023), YearEndClosing::Outcome::AlreadyClosed);
    QCOMPARE(YearEndClosing::alreadyClosed(2023), QStringLiteral("2023年已经结算过了，不能重复结算！"));
    QCOMPARE(allRows(db()), after);
}

void TestYearEndClosing::closingTheCurrentYear()
{
    // Closing the current year covers 2024-01-01 to Today.
    QCOMPARE(close(2024), YearEndClosing::Outcome::Closed);
    // The payment of 2024-01-05 is folded into a row of today's number.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT id, fkje, fkrq, bz FROM ghsfk WHERE fkrq >= '2024-01-01'")),
             QStringList{QStringLiteral("GF240210010001|20|2024-02-10|2024-01-01至2024-02-10年结算")});
    QCOMPARE(count(db(), QStringLiteral("khfk")), 1); // the 2023 receipt only
    // The receipt dated after Today and the 2023 receipt both lie outside the period and stay.
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM jhd WHERE id = 'CJ240301010001'")).toInt(), 1);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM jhd WHERE id = 'CJ230310010001'")).toInt(), 1);
    // Neither stock-journal month falls inside the period.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT rq FROM kcjs ORDER BY rq")),
             (QStringList{QStringLiteral("2023-03"), QStringLiteral("2024-03")}));
    // qcje still ends equal to ljje, although no asset movement lies in 2024.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT qcje, ljje FROM gdzc")), QStringList{QStringLiteral("800|800")});
    checkBalancesKept();
}

void TestYearEndClosing::nothingChanges_data()
{
    QTest::addColumn<QString>("cause");
    QTest::newRow("answer No") << QStringLiteral("no");
    QTest::newRow("failure after the carried rows") << QStringLiteral("failure");
}

void TestYearEndClosing::nothingChanges()
{
    QFETCH(QString, cause);
    // The receipts are deleted after the carried rows are written.
    if (cause == QLatin1String("failure"))
        forceFailure(db(), QStringLiteral("DELETE"), QStringLiteral("jhd"));
    const QStringList before = allRows(db());
    if (cause == QLatin1String("no")) {
        QCOMPARE(close(2023, false), YearEndClosing::Outcome::Declined);
    } else {
        // The closing reports the failure as an EngineError with this message.
        QCOMPARE(engineFailure([&] { close(2023); }), QStringLiteral("结算失败！"));
    }
    QCOMPARE(allRows(db()), before);
    // nj stays empty in both cases.
    QCOMPARE(count(db(), QStringLiteral("nj")), 0);
}

QTEST_GUILESS_MAIN(TestYearEndClosing)
#include "tst_yearendclosing.moc"

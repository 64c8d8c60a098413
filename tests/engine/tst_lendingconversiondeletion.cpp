/*
 * Converts the one fixture lending to a sale, deletes that sale, and checks that stock, lending
 * lines, balances and the goods total go back to what they were before the conversion. A
 * data-driven test changes the lending rows after the conversion and expects the deletion to fail
 * with LendingLedger::ConvertedSaleKept and to write nothing. init builds a fresh TestDb and a
 * OneLending dated today for each test function, and cleanup drops it, so no state crosses test
 * rows.
 */
#include "dbchecks.h"
#include "engine/accounts/documentdeletion.h"
#include "engine/sales/lendingconversionsave.h"
#include "engine/sales/lendingledger.h"
#include "engine/sales/salesdeletion.h"
#include "testdb.h"
#include "tst_onelending.h"

#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// Deleting a sale a lending was converted to: the exact inverse of the
// conversion (the lending line out again, the conversion row gone, the stock
// row only selling less), and the refusal when the line or the row is gone.
class TestLendingConversionDeletion : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void restoresTheLending();
    void refusedWhenTheLendingMoved_data();
    void refusedWhenTheLendingMoved();

private:
    Database &db() { return m_t->db(); }
    const Session &session() { return m_t->context().session(); }
    QString convert();
    QStringList rows(const QString &sql, const QVariantList &params = {}) { return queryRows(db(), sql, params); }

    std::unique_ptr<TestDb> m_t;
    OneLending m_f;
};

void TestLendingConversionDeletion::init()
{
    m_t = std::make_unique<TestDb>();
    m_f = OneLending::write(db(), QDate::currentDate());
}

void TestLendingConversionDeletion::cleanup() { m_t.reset(); }

// Converts 3 units at price 10 with 30 paid, so the payment covers the amount due, and the
// confirmation always answers yes. Returns an empty string when the save reports nothing saved,
// which the callers' QVERIFY rejects.
QString TestLendingConversionDeletion::convert()
{
    LendingConversion c;
    c.lineId = m_f.line;
    c.quantity = Money(3);
    c.date = m_f.day;
    c.handlerId = m_f.handler;
    c.handlerName = QStringLiteral("张三");
    c.price = Money(10);
    c.paid = Money(30);
    const LendingConversionResult r = LendingConversionSave::save(db(), session(), c, [] { return true; });
    return r.saved ? r.saleNumber : QString();
}

void TestLendingConversionDeletion::restoresTheLending()
{
    const QString stock = QStringLiteral("SELECT sl, cbj, xssl FROM kc WHERE spid = 'G'");
    const QString lending = QStringLiteral("SELECT jh, sl FROM jhgl ORDER BY id");
    const QString others = QStringLiteral("SELECT lwje FROM khxx UNION ALL SELECT zje FROM yhzh UNION ALL SELECT xss FROM ygxx");
    const QStringList before = rows(stock) + rows(lending) + rows(others) + rows(QStringLiteral("SELECT kc FROM spxx"));
    const QStringList figures = rows(QStringLiteral("SELECT xssl, xsje, xscb, xslr FROM tempyyfx"));
    const QString number = convert();
    QVERIFY(!number.isEmpty());
    // After the conversion the kc row reads sl 17, cbj 4, xssl 3, and the deletion must bring xssl
    // back down.
    QCOMPARE(rows(stock), QStringList{QStringLiteral("17|4|3")});

    SalesDeletion::removeSale(db(), session(), number, QStringLiteral("转错"));
    QCOMPARE(rows(stock) + rows(lending) + rows(others) + rows(QStringLiteral("SELECT kc FROM spxx")), before);
    QCOMPARE(rows(lending), QStringList{QStringLiteral("j|3")});
    // If the day's tempyyfx row was missing before, the conversion creates it and the deletion
    // only zeroes it, so an empty snapshot expects 0|0|0|0.
    QCOMPARE(rows(QStringLiteral("SELECT xssl, xsje, xscb, xslr FROM tempyyfx")),
             figures.isEmpty() ? QStringList{QStringLiteral("0|0|0|0")} : figures);
    // The deletion leaves an offsetting tempspbd row of -3 for G against the conversion's +3.
    QCOMPARE(rows(QStringLiteral("SELECT spid, xs FROM tempspbd WHERE xs < 0")), QStringList{QStringLiteral("G|-3")});
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM lsxsd")).toInt(), 0);
}

void TestLendingConversionDeletion::refusedWhenTheLendingMoved_data()
{
    QTest::addColumn<QString>("change");
    // Each change takes away what the deletion relies on: the 'h' conversion row, or the line
    // standing at 0.
    QTest::newRow("conversion row gone") << "DELETE FROM jhgl WHERE jh = 'h'";
    QTest::newRow("line no longer settled") << "UPDATE jhgl SET sl = 1 WHERE jh = 'j'";
}

void TestLendingConversionDeletion::refusedWhenTheLendingMoved()
{
    QFETCH(QString, change);
    const QString number = convert();
    QVERIFY(!number.isEmpty());
    db().exec(change);
    const QStringList before = allRows(db());
    QCOMPARE(engineFailure([&] { SalesDeletion::removeSale(db(), session(), number, QStringLiteral("x")); }),
             LendingLedger::ConvertedSaleKept);
    QCOMPARE(allRows(db()), before);
}

QTEST_GUILESS_MAIN(TestLendingConversionDeletion)
#include "tst_lendingconversiondeletion.moc"

#include "engine/db/database.h"
#include "engine/documents/journals.h"
#include "engine/reports/consistencycheck.h"
#include "engine/sales/salesdeletion.h"
#include "engine/shell/context.h"
#include "engine/shell/yearendclosing.h"
#include "dbchecks.h"
#include "shopday.h"
#include "testdb.h"

#include <QRegularExpression>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// The consistency check against a day of business through the saves: it
// finds nothing after the day, after a deletion and after the year-end
// closing, and it names the table, key, column and both values when one
// stored figure of each kind is changed behind the saves' back.
class TestConsistencyCheck : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void dayAddsUp();
    void changedFigureIsNamed_data();
    void changedFigureIsNamed();
    void deletionAndClosingAddUp();
    void costsFollowTheSaveOrder_data();
    void costsFollowTheSaveOrder();

private:
    QStringList found(const ConsistencyCheck::Snapshot &since)
    {
        QStringList out;
        for (const ConsistencyCheck::Difference &d : ConsistencyCheck::differences(m_t->db(), QDate::currentDate(), since))
            out << d.toString();
        return out;
    }

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<ShopDay> m_day;
    ConsistencyCheck::Snapshot m_opening;
    QString m_receipt;
    QString m_sale;
};

// A fresh day for every case: the mutations and the closing change it.
void TestConsistencyCheck::init()
{
    m_t = std::make_unique<TestDb>();
    m_day = std::make_unique<ShopDay>(m_t->db(), m_t->context().session());
    m_opening = ConsistencyCheck::snapshot(m_t->db());
    // A 20 @ 5 receives 10 @ 6: cost (100 + 60) / 30.
    m_receipt = m_day->receipt({{QStringLiteral("A"), Money(10), Money(6)}}, Money(40));
    m_day->purchaseReturn({{QStringLiteral("C"), Money(2), Money(2)}}, Money(4));
    m_sale = m_day->sale({{QStringLiteral("B"), Money(2), Money(10)}}, Money(15), true);
    m_day->customerReturn({{QStringLiteral("B"), Money(1), Money(10)}}, Money(10));
    const qint64 line = m_day->lend({{QStringLiteral("D"), Money(3), {}}});
    m_day->convertLending(line, Money(3), Money(9), Money(27));
    m_day->transfer({{QStringLiteral("A"), Money(4), {}}});
    m_day->loss({{QStringLiteral("E"), Money(1), {}}});
    m_day->split(QStringLiteral("B"), Money(1), {{QStringLiteral("C"), Money(2), Money(1)}});
    m_day->voucher(PartnerKind::Supplier, Money(20));
}

void TestConsistencyCheck::cleanup()
{
    m_day.reset();
    m_t.reset();
}

void TestConsistencyCheck::dayAddsUp()
{
    QCOMPARE(found(m_opening), QStringList());
    QCOMPARE(queryRows(m_t->db(), QStringLiteral("SELECT spid, ck, sl, cbj FROM kc WHERE spid IN ('A', 'D') ORDER BY spid, ck")),
             (QStringList{QStringLiteral("A|%1|26|5.3333").arg(m_day->w1()), QStringLiteral("A|%1|4|5.3333").arg(m_day->w2()),
                          QStringLiteral("D|%1|5|4").arg(m_day->w1())}));
}

void TestConsistencyCheck::changedFigureIsNamed_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("difference"); // with {receipt}, {supplier}, {w1}, {w2}, {month} and {B/w1} (its kc id)
    QTest::newRow("stock row quantity") << "UPDATE kc SET sl = sl + 1 WHERE spid = 'D'"
                                        << "kc D/{w1} sl: stored 6, computed 5";
    QTest::newRow("moving-average cost") << "UPDATE kc SET cbj = 5 WHERE spid = 'A'"
                                         << "kc A/{w1} cbj: stored 5, computed 5.3333";
    QTest::newRow("cost of a row only sold from") << "UPDATE kc SET cbj = 7 WHERE spid = 'E'"
                                                  << "kc E/{w1} cbj: stored 7, computed 6";
    // B: sold 2 and 1 returned.
    QTest::newRow("stock row's quantity sold") << "UPDATE kc SET ljxssl = ljxssl + 1 WHERE ljxssl <> 0 AND spid = 'B'"
                                               << "kc {B/w1} ljxssl: stored 2, computed 1";
    QTest::newRow("line journal") << "UPDATE tempxsph SET sl = 9 WHERE bz = 'cj'"
                                  << "tempxsph cj/{receipt}/A sl: stored 9, computed 10";
    QTest::newRow("goods a supplier delivered") << "UPDATE ghsspxz SET jh = 0 WHERE spid = 'A'"
                                                << "ghssp {supplier}/A jh: stored 0, computed 1";
    QTest::newRow("goods a supplier took back") << "DELETE FROM ghsspxz WHERE spid = 'C'"
                                                << "ghssp {supplier}/C th: stored 0, computed 1";
    QTest::newRow("day figures against the month's") << "UPDATE tempyyfx SET xsje = xsje + 1"
                                                     << "tempyyfx all days xsje: stored 33, computed 32";
    QTest::newRow("month figures against the day's") << "UPDATE kcjs SET cgje = cgje - 1 WHERE cgje <> 0"
                                                     << "tempyyfx all days cgje: stored 56, computed 55";
    QTest::newRow("day quantities against the journal") << "UPDATE tempxsph SET sl = sl + 1 WHERE bz = 'xs' AND spid = 'B'"
                                                        << "tempyyfx all days xssl: stored 4, computed 5";
    QTest::newRow("sales cost against the journal") << "UPDATE tempxsph SET lr = lr + 1 WHERE bz = 'xs' AND spid = 'B'"
                                                    << "tempyyfx all days xscb: stored 15, computed 14";
    QTest::newRow("month's stock") << "UPDATE kcjs SET zje = zje + 1 WHERE sl > 10"
                                   << "kcjs {month}/{w1} zje: stored 218.666, computed 217.666";
    // Every warehouse's row of the month is compared, not the first alone.
    QTest::newRow("month's stock of the second warehouse") << "UPDATE kcjs SET sl = sl + 1 WHERE sl < 10"
                                                           << "kcjs {month}/{w2} sl: stored 5, computed 4";
    QTest::newRow("account") << "UPDATE yhzh SET zje = zje + 1 WHERE kmmc = '工行'"
                             << "yhzh 工行 zje: stored -23, computed -24";
    // A held sale's header (no customer, nothing received) over no line.
    QTest::newRow("held sale without lines")
        << "INSERT INTO lsxsd (id, xsrq, czy) VALUES ('XS240501010009', '2024-05-01', 'admin')"
        << "lsxsd XS240501010009 lsxssp: stored held sale without lines, computed no held sale";
}

void TestConsistencyCheck::changedFigureIsNamed()
{
    QFETCH(QString, change);
    QFETCH(QString, difference);
    m_t->db().exec(change);
    const QString expected = QString(difference)
                                 .replace(QStringLiteral("{receipt}"), m_receipt)
                                 .replace(QStringLiteral("{supplier}"), QString::number(m_day->supplier()))
                                 .replace(QStringLiteral("{w1}"), QString::number(m_day->w1()))
                                 .replace(QStringLiteral("{w2}"), QString::number(m_day->w2()))
                                 .replace(QStringLiteral("{month}"), QDate::currentDate().toString(QStringLiteral("yyyy-MM")))
                                 .replace(QStringLiteral("{B/w1}"),
                                          m_t->db()
                                              .scalar(QStringLiteral("SELECT id FROM kc WHERE spid = 'B' AND ck = ?"),
                                                      {m_day->w1()})
                                              .toString());
    const QStringList differences = found(m_opening);
    QVERIFY2(differences.contains(expected), qPrintable(differences.join(u'\n')));
}

void TestConsistencyCheck::deletionAndClosingAddUp()
{
    // The deletion gives the sold goods back: the stock rows follow the
    // removed lines, and no cost is replayed across it.
    const ConsistencyCheck::Snapshot beforeDeletion = ConsistencyCheck::snapshot(m_t->db());
    SalesDeletion::removeSale(m_t->db(), m_t->context().session(), m_sale, QStringLiteral("录错"));
    QCOMPARE(found(beforeDeletion), QStringList());
    QCOMPARE(found(m_opening), QStringList());

    // The closing removes the year's documents and journals and keeps the
    // stock rows and balances.
    const ConsistencyCheck::Snapshot beforeClosing = ConsistencyCheck::snapshot(m_t->db());
    const QStringList kept = queryRows(m_t->db(), QStringLiteral("SELECT spid, ck, sl, cbj FROM kc ORDER BY spid, ck"))
                             + queryRows(m_t->db(), QStringLiteral("SELECT kmmc, zje FROM yhzh ORDER BY kmmc"));
    const QDate today = QDate::currentDate();
    QCOMPARE(YearEndClosing::close(m_t->db(), m_t->context().session(), today.year(), today, [] { return true; }),
             YearEndClosing::Outcome::Closed);
    QCOMPARE(m_t->db().scalar(QStringLiteral("SELECT count(*) FROM xjyh")).toInt(), 0);
    QCOMPARE(found(beforeClosing), QStringList());
    QCOMPARE(queryRows(m_t->db(), QStringLiteral("SELECT spid, ck, sl, cbj FROM kc ORDER BY spid, ck"))
                 + queryRows(m_t->db(), QStringLiteral("SELECT kmmc, zje FROM yhzh ORDER BY kmmc")),
             kept);
    // A balance changed after the closing is still found.
    m_t->db().exec(QStringLiteral("UPDATE yhzh SET zje = zje + 1 WHERE kmmc = '工行'"));
    const QStringList afterClosing = found(beforeClosing);
    QVERIFY2(afterClosing.contains(QStringLiteral("yhzh 工行 zje: stored -38, computed -39")), qPrintable(afterClosing.join(u'\n')));
}

void TestConsistencyCheck::costsFollowTheSaveOrder_data()
{
    // Each save: "sale W 11", "transfer W 11" (一号仓 to 二号仓) or
    // "receipt W 10@11 1" (into warehouse 1 or 2).
    QTest::addColumn<QStringList>("saves");
    QTest::addColumn<int>("warehouse"); // the row of W checked
    QTest::addColumn<QString>("row");   // its "sl|cbj" afterwards

    // W 矿泉水: 21 at 4.7619 in 一号仓, 1 at 1.00 in 二号仓. A receipt averages
    // with what the row holds when it is saved: 10 at 4.7619 and 10 at 11.
    QTest::newRow("a sale, then a receipt")
        << QStringList{QStringLiteral("sale W 11"), QStringLiteral("receipt W 10@11 1")} << 1
        << QStringLiteral("20|7.881");
    QTest::newRow("a transfer out, then a receipt")
        << QStringList{QStringLiteral("transfer W 11"), QStringLiteral("receipt W 10@11 1")} << 1
        << QStringLiteral("20|7.881");
    // 2 at 1.25, then 1 at 4.7619 comes in; the other way round the cost
    // would round through 2.881 to 2.4207. The receipt's line stands above
    // the transfer's in a table numbering its lines apart.
    QTest::newRow("a receipt, then a transfer in")
        << QStringList{QStringLiteral("receipt A 2@5 1"), QStringLiteral("receipt W 1@1.5 2"),
                       QStringLiteral("transfer W 1")}
        << 2 << QStringLiteral("3|2.4206");
}

// The cost is replayed over every movement since the snapshot in the order
// of the saves: a right cost is no difference, and a cost raised by 0.01
// behind the saves' back is one.
void TestConsistencyCheck::costsFollowTheSaveOrder()
{
    QFETCH(QStringList, saves);
    QFETCH(int, warehouse);
    QFETCH(QString, row);
    Database &db = m_t->db();
    db.exec(QStringLiteral("INSERT INTO spxx (id, spmc, dw, kc, jj, sj) VALUES ('W', '矿泉水', '瓶', 22, 3, 6)"));
    db.exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj) VALUES ('W', ?, 21, 4.7619)"), {m_day->w1()});
    db.exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj) VALUES ('W', ?, 1, 1)"), {m_day->w2()});
    MonthlyStock monthly(db);
    monthly.record(QDate::currentDate(), m_day->w1(), {Quantity(21), Money::of("99.9999")});
    monthly.record(QDate::currentDate(), m_day->w2(), {Quantity(1), Money(1)});
    const ConsistencyCheck::Snapshot since = ConsistencyCheck::snapshot(db);
    for (const QString &save : std::as_const(saves)) {
        const QStringList words = save.split(u' ');
        const QString goods = words.value(1);
        const QStringList figures = words.value(2).split(u'@');
        const Quantity quantity = Money::of(figures.value(0).toUtf8().constData());
        if (words[0] == QLatin1String("sale")) {
            m_day->sale({{goods, quantity, Money(6)}}, quantity * Money(6));
        } else if (words[0] == QLatin1String("transfer")) {
            m_day->transfer({{goods, quantity, {}}});
        } else {
            const Money price = Money::of(figures.value(1).toUtf8().constData());
            const int into = words.value(3) == QLatin1String("2") ? m_day->w2() : 0;
            m_day->receipt({{goods, quantity, price}}, quantity * price, into);
        }
    }
    const int ck = warehouse == 1 ? m_day->w1() : m_day->w2();
    QCOMPARE(queryRows(db, QStringLiteral("SELECT sl, cbj FROM kc WHERE spid = 'W' AND ck = ?"), {ck}),
             QStringList{row});
    QCOMPARE(found(since), QStringList());

    db.exec(QStringLiteral("UPDATE kc SET cbj = cbj + 0.01 WHERE spid = 'W' AND ck = ?"), {ck});
    const QString cost = row.section(u'|', 1);
    const QString raised = (Money::of(cost.toUtf8().constData()) + Money::of("0.01")).toPlain();
    QCOMPARE(found(since).filter(QRegularExpression(QStringLiteral("^kc .* cbj:"))),
             QStringList{QStringLiteral("kc W/%1 cbj: stored %2, computed %3").arg(ck).arg(raised, cost)});
}

QTEST_GUILESS_MAIN(TestConsistencyCheck)
#include "tst_consistencycheck.moc"

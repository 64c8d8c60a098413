#include "engine/db/database.h"
#include "engine/reports/singlegoods.h"
#include "testdb.h"

#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

const QDate Today(2024, 3, 15);

// "quantity|amount|share of all: quantity, amount|share of the category:
// quantity, amount|profit|margin|cost", each as "0.00".
QString row(const SingleGoodsFigures &f)
{
    QStringList out;
    for (Money m : {f.quantity, f.amount, f.quantityShare, f.amountShare, f.categoryQuantityShare,
                    f.categoryAmountShare, f.profit, f.profitRate, f.cost})
        out << m.toString();
    return out.join(QLatin1Char('|'));
}

} // namespace

// The single-goods analysis: the figures of one goods for the year, the
// month and the day, its shares of all goods and of its category over the
// same period, profit and cost at its first stock row's cost price, and the
// chart's quantities by day and by month.
class TestSingleGoodsAnalysis : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void table_data();
    void table();
    void chartSeries();

private:
    Database &db() { return m_t->db(); }
    void sale(const QDate &day, const QString &goods, int quantity, int amount, qint64 customer = 1, int paid = 1);
    void customerReturn(const QDate &day, const QString &goods, int quantity, int amount);

    std::unique_ptr<TestDb> m_t;
    int m_next = 0;
};

void TestSingleGoodsAnalysis::sale(const QDate &day, const QString &goods, int quantity, int amount,
                                   qint64 customer, int paid)
{
    const QString number = QStringLiteral("XS%1%2").arg(day.toString(QStringLiteral("yyMMdd"))).arg(++m_next, 7, 10,
                                                                                                    QLatin1Char('0'));
    db().exec(QStringLiteral("INSERT INTO lsxsd (id, kh, ck, xsrq, yfje, sfje, jbr, bz, czy) "
                             "VALUES (?, ?, 1, ?, ?, ?, 1, '', 'admin')"),
              {number, customer, day.toString(Qt::ISODate), amount, paid});
    db().exec(QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zhje, dzl, czy, zje) VALUES (?, ?, 0, ?, ?, 1, 'admin', ?)"),
              {number, goods, quantity, amount, amount});
    db().exec(QStringLiteral("INSERT INTO tempxsph (bz, djh, kdrq, spid, sl, zje, lr) VALUES ('xs', ?, ?, ?, ?, ?, 0)"),
              {number, day.toString(Qt::ISODate), goods, quantity, amount});
}

void TestSingleGoodsAnalysis::customerReturn(const QDate &day, const QString &goods, int quantity, int amount)
{
    const QString number = QStringLiteral("XT%1").arg(++m_next, 7, 10, QLatin1Char('0'));
    db().exec(QStringLiteral("INSERT INTO xsthd (id, kh, ck, xsrq, yfje, sfje, jbr, bz, czy) "
                             "VALUES (?, 1, 1, ?, ?, ?, 1, '', 'admin')"),
              {number, day.toString(Qt::ISODate), -amount, -amount});
    db().exec(QStringLiteral("INSERT INTO xsthsp (xsid, spid, dj, sl, zhje, dzl, czy, zje) VALUES (?, ?, 0, ?, ?, 1, 'admin', ?)"),
              {number, goods, quantity, amount, amount});
    db().exec(QStringLiteral("INSERT INTO tempxsph (bz, djh, kdrq, spid, sl, zje, lr) VALUES ('xt', ?, ?, ?, ?, ?, 0)"),
              {number, day.toString(Qt::ISODate), goods, -quantity, -amount});
}

// X and Y of category 1, Z of category 2, W never sold:
//   X: January 5 for 50 and 1 back for 10, this month 3 for 30 (D−5) and
//      2 for 20 today; a held sale of 3 today; a line under no header;
//      stock rows at cost 6 (first) and 9;
//   Y: 10 for 100 (D−3) and 2 for 20 today, no stock row;
//   Z: 3 for 30 (D−2); W: a stock row at cost 5, no sale.
void TestSingleGoodsAnalysis::init()
{
    m_t = std::make_unique<TestDb>();
    db().exec(QStringLiteral("INSERT INTO spxx (id, lbid, spmc) VALUES ('X', 1, 'x'), ('Y', 1, 'y'), ('Z', 2, 'z'), "
                             "('W', 1, 'w')"));
    db().exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj, xssl) VALUES ('X', 1, 10, 6, 0)"));
    db().exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj, xssl) VALUES ('X', 2, 10, 9, 0)"));
    db().exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj, xssl) VALUES ('W', 1, 10, 5, 0)"));
    sale(QDate(2024, 1, 10), QStringLiteral("X"), 5, 50);
    customerReturn(QDate(2024, 1, 12), QStringLiteral("X"), 1, 10);
    sale(Today.addDays(-5), QStringLiteral("X"), 3, 30);
    sale(Today, QStringLiteral("X"), 2, 20);
    sale(Today.addDays(-3), QStringLiteral("Y"), 10, 100);
    sale(Today, QStringLiteral("Y"), 2, 20);
    sale(Today.addDays(-2), QStringLiteral("Z"), 3, 30);
    sale(QDate(2023, 12, 31), QStringLiteral("X"), 7, 70);
    // A held point-of-sale sale (no customer, nothing received) is no sale.
    db().exec(QStringLiteral("INSERT INTO lsxsd (id, kh, ck, xsrq, yfje, sfje, jbr, bz, czy) "
                             "VALUES ('XS2403150019999', 0, 1, ?, 30, 0, 1, '', 'admin')"),
              {Today.toString(Qt::ISODate)});
    db().exec(QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zhje, dzl, czy, zje) "
                             "VALUES ('XS2403150019999', 'X', 10, 3, 30, 1, 'admin', 30)"));
    // A pending line: no header carries its number.
    db().exec(QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zhje, dzl, czy, zje) "
                             "VALUES ('XS2403150019998', 'X', 10, 4, 40, 1, 'admin', 40)"));
}

void TestSingleGoodsAnalysis::cleanup() { m_t.reset(); }

void TestSingleGoodsAnalysis::table_data()
{
    QTest::addColumn<QString>("goods");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("day");

    // Year: X 9 for 90 of all 24 for 240 and of category 21 for 210.
    // Month: X 5 for 50 of all 20 for 200 and category 17 for 170.
    // Today: X 2 for 20 of all and category 4 for 40.
    QTest::newRow("sales and returns at the first stock row's cost")
        << "X" << "9.00|90.00|37.50|37.50|42.86|42.86|36.00|40.00|54.00"
        << "5.00|50.00|25.00|25.00|29.41|29.41|20.00|40.00|30.00"
        << "2.00|20.00|50.00|50.00|50.00|50.00|8.00|40.00|12.00";
    QTest::newRow("no stock row: no cost")
        << "Y" << "12.00|120.00|50.00|50.00|57.14|57.14|120.00|100.00|0.00"
        << "12.00|120.00|60.00|60.00|70.59|70.59|120.00|100.00|0.00"
        << "2.00|20.00|50.00|50.00|50.00|50.00|20.00|100.00|0.00";
    const QString none = QStringLiteral("0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00");
    QTest::newRow("no sale this year") << "W" << none << none << none;
    QTest::newRow("a goods that is gone") << "V" << none << none << none;
}

void TestSingleGoodsAnalysis::table()
{
    QFETCH(QString, goods);
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(QString, day);
    const SingleGoodsTable t = SingleGoodsAnalysis::table(db(), goods, Today);
    QCOMPARE(row(t.year), year);
    QCOMPARE(row(t.month), month);
    QCOMPARE(row(t.day), day);
}

void TestSingleGoodsAnalysis::chartSeries()
{
    const auto text = [](const QList<DatedQuantity> &points) {
        QStringList out;
        for (const DatedQuantity &p : points)
            out << p.label + QLatin1Char('=') + p.quantity.toString(0);
        return out;
    };
    QCOMPARE(text(SingleGoodsAnalysis::byDay(db(), QStringLiteral(" X "), {QDate(2024, 1, 1), Today})),
             (QStringList{"2024-01-10=5", "2024-01-12=-1", "2024-03-10=3", "2024-03-15=2"}));
    QCOMPARE(text(SingleGoodsAnalysis::byMonth(db(), QStringLiteral("X"), 2023, 12, 2024, 3)),
             (QStringList{"2023-12=7", "2024-01=4", "2024-03=5"}));
    QCOMPARE(text(SingleGoodsAnalysis::byMonth(db(), QStringLiteral("X"), 2024, 2, 2024, 2)), QStringList{});
}

QTEST_GUILESS_MAIN(TestSingleGoodsAnalysis)
#include "tst_singlegoodsanalysis.moc"

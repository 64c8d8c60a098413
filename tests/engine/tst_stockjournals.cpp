/*
 * Tests the journals a document save writes: the monthly stock row in kcjs, the day's row in
 * tempyyfx, the line journal tempxsph and the movement journal tempspbd. The receipt helper books
 * a purchase as a save does, inside one Transaction. StockRows takes in the goods, then
 * MonthlyStock records the stock change and the purchase figures, and DailySummary records the
 * figures. The month tests feed a parsed list of receipts through it and read kcjs in month and
 * warehouse order. The journal tests append one entry and read each column back.
 */
#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/documents/journals.h"
#include "engine/stock/stockrows.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QSqlQuery>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// Registered so a QTest data column can hold the journal kind.
Q_DECLARE_METATYPE(lcjxc::JournalKind)

// The journals a document save feeds: the monthly stock row of `kcjs`, the
// day's row of `tempyyfx`, the line journal and the movement journal.
class TestStockJournals : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void monthlyRows_data();
    void monthlyRows();
    void dailyRowOfTheDocumentDate();
    void lineAndMovementJournals_data();
    void lineAndMovementJournals();

private:
    // A receipt as the save books it: stock rows, then the month and the day.
    void receipt(const QDate &date, int warehouse, const QString &goods, Quantity quantity, Money price);
    std::unique_ptr<TestDb> m_t;
    Database &db() { return m_t->db(); }
    // Warehouse ids from addWarehouse in init; the month data rows call them a and b.
    int m_a = 0;
    int m_b = 0;
};

void TestStockJournals::init()
{
    m_t = std::make_unique<TestDb>();
    addGoods(db(), QStringLiteral("G1"));
    addGoods(db(), QStringLiteral("G2"));
    m_a = addWarehouse(db(), QStringLiteral("一号库"));
    m_b = addWarehouse(db(), QStringLiteral("二号库"));
}

void TestStockJournals::cleanup() { m_t.reset(); }

void TestStockJournals::receipt(const QDate &date, int warehouse, const QString &goods, Quantity quantity, Money price)
{
    // One transaction spans the stock rows and both records, and commit is the last step.
    Transaction tx(db());
    // amount is quantity times price, so 4@10 gives 40.
    const Money amount = quantity * price;
    StockRows rows(db());
    // The row is read before receive changes it, because WarehouseStock::change needs both states;
    // the optional is empty when the goods have no row in that warehouse yet.
    const std::optional<StockRow> before = rows.find(goods, warehouse);
    const StockRow after = rows.receive(goods, warehouse, quantity, price, amount);
    BusinessFigures figures;
    figures.purchasedQuantity = quantity;
    figures.purchasedAmount = amount;
    // The month row gets the stock change and the figures; the day row gets only the figures.
    MonthlyStock(db()).record(date, warehouse, WarehouseStock::change(before, after), figures);
    DailySummary(db()).record(date, QStringLiteral("admin"), figures);
    tx.commit();
}

void TestStockJournals::monthlyRows_data()
{
    // receipts: "yyyy-MM-dd|warehouse a/b|goods|quantity@price" separated by ";"
    // expected: "month|warehouse|sl|zje|cgsl|cgje" separated by ";", in
    // month and warehouse order.
    QTest::addColumn<QString>("receipts");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first receipt of the month creates the row")
        << "2024-03-05|a|G1|4@10" << "2024-03|a|4|40|4|40";
    QTest::newRow("second receipt adds its change and its figures")
        << "2024-03-05|a|G1|4@10;2024-03-20|a|G2|2@5.5" << "2024-03|a|6|51|6|51";
    // Stock value adds the amounts: 4@10 is 40 and 6@20 is 120, giving sl 10 and zje 160.
    QTest::newRow("same goods averaged in the stock value")
        << "2024-03-05|a|G1|4@10;2024-03-06|a|G1|6@20" << "2024-03|a|10|160|10|160";
    QTest::newRow("warehouses keep their own rows")
        << "2024-03-05|a|G1|4@10;2024-03-05|b|G1|1@3" << "2024-03|a|4|40|4|40;2024-03|b|1|3|1|3";
    // March's row is made after April's receipt, so its sl 5 and zje 50 start from the 4 already
    // in stock plus its own 1, while cgsl and cgje hold only its own 1 and 10.
    QTest::newRow("the first receipt of a month takes the warehouse's stock")
        << "2024-04-01|a|G1|4@10;2024-03-31|a|G1|1@10" << "2024-03|a|5|50|1|10;2024-04|a|4|40|4|40";
    // April's row starts from the 4 in stock and reaches 6; the back-dated receipt then adds 1 to
    // March only, giving 5, and April keeps 6.
    QTest::newRow("a receipt dated back adds its change to its own month")
        << "2024-03-05|a|G1|4@10;2024-04-01|a|G1|2@10;2024-03-31|a|G1|1@10"
        << "2024-03|a|5|50|5|50;2024-04|a|6|60|2|20";
    // 0.25@8 is 2 and 0.5@2 is 1, giving sl 0.75 and zje 3.
    QTest::newRow("fractional quantities") << "2024-03-05|a|G1|0.25@8;2024-03-06|a|G1|0.5@2"
                                           << "2024-03|a|0.75|3|0.75|3";
}

void TestStockJournals::monthlyRows()
{
    QFETCH(QString, receipts);
    QFETCH(QString, expected);
    // Each receipt is "date|warehouse|goods|quantity@price", booked in the order given.
    for (const QString &r : receipts.split(u';')) {
        const QStringList p = r.split(u'|');
        const QStringList qp = p[3].split(u'@');
        receipt(QDate::fromString(p[0], Qt::ISODate), p[1] == QLatin1String("a") ? m_a : m_b, p[2],
                *Money::parse(qp[0]), *Money::parse(qp[1]));
    }
    QSqlQuery q = db().exec(QStringLiteral("SELECT rq, ck, sl, zje, cgsl, cgje, xssl, xsje, xslr, xscb FROM kcjs ORDER BY rq, ck"));
    for (const QString &e : expected.split(u';')) {
        const QStringList p = e.split(u'|');
        QVERIFY2(q.next(), qPrintable(e));
        QCOMPARE(q.value(0).toString(), p[0]);
        QCOMPARE(q.value(1).toInt(), p[1] == QLatin1String("a") ? m_a : m_b);
        // Columns 2 to 5 are sl, zje, cgsl and cgje, in the same order as the expected text.
        for (int i = 2; i < 6; ++i)
            QCOMPARE(Money::fromVariant(q.value(i)), *Money::parse(p[i]));
        // The sales columns stay zero, since only receipts are booked.
        for (int i = 6; i < 10; ++i)
            QCOMPARE(Money::fromVariant(q.value(i)), Money());
    }
    // No rows beyond the expected ones.
    QVERIFY(!q.next());
}

void TestStockJournals::dailyRowOfTheDocumentDate()
{
    const QDate today = QDate::currentDate();
    const QDate yesterday = today.addDays(-1);
    // The login has made today's row already, as another operator.
    DailySummary(db()).ensureDay(today, QStringLiteral("clerk"));
    // A second ensureDay for the same date leaves the row under clerk, as the read below shows.
    DailySummary(db()).ensureDay(today, QStringLiteral("admin"));
    receipt(today, m_a, QStringLiteral("G1"), 2, 5);
    // Receipts dated yesterday make a new row for that date under admin.
    receipt(yesterday, m_a, QStringLiteral("G1"), 3, 4);
    receipt(yesterday, m_a, QStringLiteral("G2"), m("0.5"), 2);

    QSqlQuery q = db().exec(QStringLiteral("SELECT rq, czy, cgsl, cgje FROM tempyyfx ORDER BY rq"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), yesterday.toString(Qt::ISODate));
    QCOMPARE(q.value(1).toString(), QStringLiteral("admin"));
    // Yesterday's receipts add up: sl 3 + 0.5 = 3.5, and amounts 12 + 1 = 13.
    QCOMPARE(Money::fromVariant(q.value(2)), m("3.5"));
    QCOMPARE(Money::fromVariant(q.value(3)), Money(13));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), today.toString(Qt::ISODate));
    // Today's row keeps clerk, the operator who made it, even though receipt records as admin.
    QCOMPARE(q.value(1).toString(), QStringLiteral("clerk"));
    QCOMPARE(Money::fromVariant(q.value(2)), Quantity(2));
    QCOMPARE(Money::fromVariant(q.value(3)), Money(10));
    QVERIFY(!q.next());

    // Sales figures add to their own columns.
    BusinessFigures sale;
    sale.soldQuantity = 1;
    sale.salesAmount = 9;
    sale.salesCost = 5;
    sale.salesProfit = 4;
    // The sales go into today's row, which keeps cgsl at 2.
    DailySummary(db()).record(today, QStringLiteral("admin"), sale);
    q = db().exec(QStringLiteral("SELECT cgsl, xssl, xsje, xscb, xslr FROM tempyyfx WHERE rq = ?"), {today});
    QVERIFY(q.next());
    QCOMPARE(Money::fromVariant(q.value(0)), Quantity(2));
    QCOMPARE(Money::fromVariant(q.value(1)), Quantity(1));
    QCOMPARE(Money::fromVariant(q.value(2)), Money(9));
    QCOMPARE(Money::fromVariant(q.value(3)), Money(5));
    QCOMPARE(Money::fromVariant(q.value(4)), Money(4));
}

void TestStockJournals::lineAndMovementJournals_data()
{
    QTest::addColumn<JournalKind>("kind");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("sign");
    // The code is expected in bz, the sign multiplies quantity and amount, and the named movement
    // column receives the quantity.
    QTest::newRow("purchase") << JournalKind::Purchase << "cj" << "cg" << 1;
    QTest::newRow("purchase return") << JournalKind::PurchaseReturn << "ct" << "ct" << -1;
    QTest::newRow("sale") << JournalKind::Sale << "xs" << "xs" << 1;
    QTest::newRow("customer return") << JournalKind::CustomerReturn << "xt" << "xt" << -1;
}

void TestStockJournals::lineAndMovementJournals()
{
    QFETCH(JournalKind, kind);
    QFETCH(QString, code);
    QFETCH(QString, column);
    QFETCH(int, sign);
    LineJournalEntry e;
    e.kind = kind;
    // Blanks around the number, handler and partner are dropped on append, as the reads below
    // expect.
    e.number = QStringLiteral(" CJ240105010001 ");
    e.date = QDate(2024, 1, 5);
    e.goodsId = QStringLiteral("G1");
    e.goodsName = QStringLiteral("商品G1");
    e.pinyin = QStringLiteral("SPG1");
    e.unit = QStringLiteral("个");
    e.model = QStringLiteral("大");
    e.colour = QStringLiteral("红");
    e.price = m("2.5");
    e.quantity = m("1.5") * sign; // returns carry negative quantity and amount
    e.amount = m("3.75") * sign;
    e.profit = m("0.5");
    e.handlerName = QStringLiteral("张三 ");
    e.operatorName = QStringLiteral("admin");
    e.warehouseName = QStringLiteral("一号库");
    e.partnerName = QStringLiteral(" 供货商甲");
    LineJournal(db()).append(e);
    // The movement journal gets a positive 1.5 for every kind; the kind picks the column.
    MovementJournal(db()).append(QStringLiteral("G1"), QStringLiteral("商品G1"), kind, m("1.5"), QStringLiteral("admin"),
                                 QDate(2024, 1, 5));

    QSqlQuery q = db().exec(QStringLiteral("SELECT bz, djh, kdrq, spid, spmc, jm, dw, dj, sl, zje, lr, jbr, czy, ck, ywf, ggxh, ys "
                                           "FROM tempxsph"));
    QVERIFY(q.next());
    // The first seven columns are compared as text: the kind's code, the trimmed number, the ISO
    // date, goods id, name, jm and unit.
    const QStringList texts{code, "CJ240105010001", "2024-01-05", "G1", "商品G1", "SPG1", "个"};
    for (int i = 0; i < texts.size(); ++i)
        QCOMPARE(q.value(i).toString(), texts[i]);
    QCOMPARE(Money::fromVariant(q.value(7)), m("2.5"));
    QCOMPARE(Money::fromVariant(q.value(8)), m("1.5") * sign);
    QCOMPARE(Money::fromVariant(q.value(9)), m("3.75") * sign);
    QCOMPARE(Money::fromVariant(q.value(10)), m("0.5"));
    // Columns 11 to 16 are jbr, czy, ck, ywf, ggxh and ys, with the blanks dropped.
    const QStringList names{"张三", "admin", "一号库", "供货商甲", "大", "红"};
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(q.value(11 + i).toString(), names[i]);

    q = db().exec(QStringLiteral("SELECT spid, spmc, cg, ct, xs, xt, czy, rq FROM tempspbd"));
    QVERIFY(q.next());
    const QStringList columns{"cg", "ct", "xs", "xt"};
    for (int i = 0; i < columns.size(); ++i)
        QCOMPARE(Money::fromVariant(q.value(2 + i)), columns[i] == column ? m("1.5") : Money());
    QCOMPARE(q.value(7).toString(), QStringLiteral("2024-01-05"));
}

QTEST_GUILESS_MAIN(TestStockJournals)
#include "tst_stockjournals.moc"

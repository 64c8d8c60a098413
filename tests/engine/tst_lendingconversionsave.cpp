/*
 * Checks LendingConversionSave::save against a fresh TestDb that holds one lending dated today. It
 * covers the XS and HH numbers the save allocates and the rows it writes across the sale, lending,
 * stock, customer, cash and statistics tables. It also covers how the payment and the xsdj setting
 * shape those rows. Other tests remove rows the save depends on, or stage pending sale lines under
 * the next number, and check how the save works around them. Failure tests compare whole-database
 * snapshots to prove rollback, and refusal tests check that validation fires before the
 * confirmation callback is asked.
 */
#include "dbchecks.h"
#include "engine/documents/documentsave.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/numbering.h"
#include "engine/documents/openlines.h"
#include "engine/sales/lendingconversionsave.h"
#include "engine/sales/salelines.h"
#include "testdb.h"
#include "tst_onelending.h"

#include <QSqlQuery>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// The lending converted to a sale: the sale it writes as a sale save would,
// the stock row that only sells, the numbers it takes inside its
// transaction, the marks a later deletion reads, and the failures that must
// leave nothing behind.
class TestLendingConversionSave : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void writesTheSale();
    void payments_data();
    void payments();
    void priceBecomesTheSalePrice_data();
    void priceBecomesTheSalePrice();
    void warehouseWithoutStockRow();
    void createsTheMissingDailyRow();
    void pendingSaleLinesMoveOn();
    void marksOfTheConvertedSale_data();
    void marksOfTheConvertedSale();
    void failuresLeaveNothing_data();
    void failuresLeaveNothing();
    void refusals_data();
    void refusals();

private:
    Database &db() { return m_t->db(); }
    const Session &session() { return m_t->context().session(); }
    // Builds a conversion of the 3 units on the fixture line, so 30 is due at the default price of
    // 10; the tests vary only the amount paid and the price.
    LendingConversion entry(Money paid, Money price = 10) const;
    LendingConversionResult save(const LendingConversion &c)
    {
        return LendingConversionSave::save(db(), session(), c, [] { return true; });
    }
    // Expected document number: the kind prefix, the fixture day as yyMMdd, the operator code 01,
    // then the sequence padded to four digits, so sequence 7 ends in 0007.
    QString number(const char *kind, int sequence) const
    {
        return QString::fromLatin1(kind) + m_f.day.toString(QStringLiteral("yyMMdd")) + QStringLiteral("01")
               + QStringLiteral("%1").arg(sequence, 4, 10, QLatin1Char('0'));
    }
    QStringList rows(const QString &sql, const QVariantList &params = {}) { return queryRows(db(), sql, params); }

    std::unique_ptr<TestDb> m_t;
    OneLending m_f;
};

void TestLendingConversionSave::init()
{
    m_t = std::make_unique<TestDb>();
    // Today: the daily summary row of the day is the one the save must find
    // or make.
    m_f = OneLending::write(db(), QDate::currentDate());
}

void TestLendingConversionSave::cleanup() { m_t.reset(); }

LendingConversion TestLendingConversionSave::entry(Money paid, Money price) const
{
    LendingConversion c;
    c.lineId = m_f.line;
    c.quantity = Money(3);
    c.date = m_f.day;
    c.handlerId = m_f.handler;
    c.handlerName = QStringLiteral("张三");
    c.remark = QStringLiteral("客户留用");
    c.price = price;
    c.paid = paid;
    return c;
}

void TestLendingConversionSave::writesTheSale()
{
    // Paid 30 against 30 due means no debt and one cash row. Both numbers take sequence 1 because
    // nothing of either kind exists for the day yet.
    const LendingConversionResult r = save(entry(30));
    QVERIFY(r.saved);
    const QString xs = number("XS", 1);
    const QString hh = number("HH", 1);
    const QString day = m_f.day.toString(Qt::ISODate);
    QCOMPARE(r.saleNumber, xs);
    QCOMPARE(r.returnNumber, hh);

    // The HH row records the 3 taken as sl -3 at the sale price with tag 'h', and its bz is the
    // remark with the conversion suffix appended.
    QCOMPARE(rows(QStringLiteral("SELECT spid, sl, dj, jh, khid, ckid, jbr, rq, bz FROM jhgl WHERE jhid = ?"), {hh}),
             QStringList{QStringLiteral("G|-3|10|h|%1|%2|%3|%4|客户留用还货：借货转销售")
                             .arg(m_f.customer)
                             .arg(m_f.warehouse)
                             .arg(m_f.handler)
                             .arg(day)});
    // The lending line itself falls from 3 to 0.
    QCOMPARE(rows(QStringLiteral("SELECT sl FROM jhgl WHERE id = ?"), {m_f.line}), QStringList{"0"});
    QCOMPARE(rows(QStringLiteral("SELECT spid, dj, sl, zje, zhje, dzl, czy FROM lsxssp WHERE xsid = ?"), {xs}),
             QStringList{"G|10|3|30|30|1|admin"});
    QCOMPARE(rows(QStringLiteral("SELECT kh, ck, xsrq, yfje, sfje, yhje, jbr, bz, czy, bid FROM lsxsd WHERE id = ?"), {xs}),
             QStringList{QStringLiteral("%1|%2|%3|30|30|0|%4|客户留用销售：借货转销售|admin|%5")
                             .arg(m_f.customer)
                             .arg(m_f.warehouse)
                             .arg(day)
                             .arg(m_f.handler)
                             .arg(m_f.number)});
    QCOMPARE(rows(QStringLiteral("SELECT xss FROM ygxx WHERE id = ?"), {m_f.handler}), QStringList{"1"});
    QCOMPARE(rows(QStringLiteral("SELECT lwje FROM khxx WHERE id = ?"), {m_f.customer}), QStringList{"0"});
    // The goods left with the lending: the row only sells, the total stays.
    QCOMPARE(rows(QStringLiteral("SELECT sl, xssl, cbj FROM kc")), QStringList{"17|3|4"});
    QCOMPARE(rows(QStringLiteral("SELECT kc, sj FROM spxx")), QStringList{"17|10"});
    // The profit lr of 18 is the sale of 30 minus the cost of 3 × 4 at the kc row's cbj. The same
    // 18 and the cost of 12 appear again in kcjs and tempyyfx.
    QCOMPARE(rows(QStringLiteral("SELECT bz, djh, kdrq, spid, spmc, jm, dw, dj, sl, zje, lr, jbr, czy, ck, ywf, ggxh, ys "
                                 "FROM tempxsph")),
             QStringList{QStringLiteral("xs|%1|%2|G|钢笔|GB|支|10|3|30|18|张三|admin|总仓|甲商店|F1|黑").arg(xs, day)});
    QCOMPARE(rows(QStringLiteral("SELECT spid, xs, czy, rq FROM tempspbd")),
             QStringList{QStringLiteral("G|3|admin|%1").arg(day)});
    // kcjs holds the warehouse quantity 17 with a value of 68 (17 at cost 4), next to the sale's
    // 3, 30, 18 and 12.
    QCOMPARE(rows(QStringLiteral("SELECT ck, sl, zje, xssl, xsje, xslr, xscb FROM kcjs")),
             QStringList{QStringLiteral("%1|17|68|3|30|18|12").arg(m_f.warehouse)});
    QCOMPARE(rows(QStringLiteral("SELECT xssl, xsje, xslr, xscb FROM tempyyfx WHERE rq = ?"), {day}),
             QStringList{"3|30|18|12"});
    // The cash row takes the sale number and the bare remark, without the suffix.
    QCOMPARE(rows(QStringLiteral("SELECT did, dlx, je, jbr, gkmc, ckmc, kmmc, bz FROM xjyh")),
             QStringList{QStringLiteral("%1|商品销售|30|张三|甲商店|总仓|现金|客户留用").arg(xs)});
    QCOMPARE(rows(QStringLiteral("SELECT nr FROM rz WHERE nr LIKE '增加还货单%'")),
             QStringList{QStringLiteral("增加还货单（借货转销售）%1,共1种商品").arg(xs)});
}

void TestLendingConversionSave::payments_data()
{
    QTest::addColumn<int>("paid");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QStringList>("cash");
    // Due 30 whatever is paid: the statistics count the amount due.
    QTest::newRow("paid 20: the rest is debt") << 20 << "10" << QStringList{"20"};
    QTest::newRow("paid 0: no cash row") << 0 << "30" << QStringList{};
    QTest::newRow("paid 35: the customer has credit") << 35 << "-5" << QStringList{"35"};
}

void TestLendingConversionSave::payments()
{
    QFETCH(int, paid);
    QFETCH(QString, balance);
    QFETCH(QStringList, cash);
    // The cash balance is read before the save so it can be compared numerically afterwards. It
    // must rise by exactly the amount paid, even when that is 0.
    const QString cashBefore = rows(QStringLiteral("SELECT zje FROM yhzh WHERE kmmc = '现金'")).value(0);
    QVERIFY(save(entry(paid)).saved);
    QCOMPARE(rows(QStringLiteral("SELECT lwje FROM khxx WHERE id = ?"), {m_f.customer}), QStringList{balance});
    QCOMPARE(rows(QStringLiteral("SELECT yfje, sfje FROM lsxsd")), QStringList{QStringLiteral("30|%1").arg(paid)});
    QCOMPARE(rows(QStringLiteral("SELECT xsje FROM kcjs")), QStringList{"30"});
    QCOMPARE(rows(QStringLiteral("SELECT xsje FROM tempyyfx")), QStringList{"30"});
    QCOMPARE(rows(QStringLiteral("SELECT je FROM xjyh")), cash);
    QCOMPARE(Money::of(rows(QStringLiteral("SELECT zje FROM yhzh WHERE kmmc = '现金'")).value(0).toUtf8().constData()),
             Money::of(cashBefore.toUtf8().constData()) + Money(paid));
}

void TestLendingConversionSave::priceBecomesTheSalePrice_data()
{
    QTest::addColumn<int>("xsdj");
    QTest::addColumn<QString>("salePrice");
    QTest::newRow("latest price kept") << 1 << "12";
    QTest::newRow("reference price kept") << 0 << "10";
}

void TestLendingConversionSave::priceBecomesTheSalePrice()
{
    QFETCH(int, xsdj);
    QFETCH(QString, salePrice);
    // The xsdj flag decides whether spxx.sj takes the conversion price: with 1 it becomes 12, and
    // with 0 it stays at the reference 10. The sale line uses 12 in both cases.
    db().exec(QStringLiteral("UPDATE xtcs SET xsdj = ?"), {xsdj});
    // amountDue is quantity times price: 3 × 12 = 36, which this conversion pays in full.
    QCOMPARE(LendingConversionSave::amountDue(Money(3), Money(12)), Money(36));
    QVERIFY(save(entry(36, 12)).saved);
    QCOMPARE(rows(QStringLiteral("SELECT sj FROM spxx")), QStringList{salePrice});
    QCOMPARE(rows(QStringLiteral("SELECT dj, zhje FROM lsxssp")), QStringList{"12|36"});
    QCOMPARE(rows(QStringLiteral("SELECT yfje FROM lsxsd")), QStringList{"36"});
}

void TestLendingConversionSave::warehouseWithoutStockRow()
{
    // The stock rows gone, and with them the month's row they made.
    db().exec(QStringLiteral("DELETE FROM kc"));
    db().exec(QStringLiteral("DELETE FROM kcjs"));
    QVERIFY(save(entry(30)).saved);
    // The stock falls a second time, at the purchase price.
    QCOMPARE(rows(QStringLiteral("SELECT sl, cbj, xssl FROM kc")), QStringList{"-3|6|3"});
    // The cost comes from the new row's cbj of 6, so the profit is 30 - 3 × 6 = 12. kcjs, rebuilt
    // from nothing, shows -3 units, a value of -18 and a sale cost of 18.
    QCOMPARE(rows(QStringLiteral("SELECT lr FROM tempxsph")), QStringList{"12"});
    QCOMPARE(rows(QStringLiteral("SELECT sl, zje, xscb FROM kcjs")), QStringList{"-3|-18|18"});
}

void TestLendingConversionSave::createsTheMissingDailyRow()
{
    // With the day's row deleted, the save has to insert it carrying the full figures rather than
    // only update it.
    db().exec(QStringLiteral("DELETE FROM tempyyfx"));
    QVERIFY(save(entry(30)).saved);
    QCOMPARE(rows(QStringLiteral("SELECT rq, xssl, xsje, xslr, xscb FROM tempyyfx")),
             QStringList{QStringLiteral("%1|3|30|18|12").arg(m_f.day.toString(Qt::ISODate))});
}

void TestLendingConversionSave::pendingSaleLinesMoveOn()
{
    // A sale window of the operator left two lines under the day's next
    // number.
    const QString n = DocumentNumbering::next(db(), NumberKind::XS, m_f.day, session().czyCode);
    QCOMPARE(n, number("XS", 1));
    db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, kc, jj, sj) VALUES ('K', '墨水', 50, 2, 5)"));
    ItemStaging staging(db(), session().czyName, DocumentKind::Sale);
    // Two staged lines, K and G, are committed under XS sequence 1 before the conversion runs.
    staging.stage(SaleLines::picked(QStringLiteral("K"), Money(5), Money(1), Money(2)));
    staging.stage(SaleLines::picked(QStringLiteral("G"), Money(10), Money(1), Money(1)));
    const QList<qint64> pending = staging.commitTo(n);

    // The conversion still takes that number, and its sale holds only its own G line of 3. The
    // pending lines move to XS sequence 2 with the same ids, where the next sale window lists
    // them.
    QCOMPARE(save(entry(30)).saleNumber, n);
    QCOMPARE(rows(QStringLiteral("SELECT spid, sl FROM lsxssp WHERE xsid = ?"), {n}), QStringList{"G|3"});
    const QString next = DocumentNumbering::next(db(), NumberKind::XS, m_f.day, session().czyCode);
    QCOMPARE(next, number("XS", 2));
    QCOMPARE(OpenLines::ids(db(), DocumentKind::Sale, session().czyName, next), pending);
}

void TestLendingConversionSave::marksOfTheConvertedSale_data()
{
    QTest::addColumn<int>("daysBack");
    QTest::newRow("dated today") << 0;
    QTest::newRow("date changed to yesterday") << 1;
}

void TestLendingConversionSave::marksOfTheConvertedSale()
{
    QFETCH(int, daysBack);
    LendingConversion c = entry(30);
    // Backdating moves both numbers to that day's yyMMdd and dates the sale and the return row
    // with it.
    c.date = m_f.day.addDays(-daysBack);
    const LendingConversionResult r = save(c);
    const QString date = c.date.toString(Qt::ISODate);
    QCOMPARE(r.saleNumber.mid(2, 6), c.date.toString(QStringLiteral("yyMMdd")));
    QCOMPARE(r.returnNumber.mid(2, 6), c.date.toString(QStringLiteral("yyMMdd")));

    // What deleting the sale finds the lending by.
    const QString bid = rows(QStringLiteral("SELECT bid FROM lsxsd WHERE id = ?"), {r.saleNumber}).value(0);
    QCOMPARE(bid, m_f.number);
    QVERIFY(DocumentNumbering::hasLendingForm(bid));
    QCOMPARE(rows(QStringLiteral("SELECT xsrq FROM lsxsd WHERE id = ?"), {r.saleNumber}), QStringList{date});
    QCOMPARE(rows(QStringLiteral("SELECT sl, dj, rq FROM jhgl WHERE jhid = ?"), {r.returnNumber}),
             QStringList{QStringLiteral("-3|10|%1").arg(date)});
    QVERIFY(rows(QStringLiteral("SELECT bz FROM jhgl WHERE jhid = ?"), {r.returnNumber})
                .value(0)
                .endsWith(QStringLiteral("还货：借货转销售")));
    // The original line keeps its number, customer, warehouse, goods and 'j' tag; only sl falls to
    // 0.
    QCOMPARE(rows(QStringLiteral("SELECT jhid, khid, ckid, spid, sl, jh FROM jhgl WHERE id = ?"), {m_f.line}),
             QStringList{QStringLiteral("%1|%2|%3|G|0|j").arg(m_f.number).arg(m_f.customer).arg(m_f.warehouse)});
}

void TestLendingConversionSave::failuresLeaveNothing_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("cash account renamed away") << 0;
    QTest::newRow("forced failure after the sale header") << 1;
    QTest::newRow("line lowered on another workstation") << 2;
    QTest::newRow("confirmation answered No") << 3;
}

void TestLendingConversionSave::failuresLeaveNothing()
{
    QFETCH(int, how);
    LendingConversion c = entry(30);
    // how 0 renames the cash account the payment posts to. 1 makes the INSERT into tempxsph fail
    // after the sale header is written. 2 lowers the line to 1 so 3 no longer fit. 3 answers the
    // confirmation with no.
    if (how == 0)
        db().exec(QStringLiteral("UPDATE yhzh SET kmmc = '旧现金' WHERE kmmc = '现金'"));
    if (how == 1)
        forceFailure(db(), QStringLiteral("INSERT"), QStringLiteral("tempxsph"));
    if (how == 2)
        db().exec(QStringLiteral("UPDATE jhgl SET sl = 1 WHERE id = ?"), {m_f.line});
    // The snapshot is taken after the setup change, so only the save's own writes are compared.
    const QStringList before = allRows(db());
    LendingConversionResult r;
    const QString failure = engineFailure([&] {
        r = LendingConversionSave::save(db(), session(), c, [how] { return how != 3; });
    });
    // A declined confirmation returns without raising anything, while the other three cases raise
    // DocumentSave::SaveFailed.
    QCOMPARE(failure, how == 3 ? QStringLiteral("(no error)") : DocumentSave::SaveFailed);
    QVERIFY(!r.saved);
    QCOMPARE(allRows(db()), before);
    // The line keeps its 3, or the 1 that case 2 set.
    QCOMPARE(rows(QStringLiteral("SELECT sl FROM jhgl WHERE id = ?"), {m_f.line}),
             QStringList{how == 2 ? "1" : "3"});
}

void TestLendingConversionSave::refusals_data()
{
    QTest::addColumn<QString>("handler");
    QTest::addColumn<int>("paid");
    QTest::addColumn<int>("remarkLength");
    QTest::addColumn<QString>("message");
    // The handler is a single space, so the empty check must trim. Paid is also -1 in this row,
    // yet the handler message is expected, so the handler check runs first.
    QTest::newRow("no handler") << " " << -1 << 0 << "经办人名称不能为空！";
    QTest::newRow("paid below 0") << "张三" << -1 << 0 << "实付金额不能小于0！";
    QTest::newRow("remark too long with its suffix") << "张三" << 30 << 193 << "备注不能超过192个字符！";
}

void TestLendingConversionSave::refusals()
{
    QFETCH(QString, handler);
    QFETCH(int, paid);
    QFETCH(int, remarkLength);
    QFETCH(QString, message);
    LendingConversion c = entry(paid);
    c.handlerName = handler;
    if (remarkLength)
        c.remark = QString(remarkLength, QChar(u'备'));
    const QStringList before = allRows(db());
    // asked records whether the confirmation ran. Every refusal must come before it, so it stays
    // false.
    bool asked = false;
    QCOMPARE(engineFailure([&] {
                 LendingConversionSave::save(db(), session(), c, [&asked] { return asked = true; });
             }),
             message);
    QVERIFY(!asked);
    QCOMPARE(allRows(db()), before);
}

QTEST_GUILESS_MAIN(TestLendingConversionSave)
#include "tst_lendingconversionsave.moc"

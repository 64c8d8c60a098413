/*
 * Tests PosSaleSave against a fresh TestDb per test. init builds two warehouses, a handler and two
 * goods, with stock rows only in W1. Each test rings lines up through enter(), wraps them in a
 * PosSale through sale(), posts it with PosSaleSave::save and compares the rows left in the
 * touched tables. The failure tests compare snapshot() before and after to show that a refused or
 * failed posting writes nothing. The numbering tests check which number a posting takes when the
 * shown number is held, shared with another line or already posted. The last test drives
 * PosSaleSave::check through its refusals in order.
 */
#include "engine/db/database.h"
#include "engine/documents/documentsave.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/journals.h"
#include "engine/documents/numbering.h"
#include "engine/documents/openlines.h"
#include "engine/documents/pendinglines.h"
#include "engine/sales/lendingconversionsave.h"
#include "engine/sales/possalesave.h"
#include "engine/sales/salesave.h"
#include "dbchecks.h"
#include "lendingfixture.h"
#include "possale.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QSqlQuery>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// QTest can only hold a type in a data column and fetch it with QFETCH once the type is a declared
// metatype, and checks_data uses DocumentField that way.
Q_DECLARE_METATYPE(lcjxc::DocumentField)

namespace {

// snapshot() reads every row of these tables, so a write the posting makes outside them would go
// unseen by the failure tests.
const QStringList TouchedTables{
    QStringLiteral("ygxx"), QStringLiteral("lsxsd"), QStringLiteral("lsxssp"), QStringLiteral("khxx"),
    QStringLiteral("spxx"), QStringLiteral("kc"), QStringLiteral("tempxsph"), QStringLiteral("tempspbd"),
    QStringLiteral("rz"), QStringLiteral("kcjs"), QStringLiteral("tempyyfx"), QStringLiteral("xjyh"),
    QStringLiteral("yhzh")};

// The customer id the sales are posted to; checks() expects PosSaleSave::check to return it for
// the name 普通客户.
const qint64 GeneralCustomer = 11;

// Builds Money from decimal text, the form the data rows give their amounts in.
Money v(const QString &text) { return Money::of(text.toUtf8().constData()); }

// The yyyy-MM-dd text that the date columns are compared against.
QString day(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

} // namespace

// The point of sale's posting: what each payment writes, with the stock
// rows, costs, profits and figures of the lines; the held sale completed
// under its own number; the numbers passed over; the checks of the pay key
// in their order; and the failures that leave nothing behind.
class TestPosSaleSave : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void postsEveryEffect_data();
    void postsEveryEffect();
    void resumedHeldSaleKeepsItsNumber();
    void heldNumberWithAnotherLineIsPassedOver();
    void numberTakenByASalePostedElsewhere();
    void lineGoneMeanwhileIsRefused();
    void failureLeavesNothing_data();
    void failureLeavesNothing();
    void linesAfterAFailure_data();
    void linesAfterAFailure();
    void checks_data();
    void checks();

private:
    Database &db() { return m_t->db(); }
    Session &session() { return m_t->context().session(); }
    // Asks for the next free XS number for the date and the session's operator code, both to
    // number a new sale and to check what comes after a posting.
    QString nextNumber(const QDate &date = QDate::currentDate())
    {
        return DocumentNumbering::next(db(), NumberKind::XS, date, session().czyCode);
    }
    // A line rung up as the point of sale enters it: the goods' sale price,
    // the amount at four decimals, the goods total lowered at once.
    QList<qint64> enter(const QString &number, const QString &goods, Quantity quantity);
    // A warehouse of 0 stands for W1.
    PosSale sale(const QString &number, const QList<qint64> &lines, Money paid, int warehouse = 0);
    QStringList snapshot() { return tableRows(db(), TouchedTables); }

    // Made in init and dropped in cleanup, so no rows carry over from one test to the next.
    std::unique_ptr<TestDb> m_t;
    int m_w1 = 0;
    int m_w2 = 0;
    qint64 m_handler = 0;
};

// Sets up A01 with sj 2.5, jj 1.8, kc 10 and B02 with sj 4, jj 3, kc 5; W1 holds A01 at 10 × 2 and
// B02 at 5 × 3, and W2 holds no stock row, which the other-warehouse case needs.
void TestPosSaleSave::init()
{
    m_t = std::make_unique<TestDb>();
    m_w1 = addWarehouse(db(), QStringLiteral("W1"));
    m_w2 = addWarehouse(db(), QStringLiteral("W2"));
    // The handler's id is kept because lsxsd.jbr and ygxx.xss are checked by it.
    m_handler = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES (?)"), {QStringLiteral("张三")});
    db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, dw, sj, jj, kc) VALUES (?, ?, ?, ?, ?, ?)"),
              {QStringLiteral("A01"), QStringLiteral("牛奶"), QStringLiteral("盒"), v("2.5"), v("1.8"), Money(10)});
    db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, dw, sj, jj, kc) VALUES (?, ?, ?, ?, ?, ?)"),
              {QStringLiteral("B02"), QStringLiteral("面包"), QStringLiteral("个"), Money(4), Money(3), Money(5)});
    setStockRow(db(), QStringLiteral("A01"), m_w1, 10, 2);
    setStockRow(db(), QStringLiteral("B02"), m_w1, 5, 3);
}

void TestPosSaleSave::cleanup() { m_t.reset(); }

QList<qint64> TestPosSaleSave::enter(const QString &number, const QString &goods, Quantity quantity)
{
    // The price is read at entry time, so postsEveryEffect sets sj before calling this.
    const Money price = Money::fromVariant(db().scalar(QStringLiteral("SELECT sj FROM spxx WHERE id = ?"), {goods}));
    // Stages under the operator's name and commits under the given number; the returned ids are
    // the lines a PosSale lists.
    ItemStaging staging(db(), session().czyName, DocumentKind::Sale);
    return staging.stageAndCommit(StagedItem::priced(goods, price, quantity), number);
}

PosSale TestPosSaleSave::sale(const QString &number, const QList<qint64> &lines, Money paid, int warehouse)
{
    // The grand total of the lines the window lists, wherever they lie.
    PosSale s = cashSale(db(), number, lines, GeneralCustomer, warehouse ? warehouse : m_w1, m_handler);
    // cashSale leaves paid to the caller; the tests set it to check how much of it is recorded.
    s.paid = paid;
    return s;
}

void TestPosSaleSave::postsEveryEffect_data()
{
    QTest::addColumn<QString>("price");   // spxx.sj of A01 when the line is entered
    QTest::addColumn<bool>("otherWarehouse");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("yfje");
    QTest::addColumn<QString>("sfje");    // also the xjyh row and the cash account
    QTest::addColumn<QString>("balance"); // khxx.lwje
    QTest::addColumn<QStringList>("stock"); // kc of A01 in the sale's warehouse: sl, cbj, xssl
    QTest::addColumn<QStringList>("figures"); // kcjs and tempyyfx: xssl, xsje, xscb, xslr

    // One line 3 × A01; the stock row in W1 holds 10 at a cost of 2.00.
    const QStringList w1{"7", "2", "3"};
    // 3 sold for 3 × 2.5 = 7.5, at a cost of 3 × 2.00 = 6, for a profit of 7.5 − 6 = 1.5.
    const QStringList sold{"3", "7.5", "6", "1.5"};
    QTest::newRow("paid 7.50") << "2.5" << false << "7.5" << "7.5" << "7.5" << "0" << w1 << sold;
    // sfje is held to the due 7.5: the 2.50 change appears nowhere and the balance stays 0.
    QTest::newRow("paid 10.00: the change is not kept") << "2.5" << false << "10" << "7.5" << "7.5" << "0" << w1 << sold;
    // The 7.5 − 5 = 2.5 not paid goes onto khxx.lwje, and the cash row holds 5.
    QTest::newRow("paid 5.00: the rest is owed") << "2.5" << false << "5" << "7.5" << "5" << "2.5" << w1 << sold;
    // Even with nothing paid, a cash row of 0 is written and the whole 7.5 is owed.
    QTest::newRow("paid 0: a cash row of 0") << "2.5" << false << "0" << "7.5" << "0" << "7.5" << w1 << sold;
    // W2 had no row for A01, so one is made at −3 with A01's jj 1.8 as its cost; the cost of the
    // sale is 3 × 1.8 = 5.4 and the profit 7.5 − 5.4 = 2.1.
    QTest::newRow("warehouse without a row: the purchase price is the cost")
        << "2.5" << true << "7.5" << "7.5" << "7.5" << "0" << QStringList{"-3", "1.8", "3"}
        << QStringList{"3", "7.5", "5.4", "2.1"};
    // 3 × 3.3333 = 9.9999 is due as 10, so paying 10 settles it, while xsje keeps 9.9999 and the
    // profit is 9.9999 − 6 = 3.9999.
    QTest::newRow("total 9.9999: due rounded, the figures unrounded")
        << "3.3333" << false << "10" << "10" << "10" << "0" << w1 << QStringList{"3", "9.9999", "6", "3.9999"};
}

void TestPosSaleSave::postsEveryEffect()
{
    QFETCH(QString, price);
    QFETCH(bool, otherWarehouse);
    QFETCH(QString, paid);
    QFETCH(QString, yfje);
    QFETCH(QString, sfje);
    QFETCH(QString, balance);
    QFETCH(QStringList, stock);
    QFETCH(QStringList, figures);

    db().exec(QStringLiteral("UPDATE spxx SET sj = ? WHERE id = 'A01'"), {v(price)});
    const QString number = nextNumber();
    const QList<qint64> lines = enter(number, QStringLiteral("A01"), 3);
    // Entering 3 lowers A01's total from 10 to 7 before anything is posted.
    QCOMPARE(goodsTotal(db(), QStringLiteral("A01")), Money(7)); // moved at entry
    // The warehouse chosen after the lines were rung up.
    const int warehouse = otherWarehouse ? m_w2 : m_w1;
    const PosSale s = sale(number, lines, v(paid), warehouse);
    // due is the rounded total of the lines, 7.5 here or 10 for the 9.9999 row.
    QCOMPARE(s.due, v(yfje));

    // save returns the number it posted under; no header holds this number, so it keeps it.
    QCOMPARE(PosSaleSave::save(db(), session(), s), number);

    // The header's bz and bid are empty, yhje is 0 and czy is the session's admin.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT kh, ck, xsrq, yfje, sfje, jbr, bz, czy, bid, yhje FROM lsxsd")),
             QStringList{QStringLiteral("%1|%2|%3|%4|%5|%6||admin||0")
                             .arg(GeneralCustomer)
                             .arg(warehouse)
                             .arg(day(s.date), yfje, sfje)
                             .arg(m_handler)});
    QCOMPARE(Money::fromVariant(db().scalar(QStringLiteral("SELECT lwje FROM khxx WHERE id = ?"), {GeneralCustomer})),
             v(balance));
    // The handler's count of sales goes from none to 1.
    QCOMPARE(db().scalar(QStringLiteral("SELECT xss FROM ygxx WHERE id = ?"), {m_handler}).toInt(), 1);
    QCOMPARE(goodsTotal(db(), QStringLiteral("A01")), Money(7)); // the posting leaves it

    QCOMPARE(queryRows(db(), QStringLiteral("SELECT sl, cbj, xssl FROM kc WHERE spid = 'A01' AND ck = ?"), {warehouse}),
             QStringList{stock.join(u'|')});
    // Selling from W2 leaves W1's row as it was: still 10, with nothing sold.
    if (otherWarehouse)
        QCOMPARE(queryRows(db(), QStringLiteral("SELECT sl, xssl FROM kc WHERE spid = 'A01' AND ck = ?"), {m_w1}),
                 QStringList{QStringLiteral("10|0")});

    // zje carries figures[1], the unrounded takings, and lr carries figures[3]; ywf is the
    // customer's name.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT bz, djh, kdrq, spid, spmc, dw, dj, sl, zje, lr, jbr, czy, ck, ywf "
                                            "FROM tempxsph")),
             QStringList{QStringLiteral("xs|%1|%2|A01|牛奶|盒|%3|3|%4|%5|张三|admin|%6|普通客户")
                             .arg(number, day(s.date), price, figures[1], figures[3],
                                  otherWarehouse ? QStringLiteral("W2") : QStringLiteral("W1"))});
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT spid, xs, czy, rq FROM tempspbd")),
             QStringList{QStringLiteral("A01|3|admin|") + day(s.date)});
    // One log row names the number and the count of different goods.
    QCOMPARE(db().scalar(QStringLiteral("SELECT nr FROM rz")).toString(),
             QStringLiteral("增加销售单%1,共1种商品").arg(number));

    // The month's row holds the warehouse's stock after the sale.
    const QStringList warehouseSums =
        queryRows(db(), QStringLiteral("SELECT sum(sl), sum(sl * cbj) FROM kc WHERE ck = ?"), {warehouse});
    // kcjs is keyed by month and warehouse; its sl and zje must equal the kc sums read just above,
    // and the rest are the sale's figures.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT sl, zje, xssl, xsje, xscb, xslr FROM kcjs WHERE rq = ? AND ck = ?"),
                       {MonthlyStock::month(s.date), warehouse}),
             QStringList{warehouseSums.value(0) + u'|' + figures.join(u'|')});
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT xssl, xsje, xscb, xslr FROM tempyyfx WHERE rq = ?"), {day(s.date)}),
             QStringList{figures.join(u'|')});

    // The cash row holds what was received, which is 0 in the unpaid row.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT rq, did, dlx, je, jbr, gkmc, ckmc, kmmc, bz FROM xjyh")),
             QStringList{QStringLiteral("%1|%2|商品销售|%3|张三|普通客户|%4|现金|")
                             .arg(day(s.date), number, sfje,
                                  otherWarehouse ? QStringLiteral("W2") : QStringLiteral("W1"))});
    // The cash account ends equal to sfje in every row, the 0 row included, so it held nothing
    // before the sale.
    QCOMPARE(Money::fromVariant(db().scalar(QStringLiteral("SELECT zje FROM yhzh WHERE kmmc = '现金'"))), v(sfje));

    // The lines are the posted sale's now; the next sale takes the next number.
    QVERIFY(OpenLines::ids(db(), DocumentKind::Sale, session().czyName, number).isEmpty());
    // Numbering moves past the posted number.
    QCOMPARE(nextNumber(), DocumentNumbering::after(DocumentNumbering::prefixOf(number), number));
}

void TestPosSaleSave::resumedHeldSaleKeepsItsNumber()
{
    const QDate yesterday = QDate::currentDate().addDays(-1);
    // The number is drawn for yesterday's date, so it carries yesterday's prefix.
    const QString held = nextNumber(yesterday);
    const QList<qint64> lines = enter(held, QStringLiteral("A01"), 3);
    // Held yesterday: the bare header, no customer, nothing received.
    db().exec(QStringLiteral("INSERT INTO lsxsd (id, xsrq, czy) VALUES (?, ?, ?)"),
              {held, day(yesterday), session().czyName});

    const PosSale s = sale(held, lines, v("7.5"));
    // The held header's number is kept and no new one is drawn.
    QCOMPARE(PosSaleSave::save(db(), session(), s), held);
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT id, kh, ck, xsrq, yfje, sfje, jbr, czy FROM lsxsd")),
             QStringList{QStringLiteral("%1|%2|%3|%4|7.5|7.5|%5|admin")
                             .arg(held)
                             .arg(GeneralCustomer)
                             .arg(m_w1)
                             .arg(day(s.date))
                             .arg(m_handler)});
    // The single line now belongs to the held number.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT xsid FROM lsxssp")), QStringList{held});
    QVERIFY(OpenLines::ids(db(), DocumentKind::Sale, session().czyName, held).isEmpty());
    QCOMPARE(db().scalar(QStringLiteral("SELECT djh FROM tempxsph")).toString(), held);
    // A01 in W1: 10 − 3 = 7 left and 3 sold.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT sl, xssl FROM kc WHERE spid = 'A01'")), QStringList{"7|3"});
    // Today's numbering starts afresh.
    QCOMPARE(nextNumber(), DocumentNumbering::prefix(NumberKind::XS, QDate::currentDate(), session().czyCode)
                               + QStringLiteral("0001"));
}

void TestPosSaleSave::heldNumberWithAnotherLineIsPassedOver()
{
    // The shown number is shared by this window's A01 line and another window's B02 line.
    const QString held = nextNumber();
    const QList<qint64> mine = enter(held, QStringLiteral("A01"), 3);
    // Another window of the operator rang up a line under the same number.
    const QList<qint64> theirs = enter(held, QStringLiteral("B02"), 1);
    db().exec(QStringLiteral("INSERT INTO lsxsd (id, xsrq, czy) VALUES (?, ?, ?)"),
              {held, day(QDate::currentDate()), session().czyName});

    const PosSale s = sale(held, mine, v("7.5"));
    const QString posted = PosSaleSave::save(db(), session(), s);
    // Posting only some of the number's lines moves the sale to the next number in the sequence.
    QCOMPARE(posted, DocumentNumbering::after(DocumentNumbering::prefixOf(held), held));
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT xsid FROM lsxssp WHERE id = ?"), {mine[0]}), QStringList{posted});
    // The held header is left untouched: no customer, nothing due or received.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT kh, sfje, yfje FROM lsxsd WHERE id = ?"), {held}),
             QStringList{"0|0|0"});
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT kh, yfje FROM lsxsd WHERE id = ?"), {posted}),
             QStringList{QStringLiteral("%1|7.5").arg(GeneralCustomer)});
    // The other window's B02 line stays open under the held number.
    QCOMPARE(OpenLines::ids(db(), DocumentKind::Sale, session().czyName, held), theirs);
    // Only A01 has sold stock, 7 left; the B02 line was not posted.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT spid, sl FROM kc WHERE xssl <> 0")), QStringList{"A01|7"});
}

void TestPosSaleSave::numberTakenByASalePostedElsewhere()
{
    const QString shown = nextNumber();
    const QList<qint64> mine = enter(shown, QStringLiteral("A01"), 3);
    // On another workstation the operator converts a lending into a sale: it
    // takes the shown number with its own line and moves this window's line
    // on to the next number.
    const qint64 lent = LendingFixture::lend(db(), QDate::currentDate(), GeneralCustomer, m_w1, int(m_handler),
                                             QStringLiteral("B02"), 1);
    // Converts 1 B02 at a price of 4, fully paid, so the sale it posts is due 4.
    LendingConversion conversion;
    conversion.lineId = lent;
    conversion.quantity = 1;
    conversion.date = QDate::currentDate();
    conversion.handlerId = m_handler;
    conversion.handlerName = QStringLiteral("张三");
    conversion.price = 4;
    conversion.paid = 4;
    // The conversion takes the shown number first.
    QCOMPARE(LendingConversionSave::save(db(), session(), conversion, {}).saleNumber, shown);

    const PosSale s = sale(shown, mine, v("7.5"));
    const QString second = DocumentNumbering::after(DocumentNumbering::prefixOf(shown), shown);
    // This window's posting falls to the number after it.
    QCOMPARE(PosSaleSave::save(db(), session(), s), second);
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT xsid, spid FROM lsxssp ORDER BY xsid")),
             (QStringList{shown + QStringLiteral("|B02"), second + QStringLiteral("|A01")}));
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT id, yfje FROM lsxsd ORDER BY id")),
             (QStringList{shown + QStringLiteral("|4"), second + QStringLiteral("|7.5")}));
    // Numbering moves past both sales.
    QCOMPARE(nextNumber(), DocumentNumbering::after(DocumentNumbering::prefixOf(shown), second));
}

void TestPosSaleSave::lineGoneMeanwhileIsRefused()
{
    const QString number = nextNumber();
    const QList<qint64> lines = enter(number, QStringLiteral("A01"), 3);
    const PosSale s = sale(number, lines, v("7.5"));
    // Another window of the operator deletes the line.
    PendingLines(db(), DocumentKind::Sale, session().czyName).remove(lines[0]);
    // Taken after the line is removed, so only what the posting itself would write is compared.
    const QStringList before = snapshot();
    try {
        PosSaleSave::save(db(), session(), s);
        QFAIL("a line that is gone was posted");
    } catch (const LinesTakenError &e) {
        // The message is DocumentSave::LinesTaken, not the general save failure.
        QCOMPARE(e.message(), DocumentSave::LinesTaken);
    }
    QCOMPARE(snapshot(), before);
}

void TestPosSaleSave::failureLeavesNothing_data()
{
    QTest::addColumn<QString>("cause");
    // The forced failure hits B02's tempspbd row, after A01's writes have been made.
    QTest::newRow("failure forced after the second line") << "line";
    // 工商银行 is not a payment account, so the posting fails on it.
    QTest::newRow("a payment method that is no account") << "account";
}

void TestPosSaleSave::failureLeavesNothing()
{
    QFETCH(QString, cause);
    const QString number = nextNumber();
    QList<qint64> lines = enter(number, QStringLiteral("A01"), 3);
    lines += enter(number, QStringLiteral("B02"), 1);
    // 20 covers the due of 3 × 2.5 + 4 = 11.5.
    PosSale s = sale(number, lines, v("20"));
    if (cause == QLatin1String("line"))
        forceFailure(db(), QStringLiteral("INSERT"), QStringLiteral("tempspbd"), QStringLiteral("NEW.spid = 'B02'"));
    else
        s.account = QStringLiteral("工商银行");
    const QStringList before = snapshot();
    try {
        PosSaleSave::save(db(), session(), s);
        QFAIL("the posting did not fail");
    } catch (const LinesTakenError &) {
        QFAIL("lines taken instead of the posting's failure");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), QStringLiteral("保存失败！"));
    }
    QCOMPARE(snapshot(), before);
    // The lines stay open under the same number, in the same order.
    QCOMPARE(OpenLines::ids(db(), DocumentKind::Sale, session().czyName, number), lines);
}

void TestPosSaleSave::linesAfterAFailure_data()
{
    QTest::addColumn<QString>("header"); // the header under the shown number
    // Whether numberAfterFailure should move the lines to the next number.
    QTest::addColumn<bool>("movesOn");
    QTest::newRow("a new sale keeps its free number") << "none" << false;
    // The next free number counts the held header: a renumbering would
    // leave it empty.
    QTest::newRow("a resumed held sale keeps its number") << "held" << false;
}

void TestPosSaleSave::linesAfterAFailure()
{
    QFETCH(QString, header);
    QFETCH(bool, movesOn);
    const QString shown = nextNumber();
    const QList<qint64> lines = enter(shown, QStringLiteral("A01"), 3);
    if (header == QLatin1String("held"))
        db().exec(QStringLiteral("INSERT INTO lsxsd (id, xsrq, czy) VALUES (?, ?, ?)"),
                  {shown, day(QDate::currentDate()), session().czyName});
    PosSale s = sale(shown, lines, v("7.5"));
    // An unknown payment account makes the first posting fail.
    s.account = QStringLiteral("工商银行");
    // engineFailure returns the message of the EngineError the call throws.
    QCOMPARE(engineFailure([&] { PosSaleSave::save(db(), session(), s); }), QStringLiteral("保存失败！"));

    // Asks where the window should keep these lines after the failure; in both rows it is the
    // shown number.
    const QString at = PosSaleSave::numberAfterFailure(db(), session(), shown, lines, QDate::currentDate(), 0);
    QCOMPARE(at, movesOn ? DocumentNumbering::after(DocumentNumbering::prefixOf(shown), shown) : shown);
    QCOMPARE(OpenLines::ids(db(), DocumentKind::Sale, session().czyName, at), lines);

    // The next payment posts there, and leaves no empty held header behind.
    s = sale(at, lines, v("7.5"));
    QCOMPARE(PosSaleSave::save(db(), session(), s), at);
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT kh, yfje FROM lsxsd WHERE id = ?"), {at}),
             QStringList{QStringLiteral("%1|7.5").arg(GeneralCustomer)});
    // When the number is kept, the held header is filled in and no second header is added.
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM lsxsd")).toInt(), movesOn ? 2 : 1);
}

void TestPosSaleSave::checks_data()
{
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("message");
    QTest::addColumn<DocumentField>("field");

    // In the order of the checks: each row breaks only the rules after the
    // ones it keeps.
    QTest::newRow("no customer") << " " << "" << "" << "" << SaleSave::NoCustomer << DocumentField::Partner;
    QTest::newRow("no warehouse") << "普通" << " " << "" << "" << SaleSave::NoWarehouse << DocumentField::Warehouse;
    QTest::newRow("no handler") << "普通" << "W1" << " " << "" << SaleSave::NoHandler << DocumentField::Handler;
    QTest::newRow("no payment method") << "普通" << "W1" << "张三" << " " << PosSaleSave::NoPaymentMethod
                                       << DocumentField::Account;
    // 普通 is only part of the customer's name; it is refused only once the warehouse, handler and
    // payment method have passed.
    QTest::newRow("customer not by its exact name") << "普通" << "W1" << "张三" << "现金"
                                                    << SaleSave::UnknownCustomer << DocumentField::Partner;
    // Spaces around the exact name are accepted; the field column is not read when no message is
    // expected.
    QTest::newRow("every field right") << " 普通客户 " << "W1" << "张三" << "现金" << QString() << DocumentField::Partner;
}

void TestPosSaleSave::checks()
{
    QFETCH(QString, customer);
    QFETCH(QString, warehouse);
    QFETCH(QString, handler);
    QFETCH(QString, account);
    QFETCH(QString, message);
    QFETCH(DocumentField, field);

    // The fields are customer, warehouse, handler and payment account, in that order.
    const PosHeader header{customer, warehouse, handler, account};
    try {
        // When nothing is refused, check returns the customer's id.
        const qint64 id = PosSaleSave::check(db(), header);
        QVERIFY2(message.isEmpty(), "not refused");
        QCOMPARE(id, GeneralCustomer);
    } catch (const DocumentInputError &e) {
        QCOMPARE(e.message(), message);
        QCOMPARE(e.field(), field);
    }
}

QTEST_GUILESS_MAIN(TestPosSaleSave)
#include "tst_possalesave.moc"

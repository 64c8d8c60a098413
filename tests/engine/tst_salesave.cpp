/*
 * Tests the sale save against a fresh test database for each test. init seeds it with a customer,
 * a warehouse, a handler, goods G with a stock row of 20 at cost 5, goods H without a stock row,
 * and the next sale number for today. Each test first stages lines through pick, which commits
 * them under a number. It then builds the Sale with sale(), which reads those open lines and sums
 * their amount as the payable. SaleSave::save runs next, and its rows in the header, line, stock,
 * journal, monthly, daily, log and cash tables are read back; refusals and failures compare a
 * snapshot of TouchedTables taken before the save with one taken after.
 */
#include "engine/accounts/cashjournal.h"
#include "engine/db/database.h"
#include "engine/documents/documentsave.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/journals.h"
#include "engine/documents/numbering.h"
#include "engine/documents/openlines.h"
#include "engine/sales/salelines.h"
#include "engine/sales/salesave.h"
#include "engine/text/pinyin.h"
#include "dbchecks.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QSqlQuery>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// Registered so QTest data columns can carry these engine types; QFETCH needs each column type
// known to the meta-type system.
Q_DECLARE_METATYPE(lcjxc::ShortPayment)
Q_DECLARE_METATYPE(lcjxc::DocumentField)

using SaleLineList = QList<std::pair<QString, lcjxc::Quantity>>;
// The alias is needed because the macro would split the template's comma into two arguments; each
// pair is a goods id and a quantity.
Q_DECLARE_METATYPE(SaleLineList)

namespace {

// The tables whose rows snapshot() compares before and after a save; a refused or failed save must
// leave every one of them as it was.
const QStringList TouchedTables{
    QStringLiteral("ygxx"), QStringLiteral("lsxsd"), QStringLiteral("lsxssp"), QStringLiteral("khxx"),
    QStringLiteral("spxx"), QStringLiteral("kc"), QStringLiteral("tempxsph"), QStringLiteral("tempspbd"),
    QStringLiteral("rz"), QStringLiteral("kcjs"), QStringLiteral("tempyyfx"), QStringLiteral("xjyh"),
    QStringLiteral("yhzh")};

// Reads one value through db().scalar and converts it with Money::fromVariant, so sums and
// balances compare as Money rather than as variants.
Money money(Database &db, const QString &sql, const QVariantList &params = {})
{
    return Money::fromVariant(db.scalar(sql, params));
}

// Turns the decimal text of a data row into Money, e.g. "40" or "-10"; the data tables keep
// amounts as text.
Money v(const QString &text) { return Money::of(text.toUtf8().constData()); }

} // namespace

// The sale's save: what each kind of payment writes, the stock rows with the
// cost and profit of each line, the refusals in their order, and the
// failures that must leave nothing behind.
class TestSaleSave : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void savesEveryEffect_data();
    void savesEveryEffect();
    void stockRowsCostAndProfit_data();
    void stockRowsCostAndProfit();
    void datedYesterday();
    void otherWindowsSaleUnderTheShownNumber();
    void lineDeletedMeanwhileIsRefused();
    void failureLeavesNothing_data();
    void failureLeavesNothing();
    void refusals_data();
    void refusals();
    void referenceNumberIsKept();

private:
    Database &db() { return m_t->db(); }
    Session &session() { return m_t->context().session(); }
    // Stages each (goods, quantity) pair as a sale line at price, default 10, and commits them
    // under number; the returned line ids let a test tell one window's lines from another's.
    QList<qint64> pick(const QString &number, const QList<std::pair<QString, Quantity>> &lines, Money price = 10);
    // Builds the form a window would submit for number, or for m_number when number is empty, with
    // the given amount paid.
    Sale sale(Money paid, const QString &number = {});
    QStringList snapshot() { return tableRows(db(), TouchedTables); }

    // Owns the database; cleanup resets it, so each test starts from one that init has just
    // filled.
    std::unique_ptr<TestDb> m_t;
    qint64 m_customer = 0;
    int m_warehouse = 0;
    qint64 m_staff = 0;
    // The number the sale window shows, drawn in init for today and the session's operator code;
    // datedYesterday shows that drawing again for today still returns it.
    QString m_number;
};

void TestSaleSave::init()
{
    m_t = std::make_unique<TestDb>();
    m_customer = db().insert(QStringLiteral("INSERT INTO khxx (khmc, jm, lwje) VALUES (?, ?, 0)"),
                             {QStringLiteral("城东超市"), QStringLiteral("CDCS")});
    m_warehouse = addWarehouse(db(), QStringLiteral("一号仓"));
    m_staff = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES (?)"), {QStringLiteral("李四")});
    // G gets the full goods fields so the journal row can be checked for name, unit and short
    // code; its spxx.kc of 20 is the goods total that pick lowers to 16.
    db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, dw, ggxh, ys, kc, jj) VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {QStringLiteral("G"), QStringLiteral("纯牛奶"), QStringLiteral("箱"), QStringLiteral("250ml"),
               QStringLiteral("白"), Money(20), Money(6)});
    // H gets no stock row in any warehouse; stockRowsCostAndProfit shows its cost then comes from
    // its purchase price, 6.
    addGoods(db(), QStringLiteral("H"), 0, 6);
    // G's stock row in the warehouse: 20 at cost 5, so after 4 are sold the monthly row is worth
    // 16 × 5 = 80.
    setStockRow(db(), QStringLiteral("G"), m_warehouse, 20, 5);
    m_number = DocumentNumbering::next(db(), NumberKind::XS, QDate::currentDate(), session().czyCode);
}

void TestSaleSave::cleanup() { m_t.reset(); }

QList<qint64> TestSaleSave::pick(const QString &number, const QList<std::pair<QString, Quantity>> &lines, Money price)
{
    // Staging runs under the operator's name, which is also the name OpenLines and PendingLines
    // filter by.
    ItemStaging staging(db(), session().czyName, DocumentKind::Sale);
    for (const auto &[goods, quantity] : lines)
        staging.stage(SaleLines::picked(goods, price, 1, quantity));
    return staging.commitTo(number);
}

Sale TestSaleSave::sale(Money paid, const QString &number)
{
    Sale s;
    s.number = number.isEmpty() ? m_number : number;
    // Takes every open sale line of this operator under the number, so a second pick under the
    // same number would be included; otherWindowsSaleUnderTheShownNumber narrows the list by hand.
    s.lineIds = OpenLines::ids(db(), DocumentKind::Sale, session().czyName, s.number);
    // Typed with stray blanks: the journals carry the stored names.
    s.partnerName = QStringLiteral("城东超市 ");
    s.warehouseName = QStringLiteral("一号仓 ");
    s.warehouseId = m_warehouse;
    s.handlerName = QStringLiteral("李四");
    s.handlerId = m_staff;
    s.date = QDate::currentDate();
    // Payable is read back from the lines' zhje, so 4 of G at 10 gives 40 without the test
    // restating the price.
    s.payable = money(db(), QStringLiteral("SELECT sum(zhje) FROM lsxssp WHERE xsid = ?"), {s.number});
    s.paid = paid;
    s.remark = QStringLiteral("月底结");
    return s;
}

// Each row gives the amount paid, the answer to the short-payment question, whether it must be
// asked, and the expected yfje, yhje, customer balance, cash amount and profit.
void TestSaleSave::savesEveryEffect_data()
{
    QTest::addColumn<QString>("paid");
    QTest::addColumn<ShortPayment>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("yfje");
    QTest::addColumn<QString>("yhje");
    QTest::addColumn<QString>("balance"); // khxx.lwje
    QTest::addColumn<QString>("cash");    // the xjyh amount; "" for no row
    QTest::addColumn<QString>("profit");  // kcjs.xslr and tempyyfx.xslr

    // One line, 4 of G at 10: due 40; cost 4 × 5.
    QTest::newRow("paid 40") << "40" << ShortPayment::Debt << false << "40" << "0" << "0" << "40" << "20";
    // Paying short asks with the difference 10; answered Debt, the amount due stays 40 and the
    // customer's balance rises by 10.
    QTest::newRow("paid 30, debt") << "30" << ShortPayment::Debt << true << "40" << "0" << "10" << "30" << "20";
    // Answered Discount, the 10 becomes yhje, the due amount falls to 30, and the profit in the
    // monthly and daily rows is 30 − 20 = 10.
    QTest::newRow("paid 30, discount") << "30" << ShortPayment::Discount << true << "30" << "10" << "0" << "30" << "10";
    // Nothing paid writes no cash journal row, and the whole 40 goes to the balance.
    QTest::newRow("paid 0, debt") << "0" << ShortPayment::Debt << true << "40" << "0" << "40" << "" << "20";
    // Overpaying asks nothing, so the Cancel answer is never given; the balance goes to −10 and
    // the full 50 reaches the cash account.
    QTest::newRow("paid 50") << "50" << ShortPayment::Cancel << false << "40" << "0" << "-10" << "50" << "20";
}

void TestSaleSave::savesEveryEffect()
{
    QFETCH(QString, paid);
    QFETCH(ShortPayment, answer);
    QFETCH(bool, asked);
    QFETCH(QString, yfje);
    QFETCH(QString, yhje);
    QFETCH(QString, balance);
    QFETCH(QString, cash);
    QFETCH(QString, profit);

    pick(m_number, {{QStringLiteral("G"), 4}});
    QCOMPARE(goodsTotal(db(), QStringLiteral("G")), Money(16)); // moved at pick time
    const Sale s = sale(v(paid));
    QCOMPARE(s.payable, Money(40));

    bool dialogAsked = false;
    Money difference;
    SaveQuestions questions;
    // Records that the short-payment question was asked and with what difference, then gives the
    // row's answer.
    questions.shortPayment = [&](Money d) {
        dialogAsked = true;
        difference = d;
        return answer;
    };
    // Any confirmation the save asks for is accepted.
    questions.confirm = [] { return true; };
    const SaveResult result = SaleSave::save(db(), session(), s, questions);
    QCOMPARE(result.outcome, SaveResult::Saved);
    QCOMPARE(result.number, m_number);
    QCOMPARE(result.partnerId, m_customer);
    QCOMPARE(dialogAsked, asked);
    // E.g. paid 30 gives a difference of 40 − 30 = 10.
    if (asked)
        QCOMPARE(difference, Money(40) - s.paid);

    // The header keeps the ids found from the typed names, the date as yyyy-MM-dd text and the
    // session operator admin; bid stays empty because no reference was set.
    QSqlQuery h = db().exec(QStringLiteral("SELECT kh, ck, xsrq, yfje, sfje, jbr, bz, czy, bid, yhje FROM lsxsd WHERE id = ?"),
                            {m_number});
    QVERIFY(h.next());
    QCOMPARE(h.value(0).toLongLong(), m_customer);
    QCOMPARE(h.value(1).toInt(), m_warehouse);
    QCOMPARE(h.value(2).toString(), s.date.toString(QStringLiteral("yyyy-MM-dd")));
    QCOMPARE(Money::fromVariant(h.value(3)), v(yfje));
    QCOMPARE(Money::fromVariant(h.value(4)), s.paid);
    QCOMPARE(h.value(5).toLongLong(), m_staff);
    QCOMPARE(h.value(6).toString(), QStringLiteral("月底结"));
    QCOMPARE(h.value(7).toString(), QStringLiteral("admin"));
    QCOMPARE(h.value(8).toString(), QString());
    QCOMPARE(Money::fromVariant(h.value(9)), v(yhje));

    QCOMPARE(money(db(), QStringLiteral("SELECT lwje FROM khxx WHERE id = ?"), {m_customer}), v(balance));
    // The handler's xss reads 1 after this one sale.
    QCOMPARE(db().scalar(QStringLiteral("SELECT xss FROM ygxx WHERE id = ?"), {m_staff}).toInt(), 1);
    QCOMPARE(goodsTotal(db(), QStringLiteral("G")), Money(16)); // the save leaves it

    // The stock row keeps the quantity pick left, adds the 4 to xssl and keeps the cost 5.
    QSqlQuery k = db().exec(QStringLiteral("SELECT sl, xssl, cbj FROM kc WHERE spid = 'G' AND ck = ?"), {m_warehouse});
    QVERIFY(k.next());
    QCOMPARE(Money::fromVariant(k.value(0)), Money(16));
    QCOMPARE(Money::fromVariant(k.value(1)), Money(4));
    QCOMPARE(Money::fromVariant(k.value(2)), Money(5));

    // One journal row per line, holding the stored names rather than the blank-padded typed ones.
    QSqlQuery j = db().exec(QStringLiteral("SELECT bz, djh, spmc, jm, dw, ggxh, ys, dj, sl, zje, lr, jbr, czy, ck, ywf FROM tempxsph"));
    QVERIFY(j.next());
    QCOMPARE(j.value(0).toString(), QStringLiteral("xs"));
    QCOMPARE(j.value(1).toString(), m_number);
    QCOMPARE(j.value(2).toString(), QStringLiteral("纯牛奶"));
    // jm is computed from the goods name with Getpy.
    QCOMPARE(j.value(3).toString(), Getpy(QStringLiteral("纯牛奶")));
    QCOMPARE(j.value(4).toString(), QStringLiteral("箱"));
    QCOMPARE(Money::fromVariant(j.value(7)), Money(10));
    QCOMPARE(Money::fromVariant(j.value(8)), Money(4));
    QCOMPARE(Money::fromVariant(j.value(9)), Money(40));
    QCOMPARE(Money::fromVariant(j.value(10)), Money(20)); // the line profit keeps the discount out
    QCOMPARE(j.value(11).toString(), QStringLiteral("李四"));
    QCOMPARE(j.value(12).toString(), QStringLiteral("admin"));
    QCOMPARE(j.value(13).toString(), QStringLiteral("一号仓"));
    QCOMPARE(j.value(14).toString(), QStringLiteral("城东超市"));
    QVERIFY(!j.next());
    QCOMPARE(money(db(), QStringLiteral("SELECT sum(xs) FROM tempspbd WHERE spid = 'G'")), Money(4));

    // The monthly row of the sale's month and warehouse holds stock 16 worth 16 × 5 = 80, and
    // sales at the amount due, so a discount lowers xsje to 30.
    QSqlQuery m = db().exec(QStringLiteral("SELECT sl, zje, xssl, xsje, xslr, xscb FROM kcjs WHERE rq = ? AND ck = ?"),
                            {MonthlyStock::month(s.date), m_warehouse});
    QVERIFY(m.next());
    QCOMPARE(Money::fromVariant(m.value(0)), Money(16));
    QCOMPARE(Money::fromVariant(m.value(1)), Money(80));
    QCOMPARE(Money::fromVariant(m.value(2)), Money(4));
    QCOMPARE(Money::fromVariant(m.value(3)), v(yfje));
    QCOMPARE(Money::fromVariant(m.value(4)), v(profit));
    QCOMPARE(Money::fromVariant(m.value(5)), Money(20));
    // The daily row is keyed by the date text and repeats the quantity, the amount due, the profit
    // and the cost of 20.
    QSqlQuery d = db().exec(QStringLiteral("SELECT xssl, xsje, xslr, xscb FROM tempyyfx WHERE rq = ?"),
                            {s.date.toString(QStringLiteral("yyyy-MM-dd"))});
    QVERIFY(d.next());
    QCOMPARE(Money::fromVariant(d.value(0)), Money(4));
    QCOMPARE(Money::fromVariant(d.value(1)), v(yfje));
    QCOMPARE(Money::fromVariant(d.value(2)), v(profit));
    QCOMPARE(Money::fromVariant(d.value(3)), Money(20));

    // The log row names the number and counts one kind of goods.
    QCOMPARE(db().scalar(QStringLiteral("SELECT nr FROM rz WHERE czy = 'admin'")).toString(),
             QStringLiteral("增加销售单%1,共1种商品").arg(m_number));

    // With cash paid there is exactly one row on the 现金 account for the amount paid; even the
    // overpayment of 50 is recorded whole.
    if (cash.isEmpty()) {
        QCOMPARE(count(db(), QStringLiteral("xjyh")), 0);
    } else {
        QSqlQuery x = db().exec(QStringLiteral("SELECT did, dlx, je, jbr, gkmc, ckmc, kmmc, bz FROM xjyh"));
        QVERIFY(x.next());
        QCOMPARE(x.value(0).toString(), m_number);
        QCOMPARE(x.value(1).toString(), QStringLiteral("商品销售"));
        QCOMPARE(Money::fromVariant(x.value(2)), v(cash));
        QCOMPARE(x.value(3).toString(), QStringLiteral("李四"));
        QCOMPARE(x.value(4).toString(), QStringLiteral("城东超市"));
        QCOMPARE(x.value(5).toString(), QStringLiteral("一号仓"));
        QCOMPARE(x.value(6).toString(), QStringLiteral("现金"));
        QCOMPARE(x.value(7).toString(), QStringLiteral("月底结"));
        QVERIFY(!x.next());
    }
    // The account total in yhzh follows the cash row, and reads as Money() when nothing was paid.
    QCOMPARE(money(db(), QStringLiteral("SELECT zje FROM yhzh WHERE kmmc = '现金'")), cash.isEmpty() ? Money() : v(cash));

    // The lines are the saved sale's now.
    QVERIFY(OpenLines::ids(db(), DocumentKind::Sale, session().czyName, m_number).isEmpty());
}

// Each row gives the lines picked at 10, the goods whose stock row is read, its expected sl, xssl
// and cbj, and the line profits in journal order.
void TestSaleSave::stockRowsCostAndProfit_data()
{
    QTest::addColumn<SaleLineList>("lines");
    QTest::addColumn<QString>("goods");
    QTest::addColumn<QString>("sl");
    QTest::addColumn<QString>("xssl");
    QTest::addColumn<QString>("cbj");
    QTest::addColumn<QStringList>("profits");

    using L = SaleLineList;
    // 2 of H bring 20 against a cost of 2 × 6 = 12, a profit of 8; the new stock row goes to −2.
    QTest::newRow("no stock row: the purchase price is the cost")
        << L{{QStringLiteral("H"), 2}} << "H" << "-2" << "2" << "6" << QStringList{"8"};
    // Lines of 3 and 1 of G share G's single stock row (16 left, 4 sold) and are each costed at 5:
    // 30 − 15 = 15 and 10 − 5 = 5.
    QTest::newRow("two lines of one goods move one row")
        << L{{QStringLiteral("G"), 3}, {QStringLiteral("G"), 1}} << "G" << "16" << "4" << "5" << QStringList{"15", "5"};
}

void TestSaleSave::stockRowsCostAndProfit()
{
    QFETCH(SaleLineList, lines);
    QFETCH(QString, goods);
    QFETCH(QString, sl);
    QFETCH(QString, xssl);
    QFETCH(QString, cbj);
    QFETCH(QStringList, profits);

    pick(m_number, lines);
    const Sale s = sale(Money(0));
    // Called with default questions and nothing paid; only the stock and journal rows are checked.
    SaleSave::save(db(), session(), s, {});
    QSqlQuery k = db().exec(QStringLiteral("SELECT sl, xssl, cbj FROM kc WHERE spid = ? AND ck = ?"), {goods, m_warehouse});
    QVERIFY(k.next());
    QCOMPARE(Money::fromVariant(k.value(0)), v(sl));
    QCOMPARE(Money::fromVariant(k.value(1)), v(xssl));
    QCOMPARE(Money::fromVariant(k.value(2)), v(cbj));
    // No second stock row exists for the goods.
    QVERIFY(!k.next());
    QSqlQuery j = db().exec(QStringLiteral("SELECT lr FROM tempxsph ORDER BY id"));
    QStringList written;
    while (j.next())
        written << Money::fromVariant(j.value(0)).toPlain();
    QCOMPARE(written, profits);
}

// A sale numbered and dated yesterday puts every dated row on yesterday.
void TestSaleSave::datedYesterday()
{
    const QDate yesterday = QDate::currentDate().addDays(-1);
    const QString number = DocumentNumbering::next(db(), NumberKind::XS, yesterday, session().czyCode);
    pick(number, {{QStringLiteral("G"), 4}});
    Sale s = sale(Money(40), number);
    s.date = yesterday;
    QCOMPARE(SaleSave::save(db(), session(), s, {}).number, number);
    // Only yesterday's month gets a monthly row.
    QCOMPARE(count(db(), QStringLiteral("kcjs")), 1);
    QCOMPARE(db().scalar(QStringLiteral("SELECT rq FROM kcjs")).toString(), MonthlyStock::month(yesterday));
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM tempyyfx WHERE rq = ? AND xssl = 4"),
                         {yesterday.toString(QStringLiteral("yyyy-MM-dd"))}).toInt(), 1);
    QCOMPARE(db().scalar(QStringLiteral("SELECT kdrq FROM tempxsph")).toString(), yesterday.toString(QStringLiteral("yyyy-MM-dd")));
    QCOMPARE(db().scalar(QStringLiteral("SELECT rq FROM xjyh")).toString(), yesterday.toString(QStringLiteral("yyyy-MM-dd")));
    // The next sale of today starts the day's sequence.
    QCOMPARE(DocumentNumbering::next(db(), NumberKind::XS, QDate::currentDate(), session().czyCode), m_number);
}

void TestSaleSave::otherWindowsSaleUnderTheShownNumber()
{
    const QList<qint64> mine = pick(m_number, {{QStringLiteral("G"), 4}});
    const Sale s = sale(Money(40));
    // Sale B of the same operator, another window: one line of H under the
    // same shown number, saved first.
    const QList<qint64> theirs = pick(m_number, {{QStringLiteral("H"), 1}});
    // B reuses the form built for this window and is narrowed to its own line and to the amount 1
    // × 10.
    Sale b = sale(Money(10));
    b.lineIds = theirs;
    b.payable = Money(10);
    // The number right after the shown one under its prefix.
    const QString second = DocumentNumbering::after(DocumentNumbering::prefixOf(m_number), m_number);
    // B passes over the shown number, which holds this window's line.
    QCOMPARE(SaleSave::save(db(), session(), b, {}).number, second);
    // This window's save also finds its number taken, this time by B, and moves on to the next.
    const SaveResult result = SaleSave::save(db(), session(), s, {});
    const QString third = DocumentNumbering::after(DocumentNumbering::prefixOf(m_number), second);
    QCOMPARE(result.number, third);
    // The line moved with the sale to the third number, while the second holds only B's line.
    QCOMPARE(db().scalar(QStringLiteral("SELECT xsid FROM lsxssp WHERE id = ?"), {mine[0]}).toString(), third);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM lsxssp WHERE xsid = ?"), {second}).toInt(), 1);
    QCOMPARE(money(db(), QStringLiteral("SELECT yfje FROM lsxsd WHERE id = ?"), {second}), Money(10));
    QCOMPARE(money(db(), QStringLiteral("SELECT yfje FROM lsxsd WHERE id = ?"), {third}), Money(40));
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM tempxsph WHERE djh = ? AND spid = 'G'"), {third}).toInt(), 1);
}

void TestSaleSave::lineDeletedMeanwhileIsRefused()
{
    const QList<qint64> lines = pick(m_number, {{QStringLiteral("G"), 4}});
    const Sale s = sale(Money(40));
    // Another window of the operator deletes the line.
    PendingLines(db(), DocumentKind::Sale, session().czyName).remove(lines[0]);
    // Taken after the deletion, so only the save's own writes count.
    const QStringList before = snapshot();
    try {
        SaleSave::save(db(), session(), s, {});
        QFAIL("a line that is gone was saved");
    } catch (const LinesTakenError &e) {
        // The refusal carries the shared LinesTaken message.
        QCOMPARE(e.message(), DocumentSave::LinesTaken);
    }
    QCOMPARE(snapshot(), before);
}

void TestSaleSave::failureLeavesNothing_data()
{
    QTest::addColumn<QString>("cause");
    QTest::newRow("account renamed away before the save") << "account";
    QTest::newRow("forced failure just before the commit") << "commit";
}

void TestSaleSave::failureLeavesNothing()
{
    QFETCH(QString, cause);
    // 4 of G and 1 of H make a payable of 50, paid in full, so the save ends with a cash row.
    pick(m_number, {{QStringLiteral("G"), 4}, {QStringLiteral("H"), 1}});
    Sale s = sale(Money(50));
    if (cause == QLatin1String("account")) {
        // The account is named on the sale and then renamed, so the name the sale carries no
        // longer exists when the save runs.
        const qint64 bank = CashAccounts::add(db(), QStringLiteral("工商银行"), QString());
        s.account = QStringLiteral("工商银行");
        CashAccounts::rename(db(), bank, QStringLiteral("农业银行"), QString());
    } else {
        // The last statement of the save, the cash journal row, is refused.
        forceFailure(db(), QStringLiteral("INSERT"), QStringLiteral("xjyh"));
    }
    const QStringList before = snapshot();
    try {
        SaleSave::save(db(), session(), s, {});
        QFAIL("the save did not fail");
    } catch (const DocumentInputError &) {
        QFAIL("an input error instead of the save's failure");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), QStringLiteral("保存失败！"));
    }
    QCOMPARE(snapshot(), before);
    // The lines stay open under the number with the same ids, ready for another attempt.
    QCOMPARE(OpenLines::ids(db(), DocumentKind::Sale, session().czyName, m_number), s.lineIds);
}

// Each row gives the typed customer, warehouse and handler, whether lines are picked, the amount
// paid, the remark, the reference, and the expected message and field.
void TestSaleSave::refusals_data()
{
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<QString>("handler");
    QTest::addColumn<bool>("withLines");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("message");
    QTest::addColumn<DocumentField>("field");

    // In the order of the checks: each row breaks only the rules after the
    // ones it keeps.
    QTest::newRow("no customer") << " " << "" << "" << false << "-5" << "gd" << "JH240501010001"
                                 << SaleSave::NoCustomer << DocumentField::Partner;
    QTest::newRow("no warehouse") << "城东超市" << " " << "" << false << "-5" << "gd" << "JH240501010001"
                                  << SaleSave::NoWarehouse << DocumentField::Warehouse;
    QTest::newRow("no handler") << "城东超市" << "一号仓" << " " << false << "-5" << "gd" << "JH240501010001"
                                << SaleSave::NoHandler << DocumentField::Handler;
    // A name that is only the start of the stored one is refused as unknown rather than matched.
    QTest::newRow("similar customer") << "城东超" << "一号仓" << "李四" << false << "-5" << "gd" << "JH240501010001"
                                      << SaleSave::UnknownCustomer << DocumentField::Partner;
    // With nothing picked, the refusal points at the customer field.
    QTest::newRow("no lines") << "城东超市" << "一号仓" << "李四" << false << "-5" << "gd" << "JH240501010001"
                              << SaleSave::NoLines << DocumentField::Partner;
    // A negative paid amount is refused only once lines exist.
    QTest::newRow("paid -5") << "城东超市" << "一号仓" << "李四" << true << "-5" << "gd" << "JH240501010001"
                             << SaleSave::NegativePaid << DocumentField::Paid;
    // A remark of exactly gd is refused.
    QTest::newRow("remark gd") << "城东超市" << "一号仓" << "李四" << true << "40" << "gd" << "JH240501010001"
                               << SaleSave::HeldRemark << DocumentField::Remark;
    // The remark gd with a trailing blank passes, so the blank-padded reference reaches its check
    // and is refused.
    QTest::newRow("lending number as reference") << "城东超市" << "一号仓" << "李四" << true << "40" << "gd "
                                                 << " JH240501010001 " << SaleSave::LendingReference
                                                 << DocumentField::Reference;
}

void TestSaleSave::refusals()
{
    QFETCH(QString, customer);
    QFETCH(QString, warehouse);
    QFETCH(QString, handler);
    QFETCH(bool, withLines);
    QFETCH(QString, paid);
    QFETCH(QString, remark);
    QFETCH(QString, reference);
    QFETCH(QString, message);
    QFETCH(DocumentField, field);

    if (withLines)
        pick(m_number, {{QStringLiteral("G"), 4}});
    Sale s = sale(v(paid));
    s.partnerName = customer;
    s.warehouseName = warehouse;
    s.handlerName = handler;
    s.remark = remark;
    // Shown, so the reference is checked.
    s.referenceShown = true;
    s.reference = reference;
    const QStringList before = snapshot();
    bool asked = false;
    SaveQuestions questions;
    questions.shortPayment = [&](Money) { asked = true; return ShortPayment::Debt; };
    questions.confirm = [&] { asked = true; return true; };
    try {
        SaleSave::save(db(), session(), s, questions);
        QFAIL("the sale was not refused");
    } catch (const DocumentInputError &e) {
        QCOMPARE(e.message(), message);
        QCOMPARE(e.field(), field);
    }
    // Every refusal comes before both questions.
    QVERIFY(!asked);
    QCOMPARE(snapshot(), before);
}

void TestSaleSave::referenceNumberIsKept()
{
    pick(m_number, {{QStringLiteral("G"), 4}});
    Sale s = sale(Money(40));
    s.reference = QStringLiteral(" K-778 ");
    s.referenceShown = false;
    // The field hidden: nothing of it is saved.
    QCOMPARE(SaleSave::save(db(), session(), s, {}).outcome, SaveResult::Saved);
    // Hidden, the reference leaves bid empty even though text was typed.
    QCOMPARE(db().scalar(QStringLiteral("SELECT bid FROM lsxsd WHERE id = ?"), {m_number}).toString(), QString());

    const QString next = DocumentNumbering::next(db(), NumberKind::XS, QDate::currentDate(), session().czyCode);
    pick(next, {{QStringLiteral("G"), 1}});
    s = sale(Money(10), next);
    s.referenceShown = true;
    s.reference = QStringLiteral(" K-778 ");
    QCOMPARE(SaleSave::save(db(), session(), s, {}).number, next);
    // Shown, the reference is kept trimmed.
    QCOMPARE(db().scalar(QStringLiteral("SELECT bid FROM lsxsd WHERE id = ?"), {next}).toString(), QStringLiteral("K-778"));
}

QTEST_GUILESS_MAIN(TestSaleSave)
#include "tst_salesave.moc"

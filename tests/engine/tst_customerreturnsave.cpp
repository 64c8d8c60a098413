/*
 * Exercises the customer return: its save, the fills that copy a saved sale's lines into an open
 * return, and the picker's goods list and item history. Each test starts from init with one
 * customer whose balance is 0, a warehouse and a staff row. It also has goods G with a kc row in
 * that warehouse, goods H without one, and a fresh XT number in m_number. Lines are committed
 * under a number by pick or saveSale; entry reads them back into a header as a window would.
 * CustomerReturnSave::save or DocumentReturnFill is then called. Effects are checked row by row,
 * and refusals and failures by comparing tableRows of TouchedTables before and after.
 */
#include "engine/accounts/cashjournal.h"
#include "engine/db/database.h"
#include "engine/documents/documentreturnfill.h"
#include "engine/documents/documentsave.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/journals.h"
#include "engine/documents/numbering.h"
#include "engine/documents/openlines.h"
#include "engine/documents/pendinglines.h"
#include "engine/documents/pickergoods.h"
#include "engine/sales/customerreturnsave.h"
#include "engine/sales/salelines.h"
#include "engine/sales/salesave.h"
#include "engine/stock/itementry.h"
#include "dbchecks.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QSqlQuery>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

// Every table a return save or fill may write; the refusal and failure tests snapshot all of them
// to show that nothing changed.
const QStringList TouchedTables{
    QStringLiteral("ygxx"), QStringLiteral("xsthd"), QStringLiteral("xsthsp"), QStringLiteral("khxx"),
    QStringLiteral("spxx"), QStringLiteral("kc"), QStringLiteral("tempxsph"), QStringLiteral("tempspbd"),
    QStringLiteral("rz"), QStringLiteral("kcjs"), QStringLiteral("tempyyfx"), QStringLiteral("xjyh"),
    QStringLiteral("yhzh")};

Money money(Database &db, const QString &sql, const QVariantList &params = {})
{
    // Reads one scalar and converts it to Money, so amounts compare exactly rather than as
    // doubles.
    return Money::fromVariant(db.scalar(sql, params));
}

// "goods quantity" pairs at one price.
using Picks = QList<std::pair<QString, Quantity>>;

} // namespace

// The customer return: its save with every row it writes (a sale's effects
// with the signs turned), what each refund does to the customer's balance
// and the cash, the refusals and failures that must leave nothing; the fills
// from a saved sale (whole or one line), which never take back more than the
// customer received; and the picker's lists and history.
class TestCustomerReturnSave : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void savesEveryEffect();
    void refundsAndStockRows_data();
    void refundsAndStockRows();
    void refusals_data();
    void refusals();
    void declinedWritesNothing();
    void failureLeavesNothing_data();
    void failureLeavesNothing();
    void otherReturnSavedUnderTheShownNumber();

    void wholeSaleInSequence();
    void wholeSaleAmounts_data();
    void wholeSaleAmounts();
    void oneLineIntoOpenReturn();
    void oneLineRefused_data();
    void oneLineRefused();
    void failedCopyLeavesNothing();

    void pickerGoodsAndHistory();

private:
    Database &db() { return m_t->db(); }
    Session &session() { return m_t->context().session(); }
    // Stages the goods as the return picker does and confirms them.
    QList<qint64> pick(const QString &number, const Picks &lines, Money price = 10);
    // The header as a window holds it, with the lines open under `number`.
    DocumentEntry entry(DocumentKind kind, const QString &number, const QString &customer);
    // The customer name carries a trailing blank, and the warehouse name in entry does too, so the
    // save must resolve the stored names; the remark is fixed so the journals can be checked.
    CustomerReturn returnOf(const QString &number, Money paid);
    // A saved sale to `customer` of the lines at 10 each; `paid` received,
    // the rest owed or (with `discount`) granted.
    QString saveSale(qint64 customer, const Picks &lines, Money paid, bool discount = false);
    // Formats the kc row of goods in m_warehouse as quantity@cost sold quantity-sold. For example,
    // init's G row reads "16@5 sold 4". It gives "none" when the row is absent.
    QString stockRow(const QString &goods);
    // Fills go into m_number. Customer and warehouse default to 0 for a first fill; the tests pass
    // real ids when the return already holds lines.
    ReturnTarget target(qint64 customer = 0, int warehouse = 0) const { return {m_number, customer, warehouse}; }
    Money balance(qint64 customer)
    {
        // The customer's lwje, the balance that sales raise by what is owed and returns lower by
        // what is not refunded.
        return money(db(), QStringLiteral("SELECT lwje FROM khxx WHERE id = ?"), {customer});
    }

    std::unique_ptr<TestDb> m_t;
    qint64 m_customer = 0;
    int m_warehouse = 0;
    qint64 m_staff = 0;
    // The return number for the test, drawn in init; wholeSaleInSequence draws a new one after
    // saving the first return.
    QString m_number;
};

void TestCustomerReturnSave::init()
{
    m_t = std::make_unique<TestDb>();
    // The customer starts at a zero balance, so every balance check below is the net effect of the
    // test's own saves.
    m_customer = db().insert(QStringLiteral("INSERT INTO khxx (khmc, jm, lwje) VALUES (?, ?, 0)"),
                             {QStringLiteral("城东超市"), QStringLiteral("CDCS")});
    m_warehouse = addWarehouse(db(), QStringLiteral("一号仓"));
    m_staff = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES (?)"), {QStringLiteral("李四")});
    // G is written directly with a goods total of 16 and a price of 6; H comes from addGoods
    // without any kc row.
    db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, dw, ggxh, ys, kc, jj) VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {QStringLiteral("G"), QStringLiteral("纯牛奶"), QStringLiteral("箱"), QStringLiteral("250ml"),
               QStringLiteral("白"), Money(16), Money(6)});
    addGoods(db(), QStringLiteral("H"), 0, 6);
    // G's stock row in the warehouse: 16 on hand at cost 5, with 4 already sold.
    db().exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj, xssl) VALUES ('G', ?, 16, 5, 4)"), {m_warehouse});
    // The number is tied to today's date and the session operator's code, the same inputs that
    // saveSale and the fresh number in wholeSaleInSequence use.
    m_number = DocumentNumbering::next(db(), NumberKind::XT, QDate::currentDate(), session().czyCode);
}

void TestCustomerReturnSave::cleanup() { m_t.reset(); }

QList<qint64> TestCustomerReturnSave::pick(const QString &number, const Picks &lines, Money price)
{
    // Staging is kept per operator name and document kind; commitTo moves the staged lines under
    // number and returns their line ids.
    ItemStaging staging(db(), session().czyName, DocumentKind::CustomerReturn);
    for (const auto &[goods, quantity] : lines)
        staging.stage(StagedItem::priced(goods, price, quantity));
    return staging.commitTo(number);
}

DocumentEntry TestCustomerReturnSave::entry(DocumentKind kind, const QString &number, const QString &customer)
{
    DocumentEntry e;
    e.number = number;
    // The header lists the open lines of this kind for the operator under number, as the window
    // would show them.
    e.lineIds = OpenLines::ids(db(), kind, session().czyName, number);
    e.partnerName = customer;
    e.warehouseName = QStringLiteral("一号仓 ");
    e.warehouseId = m_warehouse;
    e.handlerName = QStringLiteral("李四");
    e.handlerId = m_staff;
    e.date = QDate::currentDate();
    // payable is the total of those pending lines, for example 20 after pick stages 2 of G at the
    // default price of 10.
    e.payable = PendingLines(db(), kind, session().czyName).total(number);
    return e;
}

CustomerReturn TestCustomerReturnSave::returnOf(const QString &number, Money paid)
{
    // Typed with stray blanks: the journals carry the stored names.
    CustomerReturn r(entry(DocumentKind::CustomerReturn, number, QStringLiteral("城东超市 ")));
    r.paid = paid;
    r.remark = QStringLiteral("包装破损");
    return r;
}

QString TestCustomerReturnSave::saveSale(qint64 customer, const Picks &lines, Money paid, bool discount)
{
    const QString number = DocumentNumbering::next(db(), NumberKind::XS, QDate::currentDate(), session().czyCode);
    ItemStaging staging(db(), session().czyName, DocumentKind::Sale);
    for (const auto &[goods, quantity] : lines)
        staging.stage(SaleLines::picked(goods, 10, 1, quantity));
    staging.commitTo(number);
    Sale s(entry(DocumentKind::Sale, number,
                 db().scalar(QStringLiteral("SELECT khmc FROM khxx WHERE id = ?"), {customer}).toString()));
    s.paid = paid;
    SaveQuestions questions;
    // Answers the short-payment question: a shortfall becomes debt or, with discount, is granted.
    // For example, 60 sold and 40 paid as debt leaves the customer owing 20.
    questions.shortPayment = [discount](Money) { return discount ? ShortPayment::Discount : ShortPayment::Debt; };
    return SaleSave::save(db(), session(), s, questions).number;
}

QString TestCustomerReturnSave::stockRow(const QString &goods)
{
    QSqlQuery k = db().exec(QStringLiteral("SELECT sl, cbj, xssl FROM kc WHERE spid = ? AND ck = ?"), {goods, m_warehouse});
    // A goods item without a stock row in the warehouse reads as "none" rather than failing the
    // query.
    if (!k.next())
        return QStringLiteral("none");
    return QStringLiteral("%1@%2 sold %3")
        .arg(Money::fromVariant(k.value(0)).toPlain(), Money::fromVariant(k.value(1)).toPlain(),
             Money::fromVariant(k.value(2)).toPlain());
}

// --- Save ---------------------------------------------------------------

void TestCustomerReturnSave::savesEveryEffect()
{
    pick(m_number, {{QStringLiteral("G"), 2}});
    QCOMPARE(goodsTotal(db(), QStringLiteral("G")), Money(18)); // raised by the picker
    int confirmations = 0;
    // The confirmation callback counts how often the save asks before writing.
    const SaveResult result = CustomerReturnSave::save(db(), session(), returnOf(m_number, 20), [&] {
        ++confirmations;
        return true;
    });
    QCOMPARE(result.outcome, SaveResult::Saved);
    QCOMPARE(result.number, m_number);
    QCOMPARE(confirmations, 1);
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));

    // The header stores the amounts with the sign turned, so payable 20 and refund 20 are kept as
    // -20 and -20; the operator is admin.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT id, kh, ck, xsrq, yfje, sfje, jbr, bz, czy FROM xsthd")),
             QStringList{QStringLiteral("%1|%2|%3|%4|-20|-20|%5|包装破损|admin")
                             .arg(m_number).arg(m_customer).arg(m_warehouse).arg(day).arg(m_staff)});
    // The refund equals what was due, so the balance moves by 20 - 20 = 0.
    QCOMPARE(balance(m_customer), Money());
    // The staff row's counter goes up by one for this document.
    QCOMPARE(db().scalar(QStringLiteral("SELECT xss FROM ygxx WHERE id = ?"), {m_staff}).toInt(), 1);
    // Stock on hand rises from 16 to 18 at the unchanged cost of 5, and sold falls from 4 to 2.
    QCOMPARE(stockRow(QStringLiteral("G")), QStringLiteral("18@5 sold 2"));
    QCOMPARE(goodsTotal(db(), QStringLiteral("G")), Money(18)); // not moved again
    // One journal line: price 10, quantity -2, amount -20, and profit -10, that is -(20 - 2 × 5).
    // It carries the stored names without the typed blanks.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT bz, djh, kdrq, spid, spmc, dw, dj, sl, zje, lr, jbr, czy, ck, ywf, "
                                            "ggxh, ys FROM tempxsph")),
             QStringList{QStringLiteral("xt|%1|%2|G|纯牛奶|箱|10|-2|-20|-10|李四|admin|一号仓|城东超市|250ml|白")
                             .arg(m_number, day)});
    // The goods' daily movement records 2 under the return column and nothing under the sale
    // column.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT spid, xs, xt, rq FROM tempspbd")),
             QStringList{QStringLiteral("G|0|2|%1").arg(day)});
    // The month's stock row for the warehouse holds 18 on hand worth 90 (18 × 5), and the sale
    // columns turned: quantity -2, amount -20, profit -10 and cost -10.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT sl, zje, xssl, xsje, xslr, xscb FROM kcjs WHERE rq = ? AND ck = ?"),
                       {MonthlyStock::month(QDate::currentDate()), m_warehouse}),
             QStringList{QStringLiteral("18|90|-2|-20|-10|-10")});
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT xssl, xsje, xslr, xscb FROM tempyyfx WHERE rq = ?"), {day}),
             QStringList{QStringLiteral("-2|-20|-10|-10")});
    // The refund goes out through the cash account as -20 with the return's number and the stored
    // names.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT rq, did, dlx, je, jbr, gkmc, ckmc, kmmc, bz FROM xjyh")),
             QStringList{QStringLiteral("%1|%2|顾客退货|-20|李四|城东超市|一号仓|现金|包装破损").arg(day, m_number)});
    QCOMPARE(money(db(), QStringLiteral("SELECT zje FROM yhzh WHERE kmmc = '现金'")), Money(-20));
    QCOMPARE(db().scalar(QStringLiteral("SELECT nr FROM rz WHERE czy = 'admin'")).toString(),
             QStringLiteral("增加顾客退货单%1,共1种商品").arg(m_number));
    // The save consumes the pending lines, so nothing stays open under the number.
    QVERIFY(PendingLines(db(), DocumentKind::CustomerReturn, session().czyName).isEmpty(m_number));
}

void TestCustomerReturnSave::refundsAndStockRows_data()
{
    QTest::addColumn<QString>("goods");
    QTest::addColumn<int>("quantity"); // at 10 each
    QTest::addColumn<int>("paid");
    QTest::addColumn<QString>("row");      // the goods' stock row afterwards
    QTest::addColumn<QString>("profit");   // tempxsph.lr
    QTest::addColumn<int>("balance");      // khxx.lwje afterwards
    QTest::addColumn<QStringList>("cash"); // xjyh.je

    // Refund 0 on 20 due leaves the balance at 0 - 20 = -20 and writes no cash row. With 25
    // refunded, the balance becomes 25 - 20 = 5 and cash shows -25.
    QTest::newRow("nothing refunded") << "G" << 2 << 0 << "18@5 sold 2" << "-10" << -20 << QStringList();
    QTest::newRow("more refunded than due") << "G" << 2 << 25 << "18@5 sold 2" << "-10" << 5 << QStringList{"-25"};
    // H has no stock row, so the save creates one at H's price of 6 with 1 on hand and sold -1;
    // profit is -(10 - 6) = -4.
    QTest::newRow("no stock row") << "H" << 1 << 10 << "1@6 sold -1" << "-4" << 0 << QStringList{"-10"};
}

void TestCustomerReturnSave::refundsAndStockRows()
{
    QFETCH(QString, goods);
    QFETCH(int, quantity);
    QFETCH(int, paid);
    QFETCH(QString, row);
    QFETCH(QString, profit);
    QFETCH(int, balance);
    QFETCH(QStringList, cash);

    pick(m_number, {{goods, quantity}});
    // No confirmation is passed; the save is still expected to complete.
    QCOMPARE(CustomerReturnSave::save(db(), session(), returnOf(m_number, paid), {}).outcome, SaveResult::Saved);
    QCOMPARE(stockRow(goods), row);
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT lr FROM tempxsph")), QStringList{profit});
    // Balance afterwards equals refund minus due, since the customer started at 0.
    QCOMPARE(this->balance(m_customer), Money(balance));
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT je FROM xjyh")), cash);
}

void TestCustomerReturnSave::refusals_data()
{
    QTest::addColumn<int>("paid");
    QTest::addColumn<QString>("rights"); // xsgl
    QTest::addColumn<bool>("withLines");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("message");

    const QString c = QStringLiteral("城东超市");
    // The two rights strings differ only in their second character; with the first, the return is
    // refused.
    QTest::newRow("no right") << 20 << "101111" << true << c << QStringLiteral("您没有权限进行顾客退货！");
    // "城东" is not the name of any stored customer, so the name lookup must fail.
    QTest::newRow("unknown customer") << 20 << "111111" << true << QStringLiteral("城东") << SaleSave::UnknownCustomer;
    // No lines are staged and nothing is refunded, so the only fault is the empty return.
    QTest::newRow("no lines") << 0 << "111111" << false << c << SaleSave::NoLines;
    QTest::newRow("negative refund") << -5 << "111111" << true << c << CustomerReturnSave::NegativeRefund;
}

void TestCustomerReturnSave::refusals()
{
    QFETCH(int, paid);
    QFETCH(QString, rights);
    QFETCH(bool, withLines);
    QFETCH(QString, customer);
    QFETCH(QString, message);

    if (withLines)
        pick(m_number, {{QStringLiteral("G"), 2}});
    session().czyRights.xsgl = rights;
    CustomerReturn r = returnOf(m_number, paid);
    r.partnerName = customer;
    const QStringList before = tableRows(db(), TouchedTables);
    bool asked = false;
    // The confirmation callback records whether it was asked; each refusal must come before any
    // question.
    QCOMPARE(engineFailure([&] { CustomerReturnSave::save(db(), session(), r, [&] { return asked = true; }); }), message);
    QVERIFY(!asked);
    QCOMPARE(tableRows(db(), TouchedTables), before);
}

void TestCustomerReturnSave::declinedWritesNothing()
{
    pick(m_number, {{QStringLiteral("G"), 2}});
    const QStringList before = tableRows(db(), TouchedTables);
    // Declining the confirmation reports Declined, and no table may change.
    QCOMPARE(CustomerReturnSave::save(db(), session(), returnOf(m_number, 20), [] { return false; }).outcome,
             SaveResult::Declined);
    QCOMPARE(tableRows(db(), TouchedTables), before);
}

void TestCustomerReturnSave::failureLeavesNothing_data()
{
    QTest::addColumn<bool>("accountGone");
    QTest::newRow("refund account missing") << true;
    QTest::newRow("forced failure after the first line") << false;
}

void TestCustomerReturnSave::failureLeavesNothing()
{
    QFETCH(bool, accountGone);
    pick(m_number, {{QStringLiteral("G"), 2}, {QStringLiteral("H"), 1}});
    CustomerReturn r = returnOf(m_number, 30);
    if (accountGone)
        r.account = QStringLiteral("农业银行");
    else
        forceFailure(db(), QStringLiteral("INSERT"), QStringLiteral("tempxsph"), QStringLiteral("NEW.spid = 'H'"));
    const QStringList before = tableRows(db(), TouchedTables);
    // Both causes surface as the same generic message and leave all touched tables unchanged.
    QCOMPARE(engineFailure([&] { CustomerReturnSave::save(db(), session(), r, {}); }), QStringLiteral("保存失败！"));
    QCOMPARE(tableRows(db(), TouchedTables), before);
}

void TestCustomerReturnSave::otherReturnSavedUnderTheShownNumber()
{
    // This window lists one line of G under N; return B of the same
    // operator shows the same number, lists one line of H and is saved first.
    const QList<qint64> mine = pick(m_number, {{QStringLiteral("G"), 2}});
    const QList<qint64> theirs = pick(m_number, {{QStringLiteral("H"), 1}});
    // Return B is given only its own line ids and the payable of its single line of H.
    CustomerReturn b = returnOf(m_number, 10);
    b.lineIds = theirs;
    b.payable = 10;
    const QString bNumber = CustomerReturnSave::save(db(), session(), b, {}).number;
    CustomerReturn r = returnOf(m_number, 20);
    r.lineIds = mine;
    r.payable = 20;

    // The second return must not reuse B's number; it gets another number with the same prefix.
    const SaveResult result = CustomerReturnSave::save(db(), session(), r, {});
    QCOMPARE(result.outcome, SaveResult::Saved);
    QVERIFY(result.number != bNumber);
    for (const QString &n : {result.number, bNumber})
        QCOMPARE(DocumentNumbering::prefixOf(n), DocumentNumbering::prefixOf(m_number));
    // Each header keeps its own line, amount and journal row.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT h.yfje, l.id, l.spid FROM xsthd h JOIN xsthsp l ON l.xsid = h.id "
                                            "WHERE h.id = ?"), {bNumber}),
             QStringList{QStringLiteral("-10|%1|H").arg(theirs.value(0))});
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT h.yfje, l.id, l.spid FROM xsthd h JOIN xsthsp l ON l.xsid = h.id "
                                            "WHERE h.id = ?"), {result.number}),
             QStringList{QStringLiteral("-20|%1|G").arg(mine.value(0))});
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT spid FROM tempxsph WHERE djh = ?"), {result.number}),
             QStringList{QStringLiteral("G")});
}

// --- Fills from a saved sale ---------------------------------------------

void TestCustomerReturnSave::wholeSaleInSequence()
{
    addGoods(db(), QStringLiteral("P"));
    addGoods(db(), QStringLiteral("Q"));
    addGoods(db(), QStringLiteral("R"));
    // The sale totals 1 + 2 + 3 = 6 items at 10, that is 60; 40 is paid and 20 is left owed.
    const QString xs1 = saveSale(m_customer, {{QStringLiteral("P"), 1}, {QStringLiteral("Q"), 2}, {QStringLiteral("R"), 3}}, 40);
    QCOMPARE(balance(m_customer), Money(20));
    const QStringList totalsBefore = queryRows(db(), QStringLiteral("SELECT id, kc FROM spxx WHERE id IN ('P','Q','R') ORDER BY id"));
    // These goods had no stock before the sale, so their goods totals went negative by the
    // quantities sold.
    QCOMPARE(totalsBefore, (QStringList{"P|-1", "Q|-2", "R|-3"}));

    const FilledReturn filled =
        DocumentReturnFill::wholeDocument(db(), session(), DocumentKind::CustomerReturn, target(), xs1);
    // due is the sale's total of 60, and refund is the 40 the customer actually paid.
    QCOMPARE(filled.due, Money(60));
    QCOMPARE(filled.refund, Money(40));
    QCOMPARE(filled.partnerId, m_customer);
    QCOMPARE(filled.partnerName, QStringLiteral("城东超市"));
    QCOMPARE(filled.warehouseId, m_warehouse);
    QCOMPARE(filled.handlerName, QStringLiteral("李四"));
    // The fill copies each sale line under the return number with the same price and quantity, and
    // with the amounts before and after discount equal.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT xsid, spid, dj, sl, zhje, dzl, zje, czy FROM xsthsp ORDER BY id")),
             (QStringList{QStringLiteral("%1|P|10|1|10|1|10|admin").arg(m_number),
                          QStringLiteral("%1|Q|10|2|20|1|20|admin").arg(m_number),
                          QStringLiteral("%1|R|10|3|30|1|30|admin").arg(m_number)}));
    QCOMPARE(filled.lineIds, OpenLines::ids(db(), DocumentKind::CustomerReturn, session().czyName, m_number));
    // The fill itself restores the goods totals, just as staging a return does, so they return to
    // 0.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT id, kc FROM spxx WHERE id IN ('P','Q','R') ORDER BY id")),
             (QStringList{"P|0", "Q|0", "R|0"}));

    CustomerReturn r = returnOf(m_number, filled.refund);
    r.payable = filled.due;
    QCOMPARE(CustomerReturnSave::save(db(), session(), r, {}).outcome, SaveResult::Saved);
    // The saved return lowers the balance by due minus refund: 20 - (60 - 40) = 0.
    QCOMPARE(balance(m_customer), Money(0)); // the sale's debt is cancelled

    // A fresh number for a new return, so the attempts below do not run into the one already
    // saved.
    m_number = DocumentNumbering::next(db(), NumberKind::XT, QDate::currentDate(), session().czyCode);
    const QStringList before = tableRows(db(), TouchedTables);
    // Once any line of the sale has been returned, the whole sale can no longer be filled again.
    QCOMPARE(engineFailure([&] {
                 DocumentReturnFill::wholeDocument(db(), session(), DocumentKind::CustomerReturn, target(), xs1);
             }),
             QStringLiteral("单据%1中的商品已经退过货，不能整单退货！").arg(xs1));
    // The same holds for a single line of that sale, with its own message.
    const qint64 qLine = db().scalar(QStringLiteral("SELECT id FROM lsxssp WHERE xsid = ? AND spid = 'Q'"), {xs1}).toLongLong();
    QCOMPARE(engineFailure([&] {
                 DocumentReturnFill::documentLine(db(), session(), DocumentKind::CustomerReturn, target(), qLine);
             }),
             QStringLiteral("单据%1中的商品已经退过货，不能退货！").arg(xs1));
    QCOMPARE(tableRows(db(), TouchedTables), before);
}

void TestCustomerReturnSave::wholeSaleAmounts_data()
{
    QTest::addColumn<int>("quantity"); // of G at 10
    QTest::addColumn<int>("paid");
    QTest::addColumn<bool>("discount");
    QTest::addColumn<int>("due");
    QTest::addColumn<int>("refund");

    // Discounted: 100 sold, 90 paid and 10 granted, so only 90 is due or refunded. Paid ahead: 40
    // sold and 50 paid, so only 40 is due and refunded.
    QTest::newRow("discounted sale") << 10 << 90 << true << 90 << 90;
    QTest::newRow("paid ahead") << 4 << 50 << false << 40 << 40;
}

void TestCustomerReturnSave::wholeSaleAmounts()
{
    QFETCH(int, quantity);
    QFETCH(int, paid);
    QFETCH(bool, discount);
    QFETCH(int, due);
    QFETCH(int, refund);

    const QString sale = saveSale(m_customer, {{QStringLiteral("G"), quantity}}, paid, discount);
    const Money balanceBefore = balance(m_customer);
    const Money cashBefore = money(db(), QStringLiteral("SELECT zje FROM yhzh WHERE kmmc = '现金'"));
    const FilledReturn filled =
        DocumentReturnFill::wholeDocument(db(), session(), DocumentKind::CustomerReturn, target(), sale);
    QCOMPARE(filled.due, Money(due));
    QCOMPARE(filled.refund, Money(refund));
    // The lines keep the sale's amounts before and after the discount.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT zhje, zje FROM xsthsp")),
             QStringList{QStringLiteral("%1|%1").arg(quantity * 10)});

    CustomerReturn r = returnOf(m_number, filled.refund);
    r.payable = filled.due;
    QCOMPARE(CustomerReturnSave::save(db(), session(), r, {}).outcome, SaveResult::Saved);
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT yfje, sfje FROM xsthd")),
             QStringList{QStringLiteral("%1|%2").arg(-due).arg(-refund)});
    // What the customer paid ahead stays with the customer.
    QCOMPARE(balance(m_customer), balanceBefore - Money(due - refund));
    // Cash falls by exactly the refund.
    QCOMPARE(money(db(), QStringLiteral("SELECT zje FROM yhzh WHERE kmmc = '现金'")), cashBefore - Money(refund));
    // The statistics fall by the lines' amounts before the discount.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT xsje FROM tempyyfx")),
             QStringList{QString::number(discount ? due - quantity * 10 : 0)});
}

void TestCustomerReturnSave::oneLineIntoOpenReturn()
{
    addGoods(db(), QStringLiteral("P"));
    addGoods(db(), QStringLiteral("Q"));
    // Two lines: 1 P for 10 and 2 Q for 20, both paid in full.
    const QString xs1 = saveSale(m_customer, {{QStringLiteral("P"), 1}, {QStringLiteral("Q"), 2}}, 30);
    auto lineOf = [&](const QString &goods) {
        return db().scalar(QStringLiteral("SELECT id FROM lsxssp WHERE xsid = ? AND spid = ?"), {xs1, goods}).toLongLong();
    };
    // The first fill goes into an empty return, so the target names no customer; due is P's 10.
    const FilledReturn first = DocumentReturnFill::documentLine(db(), session(), DocumentKind::CustomerReturn, target(),
                                                                lineOf(QStringLiteral("P")));
    QCOMPARE(first.due, Money(10));
    // The second fill names the customer and warehouse now open. due and refund cover both lines
    // (10 + 20), while lineIds holds only the line this fill added.
    const FilledReturn second = DocumentReturnFill::documentLine(
        db(), session(), DocumentKind::CustomerReturn, target(m_customer, m_warehouse), lineOf(QStringLiteral("Q")));
    QCOMPARE(second.due, Money(30));
    QCOMPARE(second.refund, Money(30));
    QCOMPARE(second.lineIds.size(), 1);
    // Q's total was -2 after the sale and is back to 0 after the fill.
    QCOMPARE(goodsTotal(db(), QStringLiteral("Q")), Money(0));

    const QStringList before = tableRows(db(), TouchedTables);
    // Filling the same sale line a second time is refused, and no table changes.
    QCOMPARE(engineFailure([&] {
                 DocumentReturnFill::documentLine(db(), session(), DocumentKind::CustomerReturn,
                                                  target(m_customer, m_warehouse), lineOf(QStringLiteral("Q")));
             }),
             QStringLiteral("单据%1中的商品已经退过货，不能退货！").arg(xs1));
    QCOMPARE(tableRows(db(), TouchedTables), before);
}

void TestCustomerReturnSave::oneLineRefused_data()
{
    QTest::addColumn<bool>("otherCustomer"); // else: lines left under the new number
    QTest::newRow("open return of another customer") << true;
    QTest::newRow("lines left under the new number") << false;
}

void TestCustomerReturnSave::oneLineRefused()
{
    QFETCH(bool, otherCustomer);
    addGoods(db(), QStringLiteral("Q"));
    const QString xs1 = saveSale(m_customer, {{QStringLiteral("Q"), 2}}, 20);
    // Leaves an open line of G under m_number before the fill is tried.
    pick(m_number, {{QStringLiteral("G"), 1}});
    const qint64 other = db().insert(QStringLiteral("INSERT INTO khxx (khmc) VALUES ('西街便利')"));
    const qint64 line = db().scalar(QStringLiteral("SELECT id FROM lsxssp WHERE xsid = ?"), {xs1}).toLongLong();
    const QStringList before = tableRows(db(), TouchedTables);
    try {
        // Refused whether the target names another customer or names none while lines are open.
        DocumentReturnFill::documentLine(db(), session(), DocumentKind::CustomerReturn,
                                         otherCustomer ? target(other, m_warehouse) : target(), line);
        QFAIL("the fill was accepted");
    } catch (const ReturnFillRefused &e) {
        QCOMPARE(e.message(), QStringLiteral("请先保存本次的退货单据!"));
        QCOMPARE(e.title(), QStringLiteral("系统提示"));
    }
    QCOMPARE(tableRows(db(), TouchedTables), before);
}

void TestCustomerReturnSave::failedCopyLeavesNothing()
{
    addGoods(db(), QStringLiteral("P"));
    addGoods(db(), QStringLiteral("Q"));
    const QString xs1 = saveSale(m_customer, {{QStringLiteral("P"), 1}, {QStringLiteral("Q"), 2}}, 30);
    // Makes the copy of Q's line fail after P's line is copied, so the fill must undo P's line and
    // the goods totals as well.
    forceFailure(db(), QStringLiteral("INSERT"), QStringLiteral("xsthsp"), QStringLiteral("NEW.spid = 'Q'"));
    const QStringList before = tableRows(db(), TouchedTables);
    QCOMPARE(engineFailure([&] {
                 DocumentReturnFill::wholeDocument(db(), session(), DocumentKind::CustomerReturn, target(), xs1);
             }),
             QStringLiteral("保存失败！"));
    QCOMPARE(tableRows(db(), TouchedTables), before);
}

// --- The picker's lists and history ---------------------------------------

void TestCustomerReturnSave::pickerGoodsAndHistory()
{
    const qint64 other = db().insert(QStringLiteral("INSERT INTO khxx (khmc) VALUES ('西街便利')"));
    // G goes to the customer and H to the other customer; then 2 of G are returned.
    saveSale(m_customer, {{QStringLiteral("G"), 4}}, 40);
    saveSale(other, {{QStringLiteral("H"), 1}}, 10);
    pick(m_number, {{QStringLiteral("G"), 2}});
    CustomerReturnSave::save(db(), session(), returnOf(m_number, 20), {});

    // Lists the first column of the picker's goods query, filtered by the customer the goods were
    // sold to.
    auto ids = [&](std::optional<qint64> soldTo) {
        PickerGoods::Filter f;
        f.soldTo = soldTo;
        QStringList out;
        QSqlQuery q = PickerGoods::goods(db(), f);
        while (q.next())
            out << q.value(0).toString();
        return out;
    };
    QCOMPARE(ids(m_customer), QStringList{"G"});
    QCOMPARE(ids(other), QStringList{"H"});
    // soldTo 0 lists the goods of both customers.
    QCOMPARE(ids(0), (QStringList{"G", "H"}));

    QStringList history;
    // The history of G for the customer holds the sale of 4 and the return of -2.
    for (const ItemHistoryRow &row : ItemHistory::customerSalesAndReturns(db(), int(m_customer), QStringLiteral("G")))
        history << row.quantity.toPlain();
    // Sorted so the comparison does not depend on the order the history returns.
    std::sort(history.begin(), history.end());
    QCOMPARE(history, (QStringList{"-2", "4"}));
}

QTEST_GUILESS_MAIN(TestCustomerReturnSave)
#include "tst_customerreturnsave.moc"

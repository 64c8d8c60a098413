/*
 * Exercises ReceiptSave::save for purchase receipts against a fresh TestDb per test, seeded with
 * one supplier, one warehouse, one staff member, goods G1 to G4 and the first receipt number.
 * Tests pick goods into staging under a number and build a PurchaseReceipt with receipt. They
 * answer the save's short-payment and confirmation questions through SaveQuestions callbacks.
 * Unhappy paths compare TouchedTables snapshots taken before and after the save. The last tests
 * open a second connection, or a thread with its own Database, as another workstation would, and
 * check numbering, line ownership, lock waits and transaction reruns.
 */
#include "engine/accounts/cashjournal.h"
#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/documents/documentsave.h"
#include "engine/documents/openlines.h"
#include "engine/purchase/receiptsave.h"
#include "engine/documents/numbering.h"
#include "engine/text/pinyin.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/journals.h"
#include "dbchecks.h"
#include "engine/stock/stockrows.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QSqlQuery>
#include <QTest>

#include <thread>

using namespace lcjxc;
using namespace lcjxc::test;

// Lets QTest data columns carry these two engine enums.
Q_DECLARE_METATYPE(lcjxc::ShortPayment)
Q_DECLARE_METATYPE(lcjxc::DocumentField)

namespace {

// Every table the receipt's save may write. Refusals, broken-off saves and failures require these
// rows to be unchanged.
const QStringList TouchedTables{
    QStringLiteral("ygxx"), QStringLiteral("jhd"), QStringLiteral("jhsp"), QStringLiteral("ghsxx"),
    QStringLiteral("spxx"), QStringLiteral("kc"), QStringLiteral("tempxsph"), QStringLiteral("tempspbd"),
    QStringLiteral("rz"), QStringLiteral("kcjs"), QStringLiteral("tempyyfx"), QStringLiteral("xjyh"),
    QStringLiteral("yhzh")};

// Rows of every touched table, compared whole before and after a save that must write nothing.
QStringList snapshot(Database &db) { return tableRows(db, TouchedTables); }

Money money(Database &db, const QString &sql, const QVariantList &params = {})
{
    return Money::fromVariant(db.scalar(sql, params));
}

} // namespace

// The purchase receipt's save: what each kind of payment writes, the refusals
// in their order, the purchase-price average, the failures that must leave
// nothing behind, and two workstations saving at once, also under one login:
// each receipt keeps its own lines, a line saved elsewhere is never saved
// twice, and saves that meet on the same goods wait or run again.
class TestPurchaseSave : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void savesEveryEffect_data();
    void savesEveryEffect();
    void refusals_data();
    void refusals();
    void brokenOffWritesNothing_data();
    void brokenOffWritesNothing();
    void purchasePriceAverage_data();
    void purchasePriceAverage();
    void failureLeavesNothing_data();
    void failureLeavesNothing();
    void numberTakenMeanwhileSavesUnderNext();
    void monthlyStockFollowsTheStockRows();
    void dateChangeMovesOnlyListedLines();
    void typedTextsTakeTheirFieldsLength_data();
    void typedTextsTakeTheirFieldsLength();
    void sameLoginOnTwoWorkstations();
    void lineSavedMeanwhileIsRefused();
    void pickConfirmedUnderASavedNumberTakesTheNext();
    void busyWorkstationMakesTheSaveWait();
    void deadlockRunsTheSaveAgain();

private:
    Database &db() { return m_t->db(); }
    Session &session() { return m_t->context().session(); }
    // Picks the goods into the operator's staging and confirms them under the
    // receipt's number, as the picker does (on another connection: as another
    // workstation does).
    QList<qint64> pick(const QString &number, const QList<std::tuple<QString, Money, Quantity>> &lines,
                       Database *on = nullptr);
    // Pays `paid` against the lines open under m_number at call time. payable is the sum of their
    // jhsp amounts.
    PurchaseReceipt receipt(Money paid);
    // A receipt listing these lines, paid in full.
    PurchaseReceipt receipt(const QString &number, const QList<qint64> &lines, Money payable);

    // Recreated by init and dropped by cleanup, so every test function and every data row starts
    // from a newly built database.
    std::unique_ptr<TestDb> m_t;
    qint64 m_supplier = 0;
    int m_warehouse = 0;
    qint64 m_staff = 0;
    QString m_number;
};

void TestPurchaseSave::init()
{
    m_t = std::make_unique<TestDb>();
    m_supplier = db().insert(QStringLiteral("INSERT INTO ghsxx (ghsmc, jm) VALUES (?, ?)"),
                             {QStringLiteral("东方批发"), QStringLiteral("DFPF")});
    m_warehouse = addWarehouse(db(), QStringLiteral("一号仓"));
    m_staff = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES (?)"), {QStringLiteral("张三")});
    db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, dw, ggxh, ys) VALUES (?, ?, ?, ?, ?)"),
              {QStringLiteral("G1"), QStringLiteral("禾风可乐"), QStringLiteral("瓶"), QStringLiteral("500ml"),
               QStringLiteral("红")});
    for (const char *id : {"G2", "G3", "G4"})
        addGoods(db(), QString::fromLatin1(id));
    // Every test that does not draw its own number picks and saves under this one.
    m_number = DocumentNumbering::next(db(), NumberKind::CJ, QDate::currentDate(), session().czyCode);
}

void TestPurchaseSave::cleanup() { m_t.reset(); }

// Tuples here are (goods, price, quantity), the reverse order of the return test's lines. With
// `on` set, staging runs on that connection under this session's operator name.
QList<qint64> TestPurchaseSave::pick(const QString &number, const QList<std::tuple<QString, Money, Quantity>> &lines,
                                     Database *on)
{
    ItemStaging staging(on ? *on : db(), session().czyName, DocumentKind::PurchaseReceipt);
    for (const auto &[goods, price, quantity] : lines)
        staging.stage(StagedItem::priced(goods, price, quantity));
    return staging.commitTo(number);
}

PurchaseReceipt TestPurchaseSave::receipt(Money paid)
{
    PurchaseReceipt r;
    r.number = m_number;
    // Lines are read as open at the moment of the call, so lines picked later under the same
    // number are not listed.
    r.lineIds = OpenLines::ids(db(), DocumentKind::PurchaseReceipt, session().czyName, m_number);
    // Typed with stray blanks: the journals must still carry the stored names.
    r.supplierName = QStringLiteral("东方批发 ");
    r.warehouseName = QStringLiteral("一号仓 ");
    r.warehouseId = m_warehouse;
    r.handlerName = QStringLiteral("张三 ");
    r.handlerId = m_staff;
    r.date = QDate::currentDate();
    // Sums every jhsp line under m_number, whichever window picked it.
    r.payable = Money::fromVariant(db().scalar(QStringLiteral("SELECT sum(zje) FROM jhsp WHERE jhid = ?"), {m_number}));
    r.paid = paid;
    r.remark = QStringLiteral("第一批");
    return r;
}

PurchaseReceipt TestPurchaseSave::receipt(const QString &number, const QList<qint64> &lines, Money payable)
{
    // The inner call reads m_number's open lines and their sum. This overload then replaces
    // number, lines and payable, leaving paid equal to payable.
    PurchaseReceipt r = receipt(payable);
    r.number = number;
    r.lineIds = lines;
    r.payable = payable;
    return r;
}

void TestPurchaseSave::savesEveryEffect_data()
{
    QTest::addColumn<QString>("paid");
    QTest::addColumn<ShortPayment>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("yfje");
    QTest::addColumn<QString>("yhje");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("cash"); // the xjyh amount; "" for no row

    // One line, 10 at 5.00: payable 50.
    QTest::newRow("paid 50") << "50" << ShortPayment::Debt << false << "50" << "0" << "0" << "-50";
    // Short by 20 and kept as debt: yfje stays 50 and the supplier balance falls to -20.
    QTest::newRow("paid 30, debt") << "30" << ShortPayment::Debt << true << "50" << "0" << "-20" << "-30";
    // Short by 20 taken as a discount: yfje drops to 30, yhje holds 20, and the balance stays 0.
    QTest::newRow("paid 30, discount") << "30" << ShortPayment::Discount << true << "30" << "20" << "0" << "-30";
    // Nothing paid: the full 50 becomes debt, and no cash row is written.
    QTest::newRow("paid 0") << "0" << ShortPayment::Debt << true << "50" << "0" << "-50" << "";
    // Overpaying asks nothing, so the Cancel answer is never used. The extra 10 stands as a
    // positive supplier balance.
    QTest::newRow("paid 60") << "60" << ShortPayment::Cancel << false << "50" << "0" << "10" << "-60";
}

void TestPurchaseSave::savesEveryEffect()
{
    QFETCH(QString, paid);
    QFETCH(ShortPayment, answer);
    QFETCH(bool, asked);
    QFETCH(QString, yfje);
    QFETCH(QString, yhje);
    QFETCH(QString, balance);
    QFETCH(QString, cash);

    pick(m_number, {{QStringLiteral("G1"), Money(5), Money(10)}});
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), Money(10)); // moved at pick time
    // Money::of reads the data text from its UTF-8 bytes.
    const PurchaseReceipt r = receipt(Money::of(paid.toUtf8().constData()));

    bool dialogAsked = false;
    Money difference;
    int confirmations = 0;
    SaveQuestions questions;
    // Records the difference the save reports, payable minus paid: 50 - 30 = 20.
    questions.shortPayment = [&](Money d) {
        dialogAsked = true;
        difference = d;
        return answer;
    };
    questions.confirm = [&] {
        ++confirmations;
        return true;
    };
    const SaveResult result = ReceiptSave::save(db(), session(), r, questions);
    QCOMPARE(result.outcome, SaveResult::Saved);
    QCOMPARE(result.number, m_number);
    QCOMPARE(dialogAsked, asked);
    if (asked)
        QCOMPARE(difference, Money(50) - r.paid);
    // Every saved receipt asks for confirmation exactly once, whatever the payment.
    QCOMPARE(confirmations, 1);

    // Header.
    QSqlQuery h = db().exec(QStringLiteral("SELECT ghs, ck, jhrq, yfje, sfje, jbr, bz, czy, bid, yhje FROM jhd WHERE id = ?"),
                            {m_number});
    QVERIFY(h.next());
    QCOMPARE(h.value(0).toLongLong(), m_supplier);
    QCOMPARE(h.value(1).toInt(), m_warehouse);
    QCOMPARE(h.value(2).toString(), r.date.toString(QStringLiteral("yyyy-MM-dd")));
    QCOMPARE(Money::fromVariant(h.value(3)), Money::of(yfje.toUtf8().constData()));
    QCOMPARE(Money::fromVariant(h.value(4)), r.paid);
    QCOMPARE(h.value(5).toLongLong(), m_staff);
    QCOMPARE(h.value(6).toString(), QStringLiteral("第一批"));
    QCOMPARE(h.value(7).toString(), QStringLiteral("admin"));
    // bid, where the supplier's number goes, stays empty when none is entered.
    QCOMPARE(h.value(8).toString(), QString());
    QCOMPARE(Money::fromVariant(h.value(9)), Money::of(yhje.toUtf8().constData()));

    // Supplier balance and staff counter.
    QCOMPARE(money(db(), QStringLiteral("SELECT lwje FROM ghsxx WHERE id = ?"), {m_supplier}),
             Money::of(balance.toUtf8().constData()));
    QCOMPARE(db().scalar(QStringLiteral("SELECT cgs FROM ygxx WHERE id = ?"), {m_staff}).toInt(), 1);

    // Prices, stock row and the goods total (unchanged by the save).
    QCOMPARE(money(db(), QStringLiteral("SELECT scjj FROM spxx WHERE id = 'G1'")), Money(5));
    QCOMPARE(money(db(), QStringLiteral("SELECT jj FROM spxx WHERE id = 'G1'")), Money(5));
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), Money(10));
    // The stock row is created at 10 pieces with the line's price as cost.
    QSqlQuery k = db().exec(QStringLiteral("SELECT sl, cbj FROM kc WHERE spid = 'G1' AND ck = ?"), {m_warehouse});
    QVERIFY(k.next());
    QCOMPARE(Money::fromVariant(k.value(0)), Money(10));
    QCOMPARE(Money::fromVariant(k.value(1)), Money(5));

    // Journals, with the names as stored.
    QCOMPARE(count(db(), QStringLiteral("tempxsph")), 1);
    QSqlQuery j = db().exec(QStringLiteral("SELECT bz, djh, spmc, jm, dw, ggxh, ys, dj, sl, zje, jbr, czy, ck, ywf FROM tempxsph"));
    QVERIFY(j.next());
    QCOMPARE(j.value(0).toString(), QStringLiteral("cj"));
    QCOMPARE(j.value(1).toString(), m_number);
    QCOMPARE(j.value(2).toString(), QStringLiteral("禾风可乐"));
    QCOMPARE(j.value(3).toString(), Getpy(QStringLiteral("禾风可乐")));
    QCOMPARE(j.value(4).toString(), QStringLiteral("瓶"));
    QCOMPARE(j.value(5).toString(), QStringLiteral("500ml"));
    QCOMPARE(j.value(6).toString(), QStringLiteral("红"));
    QCOMPARE(Money::fromVariant(j.value(7)), Money(5));
    QCOMPARE(Money::fromVariant(j.value(8)), Money(10));
    QCOMPARE(Money::fromVariant(j.value(9)), Money(50));
    QCOMPARE(j.value(10).toString(), QStringLiteral("张三"));
    QCOMPARE(j.value(11).toString(), QStringLiteral("admin"));
    QCOMPARE(j.value(12).toString(), QStringLiteral("一号仓"));
    QCOMPARE(j.value(13).toString(), QStringLiteral("东方批发"));
    // tempspbd records the 10 bought. The goods total was already moved at pick time, not by the
    // save.
    QCOMPARE(money(db(), QStringLiteral("SELECT sum(cg) FROM tempspbd WHERE spid = 'G1'")), Money(10));

    const QString month = MonthlyStock::month(r.date);
    QSqlQuery m = db().exec(QStringLiteral("SELECT sl, zje, cgsl, cgje FROM kcjs WHERE rq = ? AND ck = ?"),
                            {month, m_warehouse});
    QVERIFY(m.next());
    QCOMPARE(Money::fromVariant(m.value(0)), Money(10));
    // kcjs holds the stock value 10 × 5 = 50. cgje follows yfje, so the discount row shows 30
    // there.
    QCOMPARE(Money::fromVariant(m.value(1)), Money(50));
    QCOMPARE(Money::fromVariant(m.value(2)), Money(10));
    QCOMPARE(Money::fromVariant(m.value(3)), Money::of(yfje.toUtf8().constData()));
    QSqlQuery d = db().exec(QStringLiteral("SELECT czy, cgsl, cgje FROM tempyyfx WHERE rq = ?"),
                            {r.date.toString(QStringLiteral("yyyy-MM-dd"))});
    QVERIFY(d.next());
    QCOMPARE(d.value(0).toString(), QStringLiteral("admin"));
    QCOMPARE(Money::fromVariant(d.value(1)), Money(10));
    QCOMPARE(Money::fromVariant(d.value(2)), Money::of(yfje.toUtf8().constData()));

    QCOMPARE(db().scalar(QStringLiteral("SELECT nr FROM rz WHERE czy = 'admin'")).toString(),
             QStringLiteral("增加进货单%1,共1种商品").arg(m_number));

    // Cash journal and the cash account.
    if (cash.isEmpty()) {
        QCOMPARE(count(db(), QStringLiteral("xjyh")), 0);
    } else {
        QSqlQuery x = db().exec(QStringLiteral("SELECT rq, did, dlx, je, jbr, gkmc, ckmc, kmmc, bz FROM xjyh"));
        QVERIFY(x.next());
        QCOMPARE(x.value(1).toString(), m_number);
        QCOMPARE(x.value(2).toString(), QStringLiteral("采购进货"));
        // Cash leaves for a receipt, so the journal amount is the negated payment, e.g. -30.
        QCOMPARE(Money::fromVariant(x.value(3)), Money::of(cash.toUtf8().constData()));
        QCOMPARE(x.value(4).toString(), QStringLiteral("张三"));
        QCOMPARE(x.value(5).toString(), QStringLiteral("东方批发"));
        QCOMPARE(x.value(6).toString(), QStringLiteral("一号仓"));
        QCOMPARE(x.value(7).toString(), QStringLiteral("现金"));
        QCOMPARE(x.value(8).toString(), QStringLiteral("第一批"));
        QVERIFY(!x.next());
    }
    QCOMPARE(money(db(), QStringLiteral("SELECT zje FROM yhzh WHERE kmmc = '现金'")),
             cash.isEmpty() ? Money() : Money::of(cash.toUtf8().constData()));

    // The lines are now the saved receipt's: nothing is pending any more.
    QVERIFY(OpenLines::ids(db(), DocumentKind::PurchaseReceipt, session().czyName, m_number).isEmpty());
    // The saved number is used up: the next number drawn is the one after it.
    QCOMPARE(DocumentNumbering::next(db(), NumberKind::CJ, r.date, session().czyCode),
             DocumentNumbering::after(DocumentNumbering::prefix(NumberKind::CJ, r.date, QStringLiteral("01")), m_number));
}

void TestPurchaseSave::refusals_data()
{
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<QString>("handler");
    QTest::addColumn<bool>("withLines");
    QTest::addColumn<QString>("payable");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("message");
    QTest::addColumn<DocumentField>("field");

    // The checks run in this order: each row breaks only the rules after the
    // ones it keeps.
    QTest::newRow("no supplier") << "  " << "" << "" << false << "50" << "-1" << ReceiptSave::NoSupplier
                                 << DocumentField::Partner;
    QTest::newRow("no warehouse") << "东方批发" << " " << "" << false << "50" << "-1" << ReceiptSave::NoWarehouse
                                  << DocumentField::Warehouse;
    QTest::newRow("no handler") << "东方批发" << "一号仓" << "" << false << "50" << "-1" << ReceiptSave::NoHandler
                                << DocumentField::Handler;
    // A name extending the stored one by a character is not matched to it.
    QTest::newRow("similar supplier") << "东方批发部" << "一号仓" << "张三" << false << "50" << "-1"
                                      << ReceiptSave::UnknownSupplier << DocumentField::Partner;
    // The no-lines refusal points at the Partner field.
    QTest::newRow("no lines") << "东方批发" << "一号仓" << "张三" << false << "50" << "-1" << ReceiptSave::NoLines
                              << DocumentField::Partner;
    // Even one cent below zero is refused against a positive payable.
    QTest::newRow("paid below 0") << "东方批发" << "一号仓" << "张三" << true << "50" << "-0.01"
                                  << ReceiptSave::NegativePaid << DocumentField::Paid;
    QTest::newRow("paid below 0 with payable 0") << "东方批发" << "一号仓" << "张三" << true << "0" << "-5"
                                                 << ReceiptSave::NegativePaid << DocumentField::Paid;
    // With payable -50, matching G1 picked at -5 × 10, a paid of -50 is accepted and stored as
    // sfje -50.
    QTest::newRow("negative payable keeps a negative paid") << "东方批发" << "一号仓" << "张三" << true << "-50"
                                                            << "-50" << QString() << DocumentField::Partner;
}

void TestPurchaseSave::refusals()
{
    QFETCH(QString, supplier);
    QFETCH(QString, warehouse);
    QFETCH(QString, handler);
    QFETCH(bool, withLines);
    QFETCH(QString, payable);
    QFETCH(QString, paid);
    QFETCH(QString, message);
    QFETCH(DocumentField, field);

    // Price -5 for 10 pieces makes the lines total -50.
    if (withLines)
        pick(m_number, {{QStringLiteral("G1"), Money(-5), Money(10)}});
    PurchaseReceipt r = receipt(Money::of(paid.toUtf8().constData()));
    r.supplierName = supplier;
    r.warehouseName = warehouse;
    r.handlerName = handler;
    // payable is taken from the data row, overriding the lines' sum.
    r.payable = Money::of(payable.toUtf8().constData());
    const QStringList before = snapshot(db());
    bool asked = false;
    SaveQuestions questions;
    questions.shortPayment = [&](Money) { asked = true; return ShortPayment::Debt; };
    // Both callbacks set asked, so every refusal must come before either question.
    questions.confirm = [&] { asked = true; return true; };
    if (message.isEmpty()) {
        QCOMPARE(ReceiptSave::save(db(), session(), r, questions).outcome, SaveResult::Saved);
        QCOMPARE(money(db(), QStringLiteral("SELECT sfje FROM jhd WHERE id = ?"), {m_number}), Money(-50));
        return;
    }
    try {
        ReceiptSave::save(db(), session(), r, questions);
        QFAIL("the receipt was not refused");
    } catch (const DocumentInputError &e) {
        QCOMPARE(e.message(), message);
        QCOMPARE(e.field(), field);
    }
    QVERIFY(!asked);
    QCOMPARE(snapshot(db()), before);
}

void TestPurchaseSave::brokenOffWritesNothing_data()
{
    QTest::addColumn<bool>("leaveDialog");
    QTest::newRow("difference dialog left") << true;
    QTest::newRow("confirmation answered No") << false;
}

void TestPurchaseSave::brokenOffWritesNothing()
{
    QFETCH(bool, leaveDialog);
    pick(m_number, {{QStringLiteral("G1"), Money(5), Money(10)}});
    const PurchaseReceipt r = receipt(Money(30));
    const QStringList before = snapshot(db());
    SaveQuestions questions;
    // Cancel leaves the difference dialog. Discount goes on to the confirmation, which answers No.
    questions.shortPayment = [&](Money) { return leaveDialog ? ShortPayment::Cancel : ShortPayment::Discount; };
    questions.confirm = [] { return false; };
    const SaveResult result = ReceiptSave::save(db(), session(), r, questions);
    QCOMPARE(result.outcome, leaveDialog ? SaveResult::Abandoned : SaveResult::Declined);
    // A declined discount is forgotten: the window shows the lines' total again.
    QCOMPARE(result.discount, Money());
    // payable is reported back as the lines' 50, not 50 minus the dropped discount.
    QCOMPARE(result.payable, Money(50));
    QCOMPARE(snapshot(db()), before);
    // The lines stay open under the number, ready for another try.
    QCOMPARE(OpenLines::ids(db(), DocumentKind::PurchaseReceipt, session().czyName, m_number), r.lineIds);
}

void TestPurchaseSave::purchasePriceAverage_data()
{
    QTest::addColumn<bool>("lastPrice");
    QTest::addColumn<QString>("stock");    // S, in the receipt's warehouse
    QTest::addColumn<QString>("oldPrice"); // jj before
    QTest::addColumn<QList<QStringList>>("lines"); // price, quantity
    QTest::addColumn<QString>("jj");
    QTest::addColumn<QString>("scjj");

    using L = QList<QStringList>;
    // (10 × 4 + 10 × 5) / 20 = 4.5, and scjj takes the line's price 5.
    QTest::newRow("S 10 at 4, 10 at 5") << false << "10" << "4" << L{{"5", "10"}} << "4.5" << "5";
    // (40 + 50 + 60) / 30 = 5, and scjj takes the last line's 6.
    QTest::newRow("S 10 at 4, 10 at 5 and 10 at 6") << false << "10" << "4" << L{{"5", "10"}, {"6", "10"}} << "5" << "6";
    // With xtcs.cgdj set to 1, jj also becomes the last line's price, 6.
    QTest::newRow("last price") << true << "10" << "4" << L{{"5", "10"}, {"6", "10"}} << "6" << "6";
    // Stock 0 ignores the old 9: (2 × 5 + 2 × 8) / 4 = 6.5.
    QTest::newRow("no stock before") << false << "0" << "9" << L{{"5", "2"}, {"8", "2"}} << "6.5" << "8";
    // Stock below zero drops the old price and takes the receipt's 12.
    QTest::newRow("negative stock takes the receipt's price") << false << "-4" << "10" << L{{"12", "4"}, {"12", "4"}}
                                                              << "12" << "12";
    // -10 + 10 ends at 0 but starts negative, so jj takes 5 rather than 0.
    QTest::newRow("negative stock to 0 takes the receipt's price") << false << "-10" << "4" << L{{"5", "10"}}
                                                                   << "5" << "5";
    // Starting from 10 and ending at 0 pieces gives jj 0, while scjj still takes 5.
    QTest::newRow("S + Q = 0 gives 0") << false << "10" << "4" << L{{"5", "-10"}} << "0" << "5";
    QTest::newRow("negative line") << false << "10" << "4" << L{{"5", "-5"}} << "13" << "5";
}

void TestPurchaseSave::purchasePriceAverage()
{
    QFETCH(bool, lastPrice);
    QFETCH(QString, stock);
    QFETCH(QString, oldPrice);
    QFETCH(QList<QStringList>, lines);
    QFETCH(QString, jj);
    QFETCH(QString, scjj);

    // The mode flag is written for each data row, since every row starts from a newly built
    // database.
    db().exec(QStringLiteral("UPDATE xtcs SET cgdj = ?"), {lastPrice ? 1 : 0});
    db().exec(QStringLiteral("UPDATE spxx SET jj = ? WHERE id = 'G1'"), {Money::of(oldPrice.toUtf8().constData())});
    // The stock row's own cost of 3 plays no part: the averages above all use the old jj.
    setStockRow(db(), QStringLiteral("G1"), m_warehouse, Money::of(stock.toUtf8().constData()), Money(3));
    // A stock row of a warehouse that no longer exists does not count.
    setStockRow(db(), QStringLiteral("G1"), m_warehouse + 100, Money(1000), Money(1));
    QList<std::tuple<QString, Money, Quantity>> picked;
    for (const QStringList &l : lines)
        picked.append({QStringLiteral("G1"), Money::of(l[0].toUtf8().constData()), Money::of(l[1].toUtf8().constData())});
    pick(m_number, picked);
    PurchaseReceipt r = receipt(Money());
    // A negative payable must be paid negative, as the refusals require. Otherwise nothing is
    // paid, and the Debt answer keeps the whole payable owed.
    r.paid = r.payable.isNegative() ? r.payable : Money();
    SaveQuestions questions;
    questions.shortPayment = [](Money) { return ShortPayment::Debt; };
    QCOMPARE(ReceiptSave::save(db(), session(), r, questions).outcome, SaveResult::Saved);
    QCOMPARE(money(db(), QStringLiteral("SELECT jj FROM spxx WHERE id = 'G1'")), Money::of(jj.toUtf8().constData()));
    QCOMPARE(money(db(), QStringLiteral("SELECT scjj FROM spxx WHERE id = 'G1'")), Money::of(scjj.toUtf8().constData()));
}

void TestPurchaseSave::failureLeavesNothing_data()
{
    QTest::addColumn<QString>("cause");
    QTest::newRow("account renamed away before the save") << "account";
    QTest::newRow("forced failure after the third line") << "fourth line";
}

void TestPurchaseSave::failureLeavesNothing()
{
    QFETCH(QString, cause);
    // Payable 50 + 6 + 4 + 7 = 67. G1, G2 and G3 are written before G4's journal row is refused.
    pick(m_number, {{QStringLiteral("G1"), Money(5), Money(10)},
                    {QStringLiteral("G2"), Money(2), Money(3)},
                    {QStringLiteral("G3"), Money(4), Money(1)},
                    {QStringLiteral("G4"), Money(1), Money(7)}});
    // G2 gets an existing stock row, so the writes to undo include an update and not only inserts.
    setStockRow(db(), QStringLiteral("G2"), m_warehouse, Money(5), Money(1));
    PurchaseReceipt r = receipt(Money(40));
    QString expectedDetail;
    if (cause == QLatin1String("account")) {
        // The receipt names the account by its old name. After the rename no account carries it,
        // so the save must fail.
        const qint64 bank = CashAccounts::add(db(), QStringLiteral("工商银行"), QString());
        r.account = QStringLiteral("工商银行");
        CashAccounts::rename(db(), bank, QStringLiteral("农业银行"), QString());
        expectedDetail = QStringLiteral("工商银行");
    } else {
        // The database refuses the fourth line's journal row.
        if (db().isPostgres()) {
            db().exec(QStringLiteral("CREATE FUNCTION forced_failure() RETURNS trigger AS $$ "
                                     "BEGIN RAISE EXCEPTION 'forced failure'; END; $$ LANGUAGE plpgsql"));
            db().exec(QStringLiteral("CREATE TRIGGER fail_fourth BEFORE INSERT ON tempxsph FOR EACH ROW "
                                     "WHEN (NEW.spid = 'G4') EXECUTE FUNCTION forced_failure()"));
        } else {
            db().exec(QStringLiteral("CREATE TRIGGER fail_fourth BEFORE INSERT ON tempxsph WHEN NEW.spid = 'G4' "
                                     "BEGIN SELECT RAISE(ABORT, 'forced failure'); END"));
        }
        expectedDetail = QStringLiteral("forced failure");
    }
    const QStringList before = snapshot(db());
    // The failure must come as an EngineError, not a DocumentInputError, with the cause named in
    // its detail.
    try {
        ReceiptSave::save(db(), session(), r, {});
        QFAIL("the save did not fail");
    } catch (const DocumentInputError &) {
        QFAIL("an input error instead of the save's failure");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), QStringLiteral("保存失败！"));
        QVERIFY2(e.detail().contains(expectedDetail), qPrintable(e.detail()));
    }
    QCOMPARE(snapshot(db()), before);

    // Once the cause is gone the same receipt saves.
    if (cause == QLatin1String("account"))
        r.account = QStringLiteral("农业银行");
    else
        db().exec(QStringLiteral("DROP TRIGGER fail_fourth") + (db().isPostgres() ? QStringLiteral(" ON tempxsph") : QString()));
    // The same receipt then saves under the unchanged number with all four journal rows, so the
    // failed try used up neither the number nor the lines.
    QCOMPARE(ReceiptSave::save(db(), session(), r, {}).number, m_number);
    QCOMPARE(count(db(), QStringLiteral("tempxsph")), 4);
}

void TestPurchaseSave::numberTakenMeanwhileSavesUnderNext()
{
    const QList<qint64> mine = pick(m_number, {{QStringLiteral("G1"), Money(5), Money(10)},
                                              {QStringLiteral("G2"), Money(2), Money(3)}});
    // Built before the other window's pick, so r lists only this window's lines, with payable 5 ×
    // 10 + 2 × 3 = 56.
    PurchaseReceipt r = receipt(Money(56));
    // Another window of the same operator holds a line under the shown
    // number too, and saves first: it passes over the number, which holds
    // this window's lines, for the next.
    const QList<qint64> theirs = pick(m_number, {{QStringLiteral("G3"), Money(1), Money(1)}});
    PurchaseReceipt other = receipt(Money(1));
    other.lineIds = theirs;
    const QString prefix = DocumentNumbering::prefix(NumberKind::CJ, r.date, QStringLiteral("01"));
    const QString second = DocumentNumbering::after(prefix, m_number);
    // The other save passes over m_number, which still holds this window's open lines, and takes
    // the next number.
    QCOMPARE(ReceiptSave::save(db(), session(), other, {}).number, second);
    QCOMPARE(db().scalar(QStringLiteral("SELECT jhid FROM jhsp WHERE id = ?"), {theirs[0]}).toString(), second);

    // This window's save takes the number after it and moves its lines.
    const SaveResult result = ReceiptSave::save(db(), session(), r, {});
    QCOMPARE(result.outcome, SaveResult::Saved);
    // This window keeps neither m_number nor second, and saves under the number after second with
    // both its lines.
    const QString third = DocumentNumbering::after(prefix, second);
    QCOMPARE(result.number, third);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM jhsp WHERE jhid = ?"), {third}).toInt(), 2);
    for (qint64 id : mine)
        QCOMPARE(db().scalar(QStringLiteral("SELECT jhid FROM jhsp WHERE id = ?"), {id}).toString(), third);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM jhsp WHERE jhid = ?"), {second}).toInt(), 1);
    // No header was ever written under the number shown at first.
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM jhd WHERE id = ?"), {m_number}).toInt(), 0);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM tempxsph WHERE djh = ?"), {third}).toInt(), 2);
    // Only this window's cash row, -56, lies below -2, because the other window paid just 1.
    QCOMPARE(db().scalar(QStringLiteral("SELECT did FROM xjyh WHERE je < -2")).toString(), third);
    QCOMPARE(money(db(), QStringLiteral("SELECT yfje FROM jhd WHERE id = ?"), {third}), Money(56));
}

void TestPurchaseSave::monthlyStockFollowsTheStockRows()
{
    // Receipts on three warehouses, with goods met twice, goods without a
    // stock row yet, a negative line and a fractional cost.
    const int second = addWarehouse(db(), QStringLiteral("二号仓"));
    const int third = addWarehouse(db(), QStringLiteral("三号仓"));
    setStockRow(db(), QStringLiteral("G1"), m_warehouse, Money(4), Money::of("2.5"));
    setStockRow(db(), QStringLiteral("G2"), second, Money(-3), Money(7));
    // One planned receipt: its warehouse and its (goods, price, quantity) lines.
    struct R
    {
        int warehouse;
        QList<std::tuple<QString, Money, Quantity>> lines;
    };
    const QList<R> receipts{
        {m_warehouse, {{QStringLiteral("G1"), Money(3), Money(6)}, {QStringLiteral("G2"), Money::of("1.25"), Money(4)}}},
        {second, {{QStringLiteral("G2"), Money(9), Money(5)}, {QStringLiteral("G3"), Money(2), Money(1)}}},
        {m_warehouse, {{QStringLiteral("G1"), Money::of("3.3333"), Money(3)}, {QStringLiteral("G1"), Money(1), Money(-2)}}},
        {third, {{QStringLiteral("G4"), Money(8), Money(2)}}},
        {second, {{QStringLiteral("G3"), Money::of("0.1"), Money(7)}, {QStringLiteral("G4"), Money(5), Money(3)}}},
    };
    for (const R &planned : receipts) {
        // Each receipt draws a fresh number, because the previous one was saved.
        m_number = DocumentNumbering::next(db(), NumberKind::CJ, QDate::currentDate(), session().czyCode);
        pick(m_number, planned.lines);
        PurchaseReceipt r = receipt(Money());
        r.warehouseId = planned.warehouse;
        // Paid in full, so the empty SaveQuestions meet no shortfall.
        r.paid = r.payable;
        QCOMPARE(ReceiptSave::save(db(), session(), r, {}).outcome, SaveResult::Saved);
    }
    for (int warehouse : {m_warehouse, second, third}) {
        QSqlQuery q = db().exec(QStringLiteral("SELECT sl, zje FROM kcjs WHERE rq = ? AND ck = ?"),
                                {MonthlyStock::month(QDate::currentDate()), warehouse});
        QVERIFY(q.next());
        // The kcjs row must equal the totals recomputed from the warehouse's stock rows,
        // fractional costs and negative starts included.
        const WarehouseStock full = StockRows(db()).warehouseTotals(warehouse);
        QCOMPARE(Money::fromVariant(q.value(0)), full.quantity);
        QCOMPARE(Money::fromVariant(q.value(1)), full.value);
    }
}

void TestPurchaseSave::dateChangeMovesOnlyListedLines()
{
    const QList<qint64> mine = pick(m_number, {{QStringLiteral("G1"), Money(5), Money(2)}});
    // A line of another window under the same number.
    const qint64 theirs = pick(m_number, {{QStringLiteral("G2"), Money(1), Money(1)}}).value(0);
    const QDate yesterday = QDate::currentDate().addDays(-1);
    // renumber moves only the listed ids to a number for the new date and returns that number.
    const QString moved = OpenLines::renumber(db(), DocumentKind::PurchaseReceipt, session(), m_number, yesterday, mine);
    // The new number is the first of yesterday's series under the same prefix rule.
    QCOMPARE(moved, DocumentNumbering::prefix(NumberKind::CJ, yesterday, QStringLiteral("01")) + QStringLiteral("0001"));
    QCOMPARE(OpenLines::ids(db(), DocumentKind::PurchaseReceipt, session().czyName, moved), mine);
    QCOMPARE(OpenLines::ids(db(), DocumentKind::PurchaseReceipt, session().czyName, m_number), QList<qint64>{theirs});
    // Renumbering moves no stock: G1's total still holds the 2 picked.
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), Money(2));
}

void TestPurchaseSave::typedTextsTakeTheirFieldsLength_data()
{
    QTest::addColumn<bool>("remark");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("message");
    // The receipt keeps a remark of 1000 characters, the cash journal row
    // of its payment 200.
    QTest::newRow("remark") << true << 200 << "备注不能超过200个字符！";
    QTest::newRow("supplier's number") << false << 50 << "原始单号不能超过50个字符！";
}

void TestPurchaseSave::typedTextsTakeTheirFieldsLength()
{
    QFETCH(bool, remark);
    QFETCH(int, length);
    QFETCH(QString, message);
    // Sets xtcs.ysdh together with supplierNumberShown, so the supplier's number is taken and
    // checked.
    db().exec(QStringLiteral("UPDATE xtcs SET ysdh = ?"), {true});
    pick(m_number, {{QStringLiteral("G1"), Money(2), Money(5)}});
    PurchaseReceipt r = receipt(Money(10));
    r.supplierNumberShown = true;
    QString &text = remark ? r.remark : r.supplierNumber;
    // One character beyond the Basic Multilingual Plane: counted once, as
    // the databases count it.
    text = QString(length, u'长') + QString::fromUcs4(U"\U00020000");
    const QStringList before = snapshot(db());
    try {
        // The text has length + 1 characters but length + 2 UTF-16 units, so it is one character
        // over the limit either way of counting.
        ReceiptSave::save(db(), session(), r, {});
        QFAIL("a text one character too long was saved");
    } catch (const DocumentInputError &e) {
        QCOMPARE(e.message(), message);
    }
    QCOMPARE(snapshot(db()), before);

    // Dropping the surrogate pair leaves exactly the limit, which must save.
    text.chop(2);
    QCOMPARE(ReceiptSave::save(db(), session(), r, {}).outcome, SaveResult::Saved);
    QCOMPARE(db().scalar(QStringLiteral("SELECT %1 FROM jhd WHERE id = ?").arg(remark ? "bz" : "bid"), {m_number}).toString(),
             text);
    // The remark also lands in the cash row, whose 200-character limit is the one enforced.
    if (remark)
        QCOMPARE(db().scalar(QStringLiteral("SELECT bz FROM xjyh WHERE did = ?"), {m_number}).toString(), text);
}

void TestPurchaseSave::sameLoginOnTwoWorkstations()
{
    // Both workstations are logged in as admin and show the same number.
    const std::unique_ptr<Database> b = m_t->openSecond(QStringLiteral("workstation_b"));
    Database &a = db();
    const QString number = DocumentNumbering::next(a, NumberKind::CJ, QDate::currentDate(), session().czyCode);
    // Both connections draw the same number, since nothing is saved under it yet.
    QCOMPARE(DocumentNumbering::next(*b, NumberKind::CJ, QDate::currentDate(), session().czyCode), number);

    // B picks G1 ×5, A picks G2 ×7; A saves, then B.
    const QList<qint64> linesB = pick(number, {{QStringLiteral("G1"), Money(2), Money(5)}}, b.get());
    const QList<qint64> linesA = pick(number, {{QStringLiteral("G2"), Money(2), Money(7)}});
    // A and B save one after the other and must end under different numbers.
    const QString savedA = ReceiptSave::save(a, session(), receipt(number, linesA, Money(14)), {}).number;
    const QString savedB = ReceiptSave::save(*b, session(), receipt(number, linesB, Money(10)), {}).number;
    QVERIFY(savedA != savedB);

    // Each receipt holds exactly its own line and one journal row per line.
    for (const auto &[saved, goods, quantity] : {std::tuple{savedA, QStringLiteral("G2"), Money(7)},
                                                 std::tuple{savedB, QStringLiteral("G1"), Money(5)}}) {
        QSqlQuery lines = a.exec(QStringLiteral("SELECT spid, sl FROM jhsp WHERE jhid = ?"), {saved});
        QVERIFY(lines.next());
        QCOMPARE(lines.value(0).toString(), goods);
        QCOMPARE(Money::fromVariant(lines.value(1)), quantity);
        QVERIFY(!lines.next());
        QSqlQuery journal = a.exec(QStringLiteral("SELECT spid, sl FROM tempxsph WHERE djh = ?"), {saved});
        QVERIFY(journal.next());
        QCOMPARE(journal.value(0).toString(), goods);
        QCOMPARE(Money::fromVariant(journal.value(1)), quantity);
        QVERIFY(!journal.next());
        // Neither goods had stock before, so kc equals the picked quantity.
        QCOMPARE(Money::fromVariant(a.scalar(QStringLiteral("SELECT sl FROM kc WHERE spid = ?"), {goods})), quantity);
        QCOMPARE(Money::fromVariant(a.scalar(QStringLiteral("SELECT sum(cg) FROM tempspbd WHERE spid = ?"), {goods})),
                 quantity);
    }
    QCOMPARE(count(a, QStringLiteral("jhd")), 2);
    QCOMPARE(count(a, QStringLiteral("tempxsph")), 2);
    // No header carries the number the lines were picked under but not saved.
    QCOMPARE(a.scalar(QStringLiteral("SELECT count(*) FROM jhsp l WHERE NOT EXISTS "
                                     "(SELECT 1 FROM jhd h WHERE h.id = l.jhid)")).toInt(), 0);
}

void TestPurchaseSave::lineSavedMeanwhileIsRefused()
{
    // Both workstations list the same line, left under the number.
    const std::unique_ptr<Database> b = m_t->openSecond(QStringLiteral("workstation_b"));
    const QString number = DocumentNumbering::next(db(), NumberKind::CJ, QDate::currentDate(), session().czyCode);
    const QList<qint64> left = pick(number, {{QStringLiteral("G1"), Money(2), Money(5)}});
    // A saves the line under the shown number.
    QCOMPARE(ReceiptSave::save(db(), session(), receipt(number, left, Money(10)), {}).number, number);

    const QStringList before = snapshot(db());
    bool confirmed = false;
    SaveQuestions questions;
    questions.confirm = [&] { return confirmed = true; };
    try {
        // B lists the same line id after A has saved it.
        ReceiptSave::save(*b, session(), receipt(number, left, Money(10)), questions);
        QFAIL("a line saved by the other workstation was saved again");
    } catch (const LinesTakenError &e) {
        QCOMPARE(e.message(), QStringLiteral("单据中的商品已被其他窗口保存，请重新录入！"));
    }
    // The confirmation was already answered when the taken line was found, yet the snapshot shows
    // nothing was written.
    QVERIFY(confirmed);
    QCOMPARE(snapshot(db()), before);
}

void TestPurchaseSave::pickConfirmedUnderASavedNumberTakesTheNext()
{
    // Both workstations show the number; A picks and saves before B confirms
    // its pick.
    const std::unique_ptr<Database> b = m_t->openSecond(QStringLiteral("workstation_b"));
    const QString number = DocumentNumbering::next(db(), NumberKind::CJ, QDate::currentDate(), session().czyCode);
    // B stages G1 × 5 but does not commit until after A's save.
    ItemStaging pickerB(*b, QStringLiteral("admin"), DocumentKind::PurchaseReceipt);
    pickerB.stage(StagedItem::priced(QStringLiteral("G1"), Money(2), 5));
    const QList<qint64> linesA = pick(number, {{QStringLiteral("G2"), Money(2), Money(7)}});
    QCOMPARE(ReceiptSave::save(db(), session(), receipt(number, linesA, Money(14)), {}).number, number);

    // B's lines go under the next number, never under A's receipt.
    const QList<qint64> linesB = pickerB.commitTo(number);
    const QString next = DocumentNumbering::after(DocumentNumbering::prefixOf(number), number);
    // committedNumber reports the number the lines actually went under.
    QCOMPARE(pickerB.committedNumber(), next);
    QCOMPARE(b->scalar(QStringLiteral("SELECT jhid FROM jhsp WHERE id = ?"), {linesB.value(0)}).toString(), next);
    QCOMPARE(count(db(), QStringLiteral("jhsp")), 2);
    // Only A's line remains under the saved number.
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM jhsp WHERE jhid = ?"), {number}).toInt(), 1);
    QCOMPARE(ReceiptSave::save(*b, session(), receipt(next, linesB, Money(10)), {}).number, next);
}

void TestPurchaseSave::busyWorkstationMakesTheSaveWait()
{
    const QString number = DocumentNumbering::next(db(), NumberKind::CJ, QDate::currentDate(), session().czyCode);
    const QList<qint64> lines = pick(number, {{QStringLiteral("G1"), Money(2), Money(5)}, {QStringLiteral("G2"), Money(2), Money(1)}});
    // The thread below opens its own connection from these settings.
    const ConnectionSettings settings = db().settings();

    // Another workstation holds G2 (and on SQLite the write lock) for a while.
    QSemaphore holding;
    // The thread updates G2 inside an open transaction, signals, holds the transaction for 600 ms,
    // then commits.
    std::thread other([&] {
        Database b(settings, QStringLiteral("workstation_b"));
        b.open();
        Transaction tx(b);
        b.exec(QStringLiteral("UPDATE spxx SET bz = 'held' WHERE id = 'G2'"));
        holding.release();
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        tx.commit();
    });
    // Waits until the lock is held before the save starts.
    holding.acquire();
    QElapsedTimer waited;
    waited.start();
    const SaveResult result = ReceiptSave::save(db(), session(), receipt(number, lines, Money(12)), {});
    other.join();
    QCOMPARE(result.outcome, SaveResult::Saved);
    // At least 300 ms elapsed, so the save waited on the held lock.
    QVERIFY2(waited.elapsed() >= 300, qPrintable(QString::number(waited.elapsed())));
    // The save does not write bz, so the other workstation's value survives.
    QCOMPARE(db().scalar(QStringLiteral("SELECT bz FROM spxx WHERE id = 'G2'")).toString(), QStringLiteral("held"));
    QCOMPARE(count(db(), QStringLiteral("tempxsph")), 2);
    // The save waited instead of being broken off and run again.
    QCOMPARE(db().retriedTransactions(), 0);
}

void TestPurchaseSave::deadlockRunsTheSaveAgain()
{
    if (!db().isPostgres())
        QSKIP("SQLite lets one connection write at a time: two saves never hold rows against each other");
    const QString number = DocumentNumbering::next(db(), NumberKind::CJ, QDate::currentDate(), session().czyCode);
    const QList<qint64> lines = pick(number, {{QStringLiteral("G1"), Money(2), Money(5)}, {QStringLiteral("G2"), Money(2), Money(1)}});
    const ConnectionSettings settings = db().settings();
    // The save connection's backend pid, which the thread watches in pg_locks.
    const qint64 savePid = db().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();

    // The other connection locks G2, waits until the save (which locks G1,
    // then G2) waits for it, then locks G1: the two wait for each other and
    // the server breaks one of them off.
    QSemaphore holding;
    // Stays -1 until the thread stores its connection's rerun count.
    int otherRetries = -1;
    int otherRuns = 0;
    QString otherFailure;
    std::thread other([&] {
        Database b(settings, QStringLiteral("workstation_b"));
        b.open();
        try {
            retryingTransient(b, [&] {
                Transaction tx(b);
                b.exec(QStringLiteral("UPDATE spxx SET bz = 'other' WHERE id = 'G2'"));
                // Only the first run signals and waits. A rerun after being broken off goes
                // straight on.
                if (++otherRuns == 1) {
                    holding.release();
                    // Polls up to 1000 × 10 ms for an ungranted lock of the save's backend,
                    // meaning the save is waiting on G2.
                    for (int i = 0; i < 1000; ++i) {
                        if (b.scalar(QStringLiteral("SELECT count(*) FROM pg_locks WHERE pid = ? AND NOT granted"),
                                     {savePid}).toInt() > 0)
                            break;
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    }
                }
                // Now asks for G1, which the save holds, closing the cycle.
                b.exec(QStringLiteral("UPDATE spxx SET bz = 'other' WHERE id = 'G1'"));
                tx.commit();
            });
        } catch (const EngineError &e) {
            otherFailure = e.message();
        }
        otherRetries = b.retriedTransactions();
    });
    holding.acquire();
    const SaveResult result = ReceiptSave::save(db(), session(), receipt(number, lines, Money(12)), {});
    other.join();

    QCOMPARE(otherFailure, QString());
    QCOMPARE(result.outcome, SaveResult::Saved);
    // One of the two was broken off and ran again.
    QCOMPARE(db().retriedTransactions() + otherRetries, 1);
    // Whichever side ran again, the other connection's last write leaves G1's bz as 'other'.
    QCOMPARE(db().scalar(QStringLiteral("SELECT bz FROM spxx WHERE id = 'G1'")).toString(), QStringLiteral("other"));
    // G1's stock holds the 5 once, so the rerun did not apply the receipt twice.
    QCOMPARE(Money::fromVariant(db().scalar(QStringLiteral("SELECT sl FROM kc WHERE spid = 'G1'"))), Money(5));
    QCOMPARE(count(db(), QStringLiteral("jhd")), 1);
    QCOMPARE(count(db(), QStringLiteral("tempxsph")), 2);
    // The staff counter also counts the receipt once.
    QCOMPARE(db().scalar(QStringLiteral("SELECT cgs FROM ygxx WHERE id = ?"), {m_staff}).toInt(), 1);
}

QTEST_GUILESS_MAIN(TestPurchaseSave)
#include "tst_purchasesave.moc"

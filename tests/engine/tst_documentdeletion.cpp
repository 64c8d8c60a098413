/*
 * Tests deleting saved purchase receipts, purchase returns, sales, customer returns and payment
 * vouchers through PurchaseDeletion, SalesDeletion and DocumentDeletion. Before each test or data
 * row, init builds a fresh TestDb with one supplier, one customer, one warehouse, one staff
 * member, goods A and B and the bank account 工行; cleanup drops it. The save helpers work in a
 * fixed order: take a number from DocumentNumbering, stage the lines in ItemStaging, commit them
 * to that number, total the pending lines as the amount due, then save. state() and allRows()
 * snapshot the tables before a save or refusal so they can be compared after the deletion. The
 * last three tests open a second Database on another thread to delete or pay beside this
 * connection and check that each change lands exactly once.
 */
#include "engine/accounts/cashjournal.h"
#include "engine/accounts/documentdeletion.h"
#include "engine/accounts/payments.h"
#include "engine/accounts/vouchersave.h"
#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/journals.h"
#include "engine/documents/numbering.h"
#include "engine/documents/pendinglines.h"
#include "engine/accounts/partnerbalances.h"
#include "engine/purchase/purchasedeletion.h"
#include "engine/purchase/receiptsave.h"
#include "engine/purchase/returnsave.h"
#include "engine/sales/customerreturnsave.h"
#include "engine/sales/possalesave.h"
#include "engine/sales/salesave.h"
#include "engine/sales/salesdeletion.h"
#include "engine/reports/consistencycheck.h"
#include "engine/session/rights.h"
#include "dbchecks.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QLocale>
#include <QSemaphore>
#include <QSqlQuery>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

// "A 2@5" lines: goods, quantity, price.
using Lines = QList<std::tuple<QString, Quantity, Money>>;

// The tables a save and its deletion touch, whose rows must be as before
// the save once both are done (log, movement journal and the statistics
// rows the save created are checked apart).
const QStringList Restored{QStringLiteral("ygxx"),  QStringLiteral("ghsxx"),    QStringLiteral("jhd"),
                           QStringLiteral("jhsp"),  QStringLiteral("thd"),      QStringLiteral("thsp"),
                           QStringLiteral("ghsfk"), QStringLiteral("tempxsph"), QStringLiteral("xjyh"),
                           QStringLiteral("yhzh"),  QStringLiteral("tempspxf"), QStringLiteral("khxx"),
                           QStringLiteral("lsxsd"), QStringLiteral("lsxssp"), QStringLiteral("xsthd"),
                           QStringLiteral("xsthsp"), QStringLiteral("khfk")};

} // namespace

// Deleting saved purchase documents and payments from the running account:
// after a save and its deletion every table is as before the save; the
// stock row's cost comes back by the line's own amount; settling vouchers
// and cash rows go with the document; refusals and failures change nothing.
class TestDocumentDeletion : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void receiptStockRows_data();
    void receiptStockRows();
    void returnRestoresCost();
    void receiptWithPaymentsRestoresEverything();
    void returnRestoresEverything();
    void figuresGoToToday();
    void salesFigures_data();
    void salesFigures();
    void saleWithSettlementRestoresEverything();
    void heldAndConvertedSalesRefused();
    void paymentAlone_data();
    void paymentAlone();
    void refusalsChangeNothing_data();
    void refusalsChangeNothing();
    void pointOfSaleSalePaidNothing();
    void operatorRenamedMeanwhile();
    void twoWorkstationsDeleteOneReceipt();
    void deadlockRunsTheDeletionAgain();
    void deletionBesideVoucher_data();
    void deletionBesideVoucher();

private:
    Database &db() { return m_t->db(); }
    Session &session() { return m_t->context().session(); }
    // Saves a receipt for the fixed supplier, warehouse and handler on `date`, paying `paid`;
    // returns the saved number, or an empty string when the outcome is not Saved, which callers
    // check with QVERIFY.
    QString saveReceipt(const Lines &lines, Money paid, const QDate &date = QDate::currentDate());
    QString saveReturn(const Lines &lines, Money refund);
    // With `discount` a short payment is answered as a discount rather than a debt; the kind picks
    // a sale or a customer return.
    QString saveSale(DocumentKind kind, const Lines &lines, Money paid, bool discount = false);
    // `settles` names the document the voucher settles; an empty string makes it a payment on
    // account.
    QString voucher(PartnerKind kind, qint64 partner, Money amount, const QString &account, const QString &settles);
    // Takes its own Database so the other workstation's thread can number and fill an entry on its
    // own connection.
    VoucherSave::VoucherEntry voucherEntry(Database &on, PartnerKind kind, qint64 partner, Money amount,
                                           const QString &account, const QString &settles);
    // The stock row of a goods item in the test warehouse as "sl@cbj", or "none" when there is no
    // row.
    QString stockRow(const QString &goods);
    QStringList state();
    // Reads one figure through Money so it prints the way the data rows spell their numbers.
    static QString money(Database &d, const char *sql) { return Money::fromVariant(d.scalar(QString::fromUtf8(sql))).toPlain(); }
    Money scalar(const QString &sql, const QVariantList &params = {})
    {
        return Money::fromVariant(db().scalar(sql, params));
    }

    // Replaced in every init, so each test and data row sees only its own rows.
    std::unique_ptr<TestDb> m_t;
    qint64 m_supplier = 0;
    qint64 m_customer = 0;
    // The warehouse id used in every stock row, kc and kcjs query.
    int m_warehouse = 0;
    qint64 m_staff = 0;
};

void TestDocumentDeletion::init()
{
    // Built before the inserts below, since db() and session() both go through it.
    m_t = std::make_unique<TestDb>();
    m_supplier = db().insert(QStringLiteral("INSERT INTO ghsxx (ghsmc, jm) VALUES ('东方批发', 'DFPF')"));
    m_customer = db().insert(QStringLiteral("INSERT INTO khxx (khmc, jm) VALUES ('王五', 'WW')"));
    m_warehouse = addWarehouse(db(), QStringLiteral("一号仓"));
    // The handler's cgs starts at 3; twoWorkstationsDeleteOneReceipt and
    // deadlockRunsTheDeletionAgain check that it is 3 again after the deletion.
    m_staff = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc, cgs) VALUES ('张三', 3)"));
    // A starts with a goods total of 5, which later checks read back through goodsTotal and
    // spxx.kc. B has no total, and its 7 shows up as the cost of the stock row that a sale creates
    // for it.
    addGoods(db(), QStringLiteral("A"), Money(5), Money(12));
    addGoods(db(), QStringLiteral("B"), {}, Money(7));
    // The only bank account; every voucher below goes through it, and its zje is what the account
    // columns measure.
    CashAccounts::add(db(), QStringLiteral("工行"), {});
    // Turns the xtcs.xjyh switch on for every test. The checks on xjyh rows below run with it on.
    db().exec(QStringLiteral("UPDATE xtcs SET xjyh = ?"), {true});
}

void TestDocumentDeletion::cleanup() { m_t.reset(); }

QString TestDocumentDeletion::saveReceipt(const Lines &lines, Money paid, const QDate &date)
{
    // The date is passed to numbering and to the header, so figuresGoToToday can save a receipt
    // into last month.
    const QString shown = DocumentNumbering::next(db(), NumberKind::CJ, date, session().czyCode);
    ItemStaging staging(db(), session().czyName, DocumentKind::PurchaseReceipt);
    for (const auto &[goods, quantity, price] : lines)
        staging.stage(StagedItem::priced(goods, price, quantity));
    PurchaseReceipt r;
    r.number = shown;
    // The committed line ids tie the header to the staged lines, and the save books those lines.
    r.lineIds = staging.commitTo(shown);
    r.supplierName = QStringLiteral("东方批发");
    r.warehouseName = QStringLiteral("一号仓");
    r.warehouseId = m_warehouse;
    r.handlerName = QStringLiteral("张三");
    r.handlerId = m_staff;
    r.date = date;
    // The amount due is read back from the committed lines, so the header always agrees with them;
    // for example 10 @ 9 and 1 @ 10 give 100.
    r.payable = PendingLines(db(), DocumentKind::PurchaseReceipt, session().czyName).total(shown);
    r.paid = paid;
    const SaveResult saved = ReceiptSave::save(db(), session(), r, {});
    // A refusal or question outcome yields an empty number rather than an exception.
    return saved.outcome == SaveResult::Saved ? saved.number : QString();
}

QString TestDocumentDeletion::saveReturn(const Lines &lines, Money refund)
{
    // Returns take the CT sequence, the prefix that the deletion loop in the companion test uses
    // to choose removeReturn.
    const QString shown = DocumentNumbering::next(db(), NumberKind::CT, QDate::currentDate(), session().czyCode);
    ItemStaging staging(db(), session().czyName, DocumentKind::PurchaseReturn);
    for (const auto &[goods, quantity, price] : lines)
        staging.stage(StagedItem::priced(goods, price, quantity));
    PurchaseReturn r;
    r.number = shown;
    r.lineIds = staging.commitTo(shown);
    r.supplierName = QStringLiteral("东方批发");
    r.warehouseName = QStringLiteral("一号仓");
    r.warehouseId = m_warehouse;
    r.handlerName = QStringLiteral("张三");
    r.handlerId = m_staff;
    r.date = QDate::currentDate();
    // The refund due is the pending lines' total, just as the receipt's payable is.
    r.due = PendingLines(db(), DocumentKind::PurchaseReturn, session().czyName).total(shown);
    r.refund = refund;
    const ReturnSaveResult saved = ReturnSave::save(db(), session(), r, {});
    return saved.outcome == ReturnSaveResult::Saved ? saved.number : QString();
}

QString TestDocumentDeletion::saveSale(DocumentKind kind, const Lines &lines, Money paid, bool discount)
{
    const bool sale = kind == DocumentKind::Sale;
    // XS for sales and XT for customer returns; the two-letter prefix is the kind that the number
    // carries.
    const QString shown = DocumentNumbering::next(db(), sale ? NumberKind::XS : NumberKind::XT, QDate::currentDate(),
                                                  session().czyCode);
    ItemStaging staging(db(), session().czyName, kind);
    for (const auto &[goods, quantity, price] : lines)
        staging.stage(StagedItem::priced(goods, price, quantity));
    Sale s;
    s.number = shown;
    s.lineIds = staging.commitTo(shown);
    s.partnerName = QStringLiteral("王五");
    s.warehouseName = QStringLiteral("一号仓");
    s.warehouseId = m_warehouse;
    s.handlerName = QStringLiteral("张三");
    s.handlerId = m_staff;
    s.date = QDate::currentDate();
    s.payable = PendingLines(db(), kind, session().czyName).total(shown);
    s.paid = paid;
    SaveResult saved;
    if (sale) {
        SaveQuestions questions;
        // Asked only when the amount paid is less than the amount due. The "discount" row pays 180
        // of 200, and its deletion then takes only 180 off the sales amount.
        questions.shortPayment = [&](Money) { return discount ? ShortPayment::Discount : ShortPayment::Debt; };
        saved = SaleSave::save(db(), session(), s, questions);
    } else {
        // The return is built from the same filled struct and saved with no questions, since no
        // short-payment answer applies.
        saved = CustomerReturnSave::save(db(), session(), CustomerReturn(s), {});
    }
    return saved.outcome == SaveResult::Saved ? saved.number : QString();
}

QString TestDocumentDeletion::voucher(PartnerKind kind, qint64 partner, Money amount, const QString &account,
                                      const QString &settles)
{
    const SaveResult r =
        VoucherSave::save(db(), session(), kind, voucherEntry(db(), kind, partner, amount, account, settles), {});
    // An empty number tells the caller that the voucher was not saved.
    return r.outcome == SaveResult::Saved ? r.number : QString();
}

VoucherSave::VoucherEntry TestDocumentDeletion::voucherEntry(Database &on, PartnerKind kind, qint64 partner,
                                                             Money amount, const QString &account,
                                                             const QString &settles)
{
    VoucherSave::VoucherEntry e;
    // Numbered on the connection `on`, so a voucher made on workstation B is numbered inside B's
    // own transaction.
    e.number = VoucherSave::number(on, kind, QDate::currentDate(), session());
    // Any partner id other than the supplier's is given the customer's name.
    e.partnerName = partner == m_supplier ? QStringLiteral("东方批发") : QStringLiteral("王五");
    e.date = QDate::currentDate();
    // Both the method and the account are the account's name, 工行 in every call here.
    e.method = account;
    e.amount = amount;
    e.handlerId = m_staff;
    e.handlerName = QStringLiteral("张三");
    e.account = account;
    // The document number that the voucher settles; the deletions use it to remove the settling
    // vouchers along with the document.
    e.settledDoc = settles;
    return e;
}

QString TestDocumentDeletion::stockRow(const QString &goods)
{
    QSqlQuery k = db().exec(QStringLiteral("SELECT sl, cbj FROM kc WHERE spid = ? AND ck = ?"), {goods, m_warehouse});
    // No row for this goods in the warehouse gives "none", which the "into an empty row" data
    // compares against.
    if (!k.next())
        return QStringLiteral("none");
    // For example a row of 15 at cost 10 reads "15@10", the same spelling as the data columns.
    return Money::fromVariant(k.value(0)).toPlain() + u'@' + Money::fromVariant(k.value(1)).toPlain();
}

// Every row a deletion must restore, with the stock rows, goods totals and
// today's purchase figures (rows the save created count as 0).
QStringList TestDocumentDeletion::state()
{
    // The full contents of every table in Restored, in the order listed.
    QStringList rows = tableRows(db(), Restored);
    // A row with zero quantity and nothing sold does not show, so B's row, left at 0@0 after a
    // deleted receipt, compares equal to no row at all.
    rows << queryRows(db(), QStringLiteral("SELECT spid, ck, sl, cbj, xssl FROM kc WHERE sl <> 0 OR xssl <> 0 ORDER BY spid"));
    rows << queryRows(db(), QStringLiteral("SELECT id, kc FROM spxx ORDER BY id"));
    // A deletion books negative purchase figures instead of removing the save's; on the same day
    // these net to zero, and the filter hides them.
    rows << queryRows(db(), QStringLiteral("SELECT rq, ck, cgsl, cgje FROM kcjs WHERE cgsl <> 0 OR cgje <> 0"));
    rows << queryRows(db(), QStringLiteral("SELECT rq, cgsl, cgje FROM tempyyfx WHERE cgsl <> 0 OR cgje <> 0"));
    return rows;
}

void TestDocumentDeletion::receiptStockRows_data()
{
    QTest::addColumn<QString>("start");      // the stock row before the receipt: "sl@cbj" or "none"
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<QString>("meanwhile");  // the row set between save and deletion ("" keeps it)
    QTest::addColumn<QString>("expected");   // the row after the deletion

    const QString a = QStringLiteral("A");
    // 5 @ 12 plus 10 @ 9 gives 15 worth 150, a cost of 10; the deletion takes back 10 and 90,
    // leaving 5 worth 60, which is 12 again.
    QTest::newRow("average comes back") << "5@12" << Lines{{a, Money(10), Money(9)}} << "" << "5@12";
    // The receipt creates the row and the deletion empties it: the row stays, at 0@0.
    QTest::newRow("into an empty row") << "none" << Lines{{a, Money(10), Money(8)}} << "" << "0@0";
    // Setting 6 @ 8 stands for 4 sold in between; taking the received 10 leaves -4, and the cost
    // stays at 8.
    QTest::newRow("4 sold first") << "none" << Lines{{a, Money(10), Money(8)}} << "6@8" << "-4@8";
    // With 11 @ 6 in between, taking out 10 and 90 would leave 1 unit worth -24; the row keeps its
    // cost of 6 instead.
    QTest::newRow("negative result keeps the cost") << "1@6" << Lines{{a, Money(10), Money(9)}} << "11@6" << "1@6";
    // The deletion subtracts the line's 329.67 from the value the row holds after the save, so the
    // rounding of the averaged cost is not undone and the cost comes back as 1.03, not 1.
    QTest::newRow("only the row's value is kept") << "1@1" << Lines{{a, Money(999), m("0.33")}} << "" << "1@1.03";
    // 10 @ 5, 3 @ 5 and 4 @ 6 give 17 worth 89; the deletion takes out both lines, 7 and 39,
    // leaving 10 worth 50, which is 5.
    QTest::newRow("two lines of one goods") << "10@5" << Lines{{a, Money(3), Money(5)}, {a, Money(4), Money(6)}} << ""
                                            << "10@5";
}

void TestDocumentDeletion::receiptStockRows()
{
    QFETCH(QString, start);
    QFETCH(Lines, lines);
    QFETCH(QString, meanwhile);
    QFETCH(QString, expected);

    const QString a = QStringLiteral("A");
    if (start != QLatin1String("none")) {
        const QStringList f = start.split(u'@');
        // With no start row the receipt itself must create the row.
        setStockRow(db(), a, m_warehouse, *Money::parse(f[0]), *Money::parse(f[1]));
    }
    // Read before the save, so the deletion must bring the goods total back exactly.
    const Quantity totalBefore = goodsTotal(db(), a);
    const QString number = saveReceipt(lines, {});
    QVERIFY(!number.isEmpty());
    Quantity received;
    for (const auto &l : lines)
        received += std::get<1>(l);
    // The update has no warehouse filter; only one warehouse exists here.
    if (!meanwhile.isEmpty()) {
        const QStringList f = meanwhile.split(u'@');
        db().exec(QStringLiteral("UPDATE kc SET sl = ?, cbj = ? WHERE spid = ?"), {QVariant(*Money::parse(f[0])), QVariant(*Money::parse(f[1])), a});
    }
    // Taken after the in-between change, so the quantity check measures only what the deletion
    // removes.
    const QString rowBefore = stockRow(a);

    PurchaseDeletion::removeReceipt(db(), session(), number, QStringLiteral("录错"));
    QCOMPARE(stockRow(a), expected);
    QCOMPARE(goodsTotal(db(), a), totalBefore);
    // The quantity leaves exactly what the receipt brought.
    QCOMPARE(*Money::parse(rowBefore.section(u'@', 0, 0)) - received, *Money::parse(expected.section(u'@', 0, 0)));
    // The receipt's header is gone.
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM jhd")).toInt(), 0);
}

void TestDocumentDeletion::returnRestoresCost()
{
    // 10 @ 12 is worth 120; returning 2 @ 10 leaves 8 worth 100, 12.5 each, and the deletion puts
    // back 2 worth 20, which is 12 again.
    setStockRow(db(), QStringLiteral("A"), m_warehouse, Money(10), Money(12));
    const QString number = saveReturn({{QStringLiteral("A"), Money(2), Money(10)}}, {});
    QCOMPARE(stockRow(QStringLiteral("A")), QStringLiteral("8@12.5"));
    PurchaseDeletion::removeReturn(db(), session(), number, QStringLiteral("录错"));
    QCOMPARE(stockRow(QStringLiteral("A")), QStringLiteral("10@12"));
    // The goods total returns to the 5 that init set: the return took 2 off it and the deletion
    // put them back.
    QCOMPARE(goodsTotal(db(), QStringLiteral("A")), Money(5));
}

void TestDocumentDeletion::receiptWithPaymentsRestoresEverything()
{
    setStockRow(db(), QStringLiteral("A"), m_warehouse, Money(5), Money(12));
    // A balance large enough that the voucher's payment is visible on it.
    db().exec(QStringLiteral("UPDATE yhzh SET zje = 1000"));
    const QStringList before = state();
    // 10 @ 9 and 1 @ 10 make 100; paying 60 leaves 40 owed, which the voucher below settles.
    const QString number = saveReceipt({{QStringLiteral("A"), Money(10), Money(9)}, {QStringLiteral("B"), Money(1), Money(10)}},
                                       Money(60));
    const QString settling = voucher(PartnerKind::Supplier, m_supplier, Money(40), QStringLiteral("工行"), number);
    QVERIFY(!settling.isEmpty());
    // Only the voucher's 40 comes off the 1000; the receipt's 60 paid is not booked to this
    // account.
    QCOMPARE(scalar(QStringLiteral("SELECT zje FROM yhzh WHERE kmmc = '工行'")), Money(960));
    // Operators may be renamed after the save: the journal goes by kind and number.
    db().exec(QStringLiteral("UPDATE tempxsph SET czy = 'renamed'"));

    PurchaseDeletion::removeReceipt(db(), session(), number, QStringLiteral("供货商送错"));
    // The voucher, its cash row, the bank balance, the supplier balance, the lines and the stock
    // all return to their state before the save.
    QCOMPARE(state(), before);
    // The month's row holds the warehouse's stock as the rows stand.
    const WarehouseStock totals = StockRows(db()).warehouseTotals(m_warehouse);
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT sl, zje FROM kcjs WHERE ck = ?"), {m_warehouse}),
             QStringList{totals.quantity.toPlain() + u'|' + totals.value.toPlain()});
    // B's row, created by the receipt, stays at 0@0 rather than being deleted.
    QCOMPARE(stockRow(QStringLiteral("B")), QStringLiteral("0@0"));
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // The movement journal keeps the save's rows and gains one negative row per goods, dated
    // today, with the received quantities.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT spid, cg, rq FROM tempspbd WHERE cg < 0 ORDER BY spid")),
             (QStringList{QStringLiteral("A|-10|%1").arg(day), QStringLiteral("B|-1|%1").arg(day)}));
    // The log line carries the document's number and the reason as given.
    QCOMPARE(db().scalar(QStringLiteral("SELECT nr FROM rz WHERE nr LIKE '删除%'")).toString(),
             QStringLiteral("删除进货单%1,删除原因为：供货商送错").arg(number));
}

void TestDocumentDeletion::returnRestoresEverything()
{
    setStockRow(db(), QStringLiteral("A"), m_warehouse, Money(10), Money(12));
    const QStringList before = state();
    const QString number = saveReturn({{QStringLiteral("A"), Money(2), Money(10)}}, Money(15));
    // Proves the save changed the snapshot, so the equality after the deletion is not vacuous.
    QVERIFY(state() != before);
    // A reason of a single space is kept as given, as the log check shows.
    PurchaseDeletion::removeReturn(db(), session(), number, QStringLiteral(" "));
    QCOMPARE(state(), before);
    QCOMPARE(db().scalar(QStringLiteral("SELECT nr FROM rz WHERE nr LIKE '删除%'")).toString(),
             QStringLiteral("删除采购退货单%1,删除原因为： ").arg(number));
}

void TestDocumentDeletion::figuresGoToToday()
{
    const QDate today = QDate::currentDate();
    const QDate lastMonth = today.addMonths(-1);
    // Dated last month, so its purchase figures land in last month's kcjs row.
    const QString number = saveReceipt({{QStringLiteral("A"), Money(10), Money(9)}}, {}, lastMonth);
    PurchaseDeletion::removeReceipt(db(), session(), number, QStringLiteral("x"));
    // Last month keeps the 10 received worth 90; the deletion does not rewrite a closed month.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT cgsl, cgje FROM kcjs WHERE rq = ?"), {MonthlyStock::month(lastMonth)}),
             QStringList{QStringLiteral("10|90")});
    // The reversal, -10 and -90, goes to the month of the deletion.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT cgsl, cgje FROM kcjs WHERE rq = ?"), {MonthlyStock::month(today)}),
             QStringList{QStringLiteral("-10|-90")});
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT cgsl, cgje FROM tempyyfx WHERE rq = ?"),
                       {today.toString(QStringLiteral("yyyy-MM-dd"))}),
             QStringList{QStringLiteral("-10|-90")});
}

void TestDocumentDeletion::salesFigures_data()
{
    QTest::addColumn<bool>("sale");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<bool>("discount");
    QTest::addColumn<bool>("receiptBetween"); // 10 @ 20 received after the save: cost 12 → 14
    // Deltas are given as the deletion's change, so figures booked earlier in the month do not
    // matter.
    QTest::addColumn<QString>("figures");     // today's kcjs xssl|xsje|xscb|xslr moved by the deletion
    QTest::addColumn<QString>("row");         // the stock row after the deletion: sl@cbj xssl

    // Stock before: A 20 @ 12.
    QTest::newRow("sale, cost moved since") << true << "200" << false << true << "-10|-200|-120|-80" << "30@14 0";
    // Paying 180 of 200 as a discount books 180 of sales, so the deletion takes 180 and a profit
    // of 60 back.
    QTest::newRow("sale paid short as discount") << true << "180" << true << false << "-10|-180|-120|-60" << "20@12 0";
    // A return of 2 @ 20 had lowered the figures by 40, a cost of 24 and a profit of 16; deleting
    // it adds these back, and the stock goes from 22 back to 20.
    QTest::newRow("customer return") << false << "40" << false << false << "2|40|24|16" << "20@12 0";
}

void TestDocumentDeletion::salesFigures()
{
    QFETCH(bool, sale);
    QFETCH(QString, paid);
    QFETCH(bool, discount);
    QFETCH(bool, receiptBetween);
    QFETCH(QString, figures);
    QFETCH(QString, row);

    const QString a = QStringLiteral("A");
    setStockRow(db(), a, m_warehouse, Money(20), Money(12));
    // The paid amount comes from the data row as text and is parsed to Money.
    const QString number = sale ? saveSale(DocumentKind::Sale, {{a, Money(10), Money(20)}}, *Money::parse(paid), discount)
                                : saveSale(DocumentKind::CustomerReturn, {{a, Money(2), Money(20)}}, *Money::parse(paid));
    QVERIFY(!number.isEmpty());
    if (receiptBetween)
        QVERIFY(!saveReceipt({{a, Money(10), Money(16)}}, {}).isEmpty());
    const QString figuresSql = QStringLiteral("SELECT xssl, xsje, xscb, xslr FROM kcjs WHERE rq = ? AND ck = ?");
    // kcjs keys a month and a warehouse, so the row read is this month's for the test warehouse.
    const QVariantList month{MonthlyStock::month(QDate::currentDate()), m_warehouse};
    const QStringList before = queryRows(db(), figuresSql, month);
    const QStringList dayBefore = queryRows(db(), QStringLiteral("SELECT xssl, xsje, xscb, xslr FROM tempyyfx"));
    // Read after any receipt in between, so only the deletion's effect on the goods total is
    // measured.
    const Quantity total = goodsTotal(db(), a);

    sale ? SalesDeletion::removeSale(db(), session(), number, QStringLiteral("x"))
         : SalesDeletion::removeReturn(db(), session(), number, QStringLiteral("x"));
    // Subtracts the first row's four columns from the second's, one by one, and joins them as the
    // data spell them; for example 10|200|120|80 to 0|0|0|0 gives -10|-200|-120|-80.
    const auto delta = [](const QStringList &from, const QStringList &to) {
        const QStringList f = from.value(0).split(u'|'), t = to.value(0).split(u'|');
        QStringList d;
        for (int i = 0; i < 4; ++i)
            d << (*Money::parse(t[i]) - *Money::parse(f[i])).toPlain();
        return d.join(u'|');
    };
    QCOMPARE(delta(before, queryRows(db(), figuresSql, month)), figures);
    // The day's figures in tempyyfx must move by the same amounts as the month's row.
    QCOMPARE(delta(dayBefore, queryRows(db(), QStringLiteral("SELECT xssl, xsje, xscb, xslr FROM tempyyfx"))), figures);
    QCOMPARE(stockRow(a) + u' ' + money(db(), "SELECT xssl FROM kc WHERE spid = 'A'"), row);
    // Deleting a sale adds its 10 back to the goods total; deleting a return takes its 2 off.
    QCOMPARE(goodsTotal(db(), a) - total, sale ? Money(10) : Money(-2));
    // No journal row names the deleted number.
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM tempxsph WHERE djh = ?"), {number}).toInt(), 0);
}

void TestDocumentDeletion::saleWithSettlementRestoresEverything()
{
    setStockRow(db(), QStringLiteral("A"), m_warehouse, Money(10), Money(12));
    db().exec(QStringLiteral("UPDATE yhzh SET zje = 1000"));
    const QStringList before = state();
    // 3 @ 20 and 1 @ 50 make 110; with 30 paid, 80 is owed, and the customer's voucher of 40
    // settles part of it.
    const QString number = saveSale(DocumentKind::Sale, {{QStringLiteral("A"), Money(3), Money(20)},
                                                         {QStringLiteral("B"), Money(1), Money(50)}}, Money(30));
    QVERIFY(!voucher(PartnerKind::Customer, m_customer, Money(40), QStringLiteral("工行"), number).isEmpty());
    // One deletion removes both the sale and the voucher that settles it, as the comparison with
    // state() shows.
    SalesDeletion::removeSale(db(), session(), number, QStringLiteral("x"));
    QCOMPARE(state(), before);
    // B had no row: the sale made it at the purchase price, the deletion left it empty.
    QCOMPARE(stockRow(QStringLiteral("B")), QStringLiteral("0@7"));
}

void TestDocumentDeletion::heldAndConvertedSalesRefused()
{
    // A held point-of-sale sale: no customer, nothing received; its stock never moved.
    db().exec(QStringLiteral("INSERT INTO lsxsd (id, kh, ck, xsrq, yfje, sfje, jbr, bz) "
                             "VALUES ('XS20260101-01-0001', 0, ?, '2026-01-01', 50, 0, ?, 'gd')"),
              {m_warehouse, m_staff});
    // The whole database, since a refused deletion may change no table at all.
    const QStringList before = allRows(db());
    // The held sale is refused with the deletion's own failure message.
    QCOMPARE(engineFailure([&] { SalesDeletion::removeSale(db(), session(), QStringLiteral("XS20260101-01-0001"), QStringLiteral("x")); }),
             DocumentDeletion::DeleteFailed);
    QCOMPARE(allRows(db()), before);
}

void TestDocumentDeletion::paymentAlone_data()
{
    QTest::addColumn<int>("kind");         // 0 supplier payment, 1 customer receipt
    QTest::addColumn<bool>("settles");     // settles a document of 100 paid 60
    QTest::addColumn<QString>("opening");  // "": a voucher of 40; else an opening amount
    QTest::addColumn<QString>("balance");  // lwje moved by the deletion
    QTest::addColumn<QString>("account");  // 工行 moved by the deletion

    // Deleting a supplier payment raises the supplier's balance by 40 and puts 40 back into the
    // account; the customer row runs the other way.
    QTest::newRow("payment settling a receipt") << 0 << true << "" << "-40" << "40";
    QTest::newRow("customer receipt settling a sale") << 1 << true << "" << "40" << "-40";
    QTest::newRow("payment on account") << 0 << false << "" << "-40" << "40";
    // The opening amount never went through 工行, so deleting it leaves the account alone while the
    // balance moves by the 500.
    QTest::newRow("opening owed 500") << 0 << false << "500" << "500" << "0";
}

void TestDocumentDeletion::paymentAlone()
{
    QFETCH(int, kind);
    QFETCH(bool, settles);
    QFETCH(QString, opening);
    QFETCH(QString, balance);
    QFETCH(QString, account);

    const PartnerKind partners = kind == 0 ? PartnerKind::Supplier : PartnerKind::Customer;
    const qint64 partner = kind == 0 ? m_supplier : m_customer;
    // A fixed number with the CJ or XS prefix, inserted directly so the voucher has a document to
    // settle.
    const QString doc = kind == 0 ? QStringLiteral("CJ20260101-00-0001") : QStringLiteral("XS20260101-00-0001");
    if (settles) {
        // A header owed 100 and paid 60 is written straight into jhd or lsxsd; its lines do not
        // matter to the payment.
        db().exec(QStringLiteral("INSERT INTO %1 (id, %2, ck, %3, yfje, sfje, jbr, bz) VALUES (?, ?, ?, '2026-01-01', 100, 60, ?, '备')")
                      .arg(kind == 0 ? QStringLiteral("jhd") : QStringLiteral("lsxsd"),
                           kind == 0 ? QStringLiteral("ghs") : QStringLiteral("kh"),
                           kind == 0 ? QStringLiteral("jhrq") : QStringLiteral("xsrq")),
                  {doc, partner, m_warehouse, m_staff});
    }
    QString number;
    if (opening.isEmpty()) {
        number = voucher(partners, partner, Money(40), QStringLiteral("工行"), settles ? doc : QString());
    } else {
        Payments::setOpening(db(), partners, partner, *Money::parse(opening), session(), QDate::currentDate());
        // An opening amount has a payment number of its own, read back so it can be deleted like a
        // voucher.
        number = Payments::opening(db(), partners, partner)->number;
    }
    QVERIFY(!number.isEmpty());
    const QString balanceTable = kind == 0 ? QStringLiteral("ghsxx") : QStringLiteral("khxx");
    // Both figures are read after the save, so the data's deltas are the deletion's own.
    const Money lwje = scalar(QStringLiteral("SELECT lwje FROM %1 WHERE id = ?").arg(balanceTable), {partner});
    const Money bank = scalar(QStringLiteral("SELECT zje FROM yhzh WHERE kmmc = '工行'"));

    DocumentDeletion::removePayment(db(), session(), partners, number, QStringLiteral("重复"));
    QCOMPARE(scalar(QStringLiteral("SELECT lwje FROM %1 WHERE id = ?").arg(balanceTable), {partner}) - lwje,
             *Money::parse(balance));
    QCOMPARE(scalar(QStringLiteral("SELECT zje FROM yhzh WHERE kmmc = '工行'")) - bank, *Money::parse(account));
    // The cash rows carrying the payment's number are gone.
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM xjyh WHERE did = ?"), {number}).toInt(), 0);
    QCOMPARE(db().scalar(QStringLiteral("SELECT nr FROM rz WHERE nr LIKE '删除%'")).toString(),
             (kind == 0 ? QStringLiteral("删除供货商付款单:") : QStringLiteral("删除客户付款单:")) + number
                 + QStringLiteral(",删除原因为：重复"));
    if (settles) {
        const QString table = kind == 0 ? QStringLiteral("jhd") : QStringLiteral("lsxsd");
        // After the deletion the settled document's paid amount is the 60 it was inserted with.
        QCOMPARE(scalar(QStringLiteral("SELECT sfje FROM %1").arg(table)), Money(60));
        // The document's note ends with today's date in the locale's short format followed by the
        // deletion note for 40.00.
        QVERIFY(db().scalar(QStringLiteral("SELECT bz FROM %1").arg(table))
                    .toString()
                    .endsWith(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)
                              + QStringLiteral("删除付款单共计40.00元")));
    }
    // The same number a second time is refused: nothing is left to delete.
    QCOMPARE(engineFailure([&] { DocumentDeletion::removePayment(db(), session(), partners, number, QStringLiteral("再")); }),
             DocumentDeletion::DeleteFailed);
}

void TestDocumentDeletion::refusalsChangeNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("message");

    QTest::newRow("operator not admin") << "clerk" << Rights::adminOnlyDeleteDocument.toString();
    // The row named "failure at the last statement" forces the DELETE on jhd to fail.
    QTest::newRow("failure at the last statement") << "failure" << DocumentDeletion::DeleteFailed;
    QTest::newRow("deleted already") << "twice" << DocumentDeletion::DeleteFailed;
}

void TestDocumentDeletion::refusalsChangeNothing()
{
    QFETCH(QString, how);
    QFETCH(QString, message);

    setStockRow(db(), QStringLiteral("A"), m_warehouse, Money(5), Money(12));
    const QString number = saveReceipt({{QStringLiteral("A"), Money(10), Money(9)}}, Money(30));
    voucher(PartnerKind::Supplier, m_supplier, Money(40), QStringLiteral("工行"), number);
    // A copy, so the "clerk" row can rename the deleting operator without touching the fixture's
    // session.
    Session deleting = session();
    if (how == QLatin1String("clerk"))
        deleting.czyName = QStringLiteral("clerk");
    else if (how == QLatin1String("failure"))
        forceFailure(db(), QStringLiteral("DELETE"), QStringLiteral("jhd"));
    else
        PurchaseDeletion::removeReceipt(db(), session(), number, QStringLiteral("x"));
    // Taken after the setup, so the refused or failed call must leave every row as it is.
    const QStringList before = allRows(db());
    QCOMPARE(engineFailure([&] { PurchaseDeletion::removeReceipt(db(), deleting, number, QStringLiteral("x")); }),
             message);
    QCOMPARE(allRows(db()), before);
}

void TestDocumentDeletion::pointOfSaleSalePaidNothing()
{
    setStockRow(db(), QStringLiteral("A"), m_warehouse, Money(20), Money(6));
    const QStringList before = state();
    const QString shown = DocumentNumbering::next(db(), NumberKind::XS, QDate::currentDate(), session().czyCode);
    ItemStaging staging(db(), session().czyName, DocumentKind::Sale);
    PosSale sale;
    sale.number = shown;
    // One line of 10 @ 5, 50 due, staged and committed to the number in one call.
    sale.lineIds = staging.stageAndCommit(StagedItem::priced(QStringLiteral("A"), Money(10), Money(5)), shown);
    sale.customerId = m_customer;
    sale.warehouseId = m_warehouse;
    sale.handlerId = m_staff;
    sale.account = QStringLiteral("工行");
    // Nothing is received, so the whole 50 becomes the customer's debt.
    sale.due = Money(50);
    sale.date = QDate::currentDate();
    const QString number = PosSaleSave::save(db(), session(), sale);
    // The point of sale books its cash row whatever was received.
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM xjyh WHERE did = ? AND je = 0"), {number}).toInt(), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT lwje FROM khxx WHERE id = ?"), {m_customer}), Money(50));

    // The deletion removes the zero cash row and the customer's debt of 50 as well as the lines.
    SalesDeletion::removeSale(db(), session(), number, QStringLiteral("x"));
    QCOMPARE(state(), before);
    QCOMPARE(stockRow(QStringLiteral("A")), QStringLiteral("20@6"));
}

void TestDocumentDeletion::operatorRenamedMeanwhile()
{
    const QStringList before = state();
    const QString number = saveReceipt({{QStringLiteral("A"), Money(10), Money(9)}}, {});
    // Renaming an operator renames the journal's operator column.
    db().exec(QStringLiteral("UPDATE tempxsph SET czy = 'renamed' WHERE djh = ?"), {number});
    // The deletion still finds the journal rows by kind and number, after the operator column has
    // changed.
    PurchaseDeletion::removeReceipt(db(), session(), number, QStringLiteral("x"));
    QCOMPARE(state(), before);
}

void TestDocumentDeletion::twoWorkstationsDeleteOneReceipt()
{
    setStockRow(db(), QStringLiteral("A"), m_warehouse, Money(5), Money(12));
    const QString number = saveReceipt({{QStringLiteral("A"), Money(10), Money(9)}, {QStringLiteral("B"), Money(2), Money(7)}},
                                       Money(30));
    // The thread opens its own connection from these settings, as a second workstation would.
    const ConnectionSettings settings = db().settings();
    const Session deleting = session();
    // The thread first opens its connection and then waits here, so both deletions start together.
    QSemaphore start;
    QString otherResult;
    std::thread other([&] {
        Database b(settings, QStringLiteral("workstation_b"));
        b.open();
        start.acquire();
        // engineFailure gives the error message, or "(no error)" when the call returned normally.
        otherResult = engineFailure([&] { PurchaseDeletion::removeReceipt(b, deleting, number, QStringLiteral("b")); });
    });
    start.release();
    const QString ownResult =
        engineFailure([&] { PurchaseDeletion::removeReceipt(db(), session(), number, QStringLiteral("a")); });
    other.join();

    const QStringList results{ownResult, otherResult};
    // Exactly one deletion succeeds; the other finds the receipt gone and fails.
    QCOMPARE(results.count(DocumentDeletion::DeleteFailed), 1);
    QCOMPARE(results.count(QStringLiteral("(no error)")), 1);
    // Every effect was applied once: A back at 5@12 and a total of 5, B empty, the balance at
    // zero, the handler's cgs at 3, two reversal rows (one per goods) and one log line.
    QCOMPARE(stockRow(QStringLiteral("A")), QStringLiteral("5@12"));
    QCOMPARE(stockRow(QStringLiteral("B")), QStringLiteral("0@0"));
    QCOMPARE(scalar(QStringLiteral("SELECT kc FROM spxx WHERE id = 'A'")), Money(5));
    QCOMPARE(scalar(QStringLiteral("SELECT lwje FROM ghsxx WHERE id = ?"), {m_supplier}), Money());
    QCOMPARE(db().scalar(QStringLiteral("SELECT cgs FROM ygxx WHERE id = ?"), {m_staff}).toInt(), 3);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM tempspbd WHERE cg < 0")).toInt(), 2);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM rz WHERE nr LIKE '删除进货单%'")).toInt(), 1);
}

void TestDocumentDeletion::deadlockRunsTheDeletionAgain()
{
    // On SQLite only one connection writes at a time, so no deadlock can form.
    if (!db().isPostgres())
        QSKIP("SQLite lets one connection write at a time: two transactions never hold rows against each other");
    const QString number = saveReceipt({{QStringLiteral("A"), Money(10), Money(9)}, {QStringLiteral("B"), Money(2), Money(7)}},
                                       {});
    const ConnectionSettings settings = db().settings();
    // The deleting connection's server process id, which the other thread watches in pg_locks.
    const qint64 deletingPid = db().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();

    // The other connection locks B's goods row, waits until the deletion
    // (which locks A, then B) waits for it, then locks A: the server breaks
    // one of the two off and it runs again.
    QSemaphore holding;
    // Counts the runs of the other thread's body, so only its first run holds B and waits.
    int otherRuns = 0;
    int otherRetries = -1;
    QString otherFailure;
    std::thread other([&] {
        Database b(settings, QStringLiteral("workstation_b"));
        b.open();
        try {
            // retryingTransient runs the body again when the server breaks it off as a deadlock
            // victim.
            retryingTransient(b, [&] {
                Transaction tx(b);
                b.exec(QStringLiteral("UPDATE spxx SET bz = 'other' WHERE id = 'B'"));
                if (++otherRuns == 1) {
                    holding.release();
                    // Waits at most 1000 × 10 ms for the deletion to block on B, then locks A
                    // regardless.
                    for (int i = 0; i < 1000; ++i) {
                        if (b.scalar(QStringLiteral("SELECT count(*) FROM pg_locks WHERE pid = ? AND NOT granted"),
                                     {deletingPid}).toInt() > 0)
                            break;
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    }
                }
                b.exec(QStringLiteral("UPDATE spxx SET bz = 'other' WHERE id = 'A'"));
                tx.commit();
            });
        } catch (const EngineError &e) {
            otherFailure = e.message();
        }
        // Read after the thread's work, so the two connections' retries can be added up below.
        otherRetries = b.retriedTransactions();
    });
    // The deletion starts only once the other connection already holds B's row.
    holding.acquire();
    const QString result =
        engineFailure([&] { PurchaseDeletion::removeReceipt(db(), session(), number, QStringLiteral("x")); });
    other.join();

    // Both sides finish without error, and exactly one transaction, on either connection, was run
    // a second time.
    QCOMPARE(otherFailure, QString());
    QCOMPARE(result, QStringLiteral("(no error)"));
    QCOMPARE(db().retriedTransactions() + otherRetries, 1);
    // The deletion took effect once: no header is left, A's total is back at 5, there are two
    // reversal rows and cgs is 3.
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM jhd")).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT kc FROM spxx WHERE id = 'A'")), Money(5));
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM tempspbd WHERE cg < 0")).toInt(), 2);
    QCOMPARE(db().scalar(QStringLiteral("SELECT cgs FROM ygxx WHERE id = ?"), {m_staff}).toInt(), 3);
}

void TestDocumentDeletion::deletionBesideVoucher_data()
{
    QTest::addColumn<bool>("sale");          // a sale and a customer receipt; else a receipt and a supplier payment
    QTest::addColumn<bool>("secondVoucher"); // the other workstation saves a second voucher; else deletes the first
    QTest::addColumn<bool>("deletionFirst"); // the deletion is done first and held open; else the voucher's work
    QTest::addColumn<QString>("voucherResult"); // what the voucher's side is told

    const QString done = QStringLiteral("(no error)");
    for (const bool sale : {false, true}) {
        const char *document = sale ? "sale" : "receipt";
        // The voucher is deleted and committed first; the document's deletion then has no voucher
        // left to take along and succeeds.
        QTest::addRow("%s deleted after its voucher's deletion", document) << sale << false << false << done;
        // The deletion commits first and removes the settling voucher along with the document, so
        // deleting that voucher afterwards fails.
        QTest::addRow("%s deleted before its voucher's deletion", document)
            << sale << false << true << DocumentDeletion::DeleteFailed;
        // A second voucher is saved first; the deletion then removes it together with the first.
        QTest::addRow("%s deleted after a second voucher", document) << sale << true << false << done;
        // Once the document is deleted, a new voucher that settles it cannot be saved, and the
        // voucher side gets the save's failure message.
        QTest::addRow("%s deleted before a second voucher", document)
            << sale << true << true << QStringLiteral("保存失败！");
    }
}

void TestDocumentDeletion::deletionBesideVoucher()
{
    QFETCH(bool, sale);
    QFETCH(bool, secondVoucher);
    QFETCH(bool, deletionFirst);
    QFETCH(QString, voucherResult);

    // A document of 60 with nothing paid, and a voucher of 10 settling it.
    const PartnerKind partners = sale ? PartnerKind::Customer : PartnerKind::Supplier;
    const qint64 partner = sale ? m_customer : m_supplier;
    // 20 in stock, so the sale of 6 can go through.
    setStockRow(db(), QStringLiteral("A"), m_warehouse, Money(20), Money(5));
    // The goods total is set to 20 to match the stock row.
    db().exec(QStringLiteral("UPDATE spxx SET kc = 20 WHERE id = 'A'"));
    const Lines lines{{QStringLiteral("A"), Money(6), Money(10)}};
    // 6 @ 10 make 60 with nothing paid; the voucher of 10 leaves 50 owed.
    const QString number = sale ? saveSale(DocumentKind::Sale, lines, {}) : saveReceipt(lines, {});
    QVERIFY(!number.isEmpty());
    const QString settling = voucher(partners, partner, Money(10), QStringLiteral("工行"), number);
    QVERIFY(!settling.isEmpty());
    // A customer who owes 50 has a stored balance of +50; what is owed to the supplier is stored
    // as -50.
    QCOMPARE(PartnerBalances::stored(db(), partners, partner), sale ? Money(50) : Money(-50));

    const Session admin = session();
    const auto removeDocument = [&](Database &on) {
        sale ? SalesDeletion::removeSale(on, admin, number, QStringLiteral("a"))
             : PurchaseDeletion::removeReceipt(on, admin, number, QStringLiteral("a"));
    };
    // Either deletes the settling voucher or saves a second voucher of 10 for the same document.
    const auto voucherWork = [&](Database &on) {
        if (!secondVoucher) {
            DocumentDeletion::removePayment(on, admin, partners, settling, QStringLiteral("b"));
            return;
        }
        const SaveResult r = VoucherSave::save(
            on, admin, partners, voucherEntry(on, partners, partner, Money(10), QStringLiteral("工行"), number), {});
        // A save that ends without Saved becomes an exception, so engineFailure reports it rather
        // than letting it pass.
        if (r.outcome != SaveResult::Saved)
            throw EngineError(QStringLiteral("not saved"));
    };

    // Workstation B does its part inside a transaction it holds open until
    // this workstation waits for one of its rows (SQLite shows no waiting:
    // there B holds the write lock a moment and this workstation follows).
    const ConnectionSettings settings = db().settings();
    // Only PostgreSQL has a backend process id; on SQLite the waiting check is never run.
    const qint64 ownPid = db().isPostgres() ? db().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong() : 0;
    QSemaphore held;
    // Set once this workstation's call has returned, so B stops holding its transaction.
    std::atomic<bool> finished = false;
    QString heldResult;
    bool waited = false;
    std::thread other([&] {
        Database b(settings, QStringLiteral("workstation_b"));
        b.open();
        // B's work stays uncommitted inside this transaction until the loop below ends.
        Transaction tx(b);
        heldResult = engineFailure([&] { deletionFirst ? removeDocument(b) : voucherWork(b); });
        held.release();
        // Up to 1000 × 10 ms on PostgreSQL and 30 × 10 ms on SQLite; the loop ends early when this
        // side has finished or is seen waiting for one of B's locks.
        for (int i = 0; i < (b.isPostgres() ? 1000 : 30) && !finished.load() && !waited; ++i) {
            waited = b.isPostgres()
                && b.scalar(QStringLiteral("SELECT count(*) FROM pg_locks WHERE pid = ? AND NOT granted"), {ownPid})
                           .toInt() > 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // A failed commit replaces the result only when the work itself succeeded, so the first
        // error is the one compared.
        const QString committed = engineFailure([&] { tx.commit(); });
        if (heldResult == QLatin1String("(no error)"))
            heldResult = committed;
    });
    // This workstation starts its part only after B has done its own inside the open transaction.
    held.acquire();
    const QString ownResult =
        engineFailure([&] { deletionFirst ? voucherWork(db()) : removeDocument(db()); });
    finished = true;
    other.join();

    // On PostgreSQL the second one waited for the first (for the document's
    // header), then went on with what the first committed.
    if (db().isPostgres())
        QVERIFY(waited);
    // The side that went first always succeeds; the other gets the data row's expected result.
    QCOMPARE(deletionFirst ? heldResult : ownResult, QStringLiteral("(no error)"));
    QCOMPARE(deletionFirst ? ownResult : heldResult, voucherResult);
    // The document went with every voucher that settled it, and the balance
    // is what the rows give: nothing, as before the document.
    const QString header = sale ? QStringLiteral("lsxsd") : QStringLiteral("jhd");
    // Neither the document header nor any voucher is left.
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(header)).toInt(), 0);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(Payments::table(partners))).toInt(), 0);
    QCOMPARE(PartnerBalances::stored(db(), partners, partner), Money());
    // The computed balance, built from the remaining rows, agrees with the stored one: both are
    // zero.
    QCOMPARE(PartnerBalances::computed(db(), partners, partner), Money());
    QStringList differences;
    // With no reference date or opening snapshot, the check compares every stored figure against
    // the rows it is kept from.
    for (const ConsistencyCheck::Difference &d : ConsistencyCheck::differences(db()))
        differences << d.toString();
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QStringLiteral("; "))));
}

QTEST_GUILESS_MAIN(TestDocumentDeletion)
#include "tst_documentdeletion.moc"

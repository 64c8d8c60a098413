/*
 * Saves receipts through ReceiptSave and then fills the pending purchase return m_return from them
 * with ReturnFill. Each fill is checked for its due and refund, the partner, warehouse and handler
 * it copies, the goods totals it lowers and the thsp rows it writes. Refused fills must give the
 * expected message and leave the tables in TouchedTables as they were. saveReturn saves the filled
 * return through ReturnSave and moves m_return to a fresh number, so the next fill starts on an
 * empty return.
 */
#include "engine/db/database.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/numbering.h"
#include "engine/documents/pendinglines.h"
#include "engine/purchase/receiptsave.h"
#include "engine/purchase/returnfill.h"
#include "engine/purchase/returnsave.h"
#include "dbchecks.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QSqlQuery>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

// Tables snapshotted with tableRows before a refused or failing fill, then compared with a second
// snapshot afterwards.
const QStringList TouchedTables{QStringLiteral("spxx"), QStringLiteral("thsp"), QStringLiteral("thd"),
                                QStringLiteral("ghsxx")};

// Reads one scalar from the query and converts it to Money.
Money money(Database &db, const QString &sql, const QVariantList &params = {})
{
    return Money::fromVariant(db.scalar(sql, params));
}

} // namespace

// Saved receipts put into a pending purchase return, whole or one line at a
// time: the amounts each gives (the receipt's payable, and a refund that
// never exceeds it), which return a fill may go into, the bound on
// returning more than the supplier delivered, the right, and the one
// transaction that leaves every goods total as it was when it fails.
class TestPurchaseReturnFill : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void wholeReceipt_data();
    void wholeReceipt();
    void wholeReceiptGoesBackOnce();
    void oneLineIntoAnEmptyReturn();
    void intoAReturnHoldingALine_data();
    void intoAReturnHoldingALine();
    void refusedBeforeAnyCheckOfTheReturn_data();
    void refusedBeforeAnyCheckOfTheReturn();
    void failureLeavesEveryTotal();

private:
    Database &db() { return m_t->db(); }
    Session &session() { return m_t->context().session(); }
    // Saves a receipt of the lines (goods, quantity, price) as the receipt
    // window does; a short payment becomes a debt, or a discount when asked.
    QString saveReceipt(qint64 supplier, int warehouse, const QList<std::tuple<QString, Quantity, Money>> &lines,
                        Money paid, bool discount = false);
    // R1 of S in W: A 10 @ 5 and B 4 @ 7.5 (80).
    QString saveR1(Money paid, bool discount = false);
    // A supplier and warehouse of 0 stand for no open window: such a target accepts a fill into an
    // empty return, but not into one that already holds a line.
    ReturnTarget target(qint64 supplier = 0, int warehouse = 0) const { return {m_return, supplier, warehouse}; }
    qint64 lineOf(const QString &receipt, const QString &goods);
    void saveReturn(const FilledReturn &filled);

    std::unique_ptr<TestDb> m_t;
    qint64 m_supplier = 0;
    int m_warehouse = 0;
    qint64 m_staff = 0;
    // The CT number of the pending return that fills currently go into.
    QString m_return;
};

void TestPurchaseReturnFill::init()
{
    m_t = std::make_unique<TestDb>();
    m_supplier = db().insert(QStringLiteral("INSERT INTO ghsxx (ghsmc) VALUES (?)"), {QStringLiteral("S")});
    m_warehouse = addWarehouse(db(), QStringLiteral("W"));
    m_staff = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES (?)"), {QStringLiteral("张三")});
    // A starts with a goods total of 10 and a stock row of 10 at cost 5; B has no stock row.
    addGoods(db(), QStringLiteral("A"), Money(10), Money(5));
    setStockRow(db(), QStringLiteral("A"), m_warehouse, Money(10), Money(5));
    addGoods(db(), QStringLiteral("B"), {}, Money(7));
    m_return = DocumentNumbering::next(db(), NumberKind::CT, QDate::currentDate(), session().czyCode);
}

void TestPurchaseReturnFill::cleanup() { m_t.reset(); }

QString TestPurchaseReturnFill::saveReceipt(qint64 supplier, int warehouse,
                                            const QList<std::tuple<QString, Quantity, Money>> &lines, Money paid,
                                            bool discount)
{
    // Each receipt takes the next CJ number for today and the operator's code.
    const QString number = DocumentNumbering::next(db(), NumberKind::CJ, QDate::currentDate(), session().czyCode);
    ItemStaging staging(db(), session().czyName, DocumentKind::PurchaseReceipt);
    for (const auto &[goods, quantity, price] : lines)
        staging.stage(StagedItem::priced(goods, price, quantity));
    PurchaseReceipt r;
    r.number = number;
    // The staged lines are committed under the new number, and their ids become the receipt's
    // lines.
    r.lineIds = staging.commitTo(number);
    r.supplierName = db().scalar(QStringLiteral("SELECT ghsmc FROM ghsxx WHERE id = ?"), {supplier}).toString();
    r.warehouseName = db().scalar(QStringLiteral("SELECT ckmc FROM ckxx WHERE id = ?"), {warehouse}).toString();
    r.warehouseId = warehouse;
    r.handlerName = QStringLiteral("张三");
    r.handlerId = m_staff;
    r.date = QDate::currentDate();
    // Payable is the total of the pending lines: for R1 this is 10 × 5 plus 4 × 7.5, which is 80.
    r.payable = PendingLines(db(), DocumentKind::PurchaseReceipt, session().czyName).total(number);
    r.paid = paid;
    SaveQuestions questions;
    // Answers the short-payment question the way the window would, using the discount flag.
    questions.shortPayment = [&](Money) { return discount ? ShortPayment::Discount : ShortPayment::Debt; };
    return ReceiptSave::save(db(), session(), r, questions).number;
}

QString TestPurchaseReturnFill::saveR1(Money paid, bool discount)
{
    return saveReceipt(m_supplier, m_warehouse, {{QStringLiteral("A"), Money(10), Money(5)}, {QStringLiteral("B"), Money(4), Money::of("7.5")}},
                       paid, discount);
}

qint64 TestPurchaseReturnFill::lineOf(const QString &receipt, const QString &goods)
{
    // Id of the receipt's jhsp line for the given goods.
    return db().scalar(QStringLiteral("SELECT id FROM jhsp WHERE jhid = ? AND spid = ?"), {receipt, goods}).toLongLong();
}

void TestPurchaseReturnFill::saveReturn(const FilledReturn &filled)
{
    PurchaseReturn r;
    r.number = m_return;
    // The return is saved with every pending return line that the operator holds under m_return.
    for (const PendingLine &l : PendingLines(db(), DocumentKind::PurchaseReturn, session().czyName).lines(m_return))
        r.lineIds << l.id;
    r.supplierName = filled.partnerName;
    r.warehouseName = filled.warehouseName;
    r.warehouseId = filled.warehouseId;
    r.handlerName = filled.handlerName;
    r.handlerId = filled.handlerId;
    r.date = QDate::currentDate();
    r.due = filled.due;
    r.refund = filled.refund;
    QCOMPARE(ReturnSave::save(db(), session(), r, {}).outcome, ReturnSaveResult::Saved);
    // A new number, so the next fill starts on an empty return.
    m_return = DocumentNumbering::next(db(), NumberKind::CT, QDate::currentDate(), session().czyCode);
}

void TestPurchaseReturnFill::wholeReceipt_data()
{
    QTest::addColumn<QString>("paid");
    QTest::addColumn<bool>("discount");
    QTest::addColumn<QString>("balanceBefore"); // lwje after the receipt
    QTest::addColumn<QString>("due");
    QTest::addColumn<QString>("refund");
    QTest::addColumn<QString>("balanceAfter");  // lwje after saving the return

    QTest::newRow("paid in full") << "80" << false << "0" << "80" << "80" << "0";
    // Paying 50 of 80 leaves lwje at -30; the refund is limited to the 50 paid, and after saving
    // the return the balance is back at 0.
    QTest::newRow("paid 50, the rest owed") << "50" << false << "-30" << "80" << "50" << "0";
    QTest::newRow("discount: payable 70, paid 70") << "70" << true << "0" << "70" << "70" << "0";
    // The 20 overpaid stays as lwje, and the refund is capped at the due of 80.
    QTest::newRow("paid 100, 20 in advance") << "100" << false << "20" << "80" << "80" << "20";
    QTest::newRow("bought on credit") << "0" << false << "-80" << "80" << "0" << "0";
}

void TestPurchaseReturnFill::wholeReceipt()
{
    QFETCH(QString, paid);
    QFETCH(bool, discount);
    QFETCH(QString, balanceBefore);
    QFETCH(QString, due);
    QFETCH(QString, refund);
    QFETCH(QString, balanceAfter);

    // parse returns an optional; the data rows always hold valid amounts.
    const QString r1 = saveR1(*Money::parse(paid), discount);
    const Money balance = money(db(), QStringLiteral("SELECT lwje FROM ghsxx WHERE id = ?"), {m_supplier});
    QCOMPARE(balance, *Money::parse(balanceBefore));
    const Quantity a = goodsTotal(db(), QStringLiteral("A"));
    const Quantity b = goodsTotal(db(), QStringLiteral("B"));

    const FilledReturn filled = ReturnFill::wholeReceipt(db(), session(), target(), r1);
    QCOMPARE(filled.due, *Money::parse(due));
    QCOMPARE(filled.refund, *Money::parse(refund));
    QCOMPARE(filled.partnerId, m_supplier);
    QCOMPARE(filled.partnerName, QStringLiteral("S"));
    QCOMPARE(filled.warehouseId, m_warehouse);
    QCOMPARE(filled.warehouseName, QStringLiteral("W"));
    QCOMPARE(filled.handlerId, m_staff);
    QCOMPARE(filled.handlerName, QStringLiteral("张三"));
    // Filling the return takes each line's quantity off the goods total at once, before the return
    // is saved.
    QCOMPARE(goodsTotal(db(), QStringLiteral("A")), a - Money(10));
    QCOMPARE(goodsTotal(db(), QStringLiteral("B")), b - Money(4));
    // The rows come in line order as id|spid|dj|sl|zje|czy, with the ids taken from the filled
    // result.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT id, spid, dj, sl, zje, czy FROM thsp WHERE thid = ? ORDER BY id"), {m_return}),
             (QStringList{QStringLiteral("%1|A|5|10|50|admin").arg(filled.lineIds.value(0)),
                          QStringLiteral("%1|B|7.5|4|30|admin").arg(filled.lineIds.value(1))}));

    saveReturn(filled);
    QCOMPARE(money(db(), QStringLiteral("SELECT lwje FROM ghsxx WHERE id = ?"), {m_supplier}), *Money::parse(balanceAfter));
}

void TestPurchaseReturnFill::wholeReceiptGoesBackOnce()
{
    const QString r1 = saveR1(Money(80));
    // Returns all of R1; then a new receipt of A means A is in stock again.
    saveReturn(ReturnFill::wholeReceipt(db(), session(), target(), r1));
    // Another receipt of S holds 10 of A again; B went back already.
    saveReceipt(m_supplier, m_warehouse, {{QStringLiteral("A"), Money(10), Money(5)}}, Money(50));
    const QStringList before = tableRows(db(), TouchedTables);
    QCOMPARE(engineFailure([&] { ReturnFill::wholeReceipt(db(), session(), target(), r1); }),
             QStringLiteral("单据%1中的商品已经退过货，不能整单退货！").arg(r1));
    QCOMPARE(tableRows(db(), TouchedTables), before);
}

void TestPurchaseReturnFill::oneLineIntoAnEmptyReturn()
{
    const QString r1 = saveR1(Money(80));
    const Quantity a = goodsTotal(db(), QStringLiteral("A"));
    // Fully paid, so both due and refund are the A line's 10 × 5, which is 50.
    const FilledReturn filled = ReturnFill::receiptLine(db(), session(), target(), lineOf(r1, QStringLiteral("A")));
    QCOMPARE(filled.due, Money(50));
    QCOMPARE(filled.refund, Money(50));
    QCOMPARE(filled.partnerId, m_supplier);
    QCOMPARE(filled.lineIds.size(), 1);
    QCOMPARE(goodsTotal(db(), QStringLiteral("A")), a - Money(10));
}

void TestPurchaseReturnFill::intoAReturnHoldingALine_data()
{
    QTest::addColumn<QString>("fill"); // what goes in after R1's A line
    QTest::addColumn<QString>("message");

    // A second line of the same receipt is accepted, and due and refund grow to 50 + 30, which is
    // 80.
    QTest::newRow("R1's B line") << "B" << QString();
    QTest::newRow("R1's A line again") << "A" << QStringLiteral("单据%1中的商品已经退过货，不能退货！");
    // The whole receipt, a line from another supplier or warehouse, or a target with no window are
    // all refused once the return holds a line.
    QTest::newRow("the whole of R1") << "whole" << ReturnFill::EmptyFirst;
    QTest::newRow("a line of another supplier") << "other supplier" << ReturnFill::EmptyFirst;
    QTest::newRow("a line of S in another warehouse") << "other warehouse" << ReturnFill::EmptyFirst;
    QTest::newRow("no open return window") << "no window" << ReturnFill::EmptyFirst;
}

void TestPurchaseReturnFill::intoAReturnHoldingALine()
{
    QFETCH(QString, fill);
    QFETCH(QString, message);

    const QString r1 = saveR1(Money(80));
    const qint64 otherSupplier = db().insert(QStringLiteral("INSERT INTO ghsxx (ghsmc) VALUES (?)"), {QStringLiteral("T")});
    const int otherWarehouse = addWarehouse(db(), QStringLiteral("W2"));
    const QString ofOther = saveReceipt(otherSupplier, m_warehouse, {{QStringLiteral("B"), Money(1), Money(7)}}, Money(7));
    const QString inOther = saveReceipt(m_supplier, otherWarehouse, {{QStringLiteral("B"), Money(1), Money(7)}}, Money(7));
    const ReturnTarget window = target(m_supplier, m_warehouse);
    // Puts R1's A line into the return first, so every case meets a return that is not empty.
    ReturnFill::receiptLine(db(), session(), window, lineOf(r1, QStringLiteral("A")));

    const QStringList before = tableRows(db(), TouchedTables);
    const auto run = [&]() {
        if (fill == QLatin1String("whole"))
            ReturnFill::wholeReceipt(db(), session(), window, r1);
        else if (fill == QLatin1String("other supplier"))
            ReturnFill::receiptLine(db(), session(), window, lineOf(ofOther, QStringLiteral("B")));
        else if (fill == QLatin1String("other warehouse"))
            ReturnFill::receiptLine(db(), session(), window, lineOf(inOther, QStringLiteral("B")));
        else if (fill == QLatin1String("no window"))
            ReturnFill::receiptLine(db(), session(), target(), lineOf(r1, QStringLiteral("B")));
        else
            ReturnFill::receiptLine(db(), session(), window, lineOf(r1, fill));
    };
    // The accepted case calls receiptLine itself so it can keep the result, then checks that two
    // lines are pending.
    if (message.isEmpty()) {
        FilledReturn filled;
        QCOMPARE(engineFailure([&] { filled = ReturnFill::receiptLine(db(), session(), window, lineOf(r1, fill)); }),
                 QStringLiteral("(no error)"));
        QCOMPARE(PendingLines(db(), DocumentKind::PurchaseReturn, session().czyName).count(m_return), 2);
        QCOMPARE(filled.due, Money(80));
        QCOMPARE(filled.refund, Money(80));
        return;
    }
    // Messages that contain %1 name R1's number.
    QCOMPARE(engineFailure(run), message.contains(QLatin1String("%1")) ? message.arg(r1) : message);
    QCOMPARE(tableRows(db(), TouchedTables), before);
}

void TestPurchaseReturnFill::refusedBeforeAnyCheckOfTheReturn_data()
{
    QTest::addColumn<QString>("receipt"); // "" for R1
    QTest::addColumn<QString>("rights");
    QTest::addColumn<QString>("message");

    // A CT number built from today's prefix, so it is a return's number and not a receipt's.
    const QString ct = DocumentNumbering::prefix(NumberKind::CT, QDate::currentDate(), QStringLiteral("01")) + "0001";
    QTest::newRow("a return's number") << ct << "11111"
                                       << QStringLiteral("单据%1不能退货,只有\"CJ\"开头的单据才能退货！").arg(ct);
    // "10111" differs from "11111" only in its second character, and that is enough for the
    // refusal.
    QTest::newRow("no right") << "" << "10111" << QStringLiteral("您没有权限进行采购退货！");
}

void TestPurchaseReturnFill::refusedBeforeAnyCheckOfTheReturn()
{
    QFETCH(QString, receipt);
    QFETCH(QString, rights);
    QFETCH(QString, message);
    const QString r1 = saveR1(Money(80));
    session().czyRights.cggl = rights;
    const QStringList before = tableRows(db(), TouchedTables);
    QCOMPARE(engineFailure([&] { ReturnFill::wholeReceipt(db(), session(), target(), receipt.isEmpty() ? r1 : receipt); }),
             message);
    // The line path is tried only for R1, because the return number has no jhsp line.
    if (receipt.isEmpty()) {
        QCOMPARE(engineFailure([&] { ReturnFill::receiptLine(db(), session(), target(), lineOf(r1, QStringLiteral("A"))); }),
                 message);
    }
    QCOMPARE(tableRows(db(), TouchedTables), before);
}

void TestPurchaseReturnFill::failureLeavesEveryTotal()
{
    const QString r1 = saveR1(Money(80));
    // The goods totals move first; the second line then fails.
    forceFailure(db(), QStringLiteral("INSERT"), QStringLiteral("thsp"), QStringLiteral("NEW.spid = 'B'"));
    const QStringList before = tableRows(db(), TouchedTables);
    // The fill reports the failure, and the snapshot shows every table, including the goods
    // totals, as it was before.
    QCOMPARE(engineFailure([&] { ReturnFill::wholeReceipt(db(), session(), target(), r1); }), QStringLiteral("保存失败！"));
    QCOMPARE(tableRows(db(), TouchedTables), before);
}

QTEST_GUILESS_MAIN(TestPurchaseReturnFill)
#include "tst_purchasereturnfill.moc"

/*
 * Qt Test driver that takes one database through a sequence of shop documents by keyboard and
 * mouse, then checks the stored rows after each step. Qt Test runs the private slots in their
 * declared order, and each step relies on the figures left by the steps before it. Cash falls to
 * -40 after the receipt and ends at -28, and the supplier payment and the sale deletion find
 * documents saved by earlier steps. init takes a consistency snapshot before each step and cleanup
 * compares against it afterwards. The small helpers read single rows as '|'-joined text.
 */
#include "app/accounts/deletionreasondialog.h"
#include "app/accounts/paymentvoucherwindow.h"
#include "app/accounts/runningaccountwindow.h"
#include "app/common/choicefield.h"
#include "app/common/datagrid.h"
#include "app/common/itemlistview.h"
#include "app/common/numberedit.h"
#include "app/common/pagedquerymodel.h"
#include "app/common/popupnotice.h"
#include "app/documents/differencedialog.h"
#include "app/inventory/gainlossview.h"
#include "app/inventory/lossandsurpluswindow.h"
#include "app/inventory/lossreviewdialog.h"
#include "app/inventory/stocktakingwindow.h"
#include "app/inventory/transferwindow.h"
#include "app/pos/heldsalesdialog.h"
#include "app/pos/pointofsalewindow.h"
#include "app/pos/pospaymentdialog.h"
#include "app/purchase/receiptwindow.h"
#include "app/sales/customerreturnwindow.h"
#include "app/sales/lendingconversionwindow.h"
#include "app/sales/lendingquerywindow.h"
#include "app/sales/lendingwindow.h"
#include "app/sales/salewindow.h"
#include "app/shell/backuprestorewindow.h"
#include "app/shell/loginwindow.h"
#include "app/shell/mainwindow.h"
#include "app/shell/yearendclosingwindow.h"
#include "app/stock/twochoicedialog.h"
#include "engine/db/database.h"
#include "engine/inventory/openingstock.h"
#include "engine/reports/consistencycheck.h"
#include "dbchecks.h"
#include "pickerdriving.h"
#include "testdb.h"
#include "windowtest.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// A day in the shop through the real windows and keys, on one database:
// a receipt with a debt, a supplier payment, a sale with a discount, a
// point-of-sale sale paid in cash, a held and resumed point-of-sale sale, a
// customer return, a lending converted to a sale, a transfer, a loss, a
// stocktake correction, a sale deleted from the running account, a backup
// and restore, and the year-end closing. The steps run in order; after each
// one the engine's consistency check recomputes the stored figures from the
// rows they are kept from (and the stock rows from the lines since the step
// began) and must find nothing, and a few figures show the step happened.
// Only the master data and the opening stock are written by the engine.
class TestShopDay : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void receiptWithADebt();
    void supplierPayment();
    void saleWithADiscount();
    void pointOfSaleSalePaidInCash();
    void heldAndResumedPointOfSaleSale();
    void customerReturn();
    void lendingConvertedToASale();
    void transfer();
    void loss();
    void stocktakeCorrection();
    void saleDeletedFromTheRunningAccount();
    void backupAndRestore();
    void yearEndClosing();

private:
    // The TestDb built in initTestCase owns the database and the context, so these accessors are
    // only valid between initTestCase and cleanupTestCase.
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    // Returns the first row of the query as text, with the columns joined by '|' as the
    // comparisons show (for example "60|40|0"), or an empty string when no row matches.
    QString scalar(const QString &sql, const QVariantList &params = {}) { return queryRows(db(), sql, params).value(0); }
    // sl|cbj of a goods' stock row in a warehouse.
    QString stock(const char *goods, int warehouse)
    {
        // An empty result means the goods have no stock row in that warehouse.
        return scalar(QStringLiteral("SELECT sl, cbj FROM kc WHERE spid = ? AND ck = ?"),
                      {QString::fromLatin1(goods), warehouse});
    }
    // The cash account's figure. It runs negative here because the opening stock put no money in,
    // and it is traced step by step: -40, -60, -45, -33, -23, -33, -13, then -28 after the
    // deletion.
    QString cash() { return scalar(QStringLiteral("SELECT zje FROM yhzh WHERE kmmc = '现金'")); }
    // Reads the figure for the supplier created in initTestCase: -20 after the receipt, back to 0
    // after the payment.
    QString supplierBalance() { return scalar(QStringLiteral("SELECT lwje FROM ghsxx WHERE id = ?"), {m_supplier}); }
    // The figures a backup, a restore and a closing must leave as they are.
    QStringList keptFigures();
    // Shows a window and waits until it has the focus.
    static void open(QWidget *w);
    // Selects the document `number` in a running account's list.
    static bool select(RunningAccountWindow &w, const QString &number);
    // Types the customer's initials into a document window's customer field
    // and takes the single match with Enter.
    static void takeCustomer(QWidget *w, const QString &initials);

    // Owns the database and its folder. It is reset last in cleanupTestCase, after the message
    // recorder.
    std::unique_ptr<TestDb> m_t;
    // Answers message boxes and keeps their texts. Several steps compare the full list, which is
    // why init clears it.
    std::unique_ptr<MessageRecorder> m_boxes;
    // Taken in init and handed to the consistency check in cleanup, so stock rows are rebuilt only
    // from the lines written during the step.
    ConsistencyCheck::Snapshot m_before;
    QDate m_today;
    // Id of 一号仓, the default warehouse that holds all opening stock.
    int m_w1 = 0;
    // Id of 二号仓, used only as the transfer's target.
    int m_w2 = 0;
    qint64 m_supplier = 0;
    qint64 m_customer = 0;
    qint64 m_staff = 0;
    // Saved by receiptWithADebt so supplierPayment can pick that receipt out of the running
    // account.
    QString m_receipt;
    // Saved by saleWithADiscount so saleDeletedFromTheRunningAccount can find and delete that
    // sale.
    QString m_discountSale;
};

void TestShopDay::initTestCase()
{
    PopupNotice::setTiming(1, 1, 1);
    // Captured once, so every step and the consistency check use the same day even if the run
    // crosses midnight.
    m_today = QDate::currentDate();
    m_t = std::make_unique<TestDb>();
    ctx().folder().prepare();
    // Marked as the default warehouse, so document windows that are not told a warehouse use this
    // one.
    m_w1 = int(db().insert(QStringLiteral("INSERT INTO ckxx (ckmc, mrck) VALUES (?, ?)"), {QStringLiteral("一号仓"), true}));
    m_w2 = int(db().insert(QStringLiteral("INSERT INTO ckxx (ckmc, mrck) VALUES (?, ?)"), {QStringLiteral("二号仓"), false}));
    // The shop's own default supplier in place of the general one.
    db().exec(QStringLiteral("UPDATE ghsxx SET mrghs = ?"), {false});
    m_supplier = db().insert(QStringLiteral("INSERT INTO ghsxx (ghsmc, jm, mrghs) VALUES (?, ?, ?)"),
                             {QStringLiteral("东方批发"), QStringLiteral("DFPF"), true});
    // The shop's own default customer in place of the general one.
    db().exec(QStringLiteral("UPDATE khxx SET mrkh = ?"), {false});
    m_customer = db().insert(QStringLiteral("INSERT INTO khxx (khmc, jm, mrkh) VALUES (?, ?, ?)"),
                             {QStringLiteral("城东超市"), QStringLiteral("CDCS"), true});
    m_staff = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc, jm, cgs, xss) VALUES (?, ?, 1, 1)"),
                          {QStringLiteral("张三"), QStringLiteral("ZS")});
    // Stores the staff id under the jbr_id key of each of these sections, so every document window
    // used below starts with a staff member.
    for (const char *key : {"cgjh", "lsxs", "xsth", "pos", "jhgl", "ckdb", "spbs"})
        ctx().ini().setValue(QString::fromLatin1(key) + QStringLiteral("/jbr_id"), QString::number(m_staff));
    // Goods A, B and C (sale prices 10, 10 and 4) with their opening stock
    // in 一号仓: A 20 @ 5, B 10 @ 3, C 6 @ 2.
    const QList<std::tuple<const char *, int, int, int>> goods{{"A", 10, 20, 5}, {"B", 10, 10, 3}, {"C", 4, 6, 2}};
    // Opening stock goes in through the engine rather than the windows. It is the one place,
    // besides the master data, that is not driven by keys.
    OpeningStock opening(db());
    for (const auto &[id, price, quantity, cost] : goods) {
        const QString goodsId = QString::fromLatin1(id);
        db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, jm, dw, jj, sj) VALUES (?, ?, ?, '个', ?, ?)"),
                  {goodsId, QStringLiteral("商品") + goodsId, QStringLiteral("SP") + goodsId, cost, price});
        opening.add(goodsId, m_w1, QString::number(quantity), Money(cost), m_today);
    }
    // Backups go inside the test folder. backupAndRestore checks that its Edit1 shows this same
    // path, and that exactly one file appears there.
    const QString backups = QDir(m_t->folder()).filePath(QStringLiteral("bak"));
    QVERIFY(QDir().mkpath(backups));
    // Writes the folder into bf and turns its zdbf flag off.
    db().exec(QStringLiteral("UPDATE bf SET zdbf = ?, lj = ?"), {false, backups});
    // Every message box is answered Yes unless a step changes it.
    m_boxes = std::make_unique<MessageRecorder>(MessageRecorder::Yes);
}

void TestShopDay::cleanupTestCase()
{
    m_boxes.reset();
    m_t.reset();
}

void TestShopDay::init()
{
    // Each step starts with a Yes answer and an empty text list, so the comparisons of
    // m_boxes->texts() see only that step's boxes.
    m_boxes->answer(MessageRecorder::Yes);
    m_boxes->clear();
    // Must run after the answer reset and before any window opens, so the snapshot holds the state
    // the step starts from.
    m_before = ConsistencyCheck::snapshot(db());
}

void TestShopDay::cleanup()
{
    // A step that fails inside a modal dialog can leave it open. Closing it stops the dialog from
    // catching the next step's keys.
    if (QWidget *w = QApplication::activeModalWidget())
        w->close();
    QStringList found;
    // Runs after every step, including a failed one, and reports each difference on its own line.
    for (const ConsistencyCheck::Difference &d : ConsistencyCheck::differences(db(), m_today, m_before))
        found << d.toString();
    QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("the stored figures do not add up:\n") + found.join(u'\n')));
}

QStringList TestShopDay::keptFigures()
{
    // Each query is ordered, so two calls on an unchanged database give equal lists. That lets
    // backupAndRestore and yearEndClosing compare them directly.
    return queryRows(db(), QStringLiteral("SELECT spid, ck, sl, cbj FROM kc ORDER BY spid, ck"))
           + queryRows(db(), QStringLiteral("SELECT id, kc FROM spxx ORDER BY id"))
           + queryRows(db(), QStringLiteral("SELECT kmmc, zje FROM yhzh ORDER BY kmmc"))
           + queryRows(db(), QStringLiteral("SELECT id, lwje FROM ghsxx ORDER BY id"))
           + queryRows(db(), QStringLiteral("SELECT id, lwje FROM khxx ORDER BY id"));
}

void TestShopDay::open(QWidget *w)
{
    w->show();
    // Only warns and carries on, so a window that never gets the focus shows up later as a failed
    // key check rather than here.
    if (!QTest::qWaitForWindowActive(w))
        qWarning("%s did not become active", w->metaObject()->className());
}

bool TestShopDay::select(RunningAccountWindow &w, const QString &number)
{
    // Scans the model's rows by the "id" column and selects the first match. It returns false when
    // no row has that number.
    for (int row = 0; row < w.listModel()->rowCount(); ++row) {
        if (w.listModel()->text(row, QStringLiteral("id")) == number)
            return w.list()->selectSourceRow(row);
    }
    return false;
}

void TestShopDay::takeCustomer(QWidget *w, const QString &initials)
{
    // Selecting all first makes the typed initials replace any default customer already in the
    // field.
    auto *field = child<QLineEdit>(w, "Edit2");
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, initials);
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(field->text(), QStringLiteral("城东超市"));
}

void TestShopDay::receiptWithADebt()
{
    PurchaseReceiptWindow w(ctx());
    w.prepare();
    open(&w);
    m_receipt = w.number();
    pickGoods(&w, {{QStringLiteral("A"), QStringLiteral("10"), Money(6)}});
    // 10 of A at 6 gives a due of 60. Paying 40 leaves 20 unpaid, which brings up the difference
    // dialog.
    QCOMPARE(child<MoneyEdit>(&w, "dxCurrencyEdit1")->value(), Money(60));
    child<MoneyEdit>(&w, "dxCurrencyEdit2")->setValue(Money(40));
    bool asked = false;
    // The handler is registered before F5 is pressed, because the dialog is modal and would block
    // the press until it is answered.
    whenModal<PaymentDifferenceDialog>([&asked](PaymentDifferenceDialog *dlg) {
        asked = true;
        pressIn(dlg, Qt::Key_F5); // the supplier is owed the rest
    });
    pressIn(&w, Qt::Key_F5);
    QVERIFY(asked);
    QCOMPARE(scalar(QStringLiteral("SELECT yfje, sfje, yhje FROM jhd WHERE id = ?"), {m_receipt}), QStringLiteral("60|40|0"));
    QCOMPARE(supplierBalance(), QStringLiteral("-20"));
    // The stock average is now (20 × 5 + 10 × 6) / 30 = 160 / 30 = 5.3333.
    QCOMPARE(stock("A", m_w1), QStringLiteral("30|5.3333"));
    QCOMPARE(cash(), QStringLiteral("-40"));
    w.close();
}

void TestShopDay::supplierPayment()
{
    SupplierAccountWindow w(ctx());
    w.enter({.kind = PartnerKind::Supplier, .partnerId = m_supplier, .partnerName = QStringLiteral("东方批发")});
    open(&w);
    // The debt of 20 left by the receipt shows in the header before anything is paid.
    QCOMPARE(child<QLineEdit>(&w, "Edit2")->text(), QStringLiteral("欠款金额20.00元"));
    QVERIFY(select(w, m_receipt));
    QCOMPARE(w.currentNumber(), m_receipt);
    bool paid = false;
    // The choice dialog comes first. Its handler registers the voucher handler, because the
    // voucher opens only after the choice is accepted.
    whenModal<TwoChoiceDialog>([&paid](TwoChoiceDialog *choice) {
        choice->choose(1); // for the receipt selected
        choice->accept();
        whenModal<PaymentVoucherWindow>([&paid](PaymentVoucherWindow *voucher) {
            child<MoneyEdit>(voucher, "dxCurrencyEdit1")->setValue(Money(20));
            pressIn(voucher, Qt::Key_F5);
            // A saved voucher has a number, so an empty one means the save did not happen.
            paid = !voucher->savedNumber().isEmpty();
        });
    });
    click(&w, "SpeedButton1");
    QVERIFY(paid);
    // The payment row is linked to the receipt picked in the list.
    QCOMPARE(scalar(QStringLiteral("SELECT je, jhid FROM ghsfk")), QStringLiteral("20|") + m_receipt);
    QCOMPARE(supplierBalance(), QStringLiteral("0"));
    QCOMPARE(child<QLineEdit>(&w, "Edit2")->text(), QStringLiteral("欠款金额0.00元"));
    // Another 20 leaves the cash: -40 - 20 = -60.
    QCOMPARE(cash(), QStringLiteral("-60"));
    w.close();
}

void TestShopDay::saleWithADiscount()
{
    SaleWindow w(ctx());
    w.prepare();
    open(&w);
    m_discountSale = w.number();
    QCOMPARE(child<QLineEdit>(&w, "Edit2")->text(), QStringLiteral("城东超市"));
    pickGoods(&w, {{QStringLiteral("B"), QStringLiteral("2"), Money(10)}});
    QCOMPARE(child<MoneyEdit>(&w, "dxCurrencyEdit1")->value(), Money(20));
    // 2 of B at 10 gives 20. Paying 15 leaves a difference of 5.
    child<MoneyEdit>(&w, "dxCurrencyEdit2")->setValue(Money(15));
    whenModal<PaymentDifferenceDialog>([](PaymentDifferenceDialog *dlg) {
        // The second choice, by the arrow key: a discount to the customer.
        auto *first = child<QRadioButton>(dlg, "RadioButton1");
        first->setFocus();
        // Moves the focus from the first choice to the second. Return then confirms it on
        // whichever widget has the focus.
        QTest::keyClick(first, Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    pressIn(&w, Qt::Key_F5);
    // The 5 is stored as a discount, so the customer is left owing nothing.
    QCOMPARE(scalar(QStringLiteral("SELECT kh, yfje, sfje, yhje FROM lsxsd WHERE id = ?"), {m_discountSale}),
             QStringLiteral("%1|15|15|5").arg(m_customer));
    QCOMPARE(scalar(QStringLiteral("SELECT lwje FROM khxx WHERE id = ?"), {m_customer}), QStringLiteral("0"));
    // Two of B leave the stock at 10 - 2 = 8, and the average stays 3.
    QCOMPARE(stock("B", m_w1), QStringLiteral("8|3"));
    QCOMPARE(cash(), QStringLiteral("-45"));
    w.close();
}

void TestShopDay::pointOfSaleSalePaidInCash()
{
    PointOfSaleWindow w(ctx());
    w.prepare();
    open(&w);
    const QString number = w.number();
    // The keys before the goods code set the quantity. The total of 12 below confirms it is 3 of C
    // at its sale price of 4.
    press(Qt::Key_Space);
    type(QStringLiteral("3"));
    press(Qt::Key_Return);
    QCOMPARE(focusedName(), QStringLiteral("Edit1"));
    type(QStringLiteral("C"));
    press(Qt::Key_Return);
    QCOMPARE(w.total(), Money(12));
    QString change;
    whenModal<PosPaymentDialog>([&change](PosPaymentDialog *dialog) {
        type(QStringLiteral("20"));
        // The change is read before Return closes the dialog: 20 given for 12 gives 8.
        change = child<MoneyEdit>(dialog, "dxCurrencyEdit2")->value().toPlain();
        press(Qt::Key_Return);
    });
    press(Qt::Key_F5);
    QCOMPARE(change, QStringLiteral("8"));
    // To the shop's default customer.
    QCOMPARE(scalar(QStringLiteral("SELECT kh, yfje, sfje FROM lsxsd WHERE id = ?"), {number}),
             QStringLiteral("%1|12|12").arg(m_customer));
    // The cash row is keyed by the document number, and cash rises by 12 to -33.
    QCOMPARE(scalar(QStringLiteral("SELECT je, kmmc FROM xjyh WHERE did = ?"), {number}), QStringLiteral("12|现金"));
    QCOMPARE(stock("C", m_w1), QStringLiteral("3|2"));
    QCOMPARE(cash(), QStringLiteral("-33"));
    w.close();
}

void TestShopDay::heldAndResumedPointOfSaleSale()
{
    PointOfSaleWindow w(ctx());
    w.prepare();
    open(&w);
    const QString held = w.number();
    type(QStringLiteral("A"));
    // One A at its sale price of 10, which the resumed total confirms.
    press(Qt::Key_Return);
    // The keys a new database gives hold and resume.
    press(Qt::Key_F6);
    // The answer Yes from init confirms the hold without stopping.
    QCOMPARE(m_boxes->texts(), (QStringList{QStringLiteral("确定挂单吗?"), QStringLiteral("挂单成功！")}));
    QVERIFY(!w.isSelling());
    // The held document already exists but has no customer and nothing paid.
    QCOMPARE(scalar(QStringLiteral("SELECT kh, sfje FROM lsxsd WHERE id = ?"), {held}), QStringLiteral("0|0"));
    // Held, the goods have left no stock row yet.
    QCOMPARE(stock("A", m_w1), QStringLiteral("30|5.3333"));

    whenModal<HeldSalesDialog>([&held](HeldSalesDialog *dialog) {
        QCOMPARE(dialog->list()->text(0, 0), held);
        // F5 in the list takes the held sale, which the check above shows is the first row.
        press(Qt::Key_F5);
    });
    press(Qt::Key_F7);
    // The window needs the focus back after the dialog, or the F5 below would go elsewhere.
    QVERIFY(activate(&w));
    QCOMPARE(w.number(), held);
    QCOMPARE(w.total(), Money(10));
    // Return accepts the dialog as filled in, and the stored 10|10 shows the full total was paid.
    whenModal<PosPaymentDialog>([](PosPaymentDialog *) { press(Qt::Key_Return); });
    press(Qt::Key_F5);
    QCOMPARE(scalar(QStringLiteral("SELECT kh, yfje, sfje FROM lsxsd WHERE id = ?"), {held}),
             QStringLiteral("%1|10|10").arg(m_customer));
    // The stock row changes only now, at the final save: 30 - 1 = 29.
    QCOMPARE(stock("A", m_w1), QStringLiteral("29|5.3333"));
    QCOMPARE(cash(), QStringLiteral("-23"));
    w.close();
}

void TestShopDay::customerReturn()
{
    CustomerReturnWindow w(ctx());
    w.prepare();
    open(&w);
    const QString number = w.number();
    // The picker lists the goods the customer bought.
    pickGoods(&w, {{QStringLiteral("B"), QStringLiteral("1")}});
    // One B at its sale price of 10.
    QCOMPARE(w.due(), Money(10));
    pressIn(&w, Qt::Key_F5);
    // A return is stored with negative amounts, and cash falls by 10 back to -33.
    QCOMPARE(scalar(QStringLiteral("SELECT kh, yfje, sfje FROM xsthd WHERE id = ?"), {number}),
             QStringLiteral("%1|-10|-10").arg(m_customer));
    QCOMPARE(stock("B", m_w1), QStringLiteral("9|3"));
    QCOMPARE(cash(), QStringLiteral("-33"));
    w.close();
}

void TestShopDay::lendingConvertedToASale()
{
    QString lending;
    {
        LendingWindow w(ctx());
        w.prepare();
        open(&w);
        lending = w.number();
        takeCustomer(&w, QStringLiteral("cdcs"));
        pickGoods(&w, {{QStringLiteral("A"), QStringLiteral("2")}});
        pressIn(&w, Qt::Key_F5);
        // After a save the window is ready for a new document with a new number. That shows the
        // lending was saved.
        QVERIFY(w.number() != lending);
        w.close();
    }
    // The lending row holds the customer and the 2 pieces still out. The stock leaves with the
    // lending: 29 - 2 = 27.
    QCOMPARE(scalar(QStringLiteral("SELECT jh, khid, sl FROM jhgl WHERE jhid = ?"), {lending}),
             QStringLiteral("j|%1|2").arg(m_customer));
    QCOMPARE(stock("A", m_w1), QStringLiteral("27|5.3333"));

    LendingQueryWindow query(ctx());
    query.prepare(m_today);
    open(&query);
    // Fills the grid with the customer's lending lines, so row 0 is the lending just saved.
    query.queryLinesOfCustomer(QStringLiteral("城东超市"));
    QVERIFY(child<DataGrid>(&query, "dxDBGrid1")->selectSourceRow(0));
    QString due;
    // The conversion window is modal and opens from the button below, so its handler must be
    // registered first.
    whenModal<LendingConversionWindow>([&due](LendingConversionWindow *c) {
        due = child<MoneyEdit>(c, "dxCurrencyEdit2")->value().toPlain();
        pressIn(c, Qt::Key_F5);
    });
    click(&query, "SpeedButton6");
    // 2 of A at the sale price of 10 gives 20. The sale is linked to the lending through bid, the
    // lending's count drops to 0, and cash rises to -13.
    QCOMPARE(due, QStringLiteral("20"));
    QCOMPARE(scalar(QStringLiteral("SELECT kh, yfje, sfje FROM lsxsd WHERE bid = ?"), {lending}),
             QStringLiteral("%1|20|20").arg(m_customer));
    QCOMPARE(scalar(QStringLiteral("SELECT sl FROM jhgl WHERE jhid = ?"), {lending}), QStringLiteral("0"));
    // The goods left with the lending: the conversion moves no stock.
    QCOMPARE(stock("A", m_w1), QStringLiteral("27|5.3333"));
    QCOMPARE(cash(), QStringLiteral("-13"));
}

void TestShopDay::transfer()
{
    TransferWindow w(ctx());
    w.prepare();
    open(&w);
    for (const auto &[name, warehouse] : {std::pair("Edit1", "一号仓"), std::pair("Edit2", "二号仓")}) {
        QComboBox *list = child<ChoiceField>(&w, name)->comboBox();
        list->setCurrentIndex(list->findText(QString::fromUtf8(warehouse)));
        // setCurrentIndex does not emit activated, which Qt emits only for user choices. Emitting
        // it by hand runs the window's handling of the choice.
        Q_EMIT list->activated(list->currentIndex());
    }
    pickGoods(&w, {{QStringLiteral("A"), QStringLiteral("3")}});
    pressIn(&w, Qt::Key_F5);
    // 3 of A move from 27 to 24. The new row in 二号仓 carries the same average of 5.3333.
    QCOMPARE(stock("A", m_w1), QStringLiteral("24|5.3333"));
    QCOMPARE(stock("A", m_w2), QStringLiteral("3|5.3333"));
    w.close();
}

void TestShopDay::loss()
{
    LossAndSurplusWindow w(ctx());
    w.prepare();
    open(&w);
    const QString number = w.number();
    auto *warehouses = child<QComboBox>(&w, "ComboBox2");
    warehouses->setCurrentIndex(warehouses->findText(QStringLiteral("一号仓")));
    // As in transfer, activated must be emitted for the window to take the warehouse.
    Q_EMIT warehouses->activated(warehouses->currentIndex());
    pickGoods(&w, {{QStringLiteral("C"), QStringLiteral("1")}});
    // The review dialog opens on saving and must be confirmed with its own F5.
    whenModal<LossReviewDialog>([](LossReviewDialog *dlg) { pressIn(dlg, Qt::Key_F5); });
    pressIn(&w, Qt::Key_F5);
    QCOMPARE(scalar(QStringLiteral("SELECT ck FROM bsd WHERE id = ?"), {number}), QString::number(m_w1));
    QCOMPARE(stock("C", m_w1), QStringLiteral("2|2"));
    // The loss is booked at cost: 1 of C at 2 gives -2, and the stock drops from 3 to 2.
    QCOMPARE(scalar(QStringLiteral("SELECT je FROM yyfy")), QStringLiteral("-2"));
    w.close();
}

void TestShopDay::stocktakeCorrection()
{
    StocktakingWindow w(ctx());
    w.prepare();
    open(&w);
    w.chooseWarehouse(QStringLiteral("一号仓"));
    // B holds 9 and C 2; 8 and 3 are counted.
    for (const auto &[goods, counted] : {std::pair("B", "8"), std::pair("C", "3")}) {
        // Typing the goods name and pressing Return picks the goods. The count then goes into
        // Edit2, and F2 adds the line.
        typeInto(&w, "Edit1", QStringLiteral("商品") + QLatin1String(goods));
        QTest::keyClick(child<QLineEdit>(&w, "Edit1"), Qt::Key_Return);
        QCOMPARE(w.chosenGoods(), QLatin1String(goods));
        typeInto(&w, "Edit2", QLatin1String(counted));
        pressIn(child<QLineEdit>(&w, "Edit2"), Qt::Key_F2);
    }
    bool corrected = false;
    // Inside the gain and loss view, the same button name applies the correction. reject then
    // closes the view so the click below returns.
    whenModal<GainLossView>([&corrected](GainLossView *v) {
        click(v, "SpeedButton3");
        corrected = true;
        v->reject();
    });
    click(&w, "SpeedButton3");
    QVERIFY(corrected);
    QVERIFY(m_boxes->texts().contains(QStringLiteral("库存修正完成！")));
    // The correction writes a loss document for B (9 counted as 8) and a surplus document for C (2
    // counted as 3). Each is told apart by its bz text.
    QCOMPARE(scalar(QStringLiteral("SELECT l.spid, l.sl FROM bssp l JOIN bsd h ON h.id = l.bsid WHERE h.bz = '盘点库存报损'")),
             QStringLiteral("B|1"));
    QCOMPARE(scalar(QStringLiteral("SELECT l.spid, l.sl FROM bysp l JOIN byd h ON h.id = l.byid WHERE h.bz = '盘点库存报溢'")),
             QStringLiteral("C|1"));
    QCOMPARE(stock("B", m_w1), QStringLiteral("8|3"));
    QCOMPARE(stock("C", m_w1), QStringLiteral("3|2"));
    w.close();
}

void TestShopDay::saleDeletedFromTheRunningAccount()
{
    CustomerAccountWindow w(ctx());
    RunningAccountRequest request;
    request.kind = PartnerKind::Customer;
    request.partnerId = m_customer;
    request.partnerName = QStringLiteral("城东超市");
    // The list must cover today's sale from saleWithADiscount, which select below needs to find.
    request.from = m_today.addYears(-1);
    w.enter(request);
    open(&w);
    QVERIFY(select(w, m_discountSale));
    // The deletion asks for a reason. F5 is pressed while the dialog has the focus.
    whenModal<DeletionReasonDialog>([](DeletionReasonDialog *dialog) {
        child<QPlainTextEdit>(dialog, "Memo1")->setPlainText(QStringLiteral("录错了"));
        press(Qt::Key_F5);
    });
    click(&w, "SpeedButton3");
    QCOMPARE(m_boxes->texts().last(), QStringLiteral("删除成功！"));
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM lsxsd WHERE id = ?"), {m_discountSale}), QStringLiteral("0"));
    // Deleting the sale puts its 2 of B back (8 + 2 = 10) and takes its 15 out of cash: -13 - 15 =
    // -28.
    QCOMPARE(stock("B", m_w1), QStringLiteral("10|3"));
    QCOMPARE(cash(), QStringLiteral("-28"));
    w.close();
}

void TestShopDay::backupAndRestore()
{
    const QString folder = QDir(m_t->folder()).filePath(QStringLiteral("bak"));
    // The restore runs from the main window, which must exist before the backup window that is
    // given it as parent.
    MainWindow main(ctx());
    {
        BackupRestoreWindow w(ctx(), &main);
        open(&w);
        QCOMPARE(child<QLineEdit>(&w, "Edit1")->text(), folder);
        click(&w, "Button1");
        // The backup window closes at the end of this block, before the file count is taken.
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("备份完成！")});
    }
    const QStringList files = QDir(folder).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    // Taken before the write below, which changes only gsxx and so leaves these figures alone.
    const QStringList kept = keptFigures();
    // Something written after the backup is gone again after the restore.
    db().exec(QStringLiteral("UPDATE gsxx SET gsmc = '备份之后'"));

    main.show();
    m_boxes->clear();
    bool loggedIn = false;
    // Both modal handlers are registered before openBackupRestore. The restore window comes first,
    // and the login window follows the restore.
    whenModal<BackupRestoreWindow>([&](BackupRestoreWindow *w) {
        // The second tab holds the restore, and its Edit2 takes the path of the single backup
        // file.
        child<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
        typeInto(w, "Edit2", QDir(folder).filePath(files.first()));
        click(w, "Button1");
    });
    whenModal<LoginWindow>([&loggedIn](LoginWindow *login) {
        loggedIn = true;
        click(login, "Button1");
    });
    openBackupRestore(&main, ctx());
    QVERIFY(loggedIn);
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("恢复完成！")});
    // The write made after the backup is gone, and all kept figures match the state at backup
    // time.
    QCOMPARE(scalar(QStringLiteral("SELECT gsmc FROM gsxx")), QString());
    QCOMPARE(keptFigures(), kept);
    main.hide();
}

void TestShopDay::yearEndClosing()
{
    const QStringList kept = keptFigures();
    YearEndClosingWindow w(ctx());
    // Sets the year range so the current year is the one closed, as the nj row checks below.
    w.setYears(1900, m_today.year(), m_today.year(), m_today);
    open(&w);
    click(&w, "Button1");
    // The Yes from init answers the confirmation, and the closing then reports its end.
    QCOMPARE(m_boxes->texts(), (QStringList{QStringLiteral("确定要进行年终结算吗?"), QStringLiteral("结算完成！")}));
    QCOMPARE(scalar(QStringLiteral("SELECT nf FROM nj")), QString::number(m_today.year()));
    // Each document table is emptied by the closing. The table name is the failure message when
    // one still holds rows.
    for (const char *table : {"jhd", "lsxsd", "xsthd", "kcdbd", "bsd", "xjyh", "tempxsph"})
        QVERIFY2(scalar(QStringLiteral("SELECT count(*) FROM ") + QString::fromLatin1(table)) == QLatin1String("0"), table);
    // Stock, goods totals, accounts and balances stay.
    QCOMPARE(keptFigures(), kept);
    QCOMPARE(supplierBalance(), QStringLiteral("0"));
    // Cash is unchanged through the closing, so it stays at the -28 left by the deletion.
    QCOMPARE(cash(), QStringLiteral("-28"));
}

QTEST_MAIN(TestShopDay)
#include "tst_shopday.moc"

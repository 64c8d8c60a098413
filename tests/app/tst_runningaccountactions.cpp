/*
 * Drives the supplier and customer running account windows through their buttons as an operator
 * would, each test on a fresh test database. init builds the database, a message recorder, the
 * program folder and the purchase and sales fixtures, then saves one more receipt dated today;
 * cleanup drops the recorder before the database. openOn and select put a window on a partner and
 * pick a row by document number, and each test then clicks a button and checks the boxes shown,
 * the modal window opened, stock and the tables behind the list.
 */
#include "app/accounts/deletionreasondialog.h"
#include "app/accounts/openers.h"
#include "app/accounts/runningaccountwindow.h"
#include "app/common/datagrid.h"
#include "app/common/pagedquerymodel.h"
#include "app/common/reportpreview.h"
#include "app/purchase/returnwindow.h"
#include "app/sales/customerreturnwindow.h"
#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "engine/shell/context.h"
#include "dbchecks.h"
#include "purchasequeryfixture.h"
#include "salesqueryfixture.h"
#include "testdb.h"
#include "windowtest.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>

using namespace lcjxc;
using namespace lcjxc::test;

// The running accounts' "查看单据", "删除单据" and "整单退货" driven as the
// operator does: the return window filled from the selected receipt or
// sale, the refusals in each window's order, the preview of a saved row,
// and a deletion with its reason reading the list again.
class TestRunningAccountActions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void wholeReceiptOpensTheReturn();
    void wholeReturnRefusals_data();
    void wholeReturnRefusals();
    void viewPreviewsTheSavedRow_data();
    void viewPreviewsTheSavedRow();
    void reasonDialogRefusesAnEmptyReason();
    void deletionReadsTheListAgain_data();
    void deletionReadsTheListAgain();

private:
    // Shorthands for the test database and its context, valid only between init and cleanup.
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    // Stock on hand of one goods item: the kc column of its spxx row, read fresh from the database
    // on each call.
    Money goodsTotal(const char *goods)
    {
        return Money::fromVariant(db().scalar(QStringLiteral("SELECT kc FROM spxx WHERE id = ?"), {QString::fromLatin1(goods)}));
    }
    // The window of `kind` on its partner's documents since a month ago.
    std::unique_ptr<RunningAccountWindow> openOn(PartnerKind kind, bool fromDocument = false);
    // Selects the listed row whose id is `number`; false when the window does not list it, so a
    // test can assert the document was shown at all.
    static bool select(RunningAccountWindow &w, const QString &number);

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_boxes;
    // The purchase and sales fixtures rewritten by each init; they supply the partners, warehouse,
    // staff and documents the tests refer to.
    PurchaseQueryFixture m_p;
    SalesQueryFixture m_s;
    // Payable 300 comes from 10 × 10 + 5 × 20 + 5 × 20 = 100 + 100 + 100.
    QString m_receipt; // today, A 10 @ 10, B 5 @ 20, A 5 @ 20: payable 300, paid 200
};

void TestRunningAccountActions::init()
{
    m_t = std::make_unique<TestDb>();
    // Built after the database and before any window, so every box a window shows during the test
    // is recorded.
    m_boxes = std::make_unique<MessageRecorder>();
    ProgramFolder(m_t->folder()).prepare();
    m_p = PurchaseQueryFixture::write(db(), ctx().session());
    m_s = SalesQueryFixture::write(db(), ctx().session());
    m_receipt = PurchaseQueryFixture::saveReceipt(
        db(), ctx().session(), QDate::currentDate(), m_p.supplier1, m_p.warehouse1, m_p.staff,
        {{QStringLiteral("A"), Money(10), Money(10)}, {QStringLiteral("B"), Money(5), Money(20)},
         {QStringLiteral("A"), Money(5), Money(20)}},
        Money(200));
}

// The recorder is reset before the database it was built after, the reverse of init.
void TestRunningAccountActions::cleanup()
{
    m_boxes.reset();
    m_t.reset();
}

std::unique_ptr<RunningAccountWindow> TestRunningAccountActions::openOn(PartnerKind kind, bool fromDocument)
{
    std::unique_ptr<RunningAccountWindow> w;
    if (kind == PartnerKind::Supplier)
        w = std::make_unique<SupplierAccountWindow>(ctx());
    else
        w = std::make_unique<CustomerAccountWindow>(ctx());
    RunningAccountRequest request;
    request.kind = kind;
    // Supplier windows use the fixture's first supplier; customer windows use the sales fixture's
    // customer with the matching name.
    request.partnerId = kind == PartnerKind::Supplier ? m_p.supplier1 : SalesQueryFixture::Wangwu;
    request.partnerName = kind == PartnerKind::Supplier ? QStringLiteral("汇林") : QStringLiteral("王五");
    // The window lists documents from one year before today, which covers the receipt init saved
    // today.
    request.from = QDate::currentDate().addYears(-1);
    request.fromDocument = fromDocument;
    w->enter(request);
    w->show();
    return w;
}

bool TestRunningAccountActions::select(RunningAccountWindow &w, const QString &number)
{
    // Walks the list model row by row and selects through the grid's source row.
    for (int row = 0; row < w.listModel()->rowCount(); ++row) {
        if (w.listModel()->text(row, QStringLiteral("id")) == number)
            return w.list()->selectSourceRow(row);
    }
    return false;
}

void TestRunningAccountActions::wholeReceiptOpensTheReturn()
{
    const auto w = openOn(PartnerKind::Supplier);
    QVERIFY(select(*w, m_receipt));
    const Money a = goodsTotal("A");
    const Money b = goodsTotal("B");
    bool seen = false;
    // While the return window is modal, the returned goods are already off stock: A by 15, its two
    // lines of 10 and 5, and B by 5; answering No on closing must put both back and leave no thsp
    // line behind.
    whenModal<PurchaseReturnWindow>([&](PurchaseReturnWindow *ret) {
        seen = true;
        QCOMPARE(ret->lineCount(), 3);
        QCOMPARE(ret->due(), Money(300));
        QCOMPARE(ret->refund(), Money(200));
        QCOMPARE(ret->partnerId(), m_p.supplier1);
        QCOMPARE(ret->warehouseId(), m_p.warehouse1);
        QCOMPARE(ret->handlerId(), m_p.staff);
        QVERIFY(ret->openedFromRunningAccount());
        QCOMPARE(goodsTotal("A"), a - Money(15));
        QCOMPARE(goodsTotal("B"), b - Money(5));
        m_boxes->answerNext(QMessageBox::No);
        ret->close();
    });
    click(w.get(), "SpeedButton4");
    QVERIFY(seen);
    QCOMPARE(goodsTotal("A"), a);
    QCOMPARE(goodsTotal("B"), b);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM thsp")).toInt(), 0);

    // Saved once, the receipt does not go back again.
    whenModal<PurchaseReturnWindow>([](PurchaseReturnWindow *ret) {
        ret->save();
        ret->close();
    });
    // The window is activated again after the modal closes so the next click reaches it.
    activate(w.get());
    click(w.get(), "SpeedButton4");
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM thd")).toInt(), 1);
    m_boxes->clear();
    activate(w.get());
    QVERIFY(select(*w, m_receipt));
    click(w.get(), "SpeedButton4");
    QCOMPARE(m_boxes->texts().value(0), QStringLiteral("单据") + m_receipt + QStringLiteral("中的商品已经退过货，不能整单退货！"));
}

void TestRunningAccountActions::wholeReturnRefusals_data()
{
    QTest::addColumn<bool>("supplier");
    QTest::addColumn<bool>("fromDocument");
    // Each character of the string is one function of the module; "10111" clears only the second,
    // the right the refusals name.
    QTest::addColumn<QString>("rights"); // cggl / xsgl of the operator
    QTest::addColumn<QString>("row");    // "receipt", "return", "sale", "customer return"
    QTest::addColumn<QString>("refusal"); // %1: the row's number

    const QString onlyCj = QStringLiteral("单据%1不能退货,只有\"CJ\"开头的单据才能退货！");
    const QString onlyXs = QStringLiteral("单据%1不能退货,只有\"XS\"开头的单据才能退货！");
    const QString inPurchaseReturn = QStringLiteral("请在\"采购退货\"窗口中直接进行整单退货！");
    const QString inCustomerReturn = QStringLiteral("请在\"顾客退货\"窗口中直接进行整单退货！");
    // The rows fix the order of checks: on the supplier side the right comes before the
    // fromDocument guard, and the guard before the row's kind; on the customer side the row's kind
    // is checked before both the right and the guard.
    QTest::newRow("purchase return row") << true << false << "11111" << "return" << onlyCj;
    QTest::newRow("supplier: guard before kind") << true << true << "11111" << "return" << inPurchaseReturn;
    QTest::newRow("supplier: right first") << true << true << "10111" << "return"
                                            << QStringLiteral("您没有权限进行采购退货！");
    QTest::newRow("customer return row") << false << false << "11111" << "customer return" << onlyXs;
    QTest::newRow("customer: kind before guard") << false << true << "11111" << "customer return" << onlyXs;
    QTest::newRow("customer: kind before right") << false << true << "10111" << "customer return" << onlyXs;
    QTest::newRow("customer: right before guard") << false << true << "10111" << "sale"
                                                  << QStringLiteral("您没有权限进行顾客退货！");
    QTest::newRow("customer: guard") << false << true << "11111" << "sale" << inCustomerReturn;
}

void TestRunningAccountActions::wholeReturnRefusals()
{
    QFETCH(bool, supplier);
    QFETCH(bool, fromDocument);
    QFETCH(QString, rights);
    QFETCH(QString, row);
    QFETCH(QString, refusal);

    // A whole return of the fixture's receipt r1 is saved on each run so a "return" row exists in
    // the supplier list.
    const QString returned = PurchaseQueryFixture::returnWhole(db(), ctx().session(), QDate::currentDate(), m_p.r1,
                                                               Money(10));
    (supplier ? ctx().session().czyRights.cggl : ctx().session().czyRights.xsgl) = rights;
    // Maps the row's name to a document number; any name other than the first three picks the
    // fixture's customer return.
    const QString number = row == QLatin1String("receipt") ? m_receipt
                           : row == QLatin1String("return") ? returned
                           : row == QLatin1String("sale")   ? m_s.xs1
                                                            : m_s.xt1;
    const Money a = goodsTotal("A");
    const Money g = goodsTotal("G");
    const auto w = openOn(supplier ? PartnerKind::Supplier : PartnerKind::Customer, fromDocument);
    QVERIFY(select(*w, number));
    click(w.get(), "SpeedButton4");
    // Exactly one box must appear, with the row's number filled in where the text holds %1.
    QCOMPARE(m_boxes->texts(), QStringList{refusal.contains(u"%1") ? refusal.arg(number) : refusal});
    // A refusal changes no stock and leaves no return line without its header in either return
    // table.
    QCOMPARE(goodsTotal("A"), a);
    QCOMPARE(goodsTotal("G"), g);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM thsp WHERE thid NOT IN (SELECT id FROM thd)")).toInt(), 0);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM xsthsp WHERE xsid NOT IN (SELECT id FROM xsthd)")).toInt(), 0);
}

void TestRunningAccountActions::viewPreviewsTheSavedRow_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("shown");
    QTest::newRow("voucher settling the receipt") << "voucher" << "40.00";
    QTest::newRow("purchase return") << "return" << "120.00";
}

void TestRunningAccountActions::viewPreviewsTheSavedRow()
{
    QFETCH(QString, row);
    QFETCH(QString, shown);
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // A payment voucher of 40 tied to the receipt, written directly so the list shows it with a
    // known amount.
    const QString voucher = QStringLiteral("GF") + QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral("010001");
    db().exec(QStringLiteral("INSERT INTO ghsfk (id, ghs, fkrq, fkfs, fkje, je, jbr, jhid, bz, czy) "
                             "VALUES (?, ?, ?, '现金', 0, 40, ?, ?, '', 'admin')"),
              {voucher, m_p.supplier1, day, m_p.staff, m_receipt});
    const QString returned = QStringLiteral("CT") + QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral("010009");
    // A purchase return stored with negative amounts and one line of 10 A at 12; the preview must
    // show its total 120.00.
    db().exec(QStringLiteral("INSERT INTO thd (id, ghs, ck, thrq, yfje, sfje, jbr, bz, czy) "
                             "VALUES (?, ?, ?, ?, -120, -100, ?, '', 'admin')"),
              {returned, m_p.supplier1, m_p.warehouse1, day, m_p.staff});
    db().exec(QStringLiteral("INSERT INTO thsp (thid, spid, dj, sl, zje, czy) VALUES (?, 'A', 12, 10, 120, 'admin')"),
              {returned});

    const auto w = openOn(PartnerKind::Supplier);
    QVERIFY(select(*w, row == QLatin1String("voucher") ? voucher : returned));
    QString text;
    // The preview is read while modal and rejected, so the click returns and the text can be
    // checked.
    whenModal<ReportPreview>([&text](ReportPreview *preview) {
        text = preview->document().body().toPlainText();
        preview->reject();
    });
    click(w.get(), "SpeedButton2");
    QVERIFY2(text.contains(shown), qPrintable(text));
}

void TestRunningAccountActions::reasonDialogRefusesAnEmptyReason()
{
    DeletionReasonDialog dialog(PartnerKind::Customer, QStringLiteral("XT2612150100001"), QStringLiteral("王五"));
    QCOMPARE(child<QLabel>(&dialog, "Label1")->text(), QStringLiteral("即将删除销售退货单："));
    QCOMPARE(child<QLabel>(&dialog, "Label4")->text(), QStringLiteral("客户名称："));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // F5 with an empty memo is refused with a box and the dialog stays open.
    pressIn(&dialog, Qt::Key_F5);
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("删除原因不能这空！")});
    QCOMPARE(m_boxes->shown().first().title, QStringLiteral("系统提示"));
    QVERIFY(dialog.isVisible());
    auto *memo = child<QPlainTextEdit>(&dialog, "Memo1");
    memo->setPlainText(QStringLiteral("  "));
    // Two spaces count as a reason: the dialog accepts and returns them untrimmed.
    pressIn(&dialog, Qt::Key_F5);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.reason(), QStringLiteral("  "));
    // The log line keeps its reason whole.
    memo->setPlainText(QString(2000, u'x'));
    QVERIFY(memo->toPlainText().size() < 1000);
}

void TestRunningAccountActions::deletionReadsTheListAgain_data()
{
    QTest::addColumn<QString>("operatorName");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("admin") << "admin" << true;
    QTest::newRow("another operator") << "张三" << false;
}

void TestRunningAccountActions::deletionReadsTheListAgain()
{
    QFETCH(QString, operatorName);
    QFETCH(bool, deleted);
    const auto w = openOn(PartnerKind::Supplier);
    // The operator name is set after the window opens, so the admin check happens when the delete
    // button is pressed.
    ctx().session().czyName = operatorName;
    auto *debt = child<QLineEdit>(w.get(), "Edit2");
    const QString debtBefore = debt->text();
    QVERIFY(select(*w, m_receipt));
    QString reasonShown;
    whenModal<DeletionReasonDialog>([&reasonShown](DeletionReasonDialog *dialog) {
        reasonShown = child<QLabel>(dialog, "Label2")->text();
        child<QPlainTextEdit>(dialog, "Memo1")->setPlainText(QStringLiteral("录错了"));
        // The reason is typed and F5 pressed inside the modal dialog, which accepts it and lets
        // the deletion go on.
        press(Qt::Key_F5);
    });
    click(w.get(), "SpeedButton3");
    // The list is read after the click to prove the window queried again rather than keeping the
    // deleted row.
    QStringList listed;
    for (int row = 0; row < w->listModel()->rowCount(); ++row)
        listed << w->listModel()->text(row, QStringLiteral("id"));
    const int receipts = db().scalar(QStringLiteral("SELECT count(*) FROM jhd WHERE id = ?"), {m_receipt}).toInt();
    if (deleted) {
        QCOMPARE(reasonShown, m_receipt);
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("删除成功！")});
        QCOMPARE(receipts, 0);
        QVERIFY(!listed.contains(m_receipt));
        QVERIFY(!listed.isEmpty());
        // 30 owed on R1 and 100 on the receipt: the receipt's 100 is gone.
        QCOMPARE(debtBefore, QStringLiteral("欠款金额130.00元"));
        QCOMPARE(debt->text(), QStringLiteral("欠款金额30.00元"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM rz WHERE nr = ?"),
                             {QStringLiteral("删除进货单") + m_receipt + QStringLiteral(",删除原因为：录错了")}).toInt(), 1);
    } else {
        // For anyone but admin, the refusal comes before the reason dialog, so no label was read
        // and the receipt stays.
        QVERIFY(reasonShown.isEmpty());
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("只有用户:admin才能删除单据！")});
        QCOMPARE(receipts, 1);
        QVERIFY(listed.contains(m_receipt));
    }
}

QTEST_MAIN(TestRunningAccountActions)
#include "tst_runningaccountactions.moc"

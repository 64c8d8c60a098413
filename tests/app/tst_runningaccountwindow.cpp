/*
 * Drives the supplier and customer running account windows, the management and receipt windows
 * that open them, and the payment voucher, by clicks and keys against a fresh TestDb for each
 * test. init seeds one handler, one supplier and two receipts of today for that supplier: m_older
 * is paid in full (50 of 50) and m_receipt has 40 outstanding (60 of 100). It also installs the
 * running account opener, which cleanup clears. Modal windows are answered by whenModal callbacks
 * armed before the action that opens them. Message boxes are captured by the MessageRecorder, so
 * tests assert on box texts and on rows read back with queryRows.
 */
#include "app/accounts/accountgoodspage.h"
#include "app/accounts/accountgoodsquerydialog.h"
#include "app/accounts/accountsummarypage.h"
#include "app/accounts/openers.h"
#include "app/accounts/paymentvoucherwindow.h"
#include "app/accounts/runningaccountwindow.h"
#include "app/common/datagrid.h"
#include "app/common/dateedit.h"
#include "app/common/numberedit.h"
#include "app/common/reportpreview.h"
#include "app/common/pagedquerymodel.h"
#include "app/masterdata/partnermanagement.h"
#include "app/purchase/receiptwindow.h"
#include "app/shell/mainentries.h"
#include "app/stock/twochoicedialog.h"
#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "engine/shell/context.h"
#include "dbchecks.h"
#include "gridchecks.h"
#include "testdb.h"
#include "windowtest.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// The running account windows and the voucher driven as the operator does.
class TestRunningAccountWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init before and cleanup after each test function, so every test starts from the
    // same two seeded receipts and an empty set of recorded boxes.
    void init();
    void cleanup();
    void mainEntryChecksTheRight();
    void unknownSupplierShowsTheEmptyResult();
    void managementWindowRunsTheQueryByName();
    void documentNumbersShowWhole();
    void everyRowReadsUnderTheCursor();
    void receiptWindowOpensItsSupplier();
    void settlingVoucherFromTheList();
    void modifyPartnerChecksTheRight();
    void settlingVoucherPrintsTheAmountInWords();
    void voucherRemarkTakesNoMoreThanItsColumn();
    void voucherEnterChain_data();
    void voucherEnterChain();
    void voucherWithoutHandlerFocusesItsList();
    void framePagesAndClosing();
    void firstVisitOfTheSupplyPage();
    void summaryPageRunsByF2();
    void consumptionAdvancedQuery();
    void goodsPageWithUnknownPartner_data();
    void goodsPageWithUnknownPartner();

private:
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    // Only the first row that queryRows returns is kept. Tests compare it against pipe-joined
    // columns such as "0|40|" followed by the number, so a multi-column select reads as one
    // string.
    QString scalar(const QString &sql) { return queryRows(db(), sql).value(0); }
    // Returns the window's listed document numbers in model row order, so comparisons also check
    // the order.
    QStringList listed(RunningAccountWindow &w);
    static QStringList tabCaptions(RunningAccountWindow &w);
    // Parses the ini value under key as an ISO date. A missing or malformed value gives an invalid
    // QDate, which fails the comparison.
    QDate storedStart(const QString &key) { return QDate::fromString(ctx().ini().value(key).toString(), Qt::ISODate); }

    // Owns the database and the context. db() and ctx() dereference it, so they may only be used
    // between init and cleanup.
    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_boxes;
    qint64 m_supplier = 0;
    qint64 m_handler = 0;
    // Both numbers carry today's date and differ only in the sequence suffix, 010002 against
    // 010001.
    QString m_receipt;
    QString m_older;
};

void TestRunningAccountWindow::init()
{
    m_t = std::make_unique<TestDb>();
    m_boxes = std::make_unique<MessageRecorder>();
    // The opener stays installed for the whole test, so windows such as the management and receipt
    // windows can open an account window. cleanup resets it with an empty opener.
    installRunningAccountOpener();
    m_handler = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc, jm) VALUES ('张三', 'ZS')"));
    m_supplier = db().insert(QStringLiteral("INSERT INTO ghsxx (ghsmc, jm, lwje) VALUES ('顺达', 'SD', -40)"));
    const QDate today = QDate::currentDate();
    // CJ, the six-digit yyMMdd date and a six-digit suffix make the fourteen-character number that
    // documentNumbersShowWhole measures.
    m_receipt = QStringLiteral("CJ") + today.toString(QStringLiteral("yyMMdd")) + QStringLiteral("010002");
    m_older = QStringLiteral("CJ") + today.toString(QStringLiteral("yyMMdd")) + QStringLiteral("010001");
    const QString receipt = QStringLiteral("INSERT INTO jhd (id, ghs, ck, jhrq, yfje, sfje, jbr, bz, czy, yhje) "
                                           "VALUES (?, ?, 1, ?, ?, ?, ?, '', 'admin', 0)");
    const QString day = today.toString(QStringLiteral("yyyy-MM-dd"));
    // The older receipt has yfje 50 and sfje 50, so nothing is owed on it.
    db().exec(receipt, {m_older, m_supplier, day, 50, 50, m_handler});
    // This receipt has yfje 100 and sfje 60, leaving 40 owed. Together the two receipts give 150
    // due and 110 paid, the 40 that the owed-amount field and the summary footer show.
    db().exec(receipt, {m_receipt, m_supplier, day, 100, 60, m_handler});
}

void TestRunningAccountWindow::cleanup()
{
    // The opener is cleared first and the database last, the reverse of the order in which init
    // set them up.
    setRunningAccountOpener({});
    m_boxes.reset();
    m_t.reset();
}

QStringList TestRunningAccountWindow::listed(RunningAccountWindow &w)
{
    QStringList numbers;
    const auto *model = w.listModel();
    for (int row = 0; row < model->rowCount(); ++row)
        numbers << model->text(row, QStringLiteral("id"));
    return numbers;
}

// Gives the operator a cggl rights string that the entry refuses. Three checks prove the refusal:
// runEntry returns false, exactly one box with the rights text is shown, and the count of
// top-level widgets is unchanged, which shows no window was created.
void TestRunningAccountWindow::mainEntryChecksTheRight()
{
    ctx().session().czyRights.cggl = QStringLiteral("11011");
    QWidget parent;
    const int before = QApplication::topLevelWidgets().size();
    QVERIFY(!runEntry(u"SpeedButton14", &parent, ctx()));
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("您没有权限查看往来帐务！")});
    QCOMPARE(QApplication::topLevelWidgets().size(), before);
}

// The name "nobody" matches no supplier, and Button10 runs the query. The single box joins its
// criteria with \r, so only its opening (the period line) and its ending (the supplier line) are
// checked. The owed-amount field Edit2 falls back to 0.00.
void TestRunningAccountWindow::unknownSupplierShowsTheEmptyResult()
{
    SupplierAccountWindow w(ctx());
    child<QLineEdit>(&w, "Edit1")->setText(QStringLiteral("nobody"));
    click(&w, "Button10");
    QCOMPARE(m_boxes->shown().size(), 1);
    const Messages::Shown box = m_boxes->shown().first();
    QCOMPARE(box.title, QStringLiteral("系统提示"));
    QVERIFY(box.text.startsWith(QStringLiteral("没有符合条件的记录，查询条件为：\r往来时间：")));
    QVERIFY(box.text.endsWith(QStringLiteral("\r供货商：nobody")));
    QVERIFY(child<QLineEdit>(&w, "Edit2")->text() == QStringLiteral("欠款金额0.00元"));
}

// Button9 opens the account window modally for the chosen partner. The callback reads the list and
// Edit1 before rejecting the window. This path lists m_receipt before m_older.
void TestRunningAccountWindow::managementWindowRunsTheQueryByName()
{
    SupplierManagementWindow w(ctx());
    w.choosePartner(m_supplier);
    QStringList numbers;
    whenModal<SupplierAccountWindow>([&](SupplierAccountWindow *account) {
        numbers = listed(*account);
        QCOMPARE(child<QLineEdit>(account, "Edit1")->text(), QStringLiteral("顺达"));
        account->reject();
    });
    click(&w, "Button9");
    QCOMPARE(numbers, (QStringList{m_receipt, m_older}));
}

// The fourteen characters of a payment's and a receipt's numbers show
// whole in the list.
void TestRunningAccountWindow::documentNumbersShowWhole()
{
    // The payment number has the same fourteen-character shape with a GF prefix. Its row links by
    // jhid to m_receipt with je 40.
    const QString payment = QStringLiteral("GF") + QDate::currentDate().toString(QStringLiteral("yyMMdd")) +
                            QStringLiteral("010001");
    db().exec(QStringLiteral("INSERT INTO ghsfk (id, ghs, fkrq, fkfs, fkje, je, jbr, jhid, bz, czy) "
                             "VALUES (?, ?, ?, '现金', 0, 40, ?, ?, '', 'admin')"),
              {payment, m_supplier, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")), m_handler, m_receipt});
    SupplierAccountWindow w(ctx());
    // The window is shown and exposed before anything is measured, because an unexposed view has
    // no laid-out column widths for showsWhole to compare against.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    child<QLineEdit>(&w, "Edit1")->setText(QStringLiteral("顺达"));
    click(&w, "Button10");
    QVERIFY(listed(w).contains(payment));
    // The column is found by its field name rather than by position, so reordered columns do not
    // break the check.
    const int number = w.list()->columnOf(QStringLiteral("id"));
    for (const QString &shown : {payment, m_receipt})
        QVERIFY2(showsWhole(w.list(), number, shown), qPrintable(shown));
}

// The list colours its rows by kind and marks the current one with red
// text: every row reads wherever the cursor stands.
void TestRunningAccountWindow::everyRowReadsUnderTheCursor()
{
    SupplierAccountWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    child<QLineEdit>(&w, "Edit1")->setText(QStringLiteral("顺达"));
    click(&w, "Button10");
    DataGrid *list = w.list();
    QVERIFY(list->rowCount() >= 2);
    // Giving the view focus makes the current row draw in its focused state, which is the state
    // the check is about.
    list->view()->setFocus();
    for (int row = 0; row < list->rowCount(); ++row) {
        // sourceRowAt maps each displayed row to its source row, so the cursor visits the rows in
        // their shown order. The failure message names the row and its blank cells.
        QVERIFY(list->selectSourceRow(list->sourceRowAt(row)));
        const QStringList blank = blankCells(list->view());
        QVERIFY2(blank.isEmpty(), qPrintable(QStringLiteral("cursor on row %1: %2").arg(row).arg(blank.join(u','))));
    }
}

void TestRunningAccountWindow::receiptWindowOpensItsSupplier()
{
    PurchaseReceiptWindow w(ctx());
    // prepare runs before show. Typing SD, the supplier's jm from init, followed by Return picks
    // that supplier on the receipt.
    w.prepare();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    typeInto(&w, "Edit2", QStringLiteral("SD"));
    QTest::keyClick(child<QLineEdit>(&w, "Edit2"), Qt::Key_Return);
    QStringList numbers;
    bool fromDocument = false;
    whenModal<SupplierAccountWindow>([&](SupplierAccountWindow *account) {
        numbers = listed(*account);
        fromDocument = account->openedFromDocument();
        account->reject();
    });
    // The N32 action opens the account window. Unlike the management path, this path lists m_older
    // first, and the window reports that it was opened from a document.
    w.findChild<QAction *>(QStringLiteral("N32"))->trigger();
    QCOMPARE(numbers, (QStringList{m_older, m_receipt}));
    QVERIFY(fromDocument);
}

void TestRunningAccountWindow::settlingVoucherFromTheList()
{
    SupplierAccountWindow w(ctx());
    // enter sets the kind, id and name directly instead of going through the query field. Edit2
    // then shows the 40 still owed (150 due less 110 paid).
    w.enter({.kind = PartnerKind::Supplier, .partnerId = m_supplier, .partnerName = QStringLiteral("顺达")});
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(child<QLineEdit>(&w, "Edit2")->text(), QStringLiteral("欠款金额40.00元"));
    // Source row 1 is m_receipt in this list, which currentNumber confirms before the voucher is
    // asked for.
    w.list()->selectSourceRow(1);
    QCOMPARE(w.currentNumber(), m_receipt);

    QString caption;
    QString second;
    // The voucher only appears after the choice dialog is accepted, so its whenModal is armed
    // inside the choice callback. choose(1) takes the second radio option, whose text names the
    // selected receipt.
    whenModal<TwoChoiceDialog>([&](TwoChoiceDialog *choice) {
        caption = choice->windowTitle();
        const QList<QRadioButton *> options = choice->findChildren<QRadioButton *>();
        second = options.value(1) ? options.value(1)->text() : QString();
        choice->choose(1);
        choice->accept();
        whenModal<PaymentVoucherWindow>([](PaymentVoucherWindow *voucher) {
            // This test leaves xtcs.xjyh as the database has it. voucherEnterChain shows that
            // ComboBox3 only joins the voucher when xjyh is set.
            QVERIFY(!child<QComboBox>(voucher, "ComboBox3")->isVisible());
            QCOMPARE(child<QLabel>(voucher, "Label11")->text().left(2), QStringLiteral("CJ"));
            auto *amount = child<MoneyEdit>(voucher, "dxCurrencyEdit1");
            // Paying 40 clears the whole outstanding amount, and F5 saves the voucher.
            amount->setValue(Money(40));
            pressIn(voucher, Qt::Key_F5);
        });
    });
    click(&w, "SpeedButton1");
    QCOMPARE(caption, QStringLiteral("选择付款方式"));
    QCOMPARE(second, QStringLiteral("为") + m_receipt + QStringLiteral("单据付款"));
    // The saved row has fkje 0, je 40 and the receipt in jhid. xjyh records -40 against the cash
    // account. Edit2 drops to 0.00, and the list gains the payment as a third row.
    QCOMPARE(scalar("SELECT fkje, je, jhid FROM ghsfk"), QStringLiteral("0|40|") + m_receipt);
    QCOMPARE(scalar("SELECT kmmc, je FROM xjyh"), QStringLiteral("现金|-40"));
    QCOMPARE(child<QLineEdit>(&w, "Edit2")->text(), QStringLiteral("欠款金额0.00元"));
    QCOMPARE(listed(w).size(), 3);
}

void TestRunningAccountWindow::modifyPartnerChecksTheRight()
{
    // The qtcz rights string refuses the partner change that F9 in Edit1 asks for. The test checks
    // only that the refusal box is among the recorded texts.
    ctx().session().czyRights.qtcz = QStringLiteral("1011");
    SupplierAccountWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    typeInto(&w, "Edit1", QStringLiteral("SD"));
    pressIn(child<QLineEdit>(&w, "Edit1"), Qt::Key_F9);
    QVERIFY(m_boxes->texts().contains(QStringLiteral("您没有权限！")));
}

void TestRunningAccountWindow::settlingVoucherPrintsTheAmountInWords()
{
    // The program folder under the test database is prepared before the report is built, as it is
    // before the preview in firstVisitOfTheSupplyPage.
    ProgramFolder(m_t->folder()).prepare();
    PaymentVoucherWindow voucher(ctx(), PartnerKind::Supplier);
    voucher.prepareSettling(QStringLiteral("顺达"), m_receipt, Money(40), m_handler);
    child<MoneyEdit>(&voucher, "dxCurrencyEdit1")->setValue(Money(40));
    // The report variable xxje holds the formatted figure. The PDF's extracted text must hold the
    // amount in words for 40, and the receipt number after its fixed prefix.
    const report::Report r = voucher.printout();
    QCOMPARE(r.variable(QStringLiteral("xxje")), QStringLiteral("40.00"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("voucher.pdf"));
    QVERIFY(r.writePdf(pdf));
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("肆拾元整")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("为采购单") + m_receipt));
}

void TestRunningAccountWindow::voucherRemarkTakesNoMoreThanItsColumn()
{
    PaymentVoucherWindow voucher(ctx(), PartnerKind::Supplier);
    // Typing 201 characters leaves 200, the most the remark field accepts.
    typeInto(&voucher, "Edit1", QString(201, QLatin1Char('x')));
    QCOMPARE(child<QLineEdit>(&voucher, "Edit1")->text().size(), 200);
}

void TestRunningAccountWindow::voucherEnterChain_data()
{
    // Four rows cross the partner kind with xtcs.xjyh, which decides whether the account combo
    // ComboBox3 is a step of the chain.
    QTest::addColumn<bool>("supplier");
    QTest::addColumn<bool>("accounts"); // xtcs.xjyh
    QTest::newRow("supplier payment") << true << false;
    QTest::newRow("supplier payment, accounts shown") << true << true;
    QTest::newRow("customer receipt") << false << false;
    QTest::newRow("customer receipt, accounts shown") << false << true;
}

// Enter walks amount, date, payment method, handler, the account when it is
// shown, and the remark, where it saves: each step's control has the focus
// in turn, and what was typed and chosen on the way is what is saved.
void TestRunningAccountWindow::voucherEnterChain()
{
    QFETCH(bool, supplier);
    QFETCH(bool, accounts);
    // A second account is added next to the default cash account, and a customer is added for the
    // customer rows.
    db().exec(QStringLiteral("UPDATE xtcs SET xjyh = ?"), {accounts});
    db().exec(QStringLiteral("INSERT INTO yhzh (kmmc, zje) VALUES ('工行', 0)"));
    db().exec(QStringLiteral("INSERT INTO khxx (khmc, jm) VALUES ('城东超市', 'CDCS')"));
    const QString section = supplier ? QStringLiteral("ghsfk") : QStringLiteral("khfk");
    // Storing the handler id under the section that matches the target table (ghsfk or khfk)
    // preselects it. The chain therefore passes ComboBox2 without a choice and still saves jbr as
    // m_handler. voucherWithoutHandlerFocusesItsList leaves this value unset.
    ctx().ini().setValue(section + QStringLiteral("/jbr_id"), QString::number(m_handler));

    PaymentVoucherWindow voucher(ctx(), supplier ? PartnerKind::Supplier : PartnerKind::Customer);
    voucher.prepareOnAccount(supplier ? QStringLiteral("顺达") : QStringLiteral("城东超市"), Money());
    voucher.show();
    QVERIFY(QTest::qWaitForWindowActive(&voucher));
    QCOMPARE(focusedName(), QStringLiteral("dxCurrencyEdit1"));
    type(QStringLiteral("25"));
    // These are the focus targets after each Return. ComboBox3 is inserted before Edit1 only when
    // accounts are shown.
    QStringList steps{QStringLiteral("DateTimePicker1"), QStringLiteral("ComboBox1"), QStringLiteral("ComboBox2")};
    if (accounts)
        steps << QStringLiteral("ComboBox3");
    steps << QStringLiteral("Edit1");
    for (const QString &step : std::as_const(steps)) {
        press(Qt::Key_Return);
        QCOMPARE(focusedName(), step);
    }
    // The second account is chosen on its step.
    if (accounts) {
        // Down moves ComboBox3 from its first entry, the cash account that is saved when accounts
        // are hidden, to the account added above.
        QTest::keyClick(child<QComboBox>(&voucher, "ComboBox3"), Qt::Key_Down);
        QCOMPARE(child<QComboBox>(&voucher, "ComboBox3")->currentText(), QStringLiteral("工行"));
    }
    type(QStringLiteral("chain"));
    // Return in the remark saves and closes the voucher. The save confirmation is the last
    // recorded box, and the dialog ends Accepted.
    press(Qt::Key_Return);
    QVERIFY(!voucher.isVisible());
    QCOMPARE(voucher.result(), int(QDialog::Accepted));
    QVERIFY(m_boxes->texts().last().startsWith(QStringLiteral("单据保存后不能再修改，是否确认保存！")));
    const QString table = supplier ? QStringLiteral("ghsfk") : QStringLiteral("khfk");
    // Amount, handler and remark are saved in the table of the partner kind. In xjyh, a supplier
    // payment is stored as -25 and a customer receipt as +25, against the chosen account or cash.
    QCOMPARE(scalar(QStringLiteral("SELECT fkje, jbr, bz FROM %1").arg(table)),
             QStringLiteral("25|%1|chain").arg(m_handler));
    QCOMPARE(scalar(QStringLiteral("SELECT kmmc, je FROM xjyh")),
             (accounts ? QStringLiteral("工行|") : QStringLiteral("现金|")) + (supplier ? QStringLiteral("-25") : QStringLiteral("25")));
}

void TestRunningAccountWindow::voucherWithoutHandlerFocusesItsList()
{
    // No handler id is stored in the ini here, so F5 is refused with one box. Focus goes to the
    // handler combo, the voucher stays open and no ghsfk row is written.
    PaymentVoucherWindow voucher(ctx(), PartnerKind::Supplier);
    voucher.prepareOnAccount(QStringLiteral("顺达"), Money());
    voucher.show();
    QVERIFY(QTest::qWaitForWindowActive(&voucher));
    pressIn(&voucher, Qt::Key_F5);
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("经办人不能为空！")});
    QCOMPARE(focusedName(), QStringLiteral("ComboBox2"));
    QVERIFY(voucher.isVisible());
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM ghsfk")), QStringLiteral("0"));
}

void TestRunningAccountWindow::framePagesAndClosing()
{
    // Two tempghs rows for different operators are inserted. Closing the supplier window removes
    // only the row of admin.
    db().exec(QStringLiteral("INSERT INTO tempghs (ghs, ghsmc, czy) VALUES (1, '顺达', 'admin')"));
    db().exec(QStringLiteral("INSERT INTO tempghs (ghs, ghsmc, czy) VALUES (1, '顺达', 'other')"));
    {
        // Each window lives in its own block, so its destructor has run before the table is
        // checked.
        SupplierAccountWindow w(ctx());
        QCOMPARE(tabCaptions(w), (QStringList{QStringLiteral("供货商所有单据"), QStringLiteral("供货商供货情况表"),
                                               QStringLiteral("供货商商品销售情况表"), QStringLiteral("供货商帐务")}));
        QCOMPARE(w.objectName(), QStringLiteral("Fwlzw"));
        w.reject();
    }
    // Only the row of 'other' survives the supplier window. The customer window, by contrast,
    // leaves its admin row in tempkh.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT czy FROM tempghs")), QStringList{QStringLiteral("other")});
    db().exec(QStringLiteral("INSERT INTO tempkh (kh, khmc, czy) VALUES (1, '王五', 'admin')"));
    {
        CustomerAccountWindow customer(ctx());
        QCOMPARE(customer.windowTitle(), QStringLiteral("往来帐务(客户)"));
        QCOMPARE(tabCaptions(customer), (QStringList{QStringLiteral("客户所有单据"), QStringLiteral("客户消费情况表"),
                                                      QStringLiteral("客户帐务信息")}));
        customer.reject();
    }
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT czy FROM tempkh")), QStringList{QStringLiteral("admin")});
}

QStringList TestRunningAccountWindow::tabCaptions(RunningAccountWindow &w)
{
    QStringList captions;
    // Collects the tab captions in tab order, which the frame checks compare as whole lists.
    for (int i = 0; i < w.pages()->count(); ++i)
        captions << w.pages()->tabText(i);
    return captions;
}

void TestRunningAccountWindow::firstVisitOfTheSupplyPage()
{
    ProgramFolder(m_t->folder()).prepare();
    // Goods G gets one line of 10 at 10 (zje 100) under m_receipt. The tempxsph row gives the
    // sales page data for the same receipt, with ywf naming the supplier.
    db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, dw, kc) VALUES ('G', '纯牛奶', '盒', 3)"));
    db().exec(QStringLiteral("INSERT INTO jhsp (jhid, spid, dj, sl, zje, czy) VALUES (?, 'G', 10, 10, 100, 'admin')"),
              {m_receipt});
    db().exec(QStringLiteral("INSERT INTO tempxsph (bz, djh, kdrq, spid, spmc, dw, dj, sl, zje, lr, czy, ywf) "
                             "VALUES ('cj', ?, ?, 'G', '纯牛奶', '盒', 10, 10, 100, 0, 'admin', '顺达')"),
              {m_receipt, QDate::currentDate()});
    SupplierAccountWindow w(ctx());
    w.show();
    // The start date is set on the main window before showPartner, so the supply page can take it
    // over on its first visit.
    const QDate start = QDate::currentDate().addDays(-40);
    child<DateEdit>(&w, "DateTimePicker1")->setDate(start);
    w.showPartner(m_supplier, QStringLiteral("顺达"));

    // The sales page's advanced query needs a supplier first.
    w.pages()->setCurrentIndex(2);
    // showPartner fills the sales page's partner field. Clearing that field and running the
    // advanced query with SpeedButton23 asks for a supplier.
    QCOMPARE(child<QLineEdit>(&w, "Edit6")->text(), QStringLiteral("顺达"));
    child<QLineEdit>(&w, "Edit6")->clear();
    click(&w, "SpeedButton23");
    QCOMPARE(m_boxes->shown().value(0).text, QStringLiteral("请选择供货商"));
    QCOMPARE(m_boxes->shown().value(0).title, QStringLiteral("系统提示"));
    m_boxes->clear();

    // Showing tab 1 for the first time runs its query with the main window's start date and
    // supplier. The result is one summary row with a je footer of 100 and no box.
    w.pages()->setCurrentIndex(1);
    AccountGoodsPage *supply = w.goodsPages().first();
    QVERIFY(supply->hasRun());
    QCOMPARE(child<DateEdit>(supply, "DateTimePicker3")->date(), start);
    QCOMPARE(child<QLineEdit>(supply, "Edit4")->text(), QStringLiteral("顺达"));
    QCOMPARE(supply->summaryGrid()->model()->rowCount(), 1);
    QCOMPARE(supply->summaryGrid()->footerValue(QStringLiteral("je")), Money(100));
    QVERIFY(m_boxes->shown().isEmpty());
    // The page keeps its own period from now on.
    child<DateEdit>(&w, "DateTimePicker1")->setDate(QDate::currentDate());
    // Switching away and back is a revisit, after which the page must still keep the date from its
    // first run.
    w.pages()->setCurrentIndex(0);
    w.pages()->setCurrentIndex(1);
    QCOMPARE(child<DateEdit>(supply, "DateTimePicker3")->date(), start);

    QString shown;
    // The preview's plain text is captured before rejecting it. SpeedButton12 prints the supply
    // summary, whose title carries the supplier name and whose figures include 100.00.
    whenModal<ReportPreview>([&shown](ReportPreview *preview) {
        shown = preview->document().body().toPlainText();
        preview->reject();
    });
    click(&w, "SpeedButton12");
    QVERIFY2(shown.contains(QStringLiteral("顺达商品采购汇总表")), qPrintable(shown));
    QVERIFY(shown.contains(QStringLiteral("100.00")));
}

void TestRunningAccountWindow::summaryPageRunsByF2()
{
    SupplierAccountWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Tab 3 is the summary page. Its partner field starts with the all-suppliers text, and F2 runs
    // it from that field.
    w.pages()->setCurrentIndex(3);
    AccountSummaryPage *page = w.summaryPage();
    QCOMPARE(child<QLineEdit>(page, "Edit8")->text(), QStringLiteral("全部供货商"));
    child<QLineEdit>(page, "Edit8")->setFocus();
    press(Qt::Key_F2);
    // 顺达: two receipts of today, 150 due and 110 paid.
    QCOMPARE(page->grid()->model()->rowCount(), 1);
    QCOMPARE(page->grid()->footerValue(QStringLiteral("ce1")), Money(40));
    // Running the summary stores its start date in the ini under ghswlzw/zw. Here that date equals
    // defaultStart for today.
    QCOMPARE(storedStart(QStringLiteral("ghswlzw/zw")), RunningAccounts::defaultStart(QDate::currentDate()));

    // Making inserts into tempghs fail turns the next F2 into one failure box. The grid is then
    // emptied rather than left with the earlier row.
    forceFailure(db(), QStringLiteral("INSERT"), QStringLiteral("tempghs"));
    press(Qt::Key_F2);
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("统计失败！")});
    QCOMPARE(page->grid()->model()->rowCount(), 0);
}

void TestRunningAccountWindow::consumptionAdvancedQuery()
{
    const qint64 customer = db().insert(QStringLiteral("INSERT INTO khxx (khmc) VALUES ('王五')"));
    // The colours differ per goods: G is 白 and H is 黄. The sale XS1 has G at 2 × 10 = 20 and H at
    // 3 × 10 = 30.
    db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, dw, ys) VALUES ('G', '纯牛奶', '盒', '白'), ('H', '饼干', '包', '黄')"));
    db().exec(QStringLiteral("INSERT INTO lsxsd (id, kh, ck, xsrq, yfje, sfje, jbr, czy) VALUES ('XS1', ?, 1, ?, 50, 50, ?, 'admin')"),
              {customer, QDate::currentDate(), m_handler});
    db().exec(QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zje, zhje, dzl, czy) VALUES "
                             "('XS1', 'G', 10, 2, 20, 20, 1, 'admin'), ('XS1', 'H', 10, 3, 30, 30, 1, 'admin')"));
    CustomerAccountWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.pages()->setCurrentIndex(1);
    AccountGoodsPage *page = w.goodsPages().first();
    child<QLineEdit>(page, "Edit4")->setText(QStringLiteral("王五"));
    bool asked = false;
    // The dialog echoes the customer typed on the page in Label5. Filtering its Edit4 by 黄 matches
    // only H, leaving one summary row with a footer of 30. F5 runs the filtered query.
    whenModal<AccountGoodsQueryDialog>([&asked](AccountGoodsQueryDialog *dialog) {
        asked = true;
        QCOMPARE(dialog->windowTitle(), QStringLiteral("客户消费情况高级查询"));
        QCOMPARE(child<QLabel>(dialog, "Label5")->text(), QStringLiteral("王五"));
        child<QLineEdit>(dialog, "Edit4")->setText(QStringLiteral("黄"));
        press(Qt::Key_F5);
    });
    click(&w, "SpeedButton13");
    QVERIFY(asked);
    QCOMPARE(page->summaryGrid()->model()->rowCount(), 1);
    QCOMPARE(page->summaryGrid()->footerValue(QStringLiteral("je")), Money(30));
    // activate returns the focus to the window after the modal, so the plain F2 from Edit4 lists
    // both goods without a box.
    QVERIFY(activate(&w));
    child<QLineEdit>(page, "Edit4")->setFocus();
    press(Qt::Key_F2);
    QCOMPARE(page->summaryGrid()->model()->rowCount(), 2);
    QVERIFY(m_boxes->shown().isEmpty());
}

void TestRunningAccountWindow::goodsPageWithUnknownPartner_data()
{
    QTest::addColumn<bool>("supplier");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("field");
    // An empty string means the page must show no box at all, as the sales row expects.
    QTest::addColumn<QString>("box"); // the end of the empty-result box; empty: none
    QTest::newRow("supply") << true << 1 << "Edit4" << "\r供货商：顺";
    QTest::newRow("sales") << true << 2 << "Edit6" << "";
    QTest::newRow("consumption") << false << 1 << "Edit4" << "\r客户名称：顺";
}

void TestRunningAccountWindow::goodsPageWithUnknownPartner()
{
    QFETCH(bool, supplier);
    QFETCH(int, page);
    QFETCH(QString, field);
    QFETCH(QString, box);
    // Holding the window through the base type lets the same steps drive both kinds.
    std::unique_ptr<RunningAccountWindow> w;
    if (supplier)
        w = std::make_unique<SupplierAccountWindow>(ctx());
    else
        w = std::make_unique<CustomerAccountWindow>(ctx());
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    w->pages()->setCurrentIndex(page);
    // "顺" names no partner exactly (the supplier is 顺达).
    auto *edit = child<QLineEdit>(w.get(), field.toLatin1().constData());
    edit->setText(QStringLiteral("顺"));
    edit->setFocus();
    press(Qt::Key_F2);
    // Tab 0 has no goods page, so tab n maps to goodsPages index n - 1.
    AccountGoodsPage *goods = w->goodsPages().at(page - 1);
    QCOMPARE(goods->summaryGrid()->model()->rowCount(), 0);
    QCOMPARE(goods->detailGrid()->model()->rowCount(), 0);
    if (box.isEmpty()) {
        QVERIFY(m_boxes->shown().isEmpty());
    } else {
        QCOMPARE(m_boxes->shown().size(), 1);
        QVERIFY2(m_boxes->shown().first().text.endsWith(box), qPrintable(m_boxes->shown().first().text));
        QCOMPARE(m_boxes->shown().first().title, QStringLiteral("系统提示"));
    }
}

QTEST_MAIN(TestRunningAccountWindow)
#include "tst_runningaccountwindow.moc"

#include "app/accounts/openers.h"
#include "app/accounts/paymentvoucherwindow.h"
#include "app/accounts/runningaccountwindow.h"
#include "app/common/datagrid.h"
#include "app/common/numberedit.h"
#include "app/common/pagedquerymodel.h"
#include "app/masterdata/partnermanagement.h"
#include "app/purchase/receiptwindow.h"
#include "app/shell/mainentries.h"
#include "app/stock/twochoicedialog.h"
#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "engine/shell/context.h"
#include "dbchecks.h"
#include "testdb.h"
#include "windowtest.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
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
    void init();
    void cleanup();
    void mainEntryChecksTheRight();
    void unknownSupplierShowsTheEmptyResult();
    void managementWindowRunsTheQueryByName();
    void receiptWindowOpensItsSupplier();
    void settlingVoucherFromTheList();
    void modifyPartnerChecksTheRight();
    void settlingVoucherPrintsTheAmountInWords();
    void voucherRemarkTakesNoMoreThanItsColumn();
    void framePagesAndClosing();

private:
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    QString scalar(const QString &sql) { return queryRows(db(), sql).value(0); }
    QStringList listed(RunningAccountWindow &w);

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_boxes;
    qint64 m_supplier = 0;
    qint64 m_handler = 0;
    QString m_receipt;
    QString m_older;
};

void TestRunningAccountWindow::init()
{
    m_t = std::make_unique<TestDb>();
    m_boxes = std::make_unique<MessageRecorder>();
    installRunningAccountOpener();
    m_handler = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc, jm) VALUES ('张三', 'ZS')"));
    m_supplier = db().insert(QStringLiteral("INSERT INTO ghsxx (ghsmc, jm, lwje) VALUES ('顺达', 'SD', -40)"));
    const QDate today = QDate::currentDate();
    m_receipt = QStringLiteral("CJ") + today.toString(QStringLiteral("yyMMdd")) + QStringLiteral("010002");
    m_older = QStringLiteral("CJ") + today.toString(QStringLiteral("yyMMdd")) + QStringLiteral("010001");
    const QString receipt = QStringLiteral("INSERT INTO jhd (id, ghs, ck, jhrq, yfje, sfje, jbr, bz, czy, yhje) "
                                           "VALUES (?, ?, 1, ?, ?, ?, ?, '', 'admin', 0)");
    const QString day = today.toString(QStringLiteral("yyyy-MM-dd"));
    db().exec(receipt, {m_older, m_supplier, day, 50, 50, m_handler});
    db().exec(receipt, {m_receipt, m_supplier, day, 100, 60, m_handler});
}

void TestRunningAccountWindow::cleanup()
{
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

void TestRunningAccountWindow::mainEntryChecksTheRight()
{
    ctx().session().czyRights.cggl = QStringLiteral("11011");
    QWidget parent;
    const int before = QApplication::topLevelWidgets().size();
    QVERIFY(!runEntry(u"SpeedButton14", &parent, ctx()));
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("您没有权限查看往来帐务！")});
    QCOMPARE(QApplication::topLevelWidgets().size(), before);
}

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

void TestRunningAccountWindow::receiptWindowOpensItsSupplier()
{
    PurchaseReceiptWindow w(ctx());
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
    w.findChild<QAction *>(QStringLiteral("N32"))->trigger();
    QCOMPARE(numbers, (QStringList{m_older, m_receipt}));
    QVERIFY(fromDocument);
}

void TestRunningAccountWindow::settlingVoucherFromTheList()
{
    SupplierAccountWindow w(ctx());
    w.enter({.kind = PartnerKind::Supplier, .partnerId = m_supplier, .partnerName = QStringLiteral("顺达")});
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(child<QLineEdit>(&w, "Edit2")->text(), QStringLiteral("欠款金额40.00元"));
    w.list()->selectSourceRow(1);
    QCOMPARE(w.currentNumber(), m_receipt);

    QString caption;
    QString second;
    whenModal<TwoChoiceDialog>([&](TwoChoiceDialog *choice) {
        caption = choice->windowTitle();
        const QList<QRadioButton *> options = choice->findChildren<QRadioButton *>();
        second = options.value(1) ? options.value(1)->text() : QString();
        choice->choose(1);
        choice->accept();
        whenModal<PaymentVoucherWindow>([](PaymentVoucherWindow *voucher) {
            QVERIFY(!child<QComboBox>(voucher, "ComboBox3")->isVisible());
            QCOMPARE(child<QLabel>(voucher, "Label11")->text().left(2), QStringLiteral("CJ"));
            auto *amount = child<MoneyEdit>(voucher, "dxCurrencyEdit1");
            amount->setValue(Money(40));
            QTest::keyClick(voucher, Qt::Key_F5);
        });
    });
    db().exec(QStringLiteral("INSERT INTO fkfs (fkfs) VALUES ('现金')"));
    click(&w, "SpeedButton1");
    QCOMPARE(caption, QStringLiteral("选择付款方式"));
    QCOMPARE(second, QStringLiteral("为") + m_receipt + QStringLiteral("单据付款"));
    QCOMPARE(scalar("SELECT fkje, je, jhid FROM ghsfk"), QStringLiteral("0|40|") + m_receipt);
    QCOMPARE(scalar("SELECT kmmc, je FROM xjyh"), QStringLiteral("现金|-40"));
    QCOMPARE(child<QLineEdit>(&w, "Edit2")->text(), QStringLiteral("欠款金额0.00元"));
    QCOMPARE(listed(w).size(), 3);
}

void TestRunningAccountWindow::modifyPartnerChecksTheRight()
{
    ctx().session().czyRights.qtcz = QStringLiteral("1011");
    SupplierAccountWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    typeInto(&w, "Edit1", QStringLiteral("SD"));
    QTest::keyClick(child<QLineEdit>(&w, "Edit1"), Qt::Key_F9);
    QVERIFY(m_boxes->texts().contains(QStringLiteral("您没有权限！")));
}

void TestRunningAccountWindow::settlingVoucherPrintsTheAmountInWords()
{
    ProgramFolder(m_t->folder()).prepare();
    PaymentVoucherWindow voucher(ctx(), PartnerKind::Supplier);
    db().exec(QStringLiteral("INSERT INTO fkfs (fkfs) VALUES ('现金')"));
    voucher.prepareSettling(QStringLiteral("顺达"), m_receipt, Money(40), m_handler);
    child<MoneyEdit>(&voucher, "dxCurrencyEdit1")->setValue(Money(40));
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
    typeInto(&voucher, "Edit1", QString(201, QLatin1Char('x')));
    QCOMPARE(child<QLineEdit>(&voucher, "Edit1")->text().size(), 200);
}

void TestRunningAccountWindow::framePagesAndClosing()
{
    db().exec(QStringLiteral("INSERT INTO tempghs (ghs, ghsmc, czy) VALUES (1, '顺达', 'admin')"));
    db().exec(QStringLiteral("INSERT INTO tempghs (ghs, ghsmc, czy) VALUES (1, '顺达', 'other')"));
    {
        SupplierAccountWindow w(ctx());
        QCOMPARE(w.pages()->count(), 1);
        QCOMPARE(w.objectName(), QStringLiteral("Fwlzw"));
        w.reject();
    }
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT czy FROM tempghs")), QStringList{QStringLiteral("other")});
    CustomerAccountWindow customer(ctx());
    QCOMPARE(customer.windowTitle(), QStringLiteral("往来帐务(客户)"));
    QCOMPARE(customer.pages()->count(), 1);
}

QTEST_MAIN(TestRunningAccountWindow)
#include "tst_runningaccountwindow.moc"

/*
 * Qt Test cases that drive the supplier and customer management windows as an operator does. They
 * find a partner through the Edit1 search pop-up, check the balance labels, and use the document,
 * line, contact-log and contract lists, printing and the list-window right. init builds a fresh
 * TestDb with two handlers, a warehouse and the goods A1, plus a MessageRecorder that records
 * message boxes and gives the answer each test sets. partner() adds cards through Partners,
 * optionally with an opening amount. cleanup clears the desktop-link opener and drops the recorder
 * before the database. Modal dialogs are answered by whenModal callbacks registered before the
 * click that opens them.
 */
#include "app/accounts/openers.h"
#include "app/accounts/runningaccountwindow.h"
#include "app/common/datagrid.h"
#include "app/common/desktoplinks.h"
#include "app/common/itemlistview.h"
#include "app/common/querymodel.h"
#include "app/common/reportpreview.h"
#include "app/masterdata/contractdialogs.h"
#include "app/masterdata/partnermanagement.h"
#include "app/masterdata/partnerlist.h"
#include "engine/accounts/contactlog.h"
#include "engine/accounts/partners.h"
#include "engine/accounts/payments.h"
#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "dbchecks.h"
#include "testdb.h"
#include "windowtest.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// The supplier and customer management windows driven as the operator does.
class TestPartnerManagementWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void openingPayableOnTheCard();
    void advancePaymentAndLinesOfAPayment();
    void customerTextsAndSearchPopup();
    void remarkAndNoPartnerChosen();
    void contactLog();
    void contractsTab();
    void reprintOfAChosenDocument();
    void partnerListChecksTheRight();

private:
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    // Adds a card with fixed contact 王五, phone, address and remark 老客户, plus an optional opening
    // amount, and returns its id.
    qint64 partner(PartnerKind kind, const QString &name, Money opening = Money());
    // Types into Edit1 and requires the Panel2 pop-up to be visible before Enter. Enter then
    // chooses a single hit or moves to the hit list.
    void choose(PartnerManagementWindow &w, const QString &typed);
    QString label(QWidget *w, const char *name) { return child<QLabel>(w, name)->text(); }
    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_boxes;
    // Id of 张三, used as the handler (jbr) on the documents and vouchers written by the tests.
    qint64 m_handler = 0;
};

void TestPartnerManagementWindow::init()
{
    m_t = std::make_unique<TestDb>();
    m_boxes = std::make_unique<MessageRecorder>();
    m_handler = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc, jm) VALUES ('张三', 'ZS')"));
    // Two handlers, which is exactly what ContactDialog's combo box must offer.
    db().insert(QStringLiteral("INSERT INTO ygxx (ygmc, jm) VALUES ('李四', 'LS')"));
    db().exec(QStringLiteral("INSERT INTO ckxx (ckmc) VALUES ('主仓库')"));
    db().exec(QStringLiteral("INSERT INTO spxx (id, lbid, spmc, jm, dw) VALUES ('A1', 1, '禾风可乐', 'HFKL', '瓶')"));
}

void TestPartnerManagementWindow::cleanup()
{
    DesktopLinks::setOpener({});
    m_boxes.reset();
    m_t.reset();
}

qint64 TestPartnerManagementWindow::partner(PartnerKind kind, const QString &name, Money opening)
{
    return Partners(db(), kind).add(PartnerCard{name, QStringLiteral("王五"), QStringLiteral("0571-1"),
                                                QStringLiteral("西湖路1号"), QStringLiteral("老客户"), false, opening},
                                    ctx().session(), QDate(2024, 5, 1));
}

void TestPartnerManagementWindow::choose(PartnerManagementWindow &w, const QString &typed)
{
    typeInto(&w, "Edit1", typed);
    QVERIFY(child<QFrame>(&w, "Panel2")->isVisible());
    QTest::keyClick(child<QLineEdit>(&w, "Edit1"), Qt::Key_Return);
}

void TestPartnerManagementWindow::openingPayableOnTheCard()
{
    const qint64 id = partner(PartnerKind::Supplier, QStringLiteral("华东食品"), Money(200));
    partner(PartnerKind::Supplier, QStringLiteral("华西食品"));
    SupplierManagementWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("供货商管理"));
    choose(w, QStringLiteral("hdsp"));
    QCOMPARE(w.partnerId(), id);
    QVERIFY(!child<QFrame>(&w, "Panel2")->isVisible());
    QCOMPARE(label(&w, "Label3"), QStringLiteral("华东食品"));
    QCOMPARE(label(&w, "Label5"), QStringLiteral("王五"));
    // Label11 shows what is payable (the opening 200), Label13 what is paid (0), and Label20 the
    // difference under the caption 未付金额.
    QCOMPARE(label(&w, "Label11"), QStringLiteral("200.00元"));
    QCOMPARE(label(&w, "Label13"), QStringLiteral("0.00元"));
    QCOMPARE(label(&w, "Label19"), QStringLiteral("未付金额"));
    QCOMPARE(label(&w, "Label20"), QStringLiteral("200.00元"));
    QCOMPARE(child<QPlainTextEdit>(&w, "Memo1")->toPlainText(), QStringLiteral("老客户"));
    DataGrid *docs = child<DataGrid>(&w, "dxDBGrid2");
    QCOMPARE(docs->rowCount(), 1);
    // The opening amount is listed as a document row of type 期初应付.
    QCOMPARE(docs->cellText(0, docs->columnOf("lx")), QStringLiteral("期初应付"));
    QCOMPARE(docs->cellText(0, docs->columnOf("yfje")), QStringLiteral("200.00"));
    QCOMPARE(docs->column(docs->columnOf("yfje")).caption, QStringLiteral("应付金额"));
    // After the running account ("供货商帐务") the list is read again with
    // every payment row as paid, the opening record included.
    installRunningAccountOpener();
    bool opened = false;
    whenModal<SupplierAccountWindow>([&opened](SupplierAccountWindow *account) {
        opened = true;
        account->reject();
    });
    click(&w, "Button9");
    setRunningAccountOpener({});
    QVERIFY(opened);
    // After the account window closes, the opening record reads as paid: yfje 0 and sfje -200.
    QCOMPARE(docs->cellText(0, docs->columnOf("yfje")), QStringLiteral("0.00"));
    QCOMPARE(docs->cellText(0, docs->columnOf("sfje")), QStringLiteral("-200.00"));
}

void TestPartnerManagementWindow::advancePaymentAndLinesOfAPayment()
{
    const qint64 id = partner(PartnerKind::Supplier, QStringLiteral("东方批发"));
    // The receipt of 100 is fully paid, and the 50 voucher comes on top: paid 100 + 50 = 150
    // against 100 payable, so Label20 shows 我方预支 50.
    db().exec(QStringLiteral("INSERT INTO jhd (id, ghs, ck, jhrq, yfje, sfje, jbr, czy) VALUES ('CJ240501010001', ?, 1, '2024-05-01', 100, 100, ?, 'admin')"),
              {id, m_handler});
    db().exec(QStringLiteral("INSERT INTO jhsp (jhid, spid, dj, sl, zje, czy) VALUES ('CJ240501010001', 'A1', 25, 4, 100, 'admin')"));
    Payments::writeVoucher(db(), PartnerKind::Supplier,
                           {QStringLiteral("GF240501010001"), id, QDate(2024, 5, 1), QStringLiteral("现金"), Money(50),
                            m_handler, {}, QStringLiteral("admin"), {}});
    SupplierManagementWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::mouseClick(child<QPushButton>(&w, "Button1"), Qt::LeftButton); // "查询": every supplier
    DataGrid *hits = child<DataGrid>(&w, "dxDBGrid1");
    QCOMPARE(hits->rowCount(), 2);
    auto *model = static_cast<QueryModel *>(hits->model());
    // Selects the row by supplier id, because the list's order is not fixed. Button2 then loads
    // that supplier.
    hits->selectSourceRow(model->findRow("id", id));
    QTest::mouseClick(child<QPushButton>(&w, "Button2"), Qt::LeftButton);
    QCOMPARE(label(&w, "Label11"), QStringLiteral("100.00元"));
    QCOMPARE(label(&w, "Label13"), QStringLiteral("150.00元"));
    QCOMPARE(label(&w, "Label19"), QStringLiteral("我方预支"));
    QCOMPARE(label(&w, "Label20"), QStringLiteral("50.00元"));

    DataGrid *docs = child<DataGrid>(&w, "dxDBGrid2");
    DataGrid *lines = child<DataGrid>(&w, "dxDBGrid3");
    auto *docsModel = static_cast<QueryModel *>(docs->model());
    const int receipt = docsModel->findRow("id", "CJ240501010001");
    const int payment = docsModel->findRow("id", "GF240501010001");
    QVERIFY(receipt >= 0 && payment >= 0);
    // The line list follows the chosen document: the receipt has one line and the payment has
    // none. Selecting the receipt again brings its line back, with zje 25 × 4 = 100.
    docs->selectSourceRow(receipt);
    QCOMPARE(lines->rowCount(), 1);
    QCOMPARE(lines->cellText(0, lines->columnOf("spmc")), QStringLiteral("禾风可乐"));
    docs->selectSourceRow(payment);
    QCOMPARE(lines->rowCount(), 0);
    docs->selectSourceRow(receipt);
    QCOMPARE(lines->rowCount(), 1);
    QCOMPARE(lines->footerValue("zje"), Money(100));
}

void TestPartnerManagementWindow::customerTextsAndSearchPopup()
{
    const qint64 id = partner(PartnerKind::Customer, QStringLiteral("城东超市"));
    partner(PartnerKind::Customer, QStringLiteral("城西超市"));
    // A customer with no sales and a 30 received voucher shows 客户预存 30.
    Payments::writeVoucher(db(), PartnerKind::Customer,
                           {QStringLiteral("KF240501010001"), id, QDate(2024, 5, 1), QStringLiteral("现金"), Money(30),
                            m_handler, {}, QStringLiteral("admin"), {}});
    CustomerManagementWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("客户管理"));
    // Several hits: Enter goes to the list; Enter there chooses its row.
    choose(w, QStringLiteral("超市"));
    DataGrid *hits = child<DataGrid>(&w, "dxDBGrid1");
    QCOMPARE(hits->rowCount(), 2);
    QCOMPARE(QApplication::focusWidget(), hits->view());
    QVERIFY(w.partnerId() == 0);
    // Enter in the hit list chooses its current row, which is 城东超市.
    QTest::keyClick(hits->view(), Qt::Key_Return);
    QCOMPARE(w.partnerId(), id);
    QCOMPARE(label(&w, "Label19"), QStringLiteral("客户预存"));
    QCOMPARE(label(&w, "Label20"), QStringLiteral("30.00元"));
    DataGrid *docs = child<DataGrid>(&w, "dxDBGrid2");
    QCOMPARE(docs->column(docs->columnOf("sfje")).caption, QStringLiteral("实收金额"));
    // Nothing found, then "退出" of the pop-up.
    choose(w, QStringLiteral("没有这个"));
    QCOMPARE(hits->rowCount(), 0);
    // Button3 closes the empty pop-up, and the partner chosen before stays chosen.
    QTest::mouseClick(child<QPushButton>(&w, "Button3"), Qt::LeftButton);
    QVERIFY(!child<QFrame>(&w, "Panel2")->isVisible());
    QCOMPARE(w.partnerId(), id);
}

void TestPartnerManagementWindow::remarkAndNoPartnerChosen()
{
    const qint64 id = partner(PartnerKind::Supplier, QStringLiteral("东方批发"));
    SupplierManagementWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Each of Button4 to Button7 shows the same message when no supplier is chosen, and focus
    // returns to Edit1.
    for (const char *button : {"Button4", "Button5", "Button6", "Button7"})
        QTest::mouseClick(child<QPushButton>(&w, button), Qt::LeftButton);
    QCOMPARE(m_boxes->texts(), QStringList(4, QStringLiteral("请先选择供货商！")));
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&w, "Edit1"));
    // "查看单据" with an empty list.
    w.showDocument();
    QCOMPARE(m_boxes->texts().last(), QStringLiteral("请先选择供货商或记录为空！"));
    m_boxes->clear();

    w.choosePartner(id);
    // The remark is saved trimmed, "  按月结算 " becoming "按月结算", and the contact person stays 王五.
    child<QPlainTextEdit>(&w, "Memo1")->setPlainText(QStringLiteral("  按月结算 "));
    QTest::mouseClick(child<QPushButton>(&w, "Button4"), Qt::LeftButton);
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("保存成功！")});
    QCOMPARE(queryRows(db(), "SELECT bz, lxr FROM ghsxx WHERE id = ?", {id}), QStringList{"按月结算|王五"});
}

void TestPartnerManagementWindow::contactLog()
{
    const qint64 id = partner(PartnerKind::Customer, QStringLiteral("城东超市"));
    CustomerManagementWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.choosePartner(id);
    // Tab index 1 holds the contact log.
    child<QTabWidget>(&w, "PageControl1")->setCurrentIndex(1);

    whenModal<ContactDialog>([this](ContactDialog *dlg) {
        QCOMPARE(dlg->windowTitle(), QStringLiteral("客户联系记录"));
        auto *handlers = child<QComboBox>(dlg, "ComboBox1");
        QCOMPARE(handlers->count(), 2); // the system handler is never offered
        QCOMPARE(handlers->currentIndex(), -1);
        child<QPlainTextEdit>(dlg, "Memo1")->setPlainText(QStringLiteral("电话询价"));
        // The first F5 is refused because no handler is chosen, and focus moves to the handler
        // box. The second F5, after 李四 is picked, saves the entry.
        pressIn(dlg, Qt::Key_F5);
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("经办人不能为空！")});
        QCOMPARE(QApplication::focusWidget(), handlers);
        handlers->setCurrentIndex(handlers->findText(QStringLiteral("李四")));
        pressIn(dlg, Qt::Key_F5);
    });
    QTest::mouseClick(child<QPushButton>(&w, "Button5"), Qt::LeftButton);
    // The entry is stored with the partner id, today's date, the text and the handler.
    QCOMPARE(queryRows(db(), "SELECT kh, rq, nr, y.ygmc FROM khlx l JOIN ygxx y ON y.id = l.jbr"),
             QStringList{QStringLiteral("%1|%2|电话询价|李四").arg(id).arg(QDate::currentDate().toString(Qt::ISODate))});
    DataGrid *log = child<DataGrid>(&w, "dxDBGrid4");
    QCOMPARE(log->rowCount(), 1);
    // The log view's tooltip shows the content of the current entry.
    QCOMPARE(log->view()->toolTip(), QStringLiteral("电话询价"));

    // Button6 opens the dialog filled from the current entry. Its text is saved trimmed, and the
    // table still has one row.
    whenModal<ContactDialog>([](ContactDialog *dlg) {
        QCOMPARE(child<QComboBox>(dlg, "ComboBox1")->currentText(), QStringLiteral("李四"));
        QCOMPARE(child<QPlainTextEdit>(dlg, "Memo1")->toPlainText(), QStringLiteral("电话询价"));
        child<QPlainTextEdit>(dlg, "Memo1")->setPlainText(QStringLiteral(" 上门拜访 "));
        pressIn(dlg, Qt::Key_F5);
    });
    QTest::mouseClick(child<QPushButton>(&w, "Button6"), Qt::LeftButton);
    QCOMPARE(queryRows(db(), "SELECT nr FROM khlx"), QStringList{"上门拜访"});

    m_boxes->clear();
    m_boxes->answer(MessageRecorder::No);
    QTest::mouseClick(child<QPushButton>(&w, "Button7"), Qt::LeftButton);
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("是否要删除该联系记录信息?")});
    // The delete question defaults to No. A No keeps the row, and the Yes that follows removes it
    // from the table and from the list.
    QCOMPARE(m_boxes->shown().first().defaultButton, QMessageBox::No);
    QCOMPARE(queryRows(db(), "SELECT count(*) FROM khlx"), QStringList{"1"});
    m_boxes->answer(MessageRecorder::Yes);
    QTest::mouseClick(child<QPushButton>(&w, "Button7"), Qt::LeftButton);
    QCOMPARE(queryRows(db(), "SELECT count(*) FROM khlx"), QStringList{"0"});
    QCOMPARE(log->rowCount(), 0);
}

void TestPartnerManagementWindow::contractsTab()
{
    // A temporary source file, which the contract dialog copies in as the contract's document.
    QTemporaryDir sources;
    const QString plan = sources.filePath("plan.doc");
    {
        QFile f(plan);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("plan");
    }
    const qint64 id = partner(PartnerKind::Supplier, QStringLiteral("东方批发"));
    SupplierManagementWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto *menu = child<QMenu>(&w, "PopupMenu2");
    auto action = [menu](const char *name) { return menu->findChild<QAction *>(QString::fromLatin1(name)); };
    // No partner chosen yet.
    action("N8")->trigger();
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("请先选择供货商！")});
    m_boxes->clear();

    w.choosePartner(id);
    child<QTabWidget>(&w, "PageControl1")->setCurrentIndex(2);
    auto *list = child<ItemListView>(&w, "ListView1");
    QCOMPARE(list->count(), 0);
    whenModal<ContractDialog>([&](ContractDialog *dlg) {
        QCOMPARE(dlg->windowTitle(), QStringLiteral("增加合同"));
        // Each F5 is refused until the next field is filled, in the order name, location, handler,
        // which gives the three messages in turn.
        pressIn(dlg, Qt::Key_F5);
        typeInto(dlg, "Edit1", QStringLiteral("年度合同"));
        pressIn(dlg, Qt::Key_F5);
        typeInto(dlg, "Edit2", plan);
        pressIn(dlg, Qt::Key_F5);
        QCOMPARE(m_boxes->texts(), (QStringList{"合同名称不能为空！", "合同位置不能为空！", "经办人不能为空！"}));
        auto *handler = child<QComboBox>(dlg, "ComboBox1");
        handler->setCurrentIndex(handler->findText(QStringLiteral("张三")));
        pressIn(dlg, Qt::Key_F5);
    });
    action("N8")->trigger();
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->text(0, 0), QStringLiteral("年度合同"));
    const qint64 contract = list->value(0).toLongLong();
    // The stored copy sits under the program folder in ghsht/<supplier id>/<contract id>/, and
    // htgl.lj holds that path, not the source path.
    const QString stored = m_t->folder() + QStringLiteral("/ghsht/%1/%2/plan.doc").arg(id).arg(contract);
    QCOMPARE(queryRows(db(), "SELECT htmc, lj, ghs FROM htgl"),
             QStringList{QStringLiteral("年度合同|%1|%2").arg(stored).arg(id)});
    QVERIFY(QFile::exists(stored));

    // The menu offers modify and delete only with a selection.
    list->selectRow(-1);
    // The menu sets its actions' enabled state on aboutToShow, so the signal is emitted after each
    // change of selection.
    Q_EMIT menu->aboutToShow();
    QVERIFY(!action("N9")->isEnabled());
    list->selectRow(0);
    Q_EMIT menu->aboutToShow();
    QVERIFY(action("N9")->isEnabled() && action("N10")->isEnabled());
    QCOMPARE(label(&w, "Label17"), QStringLiteral("加入时间：") + QDate::currentDate().toString(Qt::ISODate));
    QCOMPARE(label(&w, "Label18"), QStringLiteral("经办人：张三"));

    // A double click opens the stored copy with the desktop's program.
    QUrl opened;
    // The opener is replaced so no desktop program starts; it records the URL and reports success.
    DesktopLinks::setOpener([&opened](const QUrl &url) {
        opened = url;
        return true;
    });
    Q_EMIT list->activated(0);
    QCOMPARE(opened, QUrl::fromLocalFile(stored));

    // The Delete key asks first; No keeps everything.
    m_boxes->clear();
    m_boxes->answer(MessageRecorder::No);
    // Delete acts on the list's active view and asks first. With No, the stored file stays.
    QTest::keyClick(list->activeView(), Qt::Key_Delete);
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("确实要删除合同\"年度合同\"吗?")});
    QVERIFY(QFile::exists(stored));
    m_boxes->answer(MessageRecorder::Yes);
    QTest::keyClick(list->activeView(), Qt::Key_Delete);
    QCOMPARE(list->count(), 0);
    QCOMPARE(queryRows(db(), "SELECT count(*) FROM htgl"), QStringList{"0"});
    // Yes removes the table row and the stored file, but the supplier's ghsht folder stays.
    QVERIFY(!QFile::exists(stored));
    QVERIFY(QFileInfo(m_t->folder() + QStringLiteral("/ghsht/%1").arg(id)).isDir());
}

void TestPartnerManagementWindow::reprintOfAChosenDocument()
{
    // Prepares the program folder, including report/rmcgjh.html, which the last step removes.
    ProgramFolder(m_t->folder()).prepare();
    db().exec(QStringLiteral("UPDATE gsxx SET gsmc = '岚川商店'"));
    const qint64 id = partner(PartnerKind::Supplier, QStringLiteral("东方批发"), Money(200));
    // The lines total 40 × 25 = 1000 and the payable is 950, so the printed receipt shows 950 in
    // words and a 50 discount (1000 − 950).
    db().exec(QStringLiteral("INSERT INTO jhd (id, ghs, ck, jhrq, yfje, sfje, jbr, czy) VALUES ('CJ240501010009', ?, 1, '2024-05-01', 950, 600, ?, 'admin')"),
              {id, m_handler});
    db().exec(QStringLiteral("INSERT INTO jhsp (jhid, spid, dj, sl, zje, czy) VALUES ('CJ240501010009', 'A1', 25, 40, 1000, 'admin')"));
    SupplierManagementWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.choosePartner(id);
    DataGrid *docs = child<DataGrid>(&w, "dxDBGrid2");
    auto *model = static_cast<QueryModel *>(docs->model());

    QTemporaryDir out;
    // Selects the document, triggers N1, saves the preview as a PDF and rejects it, then returns
    // the PDF's text.
    auto printed = [&](const QString &number) {
        docs->selectSourceRow(model->findRow("id", number));
        const QString pdf = out.filePath(number + ".pdf");
        whenModal<ReportPreview>([pdf](ReportPreview *preview) {
            preview->savePdf(pdf);
            preview->reject();
        });
        w.findChild<QAction *>(QStringLiteral("N1"))->trigger();
        return pdfText(pdf);
    };
    const QString receipt = printed(QStringLiteral("CJ240501010009"));
    QVERIFY2(receipt.contains(QStringLiteral("玖佰伍拾元整")), qPrintable(receipt));
    QVERIFY(receipt.contains(QStringLiteral("此单优惠金额:50元")));
    QVERIFY(receipt.contains(QStringLiteral("禾风可乐")));
    QVERIFY(receipt.contains(QStringLiteral("东方批发")));
    // The opening record prints the amount it stores.
    const QString opening = printed(Payments::opening(db(), PartnerKind::Supplier, id)->number);
    QVERIFY2(opening.contains(QStringLiteral("负贰佰元整")), qPrintable(opening));
    QVERIFY(opening.contains(QStringLiteral("-200.00")));
    QVERIFY(m_boxes->shown().isEmpty());

    // A missing template is reported, and nothing is shown.
    QFile::remove(m_t->folder() + "/report/rmcgjh.html");
    docs->selectSourceRow(model->findRow("id", "CJ240501010009"));
    w.showDocument();
    QCOMPARE(m_boxes->texts().size(), 1);
    QVERIFY(m_boxes->texts().first().startsWith(QStringLiteral("找不到报表模板文件")));
}

void TestPartnerManagementWindow::partnerListChecksTheRight()
{
    // With this right string Button8 refuses, and no SupplierListWindow child is created.
    ctx().session().czyRights.qtcz = QStringLiteral("1011");
    SupplierManagementWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::mouseClick(child<QPushButton>(&w, "Button8"), Qt::LeftButton);
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("您没有权限！")});
    QVERIFY(!w.findChild<SupplierListWindow *>());

    // With "111" the same button opens the supplier list modally.
    ctx().session().czyRights.qtcz = QStringLiteral("111");
    bool opened = false;
    whenModal<SupplierListWindow>([&opened](SupplierListWindow *list) {
        opened = true;
        list->reject();
    });
    QTest::mouseClick(child<QPushButton>(&w, "Button8"), Qt::LeftButton);
    QVERIFY(opened);
}

QTEST_MAIN(TestPartnerManagementWindow)
#include "tst_partnermanagementwindow.moc"

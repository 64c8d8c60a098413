/*
 * Drives the staff management window, its diary dialog, the staff list and the main window's entry
 * against a fresh test database for each test. init adds two members through Staff, plus a
 * supplier, a customer, a warehouse and one goods. memberDocuments adds four documents and two
 * vouchers, all handled by the first member, for the tests that read totals and reprints. choose
 * picks a member by typing into the search field and pressing Return, and chooseMember selects one
 * directly. Message boxes are read and answered through MessageRecorder, and modal dialogs through
 * whenModal.
 */
#include "app/common/datagrid.h"
#include "app/common/dateedit.h"
#include "app/common/querymodel.h"
#include "app/common/reportpreview.h"
#include "app/masterdata/staffmanagement.h"
#include "app/masterdata/staffwindows.h"
#include "app/shell/mainentries.h"
#include "engine/accounts/payments.h"
#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "engine/masterdata/staff.h"
#include "dbchecks.h"
#include "testdb.h"
#include "windowtest.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// The staff management window and its diary dialog driven as the operator
// does.
class TestStaffManagementWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void totalsDocumentsAndLines();
    void searchPopup();
    void reprintOfTheMembersDocuments();
    void remark();
    void diary();
    void nothingSelected();
    void rights();

private:
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    void memberDocuments();
    void choose(StaffManagementWindow &w, const QString &typed);
    QString label(QWidget *w, const char *name) { return child<QLabel>(w, name)->text(); }
    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_boxes;
    // 张三, the handler of every document memberDocuments writes.
    qint64 m_member = 0;
    // 李四, who handles nothing, so his totals and grids stay empty.
    qint64 m_idle = 0;
    qint64 m_supplier = 0;
    qint64 m_customer = 0;
};

void TestStaffManagementWindow::init()
{
    m_t = std::make_unique<TestDb>();
    m_boxes = std::make_unique<MessageRecorder>();
    // Staff::add takes name, position, telephone, address and remark in that order, which is the
    // order the labels and the memo are checked in.
    Staff staff(db());
    m_member = staff.add({QStringLiteral("张三"), QStringLiteral("采购员"), QStringLiteral("0571-84"),
                          QStringLiteral("西湖路"), QStringLiteral("老员工")});
    m_idle = staff.add({QStringLiteral("李四"), QStringLiteral("营业员"), QStringLiteral("139"), QStringLiteral("东大街"), {}});
    // The supplier's contact 王五 and telephone 0571-5550 are what the receipt's printout is
    // searched for.
    m_supplier = db().insert(
        QStringLiteral("INSERT INTO ghsxx (ghsmc, jm, lxr, lxdh) VALUES ('东方批发', 'DFPF', '王五', '0571-5550')"));
    m_customer = db().insert(QStringLiteral("INSERT INTO khxx (khmc, jm, lxr) VALUES ('城东超市', 'CDCS', '赵六')"));
    db().exec(QStringLiteral("INSERT INTO ckxx (ckmc) VALUES ('主仓库')"));
    db().exec(QStringLiteral("INSERT INTO spxx (id, lbid, spmc, jm, dw) VALUES ('A1', 1, '禾风可乐', 'HFKL', '瓶')"));
}

void TestStaffManagementWindow::cleanup()
{
    m_boxes.reset();
    m_t.reset();
}

// Member M's documents: a sale of 100 received 80, a customer return of
// -20, a customer receipt of 30; a receipt of 50 paid 30 with its line, a
// purchase return of -10 and a supplier payment of 15.
void TestStaffManagementWindow::memberDocuments()
{
    // Every document goes to the only warehouse.
    const qint64 store = db().scalar(QStringLiteral("SELECT id FROM ckxx")).toLongLong();
    const QList<std::tuple<QString, QString, QString, qint64, int, int>> docs{
        {"lsxsd", "kh", "XS260701010001", m_customer, 100, 80}, {"xsthd", "kh", "XT260701010001", m_customer, -20, -20},
        {"jhd", "ghs", "CJ260701010001", m_supplier, 50, 30},   {"thd", "ghs", "CT260701010001", m_supplier, -10, -10}};
    for (const auto &[table, column, number, partner, due, paid] : docs) {
        // Each table has its own date column: jhrq for jhd, thrq for thd, and xsrq for both
        // customer tables. The due amount goes to yfje and the paid amount to sfje.
        const QString date = table == "jhd" ? "jhrq" : table == "thd" ? "thrq" : "xsrq";
        db().exec(QStringLiteral("INSERT INTO %1 (id, %2, ck, %3, yfje, sfje, jbr, bz, czy) "
                                 "VALUES (?, ?, ?, '2026-07-01', ?, ?, ?, '', 'admin')")
                      .arg(table, column, date),
                  {number, partner, store, due, paid, m_member});
    }
    // The receipt's one line is 4 at 12.5 = 50. The lines grid and its zje footer are checked
    // against it.
    db().exec(QStringLiteral("INSERT INTO jhsp (jhid, spid, dj, sl, zje, czy) VALUES ('CJ260701010001', 'A1', 12.5, 4, 50, 'admin')"));
    // Both vouchers go through Payments::writeVoucher with the member as handler: 30 in cash from
    // the customer and 15 by cheque to the supplier.
    Payments::writeVoucher(db(), PartnerKind::Customer,
                           {QStringLiteral("KF260701010001"), m_customer, QDate(2026, 7, 1), QStringLiteral("现金"),
                            Money(30), m_member, {}, QStringLiteral("admin"), {}});
    Payments::writeVoucher(db(), PartnerKind::Supplier,
                           {QStringLiteral("GF260701010001"), m_supplier, QDate(2026, 7, 1), QStringLiteral("支票"),
                            Money(15), m_member, {}, QStringLiteral("admin"), {}});
}

void TestStaffManagementWindow::choose(StaffManagementWindow &w, const QString &typed)
{
    // The panel must be showing after the typing. Return then takes a single hit at once; with
    // several hits it moves into the list instead.
    typeInto(&w, "Edit1", typed);
    QVERIFY(child<QFrame>(&w, "Panel2")->isVisible());
    QTest::keyClick(child<QLineEdit>(&w, "Edit1"), Qt::Key_Return);
}

void TestStaffManagementWindow::totalsDocumentsAndLines()
{
    memberDocuments();
    StaffManagementWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("业务员管理"));
    choose(w, QStringLiteral("zs"));
    QCOMPARE(w.staffId(), m_member);
    QVERIFY(!child<QFrame>(&w, "Panel2")->isVisible());
    QCOMPARE(label(&w, "Label3"), QStringLiteral("张三"));
    QCOMPARE(label(&w, "Label5"), QStringLiteral("采购员"));
    QCOMPARE(label(&w, "Label7"), QStringLiteral("0571-84"));
    QCOMPARE(label(&w, "Label9"), QStringLiteral("西湖路"));
    QCOMPARE(label(&w, "Label16"), QStringLiteral("80.00元"));
    QCOMPARE(label(&w, "Label18"), QStringLiteral("90.00元"));
    // Sales side: due 100 − 20 = 80 and paid 80 − 20 + 30 = 90. Purchase side: due 50 − 10 = 40
    // and paid 30 − 10 + 15 = 35.
    QCOMPARE(label(&w, "Label12"), QStringLiteral("40.00元"));
    QCOMPARE(label(&w, "Label14"), QStringLiteral("35.00元"));
    QCOMPARE(child<QPlainTextEdit>(&w, "Memo1")->toPlainText(), QStringLiteral("老员工"));

    DataGrid *docs = child<DataGrid>(&w, "dxDBGrid2");
    DataGrid *lines = child<DataGrid>(&w, "dxDBGrid3");
    // Six rows: the four documents and the two vouchers. The purchase side comes first, then the
    // sales side, and each voucher row shows its payment method as its type.
    QCOMPARE(docs->rowCount(), 6);
    QCOMPARE(docs->footerText(docs->columnOf("id")), QStringLiteral("记录数：6"));
    QStringList types;
    for (int r = 0; r < 6; ++r)
        types << docs->cellText(r, docs->columnOf("lx"));
    QCOMPARE(types, (QStringList{"采购进货", "采购退货", "支票", "商品销售", "销售退货", "现金"}));
    auto *model = static_cast<QueryModel *>(docs->model());
    docs->selectSourceRow(model->findRow("id", "CJ260701010001"));
    QCOMPARE(lines->rowCount(), 1);
    QCOMPARE(lines->cellText(0, lines->columnOf("spmc")), QStringLiteral("禾风可乐"));
    // The supplier payment has no lines: the grid is emptied.
    docs->selectSourceRow(model->findRow("id", "GF260701010001"));
    QCOMPARE(lines->rowCount(), 0);
    // Reselecting the receipt refills the lines, and the zje footer sums to 50.
    docs->selectSourceRow(model->findRow("id", "CJ260701010001"));
    QCOMPARE(lines->rowCount(), 1);
    QCOMPARE(lines->footerValue("zje"), Money(50));

    // A member who handled nothing.
    w.chooseMember(m_idle);
    for (const char *name : {"Label12", "Label14", "Label16", "Label18"})
        QCOMPARE(label(&w, name), QStringLiteral("0.00元"));
    QCOMPARE(docs->rowCount(), 0);
    QCOMPARE(lines->rowCount(), 0);
    // No statistics window installed its opener in this program: "业务员业绩" stays off.
    QVERIFY(!child<QPushButton>(&w, "Button10")->isEnabled());
}

void TestStaffManagementWindow::searchPopup()
{
    // A second member whose jm also answers "zs", so that typing it gives two hits.
    db().insert(QStringLiteral("INSERT INTO ygxx (ygmc, jm, zw, lxdh, lxdz) VALUES ('张四', 'ZS', '', '', '')"));
    StaffManagementWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    DataGrid *hits = child<DataGrid>(&w, "dxDBGrid1");
    auto names = [hits] {
        QStringList out;
        for (int r = 0; r < hits->rowCount(); ++r)
            out << hits->cellText(r, hits->columnOf("ygmc"));
        out.sort();
        return out;
    };
    // "4" is the system handler's id; only the telephone holding 4 is found.
    typeInto(&w, "Edit1", QStringLiteral("4"));
    QCOMPARE(names(), QStringList{"张三"});
    // Several hits: Enter moves into the list, Enter there takes the row.
    choose(w, QStringLiteral("zs"));
    // With two hits the focus moves into the grid's view and no member is chosen yet, so staffId
    // is 0.
    QCOMPARE(hits->rowCount(), 2);
    QCOMPARE(QApplication::focusWidget(), hits->view());
    QCOMPARE(w.staffId(), 0);
    hits->selectSourceRow(static_cast<QueryModel *>(hits->model())->findRow("ygmc", QStringLiteral("张三")));
    QTest::keyClick(hits->view(), Qt::Key_Return);
    QCOMPARE(w.staffId(), m_member);
    // "查询" lists every member but the system handler; the pop-up hides
    // when the focus leaves it.
    QTest::mouseClick(child<QPushButton>(&w, "Button1"), Qt::LeftButton);
    QCOMPARE(names(), (QStringList{"张三", "张四", "李四"}));
    QVERIFY(child<QFrame>(&w, "Panel2")->isVisible());
    // Moving the focus to the documents grid hides the panel.
    child<DataGrid>(&w, "dxDBGrid2")->view()->setFocus();
    QVERIFY(!child<QFrame>(&w, "Panel2")->isVisible());
    // "取消" hides it as well.
    typeInto(&w, "Edit1", QStringLiteral("李"));
    QTest::mouseClick(child<QPushButton>(&w, "Button3"), Qt::LeftButton);
    QVERIFY(!child<QFrame>(&w, "Panel2")->isVisible());
    // Cancel hides the panel without changing the member chosen earlier.
    QCOMPARE(w.staffId(), m_member);
}

void TestStaffManagementWindow::reprintOfTheMembersDocuments()
{
    // The program folder is prepared before any report is previewed.
    ProgramFolder(m_t->folder()).prepare();
    memberDocuments();
    StaffManagementWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // An empty list first.
    w.showDocument();
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("请选择业务员或记录为空！")});
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&w, "Edit1"));
    m_boxes->clear();

    w.chooseMember(m_member);
    DataGrid *docs = child<DataGrid>(&w, "dxDBGrid2");
    auto *model = static_cast<QueryModel *>(docs->model());
    const int receipt = model->findRow("id", "CJ260701010001");
    const int customerReceipt = model->findRow("id", "KF260701010001");
    // reprintForm gathers a row's header. The receipt gets the supplier's name and a payable of
    // 50; the customer voucher gets handler and partner names.
    ReprintForm form = w.reprintForm(receipt);
    QCOMPARE(form.partnerName.value_or(QString()), QStringLiteral("东方批发"));
    QVERIFY(form.payable && *form.payable == Money(50));
    form = w.reprintForm(customerReceipt);
    QCOMPARE(form.handlerName.value_or(QString()), QStringLiteral("张三"));
    QCOMPARE(form.partnerName.value_or(QString()), QStringLiteral("城东超市"));
    QVERIFY(!form.paid); // a voucher prints what it actually paid

    QTemporaryDir out;
    // Selects the row and registers a preview handler that saves a PDF and rejects. It then opens
    // the report through the N3 action or a double click and returns the PDF's text.
    auto printed = [&](int row, bool byMenu) {
        docs->selectSourceRow(row);
        const QString pdf = out.filePath(QString::number(row) + ".pdf");
        whenModal<ReportPreview>([pdf](ReportPreview *preview) {
            preview->savePdf(pdf);
            preview->reject();
        });
        if (byMenu)
            w.findChild<QAction *>(QStringLiteral("N3"))->trigger();
        else
            Q_EMIT docs->doubleClicked(row);
        return pdfText(pdf);
    };
    const QString receiptText = printed(receipt, true);
    // The supplier's card, read by the name in the row.
    QVERIFY2(receiptText.contains(QStringLiteral("王五")) && receiptText.contains(QStringLiteral("0571-5550")),
             qPrintable(receiptText));
    QVERIFY(receiptText.contains(QStringLiteral("禾风可乐")));
    // 伍拾元整 is the receipt's 50 written in capital numerals; 叁拾元整 below is the voucher's 30.
    QVERIFY(receiptText.contains(QStringLiteral("伍拾元整")));
    const QString voucherText = printed(customerReceipt, false);
    QVERIFY2(voucherText.contains(QStringLiteral("张三")) && voucherText.contains(QStringLiteral("叁拾元整")),
             qPrintable(voucherText));
    // Neither path raised a message box.
    QVERIFY(m_boxes->shown().isEmpty());
}

void TestStaffManagementWindow::remark()
{
    StaffManagementWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.chooseMember(m_member);
    // Leading and trailing spaces are dropped on save, and the other columns keep their values.
    child<QPlainTextEdit>(&w, "Memo1")->setPlainText(QStringLiteral("  负责华东区 "));
    QTest::mouseClick(child<QPushButton>(&w, "Button5"), Qt::LeftButton);
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("保存成功！")});
    QCOMPARE(queryRows(db(), "SELECT ygmc, zw, lxdh, lxdz, bz FROM ygxx WHERE id = ?", {m_member}),
             QStringList{"张三|采购员|0571-84|西湖路|负责华东区"});

    // A failed save says so and changes nothing.
    m_boxes->clear();
    // With UPDATE on ygxx forced to fail, the window reports 保存失败！ and the stored remark stays the
    // first one.
    forceFailure(db(), QStringLiteral("UPDATE"), QStringLiteral("ygxx"));
    child<QPlainTextEdit>(&w, "Memo1")->setPlainText(QStringLiteral("别的"));
    QTest::mouseClick(child<QPushButton>(&w, "Button5"), Qt::LeftButton);
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("保存失败！")});
    QCOMPARE(queryRows(db(), "SELECT bz FROM ygxx WHERE id = ?", {m_member}), QStringList{"负责华东区"});
}

void TestStaffManagementWindow::diary()
{
    StaffManagementWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.chooseMember(m_member);
    // Registers a dialog handler that checks the date defaults to today, sets the date and text
    // and saves with F2, then opens the dialog with Button6.
    auto add = [&](const QDate &date, const QString &text) {
        whenModal<StaffDiaryDialog>([&](StaffDiaryDialog *dlg) {
            QCOMPARE(dlg->windowTitle(), QStringLiteral("业务员日志"));
            QCOMPARE(child<DateEdit>(dlg, "DateTimePicker1")->date(), QDate::currentDate());
            child<DateEdit>(dlg, "DateTimePicker1")->setDate(date);
            child<QPlainTextEdit>(dlg, "Memo1")->setPlainText(text);
            pressIn(dlg, Qt::Key_F2);
        });
        QTest::mouseClick(child<QPushButton>(&w, "Button6"), Qt::LeftButton);
    };
    // An empty memo is refused and the dialog stays; F3 leaves it.
    whenModal<StaffDiaryDialog>([this](StaffDiaryDialog *dlg) {
        pressIn(dlg, Qt::Key_F2);
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("日志内容不能为空！")});
        QCOMPARE(QApplication::focusWidget(), child<QPlainTextEdit>(dlg, "Memo1"));
        QVERIFY(dlg->isVisible());
        pressIn(dlg, Qt::Key_F3);
    });
    QTest::mouseClick(child<QPushButton>(&w, "Button6"), Qt::LeftButton);
    // The refused and abandoned dialog wrote nothing to ywyrz.
    QCOMPARE(queryRows(db(), "SELECT count(*) FROM ywyrz"), QStringList{"0"});

    add(QDate(2026, 7, 1), QStringLiteral("拜访城东超市"));
    add(QDate(2026, 7, 3), QStringLiteral("电话回访，客户要求下周送货"));
    // Each entry stores its date, its text and the member's id.
    QCOMPARE(queryRows(db(), "SELECT rq, nr, ywy FROM ywyrz ORDER BY id"),
             (QStringList{QStringLiteral("2026-07-01|拜访城东超市|%1").arg(m_member),
                          QStringLiteral("2026-07-03|电话回访，客户要求下周送货|%1").arg(m_member)}));
    DataGrid *diary = child<DataGrid>(&w, "dxDBGrid4");
    // The grid lists the later date first. Selecting an entry shows its full text as the view's
    // tooltip.
    QCOMPARE(diary->cellText(0, diary->columnOf("rq")), QStringLiteral("2026-07-03"));
    diary->selectSourceRow(static_cast<QueryModel *>(diary->model())->findRow("rq", "2026-07-03"));
    QCOMPARE(diary->view()->toolTip(), QStringLiteral("电话回访，客户要求下周送货"));

    // "修改" opens on the entry's date and text.
    whenModal<StaffDiaryDialog>([](StaffDiaryDialog *dlg) {
        QCOMPARE(child<DateEdit>(dlg, "DateTimePicker1")->date(), QDate(2026, 7, 3));
        QCOMPARE(child<QPlainTextEdit>(dlg, "Memo1")->toPlainText(), QStringLiteral("电话回访，客户要求下周送货"));
        child<QPlainTextEdit>(dlg, "Memo1")->setPlainText(QStringLiteral("已送货"));
        pressIn(dlg, Qt::Key_F2);
    });
    // Button7 edits the selected entry, the 07-03 one.
    QTest::mouseClick(child<QPushButton>(&w, "Button7"), Qt::LeftButton);
    QCOMPARE(queryRows(db(), "SELECT nr FROM ywyrz WHERE rq = '2026-07-03'"), QStringList{"已送货"});

    // "删除" asks first, No as the default.
    m_boxes->clear();
    // No is answered first, so two entries remain. Then Yes deletes row 0, the 07-03 entry, and
    // leaves only the 07-01 one.
    m_boxes->answer(MessageRecorder::No);
    diary->selectSourceRow(0);
    QTest::mouseClick(child<QPushButton>(&w, "Button8"), Qt::LeftButton);
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("确认删除该日志信息吗?")});
    QCOMPARE(m_boxes->shown().first().title, QStringLiteral("系统信息"));
    QCOMPARE(m_boxes->shown().first().defaultButton, QMessageBox::No);
    QCOMPARE(queryRows(db(), "SELECT count(*) FROM ywyrz"), QStringList{"2"});
    m_boxes->answer(MessageRecorder::Yes);
    QTest::mouseClick(child<QPushButton>(&w, "Button8"), Qt::LeftButton);
    QCOMPARE(queryRows(db(), "SELECT nr FROM ywyrz"), QStringList{"拜访城东超市"});
    QCOMPARE(diary->rowCount(), 1);
}

void TestStaffManagementWindow::nothingSelected()
{
    StaffManagementWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    for (const char *button : {"Button5", "Button6", "Button7", "Button8"})
        QTest::mouseClick(child<QPushButton>(&w, button), Qt::LeftButton);
    // The comparison is exact: the fourth text, from Button8, ends with an ASCII exclamation mark,
    // while the first three end with a full-width one.
    QCOMPARE(m_boxes->texts(), (QStringList{"请先选择业务员！", "请先选择业务员！", "请先选择业务员！", "请先选择业务员!"}));
    // After the refusals the focus is back in the search field, and no diary row was written.
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&w, "Edit1"));
    QCOMPARE(queryRows(db(), "SELECT count(*) FROM ywyrz"), QStringList{"0"});
}

void TestStaffManagementWindow::rights()
{
    // "业务员管理" checks the staff list's own right.
    ctx().session().czyRights.qtcz = QStringLiteral("1110111111");
    StaffManagementWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // With the first rights string Button9 refuses and no StaffListWindow is created. With the
    // all-ones string the list opens as a modal and is rejected.
    QTest::mouseClick(child<QPushButton>(&w, "Button9"), Qt::LeftButton);
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("您没有权限！")});
    QVERIFY(!w.findChild<StaffListWindow *>());
    ctx().session().czyRights.qtcz = QStringLiteral("1111111111");
    bool listed = false;
    whenModal<StaffListWindow>([&listed](StaffListWindow *list) {
        listed = true;
        list->reject();
    });
    QTest::mouseClick(child<QPushButton>(&w, "Button9"), Qt::LeftButton);
    QVERIFY(listed);
    w.close();

    // The main window's entry.
    m_boxes->clear();
    // A bare QWidget is passed as the parent of the entry.
    QWidget main;
    ctx().session().czyRights.rcgl = QStringLiteral("110111");
    // runEntry returns false and shows the refusal while rcgl withholds the right. After the
    // change it returns true once the window has opened as a modal.
    QVERIFY(!runEntry(u"SpeedButton39", &main, ctx()));
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("您没有权限进行业务员管理！")});
    ctx().session().czyRights.rcgl = QStringLiteral("111111");
    bool opened = false;
    whenModal<StaffManagementWindow>([&opened](StaffManagementWindow *window) {
        opened = true;
        window->reject();
    });
    QVERIFY(runEntry(u"SpeedButton39", &main, ctx()));
    QVERIFY(opened);
}

QTEST_MAIN(TestStaffManagementWindow)
#include "tst_staffmanagementwindow.moc"

/*
 * Drives PurchaseReturnWindow and PurchaseReturnPicker as the operator does, then checks lines,
 * amounts, goods totals, message boxes and saved returns. init seeds each fresh TestDb with 东方批发
 * as the only default supplier, a default warehouse, and two staff, with 张三 set in the ini as the
 * return handler. It also adds goods A, B and C, of which only A has a goods total of 10 and a
 * warehouse stock row, and sets the company name. A return in progress is set up with
 * stagePendingReturn, which commits lines under the operator's next CT number. A window prepared
 * afterwards opens on those lines, and a close answered No discards them and restores the goods
 * totals. saveDiscountedReceipt saves a receipt through ReceiptSave for the whole-receipt test.
 */
#include "app/common/choicefield.h"
#include "app/common/datagrid.h"
#include "app/common/dateedit.h"
#include "app/common/numberedit.h"
#include "app/common/popupnotice.h"
#include "app/documents/goodsitemdialog.h"
#include "app/purchase/returnpicker.h"
#include "app/purchase/returnwindow.h"
#include "app/shell/mainentries.h"
#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/numbering.h"
#include "engine/documents/pendinglines.h"
#include "engine/purchase/receiptsave.h"
#include "engine/purchase/returnsave.h"
#include "testdb.h"
#include "windowtest.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QToolButton>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

Money money(Database &db, const QString &sql, const QVariantList &params = {})
{
    // Reads one scalar as Money; total uses it for spxx.kc.
    return Money::fromVariant(db.scalar(sql, params));
}

Quantity total(Database &db, const char *goods)
{
    return money(db, QStringLiteral("SELECT kc FROM spxx WHERE id = ?"), {QString::fromLatin1(goods)});
}

// Confirms the item dialog with a quantity.
void answerItemDialog(const QString &quantity)
{
    // This only arranges the handler, so it is called before the key press or call that opens the
    // dialog.
    whenModal<GoodsItemDialog>([quantity](GoodsItemDialog *dlg) {
        child<QLineEdit>(dlg, "Edit2")->setText(quantity);
        dlg->confirm();
    });
}

} // namespace

// The purchase return window and its picker, driven as the operator does:
// the preparation, the goods totals as lines come and go, the close and
// save questions, a whole receipt's amounts, the supplier-history rule of
// the picker, the main window's entry and the printout.
class TestPurchaseReturnWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void opensPreparedForToday();
    void linesMoveTheGoodsTotal();
    void declinedSaveAtCloseKeepsTheLines();
    void closingFromTheHistoryAsksOnTheEntryPage_data();
    void closingFromTheHistoryAsksOnTheEntryPage();
    void wholeReceiptKeepsItsAmountUntilALineChanges();
    void pickerRefusesGoodsNeverHandled();
    void pickerKeepsToItsOwnKind();
    void rightGuardsEnteringButNotClearing();
    void mainEntryOpensTheReturn();
    void printoutHoldsTheReturn();

private:
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    // A receipt of the supplier saved through the engine (A 10 @ 5, B 4 @
    // 7.5), paid 70 with the rest as a discount.
    QString saveDiscountedReceipt();
    // Stages (goods, price, quantity) lines as admin under the operator's next CT number and
    // commits them. This leaves a return in progress for the next window to open on.
    void stagePendingReturn(const QList<std::tuple<QString, Money, Quantity>> &lines);

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_boxes;
    // Ids set by init; m_staff is 张三.
    qint64 m_supplier = 0;
    int m_warehouse = 0;
    qint64 m_staff = 0;
};

void TestPurchaseReturnWindow::initTestCase() { PopupNotice::setTiming(1, 1, 1); }

void TestPurchaseReturnWindow::init()
{
    m_t = std::make_unique<TestDb>();
    m_boxes = std::make_unique<MessageRecorder>();
    // The shop's own default supplier in place of the general one.
    db().exec(QStringLiteral("UPDATE ghsxx SET mrghs = ?"), {false});
    m_supplier = db().insert(QStringLiteral("INSERT INTO ghsxx (ghsmc, jm, lxr, lxdh, mrghs) VALUES (?, ?, ?, ?, ?)"),
                             {QStringLiteral("东方批发"), QStringLiteral("DFPF"), QStringLiteral("王五"),
                              QStringLiteral("0571-12345"), true});
    // mrck marks this warehouse as the default one.
    m_warehouse = int(db().insert(QStringLiteral("INSERT INTO ckxx (ckmc, mrck) VALUES (?, ?)"), {QStringLiteral("一号仓"), true}));
    // 李四 is inserted first, with cgs 5; the window still opens with 张三, taken from the ini entry
    // below.
    db().insert(QStringLiteral("INSERT INTO ygxx (ygmc, cgs) VALUES (?, ?)"), {QStringLiteral("李四"), 5});
    m_staff = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc, cgs) VALUES (?, ?)"), {QStringLiteral("张三"), 0});
    ctx().ini().setValue(QStringLiteral("cgth/jbr_id"), QString::number(m_staff));
    // A: total 10 at price 5, plus a warehouse stock row of 10 at cost 5. B and C start with
    // Money() and no stock row.
    db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, jm, dw, kc, jj) VALUES (?, ?, ?, ?, ?, ?)"),
              {QStringLiteral("A"), QStringLiteral("可乐"), QStringLiteral("KL"), QStringLiteral("瓶"), Money(10), Money(5)});
    db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, jm, dw, kc, jj) VALUES (?, ?, ?, ?, ?, ?)"),
              {QStringLiteral("B"), QStringLiteral("青柠"), QStringLiteral("QN"), QStringLiteral("瓶"), Money(), Money(7)});
    db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, jm, dw, kc, jj) VALUES (?, ?, ?, ?, ?, ?)"),
              {QStringLiteral("C"), QStringLiteral("甜橙"), QStringLiteral("TC"), QStringLiteral("瓶"), Money(), Money(3)});
    db().exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj) VALUES (?, ?, ?, ?)"), {QStringLiteral("A"), m_warehouse, Money(10), Money(5)});
    db().exec(QStringLiteral("UPDATE gsxx SET gsmc = ?"), {QStringLiteral("岚川商店")});
}

void TestPurchaseReturnWindow::cleanup()
{
    if (QWidget *w = QApplication::activeModalWidget())
        w->close();
    m_boxes.reset();
    m_t.reset();
}

QString TestPurchaseReturnWindow::saveDiscountedReceipt()
{
    // Receipts are numbered under CJ, just as returns are under CT.
    const QString number = DocumentNumbering::next(db(), NumberKind::CJ, QDate::currentDate(), ctx().session().czyCode);
    ItemStaging staging(db(), QStringLiteral("admin"), DocumentKind::PurchaseReceipt);
    // A 10 × 5 = 50 and B 4 × 7.5 = 30 make the payable 80.
    staging.stage(StagedItem::priced(QStringLiteral("A"), Money(5), Money(10)));
    staging.stage(StagedItem::priced(QStringLiteral("B"), Money::of("7.5"), Money(4)));
    PurchaseReceipt r;
    r.number = number;
    r.lineIds = staging.commitTo(number);
    r.supplierName = QStringLiteral("东方批发");
    r.warehouseName = QStringLiteral("一号仓");
    r.warehouseId = m_warehouse;
    r.handlerName = QStringLiteral("张三");
    r.handlerId = m_staff;
    r.date = QDate::currentDate();
    r.payable = Money(80);
    r.paid = Money(70);
    SaveQuestions questions;
    // Paid 70 of 80, and the shortfall of 10 is answered as a discount.
    questions.shortPayment = [](Money) { return ShortPayment::Discount; };
    return ReceiptSave::save(db(), ctx().session(), r, questions).number;
}

void TestPurchaseReturnWindow::stagePendingReturn(const QList<std::tuple<QString, Money, Quantity>> &lines)
{
    const QString number = DocumentNumbering::next(db(), NumberKind::CT, QDate::currentDate(), ctx().session().czyCode);
    ItemStaging staging(db(), QStringLiteral("admin"), DocumentKind::PurchaseReturn);
    // The tuple's order is goods, price, quantity, as StagedItem::priced takes them.
    for (const auto &[goods, price, quantity] : lines)
        staging.stage(StagedItem::priced(goods, price, quantity));
    staging.commitTo(number);
}

void TestPurchaseReturnWindow::opensPreparedForToday()
{
    PurchaseReturnWindow w(ctx());
    w.prepare();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("采购退货"));
    // The number carries today's date as yyMMdd.
    QCOMPARE(child<QLabel>(&w, "Label5")->text(),
             QStringLiteral("CT") + QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral("010001"));
    // The header opens on the default supplier and warehouse, the handler from the ini, and 现金 as
    // the account.
    QCOMPARE(child<QLineEdit>(&w, "Edit2")->text(), QStringLiteral("东方批发"));
    QCOMPARE(w.partnerId(), m_supplier);
    QCOMPARE(child<ChoiceField>(&w, "Edit3")->text(), QStringLiteral("一号仓"));
    QCOMPARE(w.warehouseId(), m_warehouse);
    QCOMPARE(child<ChoiceField>(&w, "Edit5")->text(), QStringLiteral("张三"));
    QCOMPARE(w.handlerId(), m_staff);
    QCOMPARE(w.paymentAccount(), QStringLiteral("现金"));
    QVERIFY(child<MoneyEdit>(&w, "dxCurrencyEdit1")->isReadOnly());
    // The line buttons stay hidden while the return has no lines; Button4 shows once a line is in.
    for (const char *name : {"Button4", "Button5", "Button6", "Button8"})
        QVERIFY(!child<QPushButton>(&w, name)->isVisible());
    QVERIFY(child<QPushButton>(&w, "Button11")->isEnabled());
    QVERIFY(!w.openedFromRunningAccount() && !w.openedFromQuery());
    w.close();
    // Closing an empty return asks nothing.
    QVERIFY(m_boxes->shown().isEmpty());
}

void TestPurchaseReturnWindow::linesMoveTheGoodsTotal()
{
    PurchaseReturnWindow w(ctx());
    w.prepare();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));

    // A 2 through the picker: the goods total falls by 2. The supplier has
    // no receipt yet, so the first list is empty; a search finds the goods
    // and Enter offers its single match.
    whenModal<PurchaseReturnPicker>([](PurchaseReturnPicker *picker) {
        QCOMPARE(child<DataGrid>(picker, "dxDBGrid1")->rowCount(), 0);
        // KL is A's jm, and the item dialog is arranged before Enter offers the match.
        typeInto(picker, "Edit1", QStringLiteral("KL"));
        answerItemDialog(QStringLiteral("2"));
        QTest::keyClick(child<QLineEdit>(picker, "Edit1"), Qt::Key_Return);
        QCOMPARE(child<DataGrid>(picker, "dxDBGrid2")->footerValue(QStringLiteral("sl")), Money(2));
        // The picker is reactivated so that F5 reaches it and confirms.
        QVERIFY(activate(picker));
        pressIn(picker, Qt::Key_F5);
    });
    // F2 opens the picker, whose handler was arranged above.
    pressIn(&w, Qt::Key_F2);
    QVERIFY(activate(&w));
    QCOMPARE(w.lineCount(), 1);
    // A falls from 10 to 8, and due and refund are 2 × 5 = 10.
    QCOMPARE(total(db(), "A"), Money(8));
    QCOMPARE(w.due(), Money(10));
    QCOMPARE(w.refund(), Money(10));
    QVERIFY(child<QPushButton>(&w, "Button4")->isVisible());

    // Edited to 3: one more goes.
    child<DataGrid>(&w, "DBGridEh1")->selectSourceRow(0);
    // F3 edits the selected line to 3: A falls to 7, and the due becomes 15.
    answerItemDialog(QStringLiteral("3"));
    pressIn(&w, Qt::Key_F3);
    QVERIFY(activate(&w));
    QCOMPARE(total(db(), "A"), Money(7));
    QCOMPARE(w.due(), Money(15));

    // Closed with No: the total is back and the lines are gone.
    m_boxes->answerNext(QMessageBox::No);
    // F6 closes the window and asks the save question, which is answered No.
    pressIn(&w, Qt::Key_F6);
    QCOMPARE(m_boxes->shown().last().text, QStringLiteral("当前单据还未保存是否保存?"));
    QVERIFY(!w.isVisible());
    QCOMPARE(total(db(), "A"), Money(10));
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM thsp")).toInt(), 0);
}

void TestPurchaseReturnWindow::declinedSaveAtCloseKeepsTheLines()
{
    // A 2 × 5 is pending before the window opens, and the window picks it up.
    stagePendingReturn({{QStringLiteral("A"), Money(5), Money(2)}});
    PurchaseReturnWindow w(ctx());
    w.prepare();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.lineCount(), 1);
    // Yes to the close question leads on to the save, and No to its confirmation stops the save.
    m_boxes->answerNext(QMessageBox::Yes); // the close question
    m_boxes->answer(MessageRecorder::No);  // the save's confirmation
    w.close();
    // The window stays open, the line is kept, A is still 8, nothing is saved, and the due stays
    // at 10.
    QVERIFY(w.isVisible());
    QCOMPARE(m_boxes->shown().last().kind, Messages::Shown::ConfirmSave);
    QCOMPARE(w.lineCount(), 1);
    QCOMPARE(total(db(), "A"), Money(8));
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM thd")).toInt(), 0);
    QCOMPARE(w.due(), Money(10));
    // The final close is answered No, which discards the pending line.
    m_boxes->answer(MessageRecorder::Yes);
    m_boxes->answerNext(QMessageBox::No);
    w.close();
}

void TestPurchaseReturnWindow::closingFromTheHistoryAsksOnTheEntryPage_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<QString>("message");
    // Cancel keeps everything as it was; Yes with an empty supplier fails the supplier check.
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << QStringLiteral("东方批发") << QString();
    QTest::newRow("yes, no supplier") << int(QMessageBox::Yes) << QString() << QStringLiteral("供货商名称不能为空！");
}

// "退出" of the history page closes a return with lines as the entry page
// does: the question is asked over the entry page, and a save refused by a
// check leaves the focus on the field to correct.
void TestPurchaseReturnWindow::closingFromTheHistoryAsksOnTheEntryPage()
{
    QFETCH(int, answer);
    QFETCH(QString, supplier);
    QFETCH(QString, message);
    stagePendingReturn({{QStringLiteral("A"), Money(5), Money(2)}});
    PurchaseReturnWindow w(ctx());
    w.prepare();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The supplier text of the row, left empty for the failing save.
    child<QLineEdit>(&w, "Edit2")->setText(supplier);
    w.showHistory(true);
    QVERIFY(w.isHistoryShown());

    m_boxes->answerNext(QMessageBox::StandardButton(answer));
    // 退出 on the history page.
    QTest::mouseClick(child<QToolButton>(&w, "SpeedButton3"), Qt::LeftButton);
    // The window stays open, the entry page is back, and the close question was asked.
    QVERIFY(w.isVisible());
    QVERIFY(!w.isHistoryShown());
    QCOMPARE(m_boxes->shown().first().text, QStringLiteral("当前单据还未保存是否保存?"));
    QCOMPARE(w.lineCount(), 1);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM thd")).toInt(), 0);
    // A save refused by its check shows its message and puts the focus on the supplier field.
    if (!message.isEmpty()) {
        QCOMPARE(m_boxes->shown().last().text, message);
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&w, "Edit2"));
    }
    // Closing with No discards the line, and A is back to 10.
    m_boxes->answerNext(QMessageBox::No);
    w.close();
    QCOMPARE(total(db(), "A"), Money(10));
}

void TestPurchaseReturnWindow::wholeReceiptKeepsItsAmountUntilALineChanges()
{
    const QString r1 = saveDiscountedReceipt();
    PurchaseReturnWindow w(ctx());
    w.prepare();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The whole of R1 goes back in one step.
    QVERIFY(w.returnWholeDocument(r1));
    QCOMPARE(w.lineCount(), 2);
    // Due and refund are 70, the amount R1 was paid, not its 80 payable.
    QCOMPARE(w.due(), Money(70));
    QCOMPARE(w.refund(), Money(70));

    // A new date moves the lines and keeps the amounts.
    child<ChoiceField>(&w, "Edit4")->setFocus();
    // A date of yesterday gives a number carrying that date.
    child<DateEdit>(&w, "DateTimePicker1")->setDate(QDate::currentDate().addDays(-1));
    QVERIFY(w.number().contains(QDate::currentDate().addDays(-1).toString(QStringLiteral("yyMMdd"))));
    QCOMPARE(w.lineCount(), 2);
    QCOMPARE(w.due(), Money(70));
    QCOMPARE(w.refund(), Money(70));

    // Removing line B is a change of the lines: both amounts become their sum.
    child<DataGrid>(&w, "DBGridEh1")->selectSourceRow(1);
    m_boxes->answerNext(QMessageBox::Yes);
    w.deleteLine();
    QCOMPARE(w.lineCount(), 1);
    QCOMPARE(w.due(), Money(50));
    QCOMPARE(w.refund(), Money(50));

    // A second whole receipt into a return with lines is refused.
    QVERIFY(!w.returnWholeDocument(r1));
    QCOMPARE(m_boxes->shown().last().text, QStringLiteral("请先保存本次的退货单据!"));
    QCOMPARE(m_boxes->shown().last().title, QStringLiteral("系统提示"));
    m_boxes->answerNext(QMessageBox::No);
    w.close();
}

void TestPurchaseReturnWindow::pickerRefusesGoodsNeverHandled()
{
    // The picker's refusal below is checked with xtcs.ct set.
    db().exec(QStringLiteral("UPDATE xtcs SET ct = ?"), {true});
    // B went back to the supplier once without a receipt.
    stagePendingReturn({{QStringLiteral("B"), Money(7), Money(1)}});
    PurchaseReturn earlier;
    // No return has been saved since the staging, so next gives the number the lines were
    // committed under, and PendingLines finds them there.
    earlier.number = DocumentNumbering::next(db(), NumberKind::CT, QDate::currentDate(), ctx().session().czyCode);
    for (const PendingLine &l : PendingLines(db(), DocumentKind::PurchaseReturn, QStringLiteral("admin")).lines(earlier.number))
        earlier.lineIds << l.id;
    earlier.supplierName = QStringLiteral("东方批发");
    earlier.warehouseName = QStringLiteral("一号仓");
    earlier.warehouseId = m_warehouse;
    earlier.handlerName = QStringLiteral("张三");
    earlier.handlerId = m_staff;
    earlier.date = QDate::currentDate();
    earlier.due = Money(7);
    // Saved with empty questions, and the save reports Saved.
    QCOMPARE(ReturnSave::save(db(), ctx().session(), earlier, {}).outcome, ReturnSaveResult::Saved);

    // After the save, next gives a new number for the picker's return.
    const QString number = DocumentNumbering::next(db(), NumberKind::CT, QDate::currentDate(), ctx().session().czyCode);
    PurchaseReturnPicker picker(ctx());
    picker.setReturn(number, m_supplier);
    picker.show();
    QVERIFY(QTest::qWaitForWindowActive(&picker));
    // C has never gone to or from this supplier, so it is refused and its total is untouched.
    QVERIFY(!picker.stage(QStringLiteral("C")));
    QCOMPARE(m_boxes->texts().last(), QStringLiteral("没有从该供货商采购过本商品，不能退货！"));
    QCOMPARE(total(db(), "C"), Money());
    // B is accepted because it went back to this supplier before; the item dialog is arranged
    // first.
    answerItemDialog(QStringLiteral("1"));
    QVERIFY(picker.stage(QStringLiteral("B")));
    QCOMPARE(picker.stagedCount(), 1);
    m_boxes->answerNext(QMessageBox::No);
    picker.close();
}

void TestPurchaseReturnWindow::pickerKeepsToItsOwnKind()
{
    // A receipt-kind line of B is staged but not committed.
    ItemStaging(db(), QStringLiteral("admin"), DocumentKind::PurchaseReceipt)
        .stage(StagedItem::priced(QStringLiteral("B"), Money(7), Money(3)));
    const QString number = DocumentNumbering::next(db(), NumberKind::CT, QDate::currentDate(), ctx().session().czyCode);
    PurchaseReturnPicker picker(ctx());
    picker.setReturn(number, m_supplier);
    picker.show();
    QVERIFY(QTest::qWaitForWindowActive(&picker));
    // The picker's staged list ignores the receipt's line.
    QCOMPARE(child<DataGrid>(&picker, "dxDBGrid2")->rowCount(), 0);
    answerItemDialog(QStringLiteral("2"));
    QVERIFY(picker.stage(QStringLiteral("A")));
    picker.confirm();
    QVERIFY(picker.confirmed());
    // One return line is saved under the number.
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM thsp WHERE thid = ?"), {number}).toInt(), 1);
    // B's receipt staging stays in tempspxf as CJ, and B's total of 3 comes from it.
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM tempspxf WHERE djlx = 'CJ' AND spid = 'B'")).toInt(), 1);
    QCOMPARE(total(db(), "B"), Money(3));
}

void TestPurchaseReturnWindow::rightGuardsEnteringButNotClearing()
{
    stagePendingReturn({{QStringLiteral("A"), Money(5), Money(2)}});
    // With this rights string, entering return lines is refused.
    ctx().session().czyRights.cggl = QStringLiteral("10111");
    PurchaseReturnWindow w(ctx());
    w.prepare();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // F2, F3 and F5 each show the refusal exactly once.
    for (int key : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F5}) {
        m_boxes->clear();
        QTest::keyClick(&w, Qt::Key(key));
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("您没有权限进行采购退货！")});
    }
    // Nothing is saved.
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM thd")).toInt(), 0);
    // Removing the lines stays allowed.
    m_boxes->answerNext(QMessageBox::No);
    w.close();
    QVERIFY(!w.isVisible());
    // Closing with No removes the pending line, and A is back to 10.
    QCOMPARE(total(db(), "A"), Money(10));
}

void TestPurchaseReturnWindow::mainEntryOpensTheReturn()
{
    // The main window's entry for the purchase return.
    const MainEntry *entry = mainEntry(u"SpeedButton15");
    QVERIFY(entry && entry->open);
    QString caption;
    whenModal<PurchaseReturnWindow>([&caption](PurchaseReturnWindow *w) {
        caption = w->windowTitle();
        w->close();
    });
    QVERIFY(runEntry(*entry, nullptr, ctx()));
    QCOMPARE(caption, QStringLiteral("采购退货"));
}

void TestPurchaseReturnWindow::printoutHoldsTheReturn()
{
    // This suite's init leaves the program folder unprepared, so the printout test prepares it.
    ProgramFolder(m_t->folder()).prepare();
    // One line of A, 2 × 5 = 10, which the window opens on.
    stagePendingReturn({{QStringLiteral("A"), Money(5), Money(2)}});
    PurchaseReturnWindow w(ctx());
    w.prepare();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const std::optional<report::Report> report = w.printout();
    QVERIFY(report);
    const QString pdf = QDir(m_t->folder()).filePath(QStringLiteral("return.pdf"));
    QVERIFY(report->writePdf(pdf));
    const QString text = pdfText(pdf);
    // The supplier, the goods name, the price and the return's number all appear in the PDF.
    for (const QString &expected : {QStringLiteral("东方批发"), QStringLiteral("可乐"), QStringLiteral("5.00"), w.number()})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in:\n") + text));
    // The amount due back and the refund print positive, the line's amount too.
    QCOMPARE(text.count(QStringLiteral("10.00")), 4); // line amount, its sum, due back, refund
    // No amount prints negative.
    QVERIFY2(!text.contains(QStringLiteral("-10.00")), qPrintable(text));
    m_boxes->answerNext(QMessageBox::No);
    w.close();
}

QTEST_MAIN(TestPurchaseReturnWindow)
#include "tst_purchasereturnwindow.moc"

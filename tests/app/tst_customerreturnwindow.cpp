/*
 * Exercises CustomerReturnWindow and CustomerReturnPicker on a new TestDb holding two customers,
 * one warehouse, one handler and two goods: G with a total of 16 and H with none. The helpers in
 * the anonymous namespace read single values: money wraps a scalar as Money, total reads a goods
 * total and rows counts a table. Data that must exist before the window opens, either lines
 * already committed under today's return number or saved sales to return, is written through the
 * engine's numbering, staging and sale-saving classes, so the window finds it as the program
 * would. Each test then drives the window with keys, buttons and modal callbacks and follows the
 * goods totals, the amounts and the saved rows.
 */
#include "app/common/choicefield.h"
#include "app/common/datagrid.h"
#include "app/common/numberedit.h"
#include "app/common/popupnotice.h"
#include "app/documents/goodsitemdialog.h"
#include "app/sales/customerreturnpicker.h"
#include "app/sales/customerreturnwindow.h"
#include "app/shell/mainentries.h"
#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/numbering.h"
#include "engine/sales/salelines.h"
#include "engine/sales/salesave.h"
#include "pickerdriving.h"
#include "testdb.h"
#include "windowtest.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

Money money(Database &db, const QString &sql, const QVariantList &params = {})
{
    // Takes the first value the query returns and reads it as Money.
    return Money::fromVariant(db.scalar(sql, params));
}

Quantity total(Database &db, const char *goods)
{
    // Reads the kc of goods `goods` from spxx; the tests follow it to see how staging, deleting
    // and closing move a goods total.
    return money(db, QStringLiteral("SELECT kc FROM spxx WHERE id = ?"), {QString::fromLatin1(goods)});
}

int rows(Database &db, const char *table)
{
    // The table name is appended to the SQL text, so only the fixed names in this file are passed.
    return db.scalar(QStringLiteral("SELECT count(*) FROM ") + QString::fromLatin1(table)).toInt();
}

} // namespace

// The customer return window and its picker, driven as the operator does:
// lines left under the number, the goods totals as lines come and go, the
// save with F5 and what it writes, the refusals, the right that guards
// entering but not clearing, the close question, the customer the picker
// works for and its `xtcs.xt` rule, and the main window's entry.
class TestCustomerReturnWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void opensWithTheLinesLeftUnderItsNumber();
    void pickAndSaveWithF2AndF5();
    void wholeSaleComesBackWithItsAmounts();
    void deletingTheOnlyLineHidesTheButtons();
    void unknownCustomerIsRefused();
    void rightGuardsEnteringButNotClearing();
    void declinedSaveAtCloseKeepsTheLines();
    void pickerWorksForTheCustomerShown();
    void pickerStagingMovesTheTotals();
    void mainEntryOpensTheReturn();
    void printoutHoldsTheReturn();

private:
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    // Lines staged and committed under today's number before the window opens.
    void pendingLines(const QList<std::pair<QString, Quantity>> &lines);
    // A sale of `goods` to `customer`, saved through the engine.
    void saveSale(qint64 customer, const QString &goods, Quantity quantity);
    std::unique_ptr<CustomerReturnWindow> openWindow();

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_boxes;
    qint64 m_customer = 0;
    qint64 m_other = 0;
    int m_warehouse = 0;
    qint64 m_staff = 0;
};

// Runs once before every test, so every popup notice shown in this run uses the 1, 1, 1 timing.
void TestCustomerReturnWindow::initTestCase() { PopupNotice::setTiming(1, 1, 1); }

void TestCustomerReturnWindow::init()
{
    m_t = std::make_unique<TestDb>();
    m_boxes = std::make_unique<MessageRecorder>();
    // The shop's own default customer in place of the general one.
    db().exec(QStringLiteral("UPDATE khxx SET mrkh = ?"), {false});
    m_customer = db().insert(QStringLiteral("INSERT INTO khxx (khmc, jm, mrkh) VALUES (?, ?, ?)"),
                             {QStringLiteral("城东超市"), QStringLiteral("CDCS"), true});
    m_other = db().insert(QStringLiteral("INSERT INTO khxx (khmc, jm) VALUES (?, ?)"),
                          {QStringLiteral("西街便利"), QStringLiteral("XJBL")});
    // The default warehouse, also named by each saved sale.
    m_warehouse = int(db().insert(QStringLiteral("INSERT INTO ckxx (ckmc, mrck) VALUES (?, ?)"), {QStringLiteral("一号仓"), true}));
    m_staff = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc, xss) VALUES (?, ?)"), {QStringLiteral("李四"), 0});
    // The handler remembered under the section xsth, so the window's handler field opens with 李四.
    ctx().ini().setValue(QStringLiteral("xsth/jbr_id"), QString::number(m_staff));
    db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, jm, dw, kc, jj, sj) VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {QStringLiteral("G"), QStringLiteral("纯牛奶"), QStringLiteral("CNN"), QStringLiteral("箱"), Money(16), Money(6), Money(10)});
    db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, jm, dw, kc, jj, sj) VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {QStringLiteral("H"), QStringLiteral("酸奶"), QStringLiteral("SN"), QStringLiteral("盒"), Money(0), Money(6), Money(10)});
    // The warehouse row for G: sale and return move its sl, 16 less 4 sold plus 2 returned gives
    // 14 in the save test.
    db().exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj, xssl) VALUES ('G', ?, 16, 5, 4)"), {m_warehouse});
}

void TestCustomerReturnWindow::cleanup()
{
    // Closes a modal window a failed test left open, so the next test is not blocked by it.
    if (QWidget *w = QApplication::activeModalWidget())
        w->close();
    m_boxes.reset();
    m_t.reset();
}

void TestCustomerReturnWindow::pendingLines(const QList<std::pair<QString, Quantity>> &lines)
{
    // The next XT number for today; the window opens on the same number, which is why it finds
    // these lines and shows the number ending in 010001.
    const QString number = DocumentNumbering::next(db(), NumberKind::XT, QDate::currentDate(), ctx().session().czyCode);
    ItemStaging staging(db(), QStringLiteral("admin"), DocumentKind::CustomerReturn);
    for (const auto &[goods, quantity] : lines)
        staging.stage(StagedItem::priced(goods, Money(10), quantity));
    staging.commitTo(number);
}

void TestCustomerReturnWindow::saveSale(qint64 customer, const QString &goods, Quantity quantity)
{
    const QString number = DocumentNumbering::next(db(), NumberKind::XS, QDate::currentDate(), ctx().session().czyCode);
    ItemStaging staging(db(), QStringLiteral("admin"), DocumentKind::Sale);
    staging.stage(SaleLines::picked(goods, Money(10), Money(1), quantity));
    Sale s;
    s.number = number;
    s.lineIds = staging.commitTo(number);
    s.partnerName = db().scalar(QStringLiteral("SELECT khmc FROM khxx WHERE id = ?"), {customer}).toString();
    s.warehouseName = QStringLiteral("一号仓");
    s.warehouseId = m_warehouse;
    s.handlerName = QStringLiteral("李四");
    s.handlerId = m_staff;
    s.date = QDate::currentDate();
    // Payable is quantity × 10 and paid in full, so a sale of 4 is 40.
    s.payable = quantity * Money(10);
    s.paid = s.payable;
    QCOMPARE(SaleSave::save(db(), ctx().session(), s, {}).outcome, SaveResult::Saved);
}

std::unique_ptr<CustomerReturnWindow> TestCustomerReturnWindow::openWindow()
{
    auto w = std::make_unique<CustomerReturnWindow>(ctx());
    w->prepare();
    w->show();
    // qFatal ends the whole run, since no check on a window that never became active would mean
    // anything.
    if (!QTest::qWaitForWindowActive(w.get()))
        qFatal("the return window never became active");
    return w;
}

void TestCustomerReturnWindow::opensWithTheLinesLeftUnderItsNumber()
{
    // Two committed lines open as two window lines; due and refund are both 30.
    pendingLines({{QStringLiteral("G"), 2}, {QStringLiteral("H"), 1}});
    const auto w = openWindow();
    QCOMPARE(w->windowTitle(), QStringLiteral("顾客退货"));
    QCOMPARE(CustomerReturnWindow::current(), w.get());
    QCOMPARE(child<QLabel>(w.get(), "Label5")->text(),
             QStringLiteral("XT") + QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral("010001"));
    QCOMPARE(child<QLineEdit>(w.get(), "Edit2")->text(), QStringLiteral("城东超市"));
    QCOMPARE(child<ChoiceField>(w.get(), "Edit5")->text(), QStringLiteral("李四"));
    QCOMPARE(w->paymentAccount(), QStringLiteral("现金"));
    QCOMPARE(w->lineCount(), 2);
    QCOMPARE(w->due(), Money(30));
    QCOMPARE(w->refund(), Money(30));
    QVERIFY(child<MoneyEdit>(w.get(), "dxCurrencyEdit1")->isReadOnly());
    // Buttons 4 to 6 stay hidden on opening even though lines were found; Button11 is shown and
    // enabled.
    for (const char *name : {"Button4", "Button5", "Button6"})
        QVERIFY(!child<QPushButton>(w.get(), name)->isVisible());
    QVERIFY(child<QPushButton>(w.get(), "Button11")->isVisible());
    QVERIFY(child<QPushButton>(w.get(), "Button11")->isEnabled());
    QVERIFY(!w->openedFromRunningAccount() && !w->openedFromQuery());
    // Closing asks once whether to save, answered No.
    m_boxes->answerNext(QMessageBox::No);
    w->close();
    QVERIFY(m_boxes->shown().size() == 1);
}

void TestCustomerReturnWindow::pickAndSaveWithF2AndF5()
{
    // The sale of 4 lowers G from 16 to 12; the picker's first list then has this one goods.
    saveSale(m_customer, QStringLiteral("G"), 4);
    QCOMPARE(total(db(), "G"), Money(12));
    const auto w = openWindow();
    // The first list holds the goods the customer bought; Enter on its
    // single match takes G at 2.
    whenModal<CustomerReturnPicker>([](CustomerReturnPicker *picker) {
        QCOMPARE(child<DataGrid>(picker, "dxDBGrid1")->rowCount(), 1);
        typeInto(picker, "Edit1", QStringLiteral("CNN"));
        // Prepares the answer for the quantity dialog that Enter on the match opens.
        answerItemDialog(QStringLiteral("2"));
        QTest::keyClick(child<QLineEdit>(picker, "Edit1"), Qt::Key_Return);
        QCOMPARE(child<DataGrid>(picker, "dxDBGrid2")->footerValue(QStringLiteral("sl")), Money(2));
        QVERIFY(activate(picker));
        // F5 in the picker confirms its staged rows into the window.
        pressIn(picker, Qt::Key_F5);
    });
    // F2 opens the picker; its callback is registered first because the picker is modal.
    pressIn(w.get(), Qt::Key_F2);
    QVERIFY(activate(w.get()));
    QCOMPARE(w->lineCount(), 1);
    QCOMPARE(total(db(), "G"), Money(14)); // raised at once
    // 2 × 10 = 20 due, refunded in full.
    QCOMPARE(w->due(), Money(20));
    QCOMPARE(w->refund(), Money(20));
    QVERIFY(child<QPushButton>(w.get(), "Button4")->isVisible());

    const QString number = w->number();
    // F5 saves after a confirmation of kind ConfirmSave, answered by the recorder.
    pressIn(w.get(), Qt::Key_F5);
    QCOMPARE(m_boxes->shown().last().kind, Messages::Shown::ConfirmSave);
    // The return is stored with a negative amount: 2 × 10 gives -20.
    QCOMPARE(db().scalar(QStringLiteral("SELECT yfje FROM xsthd WHERE id = ?"), {number}).toInt(), -20);
    QCOMPARE(money(db(), QStringLiteral("SELECT sl FROM kc WHERE spid = 'G'")), Money(14));
    // The cash and bank entry for the return number is -20 as well.
    QCOMPARE(money(db(), QStringLiteral("SELECT je FROM xjyh WHERE did = ?"), {number}), Money(-20));
    // The save leaves the goods total as staging already raised it, 14.
    QCOMPARE(total(db(), "G"), Money(14));
    // The window is reset on the next number.
    QCOMPARE(w->lineCount(), 0);
    QVERIFY(w->number() != number);
    QCOMPARE(w->due(), Money());
}

void TestCustomerReturnWindow::wholeSaleComesBackWithItsAmounts()
{
    // The sale goes to m_other, not the default customer, so filling from it must switch the
    // partner.
    saveSale(m_other, QStringLiteral("G"), 4);
    const QString sale = db().scalar(QStringLiteral("SELECT id FROM lsxsd")).toString();
    const auto w = openWindow();
    // Filling from the sale takes its customer and its whole line: 4 × 10 = 40 due and refunded,
    // and G goes back from 12 to 16.
    QVERIFY(w->returnWholeDocument(sale));
    QCOMPARE(child<QLineEdit>(w.get(), "Edit2")->text(), QStringLiteral("西街便利"));
    QCOMPARE(w->partnerId(), m_other);
    QCOMPARE(w->lineCount(), 1);
    QCOMPARE(w->due(), Money(40));
    QCOMPARE(w->refund(), Money(40));
    QCOMPARE(total(db(), "G"), Money(16));
    QVERIFY(child<QPushButton>(w.get(), "Button6")->isVisible());
    // A second fill into the return with lines is refused.
    QVERIFY(!w->returnWholeDocument(sale));
    QCOMPARE(m_boxes->shown().last().text, QStringLiteral("请先保存本次的退货单据!"));
    QCOMPARE(m_boxes->shown().last().title, QStringLiteral("系统提示"));
    QCOMPARE(w->lineCount(), 1);
    m_boxes->answerNext(QMessageBox::No);
    w->close();
    // Closing without saving lowers G again, 16 back to 12.
    QCOMPARE(total(db(), "G"), Money(12));
}

void TestCustomerReturnWindow::deletingTheOnlyLineHidesTheButtons()
{
    // The window opens before the sale exists; its picker still finds the sale.
    const auto w = openWindow();
    saveSale(m_customer, QStringLiteral("G"), 4);
    whenModal<CustomerReturnPicker>([](CustomerReturnPicker *picker) {
        answerItemDialog(QStringLiteral("1"));
        // stage is called directly with the quantity 1 prepared above, then confirm moves it into
        // the window, G 12 to 13.
        QVERIFY(picker->stage(QStringLiteral("G")));
        picker->confirm();
    });
    w->openPicker();
    QVERIFY(activate(w.get()));
    for (const char *name : {"Button4", "Button5", "Button6"})
        QVERIFY(child<QPushButton>(w.get(), name)->isVisible());
    // With the line selected, F4 asks a question answered Yes and deletes it.
    child<DataGrid>(w.get(), "DBGridEh1")->selectSourceRow(0);
    m_boxes->answerNext(QMessageBox::Yes);
    pressIn(w.get(), Qt::Key_F4);
    QCOMPARE(w->lineCount(), 0);
    for (const char *name : {"Button4", "Button5", "Button6"})
        QVERIFY(!child<QPushButton>(w.get(), name)->isVisible());
    QCOMPARE(w->due(), Money());
    QCOMPARE(w->refund(), Money());
    // The deleted line's 1 goes back out of G: 13 to 12.
    QCOMPARE(total(db(), "G"), Money(12));
}

void TestCustomerReturnWindow::unknownCustomerIsRefused()
{
    pendingLines({{QStringLiteral("G"), 2}});
    const auto w = openWindow();
    QLineEdit *customer = child<QLineEdit>(w.get(), "Edit2");
    // Part of a name, which matches no customer exactly.
    customer->setText(QStringLiteral("城东"));
    // The search panel the typing opened is left first.
    if (w->isPartnerPanelShown())
        pressIn(w.get(), Qt::Key_F4);
    m_boxes->clear();
    // F5 is refused with the name message; focus returns to Edit2 and no return is written.
    pressIn(w.get(), Qt::Key_F5);
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("客户名称不正确，请重新输入！")});
    QCOMPARE(QApplication::focusWidget(), customer);
    QCOMPARE(rows(db(), "xsthd"), 0);
    m_boxes->answerNext(QMessageBox::No);
    w->close();
}

void TestCustomerReturnWindow::rightGuardsEnteringButNotClearing()
{
    pendingLines({{QStringLiteral("G"), 2}});
    // With 0 in the second position of xsgl the window still opens and shows its pending line, but
    // F2 and F5 are refused.
    ctx().session().czyRights.xsgl = QStringLiteral("101111");
    const auto w = openWindow();
    QCOMPARE(w->lineCount(), 1);
    for (int key : {Qt::Key_F2, Qt::Key_F5}) {
        // Cleared before each key, so each check sees that key's message alone.
        m_boxes->clear();
        QTest::keyClick(w.get(), Qt::Key(key));
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("您没有权限进行顾客退货！")});
    }
    QCOMPARE(rows(db(), "xsthd"), 0);
    // The pending 2 G keep the total at 16 + 2 = 18.
    QCOMPARE(total(db(), "G"), Money(18));
    // F4 still removes the line and gives its goods total back.
    child<DataGrid>(w.get(), "DBGridEh1")->selectSourceRow(0);
    m_boxes->answerNext(QMessageBox::Yes);
    pressIn(w.get(), Qt::Key_F4);
    QCOMPARE(w->lineCount(), 0);
    // F4 still deletes, lowering G back to 16 and leaving no xsthsp row.
    QCOMPARE(total(db(), "G"), Money(16));
    QCOMPARE(rows(db(), "xsthsp"), 0);
}

void TestCustomerReturnWindow::declinedSaveAtCloseKeepsTheLines()
{
    pendingLines({{QStringLiteral("G"), 2}});
    const auto w = openWindow();
    // Left from the query page, the question is asked over the lines.
    w->showHistory(true);
    m_boxes->answerNext(QMessageBox::Yes); // the close question
    m_boxes->answer(MessageRecorder::No);  // the save's confirmation
    // SpeedButton3 closes: Yes to saving, then No to the save's confirmation, so the window stays,
    // back on its lines.
    click(w.get(), "SpeedButton3");
    QVERIFY(w->isVisible());
    QCOMPARE(m_boxes->shown().first().text, QStringLiteral("当前单据还未保存是否保存?"));
    QVERIFY(!w->isHistoryShown());
    QCOMPARE(m_boxes->shown().last().kind, Messages::Shown::ConfirmSave);
    QCOMPARE(w->lineCount(), 1);
    QCOMPARE(w->due(), Money(20));
    // Nothing saved and nothing moved: G stays 18 and no return row exists.
    QCOMPARE(total(db(), "G"), Money(18));
    QCOMPARE(rows(db(), "xsthd"), 0);
    // Confirmations now answer Yes, but the close question gets No, so the window closes unsaved
    // and the pending 2 G leave the total: 18 back to 16.
    m_boxes->answer(MessageRecorder::Yes);
    m_boxes->answerNext(QMessageBox::No);
    w->close();
    QVERIFY(!w->isVisible());
    QCOMPARE(total(db(), "G"), Money(16));
}

void TestCustomerReturnWindow::pickerWorksForTheCustomerShown()
{
    // With xtcs.xt on, the picker refuses goods its customer never bought.
    db().exec(QStringLiteral("UPDATE xtcs SET xt = ?"), {true});
    // H's total goes from 0 to -1 with this sale to m_other.
    saveSale(m_other, QStringLiteral("H"), 1);
    const auto w = openWindow();
    // C never bought H: refused, nothing staged.
    whenModal<CustomerReturnPicker>([this](CustomerReturnPicker *picker) {
        QCOMPARE(picker->customer(), m_customer);
        QVERIFY(!picker->stage(QStringLiteral("H")));
        QCOMPARE(m_boxes->texts().last(), QStringLiteral("没有对该客户销售过本商品，不能退货！"));
        picker->reject();
    });
    w->openPicker();
    QVERIFY(activate(w.get()));
    // The refused staging left H at -1.
    QCOMPARE(total(db(), "H"), Money(-1));

    // D's name typed over C, not taken from the panel: the picker works for D.
    child<QLineEdit>(w.get(), "Edit2")->setText(QStringLiteral("西街便利"));
    whenModal<CustomerReturnPicker>([this](CustomerReturnPicker *picker) {
        QCOMPARE(picker->customer(), m_other);
        // For m_other the first list holds the one goods sold to it.
        QCOMPARE(child<DataGrid>(picker, "dxDBGrid1")->rowCount(), 1);
        answerItemDialog(QStringLiteral("1"));
        QVERIFY(picker->stage(QStringLiteral("H")));
        picker->confirm();
    });
    w->openPicker();
    QVERIFY(activate(w.get()));
    QCOMPARE(w->lineCount(), 1);
    // Returning 1 H raises it from -1 to 0.
    QCOMPARE(total(db(), "H"), Money(0));
    m_boxes->answerNext(QMessageBox::No);
    w->close();
}

void TestCustomerReturnWindow::pickerStagingMovesTheTotals()
{
    // The picker is used on its own here, given a number and a customer name by setReturn.
    const QString number = DocumentNumbering::next(db(), NumberKind::XT, QDate::currentDate(), ctx().session().czyCode);
    CustomerReturnPicker picker(ctx());
    picker.setReturn(number, QStringLiteral("城东超市"));
    picker.show();
    QVERIFY(QTest::qWaitForWindowActive(&picker));
    answerItemDialog(QStringLiteral("5"));
    QVERIFY(picker.stage(QStringLiteral("G")));
    answerItemDialog(QStringLiteral("1"));
    QVERIFY(picker.stage(QStringLiteral("H")));
    // Staging raises each total at once: G 16 + 5 = 21 and H 0 + 1 = 1.
    QCOMPARE(total(db(), "G"), Money(21));
    child<DataGrid>(&picker, "dxDBGrid2")->selectSourceRow(0);
    answerItemDialog(QStringLiteral("3"));
    // With G's staged row selected, modifying to 3 gives 21 - 5 + 3 = 19.
    picker.modifyStaged();
    QCOMPARE(total(db(), "G"), Money(19));
    // Closed with staged rows and No: every total is lowered again.
    m_boxes->answerNext(QMessageBox::No);
    picker.close();
    QCOMPARE(m_boxes->shown().last().text, QStringLiteral("所选商品还未保存是否保存?"));
    QCOMPARE(total(db(), "G"), Money(16));
    QCOMPARE(total(db(), "H"), Money(0));
    // The staging rows are gone as well.
    QCOMPARE(rows(db(), "tempspxf"), 0);
}

void TestCustomerReturnWindow::mainEntryOpensTheReturn()
{
    // SpeedButton22 must name an entry with an open function.
    const MainEntry *entry = mainEntry(u"SpeedButton22");
    QVERIFY(entry && entry->open);
    QString caption;
    // The window is modal; the callback records its title and closes it so runEntry returns.
    whenModal<CustomerReturnWindow>([&caption](CustomerReturnWindow *w) {
        caption = w->windowTitle();
        w->close();
    });
    QVERIFY(runEntry(*entry, nullptr, ctx()));
    QCOMPARE(caption, QStringLiteral("顾客退货"));
    // current() gave the open window earlier and gives null once it is closed.
    QCOMPARE(CustomerReturnWindow::current(), nullptr);
}

void TestCustomerReturnWindow::printoutHoldsTheReturn()
{
    // The program folder is prepared before a printout is built.
    ProgramFolder(m_t->folder()).prepare();
    pendingLines({{QStringLiteral("G"), 2}});
    const auto w = openWindow();
    // printout returns an empty optional when no report can be built, which fails here.
    const std::optional<report::Report> report = w->printout();
    QVERIFY(report);
    const QString pdf = QDir(m_t->folder()).filePath(QStringLiteral("return.pdf"));
    QVERIFY(report->writePdf(pdf));
    // pdfText reads the written PDF back as text for the checks below.
    const QString text = pdfText(pdf);
    // The text reader drops the spaces of the spaced-out title.
    for (const QString &expected : {QStringLiteral("销售退货单"), QStringLiteral("城东超市"), QStringLiteral("纯牛奶"),
                                    QStringLiteral("李四"), w->number()})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in:\n") + text));
    // The amounts print positive.
    QVERIFY2(text.contains(QStringLiteral("应退金额：20.00")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("实退金额：20.00")), qPrintable(text));
    // No negative amount is printed, although the return is stored as -20.
    QVERIFY2(!text.contains(QStringLiteral("-20.00")), qPrintable(text));
    m_boxes->answerNext(QMessageBox::No);
    w->close();
}

QTEST_MAIN(TestCustomerReturnWindow)
#include "tst_customerreturnwindow.moc"

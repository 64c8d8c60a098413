/*
 * Drives the purchase receipt window, its goods picker, the payment difference dialog and the
 * supplier search the way an operator would, with keys, clicks, drops and answered message boxes.
 * After each step it checks both the widgets and the rows in the test database. Each test gets a
 * fresh TestDb from init() and a MessageRecorder that captures and answers message boxes.
 * pendingLines() commits staged lines under the next receipt number, so a window opened afterwards
 * starts with them. Modal dialogs are handled by registering a whenModal callback before the key
 * or call that opens them, because their exec blocks until the callback closes them.
 */
#include "app/common/choicefield.h"
#include "app/common/datagrid.h"
#include "app/common/dateedit.h"
#include "app/common/numberedit.h"
#include "app/common/popupnotice.h"
#include "app/documents/goodsitemdialog.h"
#include "app/documents/differencedialog.h"
#include "app/purchase/itempicker.h"
#include "app/shell/mainentries.h"
#include "app/purchase/receiptwindow.h"
#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "engine/documents/numbering.h"
#include "engine/documents/itemstaging.h"
#include "pdftext.h"
#include "pickerdriving.h"
#include "testdb.h"
#include "windowtest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

// Reads one scalar from the database as Money, so amounts and quantities compare exactly against
// Money literals.
Money money(Database &db, const QString &sql, const QVariantList &params = {})
{
    return Money::fromVariant(db.scalar(sql, params));
}

} // namespace

// The purchase receipt window, its goods picker and the difference dialog,
// driven as the operator does, with the database checked after each step.
class TestPurchaseWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Sets popup notice timings of 1 once for the whole run, before any window can show a notice.
    void initTestCase();
    // Builds each test's data on a new TestDb. Supplier 东方批发 is the only row left with mrghs true.
    // G1 has a kc row only in 一号仓, and G2 has one only in 二号仓, which the picker's warehouse filter
    // relies on. spxx.kc starts at 10 for G1 and 5 for G2.
    void init();
    void cleanup();
    void opensPreparedForToday();
    void openerChecksTheRight();
    void pickerCancelAndKeepOnlyItsOwnKind_data();
    void pickerCancelAndKeepOnlyItsOwnKind();
    void pickerSearchFilterAndDrop();
    void linesFollowPickEditDeleteDateAndClose();
    void saveWithF5ShowsNoticeAndResets();
    void shortPaymentThroughTheDifferenceDialog_data();
    void shortPaymentThroughTheDifferenceDialog();
    void refusedPaidAmountFocusesIt();
    void closeQuestionKeepsWhatIsNotDone();
    void supplierSearchTakesAndAdds();
    void printoutHoldsTheReceipt();

private:
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    // Lines staged and committed under the receipt's number before it opens.
    void pendingLines(const QList<std::tuple<QString, Money, Quantity>> &lines);

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_boxes;
    qint64 m_supplier = 0;
    int m_warehouse = 0;
    int m_otherWarehouse = 0;
    qint64 m_staff = 0;
};

void TestPurchaseWindows::initTestCase() { PopupNotice::setTiming(1, 1, 1); }

// Resets mrghs on every existing supplier first, so the supplier inserted next is the only one the
// window can pick up as its default.
void TestPurchaseWindows::init()
{
    m_t = std::make_unique<TestDb>();
    m_boxes = std::make_unique<MessageRecorder>();
    // The shop's own default supplier in place of the general one.
    db().exec(QStringLiteral("UPDATE ghsxx SET mrghs = ?"), {false});
    m_supplier = db().insert(QStringLiteral("INSERT INTO ghsxx (ghsmc, jm, lxr, lxdh, lxdz, mrghs) VALUES (?, ?, ?, ?, ?, ?)"),
                             {QStringLiteral("东方批发"), QStringLiteral("DFPF"), QStringLiteral("王五"),
                              QStringLiteral("0571-12345"), QStringLiteral("解放路1号"), true});
    db().insert(QStringLiteral("INSERT INTO ghsxx (ghsmc, jm) VALUES (?, ?)"), {QStringLiteral("南方果蔬"), QStringLiteral("NFGS")});
    // 一号仓 is inserted with mrck true and 二号仓 with false, so the window should open on 一号仓.
    m_warehouse = int(db().insert(QStringLiteral("INSERT INTO ckxx (ckmc, mrck) VALUES (?, ?)"), {QStringLiteral("一号仓"), true}));
    m_otherWarehouse = int(db().insert(QStringLiteral("INSERT INTO ckxx (ckmc, mrck) VALUES (?, ?)"), {QStringLiteral("二号仓"), false}));
    // Two staff rows with cgs 0 and 3. The ini entry cgjh/jbr_id then points the window's handler
    // at 张三.
    db().insert(QStringLiteral("INSERT INTO ygxx (ygmc, cgs) VALUES (?, ?)"), {QStringLiteral("李四"), 0});
    m_staff = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc, cgs) VALUES (?, ?)"), {QStringLiteral("张三"), 3});
    ctx().ini().setValue(QStringLiteral("cgjh/jbr_id"), QString::number(m_staff));
    db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, jm, dw, kc, jj, scjj) VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {QStringLiteral("G1"), QStringLiteral("可乐"), QStringLiteral("KL"), QStringLiteral("瓶"), Money(10), Money(4), Money(3)});
    db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, jm, dw, kc, jj) VALUES (?, ?, ?, ?, ?, ?)"),
              {QStringLiteral("G2"), QStringLiteral("青柠"), QStringLiteral("QN"), QStringLiteral("瓶"), Money(5), Money(2)});
    db().exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj) VALUES (?, ?, ?, ?)"), {QStringLiteral("G1"), m_warehouse, Money(10), Money(4)});
    db().exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj) VALUES (?, ?, ?, ?)"), {QStringLiteral("G2"), m_otherWarehouse, Money(5), Money(2)});
    // The company name and phone set here are looked for in the printout test.
    db().exec(QStringLiteral("UPDATE gsxx SET gsmc = ?, lxdh = ?"), {QStringLiteral("岚川商店"), QStringLiteral("0571-99999")});
}

// Closes any modal dialog a failed test left open, then drops the recorder before the database it
// was used with.
void TestPurchaseWindows::cleanup()
{
    if (QWidget *w = QApplication::activeModalWidget())
        w->close();
    m_boxes.reset();
    m_t.reset();
}

// Takes the next CJ number for today and this operator, stages each tuple as goods, price and
// quantity, and commits them under that number. A window prepared afterwards gets the same number
// and finds these lines. For example, G1 at 5 times 10 gives one line of 50 and raises G1's
// spxx.kc from 10 to 20.
void TestPurchaseWindows::pendingLines(const QList<std::tuple<QString, Money, Quantity>> &lines)
{
    const QString number = DocumentNumbering::next(ctx().db(), NumberKind::CJ, QDate::currentDate(), ctx().session().czyCode);
    ItemStaging staging(db(), QStringLiteral("admin"), DocumentKind::PurchaseReceipt);
    for (const auto &[goods, price, quantity] : lines)
        staging.stage(StagedItem::priced(goods, price, quantity));
    staging.commitTo(number);
}

// Checks the defaults of a freshly prepared window: number, supplier, warehouse, handler, date,
// payment account, and the widgets hidden while no line exists.
void TestPurchaseWindows::opensPreparedForToday()
{
    PurchaseReceiptWindow w(ctx());
    w.prepare();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("采购进货"));
    // The expected number is CJ, today's date as yyMMdd, then 010001, the first number for the
    // day.
    QCOMPARE(child<QLabel>(&w, "Label5")->text(),
             QStringLiteral("CJ") + QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral("010001"));
    QCOMPARE(child<QLineEdit>(&w, "Edit2")->text(), QStringLiteral("东方批发"));
    QCOMPARE(w.partnerId(), m_supplier);
    QCOMPARE(child<ChoiceField>(&w, "Edit3")->text(), QStringLiteral("一号仓"));
    QCOMPARE(w.warehouseId(), m_warehouse);
    QCOMPARE(child<ChoiceField>(&w, "Edit5")->text(), QStringLiteral("张三"));
    QCOMPARE(w.handlerId(), m_staff);
    QCOMPARE(child<ChoiceField>(&w, "Edit4")->date(), QDate::currentDate());
    QCOMPARE(w.lineCount(), 0);
    QCOMPARE(w.paymentAccount(), QStringLiteral("现金"));
    // The staff list offers those with the most purchases first, never the system handler.
    auto *staff = child<ChoiceField>(&w, "Edit5");
    // Only the two staff rows inserted in init() are offered.
    QCOMPARE(staff->choiceCount(), 2);
    for (const char *name : {"SpeedButton3", "SpeedButton4", "SpeedButton6"})
        QVERIFY(!child<QPushButton>(&w, name)->isVisible());
    QVERIFY(!child<QWidget>(&w, "Panel4")->isVisible());
    QVERIFY(!child<QLineEdit>(&w, "Edit6")->isVisible());
    QVERIFY(!w.isPartnerPanelShown());
    // Nothing pending: leaving asks nothing.
    w.close();
    QVERIFY(m_boxes->shown().isEmpty());
}

// With cggl set to 01111 the SpeedButton13 entry shows the no-right message and opens nothing.
// With 1 it opens the window.
void TestPurchaseWindows::openerChecksTheRight()
{
    ctx().session().czyRights.cggl = QStringLiteral("01111");
    runEntry(u"SpeedButton13", nullptr, ctx());
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("您没有权限进行采购进货！")});

    ctx().session().czyRights.cggl = QStringLiteral("1");
    QString shownNumber;
    // Registered before runEntry because the window runs modally. The callback records the number
    // and closes the window unsaved.
    whenModal<PurchaseReceiptWindow>([&shownNumber](PurchaseReceiptWindow *w) {
        shownNumber = w->number();
        w->close();
    });
    runEntry(u"SpeedButton13", nullptr, ctx());
    // After the unsaved close, next() still yields the number the window showed, so opening it did
    // not use the number up.
    QCOMPARE(shownNumber, DocumentNumbering::next(ctx().db(), NumberKind::CJ, QDate::currentDate(), ctx().session().czyCode));
}

// Runs the picker's close question twice: No discards the staged goods, Yes commits them to the
// receipt.
void TestPurchaseWindows::pickerCancelAndKeepOnlyItsOwnKind_data()
{
    QTest::addColumn<bool>("keep");
    QTest::newRow("answer No: totals back") << false;
    QTest::newRow("answer Yes: committed") << true;
}

void TestPurchaseWindows::pickerCancelAndKeepOnlyItsOwnKind()
{
    QFETCH(bool, keep);
    // A sale of the same operator has a goods staged.
    ItemStaging(db(), QStringLiteral("admin"), DocumentKind::Sale).stage(StagedItem::priced(QStringLiteral("G2"), Money(9), Money(1)));
    QCOMPARE(money(db(), QStringLiteral("SELECT kc FROM spxx WHERE id = 'G2'")), Money(4));
    const QString number = DocumentNumbering::next(ctx().db(), NumberKind::CJ, QDate::currentDate(), ctx().session().czyCode);

    PurchaseItemPicker picker(ctx());
    picker.setReceipt(number, m_supplier, m_warehouse);
    picker.show();
    QVERIFY(QTest::qWaitForWindowActive(&picker));
    auto *staged = child<DataGrid>(&picker, "dxDBGrid4");
    // The staged grid lists only CJ rows, so the sale's row is not shown.
    QCOMPARE(staged->rowCount(), 0); // the sale's row is not listed

    auto *goods = child<DataGrid>(&picker, "dxDBGrid1");
    goods->selectSourceRow(0); // G1
    // Registered before F8 so the item dialog that F8 opens is answered with quantity 3 at G1's
    // default price of 4.
    answerItemDialog(QStringLiteral("3"));
    pressIn(&picker, Qt::Key_F8);
    goods->selectSourceRow(1); // G2
    // G2 gets quantity 2 at 2.5. The totals are 3 + 2 = 5 pieces and 3×4 + 2×2.5 = 12 + 5 = 17.
    answerItemDialog(QStringLiteral("2"), Money::of("2.5"));
    picker.stageSelected();
    QCOMPARE(staged->rowCount(), 2);
    QCOMPARE(staged->footerValue(QStringLiteral("sl")), Money(5));
    QCOMPARE(staged->footerValue(QStringLiteral("zje")), Money(17));
    // Staging adjusts spxx.kc at once: G1 from 10 to 13, and G2 from 4 to 6.
    QCOMPARE(money(db(), QStringLiteral("SELECT kc FROM spxx WHERE id = 'G1'")), Money(13));
    QCOMPARE(money(db(), QStringLiteral("SELECT kc FROM spxx WHERE id = 'G2'")), Money(6));

    // Queues the answer to the close question that F4 raises. The question defaults to No.
    m_boxes->answerNext(keep ? QMessageBox::Yes : QMessageBox::No);
    QVERIFY(activate(&picker));
    pressIn(&picker, Qt::Key_F4);
    QVERIFY(!picker.isVisible());
    QCOMPARE(m_boxes->shown().last().text, QStringLiteral("所选商品还未保存是否保存?"));
    QCOMPARE(m_boxes->shown().last().defaultButton, QMessageBox::No);
    QCOMPARE(picker.confirmed(), keep);
    // With No, both goods fall back to their values before the picker opened (10 and 4), and no
    // jhsp line is written. With Yes, the two staged goods become jhsp lines for this number.
    QCOMPARE(money(db(), QStringLiteral("SELECT kc FROM spxx WHERE id = 'G1'")), keep ? Money(13) : Money(10));
    QCOMPARE(money(db(), QStringLiteral("SELECT kc FROM spxx WHERE id = 'G2'")), keep ? Money(6) : Money(4));
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM jhsp WHERE jhid = ?"), {number}).toInt(), keep ? 2 : 0);
    // The sale's staged row is neither removed nor committed.
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM tempspxf WHERE djlx = 'XS' AND spid = 'G2'")).toInt(), 1);
    // No CJ staging rows remain either way. Committing and discarding both clear the purchase
    // staging.
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM tempspxf WHERE djlx = 'CJ'")).toInt(), 0);
}

// Covers searching, the warehouse filter, staging and removing by drag and drop, and confirming
// with nothing staged.
void TestPurchaseWindows::pickerSearchFilterAndDrop()
{
    const QString number = DocumentNumbering::next(ctx().db(), NumberKind::CJ, QDate::currentDate(), ctx().session().czyCode);
    PurchaseItemPicker picker(ctx());
    picker.setReceipt(number, m_supplier, m_warehouse);
    picker.show();
    QVERIFY(QTest::qWaitForWindowActive(&picker));
    auto *goods = child<DataGrid>(&picker, "dxDBGrid1");
    auto *search = child<QLineEdit>(&picker, "Edit1");
    QCOMPARE(goods->rowCount(), 2);

    // One Chinese character is searched on Enter only; a single match is
    // offered for staging at once.
    search->setFocus();
    // The text is inserted and then textEdited is emitted by hand, because the search reacts to
    // that signal.
    search->insert(QStringLiteral("柠"));
    Q_EMIT search->textEdited(search->text());
    // A single Chinese character does not filter while typing, so both goods are still listed.
    QCOMPARE(goods->rowCount(), 2);
    // Registered before Enter. The search leaves one match, G2, and its item dialog opens at once
    // and is answered with quantity 1.
    answerItemDialog(QStringLiteral("1"));
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(goods->rowCount(), 1);
    QCOMPARE(db().scalar(QStringLiteral("SELECT spid FROM tempspxf WHERE djlx = 'CJ'")).toString(), QStringLiteral("G2"));

    // The warehouse filter lists only goods with a stock row in the
    // receipt's warehouse, with that warehouse's quantity.
    search->clear();
    // Clicking the filter also stores kc/sxck in the ini. With the receipt's warehouse being 一号仓,
    // only G1 remains, with that warehouse's kc.sl of 10.
    child<QCheckBox>(&picker, "CheckBox1")->click();
    QVERIFY(ctx().ini().value(QStringLiteral("kc/sxck")).toBool());
    QCOMPARE(goods->rowCount(), 1);
    QCOMPARE(goods->cellText(0, 0), QStringLiteral("G1"));
    QCOMPARE(goods->cellValue(0, goods->columnOf(QStringLiteral("kc"))).toDouble(), 10.0);

    // Dropping the selected goods on the staged list stages it; dropping the
    // selected staged row on a goods list removes it.
    goods->selectSourceRow(0);
    QVERIFY(activate(&picker));
    // Quantity 4 for the G1 dropped next, which raises spxx.kc from 10 to 14.
    answerItemDialog(QStringLiteral("4"));
    auto drop = [](QWidget *target, const QByteArray &from) {
        QMimeData mime;
        // The MIME payload names the list the drag came from: "goods" stages the selected goods,
        // and "staged" removes the selected staged row.
        mime.setData(QStringLiteral("application/x-lcjxc-zjsp"), from);
        // A drop goes to the widget that accepted the drag's entry.
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent event(QPointF(5, 5), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    };
    auto *staged = child<DataGrid>(&picker, "dxDBGrid4");
    drop(staged->view()->viewport(), "goods");
    // QTRY is used because the staging after the drop may finish only once the event loop has run.
    QTRY_COMPARE(staged->rowCount(), 2);
    QCOMPARE(money(db(), QStringLiteral("SELECT kc FROM spxx WHERE id = 'G1'")), Money(14));
    staged->selectSourceRow(1);
    // Row 1 is the G1 just dropped. Removing it asks a delete question, and G1's kc drops back
    // from 14 to 10.
    drop(goods->view()->viewport(), "staged");
    QTRY_COMPARE(staged->rowCount(), 1);
    QCOMPARE(m_boxes->shown().last().text, QStringLiteral("是否要删除该商品信息?"));
    QCOMPARE(money(db(), QStringLiteral("SELECT kc FROM spxx WHERE id = 'G1'")), Money(10));

    // Confirming with nothing staged does nothing.
    m_boxes->answerNext(QMessageBox::Yes);
    staged->selectSourceRow(0);
    // With Yes queued, removing row 0 deletes the remaining G2 row, which leaves the staged list
    // empty.
    picker.removeStaged();
    QCOMPARE(staged->rowCount(), 0);
    // With nothing staged, confirm() leaves the picker open and unconfirmed.
    picker.confirm();
    QVERIFY(picker.isVisible());
    QVERIFY(!picker.confirmed());
    picker.close();
    // Turns the warehouse filter back off in the ini.
    ctx().ini().setValue(QStringLiteral("kc/sxck"), false);
}

// Follows the receipt's lines through adding, editing, deleting, a date change and a discarding
// close, checking kc, jhsp and both amount fields at each step.
void TestPurchaseWindows::linesFollowPickEditDeleteDateAndClose()
{
    PurchaseReceiptWindow w(ctx());
    w.prepare();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const QString today = w.number();

    // Two goods through the picker and the item dialog.
    whenModal<PurchaseItemPicker>([](PurchaseItemPicker *picker) {
        auto *goods = child<DataGrid>(picker, "dxDBGrid1");
        goods->selectSourceRow(0);
        answerItemDialog(QStringLiteral("2"));
        picker->stageSelected();
        goods->selectSourceRow(1);
        answerItemDialog(QStringLiteral("3"));
        picker->stageSelected();
        QVERIFY(activate(picker));
        pressIn(picker, Qt::Key_F5);
    });
    pressIn(&w, Qt::Key_F2);
    QVERIFY(activate(&w));
    // The totals are 2×4 + 3×2 = 14, and kc is 10+2 = 12 for G1 and 5+3 = 8 for G2. The second
    // amount edit follows the first and receives the focus.
    QCOMPARE(w.lineCount(), 2);
    QCOMPARE(money(db(), QStringLiteral("SELECT kc FROM spxx WHERE id = 'G1'")), Money(12));
    QCOMPARE(money(db(), QStringLiteral("SELECT kc FROM spxx WHERE id = 'G2'")), Money(8));
    QCOMPARE(child<MoneyEdit>(&w, "dxCurrencyEdit1")->value(), Money(14));
    QCOMPARE(child<MoneyEdit>(&w, "dxCurrencyEdit2")->value(), Money(14));
    QVERIFY(child<QPushButton>(&w, "SpeedButton3")->isVisible());
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(&w, "dxCurrencyEdit2"));

    // Edit the first line: 2 at 4.00 becomes 5 at 3.00.
    auto *grid = child<DataGrid>(&w, "DBGridEh1");
    grid->selectSourceRow(0);
    // Registered before F3 opens the item dialog. Editing only adds the difference to kc: 10 + 5 =
    // 15. The line becomes 5×3 = 15, so the total is 15 + 6 = 21.
    answerItemDialog(QStringLiteral("5"), Money(3));
    QVERIFY(activate(&w));
    pressIn(&w, Qt::Key_F3);
    QCOMPARE(money(db(), QStringLiteral("SELECT kc FROM spxx WHERE id = 'G1'")), Money(15));
    QCOMPARE(money(db(), QStringLiteral("SELECT zje FROM jhsp WHERE spid = 'G1'")), Money(15));
    QCOMPARE(child<MoneyEdit>(&w, "dxCurrencyEdit1")->value(), Money(21));

    // Delete the other.
    grid->selectSourceRow(1);
    QVERIFY(activate(&w));
    // F4 asks before deleting. Deleting G2 takes its 3 back off kc (8 → 5) and leaves a total of
    // 15.
    pressIn(&w, Qt::Key_F4);
    QCOMPARE(m_boxes->shown().last().text, QStringLiteral("是否要删除该商品信息?"));
    QCOMPARE(w.lineCount(), 1);
    QCOMPARE(money(db(), QStringLiteral("SELECT kc FROM spxx WHERE id = 'G2'")), Money(5));
    QCOMPARE(child<MoneyEdit>(&w, "dxCurrencyEdit2")->value(), Money(15));

    // A new date renumbers the receipt and moves its line.
    const QDate yesterday = QDate::currentDate().addDays(-1);
    auto *date = child<ChoiceField>(&w, "Edit4");
    // The date field holds the focus while DateTimePicker1 changes, so the change is applied to
    // the receipt.
    date->setFocus();
    child<DateEdit>(&w, "DateTimePicker1")->setDate(yesterday);
    // Yesterday has no receipts, so the new number is its first, and the jhsp line is moved from
    // today's number to it.
    const QString moved = QStringLiteral("CJ") + yesterday.toString(QStringLiteral("yyMMdd")) + QStringLiteral("010001");
    QCOMPARE(w.number(), moved);
    QCOMPARE(child<QLabel>(&w, "Label5")->text(), moved);
    QCOMPARE(w.lineCount(), 1);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM jhsp WHERE jhid = ?"), {moved}).toInt(), 1);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM jhsp WHERE jhid = ?"), {today}).toInt(), 0);
    QCOMPARE(child<MoneyEdit>(&w, "dxCurrencyEdit1")->value(), Money(15));

    // Close unsaved and answer No: the goods total is back.
    m_boxes->answerNext(QMessageBox::No);
    QVERIFY(activate(&w));
    pressIn(&w, Qt::Key_F6);
    QCOMPARE(m_boxes->shown().last().text, QStringLiteral("当前单据还未保存是否保存?"));
    QVERIFY(!w.isVisible());
    QCOMPARE(money(db(), QStringLiteral("SELECT kc FROM spxx WHERE id = 'G1'")), Money(10));
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM jhsp")).toInt(), 0);
}

// Saves a receipt holding one pending line (G1, 10 at 5 = 50) with F5, then checks the saved rows
// and the reset window.
void TestPurchaseWindows::saveWithF5ShowsNoticeAndResets()
{
    pendingLines({{QStringLiteral("G1"), Money(5), Money(10)}});
    PurchaseReceiptWindow w(ctx());
    w.prepare();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const QString number = w.number();
    QCOMPARE(w.lineCount(), 1);
    // Lines left from before show without their buttons; the keys still work.
    QVERIFY(!child<QPushButton>(&w, "SpeedButton3")->isVisible());
    QCOMPARE(child<MoneyEdit>(&w, "dxCurrencyEdit1")->value(), Money(50));
    QCOMPARE(child<MoneyEdit>(&w, "dxCurrencyEdit2")->value(), Money(50));
    child<QLineEdit>(&w, "Edit7")->setText(QStringLiteral("首批"));
    // Stores the notice count so the check can require exactly one new notice from the save.
    const int notices = PopupNotice::shownCount();

    pressIn(&w, Qt::Key_F5);
    // The recorder shows one box only, the save confirmation, which it accepts.
    QCOMPARE(m_boxes->shown().size(), 1);
    QCOMPARE(m_boxes->shown()[0].kind, Messages::Shown::ConfirmSave);
    QCOMPARE(m_boxes->shown()[0].text, QStringLiteral("单据保存后不能再修改，是否确认保存！\r管理员可以在往来帐目中整单删除错误的单据！"));
    QCOMPARE(PopupNotice::shownCount(), notices + 1);
    QCOMPARE(PopupNotice::lastText(), QStringLiteral("数据保存成功！"));

    QCOMPARE(money(db(), QStringLiteral("SELECT yfje FROM jhd WHERE id = ?"), {number}), Money(50));
    QCOMPARE(db().scalar(QStringLiteral("SELECT bz FROM jhd WHERE id = ?"), {number}).toString(), QStringLiteral("首批"));
    // With the default account 现金, paying 50 leaves that yhzh row's zje at -50.
    QCOMPARE(money(db(), QStringLiteral("SELECT zje FROM yhzh WHERE kmmc = '现金'")), Money(-50));
    // The window is ready for the next receipt.
    QCOMPARE(w.number(), DocumentNumbering::after(number.left(10), number));
    QCOMPARE(child<QLabel>(&w, "Label5")->text(), w.number());
    QCOMPARE(w.lineCount(), 0);
    QCOMPARE(child<MoneyEdit>(&w, "dxCurrencyEdit1")->value(), Money());
    QCOMPARE(child<MoneyEdit>(&w, "dxCurrencyEdit2")->value(), Money());
    QCOMPARE(child<QLineEdit>(&w, "Edit7")->text(), QString());
    QCOMPARE(child<QLineEdit>(&w, "Edit2")->text(), QStringLiteral("东方批发"));
    QCOMPARE(child<ChoiceField>(&w, "Edit5")->text(), QStringLiteral("张三"));
    QVERIFY(!child<QWidget>(&w, "Panel4")->isVisible());
    w.close();
}

// Each row says how the difference dialog is left and what jhd must then hold. The total is 50 and
// 30 is paid, so the difference is 20.
void TestPurchaseWindows::shortPaymentThroughTheDifferenceDialog_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("yfje");
    QTest::addColumn<QString>("yhje");
    QTest::newRow("F5 at once: debt") << "f5" << true << "50" << "0";
    QTest::newRow("arrow and Enter: discount") << "arrow" << true << "30" << "20";
    QTest::newRow("close box: save abandoned") << "close" << false << "" << "";
}

void TestPurchaseWindows::shortPaymentThroughTheDifferenceDialog()
{
    QFETCH(QString, how);
    QFETCH(bool, saved);
    QFETCH(QString, yfje);
    QFETCH(QString, yhje);

    pendingLines({{QStringLiteral("G1"), Money(5), Money(10)}});
    PurchaseReceiptWindow w(ctx());
    w.prepare();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const QString number = w.number();
    // The total is set to 50 and the paid amount to 30, below it, so F5 opens the difference
    // dialog.
    child<MoneyEdit>(&w, "dxCurrencyEdit1")->setValue(Money(50));
    child<MoneyEdit>(&w, "dxCurrencyEdit2")->setValue(Money(30));

    QStringList texts;
    // Records the dialog's three labels, then leaves it in one of three ways. F5 takes the first
    // choice as it stands. Down then Return takes the second choice. Closing the box takes
    // neither.
    whenModal<PaymentDifferenceDialog>([how, &texts](PaymentDifferenceDialog *dlg) {
        texts << child<QLabel>(dlg, "Label1")->text() << child<QRadioButton>(dlg, "RadioButton1")->text()
              << child<QRadioButton>(dlg, "RadioButton2")->text();
        if (how == QLatin1String("f5")) {
            pressIn(dlg, Qt::Key_F5);
        } else if (how == QLatin1String("arrow")) {
            auto *first = child<QRadioButton>(dlg, "RadioButton1");
            first->setFocus();
            QTest::keyClick(first, Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else {
            dlg->close();
        }
    });
    pressIn(&w, Qt::Key_F5);
    // Both choices state the difference of 50 − 30 = 20.
    QCOMPARE(texts, (QStringList{QStringLiteral("采购进货的实付金额小于应付金额，"), QStringLiteral("该单据我方欠款20元"),
                                 QStringLiteral("该单据对我方优惠20元")}));
    // Closing the dialog stops the save before any confirmation: no box is shown, no jhd row is
    // written, and the line stays.
    if (!saved) {
        QVERIFY(m_boxes->shown().isEmpty());
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM jhd")).toInt(), 0);
        QCOMPARE(w.lineCount(), 1);
        return;
    }
    // As debt, yfje keeps the full 50 with yhje 0. As a discount, yfje falls to the 30 paid and
    // yhje takes the 20. sfje is 30 either way.
    QCOMPARE(money(db(), QStringLiteral("SELECT yfje FROM jhd WHERE id = ?"), {number}), Money::of(yfje.toUtf8().constData()));
    QCOMPARE(money(db(), QStringLiteral("SELECT sfje FROM jhd WHERE id = ?"), {number}), Money(30));
    QCOMPARE(money(db(), QStringLiteral("SELECT yhje FROM jhd WHERE id = ?"), {number}), Money::of(yhje.toUtf8().constData()));
    w.close();
}

// save() returns the field to correct and gives it the focus, or nullptr once the receipt is
// saved. The last part selects a bank account and pays from it.
void TestPurchaseWindows::refusedPaidAmountFocusesIt()
{
    pendingLines({{QStringLiteral("G1"), Money(5), Money(10)}});
    PurchaseReceiptWindow w(ctx());
    w.prepare();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    child<MoneyEdit>(&w, "dxCurrencyEdit1")->setValue(Money(50));
    // A negative paid amount is refused before any other step. The message box title is also
    // checked.
    child<MoneyEdit>(&w, "dxCurrencyEdit2")->setValue(Money(-1));
    QWidget *field = w.save();
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("实付金额不能小于0！")});
    QCOMPARE(m_boxes->shown()[0].title, QStringLiteral("系统信息"));
    QCOMPARE(field, child<QWidget>(&w, "dxCurrencyEdit2"));
    QCOMPARE(QApplication::focusWidget(), field);

    // A supplier name that matches none exactly is refused at the supplier.
    m_boxes->clear();
    // A prefix of an existing supplier name is not an exact match, so save() returns Edit2 and
    // writes no jhd row.
    child<QLineEdit>(&w, "Edit2")->setText(QStringLiteral("东方批"));
    child<MoneyEdit>(&w, "dxCurrencyEdit2")->setValue(Money(50));
    QCOMPARE(w.save(), child<QWidget>(&w, "Edit2"));
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("供货商名称不正确，请重新输入！")});
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM jhd")).toInt(), 0);

    // The payment account chooser, when the cash and bank function is on.
    db().exec(QStringLiteral("UPDATE xtcs SET xjyh = ?"), {true});
    db().exec(QStringLiteral("INSERT INTO yhzh (kmlb, kmmc, zje) VALUES ('全部银行合计', '工商银行', 100)"));
    child<QLineEdit>(&w, "Edit2")->setText(QStringLiteral("东方批发"));
    child<QWidget>(&w, "dxCurrencyEdit2")->setFocus();
    // The panel appears only after the paid amount gets the focus, which may take an event loop
    // turn.
    QTRY_VERIFY(child<QWidget>(&w, "Panel5")->isVisible());
    auto *accounts = child<QComboBox>(&w, "ComboBox1");
    QCOMPARE(accounts->count(), 2);
    accounts->setCurrentIndex(1);
    // activated is emitted by hand because setCurrentIndex() alone does not emit it, and the
    // window takes the account from that signal.
    Q_EMIT accounts->activated(1);
    QCOMPARE(w.paymentAccount(), QStringLiteral("工商银行"));
    m_boxes->clear();
    QCOMPARE(w.save(), nullptr);
    // Paying 50 from the bank's 100 leaves 50.
    QCOMPARE(money(db(), QStringLiteral("SELECT zje FROM yhzh WHERE kmmc = '工商银行'")), Money(50));
    QCOMPARE(w.paymentAccount(), QStringLiteral("工商银行")); // kept for the next receipt
    w.close();
}

// Walks the close question's answers, and a discard that the database refuses.
void TestPurchaseWindows::closeQuestionKeepsWhatIsNotDone()
{
    pendingLines({{QStringLiteral("G1"), Money(5), Money(10)}});
    PurchaseReceiptWindow w(ctx());
    w.prepare();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    child<MoneyEdit>(&w, "dxCurrencyEdit1")->setValue(Money(50));

    // Yes to the close question, then No to the save confirmation: the
    // window stays with its line.
    m_boxes->answerNext(QMessageBox::Yes);
    m_boxes->answer(MessageRecorder::No);
    w.close();
    QVERIFY(w.isVisible());
    QCOMPARE(m_boxes->shown().size(), 2);
    QCOMPARE(m_boxes->shown()[1].kind, Messages::Shown::ConfirmSave);
    QCOMPARE(w.lineCount(), 1);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM jhd")).toInt(), 0);

    // Cancel keeps it too.
    m_boxes->answerNext(QMessageBox::Cancel);
    w.close();
    QVERIFY(w.isVisible());

    // A discard the database refuses is rolled back, reported, and the
    // window stays.
    if (db().isPostgres()) {
        db().exec(QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END; $$ LANGUAGE plpgsql"));
        db().exec(QStringLiteral("CREATE TRIGGER keep_lines BEFORE DELETE ON jhsp FOR EACH ROW EXECUTE FUNCTION refuse()"));
    } else {
        db().exec(QStringLiteral("CREATE TRIGGER keep_lines BEFORE DELETE ON jhsp BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    m_boxes->clear();
    m_boxes->answerNext(QMessageBox::No);
    w.close();
    QVERIFY(w.isVisible());
    // The failure is reported as 删除失败, the line remains, and G1's kc stays at 10 + 10 = 20, so the
    // kc change of the discard was rolled back too.
    QCOMPARE(m_boxes->texts(), (QStringList{QStringLiteral("当前单据还未保存是否保存?"), QStringLiteral("删除失败！")}));
    QCOMPARE(w.lineCount(), 1);
    QCOMPARE(money(db(), QStringLiteral("SELECT kc FROM spxx WHERE id = 'G1'")), Money(20));

    // Yes and Yes: saved, then closed.
    db().exec(QStringLiteral("DROP TRIGGER keep_lines") + (db().isPostgres() ? QStringLiteral(" ON jhsp") : QString()));
    // Yes to both questions saves the receipt and then lets the window close.
    m_boxes->answer(MessageRecorder::Yes);
    w.close();
    QVERIFY(!w.isVisible());
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM jhd")).toInt(), 1);
}

// Typing the jm of a supplier opens the search panel and Enter takes the match. A name matching
// nothing is offered as a new supplier.
void TestPurchaseWindows::supplierSearchTakesAndAdds()
{
    PurchaseReceiptWindow w(ctx());
    w.prepare();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto *field = child<QLineEdit>(&w, "Edit2");
    field->setFocus();
    field->selectAll();
    // The lower-case nfgs finds the supplier whose jm is NFGS, the only row listed.
    QTest::keyClicks(field, QStringLiteral("nfgs"));
    QVERIFY(w.isPartnerPanelShown());
    QCOMPARE(child<DataGrid>(&w, "dxDBGrid1")->rowCount(), 1);
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(!w.isPartnerPanelShown());
    QCOMPARE(field->text(), QStringLiteral("南方果蔬"));
    QVERIFY(w.partnerId() != m_supplier);
    // Taking a supplier shows Panel4 with its unpaid amount, 0.00 for this one.
    QVERIFY(child<QWidget>(&w, "Panel4")->isVisible());
    QCOMPARE(child<QLabel>(&w, "Label23")->text(), QStringLiteral("未付金额：0.00元"));

    // A name that matches nothing: Yes adds the supplier with that name and
    // takes it by the id it was given.
    field->setFocus();
    field->selectAll();
    field->insert(QStringLiteral("西湖茶行"));
    Q_EMIT field->textEdited(field->text());
    QVERIFY(w.isPartnerPanelShown());
    QString typedName;
    // Registered before Enter. The question that Enter raises gets the recorder's answer. The add
    // dialog then opens with the typed name in Edit1, and F5 saves it.
    whenModal<QDialog>([&typedName](QDialog *dlg) {
        typedName = child<QLineEdit>(dlg, "Edit1")->text();
        pressIn(dlg, Qt::Key_F5);
    });
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(m_boxes->shown().last().text, QStringLiteral("供货商不存在,是否新增该供货商?"));
    QCOMPARE(typedName, QStringLiteral("西湖茶行"));
    // The new row's id must be positive and must become the window's partner id.
    const qint64 added = db().scalar(QStringLiteral("SELECT id FROM ghsxx WHERE ghsmc = '西湖茶行'")).toLongLong();
    QVERIFY(added > 0);
    QCOMPARE(w.partnerId(), added);
    QCOMPARE(field->text(), QStringLiteral("西湖茶行"));
    QVERIFY(!w.isPartnerPanelShown());
    w.close();
}

// Prints a receipt with two pending lines to a PDF and looks for its texts, then checks that
// printing runs the save's first checks.
void TestPurchaseWindows::printoutHoldsTheReceipt()
{
    // The program folder under the test folder is prepared before any printout is made.
    ProgramFolder(m_t->folder()).prepare();
    // G1 is 10 at 5 = 50 and G2 is 4 at 2.5 = 10, so the total is 60, with 45.5 paid.
    pendingLines({{QStringLiteral("G1"), Money(5), Money(10)}, {QStringLiteral("G2"), Money::of("2.5"), Money(4)}});
    PurchaseReceiptWindow w(ctx());
    w.prepare();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    child<MoneyEdit>(&w, "dxCurrencyEdit1")->setValue(Money(60));
    child<MoneyEdit>(&w, "dxCurrencyEdit2")->setValue(Money::of("45.5"));

    const std::optional<report::Report> report = w.printout();
    QVERIFY(report);
    const QString pdf = QDir(m_t->folder()).filePath(QStringLiteral("receipt.pdf"));
    QVERIFY(report->writePdf(pdf));
    const QString text = pdfText(pdf);
    for (const QString &expected : {QStringLiteral("东方批发"), QStringLiteral("王五"), QStringLiteral("0571-12345"),
                                    QStringLiteral("岚川商店"), QStringLiteral("可乐"), QStringLiteral("青柠"),
                                    QStringLiteral("50.00"), QStringLiteral("10.00"), QStringLiteral("60.00"),
                                    QStringLiteral("45.50"), w.number()})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in:\n") + text));
    // The PDF must contain neither 大写 nor 陆拾, the capital numeral for sixty that would spell out
    // the total of 60.
    QVERIFY2(!text.contains(QStringLiteral("大写")) && !text.contains(QStringLiteral("陆拾")), qPrintable(text));

    // Printing asks the save's first checks.
    child<QLineEdit>(&w, "Edit2")->setText(QStringLiteral("无此供货商"));
    // An unknown supplier makes printout() return no report, show the supplier message, and focus
    // Edit2.
    QVERIFY(!w.printout());
    QCOMPARE(m_boxes->texts().last(), QStringLiteral("供货商名称不正确，请重新输入！"));
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(&w, "Edit2"));
    child<QLineEdit>(&w, "Edit2")->setText(QStringLiteral("东方批发"));
    // No answers the close question, so the window closes and discards its pending lines.
    m_boxes->answer(MessageRecorder::No);
    w.close();
}

QTEST_MAIN(TestPurchaseWindows)
#include "tst_purchasewindows.moc"

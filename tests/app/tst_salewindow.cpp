/*
 * Drives the sale window through whole operator sessions and checks the database after each step.
 * Each test starts from a fresh TestDb seeded by init, and MessageRecorder records every message
 * box and answers it. A handler for a modal dialog is registered with whenModal before the key
 * press or click that opens the dialog, because the press does not return until the dialog closes.
 * pendingLines commits staged lines under today's number before openWindow, so the window opens
 * with lines already in place. cleanup closes any modal that was left open and tears down the
 * recorder and the database.
 */
#include "app/common/choicefield.h"
#include "app/common/datagrid.h"
#include "app/common/dateedit.h"
#include "app/common/numberedit.h"
#include "app/common/popupnotice.h"
#include "app/documents/differencedialog.h"
#include "app/documents/goodsitemdialog.h"
#include "app/masterdata/categorytree.h"
#include "app/masterdata/goodsdialog.h"
#include "app/sales/saleitempicker.h"
#include "app/sales/salewindow.h"
#include "app/shell/mainentries.h"
#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/numbering.h"
#include "engine/masterdata/categories.h"
#include "engine/sales/salelines.h"
#include "engine/sales/salesave.h"
#include "dbchecks.h"
#include "testdb.h"
#include "windowtest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSqlQuery>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

// Runs the query and converts its single result to Money, so amounts can be compared without going
// through floating point.
Money money(Database &db, const QString &sql, const QVariantList &params = {})
{
    return Money::fromVariant(db.scalar(sql, params));
}

// Builds the number the window is expected to show for the first sale of the given day: "XS", then
// the date as yyMMdd, then the fixed suffix.
QString todaysFirst(const QDate &day)
{
    return QStringLiteral("XS") + day.toString(QStringLiteral("yyMMdd")) + QStringLiteral("010001");
}

} // namespace

// The sale window with its customer tools, driven as the operator does, with
// the database checked after each step.
class TestSaleWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before all tests and sets every PopupNotice timing to 1.
    void initTestCase();
    void init();
    void cleanup();
    void opensPreparedForToday_data();
    void opensPreparedForToday();
    void openerChecksTheRight();
    void dateChangeMovesTheLines();
    void editAndDeleteTheLines();
    void printoutHoldsTheSale();
    void failedDiscardKeepsTheWindow();
    void saveWithF5ShowsNoticeAndResets();
    void closesAfterSaveWhenSet();
    void shortPaymentAskedAgainAfterAFailure();
    void declinedConfirmationKeepsTheSale();
    void customerSearchTakesAndShowsTheAccount();
    void unknownCustomerIsAddedAndSavedUnderItsId();
    void accountStripTexts_data();
    void accountStripTexts();
    void newGoodsFromThePickerIsTheOneSold_data();
    void newGoodsFromThePickerIsTheOneSold();

private:
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    // Lines staged and committed under today's number before the window opens.
    void pendingLines(const QList<std::pair<QString, Quantity>> &lines, Money price = 10);
    std::unique_ptr<SaleWindow> openWindow(QWidget *parent = nullptr);

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_boxes;
    qint64 m_customer = 0;
    int m_warehouse = 0;
    qint64 m_staff = 0;
};

// The notice timings set here stay in force for the whole run.
void TestSaleWindow::initTestCase() { PopupNotice::setTiming(1, 1, 1); }

void TestSaleWindow::init()
{
    // A new database and a new recorder for each test, so rows and recorded boxes never carry over
    // from one test to the next.
    m_t = std::make_unique<TestDb>();
    m_boxes = std::make_unique<MessageRecorder>();
    m_customer = db().insert(QStringLiteral("INSERT INTO khxx (khmc, jm, lxr, lxdh, lxdz) VALUES (?, ?, ?, ?, ?)"),
                             {QStringLiteral("城东超市"), QStringLiteral("CDCS"), QStringLiteral("赵六"),
                              QStringLiteral("0571-55555"), QStringLiteral("延安路8号")});
    m_warehouse = int(db().insert(QStringLiteral("INSERT INTO ckxx (ckmc, mrck) VALUES (?, ?)"), {QStringLiteral("一号仓"), true}));
    // Two rows go into ygxx with xss 0 and 7. The ini key below points at the second row, and
    // opensPreparedForToday expects that row as the handler.
    db().insert(QStringLiteral("INSERT INTO ygxx (ygmc, xss) VALUES (?, ?)"), {QStringLiteral("李四"), 0});
    m_staff = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc, xss) VALUES (?, ?)"), {QStringLiteral("王五"), 7});
    ctx().ini().setValue(QStringLiteral("lsxs/jbr_id"), QString::number(m_staff));
    db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, jm, dw, kc, jj, sj) VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {QStringLiteral("G1"), QStringLiteral("可乐"), QStringLiteral("KL"), QStringLiteral("瓶"), Money(10), Money(4), Money(10)});
    db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, jm, dw, kc, jj, sj) VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {QStringLiteral("G2"), QStringLiteral("青柠"), QStringLiteral("QN"), QStringLiteral("瓶"), Money(5), Money(2), Money(3)});
    // The kc quantities match the kc column of spxx (10 and 5). The edit and delete tests check
    // that column going down and back up.
    db().exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj) VALUES (?, ?, ?, ?)"), {QStringLiteral("G1"), m_warehouse, Money(10), Money(4)});
    db().exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj) VALUES (?, ?, ?, ?)"), {QStringLiteral("G2"), m_warehouse, Money(5), Money(2)});
    db().exec(QStringLiteral("UPDATE gsxx SET gsmc = ?, lxdh = ?"), {QStringLiteral("岚川商店"), QStringLiteral("0571-99999")});
}

void TestSaleWindow::cleanup()
{
    // A failed check can leave a modal open. Closing it keeps the next test from starting
    // underneath it.
    if (QWidget *w = QApplication::activeModalWidget())
        w->close();
    // The recorder is reset before the database it was created next to.
    m_boxes.reset();
    m_t.reset();
}

void TestSaleWindow::pendingLines(const QList<std::pair<QString, Quantity>> &lines, Money price)
{
    // Takes the number the window will show when it opens. Committing the lines under that number
    // makes the window start with them.
    const QString number = DocumentNumbering::next(db(), NumberKind::XS, QDate::currentDate(), ctx().session().czyCode);
    ItemStaging staging(db(), QStringLiteral("admin"), DocumentKind::Sale);
    for (const auto &[goods, quantity] : lines)
        staging.stage(SaleLines::picked(goods, price, 1, quantity));
    staging.commitTo(number);
}

std::unique_ptr<SaleWindow> TestSaleWindow::openWindow(QWidget *parent)
{
    auto w = std::make_unique<SaleWindow>(ctx(), parent);
    // prepare runs before show, so the first frame already holds the number, the customer and the
    // handler.
    w->prepare();
    w->show();
    // A timeout only logs a warning. The checks that follow decide whether the test fails.
    if (!QTest::qWaitForWindowActive(w.get()))
        qWarning("the sale window did not become active");
    return w;
}

void TestSaleWindow::opensPreparedForToday_data()
{
    // One row per setting of xtcs.ysdh. The reference field and its label must be visible exactly
    // when it is on.
    QTest::addColumn<bool>("referenceAsked");
    QTest::newRow("xtcs.ysdh off") << false;
    QTest::newRow("xtcs.ysdh on") << true;
}

void TestSaleWindow::opensPreparedForToday()
{
    QFETCH(bool, referenceAsked);
    db().exec(QStringLiteral("UPDATE xtcs SET ysdh = ?"), {referenceAsked});
    const auto w = openWindow();
    QCOMPARE(w->windowTitle(), QStringLiteral("商品销售"));
    // With no sales saved, the number is the day's first one.
    QCOMPARE(child<QLabel>(w.get(), "Label5")->text(), todaysFirst(QDate::currentDate()));
    QCOMPARE(child<QLineEdit>(w.get(), "Edit2")->text(), QStringLiteral("普通客户"));
    // The window starts on the customer shown as "普通客户", which the test expects under id 11.
    QCOMPARE(w->partnerId(), qint64(11));
    QCOMPARE(child<ChoiceField>(w.get(), "Edit3")->text(), QStringLiteral("一号仓"));
    QCOMPARE(child<ChoiceField>(w.get(), "Edit5")->text(), QStringLiteral("王五"));
    QCOMPARE(w->handlerId(), m_staff);
    QCOMPARE(w->lineCount(), 0);
    QCOMPARE(w->paymentAccount(), QStringLiteral("现金"));
    QCOMPARE(child<QLineEdit>(w.get(), "Edit6")->isVisible(), referenceAsked);
    QCOMPARE(child<QLabel>(w.get(), "Label18")->isVisible(), referenceAsked);
    // With no lines, the three line buttons stay hidden. Panel3 also stays hidden while the
    // general customer is chosen.
    for (const char *name : {"Button4", "Button5", "Button6"})
        QVERIFY(!child<QPushButton>(w.get(), name)->isVisible());
    QVERIFY(!child<QWidget>(w.get(), "Panel3")->isVisible());
    // The staff list: the most sales first, never the system handler.
    QCOMPARE(child<ChoiceField>(w.get(), "Edit5")->choiceCount(), 2);
    w->close();
    // Closing a window with no lines must not ask anything.
    QVERIFY(m_boxes->shown().isEmpty());
}

void TestSaleWindow::openerChecksTheRight()
{
    // With the rights string "011111" the entry refuses and shows the no-permission box instead of
    // opening the window.
    ctx().session().czyRights.xsgl = QStringLiteral("011111");
    runEntry(u"SpeedButton20", nullptr, ctx());
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("您没有权限进行商品销售！")});

    ctx().session().czyRights.xsgl = QStringLiteral("1");
    QString shownNumber;
    // With "1" the window opens modally. The handler reads its number and closes it, so runEntry
    // can return.
    whenModal<SaleWindow>([&shownNumber](SaleWindow *w) {
        shownNumber = w->number();
        w->close();
    });
    runEntry(u"SpeedButton20", nullptr, ctx());
    QCOMPARE(shownNumber, todaysFirst(QDate::currentDate()));
}

void TestSaleWindow::dateChangeMovesTheLines()
{
    // Worked example: 3 of G1 at 10 gives the 30 checked below.
    pendingLines({{QStringLiteral("G1"), 3}});
    const auto w = openWindow();
    const QString today = w->number();
    QCOMPARE(w->lineCount(), 1);
    QCOMPARE(child<MoneyEdit>(w.get(), "dxCurrencyEdit1")->value(), Money(30));

    const QDate yesterday = QDate::currentDate().addDays(-1);
    child<ChoiceField>(w.get(), "Edit4")->setFocus();
    child<DateEdit>(w.get(), "DateTimePicker1")->setDate(yesterday);
    // Moving the date renumbers the sale to that day's first number. The lsxssp rows follow it
    // through xsid, so the line count stays at 1.
    QCOMPARE(w->number(), todaysFirst(yesterday));
    QCOMPARE(w->lineCount(), 1);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM lsxssp WHERE xsid = ?"), {todaysFirst(yesterday)}).toInt(), 1);

    // Going back to today restores the original number and the 30 total.
    child<DateEdit>(w.get(), "DateTimePicker1")->setDate(QDate::currentDate());
    QCOMPARE(w->number(), today);
    QCOMPARE(w->lineCount(), 1);
    QCOMPARE(child<MoneyEdit>(w.get(), "dxCurrencyEdit1")->value(), Money(30));
    // Answering No to the save prompt lets the window close without saving.
    m_boxes->answer(MessageRecorder::No);
    w->close();
}

void TestSaleWindow::editAndDeleteTheLines()
{
    const auto w = openWindow();
    // Two goods through the picker.
    whenModal<SaleItemPicker>([](SaleItemPicker *picker) {
        // For each of the first two rows the item dialog sets quantity 2, giving G1 2×10=20 and G2
        // 2×3=6, for the 26 checked below.
        auto *goods = child<DataGrid>(picker, "dxDBGrid1");
        for (int row : {0, 1}) {
            goods->selectSourceRow(row);
            whenModal<GoodsItemDialog>([](GoodsItemDialog *dlg) {
                child<QLineEdit>(dlg, "Edit2")->setText(QStringLiteral("2"));
                dlg->confirm();
            });
            picker->stageSelected();
        }
        // The picker must be active again before F5 reaches it and returns the staged lines to the
        // window.
        QVERIFY(activate(picker));
        pressIn(picker, Qt::Key_F5);
    });
    pressIn(w.get(), Qt::Key_F2);
    QVERIFY(activate(w.get()));
    QCOMPARE(w->lineCount(), 2);
    QCOMPARE(child<MoneyEdit>(w.get(), "dxCurrencyEdit1")->value(), Money(26));
    for (const char *name : {"Button4", "Button5", "Button6"})
        QVERIFY(child<QPushButton>(w.get(), name)->isVisible());

    // Edit the first line to 5 at 8 with rate 0.9: price 7.2, amount 36.
    auto *grid = child<DataGrid>(w.get(), "DBGridEh1");
    // F3 edits the selected row. The dialog sets price 8, rate 0.9 and quantity 5, so dj is
    // 8×0.9=7.2 and zhje is 5×7.2=36.
    grid->selectSourceRow(0);
    whenModal<GoodsItemDialog>([](GoodsItemDialog *dlg) {
        child<MoneyEdit>(dlg, "dxCurrencyEdit1")->setValue(Money(8));
        child<MoneyEdit>(dlg, "dxCurrencyEdit2")->setValue(Money::of("0.9"));
        child<QLineEdit>(dlg, "Edit2")->setText(QStringLiteral("5"));
        dlg->confirm();
    });
    pressIn(w.get(), Qt::Key_F3);
    QCOMPARE(money(db(), QStringLiteral("SELECT dj FROM lsxssp WHERE spid = 'G1'")), Money::of("7.2"));
    QCOMPARE(money(db(), QStringLiteral("SELECT zhje FROM lsxssp WHERE spid = 'G1'")), Money(36));
    // G1 stock in spxx drops from 10 by the new quantity 5. The window total becomes 36 plus G2's
    // 6, that is 42.
    QCOMPARE(money(db(), QStringLiteral("SELECT kc FROM spxx WHERE id = 'G1'")), Money(5));
    QCOMPARE(child<MoneyEdit>(w.get(), "dxCurrencyEdit1")->value(), Money(42));

    // Delete both: the last one hides the line buttons, and the amounts are 0.
    for (int i = 0; i < 2; ++i) {
        // Row 0 is selected again each time, because deleting the first line moves the second up
        // into row 0.
        grid->selectSourceRow(0);
        QVERIFY(activate(w.get()));
        pressIn(w.get(), Qt::Key_F4);
    }
    QCOMPARE(m_boxes->shown().last().text, QStringLiteral("是否要删除该商品信息?"));
    QCOMPARE(w->lineCount(), 0);
    for (const char *name : {"Button4", "Button5", "Button6"})
        QVERIFY(!child<QPushButton>(w.get(), name)->isVisible());
    QCOMPARE(child<MoneyEdit>(w.get(), "dxCurrencyEdit1")->value(), Money());
    QCOMPARE(child<MoneyEdit>(w.get(), "dxCurrencyEdit2")->value(), Money());
    // Deleting the lines gives back the edited 5 of G1 and the 2 of G2, so both stocks return to
    // their starting values.
    QCOMPARE(money(db(), QStringLiteral("SELECT kc FROM spxx WHERE id = 'G1'")), Money(10));
    QCOMPARE(money(db(), QStringLiteral("SELECT kc FROM spxx WHERE id = 'G2'")), Money(5));
    w->close();
}

void TestSaleWindow::printoutHoldsTheSale()
{
    // The program folder is prepared before the report is built.
    ProgramFolder(m_t->folder()).prepare();
    pendingLines({{QStringLiteral("G1"), 3}});
    const auto w = openWindow();
    // A name that matches no customer makes printout return nothing, show the message under the
    // title "系统信息", and put focus back on the customer field.
    child<QLineEdit>(w.get(), "Edit2")->setText(QStringLiteral("无此客户"));
    QVERIFY(!w->printout());
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("客户名称不正确，请重新输入！")});
    QCOMPARE(m_boxes->shown().last().title, QStringLiteral("系统信息"));
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(w.get(), "Edit2"));

    child<QLineEdit>(w.get(), "Edit2")->setText(QStringLiteral("城东超市"));
    // With a known name the report is written to PDF. Its text must hold the number, the
    // customer's contact details, the shop name from gsxx, the goods and 3 × 10 = 30.00.
    const std::optional<report::Report> report = w->printout();
    QVERIFY(report);
    const QString pdf = QDir(m_t->folder()).filePath(QStringLiteral("sale.pdf"));
    QVERIFY(report->writePdf(pdf));
    const QString text = pdfText(pdf);
    for (const QString &expected : {w->number(), QStringLiteral("城东超市"), QStringLiteral("赵六"),
                                    QStringLiteral("0571-55555"), QStringLiteral("岚川商店"), QStringLiteral("可乐"),
                                    QStringLiteral("3"), QStringLiteral("30.00")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in:\n") + text));
    m_boxes->answer(MessageRecorder::No);
    w->close();
}

void TestSaleWindow::failedDiscardKeepsTheWindow()
{
    pendingLines({{QStringLiteral("G1"), 3}});
    const auto w = openWindow();
    // After this, any DELETE on lsxssp fails. Answering No to the save prompt then tries to
    // discard the lines, the discard fails, and the window must stay open.
    forceFailure(db(), QStringLiteral("DELETE"), QStringLiteral("lsxssp"));
    m_boxes->answerNext(QMessageBox::No);
    w->close();
    QVERIFY(w->isVisible());
    QCOMPARE(m_boxes->texts(), (QStringList{QStringLiteral("当前单据还未保存是否保存?"), QStringLiteral("删除失败！")}));
    QCOMPARE(w->lineCount(), 1);
    // Staging already took the 3 sold from the 10 in stock. The failed discard leaves that at 7
    // and keeps the line.
    QCOMPARE(money(db(), QStringLiteral("SELECT kc FROM spxx WHERE id = 'G1'")), Money(7));
    // Answering Yes saves instead of discarding, so the window closes and exactly one lsxsd row
    // exists.
    m_boxes->answer(MessageRecorder::Yes);
    w->close();
    QVERIFY(!w->isVisible());
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM lsxsd")).toInt(), 1);
}

void TestSaleWindow::saveWithF5ShowsNoticeAndResets()
{
    pendingLines({{QStringLiteral("G1"), 4}});
    const auto w = openWindow();
    const QString number = w->number();
    // Edit1 is given text here so the test can check it is cleared after the save.
    child<QLineEdit>(w.get(), "Edit1")->setText(QStringLiteral("现结"));
    const int notices = PopupNotice::shownCount();
    // Only the save confirmation is shown as a box. Success is reported by a popup notice, so the
    // notice count goes up by one.
    pressIn(w.get(), Qt::Key_F5);
    QCOMPARE(m_boxes->shown().size(), 1);
    QCOMPARE(m_boxes->shown()[0].kind, Messages::Shown::ConfirmSave);
    QCOMPARE(PopupNotice::shownCount(), notices + 1);
    QCOMPARE(PopupNotice::lastText(), QStringLiteral("数据保存成功！"));
    // 4 of G1 at 10 gives a yfje of 40 under customer 11. The same 40 is added to the account
    // named "现金".
    QCOMPARE(money(db(), QStringLiteral("SELECT yfje FROM lsxsd WHERE id = ?"), {number}), Money(40));
    QCOMPARE(db().scalar(QStringLiteral("SELECT kh FROM lsxsd WHERE id = ?"), {number}).toLongLong(), qint64(11));
    QCOMPARE(money(db(), QStringLiteral("SELECT zje FROM yhzh WHERE kmmc = '现金'")), Money(40));
    QVERIFY(w->isVisible());
    // After saving, the window stays open and moves on to the number after the one just saved,
    // with the same prefix. Lines, totals and Edit1 are cleared, but the handler is kept.
    QCOMPARE(w->number(), DocumentNumbering::after(DocumentNumbering::prefixOf(number), number));
    QCOMPARE(child<QLabel>(w.get(), "Label5")->text(), w->number());
    QCOMPARE(w->lineCount(), 0);
    QCOMPARE(child<MoneyEdit>(w.get(), "dxCurrencyEdit1")->value(), Money());
    QCOMPARE(child<QLineEdit>(w.get(), "Edit1")->text(), QString());
    QCOMPARE(child<ChoiceField>(w.get(), "Edit5")->text(), QStringLiteral("王五"));
    w->close();
}

void TestSaleWindow::closesAfterSaveWhenSet()
{
    // Setting xtcs.shtc makes closesAfterSave true, so a successful save hides the window and save
    // returns nullptr.
    db().exec(QStringLiteral("UPDATE xtcs SET shtc = ?"), {true});
    pendingLines({{QStringLiteral("G1"), 4}});
    // The window gets a parent here so the notice has somewhere to appear once the window itself
    // is hidden.
    QWidget opener;
    opener.setObjectName(QStringLiteral("Form1"));
    opener.show();
    QVERIFY(QTest::qWaitForWindowActive(&opener));
    const auto w = openWindow(&opener);
    QVERIFY(SaleSave::closesAfterSave(db()));
    QCOMPARE(w->save(), nullptr);
    QVERIFY(!w->isVisible());
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM lsxsd")).toInt(), 1);
    QCOMPARE(PopupNotice::lastText(), QStringLiteral("数据保存成功！"));
    // The notice stands on the opener, not on the closed window.
    const auto notices = opener.findChildren<QWidget *>(QStringLiteral("PopupNotice"));
    QVERIFY(!notices.isEmpty());
}

void TestSaleWindow::shortPaymentAskedAgainAfterAFailure()
{
    pendingLines({{QStringLiteral("G1"), 4}});
    const auto w = openWindow();
    // Worked example: the amount due is 4×10=40 and 30 is paid, so the difference dialog reports
    // 10 as customer debt or as a discount.
    child<MoneyEdit>(w.get(), "dxCurrencyEdit2")->setValue(Money(30));
    // The forced failure on inserting into lsxsd makes the first save fail after the difference
    // dialog has been answered.
    forceFailure(db(), QStringLiteral("INSERT"), QStringLiteral("lsxsd"));
    QStringList texts;
    // Records the dialog's texts and confirms with F5, which keeps the default choice (debt) that
    // the test relies on.
    const auto answerDebt = [&texts] {
        whenModal<PaymentDifferenceDialog>([&texts](PaymentDifferenceDialog *dlg) {
            texts << child<QLabel>(dlg, "Label1")->text() << child<QRadioButton>(dlg, "RadioButton1")->text()
                  << child<QRadioButton>(dlg, "RadioButton2")->text();
            pressIn(dlg, Qt::Key_F5);
        });
    };
    answerDebt();
    pressIn(w.get(), Qt::Key_F5);
    QCOMPARE(texts, (QStringList{QStringLiteral("商品销售的实付金额小于应付金额，"), QStringLiteral("该单据客户欠款10元"),
                                 QStringLiteral("该单据对客户优惠10元")}));
    QCOMPARE(m_boxes->texts().last(), QStringLiteral("保存失败！"));
    // A failed save leaves the total and the line as they were, so the next attempt starts from
    // the same sale.
    QCOMPARE(child<MoneyEdit>(w.get(), "dxCurrencyEdit1")->value(), Money(40));
    QCOMPARE(w->lineCount(), 1);

    // Without the failure the next F5 asks again and saves.
    db().exec(QStringLiteral("DROP TRIGGER forced_insert_lsxsd") + (db().isPostgres() ? QStringLiteral(" ON lsxsd") : QString()));
    texts.clear();
    // The handler is set up again, because the difference dialog is expected to appear again on
    // the next F5.
    answerDebt();
    QVERIFY(activate(w.get()));
    pressIn(w.get(), Qt::Key_F5);
    QCOMPARE(texts.value(1), QStringLiteral("该单据客户欠款10元"));
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM lsxsd")).toInt(), 1);
    // The debt answer adds the 10 shortfall to lwje of customer 11.
    QCOMPARE(money(db(), QStringLiteral("SELECT lwje FROM khxx WHERE id = 11")), Money(10));
    w->close();
}

void TestSaleWindow::declinedConfirmationKeepsTheSale()
{
    pendingLines({{QStringLiteral("G1"), 4}});
    const auto w = openWindow();
    // On close, the first box (save this sale?) is answered Yes and the following save
    // confirmation No. The window must then stay open with nothing written.
    m_boxes->answerNext(QMessageBox::Yes);
    m_boxes->answer(MessageRecorder::No);
    w->close();
    QVERIFY(w->isVisible());
    QCOMPARE(m_boxes->shown().size(), 2);
    QCOMPARE(m_boxes->shown()[1].kind, Messages::Shown::ConfirmSave);
    QCOMPARE(w->lineCount(), 1);
    QCOMPARE(child<MoneyEdit>(w.get(), "dxCurrencyEdit1")->value(), Money(40));
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM lsxsd")).toInt(), 0);
    m_boxes->answer(MessageRecorder::No);
    w->close();
}

void TestSaleWindow::customerSearchTakesAndShowsTheAccount()
{
    const auto w = openWindow();
    // Typing "cdc" matches the jm CDCS of the seeded customer, so the search grid narrows to one
    // row and Return takes it.
    auto *field = child<QLineEdit>(w.get(), "Edit2");
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("cdc"));
    QVERIFY(w->isPartnerPanelShown());
    QCOMPARE(child<DataGrid>(w.get(), "dxDBGrid1")->rowCount(), 1);
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(!w->isPartnerPanelShown());
    QCOMPARE(field->text(), QStringLiteral("城东超市"));
    QCOMPARE(w->partnerId(), m_customer);
    // Choosing a customer other than the general one shows Panel3 with that customer's balance,
    // here none.
    QVERIFY(child<QWidget>(w.get(), "Panel3")->isVisible());
    QCOMPARE(child<QLabel>(w.get(), "Label16")->text(), QStringLiteral("未付金额：0.00元"));

    // Taking the general customer hides the strip again.
    field->setFocus();
    field->selectAll();
    // "ptkh" finds the general customer again. Its id is 11, and the balance strip hides.
    QTest::keyClicks(field, QStringLiteral("ptkh"));
    QVERIFY(w->isPartnerPanelShown());
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(w->partnerId(), qint64(11));
    QVERIFY(!child<QWidget>(w.get(), "Panel3")->isVisible());

    // F4 leaves the full list closed, back in the customer field: F9 has
    // no customer left to change.
    click(w.get(), "Button7");
    QVERIFY(w->isPartnerPanelShown());
    QVERIFY(child<DataGrid>(w.get(), "dxDBGrid1")->rowCount() > 0);
    pressIn(w.get(), Qt::Key_F4);
    QVERIFY(!w->isPartnerPanelShown());
    QCOMPARE(child<DataGrid>(w.get(), "dxDBGrid1")->rowCount(), 0);
    QCOMPARE(QApplication::focusWidget(), field);
    // F9 is expected to show no box, because no customer is left to change.
    const qsizetype boxes = m_boxes->shown().size();
    pressIn(w.get(), Qt::Key_F9);
    QCOMPARE(m_boxes->shown().size(), boxes);
    w->close();
}

void TestSaleWindow::unknownCustomerIsAddedAndSavedUnderItsId()
{
    pendingLines({{QStringLiteral("G1"), 1}});
    const auto w = openWindow();
    auto *field = child<QLineEdit>(w.get(), "Edit2");
    field->setFocus();
    field->selectAll();
    // "zz" matches no customer. Return then asks whether to add it, and answering No keeps the
    // empty search panel open.
    QTest::keyClicks(field, QStringLiteral("zz"));
    QVERIFY(w->isPartnerPanelShown());
    m_boxes->answerNext(QMessageBox::No);
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(m_boxes->shown().last().text, QStringLiteral("客户不存在,是否新增该客户?"));
    QVERIFY(w->isPartnerPanelShown());
    QCOMPARE(child<DataGrid>(w.get(), "dxDBGrid1")->rowCount(), 0);

    // Answering Yes opens a dialog for the new customer. F5 there saves it under the typed name,
    // and the window then uses the new id.
    whenModal<QDialog>([](QDialog *dlg) { pressIn(dlg, Qt::Key_F5); });
    m_boxes->answerNext(QMessageBox::Yes);
    QTest::keyClick(field, Qt::Key_Return);
    const qint64 added = db().scalar(QStringLiteral("SELECT id FROM khxx WHERE khmc = 'zz'")).toLongLong();
    QVERIFY(added > 0);
    QCOMPARE(w->partnerId(), added);
    QCOMPARE(field->text(), QStringLiteral("zz"));

    QVERIFY(activate(w.get()));
    // The save confirmation is answered Yes, and the saved lsxsd row must carry the new customer's
    // id in kh.
    m_boxes->answer(MessageRecorder::Yes);
    QCOMPARE(w->save(), nullptr);
    QCOMPARE(db().scalar(QStringLiteral("SELECT kh FROM lsxsd")).toLongLong(), added);
    w->close();
}

void TestSaleWindow::accountStripTexts_data()
{
    // Each row names a table. The khfk rows carry only fkje, the others yfje and sfje.
    QTest::addColumn<QList<QStringList>>("rows"); // table, yfje, sfje (khfk: fkje)
    QTest::addColumn<QStringList>("texts");
    using R = QList<QStringList>;
    // Worked example: due 100−20=80, received 60−20+30=70, so 10 is owed. In the second row,
    // received 50+20=70 against 50 due, which leaves 20 shown as a prepayment.
    QTest::newRow("owes") << R{{"lsxsd", "100", "60"}, {"xsthd", "-20", "-20"}, {"khfk", "30"}}
                          << QStringList{"应收金额:80.00元", "实收金额:70.00元", "未付金额：10.00元"};
    QTest::newRow("paid in advance") << R{{"lsxsd", "50", "50"}, {"khfk", "20"}}
                                     << QStringList{"应收金额:50.00元", "实收金额:70.00元", "客户预存：20.00元"};
    QTest::newRow("no rows") << R{} << QStringList{"应收金额:0.00元", "实收金额:0.00元", "未付金额：0.00元"};
}

void TestSaleWindow::accountStripTexts()
{
    QFETCH(QList<QStringList>, rows);
    QFETCH(QStringList, texts);
    // The inserted rows get the ids D1, D2 and so on in order, so no two rows share an id.
    int n = 0;
    for (const QStringList &r : rows) {
        const QString id = QStringLiteral("D%1").arg(++n);
        // khfk rows need no yfje or sfje. The other rows go into whichever table the first field
        // names.
        if (r[0] == QLatin1String("khfk"))
            db().exec(QStringLiteral("INSERT INTO khfk (id, kh, fkje) VALUES (?, ?, ?)"), {id, m_customer, Money::of(r[1].toUtf8().constData())});
        else
            db().exec(QStringLiteral("INSERT INTO %1 (id, kh, yfje, sfje) VALUES (?, ?, ?, ?)").arg(r[0]),
                      {id, m_customer, Money::of(r[1].toUtf8().constData()), Money::of(r[2].toUtf8().constData())});
    }
    const auto w = openWindow();
    auto *field = child<QLineEdit>(w.get(), "Edit2");
    field->setFocus();
    field->selectAll();
    // Taking the customer through the search shows the strip whose three labels are compared
    // below.
    QTest::keyClicks(field, QStringLiteral("cdcs"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(w->partnerId(), m_customer);
    QCOMPARE((QStringList{child<QLabel>(w.get(), "Label14")->text(), child<QLabel>(w.get(), "Label15")->text(),
                          child<QLabel>(w.get(), "Label16")->text()}),
             texts);
    w->close();
}

void TestSaleWindow::newGoodsFromThePickerIsTheOneSold_data()
{
    // CheckBox1 in the picker must start in the state set by the ini key kc/sxck.
    QTest::addColumn<bool>("warehouseOption"); // the picker lists only the warehouse's goods
    QTest::newRow("warehouse option off") << false;
    QTest::newRow("warehouse option on") << true;
}

void TestSaleWindow::newGoodsFromThePickerIsTheOneSold()
{
    QFETCH(bool, warehouseOption);
    // A goods whose name starts with the new one's, in stock in the warehouse.
    db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, jm, dw, kc, jj, sj) VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {QStringLiteral("G3"), QStringLiteral("牛奶饮料"), QStringLiteral("NNYL"), QStringLiteral("盒"), Money(6),
               Money(3), Money(5)});
    // G3 is in stock, and its name begins with the new goods' name. The checks at the end show
    // that the sale goes to the new goods and not to G3.
    db().exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj) VALUES (?, ?, ?, ?)"),
              {QStringLiteral("G3"), m_warehouse, Money(6), Money(3)});
    // The new goods has no stock yet: its sale is asked and allowed.
    db().exec(QStringLiteral("UPDATE xtcs SET xs = ?"), {true});
    // The unit "盒" is added to dw and a category is created and named, so the goods dialog can
    // select both.
    db().exec(QStringLiteral("INSERT INTO dw (dwmc) VALUES ('盒')"));
    const int dairy = Categories::create(db(), 0);
    Categories::rename(db(), dairy, QStringLiteral("乳品"));
    ctx().ini().setValue(QStringLiteral("kc/sxck"), warehouseOption);
    const QString milk = QStringLiteral("6900000000017");

    const auto w = openWindow();
    const QString number = w->number();
    bool added = false;
    whenModal<SaleItemPicker>([&](SaleItemPicker *picker) {
        QCOMPARE(child<QCheckBox>(picker, "CheckBox1")->isChecked(), warehouseOption);
        // The goods dialog picks the category, enters the code, the name "牛奶", the unit and the
        // price 8, then saves with F5 from the name field.
        whenModal<GoodsDialog>([&](GoodsDialog *d) {
            d->categoryTree()->setCurrentItem(CategoryTree::findNodeById(d->categoryTree(), dairy));
            d->chooseCategory();
            child<QLineEdit>(d, "Edit1")->setText(milk);
            child<QLineEdit>(d, "Edit2")->setText(QStringLiteral("牛奶"));
            auto *unit = child<QComboBox>(d, "ComboBox2");
            unit->setCurrentIndex(unit->findText(QStringLiteral("盒")));
            child<MoneyEdit>(d, "dxCurrencyEdit2")->setValue(Money(8));
            pressIn(child<QLineEdit>(d, "Edit2"), Qt::Key_F5);
        });
        // After the new goods is saved, the item dialog opens for it. Quantity 2 at price 8 gives
        // the 16 checked below.
        whenModal<GoodsItemDialog>([&](GoodsItemDialog *dlg) {
            QCOMPARE(child<QLabel>(dlg, "Label6")->text(), QStringLiteral("牛奶"));
            child<QLineEdit>(dlg, "Edit2")->setText(QStringLiteral("2"));
            dlg->confirm();
            added = true;
        });
        // SpeedButton1 opens the goods dialog, and both nested handlers run before the click
        // returns. Button4 then closes the picker.
        click(picker, "SpeedButton1");
        QVERIFY(added);
        click(picker, "Button4");
    });
    pressIn(w.get(), Qt::Key_F2);
    QVERIFY(added);
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("库存数量小于销售数量，继续销售吗！")});
    QCOMPARE(w->lineCount(), 1);
    QCOMPARE(child<MoneyEdit>(w.get(), "dxCurrencyEdit1")->value(), Money(16));

    QVERIFY(activate(w.get()));
    pressIn(w.get(), Qt::Key_F5);
    // Saving writes one lsxssp line for the new code with quantity 2 and amount 16. Its stock in
    // spxx and kc goes from 0 to -2.
    QVERIFY(!db().scalar(QStringLiteral("SELECT id FROM lsxsd WHERE id = ?"), {number}).isNull());
    QSqlQuery line = db().exec(QStringLiteral("SELECT spid, sl, zhje FROM lsxssp WHERE xsid = ?"), {number});
    QVERIFY(line.next());
    QCOMPARE(line.value(0).toString(), milk);
    QCOMPARE(Money::fromVariant(line.value(1)), Money(2));
    QCOMPARE(Money::fromVariant(line.value(2)), Money(16));
    QVERIFY(!line.next());
    QCOMPARE(money(db(), QStringLiteral("SELECT kc FROM spxx WHERE id = ?"), {milk}), Money(-2));
    QCOMPARE(money(db(), QStringLiteral("SELECT sl FROM kc WHERE spid = ? AND ck = ?"), {milk, m_warehouse}), Money(-2));
    // The goods with the longer name is untouched.
    QCOMPARE(money(db(), QStringLiteral("SELECT kc FROM spxx WHERE id = 'G3'")), Money(6));
    QCOMPARE(money(db(), QStringLiteral("SELECT sl FROM kc WHERE spid = 'G3'")), Money(6));
    // tempspxf is expected to be empty once the sale is saved.
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM tempspxf")).toInt(), 0);
    w->close();
}

QTEST_MAIN(TestSaleWindow)
#include "tst_salewindow.moc"

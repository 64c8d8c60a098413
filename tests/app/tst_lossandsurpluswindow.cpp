/*
 * Tests LossAndSurplusWindow and LossReviewDialog against a fresh database. Each test has one
 * warehouse W1, one staff member 张三 set as the handler in the ini, and goods G and H with a goods
 * total of 10 each; G also has a stock row of 10 at cost 5 in W1. Lines are added through the
 * goods picker and item dialog, or left beforehand by leaveLines under the next document number,
 * and the goods total in spxx follows each line as soon as it changes. Saving goes through the
 * review dialog and then a confirmation message. chooseKind emits activated the way a user choice
 * does, so the window's switch question and its answers are exercised.
 */
#include "app/common/choicefield.h"
#include "app/common/dateedit.h"
#include "app/common/datagrid.h"
#include "app/common/popupnotice.h"
#include "app/common/reportpreview.h"
#include "app/documents/goodsitemdialog.h"
#include "app/documents/goodspicker.h"
#include "app/inventory/lossandsurpluswindow.h"
#include "app/inventory/lossreviewdialog.h"
#include "app/inventory/stockhistorydialog.h"
#include "engine/db/database.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/numbering.h"
#include "engine/report/reportdocument.h"
#include "gridchecks.h"
#include "testdb.h"
#include "windowtest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTableView>

using namespace lcjxc;
using namespace lcjxc::test;

// The loss and surplus window: lines changed and removed with the goods total
// following, the save through the confirmation list, lines left pending that
// come back, the kind switch with its three answers, the print of a surplus
// and the numbering by the date shown.
class TestLossAndSurplusWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void changeAndSave();
    void handlersListedInTableOrder();
    void leftLinesComeBackAndKeysActOnThem();
    void switchClearsTheWarehouse();
    void switchAnsweredNoGivesTheGoodsTotalsBack();
    void switchAnsweredYesThenDeclinedStaysOnTheOldKind();
    void surplusPreviewShowsEachLinesRemark();
    void switchNumbersForTheDateShown();
    void reviewListShowsEveryLine_data();
    void reviewListShowsEveryLine();

private:
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    // Lines another visit of the window left under the number of today's
    // next document of `kind`, as its picker stores them.
    QList<qint64> leaveLines(DocumentKind kind, const QList<std::tuple<QString, Quantity, QString>> &lines,
                             const QDate &date = QDate::currentDate());
    Quantity goodsTotal(const QString &id);
    // Chooses the type list's entry (0 loss, 1 surplus) as the operator does.
    void chooseKind(LossAndSurplusWindow &w, int index);
    void open(LossAndSurplusWindow &w);
    void chooseWarehouse(LossAndSurplusWindow &w);

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_boxes;
    int m_warehouse = 0;
    qint64 m_staff = 0;
};

// Runs once before all tests; the popups shown by saves are counted later through shownCount.
void TestLossAndSurplusWindow::initTestCase() { PopupNotice::setTiming(1, 1, 1); }

void TestLossAndSurplusWindow::init()
{
    m_t = std::make_unique<TestDb>();
    // The context's folder is prepared before any window is built on it.
    ctx().folder().prepare();
    m_boxes = std::make_unique<MessageRecorder>();
    // The new warehouse's id is kept for G's stock row; the tests find the warehouse by its name
    // W1.
    m_warehouse = int(db().insert(QStringLiteral("INSERT INTO ckxx (ckmc, mrck) VALUES (?, ?)"), {QStringLiteral("W1"), true}));
    m_staff = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES (?)"), {QStringLiteral("张三")});
    // The handler id goes into the ini under spbs/jbr_id, and an opened window shows 张三 in Edit4
    // from it.
    ctx().ini().setValue(QStringLiteral("spbs/jbr_id"), QString::number(m_staff));
    for (const char *id : {"G", "H"})
        db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, dw, kc, jj) VALUES (?, ?, '个', 10, 4)"),
                  {QString::fromLatin1(id), QStringLiteral("商品") + QString::fromLatin1(id)});
    // Only G has a stock row, at cost 5 instead of its jj of 4. The review shows 5.00 from this
    // row, and H has no row at all.
    db().exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj) VALUES ('G', ?, 10, 5)"), {m_warehouse});
}

void TestLossAndSurplusWindow::cleanup()
{
    m_boxes.reset();
    m_t.reset();
}

QList<qint64> TestLossAndSurplusWindow::leaveLines(DocumentKind kind,
                                                   const QList<std::tuple<QString, Quantity, QString>> &lines,
                                                   const QDate &date)
{
    // The number is the one the window will show for today's next document: BS for a loss, BY for
    // a surplus, with "01" passed as in the window.
    const QString number = DocumentNumbering::next(db(), kind == DocumentKind::Loss ? NumberKind::BS : NumberKind::BY,
                                                   date, QStringLiteral("01"));
    ItemStaging staging(db(), QStringLiteral("admin"), kind);
    for (const auto &[goods, quantity, remark] : lines) {
        StagedItem item;
        item.goodsId = goods;
        item.quantity = quantity;
        item.remark = remark;
        // Each staged line keeps its goods, quantity and remark; commitTo then files them all
        // under the number and returns their ids.
        staging.stage(item);
    }
    return staging.commitTo(number);
}

Quantity TestLossAndSurplusWindow::goodsTotal(const QString &id)
{
    // Reads the goods total column kc of spxx, which moves as lines are staged, changed and
    // removed.
    return Money::fromVariant(db().scalar(QStringLiteral("SELECT kc FROM spxx WHERE id = ?"), {id}));
}

void TestLossAndSurplusWindow::chooseKind(LossAndSurplusWindow &w, int index)
{
    // setCurrentIndex alone does not emit activated, which Qt emits only for user choices, so the
    // signal is emitted by hand to run the window's handler.
    auto *list = child<QComboBox>(&w, "ComboBox1");
    list->setCurrentIndex(index);
    Q_EMIT list->activated(index);
}

void TestLossAndSurplusWindow::open(LossAndSurplusWindow &w)
{
    // prepare runs before show, and the wait lets key presses reach the window.
    w.prepare();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

void TestLossAndSurplusWindow::chooseWarehouse(LossAndSurplusWindow &w)
{
    auto *list = child<QComboBox>(&w, "ComboBox2");
    list->setCurrentIndex(list->findText(QStringLiteral("W1")));
    // As with the kind list, activated is emitted so the window takes up the chosen warehouse.
    Q_EMIT list->activated(list->currentIndex());
}

void TestLossAndSurplusWindow::changeAndSave()
{
    LossAndSurplusWindow w(ctx());
    open(w);
    const QString first = w.number();
    QCOMPARE(child<ChoiceField>(&w, "Edit2")->text(), QString()); // no warehouse chosen
    QCOMPARE(child<ChoiceField>(&w, "Edit4")->text(), QStringLiteral("张三"));

    // F2: the loss picker; 3 of G picked lower the goods total at once.
    QString caption;
    // The picker's first row is G; its item dialog gets quantity 3, which is staged and then
    // confirmed.
    whenModal<GoodsPicker>([&caption](GoodsPicker *picker) {
        caption = picker->windowTitle();
        child<DataGrid>(picker, "dxDBGrid1")->selectSourceRow(0);
        whenModal<GoodsItemDialog>([](GoodsItemDialog *dlg) {
            child<QLineEdit>(dlg, "Edit2")->setText(QStringLiteral("3"));
            dlg->confirm();
        });
        picker->stageSelected();
        picker->confirm();
    });
    pressIn(&w, Qt::Key_F2);
    QCOMPARE(caption, QStringLiteral("增加商品（商品报损）"));
    QCOMPARE(w.lineCount(), 1);
    // 10 − 3 = 7: the total drops as soon as the line is staged, before any save.
    QCOMPARE(goodsTotal(QStringLiteral("G")), Money(7));
    // The line buttons show once a line is added in this visit.
    for (const char *button : {"Button4", "Button5", "Button6"})
        QVERIFY(child<QPushButton>(&w, button)->isVisible());

    // F3: 3 becomes 5, with a remark; the goods total follows.
    whenModal<GoodsItemDialog>([](GoodsItemDialog *dlg) {
        // Changing the quantity from 3 to 5 and adding a remark moves the total to 10 − 5 = 5, and
        // the remark is stored in bssp.
        child<QLineEdit>(dlg, "Edit2")->setText(QStringLiteral("5"));
        dlg->setRemark(QStringLiteral("水淹"));
        dlg->confirm();
    });
    w.activateWindow(); // back from the picker
    QVERIFY(QTest::qWaitForWindowActive(&w));
    pressIn(&w, Qt::Key_F3);
    QCOMPARE(goodsTotal(QStringLiteral("G")), Money(5));
    QCOMPARE(db().scalar(QStringLiteral("SELECT bz FROM bssp")).toString(), QStringLiteral("水淹"));

    // F5: the confirmation list shows the stock row's cost, then the
    // question, then the save.
    chooseWarehouse(w);
    QString total;
    whenModal<LossReviewDialog>([&total](LossReviewDialog *dlg) {
        QCOMPARE(dlg->windowTitle(), QStringLiteral("报损确认"));
        // The review shows cost 5.00 from G's stock row in W1, not its jj of 4.
        QCOMPARE(child<DataGrid>(dlg, "ListView1")->cellText(0, 1), QStringLiteral("5.00"));
        total = child<QLabel>(dlg, "Label6")->text();
        pressIn(dlg, Qt::Key_F5);
    });
    const int popups = PopupNotice::shownCount();
    w.activateWindow(); // back from the item dialog
    QVERIFY(QTest::qWaitForWindowActive(&w));
    pressIn(&w, Qt::Key_F5);
    // 5 pieces at cost 5 give a total of 25.00.
    QCOMPARE(total, QStringLiteral("25.00"));
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("单据保存后不能再修改，是否确认保存！")});
    // A save shows exactly one popup notice.
    QCOMPARE(PopupNotice::shownCount(), popups + 1);
    QCOMPARE(db().scalar(QStringLiteral("SELECT id FROM bsd")).toString(), first);
    // The loss cost is recorded in yyfy as −25.
    QCOMPARE(Money::fromVariant(db().scalar(QStringLiteral("SELECT je FROM yyfy"))), Money(-25));
    // The save leaves the total at 5; the lines had already lowered it.
    QCOMPARE(goodsTotal(QStringLiteral("G")), Money(5));
    // The window moves on to the number after the saved one and clears its lines.
    QCOMPARE(w.number(), DocumentNumbering::after(DocumentNumbering::prefixOf(first), first));
    QCOMPARE(w.lineCount(), 0);
    QVERIFY(!child<QPushButton>(&w, "Button4")->isVisible());
    // Warehouse and handler stay for the next document.
    QCOMPARE(child<ChoiceField>(&w, "Edit2")->text(), QStringLiteral("W1"));
    QCOMPARE(child<ChoiceField>(&w, "Edit4")->text(), QStringLiteral("张三"));
    w.close();
}

void TestLossAndSurplusWindow::handlersListedInTableOrder()
{
    // Every handler but the system's, in the order of the staff table,
    // however many purchases each has handled.
    db().exec(QStringLiteral("INSERT INTO ygxx (ygmc, cgs) VALUES (?, 9)"), {QStringLiteral("李四")});
    LossAndSurplusWindow w(ctx());
    open(w);
    auto *list = child<QComboBox>(&w, "ComboBox3");
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->itemText(i);
    QCOMPARE(names, (QStringList{QStringLiteral("张三"), QStringLiteral("李四")}));

    // The history's advanced query lists them alike.
    whenModal<StockHistoryDialog>([&names](StockHistoryDialog *dlg) {
        auto *handlers = child<QComboBox>(dlg, "ComboBox2");
        names.clear();
        for (int i = 0; i < handlers->count(); ++i)
            names << handlers->itemText(i);
        dlg->reject();
    });
    // On the second tab, Button9 opens the history dialog; the message that comes up on the way is
    // answered No.
    w.tabs()->setCurrentIndex(1);
    m_boxes->answer(MessageRecorder::No);
    click(&w, "Button9");
    // The history's list adds an "all handlers" entry before the same names.
    QCOMPARE(names, (QStringList{QStringLiteral("所有经办人"), QStringLiteral("张三"), QStringLiteral("李四")}));
    w.close();
}

void TestLossAndSurplusWindow::leftLinesComeBackAndKeysActOnThem()
{
    // Leaving 2 of G and 1 of H lowers their totals to 8 and 9 before the window opens.
    leaveLines(DocumentKind::Loss, {{QStringLiteral("G"), 2, QString()}, {QStringLiteral("H"), 1, QString()}});
    LossAndSurplusWindow w(ctx());
    open(w);
    QCOMPARE(w.lineCount(), 2);
    // Lines that come back at opening leave the line buttons hidden, unlike lines added in this
    // visit.
    for (const char *button : {"Button4", "Button5", "Button6"})
        QVERIFY(!child<QPushButton>(&w, button)->isVisible());

    child<DataGrid>(&w, "dxDBGrid1")->selectSourceRow(0);
    whenModal<GoodsItemDialog>([](GoodsItemDialog *dlg) {
        child<QLineEdit>(dlg, "Edit2")->setText(QStringLiteral("4"));
        dlg->confirm();
    });
    pressIn(&w, Qt::Key_F3);
    // Row 0 is G, and 4 in place of 2 gives 10 − 4 = 6.
    QCOMPARE(goodsTotal(QStringLiteral("G")), Money(6));

    // F4 removes after asking; the last line gone, the line buttons hide.
    child<DataGrid>(&w, "dxDBGrid1")->selectSourceRow(0);
    w.activateWindow(); // back from the item dialog
    QVERIFY(QTest::qWaitForWindowActive(&w));
    pressIn(&w, Qt::Key_F4);
    QCOMPARE(m_boxes->texts().last(), QStringLiteral("是否要删除该商品信息?"));
    // Removing G's line after the recorded answer returns its total to 10.
    QCOMPARE(goodsTotal(QStringLiteral("G")), Money(10));
    QCOMPARE(w.lineCount(), 1);
    for (const char *button : {"Button4", "Button5", "Button6"})
        child<QPushButton>(&w, button)->show();
    child<DataGrid>(&w, "dxDBGrid1")->selectSourceRow(0);
    w.activateWindow(); // back from the item dialog
    QVERIFY(QTest::qWaitForWindowActive(&w));
    pressIn(&w, Qt::Key_F4);
    QCOMPARE(w.lineCount(), 0);
    QCOMPARE(goodsTotal(QStringLiteral("H")), Money(10));
    for (const char *button : {"Button4", "Button5", "Button6"})
        QVERIFY(!child<QPushButton>(&w, button)->isVisible());
    w.close();
}

void TestLossAndSurplusWindow::switchClearsTheWarehouse()
{
    LossAndSurplusWindow w(ctx());
    open(w);
    chooseWarehouse(w);
    // Switching with no lines asks nothing. The window turns to surplus, retitles its labels,
    // takes a BY number and clears the chosen warehouse.
    chooseKind(w, 1);
    QCOMPARE(w.kind(), DocumentKind::Surplus);
    QCOMPARE(child<QLabel>(&w, "Label1")->text(), QStringLiteral("商品报溢"));
    QCOMPARE(child<QLabel>(&w, "Label6")->text(), QStringLiteral("报溢日期："));
    QVERIFY(w.number().startsWith(QStringLiteral("BY")));
    QCOMPARE(child<ChoiceField>(&w, "Edit2")->text(), QString());
    // The surplus line is left under today's next BY number for the second window to find.
    leaveLines(DocumentKind::Surplus, {{QStringLiteral("G"), 1, QString()}});
    w.close();

    // Lines of the new kind are saved only with a warehouse named again.
    LossAndSurplusWindow again(ctx());
    open(again);
    chooseWarehouse(again);
    // The warehouse is chosen before the switch, which clears it again, so F5 refuses and no
    // surplus document is saved.
    chooseKind(again, 1);
    QCOMPARE(again.lineCount(), 1);
    m_boxes->clear();
    pressIn(&again, Qt::Key_F5);
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("仓库名称不能为空！")});
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM byd")).toInt(), 0);
    m_boxes->answer(MessageRecorder::No); // the close question: discard
    again.close();
}

void TestLossAndSurplusWindow::switchAnsweredNoGivesTheGoodsTotalsBack()
{
    // Leaving 3 of G and 2 of H lowers their totals to 7 and 8.
    leaveLines(DocumentKind::Loss, {{QStringLiteral("G"), 3, QString()}, {QStringLiteral("H"), 2, QString()}});
    LossAndSurplusWindow w(ctx());
    open(w);
    // No to the save question discards the loss lines: the totals go back to 10, bssp is emptied,
    // and the window still switches.
    m_boxes->answerNext(QMessageBox::No);
    chooseKind(w, 1);
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("当前单据还未保存是否保存?")});
    QCOMPARE(w.kind(), DocumentKind::Surplus);
    QCOMPARE(goodsTotal(QStringLiteral("G")), Money(10));
    QCOMPARE(goodsTotal(QStringLiteral("H")), Money(10));
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM bssp")).toInt(), 0);
    QCOMPARE(w.lineCount(), 0);
    w.close();
}

void TestLossAndSurplusWindow::switchAnsweredYesThenDeclinedStaysOnTheOldKind()
{
    // One loss line of 3 of G is left, and W1 is chosen so the save can reach the review.
    leaveLines(DocumentKind::Loss, {{QStringLiteral("G"), 3, QString()}});
    LossAndSurplusWindow w(ctx());
    open(w);
    chooseWarehouse(w);
    const QString number = w.number();
    // Yes to the switch's question, F5 in the list, No to the confirmation.
    m_boxes->answerNext(QMessageBox::Yes);
    whenModal<LossReviewDialog>([](LossReviewDialog *dlg) { pressIn(dlg, Qt::Key_F5); });
    m_boxes->answer(MessageRecorder::No);
    chooseKind(w, 1);
    QCOMPARE(m_boxes->texts(), (QStringList{QStringLiteral("当前单据还未保存是否保存?"),
                                            QStringLiteral("单据保存后不能再修改，是否确认保存！")}));
    QCOMPARE(w.kind(), DocumentKind::Loss);
    QCOMPARE(child<ChoiceField>(&w, "Edit1")->text(), QStringLiteral("商品报损"));
    QCOMPARE(w.number(), number);
    QCOMPARE(w.lineCount(), 1);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM bsd")).toInt(), 0);

    // Cancel: the same.
    m_boxes->answerNext(QMessageBox::Cancel);
    chooseKind(w, 1);
    QCOMPARE(w.kind(), DocumentKind::Loss);
    QCOMPARE(w.lineCount(), 1);

    // Yes and saved: a loss saved on the way to a surplus stays a loss.
    db().exec(QStringLiteral("UPDATE bssp SET spid = 'H'"));
    m_boxes->answer(MessageRecorder::Yes);
    whenModal<LossReviewDialog>([](LossReviewDialog *dlg) { pressIn(dlg, Qt::Key_F5); });
    // Yes to both the switch and the confirmation saves the loss under the old number and only
    // then turns to surplus; byd stays empty.
    chooseKind(w, 1);
    QCOMPARE(w.kind(), DocumentKind::Surplus);
    QCOMPARE(db().scalar(QStringLiteral("SELECT id FROM bsd")).toString(), number);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM byd")).toInt(), 0);
    QCOMPARE(Money::fromVariant(db().scalar(QStringLiteral("SELECT sl FROM kc WHERE spid = 'H'"))), Money(-3));
    // The save writes a log entry in rz for the added loss document.
    QVERIFY(db().scalar(QStringLiteral("SELECT nr FROM rz")).toString().startsWith(QStringLiteral("增加商品报损单")));
    w.close();
}

void TestLossAndSurplusWindow::surplusPreviewShowsEachLinesRemark()
{
    // Two surplus lines with remarks are left under today's next BY number.
    leaveLines(DocumentKind::Surplus, {{QStringLiteral("G"), 1, QStringLiteral("盘点多出")},
                                       {QStringLiteral("H"), 2, QStringLiteral("退回未登记")}});
    LossAndSurplusWindow w(ctx());
    open(w);
    // Switching to surplus brings the two left lines back.
    chooseKind(w, 1);
    QCOMPARE(w.lineCount(), 2);
    chooseWarehouse(w);
    QString text;
    whenModal<ReportPreview>([&text](ReportPreview *preview) {
        text = preview->document().body().toPlainText();
        preview->reject();
    });
    // The N22 action of PopupMenu2 is triggered through its slot, which opens the print preview;
    // its plain text is read before the preview is rejected.
    QMetaObject::invokeMethod(child<QMenu>(&w, "PopupMenu2")->findChild<QAction *>(QStringLiteral("N22")), "trigger");
    QVERIFY2(text.contains(QStringLiteral("盘点多出")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("退回未登记")));
    QVERIFY(text.contains(QStringLiteral("商 品 报 溢 单")));
    // No to the close question discards the lines that were brought back.
    m_boxes->answer(MessageRecorder::No);
    w.close();
}

void TestLossAndSurplusWindow::switchNumbersForTheDateShown()
{
    const QDate yesterday = QDate::currentDate().addDays(-1);
    LossAndSurplusWindow w(ctx());
    open(w);
    child<DateEdit>(&w, "DateTimePicker1")->setDate(yesterday);
    // The number follows the date shown: after the two-letter prefix come six characters of
    // yyMMdd.
    QCOMPARE(w.number().mid(2, 6), yesterday.toString(QStringLiteral("yyMMdd")));
    chooseKind(w, 1);
    // The switch numbers for the date shown, not today: BY, yesterday's yyMMdd, 01, then 0001 as
    // the first of that day.
    QCOMPARE(w.number(), QStringLiteral("BY") + yesterday.toString(QStringLiteral("yyMMdd")) + QStringLiteral("010001"));
    w.close();
}

void TestLossAndSurplusWindow::reviewListShowsEveryLine_data()
{
    // The kind is passed as int and cast back to DocumentKind in the test.
    QTest::addColumn<int>("kind");
    QTest::newRow("报损确认") << int(DocumentKind::Loss);
    QTest::newRow("报溢确认") << int(DocumentKind::Surplus);
}

// Every line of the confirmation list reads, the one under the cursor too,
// wherever the cursor stands; the current line is marked.
void TestLossAndSurplusWindow::reviewListShowsEveryLine()
{
    QFETCH(int, kind);
    LossReview review;
    review.kind = DocumentKind(kind);
    review.warehouseName = QStringLiteral("W1");
    review.rows = {{1, QStringLiteral("矿泉水"), Money(5), Quantity(3)},
                   {2, QStringLiteral("农夫山泉550ml"), Money::of("1.2345"), Quantity(12)},
                   {3, QStringLiteral("散装花生"), Money(9), Money::of("0.5")}};
    // The dialog shows the given total as passed in; it is not worked out from the rows.
    review.total = Money::of("44.314");
    LossReviewDialog dlg(review);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    auto *list = child<DataGrid>(&dlg, "ListView1");
    QTableView *view = list->view();
    view->setFocus();
    QCOMPARE(list->rowCount(), 3);
    // A price of 1.2345 is shown with two decimals, as 1.23.
    QCOMPARE(list->cellText(1, 1), QStringLiteral("1.23"));
    for (int row = 0; row < 3; ++row) {
        if (row > 0)
            QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(list->currentSourceRow(), row);
        const QStringList blank = blankCells(view);
        QVERIFY2(blank.isEmpty(), qPrintable(QStringLiteral("cursor on line %1: %2").arg(row).arg(blank.join(u','))));
        const int other = (row + 1) % 3;
        QVERIFY(cellBackground(view, row, 0) != cellBackground(view, other, 0));
    }
    QVERIFY(view->showGrid());
    dlg.close();
}

QTEST_MAIN(TestLossAndSurplusWindow)
#include "tst_lossandsurpluswindow.moc"

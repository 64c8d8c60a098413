/*
 * Drives the purchase query window, the return history page and the return and receipt windows
 * through keys, clicks and their public slots, then checks grids, footers, printouts, message
 * boxes and the database. init gives each test a fresh TestDb with a prepared program folder, a
 * MessageRecorder that takes the message boxes, and the receipts written by PurchaseQueryFixture.
 * cleanup closes any modal left open, then drops the recorder and the database. Where an action
 * opens a modal window or dialog, its handler is arranged with whenModal before the action runs,
 * and the checks on that window run inside the handler. Stock effects are read through total:
 * staging return lines lowers a goods total, and discarding them restores it.
 */
#include "app/common/datagrid.h"
#include "app/common/popupnotice.h"
#include "app/common/querymodel.h"
#include "app/documents/documentlists.h"
#include "app/documents/documentfilterdialog.h"
#include "app/purchase/purchasequerywindow.h"
#include "app/purchase/receiptwindow.h"
#include "app/purchase/purchaselists.h"
#include "app/purchase/returnwindow.h"
#include "app/shell/mainentries.h"
#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/numbering.h"
#include "purchasequeryfixture.h"
#include "testdb.h"
#include "windowtest.h"
#include "xlsxread.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

// Reads the goods total kept in spxx.kc for the goods id. For example, in
// wholeReceiptOpensAFilledReturn, A reads 16 before the return, 6 while R1's return lines are
// staged, and 16 again once they are discarded.
Quantity total(Database &db, const char *goods)
{
    return Money::fromVariant(db.scalar(QStringLiteral("SELECT kc FROM spxx WHERE id = ?"), {QString::fromLatin1(goods)}));
}

} // namespace

// The purchase query window driven as the operator does: the query with its
// footers and the empty result, the advanced conditions, the printed lists
// and a receipt printed again, and the returns it starts, into a new return
// window or into the return window that opened it, checked in the database.
class TestPurchaseQueryWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void queryShowsReceiptsWithTheirFooters();
    void summaryFootersCoverUnreadGoods();
    void emptyResultNamesTheConditions();
    void advancedQueryComparesTheWarehouseExactly();
    void listsPrintAndExport();
    void wholeReceiptOpensAFilledReturn();
    void wholeReceiptGoesBackOnce();
    void returnNeedsTheRight();
    void pendingLinesAreSettledFirst();
    void mainEntryOpensTheQuery();
    void historyListsReturnsNegative();
    void returnModeFillsTheOpeningWindow();
    void wholeReceiptKeyIsGuarded();
    void receiptWindowEntriesOpenTheQueries();
    void historyAdvancedQueryWithoutMatch();

private:
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    // The query window on the fixture's period, shown and active.
    std::unique_ptr<PurchaseQueryWindow> openQuery();
    // Looks up a DataGrid child of w by its object name.
    DataGrid *grid(QWidget *w, const char *name) { return child<DataGrid>(w, name); }
    // Makes the receipt of `number` the current row of the receipt list.
    void selectReceipt(PurchaseQueryWindow &w, const QString &number);
    // The receipt's line of `goods` becomes the current line.
    void selectLine(PurchaseQueryWindow &w, const QString &receipt, const QString &goods);
    // Runs `action` on the purchase query the return window opens through
    // `open`, after querying the fixture's period.
    void onQuery(PurchaseReturnWindow &ret, void (PurchaseReturnWindow::*open)(),
                 const std::function<void(PurchaseQueryWindow *)> &action);

    // Recreated in init and reset in cleanup, so each test runs on a database of its own.
    std::unique_ptr<TestDb> m_t;
    // Records each message box shown and answers it with what answerNext queued; created after the
    // database and released before it.
    std::unique_ptr<MessageRecorder> m_boxes;
    // Numbers of the two fixture receipts and the ids of their supplier, warehouse and handler, as
    // written by init.
    PurchaseQueryFixture m_f;
};

// Set once before the first test; the timings hold for every popup notice the windows show during
// the run.
void TestPurchaseQueryWindow::initTestCase() { PopupNotice::setTiming(1, 1, 1); }

void TestPurchaseQueryWindow::init()
{
    m_t = std::make_unique<TestDb>();
    // Prepared before the fixture and before any window opens; the printing tests write their PDFs
    // and workbook into this folder.
    ProgramFolder(m_t->folder()).prepare();
    m_boxes = std::make_unique<MessageRecorder>();
    m_f = PurchaseQueryFixture::write(db(), ctx().session());
}

void TestPurchaseQueryWindow::cleanup()
{
    // A failed check inside a whenModal handler returns from the handler early and can leave its
    // modal open; closing it here keeps it from blocking the next test.
    if (QWidget *w = QApplication::activeModalWidget())
        w->close();
    // Released in the reverse order of creation, the recorder before the database.
    m_boxes.reset();
    m_t.reset();
}

std::unique_ptr<PurchaseQueryWindow> TestPurchaseQueryWindow::openQuery()
{
    auto w = std::make_unique<PurchaseQueryWindow>(ctx());
    // The period ends on the fixture's fixed Today, so the receipts found do not depend on the day
    // the tests run.
    w->lists()->setPeriod(PurchasePeriod::endingOn(PurchaseQueryFixture::Today));
    w->show();
    // QVERIFY can only return from a void function, so a window that never becomes active aborts
    // the run through qFatal instead.
    if (!QTest::qWaitForWindowActive(w.get()))
        qFatal("query window not active");
    return w;
}

void TestPurchaseQueryWindow::selectReceipt(PurchaseQueryWindow &w, const QString &number)
{
    // The grid can show its rows in another order than its model (receipts are shown by supplier
    // name), so the row is found in the model and selected as a source row.
    const int row = w.lists()->documents()->findRow(QStringLiteral("id"), number);
    QVERIFY(row >= 0);
    QVERIFY(grid(&w, "dxDBGrid1")->selectSourceRow(row));
}

void TestPurchaseQueryWindow::selectLine(PurchaseQueryWindow &w, const QString &receipt, const QString &goods)
{
    // The lines model follows the current receipt, so the receipt is selected before the goods is
    // looked up among its lines.
    selectReceipt(w, receipt);
    const int row = w.lists()->lines()->findRow(QStringLiteral("spid"), goods);
    QVERIFY(row >= 0);
    QVERIFY(grid(&w, "dxDBGrid2")->selectSourceRow(row));
}

void TestPurchaseQueryWindow::onQuery(PurchaseReturnWindow &ret, void (PurchaseReturnWindow::*open)(),
                                      const std::function<void(PurchaseQueryWindow *)> &action)
{
    // Set by the handler, so a query window that never opens fails the test instead of passing
    // silently.
    bool seen = false;
    whenModal<PurchaseQueryWindow>([&](PurchaseQueryWindow *q) {
        seen = true;
        // A query opened from a return window is in IntoReturn mode, so a returned line goes into
        // that window.
        QCOMPARE(q->mode(), PurchaseQueryWindow::Mode::IntoReturn);
        // The period is set and the query run here so that every action finds the fixture's
        // receipts.
        q->lists()->setPeriod(PurchasePeriod::endingOn(PurchaseQueryFixture::Today));
        q->query();
        action(q);
        // An action that returns a line hides the query itself. A refused action leaves it open,
        // and it is closed here so that the return window's call comes back.
        if (q->isVisible())
            q->close();
    });
    (ret.*open)();
    QVERIFY(seen);
    // Focus goes back to the return window so that the next key press or check reaches it.
    activate(&ret);
}

void TestPurchaseQueryWindow::queryShowsReceiptsWithTheirFooters()
{
    const auto w = openQuery();
    // F2 in the search field runs the query over the period.
    pressIn(child<QLineEdit>(w.get(), "Edit1"), Qt::Key_F2);
    DataGrid *receipts = grid(w.get(), "dxDBGrid1");
    // Both receipts are listed, and each money footer sums its column over the two of them.
    QCOMPARE(receipts->rowCount(), 2);
    QCOMPARE(receipts->footerText(receipts->columnOf(QStringLiteral("id"))), QStringLiteral("单据合计：2"));
    QCOMPARE(receipts->footerValue(QStringLiteral("yfje")), Money(105));
    QCOMPARE(receipts->footerValue(QStringLiteral("sfje")), Money(75));
    QCOMPARE(receipts->footerValue(QStringLiteral("qkje")), Money(30));
    QCOMPARE(receipts->footerValue(QStringLiteral("yhje")), Money(5));
    // Shown by supplier name whatever the query's order, on the list's colour.
    const QueryModel *list = w->lists()->documents();
    QCOMPARE(list->text(receipts->sourceRowAt(0), QStringLiteral("ghsmc")), QStringLiteral("汇林"));
    QCOMPARE(receipts->rowColor(0), QColor(201, 208, 232));

    // The arrows move through the receipts and their items follow.
    receipts->view()->setFocus();
    receipts->selectSourceRow(receipts->sourceRowAt(0));
    QCOMPARE(grid(w.get(), "dxDBGrid2")->rowCount(), 2);
    // Down moves to R2: its single line replaces R1's, and Label4 names the current receipt.
    QTest::keyClick(receipts->view(), Qt::Key_Down);
    QCOMPARE(list->text(receipts->currentSourceRow(), QStringLiteral("id")), m_f.r2);
    QCOMPARE(grid(w.get(), "dxDBGrid2")->rowCount(), 1);
    QCOMPARE(child<QLabel>(w.get(), "Label4")->text(), m_f.r2);

    // Enter from the dates to the search field, Enter there runs the query.
    child<QWidget>(w.get(), "DateTimePicker1")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(w.get(), "Edit1"));
    child<QLineEdit>(w.get(), "Edit1")->setText(QStringLiteral("汇林"));
    QTest::keyClick(child<QLineEdit>(w.get(), "Edit1"), Qt::Key_Return);
    // The search text keeps only 汇林's receipt.
    QCOMPARE(receipts->rowCount(), 1);
    DataGrid *summary = grid(w.get(), "dxDBGrid10");
    // The summary's two goods and its footers of 19 and 110 are the same figures
    // summaryFootersCoverUnreadGoods reads without a search text.
    QCOMPARE(summary->rowCount(), 2);
    QCOMPARE(summary->footerText(summary->columnOf(QStringLiteral("spmc"))), QStringLiteral("品种合计：2"));
    QCOMPARE(summary->footerValue(QStringLiteral("sl")), Money(19));
    QCOMPARE(summary->footerValue(QStringLiteral("je")), Money(110));
    // The goods lines of A keep to the matching supplier's line.
    summary->selectSourceRow(0);
    DataGrid *goodsLines = grid(w.get(), "dxDBGrid3");
    // A's single line, 10 for 50 (5 each). Label13 names the summary's current goods.
    QCOMPARE(goodsLines->rowCount(), 1);
    QCOMPARE(goodsLines->footerValue(QStringLiteral("sl")), Money(10));
    QCOMPARE(goodsLines->footerValue(QStringLiteral("zje")), Money(50));
    QCOMPARE(child<QLabel>(w.get(), "Label13")->text(), QStringLiteral("商品A"));
    QCOMPARE(grid(w.get(), "dxDBGrid9")->rowCount(), 3);
    // A query that finds receipts shows no message box.
    QVERIFY(m_boxes->shown().isEmpty());
}

void TestPurchaseQueryWindow::summaryFootersCoverUnreadGoods()
{
    // A summary read one goods at a time: its footers are those of every
    // goods it lists, the stock column's too.
    const auto w = openQuery();
    // With one row per page, the model holds only the first goods after the query, while the
    // footers below still count both goods.
    w->lists()->summary()->setPageSize(1);
    pressIn(child<QLineEdit>(w.get(), "Edit1"), Qt::Key_F2);
    DataGrid *summary = grid(w.get(), "dxDBGrid10");
    QCOMPARE(w->lists()->summary()->rowCount(), 1);
    QCOMPARE(summary->footerText(summary->columnOf(QStringLiteral("spmc"))), QStringLiteral("品种合计：2"));
    QCOMPARE(summary->footerValue(QStringLiteral("sl")), Money(19));
    QCOMPARE(summary->footerValue(QStringLiteral("je")), Money(110));
    // The kc footer is compared with the sum over every row of spxx, not only the goods read so
    // far.
    QCOMPARE(summary->footerValue(QStringLiteral("kc")),
             Money::fromVariant(db().scalar(QStringLiteral("SELECT sum(kc) FROM spxx"))));
}

void TestPurchaseQueryWindow::emptyResultNamesTheConditions()
{
    const auto w = openQuery();
    // Queried first, so the zeros at the end show the grids being emptied rather than never
    // filled.
    w->query();
    QCOMPARE(grid(w.get(), "dxDBGrid10")->rowCount(), 2);
    typeInto(w.get(), "Edit1", QStringLiteral("nothing"));
    // The search field shows the typed text upper-cased, and the message names it that way.
    QCOMPARE(child<QLineEdit>(w.get(), "Edit1")->text(), QStringLiteral("NOTHING"));
    pressIn(child<QLineEdit>(w.get(), "Edit1"), Qt::Key_F2);
    // F2 with no match shows exactly one box. It names the date range in the locale's short format
    // and then the search text, each part separated by \r.
    QCOMPARE(m_boxes->shown().size(), 1);
    const Messages::Shown box = m_boxes->shown().first();
    QCOMPARE(box.title, QStringLiteral("系统提示"));
    const QLocale locale;
    QCOMPARE(box.text, QStringLiteral("没有符合条件的记录，查询条件为：\r查询日期：") +
                           locale.toString(QDate(2026, 2, 28), QLocale::ShortFormat) + QStringLiteral(" 至 ") +
                           locale.toString(QDate(2026, 3, 31), QLocale::ShortFormat) +
                           QStringLiteral("\r供货商/单据号：NOTHING"));
    // All five grids are emptied, not left on the earlier result.
    for (const char *name : {"dxDBGrid1", "dxDBGrid2", "dxDBGrid10", "dxDBGrid3", "dxDBGrid9"})
        QCOMPARE(grid(w.get(), name)->rowCount(), 0);
}

void TestPurchaseQueryWindow::advancedQueryComparesTheWarehouseExactly()
{
    const auto w = openQuery();
    whenModal<DocumentFilterDialog>([](DocumentFilterDialog *dlg) {
        QComboBox *warehouses = child<QComboBox>(dlg, "ComboBox1");
        // Each filter list starts with its catch-all entry, before the named warehouses and
        // operators.
        QCOMPARE(warehouses->itemText(0), QStringLiteral("所有仓库"));
        QCOMPARE(child<QComboBox>(dlg, "ComboBox2")->itemText(0), QStringLiteral("所有操作员"));
        warehouses->setCurrentIndex(warehouses->findText(QStringLiteral("仓_1")));
        // F5 confirms the dialog, which runs the advanced query.
        pressIn(dlg, Qt::Key_F5);
    });
    click(w.get(), "SpeedButton4");
    // Only R1 comes back, with A 10 and B 4 in the summary.
    QCOMPARE(grid(w.get(), "dxDBGrid1")->rowCount(), 1);
    QCOMPARE(w->lists()->documents()->text(0, QStringLiteral("id")), m_f.r1);
    const QueryModel *summary = qobject_cast<QueryModel *>(grid(w.get(), "dxDBGrid10")->model());
    QCOMPARE(summary->rowCount(), 2);
    QCOMPARE(summary->money(0, QStringLiteral("sl")), Money(10));
    QCOMPARE(summary->money(1, QStringLiteral("sl")), Money(4));

    // Nothing found: the dialog closes without a message and the lists stay empty.
    whenModal<DocumentFilterDialog>([](DocumentFilterDialog *dlg) {
        child<QLineEdit>(dlg, "Edit2")->setText(QStringLiteral("没有这家"));
        // confirm() here does what F5 does in the first dialog.
        dlg->confirm();
    });
    // Focus returns to the query window after the first dialog has closed, so the click reaches
    // it.
    activate(w.get());
    click(w.get(), "SpeedButton4");
    // Unlike F2 with no match, the advanced query shows no message.
    QVERIFY(m_boxes->shown().isEmpty());
    for (const char *name : {"dxDBGrid1", "dxDBGrid2", "dxDBGrid10", "dxDBGrid9"})
        QCOMPARE(grid(w.get(), name)->rowCount(), 0);
}

void TestPurchaseQueryWindow::listsPrintAndExport()
{
    const auto w = openQuery();
    w->query();
    // One case per list: the radio button that chooses it, the report's title, and text its PDF
    // must contain.
    struct Case
    {
        const char *radio;
        QString title;
        QStringList expected;
    };
    const QList<Case> cases{
        {"RadioButton3", QStringLiteral("采购进货单据表"),
         {QStringLiteral("应付金额合计：105.00元"), QStringLiteral("实付金额合计：75.00元"), m_f.r1}},
        {"RadioButton1", QStringLiteral("商品采购进货汇总表"), {QStringLiteral("记录数：2"), QStringLiteral("110.00")}},
        {"RadioButton2", QStringLiteral("商品采购进货明细表"), {QStringLiteral("记录数:3"), QStringLiteral("110.00")}},
    };
    for (const Case &c : cases) {
        click(w.get(), c.radio);
        const auto report = w->lists()->listReport();
        QVERIFY(report);
        QCOMPARE(report->title(), c.title);
        // The same file is overwritten by each case.
        const QString pdf = QDir(m_t->folder()).filePath(QStringLiteral("list.pdf"));
        QVERIFY(report->report().writePdf(pdf));
        const QString text = pdfText(pdf);
        // Besides its own text, every list prints its title and the period's label.
        for (const QString &expected : c.expected + QStringList{c.title, QStringLiteral("查询日期：")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in:\n") + text));
    }
    // The radio buttons switch the panels alone.
    QVERIFY(child<QWidget>(w.get(), "dxDBGrid9")->isVisible());
    QVERIFY(!child<QWidget>(w.get(), "Paneldj")->isVisible());

    click(w.get(), "RadioButton3");
    const QString book = QDir(m_t->folder()).filePath(QStringLiteral("receipts.xlsx"));
    w->lists()->listReport()->writeXlsx(book);
    // An xlsx workbook keeps its cell text in xl/sharedStrings.xml, so R2's number found there
    // shows that the receipts were written.
    QVERIFY(zipMember(book, QStringLiteral("xl/sharedStrings.xml")).contains(m_f.r2));

    // A receipt printed again.
    selectReceipt(*w, m_f.r2);
    // R2's printout carries its discount line of 5 and 百货站 as supplier.
    const auto printout = w->documentPrintout();
    QVERIFY(printout);
    QCOMPARE(printout->variable(QStringLiteral("sm")), QStringLiteral("此单优惠金额:5元"));
    QCOMPARE(printout->variable(QStringLiteral("ghsmc")), QStringLiteral("百货站"));
}

void TestPurchaseQueryWindow::wholeReceiptOpensAFilledReturn()
{
    const auto w = openQuery();
    w->query();
    selectReceipt(*w, m_f.r1);
    bool seen = false;
    // SpeedButton9 opens the return window modally, filled from R1; it is checked while it is
    // still open.
    whenModal<PurchaseReturnWindow>([&](PurchaseReturnWindow *ret) {
        seen = true;
        QVERIFY(ret->openedFromQuery());
        // A new return number with the CT prefix, and a header taken from R1.
        QVERIFY(ret->number().startsWith(QStringLiteral("CT")));
        QCOMPARE(ret->partnerId(), m_f.supplier1);
        QCOMPARE(ret->warehouseId(), m_f.warehouse1);
        QCOMPARE(ret->handlerId(), m_f.staff);
        QCOMPARE(ret->lineCount(), 2);
        QCOMPARE(ret->due(), Money(80));
        QCOMPARE(ret->refund(), Money(50));
        // While the window is open, R1's lines are staged: A falls from 16 to 6 and B from 4 to 0.
        QCOMPARE(total(db(), "A"), Money(6));
        QCOMPARE(total(db(), "B"), Money(0));
        // No to the save question at close discards the staged lines.
        m_boxes->answerNext(QMessageBox::No);
        ret->close();
    });
    click(w.get(), "SpeedButton9");
    QVERIFY(seen);
    // The totals are restored, no return line is left, and the query window stays open.
    QCOMPARE(total(db(), "A"), Money(16));
    QCOMPARE(total(db(), "B"), Money(4));
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM thsp")).toInt(), 0);
    QVERIFY(w->isVisible());
}

void TestPurchaseQueryWindow::wholeReceiptGoesBackOnce()
{
    const auto w = openQuery();
    w->query();
    selectReceipt(*w, m_f.r1);
    whenModal<PurchaseReturnWindow>([](PurchaseReturnWindow *ret) {
        // Saving turns the staged lines into one return in thd.
        ret->save();
        ret->close();
    });
    w->returnWholeDocument();
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM thd")).toInt(), 1);
    // Cleared so that the last text is the second attempt's refusal.
    m_boxes->clear();
    // Focus goes back to the query window after the return window closes.
    activate(w.get());
    selectReceipt(*w, m_f.r1);
    w->returnWholeDocument();
    QCOMPARE(m_boxes->texts().last(), QStringLiteral("单据") + m_f.r1 + QStringLiteral("中的商品已经退过货，不能整单退货！"));
    // The refusal leaves no return line without its return.
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM thsp WHERE thid NOT IN (SELECT id FROM thd)")).toInt(), 0);
    // A stays at 6: the saved return keeps its 10 out.
    QCOMPARE(total(db(), "A"), Money(6));
}

void TestPurchaseQueryWindow::returnNeedsTheRight()
{
    // With this rights string both return actions refuse; wholeReceiptKeyIsGuarded uses 11111 to
    // let them through.
    ctx().session().czyRights.cggl = QStringLiteral("10111");
    const auto w = openQuery();
    w->query();
    selectReceipt(*w, m_f.r1);
    w->returnWholeDocument();
    // A line is selected so that returnLine has one to return.
    grid(w.get(), "dxDBGrid2")->selectSourceRow(0);
    w->returnLine();
    // Each action shows the same refusal once.
    QCOMPARE(m_boxes->texts(), (QStringList{QStringLiteral("您没有权限进行采购退货！"), QStringLiteral("您没有权限进行采购退货！")}));
    QCOMPARE(total(db(), "A"), Money(16));
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM thsp")).toInt(), 0);
}

void TestPurchaseQueryWindow::pendingLinesAreSettledFirst()
{
    // A line of A left under the operator's next return number.
    const QString next = DocumentNumbering::next(db(), NumberKind::CT, QDate::currentDate(), ctx().session().czyCode);
    ItemStaging staging(db(), ctx().session().czyName, DocumentKind::PurchaseReturn);
    staging.stage(StagedItem::priced(QStringLiteral("A"), Money(5), Money(2)));
    staging.commitTo(next);
    QCOMPARE(total(db(), "A"), Money(14));

    const auto w = openQuery();
    w->query();
    selectReceipt(*w, m_f.r2);
    bool seen = false;
    whenModal<PurchaseReturnWindow>([&](PurchaseReturnWindow *ret) {
        seen = true;
        // The window opens on the pending return with its single line, not on R2, and A stays at
        // 14.
        QCOMPARE(ret->number(), next);
        QCOMPARE(ret->lineCount(), 1);
        QVERIFY(ret->openedFromQuery());
        QCOMPARE(total(db(), "A"), Money(14));
        m_boxes->answerNext(QMessageBox::No);
        ret->close();
    });
    w->returnWholeDocument();
    QVERIFY(seen);
    // The first message asks for the pending return to be saved first.
    QCOMPARE(m_boxes->shown().first().text, QStringLiteral("请先保存本次的退货单据!"));
    QCOMPARE(m_boxes->shown().first().title, QStringLiteral("系统提示"));
    // The No at close discards the pending line too, so A is back to 16.
    QCOMPARE(total(db(), "A"), Money(16));
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM thsp")).toInt(), 0);
    QVERIFY(w->isVisible());
}

void TestPurchaseQueryWindow::mainEntryOpensTheQuery()
{
    // The main window's entry for the purchase query.
    const MainEntry *entry = mainEntry(u"SpeedButton16");
    QVERIFY(entry && entry->open);
    QString caption;
    int rows = -1;
    whenModal<PurchaseQueryWindow>([&](PurchaseQueryWindow *w) {
        caption = w->windowTitle();
        rows = w->lists()->documents()->rowCount();
        // Opened from the main window, the query starts new returns.
        QCOMPARE(w->mode(), PurchaseQueryWindow::Mode::NewReturn);
        w->close();
    });
    // Run without a parent window.
    QVERIFY(runEntry(*entry, nullptr, ctx()));
    QCOMPARE(caption, QStringLiteral("采购单据查询"));
    // The window opens without running its query.
    QCOMPARE(rows, 0);
}

void TestPurchaseQueryWindow::historyListsReturnsNegative()
{
    // A return of 100 (a whole receipt of A 20 @ 5, 60 paid) refunding 60,
    // and a goods C returned that never came on a receipt.
    const QString receipt = PurchaseQueryFixture::saveReceipt(db(), ctx().session(), PurchaseQueryFixture::Today,
                                                              m_f.supplier1, m_f.warehouse1, m_f.staff,
                                                              {{QStringLiteral("A"), Money(20), Money(5)}}, Money(60));
    // The whole receipt goes back: 20 × 5 = 100 due, with 60 refunded.
    const QString ct = PurchaseQueryFixture::returnWhole(db(), ctx().session(), PurchaseQueryFixture::Today, receipt,
                                                         Money(60));
    // Goods C is added, along with a line of it under the return's number in tempxsph: quantity -1
    // for -3, with no receipt behind it.
    db().exec(QStringLiteral("INSERT INTO spxx (id, spmc) VALUES ('C', '商品C')"));
    db().exec(QStringLiteral("INSERT INTO tempxsph (bz, djh, kdrq, spid, spmc, sl, zje, ywf, ck, czy) "
                             "VALUES ('ct', ?, ?, 'C', '商品C', -1, -3, '汇林', '仓_1', 'admin')"),
              {ct, PurchaseQueryFixture::Today});

    PurchaseReturnHistoryPage page(ctx());
    page.lists()->setPeriod(PurchasePeriod::endingOn(PurchaseQueryFixture::Today));
    page.show();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    page.query();
    DataGrid *returns = grid(&page, "dxDBGrid2");
    // One return, whose amounts are listed negative: -100 due, -60 paid, and -40 owed (-100 less
    // -60), with no discount.
    QCOMPARE(returns->rowCount(), 1);
    QCOMPARE(returns->footerValue(QStringLiteral("yfje")), Money(-100));
    QCOMPARE(returns->footerValue(QStringLiteral("sfje")), Money(-60));
    QCOMPARE(returns->footerValue(QStringLiteral("qkje")), Money(-40));
    QCOMPARE(returns->footerValue(QStringLiteral("yhje")), Money(0));
    // The lines grid's quantity footer reads 20, positive.
    QCOMPARE(grid(&page, "dxDBGrid3")->footerValue(QStringLiteral("sl")), Money(20));
    // Label19 names the current return.
    QCOMPARE(child<QLabel>(&page, "Label19")->text(), ct);
    // C was never received: the summary leaves it out.
    const QueryModel *summary = qobject_cast<QueryModel *>(grid(&page, "dxDBGrid10")->model());
    QCOMPARE(summary->rowCount(), 1);
    QCOMPARE(summary->text(0, QStringLiteral("spid")), QStringLiteral("A"));
    // A is the only goods in the summary, at -20.
    QCOMPARE(summary->money(0, QStringLiteral("sl")), Money(-20));

    // The printout of the return prints its amounts positive.
    const auto printout = page.returnPrintout();
    QVERIFY(printout);
    QCOMPARE(printout->variable(QStringLiteral("yfje")), QStringLiteral("100.00"));
    QCOMPARE(printout->variable(QStringLiteral("sfje")), QStringLiteral("60.00"));

    const QList<std::pair<const char *, QString>> lists{{"RadioButton3", QStringLiteral("采购退货单据表")},
                                                         {"RadioButton1", QStringLiteral("商品采购退货汇总表")},
                                                         {"RadioButton2", QStringLiteral("商品采购退货明细表")}};
    // Each list's PDF carries its own title.
    for (const auto &[radio, title] : lists) {
        click(&page, radio);
        const auto report = page.lists()->listReport();
        QVERIFY(report);
        const QString pdf = QDir(m_t->folder()).filePath(QStringLiteral("history.pdf"));
        QVERIFY(report->report().writePdf(pdf));
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(title), qPrintable(text));
    }
    click(&page, "RadioButton3");
    // The return list is printed again after switching back to it, so its sums can be read from
    // the PDF text.
    const QString text = [&] {
        const QString pdf = QDir(m_t->folder()).filePath(QStringLiteral("history.pdf"));
        page.lists()->listReport()->report().writePdf(pdf);
        return pdfText(pdf);
    }();
    // Unlike the printout, the list prints the sums negative.
    QVERIFY2(text.contains(QStringLiteral("应付金额合计：-100.00元")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("实付金额合计：-60.00元")), qPrintable(text));
}

void TestPurchaseQueryWindow::historyAdvancedQueryWithoutMatch()
{
    // One return of R1, which is 汇林's receipt.
    PurchaseQueryFixture::returnWhole(db(), ctx().session(), PurchaseQueryFixture::Today, m_f.r1, Money(50));
    PurchaseReturnHistoryPage page(ctx());
    page.lists()->setPeriod(PurchasePeriod::endingOn(PurchaseQueryFixture::Today));
    page.show();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    page.query();
    QCOMPARE(grid(&page, "dxDBGrid2")->rowCount(), 1);
    whenModal<DocumentFilterDialog>([](DocumentFilterDialog *dlg) {
        QCOMPARE(dlg->setup().listedKind, 2);
        // A supplier with no return, confirmed with F5.
        child<QLineEdit>(dlg, "Edit2")->setText(QStringLiteral("百货站"));
        pressIn(dlg, Qt::Key_F5);
    });
    click(&page, "SpeedButton5");
    QVERIFY(m_boxes->shown().isEmpty());
    // The page's search field takes the dialog's supplier text.
    QCOMPARE(child<QLineEdit>(&page, "Edit6")->text(), QStringLiteral("百货站"));
    // All five grids of the history page are emptied, with no message.
    for (const char *name : {"dxDBGrid2", "dxDBGrid3", "dxDBGrid10", "dxDBGrid4", "dxDBGrid9"})
        QCOMPARE(grid(&page, name)->rowCount(), 0);
}

void TestPurchaseQueryWindow::returnModeFillsTheOpeningWindow()
{
    PurchaseReturnWindow ret(ctx());
    // prepare sets up the new return before the window is shown.
    ret.prepare();
    ret.show();
    QVERIFY(QTest::qWaitForWindowActive(&ret));

    // F7 into the empty return: "退货" on R1's line A.
    onQuery(ret, &PurchaseReturnWindow::wholeDocumentFromQuery, [&](PurchaseQueryWindow *q) {
        selectLine(*q, m_f.r1, QStringLiteral("A"));
        q->returnLine();
        // Returning a line hides the query, which ends its modal run.
        QVERIFY(!q->isVisible());
    });
    QCOMPARE(ret.lineCount(), 1);
    QCOMPARE(ret.partnerId(), m_f.supplier1);
    QCOMPARE(ret.warehouseId(), m_f.warehouse1);
    // R1's A line, 10 × 5 = 50, gives both due and refund, and A falls from 16 to 6.
    QCOMPARE(ret.due(), Money(50));
    QCOMPARE(ret.refund(), Money(50));
    QCOMPARE(total(db(), "A"), Money(6));
    // The refund field has the focus, its text selected.
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(&ret, "dxCurrencyEdit2"));
    // QTRY_VERIFY keeps checking while the event loop runs, so a selection made after the focus
    // change still counts.
    QTRY_VERIFY(child<QLineEdit>(&ret, "dxCurrencyEdit2")->hasSelectedText());

    // "进货信息查询" with that line pending: line B goes in too.
    onQuery(ret, &PurchaseReturnWindow::documentQuery, [&](PurchaseQueryWindow *q) {
        // The query opened this way starts on the return's supplier.
        QCOMPARE(child<QLineEdit>(q, "Edit1")->text(), QStringLiteral("汇林"));
        selectLine(*q, m_f.r1, QStringLiteral("B"));
        q->returnLine();
        QVERIFY(!q->isVisible());
    });
    // B's line of 30 brings due and refund to 80.
    QCOMPARE(ret.lineCount(), 2);
    QCOMPARE(ret.due(), Money(80));
    QCOMPARE(ret.refund(), Money(80));

    // Refusals change nothing and leave the query open.
    struct Refusal
    {
        QString receipt;
        QString goods; // empty: the whole receipt
        QString message;
    };
    const QList<Refusal> refusals{
        {m_f.r1, QStringLiteral("A"), QStringLiteral("单据") + m_f.r1 + QStringLiteral("中的商品已经退过货，不能退货！")},
        {m_f.r1, QString(), QStringLiteral("请先保存本次的退货单据!")},
        {m_f.r2, QStringLiteral("A"), QStringLiteral("请先保存本次的退货单据!")},
    };
    for (const Refusal &r : refusals) {
        m_boxes->clear();
        onQuery(ret, &PurchaseReturnWindow::documentQuery, [&](PurchaseQueryWindow *q) {
            // The search is cleared and rerun because the query starts on 汇林, and R2 is 百货站's
            // receipt.
            q->lists()->setSearchText(QString());
            q->query();
            if (r.goods.isEmpty()) {
                selectReceipt(*q, r.receipt);
                q->returnWholeDocument();
            } else {
                selectLine(*q, r.receipt, r.goods);
                q->returnLine();
            }
            // A refused action leaves the query open.
            QVERIFY(q->isVisible());
        });
        // Each refusal shows exactly its own message.
        QCOMPARE(m_boxes->texts(), QStringList{r.message});
        // The return window and the goods totals are left as they were.
        QCOMPARE(ret.lineCount(), 2);
        QCOMPARE(ret.due(), Money(80));
        QCOMPARE(total(db(), "A"), Money(6));
        QCOMPARE(total(db(), "B"), Money(0));
    }
    // No at close discards both lines: A returns to 16 and B to 4.
    m_boxes->answerNext(QMessageBox::No);
    ret.close();
    QCOMPARE(total(db(), "A"), Money(16));
    QCOMPARE(total(db(), "B"), Money(4));
}

void TestPurchaseQueryWindow::wholeReceiptKeyIsGuarded()
{
    const QString guard = QStringLiteral("\"采购单据查询\"已经打开,请先关闭\"采购退货\"窗口再查看！");
    {
        PurchaseReturnWindow ret(ctx());
        ret.prepare();
        // Flagged as opened from a query, the window answers both F7 and documentQuery with the
        // guard message.
        ret.setOpenedFromQuery(true);
        ret.show();
        QVERIFY(QTest::qWaitForWindowActive(&ret));
        pressIn(&ret, Qt::Key_F7);
        ret.documentQuery();
        QCOMPARE(m_boxes->texts(), (QStringList{guard, guard}));
        ret.close();
    }
    m_boxes->clear();
    PurchaseReturnWindow ret(ctx());
    ret.prepare();
    ret.show();
    QVERIFY(QTest::qWaitForWindowActive(&ret));
    // The id of R1's B line in jhsp adds that line to the return.
    QVERIFY(ret.returnDocumentLine(db().scalar(QStringLiteral("SELECT id FROM jhsp WHERE jhid = ? AND spid = 'B'"), {m_f.r1}).toLongLong()));
    // F7 is refused while lines are pending, and the focus moves to Button1.
    pressIn(&ret, Qt::Key_F7);
    QCOMPARE(m_boxes->shown().last().text, QStringLiteral("请先保存本次的退货单据!"));
    QCOMPARE(m_boxes->shown().last().title, QStringLiteral("系统提示"));
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(&ret, "Button1"));

    // The history page: F2 runs its query there, "退出" closes the window.
    ctx().session().czyRights.cggl = QStringLiteral("11101");
    m_boxes->clear();
    ret.returnQuery();
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("您没有权限查看采购退货！")});
    ctx().session().czyRights.cggl = QStringLiteral("11111");
    // With full rights, the history page is shown, and its own F2 query runs.
    ret.showHistory(true);
    pressIn(&ret, Qt::Key_F2);
    QCOMPARE(m_boxes->shown().last().title, QStringLiteral("系统提示")); // no return in this period
    QVERIFY(m_boxes->shown().last().text.startsWith(QStringLiteral("没有符合条件的记录")));
    // 退出 closes the window, and No discards B's line, so B is back to 4.
    m_boxes->answerNext(QMessageBox::No);
    click(&ret, "SpeedButton3");
    QVERIFY(!ret.isVisible());
    QCOMPARE(total(db(), "B"), Money(4));
}

void TestPurchaseQueryWindow::receiptWindowEntriesOpenTheQueries()
{
    PurchaseReceiptWindow receipt(ctx());
    receipt.prepare();
    // The supplier is entered before the window is shown; both queries start on it.
    child<QLineEdit>(&receipt, "Edit2")->setText(QStringLiteral("汇林"));
    receipt.show();
    QVERIFY(QTest::qWaitForWindowActive(&receipt));
    // Both menu entries are enabled.
    for (const char *name : {"N33", "N34"}) {
        QAction *entry = receipt.findChild<QAction *>(QString::fromLatin1(name));
        QVERIFY(entry && entry->isEnabled());
    }
    QString searched;
    whenModal<PurchaseQueryWindow>([&](PurchaseQueryWindow *q) {
        searched = child<QLineEdit>(q, "Edit1")->text();
        QCOMPARE(q->mode(), PurchaseQueryWindow::Mode::NewReturn);
        q->close();
    });
    // receiptQuery opens the query in NewReturn mode, searching for the receipt's supplier.
    receipt.receiptQuery();
    QCOMPARE(searched, QStringLiteral("汇林"));
    // Focus goes back to the receipt window after the query closes.
    activate(&receipt);

    bool history = false;
    whenModal<PurchaseReturnWindow>([&](PurchaseReturnWindow *ret) {
        history = ret->isHistoryShown();
        searched = child<QLineEdit>(ret, "Edit6")->text();
        ret->close();
    });
    // returnQuery opens a return window on its history page, searching for the same supplier.
    receipt.returnQuery();
    QVERIFY(history);
    QCOMPARE(searched, QStringLiteral("汇林"));

    // With this rights string, both entries refuse, each with its own viewing message.
    ctx().session().czyRights.cggl = QStringLiteral("11101");
    receipt.receiptQuery();
    receipt.returnQuery();
    QCOMPARE(m_boxes->texts(), (QStringList{QStringLiteral("您没有权限查看采购进货！"), QStringLiteral("您没有权限查看采购退货！")}));
    receipt.close();
}

QTEST_MAIN(TestPurchaseQueryWindow)
#include "tst_purchasequerywindow.moc"

/*
 * Drives the sales query window, its conditions dialog and the customer return window's history
 * page through Qt Test. The tests check lists, footers, prints, report files, and the customer
 * returns started from a sale, reading stock and pending return lines straight from the database.
 * Each test function gets a new database with the sales query fixture written for the session.
 * Windows opened through openListed are kept in members until cleanup, which closes any modal
 * still active and then releases the windows before the database they read. Two data-driven tests
 * run the same checks on the sales query and on the return page, whose grids carry different
 * names.
 */
#include "app/common/datagrid.h"
#include "app/common/popupnotice.h"
#include "app/common/querymodel.h"
#include "app/common/reportpreview.h"
#include "app/documents/documentfilterdialog.h"
#include "app/documents/documentlists.h"
#include "app/sales/customerreturnwindow.h"
#include "app/sales/lendingwindow.h"
#include "app/sales/saleslists.h"
#include "app/sales/salesquerywindow.h"
#include "app/sales/salewindow.h"
#include "app/shell/mainentries.h"
#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "pdftext.h"
#include "salesqueryfixture.h"
#include "testdb.h"
#include "windowtest.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

// Reads the goods' kc column as a Money value. The tests use it to see stock rise while a return
// window holds lines, and fall back once the window closes unsaved.
Quantity total(Database &db, const char *goods)
{
    return Money::fromVariant(db.scalar(QStringLiteral("SELECT kc FROM spxx WHERE id = ?"), {QString::fromLatin1(goods)}));
}

// Counts return lines whose document id has no row in xsthd, that is, lines without a saved
// return. A count of 0 means a closed return window left nothing behind.
int pendingReturnLines(Database &db)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM xsthsp WHERE xsid NOT IN (SELECT id FROM xsthd)")).toInt();
}

} // namespace

// The sales query window, its conditions dialog and the customer return
// window's page "退货查询", driven as the operator does: the query and its
// empty result, the printed lists, a sale or return printed again, and the
// customer returns started from a sale into a new return window or into the
// return window that opened the query, checked in the database.
class TestSalesQueryWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void defaultPeriodEndsToday();
    void mainEntryListsNothingUntilF2();
    void documentsReportAndRowColours();
    void summaryFootersCoverUnreadGoods();
    void goodsSalesCountTheirDocuments_data();
    void goodsSalesCountTheirDocuments();
    void summaryPreviewSavesAndOpensReportFiles();
    void advancedQueryMatchesTheCustomerId();
    void advancedQueryLeftKeepsTheLists_data();
    void advancedQueryLeftKeepsTheLists();
    void wholeReturnOpensAGuardedReturnWindow();
    void returnNeedsTheRight();
    void wholeReturnKeyFillsTheOpeningWindow();
    void lineIntoTheOpeningWindow();
    void saleWindowShowsTheCustomersSales();
    void returnPageFindsAndReprintsAReturn();
    void lendingWindowListsReturnsPositive();

private:
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    DataGrid *grid(QWidget *w, const char *name) { return child<DataGrid>(w, name); }
    std::unique_ptr<SalesQueryWindow> openQuery();
    void selectDocument(SalesQueryWindow &w, const QString &number);
    void selectLine(SalesQueryWindow &w, const QString &number, const QString &goods);
    // A customer return window, prepared and shown.
    std::unique_ptr<CustomerReturnWindow> openReturn();
    // The sales query after its query, or a return window's page "退货查询"
    // after a search for 王五; kept until the test ends.
    QWidget *openListed(bool returns);

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_boxes;
    SalesQueryFixture m_f;
    std::unique_ptr<SalesQueryWindow> m_query;
    std::unique_ptr<CustomerReturnWindow> m_return;
};

// Sets the three PopupNotice timings to 1 once for the whole case, before any window shows a
// notice.
void TestSalesQueryWindow::initTestCase() { PopupNotice::setTiming(1, 1, 1); }

void TestSalesQueryWindow::init()
{
    m_t = std::make_unique<TestDb>();
    ProgramFolder(m_t->folder()).prepare();
    m_boxes = std::make_unique<MessageRecorder>();
    m_f = SalesQueryFixture::write(db(), ctx().session());
}

void TestSalesQueryWindow::cleanup()
{
    // A modal left open is closed first. The windows, which use the database through ctx(), are
    // released before the recorder and the database.
    if (QWidget *w = QApplication::activeModalWidget())
        w->close();
    m_query.reset();
    m_return.reset();
    m_boxes.reset();
    m_t.reset();
}

std::unique_ptr<SalesQueryWindow> TestSalesQueryWindow::openQuery()
{
    auto w = std::make_unique<SalesQueryWindow>(ctx());
    w->show();
    // qFatal is used because QVERIFY only works in a function returning void, and this helper
    // returns the window.
    if (!QTest::qWaitForWindowActive(w.get()))
        qFatal("query window not active");
    return w;
}

void TestSalesQueryWindow::selectDocument(SalesQueryWindow &w, const QString &number)
{
    // A failed check here returns from this helper only, and the caller goes on.
    const int row = w.lists()->documents()->findRow(QStringLiteral("id"), number);
    QVERIFY(row >= 0);
    QVERIFY(grid(&w, "dxDBGrid1")->selectSourceRow(row));
}

void TestSalesQueryWindow::selectLine(SalesQueryWindow &w, const QString &number, const QString &goods)
{
    // The lines follow the selected document, so the document is selected before its line is
    // looked up by goods id.
    selectDocument(w, number);
    const int row = w.lists()->lines()->findRow(QStringLiteral("spid"), goods);
    QVERIFY(row >= 0);
    QVERIFY(grid(&w, "dxDBGrid2")->selectSourceRow(row));
}

std::unique_ptr<CustomerReturnWindow> TestSalesQueryWindow::openReturn()
{
    auto ret = std::make_unique<CustomerReturnWindow>(ctx());
    // prepare runs before show, as it does for every return window in these tests.
    ret->prepare();
    ret->show();
    if (!QTest::qWaitForWindowActive(ret.get()))
        qFatal("return window not active");
    return ret;
}

QWidget *TestSalesQueryWindow::openListed(bool returns)
{
    if (returns) {
        m_return = openReturn();
        // The return page gets its lists from a search for the customer name, ended with Enter in
        // Edit6; the sales query gets its lists from query().
        m_return->showHistory(true);
        typeInto(m_return.get(), "Edit6", QStringLiteral("王五"));
        QTest::keyClick(child<QLineEdit>(m_return.get(), "Edit6"), Qt::Key_Return);
        return m_return.get();
    }
    m_query = openQuery();
    m_query->query();
    return m_query.get();
}

void TestSalesQueryWindow::defaultPeriodEndsToday()
{
    // endingOn starts the period one month before its end and clamps the day to the end of a
    // shorter month; in a leap year that gives the 29th.
    QCOMPARE(ListPeriod::endingOn(QDate(2026, 3, 31)).from, QDate(2026, 2, 28));
    QCOMPARE(ListPeriod::endingOn(QDate(2024, 3, 31)).from, QDate(2024, 2, 29));
    const auto w = openQuery();
    QCOMPARE(w->lists()->period().from, ListPeriod::endingOn(QDate::currentDate()).from);
    QCOMPARE(w->lists()->period().to, QDate::currentDate());
    // Opened on its own, the query is in NewReturn mode.
    QCOMPARE(w->mode(), SalesQueryWindow::Mode::NewReturn);
    // The period reads as the window's query dates.
    QStringList captions;
    for (const QLabel *l : w->findChildren<QLabel *>())
        captions << l->text();
    // The period's caption names query dates, not opening dates.
    QVERIFY(captions.contains(QStringLiteral("查询日期：")));
    QVERIFY(!captions.contains(QStringLiteral("开单日期：")));
}

void TestSalesQueryWindow::mainEntryListsNothingUntilF2()
{
    const MainEntry *entry = mainEntry(u"SpeedButton21");
    QVERIFY(entry && entry->open);
    bool seen = false;
    whenModal<SalesQueryWindow>([&](SalesQueryWindow *w) {
        seen = true;
        QCOMPARE(w->windowTitle(), QStringLiteral("销售单据查询"));
        QCOMPARE(w->lists()->documents()->rowCount(), 0);
        // F2 in Edit1 runs the query: three sales in number order, with 2 summary rows and 4
        // detail rows.
        pressIn(child<QLineEdit>(w, "Edit1"), Qt::Key_F2);
        // Sales only, read in the order shown: by number.
        const QueryModel *list = w->lists()->documents();
        QCOMPARE(list->rowCount(), 3);
        QCOMPARE(list->text(0, QStringLiteral("id")), m_f.xs1);
        QCOMPARE(list->text(2, QStringLiteral("id")), m_f.xs3);
        QCOMPARE(grid(w, "dxDBGrid4")->rowCount(), 2);
        QCOMPARE(grid(w, "dxDBGrid8")->rowCount(), 4);
        QVERIFY(m_boxes->shown().isEmpty());

        typeInto(w, "Edit1", QStringLiteral("nothing"));
        // Edit1 turns what is typed into upper case.
        QCOMPARE(child<QLineEdit>(w, "Edit1")->text(), QStringLiteral("NOTHING"));
        pressIn(child<QLineEdit>(w, "Edit1"), Qt::Key_F2);
        QCOMPARE(m_boxes->shown().size(), 1);
        const QLocale locale;
        const ListPeriod p = w->lists()->period();
        QCOMPARE(m_boxes->shown().first().title, QStringLiteral("系统提示"));
        // The box joins its lines with \r and writes the dates in the locale's short format, so
        // the expected text is built the same way.
        QCOMPARE(m_boxes->shown().first().text,
                 QStringLiteral("没有符合条件的记录，查询条件为：\r查询日期：") +
                     locale.toString(p.from, QLocale::ShortFormat) + QStringLiteral(" 至 ") +
                     locale.toString(p.to, QLocale::ShortFormat) + QStringLiteral("\r客户/单据号：NOTHING"));
        // The query that found nothing leaves every list grid empty.
        for (const char *name : {"dxDBGrid1", "dxDBGrid2", "dxDBGrid4", "dxDBGrid7", "dxDBGrid8"})
            QCOMPARE(grid(w, name)->rowCount(), 0);
        w->close();
    });
    // runEntry returns only after the modal window closes, which is why the checks run from the
    // whenModal callback.
    QVERIFY(runEntry(*entry, nullptr, ctx()));
    QVERIFY(seen);
}

void TestSalesQueryWindow::documentsReportAndRowColours()
{
    const auto w = openQuery();
    w->query();
    DataGrid *documents = grid(w.get(), "dxDBGrid1");
    // Shown by number, "XS" rows on their colour.
    const QueryModel *list = w->lists()->documents();
    QCOMPARE(list->text(documents->sourceRowAt(0), QStringLiteral("id")), m_f.xs1);
    // Rows are shown by number, so row 0 is xs1, drawn on the sales colour.
    QCOMPARE(documents->rowColor(0), QColor(201, 208, 232));
    // The owed footer of 25 matches the printed totals: 190 payable − 165 paid = 25.
    QCOMPARE(documents->footerValue(QStringLiteral("qkje")), Money(25));

    const auto report = w->lists()->listReport();
    QVERIFY(report);
    const QString pdf = QDir(m_t->folder()).filePath(QStringLiteral("sales.pdf"));
    // The list report is written to PDF directly, without a preview.
    QVERIFY(report->report().writePdf(pdf));
    const QString text = pdfText(pdf);
    for (const QString &expected : {QStringLiteral("商品销售单据表"), QStringLiteral("应付金额合计：190.00元"),
                                    QStringLiteral("实付金额合计：165.00元"), QStringLiteral("查询日期："),
                                    QStringLiteral("打印日期")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in:\n") + text));
    // RadioButton1 and RadioButton2 switch the list report to the summary and to the detail.
    click(w.get(), "RadioButton1");
    QCOMPARE(w->lists()->listReport()->title(), QStringLiteral("商品销售汇总表"));
    click(w.get(), "RadioButton2");
    QCOMPARE(w->lists()->listReport()->title(), QStringLiteral("商品销售明细表"));
    // The detail shows each price to four places with its sign.
    DataGrid *detail = grid(w.get(), "dxDBGrid8");
    // Reads the displayed text of the first detail row's price: "￥", digits, a point and exactly
    // four decimals.
    const QString price = detail->view()->model()->index(0, detail->columnOf(QStringLiteral("dj"))).data().toString();
    QVERIFY2(QRegularExpression(QStringLiteral("^￥\\d+\\.\\d{4}$")).match(price).hasMatch(), qPrintable(price));

    // The view of a sale: its template and the remark line.
    selectDocument(*w, m_f.xs2);
    // Selecting xs2 gives its printout, with the discount in the remark and the payable in words.
    const auto printout = w->documentPrintout();
    QVERIFY(printout);
    QCOMPARE(printout->variable(QStringLiteral("sm")), QStringLiteral("此单优惠金额:10元"));
    QCOMPARE(printout->variable(QStringLiteral("yfje")), QStringLiteral("玖拾元整"));
}

void TestSalesQueryWindow::summaryFootersCoverUnreadGoods()
{
    // A summary read one goods at a time: its footers are those of both
    // goods, the stock column's too.
    const auto w = openQuery();
    // With a page size of 1, only one summary row is read, yet the footers total both goods:
    // quantity 16, amount 200, and stock equal to the kc sum of G and H.
    w->lists()->summary()->setPageSize(1);
    w->query();
    DataGrid *summary = grid(w.get(), "dxDBGrid4");
    QCOMPARE(w->lists()->summary()->rowCount(), 1);
    QCOMPARE(summary->footerValue(QStringLiteral("sl")), Money(16));
    QCOMPARE(summary->footerValue(QStringLiteral("je")), Money(200));
    QCOMPARE(summary->footerValue(QStringLiteral("kc")),
             Money::fromVariant(db().scalar(QStringLiteral("SELECT sum(kc) FROM spxx WHERE id IN ('G', 'H')"))));
}

void TestSalesQueryWindow::goodsSalesCountTheirDocuments_data()
{
    QTest::addColumn<bool>("returns");
    QTest::newRow("sales query") << false;
    QTest::newRow("return page") << true;
}

void TestSalesQueryWindow::goodsSalesCountTheirDocuments()
{
    // The journal rows of the goods chosen in the summary: by customer and
    // number, their footer counting documents.
    QFETCH(bool, returns);
    // openListed(true) gives the return page after a search for 王五; openListed(false) gives the
    // sales query after query().
    QWidget *w = openListed(returns);
    DataGrid *goods = grid(w, "dxDBGrid7");
    QStringList captions;
    // Only visible columns are counted, and their captions must come in this order.
    for (const GridColumn &c : goods->columns()) {
        if (c.visible)
            captions << c.caption;
    }
    QCOMPARE(captions, (QStringList{QStringLiteral("客户名称"), QStringLiteral("单据号"), QStringLiteral("开单日期"),
                                    QStringLiteral("单位"), QStringLiteral("单价"), QStringLiteral("数量"),
                                    QStringLiteral("总金额"), QStringLiteral("规格型号"), QStringLiteral("颜色")}));
    QVERIFY(goods->rowCount() > 0);
    // The number column's footer counts the rows shown.
    QCOMPARE(goods->footerText(goods->columnOf(QStringLiteral("djh"))),
             QStringLiteral("单据合计：") + QString::number(goods->rowCount()));
}

namespace {
// Answers the next file dialog as the operator does: the path typed into its
// file name field, then accepted.
void answerFileDialog(const QString &path)
{
    // The dialog's focus widget is taken to be its file name field; the path is set there and
    // accept is invoked by name.
    whenModal<QFileDialog>([path](QFileDialog *dialog) {
        auto *name = qobject_cast<QLineEdit *>(dialog->focusWidget());
        QVERIFY(name);
        name->setText(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
}
} // namespace

void TestSalesQueryWindow::summaryPreviewSavesAndOpensReportFiles()
{
    const auto w = openQuery();
    w->query();
    // Only the summary's preview offers report files.
    QVERIFY(!w->lists()->listReport()->offersReportFiles());
    click(w.get(), "RadioButton2");
    QVERIFY(!w->lists()->listReport()->offersReportFiles());
    click(w.get(), "RadioButton1");
    QVERIFY(w->lists()->listReport()->offersReportFiles());

    const QString file = QDir(m_t->folder()).filePath(QStringLiteral("销售汇总.lcr"));
    const QString foreign = QDir(m_t->folder()).filePath(QStringLiteral("other.lcr"));
    {
        // A file that is not a report, used for the refusal checked below.
        QFile f(foreign);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("PK\x03\x04 not a report");
    }
    const QString pdf = QDir(m_t->folder()).filePath(QStringLiteral("again.pdf"));
    bool seen = false;
    whenModal<ReportPreview>([&](ReportPreview *preview) {
        seen = true;
        QVERIFY(!child<QPushButton>(preview, "SaveReportButton")->isHidden());
        QVERIFY(!child<QPushButton>(preview, "OpenReportButton")->isHidden());
        const QString shown = preview->document().body().toPlainText();
        QVERIFY2(shown.contains(QStringLiteral("纯牛奶")), qPrintable(shown));

        // Each file dialog must be armed before the click that opens it.
        answerFileDialog(file);
        click(preview, "SaveReportButton");
        QVERIFY(QFile::exists(file));
        QVERIFY(m_boxes->shown().isEmpty());

        // Opened again, the file shows the pages as they were saved.
        answerFileDialog(file);
        click(preview, "OpenReportButton");
        QVERIFY(m_boxes->shown().isEmpty());
        // Pages opened from a file hide Excel and design but can still be searched.
        QVERIFY(preview->isFromFile());
        QCOMPARE(preview->title(), QStringLiteral("商品销售汇总表"));
        QCOMPARE(preview->document().body().toPlainText(), shown);
        QVERIFY(child<QPushButton>(preview, "ExcelButton")->isHidden());
        QVERIFY(child<QPushButton>(preview, "DesignButton")->isHidden());
        QVERIFY(preview->findText(QStringLiteral("饼干")));
        // Saved after opening from the file, so the PDF checked after the preview closes holds the
        // file's pages.
        preview->savePdf(pdf);

        // A file that is not a report is refused and the pages stay.
        answerFileDialog(foreign);
        click(preview, "OpenReportButton");
        // The box names the path with native separators, and the pages shown before stay in place.
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("不是有效的报表文件：") + QDir::toNativeSeparators(foreign)});
        QCOMPARE(preview->document().body().toPlainText(), shown);
        preview->reject();
    });
    // SpeedButton11 opens the preview that the callback above works through.
    click(w.get(), "SpeedButton11");
    QVERIFY(seen);
    const QString text = pdfText(pdf);
    for (const QString &expected : {QStringLiteral("商品销售汇总表"), QStringLiteral("纯牛奶"), QStringLiteral("记录数：2")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in:\n") + text));
}

void TestSalesQueryWindow::advancedQueryMatchesTheCustomerId()
{
    const auto w = openQuery();
    whenModal<DocumentFilterDialog>([](DocumentFilterDialog *dlg) {
        QCOMPARE(dlg->objectName(), QStringLiteral("Fxsthcz"));
        QCOMPARE(child<QComboBox>(dlg, "ComboBox1")->itemText(0), QStringLiteral("所有仓库"));
        // "12" as the id condition matches two documents and is copied into the window's Edit1.
        child<QLineEdit>(dlg, "Edit2")->setText(QStringLiteral("12"));
        // Enter in the operator choice confirms.
        child<QComboBox>(dlg, "ComboBox2")->setFocus();
        // Enter in ComboBox2 confirms the dialog.
        QTest::keyClick(child<QComboBox>(dlg, "ComboBox2"), Qt::Key_Return);
    });
    click(w.get(), "SpeedButton4");
    QCOMPARE(grid(w.get(), "dxDBGrid1")->rowCount(), 2);
    QCOMPARE(child<QLineEdit>(w.get(), "Edit1")->text(), QStringLiteral("12"));
    QVERIFY(m_boxes->shown().isEmpty());
}

void TestSalesQueryWindow::advancedQueryLeftKeepsTheLists_data()
{
    QTest::addColumn<bool>("returns");
    QTest::newRow("sales query") << false;
    QTest::newRow("return page") << true;
}

void TestSalesQueryWindow::advancedQueryLeftKeepsTheLists()
{
    // Opening the conditions closes the lines of the selected document
    // only: left with F4, the documents and the summary are still there.
    QFETCH(bool, returns);
    // On the return page, the documents and lines grids are numbered one higher than in the sales
    // query.
    const char *documents = returns ? "dxDBGrid2" : "dxDBGrid1";
    const char *lines = returns ? "dxDBGrid3" : "dxDBGrid2";
    QWidget *w = openListed(returns);
    const int listed = grid(w, documents)->rowCount();
    QVERIFY(listed > 0);
    QVERIFY(grid(w, lines)->rowCount() > 0);
    bool seen = false;
    whenModal<DocumentFilterDialog>([&seen](DocumentFilterDialog *dlg) {
        seen = true;
        // F4 leaves the dialog: the documents and the summary keep their rows, while the lines are
        // cleared.
        pressIn(dlg, Qt::Key_F4);
    });
    click(w, returns ? "SpeedButton5" : "SpeedButton4");
    QVERIFY(seen);
    QCOMPARE(grid(w, documents)->rowCount(), listed);
    QVERIFY(grid(w, "dxDBGrid4")->rowCount() > 0);
    QCOMPARE(grid(w, lines)->rowCount(), 0);
}

void TestSalesQueryWindow::wholeReturnOpensAGuardedReturnWindow()
{
    const auto w = openQuery();
    w->query();
    // xs3 was sold to Zhaoliu. SpeedButton9 returns the whole sale in a new modal return window.
    selectDocument(*w, m_f.xs3);
    bool seen = false;
    whenModal<CustomerReturnWindow>([&](CustomerReturnWindow *ret) {
        seen = true;
        QVERIFY(ret->openedFromQuery());
        QCOMPARE(ret->partnerId(), SalesQueryFixture::Zhaoliu);
        QCOMPARE(ret->lineCount(), 1);
        QCOMPARE(ret->due(), Money(60));
        QCOMPARE(ret->refund(), Money(35));
        // While the return window holds the line, H stock is 100 − 4 + 3 = 99. After the window
        // closes unsaved it is back to 96, and no return lines remain.
        QCOMPARE(total(db(), "H"), Money(100 - 4 + 3));
        // The return window opened here opens no second query.
        ret->documentQuery();
        QCOMPARE(m_boxes->texts().last(),
                 QStringLiteral("\"销售单据查询\"已经打开,请先关闭\"顾客退货\"窗口再查看！"));
        // Answers No to the box shown when the return window closes.
        m_boxes->answerNext(QMessageBox::No);
        ret->close();
    });
    click(w.get(), "SpeedButton9");
    QVERIFY(seen);
    QCOMPARE(pendingReturnLines(db()), 0);
    QCOMPARE(total(db(), "H"), Money(100 - 4));
    // The query ran again.
    QCOMPARE(grid(w.get(), "dxDBGrid1")->rowCount(), 3);
}

void TestSalesQueryWindow::returnNeedsTheRight()
{
    // With the second character cleared, the return is refused: xsthsp keeps only the fixture's
    // one line, and G stock stays at 100 − 12 + 1 = 89.
    ctx().session().czyRights.xsgl = QStringLiteral("101111");
    const auto w = openQuery();
    w->query();
    selectDocument(*w, m_f.xs1);
    click(w.get(), "SpeedButton9");
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("您没有权限进行顾客退货！")});
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM xsthsp")).toInt(), 1);
    QCOMPARE(total(db(), "G"), Money(100 - 12 + 1));
}

void TestSalesQueryWindow::wholeReturnKeyFillsTheOpeningWindow()
{
    // F7 while the return holds lines: nothing opens.
    {
        const auto ret = openReturn();
        const qint64 line =
            db().scalar(QStringLiteral("SELECT id FROM lsxssp WHERE xsid = ? AND spid = 'H'"), {m_f.xs1}).toLongLong();
        // One line of xs1 is put into the return, so the F7 below has to refuse.
        QVERIFY(ret->returnDocumentLine(line, m_f.xs1));
        // No query opens: its modal loop would hold the test here.
        pressIn(ret.get(), Qt::Key_F7);
        QCOMPARE(m_boxes->texts().last(), QStringLiteral("请先保存本次的退货单据!"));
        // After the refusal the focus moves to Button1.
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(ret.get(), "Button1"));
        m_boxes->answerNext(QMessageBox::No);
        ret->close();
    }
    m_boxes->clear();
    const auto ret = openReturn();
    bool seen = false;
    // F7 on an empty return opens the query in IntoReturn mode. There, SpeedButton9 puts the whole
    // sale into the opening window and hides the query.
    whenModal<SalesQueryWindow>([&](SalesQueryWindow *q) {
        seen = true;
        QCOMPARE(q->mode(), SalesQueryWindow::Mode::IntoReturn);
        q->query();
        selectDocument(*q, m_f.xs1);
        click(q, "SpeedButton9");
        QVERIFY(!q->isVisible());
    });
    pressIn(ret.get(), Qt::Key_F7);
    QVERIFY(seen);
    activate(ret.get());
    // xs1 belongs to Wangwu: 2 lines, 40 due and 40 refunded, with the focus on dxCurrencyEdit2.
    QCOMPARE(ret->partnerId(), SalesQueryFixture::Wangwu);
    QCOMPARE(ret->lineCount(), 2);
    QCOMPARE(ret->due(), Money(40));
    QCOMPARE(ret->refund(), Money(40));
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(ret.get(), "dxCurrencyEdit2"));
    // QTRY is used because the selection can appear after the focus change.
    QTRY_VERIFY(child<QLineEdit>(ret.get(), "dxCurrencyEdit2")->hasSelectedText());
    m_boxes->answerNext(QMessageBox::No);
    ret->close();
    // Closed unsaved, the window leaves no pending return lines.
    QCOMPARE(pendingReturnLines(db()), 0);
}

void TestSalesQueryWindow::lineIntoTheOpeningWindow()
{
    const auto ret = openReturn();
    const qint64 line =
        db().scalar(QStringLiteral("SELECT id FROM lsxssp WHERE xsid = ? AND spid = 'H'"), {m_f.xs1}).toLongLong();
    QVERIFY(ret->returnDocumentLine(line, m_f.xs1));
    // One H line of xs1 makes 20 due.
    QCOMPARE(ret->due(), Money(20));
    bool seen = false;
    whenModal<SalesQueryWindow>([&](SalesQueryWindow *q) {
        seen = true;
        // The query opened by the return window takes the window's customer into Edit1.
        QCOMPARE(child<QLineEdit>(q, "Edit1")->text(), QStringLiteral("王五"));
        selectLine(*q, m_f.xs2, QStringLiteral("G"));
        // returnLine adds xs2's G line to the opening window and hides the query: 20 + 100 = 120
        // due, and the refund follows it.
        q->returnLine();
        QVERIFY(!q->isVisible());
    });
    ret->documentQuery();
    QVERIFY(seen);
    QCOMPARE(ret->lineCount(), 2);
    QCOMPARE(ret->due(), Money(120));
    QCOMPARE(ret->refund(), Money(120));
    for (const char *amount : {"dxCurrencyEdit1", "dxCurrencyEdit2"})
        QVERIFY(child<QLineEdit>(ret.get(), amount)->text().endsWith(QStringLiteral("120.00")));
    m_boxes->answerNext(QMessageBox::No);
    ret->close();
}

void TestSalesQueryWindow::saleWindowShowsTheCustomersSales()
{
    SaleWindow sale(ctx());
    sale.prepare();
    child<QLineEdit>(&sale, "Edit2")->setText(QStringLiteral("王五"));
    sale.show();
    QVERIFY(QTest::qWaitForWindowActive(&sale));
    // Both entries are enabled once a customer is named in Edit2.
    for (const char *name : {"N33", "N34"}) {
        QAction *entry = sale.findChild<QAction *>(QString::fromLatin1(name));
        QVERIFY(entry && entry->isEnabled());
    }
    bool seen = false;
    whenModal<SalesQueryWindow>([&](SalesQueryWindow *q) {
        seen = true;
        QCOMPARE(q->mode(), SalesQueryWindow::Mode::NewReturn);
        const QueryModel *list = q->lists()->documents();
        QCOMPARE(list->rowCount(), 2);
        // Label6 shows the customer the query was opened for.
        QCOMPARE(child<QLabel>(q, "Label6")->text(), QStringLiteral("王五"));
        QVERIFY(grid(q, "dxDBGrid2")->rowCount() > 0);
        QVERIFY(grid(q, "dxDBGrid4")->rowCount() > 0);
        q->close();
    });
    sale.salesQuery();
    QVERIFY(seen);
    activate(&sale);

    bool history = false;
    whenModal<CustomerReturnWindow>([&](CustomerReturnWindow *ret) {
        history = ret->isHistoryShown();
        QCOMPARE(grid(ret, "dxDBGrid2")->rowCount(), 1);
        ret->close();
    });
    // returnQuery opens a return window with its history shown and 王五's one return listed.
    sale.returnQuery();
    QVERIFY(history);

    // With the fourth character cleared, both queries are refused, each with its own box, and no
    // window opens.
    ctx().session().czyRights.xsgl = QStringLiteral("111011");
    m_boxes->clear();
    sale.salesQuery();
    sale.returnQuery();
    QCOMPARE(m_boxes->texts(),
             (QStringList{QStringLiteral("您没有权限查看销售情况！"), QStringLiteral("您没有权限查看销售退货情况！")}));
    sale.close();
}

void TestSalesQueryWindow::returnPageFindsAndReprintsAReturn()
{
    const auto ret = openReturn();
    ret->showHistory(true);
    // The text in Edit6 is also matched against remarks: "破损" finds xt1, whose footer shows −10
    // while its printout shows 10.00.
    typeInto(ret.get(), "Edit6", QStringLiteral("破损"));
    pressIn(ret.get(), Qt::Key_F2);
    DataGrid *returns = grid(ret.get(), "dxDBGrid2");
    QCOMPARE(returns->rowCount(), 1);
    QCOMPARE(returns->footerValue(QStringLiteral("yfje")), Money(-10));
    QCOMPARE(grid(ret.get(), "dxDBGrid3")->rowCount(), 1);
    QCOMPARE(child<QLabel>(ret.get(), "Label19")->text(), m_f.xt1);
    const auto printout = ret->historyPage()->returnPrintout();
    QVERIFY(printout);
    QCOMPARE(printout->variable(QStringLiteral("yfje")), QStringLiteral("10.00"));
    QCOMPARE(printout->variable(QStringLiteral("sfje")), QStringLiteral("10.00"));
    // The summary and the detail choose customers by the text: a remark
    // finds none; the customer's name finds the journal's negative row.
    QCOMPARE(ret->historyPage()->lists()->detail()->rowCount(), 0);
    typeInto(ret.get(), "Edit6", QStringLiteral("王五"));
    QTest::keyClick(child<QLineEdit>(ret.get(), "Edit6"), Qt::Key_Return);
    const QueryModel *detail = ret->historyPage()->lists()->detail();
    QCOMPARE(detail->rowCount(), 1);
    QCOMPARE(detail->money(0, QStringLiteral("zje")), Money(-10));
    QCOMPARE(grid(ret.get(), "dxDBGrid4")->rowCount(), 1);

    // Each radio button switches the return page's list report to its title.
    const QList<std::pair<const char *, QString>> lists{{"RadioButton3", QStringLiteral("销售退货单据表")},
                                                         {"RadioButton1", QStringLiteral("商品销售退货汇总表")},
                                                         {"RadioButton2", QStringLiteral("商品销售退货明细表")}};
    for (const auto &[radio, title] : lists) {
        click(ret.get(), radio);
        QCOMPARE(ret->historyPage()->lists()->listReport()->title(), title);
    }
    m_boxes->answerNext(QMessageBox::No);
    ret->close();
}

void TestSalesQueryWindow::lendingWindowListsReturnsPositive()
{
    LendingWindow lending(ctx());
    lending.prepare();
    child<QLineEdit>(&lending, "Edit2")->setText(QStringLiteral("王五"));
    lending.show();
    QVERIFY(QTest::qWaitForWindowActive(&lending));
    bool seen = false;
    whenModal<SalesQueryWindow>([&](SalesQueryWindow *q) {
        seen = true;
        const QueryModel *list = q->lists()->documents();
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(list->text(0, QStringLiteral("id")), m_f.xt1);
        // Listed from the lending window, the return's payable shows as a positive 10, where the
        // return page footer shows −10.
        QCOMPARE(list->money(0, QStringLiteral("yfje")), Money(10));
        const auto printout = q->documentPrintout();
        QVERIFY(printout);
        QCOMPARE(printout->variable(QStringLiteral("yfje")), QStringLiteral("10.00"));
        // A line of a return is not a sale's line.
        grid(q, "dxDBGrid2")->selectSourceRow(0);
        // returnLine on a return's line is refused with a box naming the number, and xsthsp still
        // holds one line afterwards.
        q->returnLine();
        QCOMPARE(m_boxes->texts().last(),
                 QStringLiteral("单据") + m_f.xt1 + QStringLiteral("不能退货,只有\"XS\"开头的单据才能退货！"));
        q->close();
    });
    lending.returnQuery();
    QVERIFY(seen);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM xsthsp")).toInt(), 1);
    lending.close();
}

QTEST_MAIN(TestSalesQueryWindow)
#include "tst_salesquerywindow.moc"

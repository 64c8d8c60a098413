/*
 * Drives DocumentSearchWindow through its own widgets against a fresh database that
 * DocumentSearchFixture fills with documents. It checks the results in the window's models: the
 * numbers listed after each search, the line grid that follows the current row, the report built
 * for a re-print, and the navigator entry on MainWindow. init builds a TestDb, prepares its
 * program folder, starts a MessageRecorder and writes the fixture, in that order. The helpers
 * listed, searchFor and clickRow reach the grids through w.views(), and most tests end by
 * asserting that no message box was recorded.
 */
#include "app/common/datagrid.h"
#include "app/common/pagedquerymodel.h"
#include "app/common/reportpreview.h"
#include "app/documents/documentviews.h"
#include "app/reports/documentsearchwindow.h"
#include "app/shell/mainwindow.h"
#include "app/shell/navigator.h"
#include "documentsearchfixture.h"
#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "engine/report/reportdocument.h"
#include "testdb.h"
#include "windowtest.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

using namespace lcjxc;
using namespace lcjxc::test;

// The document search "单据查询" driven as the operator does: the text typed
// and Enter or "查询", the list and the lines of the row clicked, the
// re-print of a listed document, and its entry on the main window's
// toolbar.
class TestDocumentSearchWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void searchesByTextAndBox();
    void emptyTextChangesNothingUnlessRemarks();
    void linesFollowTheRowClicked();
    void reprintOfTheListedDocument();
    void toolbarOpensTheSearchWithoutRights();

private:
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    // The numbers listed, in order.
    static QStringList listed(const DocumentSearchWindow &w)
    {
        QStringList numbers;
        // Reads each row's "did" text from the window's documents model rather than from the
        // table, so an empty result gives an empty list.
        const PagedQueryModel *m = w.views()->documents();
        for (int r = 0; r < m->rowCount(); ++r)
            numbers << m->text(r, QStringLiteral("did"));
        return numbers;
    }
    static void searchFor(DocumentSearchWindow &w, const QString &text)
    {
        // Focus goes to the edit first, as an operator's would; the Return is then sent to the
        // edit itself, so the search starts from Enter and not from the button.
        w.searchEdit()->setFocus();
        w.searchEdit()->setText(text);
        QTest::keyClick(w.searchEdit(), Qt::Key_Return);
    }
    static void clickRow(DocumentSearchWindow &w, int row)
    {
        // Mouse presses on a QTableView arrive through its viewport, so the click is aimed there,
        // at the centre of the row's cell in column 1, which makes that row current.
        QTableView *view = w.views()->documentGrid()->view();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(row, 1)).center());
    }

    // Recreated by init for every test, so no test sees rows another one wrote.
    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_messages;
    // Ids the fixture wrote; staff2 is the handler deleted in linesFollowTheRowClicked.
    DocumentSearchFixture m_f;
};

void TestDocumentSearchWindow::init()
{
    m_t = std::make_unique<TestDb>();
    // Prepared before any window is built, so the re-print test finds its templates.
    ProgramFolder(m_t->folder()).prepare();
    m_messages = std::make_unique<MessageRecorder>();
    m_f = DocumentSearchFixture::write(db());
}

void TestDocumentSearchWindow::cleanup()
{
    // Released in the reverse of init's order: the recorder before the database.
    m_messages.reset();
    m_t.reset();
}

void TestDocumentSearchWindow::searchesByTextAndBox()
{
    DocumentSearchWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("单据查询"));
    QCOMPARE(w.size(), QSize(727, 503));
    QLabel *caption = child<QLabel>(&w, "Label1");
    QCOMPARE(caption->text(), QStringLiteral("输入单据号："));

    searchFor(w, QStringLiteral("CJ2403"));
    // Enter with CJ2403 lists these two documents, in this order.
    QCOMPARE(listed(w), (QStringList{"CJ240301010001", "CJ240302010001"}));
    // "查询" does what Enter does.
    w.searchEdit()->setText(QStringLiteral("cj2403"));
    click(&w, "Button1");
    // The lower-case text lists different documents than the upper-case one did, so the search
    // tells case apart.
    QCOMPARE(listed(w), (QStringList{"CJ240401010001", "XS240305010001"}));
    // A percent sign in the text still narrows the list to a single document.
    searchFor(w, QStringLiteral("50%"));
    QCOMPARE(listed(w), (QStringList{"CJ240301010001"}));

    // Returns and receipts as the list shows them.
    searchFor(w, QStringLiteral("CT"));
    const PagedQueryModel *m = w.views()->documents();
    // The first CT row carries 120 in both yf and sf.
    QCOMPARE(m->money(0, QStringLiteral("yf")), Money(120));
    QCOMPARE(m->money(0, QStringLiteral("sf")), Money(120));
    searchFor(w, QStringLiteral("KF"));
    // After KF, yf is an empty Money while sf is negative, -100.
    QCOMPARE(m->money(0, QStringLiteral("yf")), Money());
    QCOMPARE(m->money(0, QStringLiteral("sf")), Money(-100));
    searchFor(w, QStringLiteral("GF"));
    QCOMPARE(m->money(0, QStringLiteral("sf")), Money(30));
    searchFor(w, QStringLiteral("DB"));
    // A DB row shows fixed dash strings, leading spaces included, in gkmc and yd instead of
    // values.
    QCOMPARE(m->text(0, QStringLiteral("gkmc")), QStringLiteral("   ---------------"));
    QCOMPARE(m->text(0, QStringLiteral("yd")), QStringLiteral("  ------"));

    // The box switches the caption and searches nothing by itself.
    child<QCheckBox>(&w, "CheckBox1")->click();
    QCOMPARE(caption->text(), QStringLiteral("输入备注："));
    // The list still holds the DB result of the previous search, which shows the click ran no
    // search.
    QCOMPARE(listed(w), (QStringList{"DB240309010001"}));
    // With the box on, the text is matched against remarks: 老 finds one sale.
    searchFor(w, QStringLiteral("老"));
    QCOMPARE(listed(w), (QStringList{"XS240305010001"}));
    // No box for a search that finds nothing.
    searchFor(w, QStringLiteral("无"));
    QVERIFY(listed(w).isEmpty());
    QVERIFY(m_messages->shown().isEmpty());
}

void TestDocumentSearchWindow::emptyTextChangesNothingUnlessRemarks()
{
    DocumentSearchWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    searchFor(w, QStringLiteral("BS"));
    QCOMPARE(listed(w), (QStringList{"BS240310010001"}));
    // Text of spaces only leaves both the list and its single line as they were.
    searchFor(w, QStringLiteral("  "));
    QCOMPARE(listed(w), (QStringList{"BS240310010001"}));
    QCOMPARE(w.views()->lines()->rowCount(), 1);

    // setChecked is used rather than click, since the caption switch is covered in
    // searchesByTextAndBox.
    w.remarkBox()->setChecked(true);
    searchFor(w, QString());
    // Every saved sale, not the held one.
    QCOMPARE(listed(w), (QStringList{"XS240305010001", "XS240306010001"}));
}

void TestDocumentSearchWindow::linesFollowTheRowClicked()
{
    // The handler is deleted before the window opens, so the first search already meets a document
    // whose staff row is gone.
    db().exec(QStringLiteral("DELETE FROM ygxx WHERE id = ?"), {m_f.staff2});
    DocumentSearchWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    DataGrid *lines = w.views()->lineGrid();
    const int price = lines->columnOf(QStringLiteral("dj"));

    // A receipt whose handler was deleted is found, its lines shown.
    searchFor(w, QStringLiteral("CJ2403"));
    // The second row's ygmc comes back empty rather than the row being dropped.
    QCOMPARE(w.views()->documents()->text(1, QStringLiteral("ygmc")), QString());
    // The line grid follows the first listed document: 2 lines, sl summing to 15 and zje to 100,
    // with the price column visible.
    QCOMPARE(lines->footerText(lines->columnOf(QStringLiteral("spmc"))), QStringLiteral("记录数：2"));
    QCOMPARE(lines->footerValue(QStringLiteral("sl")), Money(15));
    QCOMPARE(lines->footerValue(QStringLiteral("zje")), Money(100));
    QVERIFY(!lines->view()->isColumnHidden(price));
    // Clicking row 1 switches the grid to that document's single line.
    clickRow(w, 1);
    QCOMPARE(w.views()->lines()->rowCount(), 1);

    // A transfer hides price and amount; a receipt clicked next shows them.
    searchFor(w, QStringLiteral("DB"));
    // A DB search hides dj and zje, while its sl footer still sums, to 2.
    QVERIFY(lines->view()->isColumnHidden(price));
    QVERIFY(lines->view()->isColumnHidden(lines->columnOf(QStringLiteral("zje"))));
    QCOMPARE(lines->footerValue(QStringLiteral("sl")), Money(2));
    // After the C search, dj is shown again.
    searchFor(w, QStringLiteral("C"));
    QVERIFY(!lines->view()->isColumnHidden(lines->columnOf(QStringLiteral("dj"))));

    // A sale's "总金额" is the amount after discount.
    clickRow(w, 1);
    // Row 1 of the C list is the sale XS240305010001; its lines carry a zhje column whose footer
    // sums to 190.
    QCOMPARE(w.views()->documents()->text(1, QStringLiteral("did")), QStringLiteral("XS240305010001"));
    const int amount = lines->columnOf(QStringLiteral("zhje"));
    QVERIFY(amount >= 0);
    QCOMPARE(lines->column(amount).caption, QStringLiteral("总金额"));
    QCOMPARE(lines->footerValue(QStringLiteral("zhje")), Money(190));

    // Payments have no lines: the lines shown stay.
    searchFor(w, QStringLiteral("BY"));
    // After BY the line grid still holds one row, the line shown before.
    QCOMPARE(w.views()->lines()->rowCount(), 1);
    searchFor(w, QStringLiteral("GF"));
    QCOMPARE(w.views()->documents()->rowCount(), 1);
    // GF lists one document and leaves the line grid empty.
    QCOMPARE(w.views()->lines()->rowCount(), 0);
}

void TestDocumentSearchWindow::reprintOfTheListedDocument()
{
    DocumentSearchWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Nothing on an empty list.
    click(&w, "SpeedButton4");
    // With nothing listed, the button does nothing, not even a message.
    QVERIFY(m_messages->shown().isEmpty());

    searchFor(w, QStringLiteral("CJ240301"));
    // The report is built without a preview, so its template and variables can be read directly.
    const std::optional<report::Report> r = w.documentPrintout();
    QVERIFY(r);
    QCOMPARE(r->templateName(), QStringLiteral("rmcgjh"));
    QCOMPARE(r->variable(QStringLiteral("ck")), QStringLiteral("一号仓"));
    QCOMPARE(r->variable(QStringLiteral("ghsmc")), QStringLiteral("汇林"));
    QCOMPARE(r->variable(QStringLiteral("sm")), QStringLiteral("此单欠款金额:40元"));
    // The PDF goes to a temporary directory removed at the end of the test; its extracted text
    // must name both goods.
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("cj.pdf"));
    QVERIFY(r->writePdf(pdf));
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("商品A")) && text.contains(QStringLiteral("商品B")), qPrintable(text));

    // "查看单据" and a double click show the preview.
    QString shown;
    // The handler is installed before the click because the preview opens modally; rejecting it
    // lets the click return.
    whenModal<ReportPreview>([&shown](ReportPreview *preview) {
        shown = preview->document().body().toPlainText();
        preview->reject();
    });
    click(&w, "SpeedButton4");
    QVERIFY(shown.contains(QStringLiteral("商品A")));
    shown.clear();
    // A CT document is previewed by a double-click on row 0, and the preview shows 120.00, the yf
    // and sf value seen in searchesByTextAndBox.
    searchFor(w, QStringLiteral("CT"));
    whenModal<ReportPreview>([&shown](ReportPreview *preview) {
        shown = preview->document().body().toPlainText();
        preview->reject();
    });
    QTableView *view = w.views()->documentGrid()->view();
    const QPoint cell = view->visualRect(view->model()->index(0, 1)).center();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell);
    QVERIFY(shown.contains(QStringLiteral("120.00")));
}

void TestDocumentSearchWindow::toolbarOpensTheSearchWithoutRights()
{
    Session &session = ctx().session();
    // All six rights strings become twenty zeros, yet the ImgBtn1 entry stays enabled and still
    // opens the search.
    for (QString *column : {&session.czyRights.cggl, &session.czyRights.xsgl, &session.czyRights.kcgl,
                            &session.czyRights.tjbb, &session.czyRights.rcgl, &session.czyRights.qtcz})
        *column = QString(20, u'0');
    MainWindow main(ctx());
    QAbstractButton *button = main.navigator()->entry(QStringLiteral("ImgBtn1"));
    QVERIFY(button);
    QVERIFY(button->isEnabled());
    bool opened = false;
    // opened turns true only if the modal that opens has the title 单据查询; reject closes it so that
    // open can return.
    whenModal<DocumentSearchWindow>([&opened](DocumentSearchWindow *w) {
        opened = w->windowTitle() == QStringLiteral("单据查询");
        w->reject();
    });
    QVERIFY(main.navigator()->open(u"ImgBtn1"));
    QVERIFY(opened);
    QVERIFY(m_messages->shown().isEmpty());
}

QTEST_MAIN(TestDocumentSearchWindow)
#include "tst_documentsearchwindow.moc"

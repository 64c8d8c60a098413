/*
 * Drives the salesman sales statistics window through Qt Test. It covers the main entry and its
 * right, the conditions dialog with its three views and their prints, and the performance page
 * with its band captions, chart and customer detail. It also covers the reprints of listed
 * documents, a failing rebuild and the staff window's sales action. Every test function starts
 * from a new database with the salesman fixture, and most then add today's business through
 * writeBusiness; the expected figures are traced from its sums. number() builds document numbers
 * the same way writeBusiness passes them to the fixture, and previewOffersExcel reads a preview
 * while its modal loop runs.
 */
#include "app/common/chartpalette.h"
#include "app/common/datagrid.h"
#include "app/common/pagedquerymodel.h"
#include "app/common/reportpreview.h"
#include "app/masterdata/staffmanagement.h"
#include "app/reports/openers.h"
#include "app/reports/purchasefilterdialog.h"
#include "app/reports/reportfields.h"
#include "app/reports/salesmansalesfilterdialog.h"
#include "app/reports/salesmansalesstatisticswindow.h"
#include "app/shell/mainentries.h"
#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "engine/text/moneywords.h"
#include "salesmanstatisticsfixture.h"
#include "chartchecks.h"
#include "testdb.h"
#include "windowtest.h"

#include <QAction>
#include <QBarSet>
#include <QChart>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTableView>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <stdexcept>

using namespace lcjxc;
using namespace lcjxc::test;

// The salesman sales statistics "业务员销售统计" driven as the operator does:
// the main window's entry and its opening list, the dialog "查询" with its
// views, the prints, the performance page with its chart and "查看明细",
// and the staff management window's "销售业绩".
class TestSalesmanSalesStatisticsWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void entryRefusesWithoutItsRight();
    void emptyPeriodOpensWithEmptyDetails();
    void dialogViewsAndTheirPrints();
    void performancePageAndDetail();
    void performanceBandsFollowTheirColumns();
    void reprintsOfListedRows();
    void listPrints();
    void twelveSalesmenCycleElevenColours();
    void failedRebuildShowsNoRows();
    void staffWindowOpensSalesmanSales();

private:
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    // Joins the kind, today as yyMMdd, "01" and a four-digit sequence: number("XS", 2) gives "XS",
    // today's six digits, "01" and "0002".
    static QString number(const char *kind, int sequence)
    {
        return QLatin1String(kind) + QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral("01") +
               QString::number(sequence).rightJustified(4, u'0');
    }
    static QStringList listed(const QueryModel *m, const char *field)
    {
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->text(r, QString::fromLatin1(field));
        out.sort();
        return out;
    }
    // 张 sells G to 客户甲 (600, 400 received) and to 客户乙 (400, 300),
    // 客户乙 returns 200 refunded, 客户甲 pays 100; 李 sells G to 客户乙
    // (50). Dated today.
    void writeBusiness()
    {
        const QDate today = QDate::currentDate();
        // Quantity times price gives the payable: 6 × 100 = 600 here, and for the return 2 × 100
        // is written with a minus sign as −200.
        m_f.document(number("XS", 1), today, m_f.customerA, m_f.warehouse1, m_f.zhang, "G", Money(6), Money(100),
                     Money(600), Money(400));
        m_f.document(number("XS", 2), today, m_f.customerB, m_f.warehouse1, m_f.zhang, "G", Money(4), Money(100),
                     Money(400), Money(300));
        m_f.document(number("XT", 1), today, m_f.customerB, m_f.warehouse1, m_f.zhang, "G", Money(2), Money(100),
                     Money(-200), Money(-200));
        m_f.receipt(number("KF", 1), today, m_f.customerA, m_f.zhang, QStringLiteral("现金"), Money(100));
        m_f.document(number("XS", 3), today, m_f.customerB, m_f.warehouse1, m_f.li, "G", Money(1), Money(50),
                     Money(50), Money(50));
    }
    // Whether the preview `action` opens shows its "导出Excel".
    static std::optional<bool> previewOffersExcel(const std::function<void()> &action)
    {
        // Stays empty until a preview is seen, and is returned empty if none appears within 300
        // ms.
        std::optional<bool> offered;
        // The action runs the preview's modal loop, so the check has to come from a timer firing
        // inside that loop. Every 10 ms it looks for the active preview, records whether
        // "ExcelButton" is shown, and rejects the preview.
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&offered] {
            if (auto *p = activeModal<ReportPreview>()) {
                offered = !p->findChild<QWidget *>(QStringLiteral("ExcelButton"))->isHidden();
                p->reject();
            }
        });
        poll.start(10);
        action();
        (void)QTest::qWaitFor([&offered] { return offered.has_value(); }, 300);
        // The result of qWaitFor is dropped; the optional itself tells whether a preview was seen.
        return offered;
    }

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_messages;
    SalesmanStatisticsFixture m_f;
};

void TestSalesmanSalesStatisticsWindow::init()
{
    m_t = std::make_unique<TestDb>();
    ProgramFolder(m_t->folder()).prepare();
    m_messages = std::make_unique<MessageRecorder>();
    m_f = SalesmanStatisticsFixture::write(db());
}

void TestSalesmanSalesStatisticsWindow::cleanup()
{
    m_messages.reset();
    m_t.reset();
}

void TestSalesmanSalesStatisticsWindow::entryRefusesWithoutItsRight()
{
    writeBusiness();
    QWidget main;
    QString rights(10, u'1');
    // With the sixth character cleared, the entry refuses with the box and opens no window.
    rights[5] = u'0';
    ctx().session().czyRights.tjbb = rights;
    QVERIFY(!runEntry(u"SpeedButton31", &main, ctx()));
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("您没有权限统计业务员销售情况！")});
    ctx().session().czyRights.tjbb = QString(10, u'1');
    QStringList shown;
    QString number;
    int lines = -1;
    whenModal<SalesmanSalesStatisticsWindow>([&](SalesmanSalesStatisticsWindow *w) {
        shown = listed(w->documents(), "id");
        number = w->numberLabel()->text();
        lines = w->lines()->rowCount();
        w->reject();
    });
    // The refused run's box is cleared, so the check below sees only boxes shown by the opening
    // run.
    m_messages->clear();
    QVERIFY(runEntry(u"SpeedButton31", &main, ctx()));
    // The opening list already holds all five documents of writeBusiness, and one of them is
    // selected.
    QCOMPARE(shown.size(), 5);
    QVERIFY(!number.isEmpty());
    // A selected sale or return shows its lines; the receipt, whose number starts with "KF", has
    // none.
    QVERIFY(lines > 0 || !number.startsWith(QLatin1String("X")));
    QVERIFY(m_messages->shown().isEmpty());
}

void TestSalesmanSalesStatisticsWindow::emptyPeriodOpensWithEmptyDetails()
{
    QWidget main;
    bool empty = false;
    whenModal<SalesmanSalesStatisticsWindow>([&](SalesmanSalesStatisticsWindow *w) {
        // With no business written, every list is empty, "所有员工" is chosen and the kind panel stays
        // hidden.
        empty = w->documents()->rowCount() == 0 && w->lines()->rowCount() == 0 && w->summary()->rowCount() == 0 &&
                w->journal()->rowCount() == 0 && w->goodsDocuments()->rowCount() == 0 &&
                w->salesmanList()->currentText() == QStringLiteral("所有员工") && !w->kindPanel()->isVisible();
        w->reject();
    });
    QVERIFY(runEntry(u"SpeedButton31", &main, ctx()));
    QVERIFY(empty);
    QVERIFY(m_messages->shown().isEmpty());
}

void TestSalesmanSalesStatisticsWindow::dialogViewsAndTheirPrints()
{
    writeBusiness();
    SalesmanSalesStatisticsWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.size(), QSize(800, 540));
    // 销售单 of 客户乙 (its whole name): the sales, the goods summary and
    // the first goods' documents of kind "xs" at once.
    // The customer taken from the search panel: typing lists the matching
    // customers, Enter takes the only one.
    bool panelShown = false, panelHidden = false;
    // Editing the customer field shows the search panel, and Enter hides it and takes the only
    // match. Kind 1 with 客户乙 then lists XS2 and XS3.
    whenModal<SalesmanSalesFilterDialog>([&](SalesmanSalesFilterDialog *d) {
        QLineEdit *field = d->customerEdit();
        field->setFocus();
        field->insert(QStringLiteral("乙"));
        Q_EMIT field->textEdited(field->text());
        panelShown = child<QWidget>(d, "Panel1")->isVisible();
        QTest::keyClick(field, Qt::Key_Return);
        panelHidden = !child<QWidget>(d, "Panel1")->isVisible();
        d->kindList()->setCurrentIndex(1);
        pressIn(d, Qt::Key_F5);
    });
    click(&w, "SpeedButton1");
    QVERIFY(panelShown && panelHidden);
    // 客户乙's two sales are 张's XS2 and 李's XS3; the chosen kind leaves out the return XT1.
    QCOMPARE(listed(w.documents(), "id"), (QStringList{number("XS", 2), number("XS", 3)}));
    QVERIFY(w.kindPanel()->isVisible());
    QCOMPARE(listed(w.summary(), "spid"), QStringList{QStringLiteral("G")});
    // The goods' documents take no customer condition.
    QCOMPARE(listed(w.goodsDocuments(), "djh"), (QStringList{number("XS", 1), number("XS", 2), number("XS", 3)}));
    QCOMPARE(w.goodsLabel()->text(), QStringLiteral("商品G"));

    // The documents view and view 1 offer Excel in their preview, but view 2 does not. An empty
    // optional would mean that no preview came up at all.
    QCOMPARE(previewOffersExcel([&w] { click(&w, "SpeedButton3"); }), std::optional<bool>(true));
    w.viewButton(1)->click();
    QCOMPARE(previewOffersExcel([&w] { click(&w, "SpeedButton3"); }), std::optional<bool>(true));
    w.viewButton(2)->click();
    QCOMPARE(previewOffersExcel([&w] { click(&w, "SpeedButton3"); }), std::optional<bool>(false));

    // 付款单 hides the kind panel and shows the documents again.
    whenModal<SalesmanSalesFilterDialog>([](SalesmanSalesFilterDialog *d) {
        // Kind 3 lists only the receipt KF1, goes back to view 0 and shows no lines.
        d->kindList()->setCurrentIndex(3);
        pressIn(d, Qt::Key_F5);
    });
    click(&w, "SpeedButton1");
    QCOMPARE(listed(w.documents(), "id"), QStringList{number("KF", 1)});
    QVERIFY(!w.kindPanel()->isVisible());
    QVERIFY(w.viewButton(0)->isChecked());
    QCOMPARE(w.lines()->rowCount(), 0);
    QVERIFY(m_messages->shown().isEmpty());
}

void TestSalesmanSalesStatisticsWindow::performancePageAndDetail()
{
    writeBusiness();
    SalesmanSalesStatisticsWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Page 1 holds the performance grid.
    w.pages()->setCurrentIndex(1);
    // 张's row traced from writeBusiness: sales 600 + 400 = 1000, returns 200, net 1000 − 200 =
    // 800, received 400 + 300 − 200 + 100 = 600, outstanding 800 − 600 = 200.
    const int zhang = w.performance()->findRow(QStringLiteral("ygmc"), QStringLiteral("张"));
    QVERIFY(zhang >= 0);
    QCOMPARE(w.performance()->money(zhang, QStringLiteral("xsje")), Money(1000));
    QCOMPARE(w.performance()->money(zhang, QStringLiteral("thje")), Money(200));
    QCOMPARE(w.performance()->money(zhang, QStringLiteral("zje")), Money(800));
    QCOMPARE(w.performance()->money(zhang, QStringLiteral("shje")), Money(600));
    QCOMPARE(w.performance()->money(zhang, QStringLiteral("wje")), Money(200));
    // showCustomers fills the customer list for the selected salesman; in sorted order 客户乙 comes
    // before 客户甲.
    w.performanceGrid()->selectSourceRow(zhang);
    w.showCustomers(zhang);
    QCOMPARE(w.performanceSalesmanLabel()->text(), QStringLiteral("张"));
    QCOMPARE(listed(w.customers(), "khmc"), (QStringList{QStringLiteral("客户乙"), QStringLiteral("客户甲")}));

    // This button goes back to page 0 with 张 chosen and lists his four documents, the receipt
    // included.
    click(&w, "SpeedButton5");
    QCOMPARE(w.pages()->currentIndex(), 0);
    QCOMPARE(w.salesmanList()->currentText(), QStringLiteral("张"));
    QCOMPARE(listed(w.documents(), "id"),
             (QStringList{number("KF", 1), number("XS", 1), number("XS", 2), number("XT", 1)}));
    QVERIFY(m_messages->shown().isEmpty());
}

// The band captions over the salesman grid stand over their columns when
// the columns fit their figures, when the window grows and when the
// operator drags a column.
void TestSalesmanSalesStatisticsWindow::performanceBandsFollowTheirColumns()
{
    writeBusiness();
    SalesmanSalesStatisticsWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.pages()->setCurrentIndex(1);
    DataGrid *grid = w.performanceGrid();
    QTableView *view = grid->view();
    // Gives the x of a column's left or right edge in the grid's own coordinates, where bandRect
    // is measured. It takes the viewport position, adds the width for the right edge, and maps the
    // result from the viewport.
    const auto edge = [grid, view](int column, bool right) {
        const int x = view->columnViewportPosition(column) + (right ? view->columnWidth(column) : 0);
        return view->viewport()->mapTo(grid, QPoint(x, 0)).x();
    };
    // QCOMPARE and QVERIFY inside a lambda return only from the lambda, so each call is followed
    // by a currentTestFailed check.
    const auto bandsOverColumns = [&] {
        const QList<GridBand> &bands = grid->bands();
        QCOMPARE(bands.size(), 3);
        QCOMPARE(bands.at(1).caption, QStringLiteral("销售商品往来金额"));
        QCOMPARE(bands.at(2).caption, QStringLiteral("结帐金额"));
        for (int b = 0; b < bands.size(); ++b) {
            const QRect cell = grid->bandRect(b);
            QVERIFY(!cell.isEmpty());
            // Every caption stands above the view, not over its rows.
            QVERIFY(cell.bottom() < view->y());
            QCOMPARE(cell.left(), edge(bands.at(b).first, false));
            QCOMPARE(cell.left() + cell.width(), edge(bands.at(b).last, true));
        }
    };
    bandsOverColumns();
    if (QTest::currentTestFailed())
        return;
    // After the resize the columns stretch until the header spans the viewport. QTRY_COMPARE waits
    // for that before the bands are checked again.
    w.resize(w.width() + 300, w.height() + 40);
    QTRY_COMPARE(view->horizontalHeader()->length(), view->viewport()->width());
    bandsOverColumns();
    if (QTest::currentTestFailed())
        return;
    // A column dragged wider has to move the bands over it and after it.
    view->horizontalHeader()->resizeSection(2, 160);
    bandsOverColumns();
}

void TestSalesmanSalesStatisticsWindow::reprintsOfListedRows()
{
    writeBusiness();
    SalesmanSalesStatisticsWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Button1 runs the statistics for the default period, so every document is listed.
    click(&w, "Button1");
    const auto printout = [&w](const QString &number) {
        w.documentGrid()->selectSourceRow(w.documents()->findRow(QStringLiteral("id"), number));
        return w.documentPrintout();
    };
    std::optional<report::Report> r = printout(number("XS", 1));
    QVERIFY(r);
    // A sale prints from its template, with the payable in words and the salesman as jbr.
    QCOMPARE(r->templateName(), QStringLiteral("rmlsxs"));
    QCOMPARE(r->variable(QStringLiteral("yfje")), DXRmb(Money(600)));
    QCOMPARE(r->variable(QStringLiteral("jbr")), QStringLiteral("张"));
    r = printout(number("XT", 1));
    QVERIFY(r);
    // The return prints its payable as a positive figure, 200.00, although −200 was written.
    QCOMPARE(r->variable(QStringLiteral("yfje")), QStringLiteral("200.00"));
    r = printout(number("KF", 1));
    QVERIFY(r);
    // The receipt has its own template and prints the 100 it received.
    QCOMPARE(r->templateName(), QStringLiteral("rmkhfk"));
    QCOMPARE(r->variable(QStringLiteral("xxje")), QStringLiteral("100.00"));
}

void TestSalesmanSalesStatisticsWindow::listPrints()
{
    writeBusiness();
    SalesmanSalesStatisticsWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    click(&w, "Button1");
    QTemporaryDir out;
    // Arms the preview to save to a file in the temporary directory and then reject, and returns
    // the path. It must be called before the click that opens the preview.
    const auto printed = [&out](const QString &name) {
        const QString pdf = out.filePath(name);
        whenModal<ReportPreview>([pdf](ReportPreview *preview) {
            preview->savePdf(pdf);
            preview->reject();
        });
        return pdf;
    };
    QString pdf = printed(QStringLiteral("ygxs_dj.pdf"));
    click(&w, "SpeedButton3");
    QString text = pdfText(pdf);
    // The list's payable total comes from the sales and the return: 600 + 400 − 200 + 50 = 850.
    QVERIFY2(text.contains(QStringLiteral("(所有员工)销售明细单据表")) &&
                 text.contains(QStringLiteral("业务员名称：所有员工")) &&
                 text.contains(QStringLiteral("应付金额合计：850.00元")) && text.contains(number("KF", 1)),
             qPrintable(text));
    // Grouped by salesman: 张's four documents, then 李's under his name.
    const QStringList lines = text.split(u'\n');
    const auto lineOf = [&lines](const QString &part) {
        for (int i = 0; i < lines.size(); ++i) {
            if (lines.at(i).contains(part))
                return i;
        }
        return -1;
    };
    const int li = lineOf(number("XS", 3));
    // The line above 李's only document is his name, which heads his group, and all four of 张's
    // documents come before it.
    QVERIFY2(li > 0 && lines.at(li - 1).trimmed() == QStringLiteral("李"), qPrintable(text));
    for (const QString &his : {number("XS", 1), number("XS", 2), number("XT", 1), number("KF", 1)})
        QVERIFY2(lineOf(his) >= 0 && lineOf(his) < li, qPrintable(text));

    // On page 1 SpeedButton6 prints the performance, with 张's 1000.00 and the sales of both
    // salesmen, 1000 + 50 = 1050.00.
    w.pages()->setCurrentIndex(1);
    pdf = printed(QStringLiteral("ygxs_yj.pdf"));
    click(&w, "SpeedButton6");
    text = pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("业务员业绩统计")) && text.contains(QStringLiteral("业务员:所有员工")) &&
                 text.contains(QStringLiteral("1000.00")) && text.contains(QStringLiteral("1050.00")),
             qPrintable(text));
}

// Twelve salesmen, 张 selling for 1,234,567.5 and the others nothing: the
// twelfth bar takes the first colour again, and every bar writes its value
// as a mark in full, 0 included, under names that read whole.
void TestSalesmanSalesStatisticsWindow::twelveSalesmenCycleElevenColours()
{
    // Adds ten more salesmen, 员工03 to 员工12, zero-padded to two digits; together with the fixture's
    // salesmen the performance holds 12 rows.
    for (int i = 3; i <= 12; ++i)
        db().exec(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES (?)"), {QStringLiteral("员工%1").arg(i, 2, 10, QChar(u'0'))});
    // Only 张 sells, with nothing paid, so one bar carries the figure and the other eleven carry 0.
    m_f.document(number("XS", 1), QDate::currentDate(), m_f.customerA, m_f.warehouse1, m_f.zhang, "G", Money(1),
                 Money::of("1234567.5"), Money::of("1234567.5"), Money(0));
    SalesmanSalesStatisticsWindow w(ctx());
    w.show();
    w.pages()->setCurrentIndex(1);
    QCOMPARE(w.performance()->rowCount(), 12);
    const QList<QAbstractSeries *> series = w.chart()->series();
    QCOMPARE(series.size(), 1);
    const QList<QBarSet *> bars = static_cast<QStackedBarSeries *>(series.first())->barSets();
    QCOMPARE(bars.size(), 12);
    // The colours cycle through chartColors(): bar 10 takes colour 10, and bar 11 wraps back to
    // colour 0 (11 mod 11 = 0).
    QCOMPARE(bars.at(10)->color(), chartColors()[10]);
    QCOMPARE(bars.at(11)->color(), chartColors()[0]);

    QStringList marks;
    // The expected marks in bar order: the full figure, with grouping and its half, for 张, and 0
    // for every other bar.
    for (const QBarSet *bar : bars)
        marks << (bar->label() == QStringLiteral("张") ? QStringLiteral("1,234,567.5") : QStringLiteral("0"));
    QCOMPARE(markTexts(w.chart()), marks);
    QVERIFY(marks.contains(QStringLiteral("1,234,567.5")));
    // This radio lays out the names under the bars. Both checks below retry until the layout has
    // run.
    child<QRadioButton>(&w, "RadioButton5")->setChecked(true); // 图表显示
    QTRY_COMPARE(bottomNames(w.chart()).size(), 12);
    QTRY_VERIFY2(textsNotWhole(w.chart()).isEmpty(), qPrintable(textsNotWhole(w.chart()).join(u'|')));
}

void TestSalesmanSalesStatisticsWindow::failedRebuildShowsNoRows()
{
    writeBusiness();
    SalesmanSalesStatisticsWindow w(ctx());
    w.show();
    w.pages()->setCurrentIndex(1);
    QVERIFY(w.performance()->rowCount() > 0);
    // The hook throws inside the rebuild that "Button2" starts. The window shows the failure box
    // and empties both the performance and the customers instead of keeping the old rows.
    w.setRebuildHook([] { throw std::runtime_error("forced"); });
    click(&w, "Button2");
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("统计失败！")});
    QCOMPARE(w.performance()->rowCount(), 0);
    QCOMPARE(w.customers()->rowCount(), 0);
}

void TestSalesmanSalesStatisticsWindow::staffWindowOpensSalesmanSales()
{
    writeBusiness();
    installStaffResultsOpeners();
    StaffManagementWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(w.findChild<QAction *>(QStringLiteral("N2"))->isEnabled());
    // With 李 chosen, the salesman lists on page 0 and page 1 both start on him, and only his XS3
    // is listed.
    w.chooseMember(m_f.li);
    QStringList shown;
    QString chosen, chosenOnPage2;
    whenModal<SalesmanSalesStatisticsWindow>([&](SalesmanSalesStatisticsWindow *s) {
        shown = listed(s->documents(), "id");
        chosen = s->salesmanList()->currentText();
        chosenOnPage2 = s->performanceSalesmanList()->currentText();
        s->reject();
    });
    w.findChild<QAction *>(QStringLiteral("N2"))->trigger();
    QCOMPARE(chosen, QStringLiteral("李"));
    QCOMPARE(chosenOnPage2, QStringLiteral("李"));
    QCOMPARE(shown, QStringList{number("XS", 3)});

    // Refused without the right.
    ctx().session().czyRights.tjbb = QStringLiteral("1111101111");
    // "1111101111" clears the sixth character, the one the main entry checks for this window.
    w.findChild<QAction *>(QStringLiteral("N2"))->trigger();
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("您没有权限统计业务员销售情况！")});
    QVERIFY(!w.findChild<SalesmanSalesStatisticsWindow *>());

    // A name the list does not hold chooses no entry: nothing is listed.
    m_messages->clear();
    int index = 0;
    int rows = -1;
    whenModal<SalesmanSalesStatisticsWindow>([&](SalesmanSalesStatisticsWindow *s) {
        index = s->salesmanList()->currentIndex();
        rows = s->documents()->rowCount();
        s->reject();
    });
    // 王 is not in the list: nothing is chosen, nothing is listed, and the box names an empty
    // salesman.
    openSalesmanSalesStatisticsFor(&w, ctx(), QStringLiteral("王"));
    QCOMPARE(index, -1);
    QCOMPARE(rows, 0);
    QVERIFY(m_messages->texts().value(0).endsWith(QStringLiteral("业务员名称：")));
    // Sets the Sales opener back to its right with an empty open function, so the installed opener
    // does not stay for later test functions.
    StaffManagementWindow::setResultsOpener(StaffManagementWindow::Results::Sales, {Rights::tjbb_ywyxstj, {}});
}

QTEST_MAIN(TestSalesmanSalesStatisticsWindow)
#include "tst_salesmansalesstatisticswindow.moc"

/*
 * Drives the business analysis window through Qt Test as an operator would, on a fresh test
 * database for each test function. init builds the TestDb, prepares its program folder, installs a
 * MessageRecorder and writes the BusinessAnalysisFixture; cleanup drops them in reverse order.
 * Most tests call runMarch to compute the summary for March 2024, then check the figures, the PDF
 * printout, the day and month charts, or the windows its link buttons open as modal dialogs caught
 * with whenModal. Rights are set in the session's czyRights strings before a click, and each
 * refusal is read back as the recorded message text and title.
 */
#include "app/common/chartpalette.h"
#include "app/common/dateedit.h"
#include "app/common/datagrid.h"
#include "app/common/pagedquerymodel.h"
#include "app/inventory/transferhistorytab.h"
#include "app/inventory/transferwindow.h"
#include "app/common/analysischart.h"
#include "app/reports/businessanalysiswindow.h"
#include "app/reports/goodspurchasestatisticswindow.h"
#include "app/reports/stockquerywindow.h"
#include "app/reports/goodssalesstatisticswindow.h"
#include "app/reports/salesrankingwindow.h"
#include "app/reports/reportfields.h"
#include "app/shell/mainwindow.h"
#include "app/shell/navigator.h"
#include "businessanalysisfixture.h"
#include "chartchecks.h"
#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "engine/documents/journals.h"
#include "testdb.h"
#include "windowtest.h"

#include <QAbstractButton>
#include <QBarSet>
#include <QChart>
#include <QLabel>
#include <QXYSeries>
#include <QLineSeries>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// The business analysis "营业分析" driven as the operator does: the summary
// of a period and of today, its links and their rights, its print, the day
// page's chart, the month fields, and the main window's two entries.
class TestBusinessAnalysisWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void summaryOfThePeriodAndItsPrint();
    void todayKeepsTheStartDate();
    void twelfthBarTakesTheFirstColour();
    void monthFieldsKeepTwoDigits();
    void singleMonthLineShowsItsPoint();
    void chartsMarkEveryPoint_data();
    void chartsMarkEveryPoint();
    void linkWithoutTheRightKeepsTheFigures();
    void transferLinkOpensTheHistoryOfThePeriod();
    void purchaseLinkOpensTheGoodsPurchaseListOfThePeriod();
    void salesLinksOpenTheirWindowsForThePeriod();
    void everyLinkHasItsWindow();
    void stockLinkOpensTheStockMovementQuery();
    void entriesRefuseWithoutTheRight_data();
    void entriesRefuseWithoutTheRight();

private:
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    // Shows the window, sets the summary period to the whole of March 2024 and presses "Button1";
    // the figures the tests then expect (130元, 73.85%) come from the fixture written in init.
    void runMarch(BusinessAnalysisWindow &w)
    {
        w.show();
        w.summaryPeriod()->setPeriod({QDate(2024, 3, 1), QDate(2024, 3, 31)});
        click(&w, "Button1");
    }

    std::unique_ptr<TestDb> m_t;
    // Captures the message boxes so tests can read their texts and titles and, in other tests,
    // choose an answer.
    std::unique_ptr<MessageRecorder> m_messages;
    BusinessAnalysisFixture m_f;
};

void TestBusinessAnalysisWindow::init()
{
    // The database comes first because the fixture at the end is written into it.
    m_t = std::make_unique<TestDb>();
    ProgramFolder(m_t->folder()).prepare();
    m_messages = std::make_unique<MessageRecorder>();
    m_f = BusinessAnalysisFixture::write(db());
}

void TestBusinessAnalysisWindow::cleanup()
{
    // Released in the reverse order of init, the recorder before the database it was made after.
    m_messages.reset();
    m_t.reset();
}

void TestBusinessAnalysisWindow::summaryOfThePeriodAndItsPrint()
{
    BusinessAnalysisWindow w(ctx());
    QCOMPARE(w.figureText(QStringLiteral("mll")), QStringLiteral("0%")); // nothing computed at opening
    runMarch(w);
    QCOMPARE(w.figureText(QStringLiteral("xszje")), QStringLiteral("130元"));
    // The same rate is checked again after several link clicks below, to show that opening or
    // refusing a link leaves the computed summary as it was.
    QCOMPARE(w.figureText(QStringLiteral("mll")), QStringLiteral("73.85%"));
    QVERIFY(w.periodText().startsWith(QStringLiteral("统计时间：")));
    QVERIFY(m_messages->shown().isEmpty());

    // Set after the summary is computed, yet expected in the PDF, so the printout reads the
    // operator from the session when it is written.
    ctx().session().czyName = QStringLiteral("王会计");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("yyfx.pdf"));
    // The PDF goes into a temporary directory that is removed when dir leaves scope; pdfText reads
    // its text back for the three checks.
    QVERIFY(w.summaryPrintout().writePdf(pdf));
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("73.85%")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("操作员:王会计")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("总金额:130元")), qPrintable(text));
}

void TestBusinessAnalysisWindow::todayKeepsTheStartDate()
{
    // Today: one sale of 2 of A in W1 for 30.
    const QDate today = QDate::currentDate();
    const StoredDocuments &d = m_f.documents;
    // The number and date are built from today's date, so the sale always falls on the day the
    // test runs.
    d.trade(QStringLiteral("XS") + today.toString(QStringLiteral("yyMMdd")) + QStringLiteral("010001"), d.customer,
            d.warehouse1, today.toString(Qt::ISODate), 30, 30, {StoredDocuments::Line{QStringLiteral("A"), 2, 15}});
    BusinessAnalysisWindow w(ctx());
    w.summaryPeriod()->setPeriod({QDate(2024, 3, 1), QDate(2024, 3, 31)});
    w.show();
    QVERIFY(activate(&w));
    // F3 is pressed with focus in the day page's from-date edit; the expected result is today's
    // summary (one sale, 30元, no purchases).
    w.pages()->setCurrentIndex(1);
    w.dayPeriod()->fromEdit()->setFocus();
    press(Qt::Key_F3);
    QCOMPARE(w.figureText(QStringLiteral("xsds")), QStringLiteral("1"));
    QCOMPARE(w.figureText(QStringLiteral("xsje")), QStringLiteral("30元"));
    QCOMPARE(w.figureText(QStringLiteral("cgds")), QStringLiteral("0"));
    QCOMPARE(w.periodText(), QStringLiteral("统计时间：") + Messages::shortDate(today) + QStringLiteral("至") +
                                 Messages::shortDate(today));
    // The summary keeps its March start date and only the end moves to today, giving a period from
    // 2024-03-01 to today.
    QCOMPARE(w.summaryPeriod()->period().from, QDate(2024, 3, 1));
    QCOMPARE(w.summaryPeriod()->period().to, today);
    // The day page stays as it was.
    QCOMPARE(w.pages()->currentIndex(), 1);
    // The day list was never queried, so it has no rows even though the day page is current.
    QCOMPARE(w.days()->rowCount(), 0);
}

void TestBusinessAnalysisWindow::twelfthBarTakesTheFirstColour()
{
    // Twelve rows, 2024-05-01 to 05-12, with sales of 10 to 120, written straight into tempyyfx.
    for (int d = 1; d <= 12; ++d)
        db().exec(QStringLiteral("INSERT INTO tempyyfx (rq, czy, xsje, xscb) VALUES (?, 'admin', ?, 0)"),
                  {QDate(2024, 5, d).toString(Qt::ISODate), d * 10});
    BusinessAnalysisWindow w(ctx());
    w.show();
    w.pages()->setCurrentIndex(1);
    w.dayPeriod()->setPeriod({QDate(2024, 5, 1), QDate(2024, 5, 31)});
    click(&w, "Button2");
    QVERIFY(m_messages->shown().isEmpty());
    const QList<QAbstractSeries *> series = w.dayChart()->chart()->series();
    QCOMPARE(series.size(), 1);
    const QList<QBarSet *> bars = static_cast<QStackedBarSeries *>(series.first())->barSets();
    QCOMPARE(bars.size(), 12);
    // Newest day first, as the list runs.
    QCOMPARE(bars.first()->label(), QStringLiteral("2024-05-12"));
    // Bar 10 takes palette colour 10 and bar 11 takes colour 0, so the colour index wraps after
    // eleven entries: 11 wraps to 0.
    QCOMPARE(bars.at(10)->color(), chartColors()[10]);
    QCOMPARE(bars.at(11)->color(), chartColors()[0]);
    // totalCount counts all twelve rows; the bar check above also found twelve bar sets.
    QCOMPARE(w.days()->totalCount(), 12);
}

void TestBusinessAnalysisWindow::monthFieldsKeepTwoDigits()
{
    BusinessAnalysisWindow w(ctx());
    w.show();
    w.pages()->setCurrentIndex(2);
    QSpinBox *month = w.monthEdit(1);
    month->setFocus();
    month->selectAll();
    // Typing 3 into the selected month shows "03", while the value stays 3.
    QTest::keyClick(month, Qt::Key_3);
    QCOMPARE(month->text(), QStringLiteral("03"));
    QCOMPARE(month->value(), 3);

    // A start month after the end month: no row, and the months written
    // without leading zeros.
    w.monthEdit(0)->setValue(2024);
    w.monthEdit(1)->setValue(5);
    w.monthEdit(2)->setValue(2024);
    w.monthEdit(3)->setValue(3);
    click(&w, "Button3");
    QCOMPARE(m_messages->texts(),
             QStringList{QStringLiteral("没有符合条件的记录，统计条件为：\r统计月份：2024年5月 至 2024年3月")});
    QCOMPARE(m_messages->shown().first().title, QStringLiteral("系统提示"));
}

// A single month draws no line: its point stands as a mark inside the plot,
// not on its edge.
void TestBusinessAnalysisWindow::singleMonthLineShowsItsPoint()
{
    // One kcjs row for 2024-05 with sales of 90, the only month in the range chosen below.
    db().exec(QStringLiteral("INSERT INTO kcjs (rq, ck, sl, zje, cgsl, cgje, xssl, xsje, xslr, xscb) "
                             "VALUES ('2024-05', 1, 0, 0, 0, 0, 3, 90, 0, 30)"));
    BusinessAnalysisWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.pages()->setCurrentIndex(2);
    // i % 2 selects the month edits: the values run 2024, 5, 2024, 5, so the start and end are
    // both May 2024.
    for (int i = 0; i < 4; ++i)
        w.monthEdit(i)->setValue(i % 2 ? 5 : 2024);
    click(&w, "Button3");
    QVERIFY(m_messages->shown().isEmpty());
    w.monthChart()->lineButton()->setChecked(true);

    QChart *chart = w.monthChart()->chart();
    auto *line = qobject_cast<QXYSeries *>(chart->series().value(0));
    QVERIFY(line);
    QCOMPARE(line->count(), 1);
    QCOMPARE(line->at(0).y(), 90.0);
    // Unlike the multi-point line in chartsMarkEveryPoint, which hides its markers, a single point
    // is shown with a visible marker of at least 8 pixels.
    QVERIFY(line->pointsVisible());
    QVERIFY(line->markerSize() >= 8);
    QCOMPARE(markTexts(chart), QStringList{QStringLiteral("90")});
    // r is half the marker size; the plot area shrunk by r on every side must hold the point's
    // position, so the whole marker lies inside the plot. QTRY waits for the chart's layout to
    // settle.
    const qreal r = line->markerSize() / 2;
    QTRY_VERIFY(chart->plotArea().adjusted(r, r, -r, -r).contains(chart->mapToPosition(line->at(0), line)));
}

// Both charts of both pages write each point's value as a mark, in full
// and 0 included, and their names whole; the line is red, 2 pixels wide,
// without point markers.
void TestBusinessAnalysisWindow::chartsMarkEveryPoint_data()
{
    QTest::addColumn<bool>("monthly");
    QTest::addColumn<bool>("line");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("marks");
    // The days newest first, the months oldest first.
    const QStringList days{QStringLiteral("2024-05-03"), QStringLiteral("2024-05-02"), QStringLiteral("2024-05-01")};
    // The day marks run opposite to the inserted amounts because days are listed newest first;
    // 1234567.5 is written with thousands separators as "1,234,567.5".
    const QStringList dayMarks{QStringLiteral("200"), QStringLiteral("0"), QStringLiteral("1,234,567.5")};
    const QStringList months{QStringLiteral("2024-05"), QStringLiteral("2024-06"), QStringLiteral("2024-07")};
    // Months run oldest first, so their marks follow the inserted order of the amounts.
    const QStringList monthMarks{QStringLiteral("1,234,567.5"), QStringLiteral("0"), QStringLiteral("200")};
    QTest::newRow("days, bars") << false << false << days << dayMarks;
    QTest::newRow("days, line") << false << true << days << dayMarks;
    QTest::newRow("months, bars") << true << false << months << monthMarks;
    QTest::newRow("months, line") << true << true << months << monthMarks;
}

void TestBusinessAnalysisWindow::chartsMarkEveryPoint()
{
    QFETCH(bool, monthly);
    QFETCH(bool, line);
    QFETCH(QStringList, names);
    QFETCH(QStringList, marks);
    // Sales of 1,234,567.5, 0 and 200 on 2024-05-01 to 03 and in May to July.
    const QList<double> amounts{1234567.5, 0, 200};
    // For i = 0 to 2, one tempyyfx day 2024-05-0(i+1) and one kcjs month "2024-0" followed by i+5,
    // that is 2024-05 to 2024-07, each with the same amount.
    for (int i = 0; i < 3; ++i) {
        db().exec(QStringLiteral("INSERT INTO tempyyfx (rq, czy, xsje, xscb) VALUES (?, 'admin', ?, 0)"),
                  {QDate(2024, 5, i + 1).toString(Qt::ISODate), amounts.at(i)});
        db().exec(QStringLiteral("INSERT INTO kcjs (rq, ck, sl, zje, cgsl, cgje, xssl, xsje, xslr, xscb) "
                                 "VALUES (?, 1, 0, 0, 0, 0, 0, ?, 0, 0)"),
                  {QStringLiteral("2024-0%1").arg(i + 5), amounts.at(i)});
    }
    BusinessAnalysisWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    if (monthly) {
        w.pages()->setCurrentIndex(2);
        for (int i = 0; i < 4; ++i)
            w.monthEdit(i)->setValue(i == 1 ? 5 : i == 3 ? 7 : 2024);
        click(&w, "Button3");
    } else {
        w.pages()->setCurrentIndex(1);
        w.dayPeriod()->setPeriod({QDate(2024, 5, 1), QDate(2024, 5, 3)});
        click(&w, "Button2");
    }
    QVERIFY(m_messages->shown().isEmpty());
    AnalysisChart *panel = monthly ? w.monthChart() : w.dayChart();
    if (line)
        panel->lineButton()->setChecked(true);
    QChart *chart = panel->chart();
    QCOMPARE(chart->series().size(), 1);
    QCOMPARE(markTexts(chart), marks);
    // The axis names and whole-text checks are retried until the chart's layout has caught up with
    // the new series.
    QTRY_COMPARE(bottomNames(chart), names);
    QTRY_VERIFY2(textsNotWhole(chart).isEmpty(), qPrintable(textsNotWhole(chart).join(u'|')));
    // No value mark may lie where the line crosses it.
    QVERIFY2(marksCrossedByTheLine(chart).isEmpty(), qPrintable(marksCrossedByTheLine(chart).join(u'|')));
    if (line) {
        auto *series = qobject_cast<QLineSeries *>(chart->series().first());
        QVERIFY(series);
        QCOMPARE(series->pen().width(), 2);
        QCOMPARE(series->color(), chartColors()[0]);
        QVERIFY(!series->pointsVisible());
    }
    // Another content redraws with its marks.
    panel->content()->setCurrentIndex(0); // 销售数量, all 0
    QCOMPARE(markTexts(chart), (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}));
}

void TestBusinessAnalysisWindow::linkWithoutTheRightKeepsTheFigures()
{
    // With kcgl's first character 0, the transfer link "Label35" is refused below.
    ctx().session().czyRights.kcgl = QStringLiteral("0111");
    BusinessAnalysisWindow w(ctx());
    runMarch(w);
    click(&w, "Label35");
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("您没有权限进行库存调拔！")});
    // This refusal uses the title "系统信息", while the empty-result message of the month page used
    // "系统提示".
    QCOMPARE(m_messages->shown().first().title, QStringLiteral("系统信息"));
    QCOMPARE(w.figureText(QStringLiteral("mll")), QStringLiteral("73.85%"));
}

void TestBusinessAnalysisWindow::transferLinkOpensTheHistoryOfThePeriod()
{
    BusinessAnalysisWindow w(ctx());
    runMarch(w);
    // Each value starts at the opposite of what is expected, so the checks fail if the modal
    // callback never runs.
    bool shown = false;
    int listed = -1;
    int linesAtOpening = -1;
    bool numberAtOpening = true;
    int linesChosen = -1;
    QString numberChosen;
    // The callback runs while the TransferWindow is modal, so its state is read there; reject() at
    // the end closes it and lets the click return.
    whenModal<TransferWindow>([&](TransferWindow *t) {
        const TransferHistoryFilter period = t->history()->period();
        shown = t->pages()->currentWidget() == t->history() && period.from == QDate(2024, 3, 1) &&
                period.to == QDate(2024, 3, 31);
        DocumentHistoryLists *lists = t->history()->lists();
        listed = lists->documents()->rowCount();
        linesAtOpening = lists->lines()->rowCount();
        numberAtOpening = lists->numberLabel()->isVisible();
        // The operator chooses the transfer: a click on its row.
        QTableView *view = lists->documentGrid()->view();
        // A click needs a visible column, and hidden columns have no usable visual rect, so the
        // first one not hidden is chosen.
        int column = 0;
        while (view->isColumnHidden(column))
            ++column;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(0, column)).center());
        linesChosen = lists->lines()->rowCount();
        if (lists->numberLabel()->isVisible())
            numberChosen = lists->numberLabel()->text();
        t->reject();
    });
    click(&w, "Label35");
    QVERIFY(shown);
    // The period's transfer is listed, with no detail and no number until
    // the operator chooses it.
    QCOMPARE(listed, 1);
    QCOMPARE(linesAtOpening, 0);
    QVERIFY(!numberAtOpening);
    QCOMPARE(linesChosen, 1);
    // The number and the single detail line appear only after the row is clicked, as the opening
    // values above show.
    QCOMPARE(numberChosen, QStringLiteral("DB240310010001"));
    QCOMPARE(w.figureText(QStringLiteral("mll")), QStringLiteral("73.85%"));
}

void TestBusinessAnalysisWindow::purchaseLinkOpensTheGoodsPurchaseListOfThePeriod()
{
    // The line journal's purchase lines: two in March, one in April, and a sale.
    for (const auto &[kind, number, day] :
         {std::tuple{JournalKind::Purchase, "CJ240301010001", QDate(2024, 3, 1)},
          std::tuple{JournalKind::PurchaseReturn, "CT240315010001", QDate(2024, 3, 15)},
          std::tuple{JournalKind::Purchase, "CJ240401010001", QDate(2024, 4, 1)},
          std::tuple{JournalKind::Sale, "XS240310010001", QDate(2024, 3, 10)}}) {
        LineJournalEntry e;
        e.kind = kind;
        e.number = QString::fromLatin1(number);
        e.date = day;
        e.goodsId = QStringLiteral("A");
        e.goodsName = QStringLiteral("商品A");
        e.quantity = Money(1);
        e.amount = Money(5);
        LineJournal(db()).append(e);
    }
    BusinessAnalysisWindow w(ctx());
    runMarch(w);
    ListPeriod period;
    qint64 listed = -1;
    // Starts as "?" so the empty-text check proves the goods edit was read and left empty.
    QString goodsText = QStringLiteral("?");
    whenModal<GoodsPurchaseStatisticsWindow>([&](GoodsPurchaseStatisticsWindow *g) {
        period = g->period()->period();
        listed = g->lines()->totalCount();
        goodsText = g->goodsEdit()->text();
        g->reject();
    });
    click(&w, "Label7");
    QCOMPARE(period.from, QDate(2024, 3, 1));
    QCOMPARE(period.to, QDate(2024, 3, 31));
    QCOMPARE(goodsText, QString());
    QCOMPARE(listed, 2);
    QVERIFY(m_messages->shown().isEmpty());

    // Refused without the goods purchase right.
    ctx().session().czyRights.tjbb = QStringLiteral("1011111111");
    click(&w, "Label7");
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("您没有权限统计商品采购！")});
}

// "销售情况" lists the period's sales lines in the goods sales statistics;
// "财务分析" ranks the period's goods for every warehouse, without a box.
void TestBusinessAnalysisWindow::salesLinksOpenTheirWindowsForThePeriod()
{
    const ListPeriod march{QDate(2024, 3, 1), QDate(2024, 3, 31)};
    // Two 'xs' lines in March and one 'xt' line in April; only the March rows are in the period,
    // giving the two statistics lines.
    db().exec(QStringLiteral("INSERT INTO tempxsph (bz, djh, kdrq, spid, spmc, sl, zje, lr, ywf) VALUES "
                             "('xs', 'XS1', '2024-03-02', 'A', '甲', 2, 20, 5, '客户'), "
                             "('xs', 'XS2', '2024-03-31', 'B', '乙', 1, 10, 4, '客户'), "
                             "('xt', 'XT1', '2024-04-01', 'A', '甲', -1, -10, -2, '客户')"));
    BusinessAnalysisWindow w(ctx());
    runMarch(w);
    // Cleared so that only this test's refusals are compared at the end.
    m_messages->clear();
    qint64 lines = -1;
    ListPeriod shown;
    whenModal<GoodsSalesStatisticsWindow>([&](GoodsSalesStatisticsWindow *s) {
        lines = s->lines()->totalCount();
        shown = s->period(GoodsSalesStatisticsWindow::LinesPage)->period();
        s->reject();
    });
    click(&w, "Label21");
    QCOMPARE(lines, 2);
    QCOMPARE(shown.from, march.from);
    QCOMPARE(shown.to, march.to);

    QStringList ranked;
    whenModal<SalesRankingWindow>([&](SalesRankingWindow *r) {
        for (int row = 0; row < r->ranking()->rowCount(); ++row)
            ranked << r->ranking()->text(row, QStringLiteral("spid"));
        shown = r->period()->period();
        r->reject();
    });
    click(&w, "XP_Url5");
    QCOMPARE(ranked, (QStringList{"B", "A"}));
    QCOMPARE(shown.from, march.from);
    QVERIFY(m_messages->shown().isEmpty());

    // Each link checks its right first.
    QString rights(20, u'1');
    rights[4] = u'0';
    rights[9] = u'0';
    ctx().session().czyRights.tjbb = rights;
    click(&w, "Label21");
    click(&w, "XP_Url5");
    QCOMPARE(m_messages->texts(),
             (QStringList{QStringLiteral("您没有权限统计商品销售统计！"), QStringLiteral("您没有权限查看商品销售排行！")}));
}

void TestBusinessAnalysisWindow::everyLinkHasItsWindow()
{
    BusinessAnalysisWindow w(ctx());
    // All six link buttons must be enabled as soon as the window is built, before any summary is
    // computed.
    for (const char *name : {"Label7", "Label21", "Label35", "Label71", "XP_Url5", "XP_Url6"})
        QVERIFY2(child<QPushButton>(&w, name)->isEnabled(), name);
}

void TestBusinessAnalysisWindow::stockLinkOpensTheStockMovementQuery()
{
    BusinessAnalysisWindow w(ctx());
    runMarch(w);
    QString caption;
    whenModal<StockQueryWindow>([&caption](StockQueryWindow *q) {
        caption = q->windowTitle();
        q->reject();
    });
    click(&w, "Label71");
    // The expected caption ends with a space.
    QCOMPARE(caption, QStringLiteral("库存商品变动查询 "));
    QVERIFY(m_messages->texts().isEmpty());

    // Its right is the main window's: tjbb 7.
    ctx().session().czyRights.tjbb = QStringLiteral("1111110111");
    click(&w, "Label71");
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("您没有权限查看库存商品变动表！")});
    // The refusal leaves the March summary as computed.
    QCOMPARE(w.figureText(QStringLiteral("mll")), QStringLiteral("73.85%"));
}

void TestBusinessAnalysisWindow::entriesRefuseWithoutTheRight_data()
{
    QTest::addColumn<QString>("entry");
    // Both names open the same window through the navigator, so each data row checks one entry.
    QTest::newRow("page 4 button") << QStringLiteral("SpeedButton34");
    QTest::newRow("toolbar") << QStringLiteral("ImgBtn2");
}

void TestBusinessAnalysisWindow::entriesRefuseWithoutTheRight()
{
    QFETCH(QString, entry);
    // Only index 8 of tjbb is 0; with it, each entry is refused before any window opens.
    ctx().session().czyRights.tjbb = QStringLiteral("1111111101");
    MainWindow main(ctx());
    main.navigator()->open(entry);
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("您没有权限查看营业分析！")});

    // With the right, the entry opens the window on its summary page.
    m_messages->clear();
    ctx().session().czyRights.tjbb = QStringLiteral("1111111111");
    int page = -1;
    // The window is opened modally from the navigator, so its page is read in the callback and
    // reject() ends it.
    whenModal<BusinessAnalysisWindow>([&page](BusinessAnalysisWindow *w) {
        page = w->pages()->currentIndex();
        w->reject();
    });
    main.navigator()->open(entry);
    QCOMPARE(page, 0);
    QVERIFY(m_messages->shown().isEmpty());
}

QTEST_MAIN(TestBusinessAnalysisWindow)
#include "tst_businessanalysiswindow.moc"

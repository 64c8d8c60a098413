/*
 * Tests the report window kit: the category picker, the customer panel, F2 and Enter routing, the
 * query runner's empty-result box, the choice lists, chart colours, marks and names, the preview's
 * buttons, list printing and the shipped window templates. Each test gets a fresh test database
 * and prepared program folder from init, plus a recorder of the message boxes the code shows, read
 * back through shown() and texts(). Most window tests build the two-page KitWindow below and read
 * its query counters to see which page's query ran. Chart tests check series built from ChartPoint
 * lists with the helpers from chartchecks, and print tests write templates into the report folder
 * and read exported xlsx back.
 */
#include "app/common/charthelper.h"
#include "app/common/chartpalette.h"
#include "app/common/messages.h"
#include "app/common/choicefield.h"
#include "app/common/datagrid.h"
#include "app/common/dateedit.h"
#include "app/common/entermovesfocus.h"
#include "app/common/querymodel.h"
#include "app/common/reportpreview.h"
#include "app/documents/documentpartner.h"
#include "app/masterdata/categorytree.h"
#include "app/reports/categorypicker.h"
#include "app/common/reportchart.h"
#include "app/reports/reportfields.h"
#include "app/common/reportlistprint.h"
#include "app/reports/reporttoolbar.h"
#include "app/reports/reportwindow.h"
#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "engine/errors.h"
#include "engine/masterdata/categories.h"
#include "engine/report/reportcatalog.h"
#include "engine/report/reportdocument.h"
#include "chartchecks.h"
#include "testdb.h"
#include "windowtest.h"
#include "xlsxread.h"

#include <QBarSet>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QStyle>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QChart>
#include <QChartView>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QStackedWidget>
#include <QTableView>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>
#include <QValueAxis>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

// A report window of two pages built from the kit: page 1 with the period,
// the goods text, the warehouse list, the category picker and the customer
// field, page 2 with a goods text of its own; each page counts its queries.
class KitWindow : public ReportWindow
{
public:
    // Builds the exit button, then a stacked widget in the body holding both pages. Each widget
    // gets the object name the tests look it up by. The picker and the partner take the window as
    // parent, but their fields are laid out on page 1. addQuery binds each page to its own query,
    // so F2 runs only the shown page's query.
    explicit KitWindow(Context &context) : ReportWindow(context, QStringLiteral("测试报表"))
    {
        // The tool bar test finds this button by the name SpeedButton1 and checks its style and
        // icon.
        toolBar()->addButton("SpeedButton1", QStringLiteral("退出"), QStyle::SP_DialogCloseButton);
        pages = new QStackedWidget(this);
        body()->addWidget(pages);
        first = new QWidget;
        auto *form = new QVBoxLayout(first);
        // The period starts as the first of the current month to today, as
        // emptyResultShowsTheConditions checks.
        period = new ReportPeriod(QStringLiteral("查询日期："), "DateTimePicker1", "DateTimePicker2", first);
        form->addWidget(period);
        goods = new QLineEdit(first);
        goods->setObjectName(QStringLiteral("Edit1"));
        form->addWidget(goods);
        warehouse = new ChoiceField(ChoiceField::List, first);
        warehouse->setObjectName(QStringLiteral("Edit2"));
        // Fills the list from the database. Its first entry is the all-warehouses text, which the
        // empty-result box then quotes.
        ReportChoices::fillWarehouses(warehouse, context.db());
        form->addWidget(warehouse);
        // The names given here are those the picker test clicks: Button3 takes the current node
        // and Button4 leaves.
        category = new CategoryPicker(context.db(),
                                      {.field = "Edit3", .panel = "Panel2", .tree = "TreeView1", .take = "Button3",
                                       .leave = "Button4"},
                                      this);
        form->addWidget(category->field());
        // A customer partner whose caption and field row are laid out side by side in one row of
        // the form.
        partner = new DocumentPartner(context, PartnerKind::Customer,
                                      {.caption = "Label5", .field = "Edit4", .listButton = "Button5",
                                       .panel = {.panel = "Panel3",
                                                 .list = {.grid = "dxDBGrid2", .take = "Button6", .leave = "Button7"}}},
                                      this);
        auto *row = new QHBoxLayout;
        row->addWidget(partner->caption());
        row->addLayout(partner->fieldRow());
        form->addLayout(row);
        pages->addWidget(first);
        second = new QWidget;
        auto *other = new QVBoxLayout(second);
        otherGoods = new QLineEdit(second);
        otherGoods->setObjectName(QStringLiteral("Edit9"));
        other->addWidget(otherGoods);
        pages->addWidget(second);
        // F2 on page 2 only counts, so a test can tell the two queries apart.
        addQuery(first, [this] { queryFirst(); });
        addQuery(second, [this] { ++secondQueries; });
        // Taking a category reruns page 1's query; the picker test counts these runs.
        connect(category, &CategoryPicker::taken, this, [this] { queryFirst(); });
        // Enter moves from the start date to the end date and on to the goods text, where the next
        // line makes it run the query.
        period->routeEnter(enter(), goods);
        enter()->setAction(goods, [this] { queryFirst(); });
        // The partner test types into Edit4 through this window and expects the partner's panel to
        // show.
        addPartnerSearch(partner);
    }

    // Counts before running, so empty results are counted too. runQuery takes the result from
    // found. When that is false, it shows a box listing the conditions, each line after a "\r",
    // and then puts the focus back in goodsText with its text selected.
    void queryFirst()
    {
        ++firstQueries;
        runQuery({.run = [this] { return found; },
                  .conditions = [this] { return QStringList{period->conditionLine(), QStringLiteral("仓库：") + warehouse->text()}; },
                  .goodsText = goods});
    }

    QStackedWidget *pages = nullptr;
    QWidget *first = nullptr, *second = nullptr;
    ReportPeriod *period = nullptr;
    QLineEdit *goods = nullptr, *otherGoods = nullptr;
    ChoiceField *warehouse = nullptr;
    CategoryPicker *category = nullptr;
    DocumentPartner *partner = nullptr;
    // Returned by the query's run step; a test sets it false to force the empty-result box.
    bool found = true;
    // Incremented once per run of each page's query; the tests compare them after each key or
    // click.
    int firstQueries = 0, secondQueries = 0;
};

} // namespace

// The report window kit: the category picker, the partner panel, F2 and the
// query runner with its empty-result box, chart colours, the preview's
// options, and the window templates with the list print.
class TestReportKit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void toolBarLooksAsReportWindowsDo();
    void categoryPickerTakesLeavesAndTheRoot();
    void partnerPanelTakesTheOnlyRowAndHides();
    void f2RunsTheShownPagesQuery();
    void emptyResultShowsTheConditions();
    void choiceListsStartWithAll();
    void chartPointsCycleThroughTheirColours();
    void chartsWriteTheirFiguresAndNamesWhole_data();
    void chartsWriteTheirFiguresAndNamesWhole();
    void previewOptionsHideExcelAndDesign();
    void listPrintPassesPeriodAndRows();
    void windowTemplatesRenderWithSampleData();

private:
    // Both delegate to the TestDb made in init, so they are valid only between init and cleanup.
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }

    // The test database and its folder, new for every test.
    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_messages;
};

void TestReportKit::init()
{
    // The database comes first, since the folder to prepare belongs to it; the message recorder is
    // made last.
    m_t = std::make_unique<TestDb>();
    ProgramFolder(m_t->folder()).prepare();
    m_messages = std::make_unique<MessageRecorder>();
}

void TestReportKit::cleanup()
{
    // Dropped in the reverse order of init: the recorder before the database.
    m_messages.reset();
    m_t.reset();
}

void TestReportKit::toolBarLooksAsReportWindowsDo()
{
    KitWindow w(ctx());
    ReportToolBar *bar = w.toolBar();
    QCOMPARE(bar->height(), 59);
    QCOMPARE(bar->palette().color(QPalette::Window), QColor(237, 242, 248));
    // child<> finds widgets by the object names KitWindow sets.
    auto *leave = child<QToolButton>(&w, "SpeedButton1");
    QCOMPARE(leave->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QVERIFY(leave->autoRaise());
    QVERIFY(!leave->icon().isNull());
}

void TestReportKit::categoryPickerTakesLeavesAndTheRoot()
{
    // The parent is made under the root id 0 and the leaf under the parent. Their ids are later
    // used to find the tree nodes.
    const int parent = Categories::create(db(), 0);
    Categories::rename(db(), parent, QStringLiteral("文具"));
    const int leaf = Categories::create(db(), parent);
    Categories::rename(db(), leaf, QStringLiteral("铅笔"));
    KitWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    CategoryPicker *picker = w.category;
    // With nothing chosen, the id is 0 and the field shows the all-categories text.
    QCOMPARE(picker->field()->text(), QStringLiteral("所有类别"));

    // Entering the field shows the tree.
    picker->field()->setFocus();
    QVERIFY(picker->isShown());
    QTreeWidget *tree = child<QTreeWidget>(&w, "TreeView1");
    QVERIFY(tree->hasFocus());

    // A node with children is not taken.
    tree->setCurrentItem(CategoryTree::findNodeById(tree, parent));
    click(&w, "Button3");
    QVERIFY(picker->isShown());
    QCOMPARE(picker->categoryId(), 0);
    QCOMPARE(w.firstQueries, 0);

    // A leaf is, by a double click: the field shows it and the query runs.
    QTreeWidgetItem *node = CategoryTree::findNodeById(tree, leaf);
    tree->setCurrentItem(node);
    const QPoint at = tree->visualItemRect(node).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    QVERIFY(!picker->isShown());
    QCOMPARE(picker->categoryId(), leaf);
    QCOMPARE(picker->field()->text(), QStringLiteral("铅笔"));
    QCOMPARE(w.firstQueries, 1);

    // And so is the root: all categories again.
    picker->showPanel();
    // The root node has id 0; taking it goes back to all categories and runs the query a second
    // time.
    tree->setCurrentItem(CategoryTree::findNodeById(tree, 0));
    click(&w, "Button3");
    QCOMPARE(picker->categoryId(), 0);
    QCOMPARE(picker->field()->text(), QStringLiteral("所有类别"));
    QCOMPARE(w.firstQueries, 2);

    // "退出" hides the panel and takes nothing.
    picker->showPanel();
    // Button4 hides the panel, and the query count stays at 2.
    click(&w, "Button4");
    QVERIFY(!picker->isShown());
    QCOMPARE(w.firstQueries, 2);
}

void TestReportKit::partnerPanelTakesTheOnlyRowAndHides()
{
    // Only the first customer's jm starts with HL, so the panel shows one row and Return takes it.
    db().exec(QStringLiteral("INSERT INTO khxx (khmc, jm) VALUES ('华联超市', 'HLCS'), ('华润万家', 'HRWJ')"));
    KitWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QLineEdit *field = w.partner->field();
    typeInto(&w, "Edit4", QStringLiteral("HL"));
    QVERIFY(w.partner->panel()->isShown());
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(field->text(), QStringLiteral("华联超市"));
    QVERIFY(!w.partner->panel()->isShown());
    // Checks again after a short wait, so a panel reopened by a later event would fail the test.
    QTest::qWait(20);
    QVERIFY(!w.partner->panel()->isShown());
}

void TestReportKit::f2RunsTheShownPagesQuery()
{
    KitWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.goods->setFocus();
    // pressIn sends F2 to the focused field; only page 1's counter moves.
    pressIn(w.goods, Qt::Key_F2);
    QCOMPARE(w.firstQueries, 1);
    QCOMPARE(w.secondQueries, 0);
    // With page 2 shown, F2 runs page 2's query and leaves page 1's count at 1.
    w.pages->setCurrentIndex(1);
    w.otherGoods->setFocus();
    pressIn(w.otherGoods, Qt::Key_F2);
    QCOMPARE(w.firstQueries, 1);
    QCOMPARE(w.secondQueries, 1);
    // The Enter chain: start date, end date, goods text, which queries.
    w.pages->setCurrentIndex(0);
    w.period->fromEdit()->setFocus();
    QTest::keyClick(w.period->fromEdit(), Qt::Key_Return);
    QVERIFY(w.period->toEdit()->hasFocus());
    QTest::keyClick(w.period->toEdit(), Qt::Key_Return);
    QVERIFY(w.goods->hasFocus());
    QTest::keyClick(w.goods, Qt::Key_Return);
    QCOMPARE(w.firstQueries, 2);
}

void TestReportKit::emptyResultShowsTheConditions()
{
    KitWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const QDate today = QDate::currentDate();
    QCOMPARE(w.period->period().from, QDate(today.year(), today.month(), 1));
    QCOMPARE(w.period->period().to, today);
    // The start is after the end here, and the box still writes the dates in the order they were
    // set.
    w.period->setPeriod({QDate(2024, 3, 5), QDate(2024, 3, 1)});
    w.goods->setText(QStringLiteral("铅笔"));
    w.found = false;
    w.warehouse->setFocus();
    // F2 is pressed in the warehouse combo box, yet the focus ends in the goods text.
    pressIn(w.warehouse->comboBox(), Qt::Key_F2);
    QCOMPARE(m_messages->shown().size(), 1);
    const Messages::Shown box = m_messages->shown().first();
    QCOMPARE(box.title, QStringLiteral("系统提示"));
    const QLocale locale;
    // A fixed lead, then each condition after "\r": the period with both dates in the locale's
    // short format, then the warehouse. The warehouse shows the all-warehouses entry because none
    // was chosen.
    QCOMPARE(box.text, QStringLiteral("没有符合条件的记录，查询条件为：\r查询日期：") +
                           locale.toString(QDate(2024, 3, 5), QLocale::ShortFormat) + QStringLiteral(" 至 ") +
                           locale.toString(QDate(2024, 3, 1), QLocale::ShortFormat) + QStringLiteral("\r仓库：所有仓库"));
    // The focus back in the goods text, its text selected.
    QVERIFY(w.goods->hasFocus());
    QCOMPARE(w.goods->selectedText(), QStringLiteral("铅笔"));
}

void TestReportKit::choiceListsStartWithAll()
{
    // Two warehouses and one staff member besides the rows the test database already has.
    db().exec(QStringLiteral("INSERT INTO ckxx (ckmc) VALUES ('一号仓'), ('二号仓')"));
    db().exec(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES ('张三')"));
    ChoiceField warehouses(ChoiceField::List);
    ReportChoices::fillWarehouses(&warehouses, db());
    QCOMPARE(warehouses.text(), QStringLiteral("所有仓库"));
    // chosen gives no value for the all entry; after setCurrentId it gives the chosen name.
    QVERIFY(!ReportChoices::chosen(&warehouses));
    QVERIFY(warehouses.setCurrentId(QStringLiteral("二号仓")));
    QCOMPARE(ReportChoices::chosen(&warehouses).value_or(QString()), QStringLiteral("二号仓"));

    ChoiceField staff(ChoiceField::List);
    ReportChoices::fillStaff(&staff, db());
    QStringList names;
    for (int i = 0; i < staff.comboBox()->count(); ++i)
        names << staff.comboBox()->itemText(i);
    QCOMPARE(names.first(), QStringLiteral("所有员工"));
    QVERIFY(names.contains(QStringLiteral("张三")));
    // The name in row id 4 is read from the table and must not be offered in the staff list.
    const QString system = db().scalar(QStringLiteral("SELECT ygmc FROM ygxx WHERE id = 4")).toString();
    QVERIFY(!names.contains(system));
}

void TestReportKit::chartPointsCycleThroughTheirColours()
{
    QList<ChartPoint> points;
    // Thirteen points, P1 to P13, valued 1000 to 13000.
    for (int i = 0; i < 13; ++i)
        points.append({QStringLiteral("P%1").arg(i + 1), double(1000 * (i + 1))});
    QChart chart;
    // The third argument is the number of colours cycled. With 11, bar index 11 (point 12) wraps
    // to colour 0 and index 12 to colour 1.
    ReportChart::bars(&chart, points, 11, QStringLiteral("销售情况"));
    // Refilled, never appended to.
    ReportChart::bars(&chart, points, 11, QStringLiteral("销售情况"));
    // Two fills leave one series, so each fill replaces what the chart had.
    QCOMPARE(chart.series().size(), 1);
    QCOMPARE(chart.title(), QStringLiteral("销售情况"));
    auto *bars = qobject_cast<QStackedBarSeries *>(chart.series().first());
    QVERIFY(bars);
    QCOMPARE(bars->barSets().size(), 13);
    QCOMPARE(bars->barSets().at(0)->color(), chartColors()[0]);
    QCOMPARE(bars->barSets().at(10)->color(), chartColors()[10]);
    QCOMPARE(bars->barSets().at(11)->color(), chartColors()[0]); // point 12
    QCOMPARE(bars->barSets().at(12)->color(), chartColors()[1]);

    // With 12 colours, slice index 12 gets 12 mod 12 = 0, the first colour.
    ReportChart::pie(&chart, points, 12, QStringLiteral("饼图"));
    auto *pie = qobject_cast<QPieSeries *>(chart.series().first());
    QVERIFY(pie);
    QCOMPARE(pie->slices().at(12)->color(), chartColors()[0]);

    // Thousands separators, at most three decimals (0.1234 gives 0.123) and no trailing zeros
    // (-2000 gives -2,000).
    QCOMPARE(ReportChart::axisText(1234567.5), QStringLiteral("1,234,567.5"));
    QCOMPARE(ReportChart::axisText(0.1234), QStringLiteral("0.123"));
    QCOMPARE(ReportChart::axisText(-2000), QStringLiteral("-2,000"));
}

// Bars and lines with value marks, shown at a window's size: every mark
// writes its value in full (1,234,567.5, 0 and a value below 0) over its
// own bar or beside its point where its line does not cross it, a line is
// red and 2 pixels wide without markers but for a lone point, and every
// figure and name reads whole inside the chart: the first and last dates at
// the plot's edges, thirty-one days under a narrow plot, a name met twice,
// whose bar stays. Bars of named things (a category chart's) each carry
// their own name under them, long names among short ones at narrow, usual
// and wide sizes: wrapped, slanted or shortened with the whole name as
// tooltip, never two overlapping.
void TestReportKit::chartsWriteTheirFiguresAndNamesWhole_data()
{
    // Each row gives the chart kind, whether bars are named as dates, the points' names and
    // values, the view width and the value marks expected.
    QTest::addColumn<bool>("line");
    QTest::addColumn<bool>("dates"); // bars named every n-th, as dates are
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("marks");

    // Three days in descending order, shared by the bar and line rows.
    const QStringList days{QStringLiteral("2005-03-05"), QStringLiteral("2005-03-04"), QStringLiteral("2005-03-03")};
    QStringList month;
    QList<double> counts;
    // The 31 days of March 2005 with values d * 1000.5; day 3, for example, is 3001.5.
    for (int d = 1; d <= 31; ++d) {
        month << QDate(2005, 3, d).toString(Qt::ISODate);
        counts << d * 1000.5;
    }
    // Expected marks come from axisText itself, so these rows follow the formatting tested above.
    const auto marksOf = [](const QList<double> &values) {
        QStringList m;
        for (const double v : values)
            m << ReportChart::axisText(v);
        return m;
    };
    // A large value with decimals, a zero and a negative value; the negative one must sit under
    // its bar.
    const QList<double> figures{1234567.5, 0, -20.25};
    const QStringList figureMarks{QStringLiteral("1,234,567.5"), QStringLiteral("0"), QStringLiteral("-20.25")};
    QTest::newRow("bars") << false << false << days << figures << 640 << figureMarks;
    QTest::newRow("line") << true << true << days << figures << 640 << figureMarks;
    // A single point, the only case where the line shows its point marker.
    QTest::newRow("lone point") << true << true << QStringList{QStringLiteral("2005-03")} << QList<double>{1234567.5}
                                << 400 << QStringList{QStringLiteral("1,234,567.5")};
    QTest::newRow("a month of days, bars") << false << true << month << counts << 500 << marksOf(counts);
    QTest::newRow("a month of days, line") << true << true << month << counts << 500 << marksOf(counts);
    QTest::newRow("a month of days, wide") << false << true << month << counts << 1400 << marksOf(counts);
    // The same name twice: both bars must stay and carry their own marks.
    QTest::newRow("a name twice") << false << false
                                  << QStringList{QStringLiteral("可乐"), QStringLiteral("可乐"), QStringLiteral("雪碧")}
                                  << QList<double>{3, 3, 2} << 640
                                  << QStringList{QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("2")};
    // A peak among small values: the marks beside the steep segments.
    const QList<double> peak{252.25, 95, 1110000, 95, 252.25, 3000, 95};
    // The 1110000 between small values makes steep segments, which the marks must stay clear of.
    QTest::newRow("a line with a peak") << true << true << month.mid(0, 7) << peak << 640 << marksOf(peak);
    const QStringList categories{QStringLiteral("饮料"),
                                 QStringLiteral("农夫山泉天然饮用水550ml×24瓶整箱装（家庭实惠装）"),
                                 QStringLiteral("休闲食品"),
                                 QStringLiteral("粮油调味品（含进口）"),
                                 QStringLiteral("烟酒"),
                                 QStringLiteral("Daily goods and cleaning"),
                                 QStringLiteral("日化"),
                                 QStringLiteral("冷冻冷藏食品")};
    const QList<double> sales{1200, 880.5, 640, 0, 1234567.5, 75, 310, 20};
    // The same eight categories at a narrow, a usual and a wide width.
    for (const int width : {360, 640, 1200})
        QTest::addRow("categories, %d wide", width) << false << false << categories << sales << width << marksOf(sales);
}

void TestReportKit::chartsWriteTheirFiguresAndNamesWhole()
{
    QFETCH(bool, line);
    QFETCH(bool, dates);
    QFETCH(QStringList, names);
    QFETCH(QList<double>, values);
    QFETCH(int, width);
    QFETCH(QStringList, marks);

    QList<ChartPoint> points;
    for (int i = 0; i < names.size(); ++i)
        points.append({names.at(i), values.at(i)});
    QChartView view;
    view.resize(width, 400);
    QChart *chart = view.chart();
    // Lines use colour argument 0. Bars use 11 colours and name bars as dates or each under its
    // own bar.
    const auto fill = [&] {
        if (line)
            ReportChart::line(chart, points, 0, QStringLiteral("按日分析"), ReportChart::Marks::Values);
        else
            ReportChart::bars(chart, points, 11, QStringLiteral("库存成本统计"), ReportChart::Marks::Values,
                              dates ? ReportChart::BarNames::Dates : ReportChart::BarNames::EachBar);
    };
    fill();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Refilling a chart that has already been laid out must still leave one series and the right
    // marks.
    fill(); // refilled on a chart already laid out
    QCOMPARE(chart->series().size(), 1);
    QCOMPARE(markTexts(chart), marks);
    // QTRY waits until layout settles, failing with the cut-off texts if any remain.
    QTRY_VERIFY2(textsNotWhole(chart).isEmpty(), qPrintable(textsNotWhole(chart).join(u'|')));

    if (dates) {
        // The first and the last date are written whole.
        QVERIFY(ReportChart::barNames(chart).isEmpty());
        const QStringList written = bottomNames(chart);
        QVERIFY2(written.size() > 1 || names.size() == 1, qPrintable(written.join(u'|')));
        QCOMPARE(written.first(), names.first());
        QCOMPARE(written.last(), names.last());
        // With at most 12 points at 640 wide or more, every date is written. The 31 days only need
        // their first and last.
        if (names.size() <= 12 && width >= 640)
            QCOMPARE(written, names);
    } else {
        // In name mode, barNameFaults lists names that overlap or are not whole; the test retries
        // until none are left.
        QTRY_VERIFY2(barNameFaults(chart, names).isEmpty(), qPrintable(barNameFaults(chart, names).join(u'|')));
        // Given the room, the long name is wrapped whole, not shortened.
        if (width >= 1200) {
            for (const QGraphicsSimpleTextItem *name : ReportChart::barNames(chart))
                QVERIFY2(name->toolTip().isEmpty(), qPrintable(name->text()));
        }
    }

    // Each mark by its own point: over a bar, under a bar below the axis;
    // beside a line's point, the line running clear of it.
    const QList<QGraphicsSimpleTextItem *> items = ReportChart::valueMarks(chart);
    QAbstractSeries *series = chart->series().first();
    for (int i = 0; i < points.size(); ++i) {
        // Point i sits at x = i. Its position and the mark's scene rectangle are both mapped into
        // chart coordinates.
        const QPointF at = chart->mapToPosition(QPointF(i, points.at(i).value), series);
        const QRectF mark = chart->mapRectFromScene(items.at(i)->sceneBoundingRect());
        if (line) {
            // The point of the mark's rectangle nearest the data point. The gap may be 12 plus
            // three mark heights, e.g. 54 pixels for a 14-pixel-high mark.
            const QPointF nearest(std::clamp(at.x(), mark.left(), mark.right()),
                                  std::clamp(at.y(), mark.top(), mark.bottom()));
            QVERIFY2(QLineF(at, nearest).length() <= 12 + 3 * mark.height(), qPrintable(marks.at(i)));
            continue;
        }
        // A bar's mark spans the bar's centre. It sits above the bar for values from 0 up, and
        // below the bar for a negative value such as -20.25.
        QVERIFY2(mark.left() <= at.x() && at.x() <= mark.right(), qPrintable(marks.at(i)));
        if (points.at(i).value < 0)
            QVERIFY2(mark.top() >= at.y(), qPrintable(marks.at(i)));
        else
            QVERIFY2(mark.bottom() <= at.y(), qPrintable(marks.at(i)));
    }
    QVERIFY2(marksCrossedByTheLine(chart).isEmpty(), qPrintable(marksCrossedByTheLine(chart).join(u'|')));

    if (line) {
        auto *xy = qobject_cast<QLineSeries *>(series);
        QVERIFY(xy);
        // The line checks: 2 pixels wide, the first chart colour, markers only for a lone point,
        // and no labels from the series itself.
        QCOMPARE(xy->pen().width(), 2);
        QCOMPARE(xy->color(), chartColors()[0]);
        QCOMPARE(xy->pointsVisible(), points.size() == 1);
        QVERIFY(!xy->pointLabelsVisible()); // the marks are the chart's own
    } else {
        auto *bars = qobject_cast<QStackedBarSeries *>(series);
        QVERIFY(bars);
        QCOMPARE(bars->barSets().size(), points.size());
        QVERIFY(!bars->isLabelsVisible());
        // Every bar within the bottom axis's range, a name met twice included.
        const auto *bottom = qobject_cast<QValueAxis *>(chart->axes(Qt::Horizontal).first());
        // The axis runs from below 0 to past the last index, e.g. past 2 for three points, so the
        // end bars are whole.
        QVERIFY(bottom->min() < 0 && bottom->max() > points.size() - 1);
    }
}

void TestReportKit::previewOptionsHideExcelAndDesign()
{
    report::Report r(ctx().folder(), QStringLiteral("rmcgjh"));
    // A report of two sample rows from the rmcgjh document template, shown under each set of
    // options.
    report::fillSampleData(r, *report::findDocumentTemplate(QStringLiteral("rmcgjh")), 2);
    struct Seen
    {
        bool excel = false, design = false;
    };
    // The handler is registered before the modal preview opens, because preview blocks. It reads
    // both buttons' visibility and then rejects the dialog.
    const auto seen = [&r](const ReportPreview::Options &options) {
        Seen s;
        whenModal<ReportPreview>([&s](ReportPreview *preview) {
            s.excel = child<QPushButton>(preview, "ExcelButton")->isVisible();
            s.design = child<QPushButton>(preview, "DesignButton")->isVisible();
            preview->reject();
        });
        ReportPreview::preview(nullptr, r, {}, options);
        return s;
    };
    // Default options show both buttons; turning off only excelExport keeps Design visible.
    Seen all = seen({});
    QVERIFY(all.excel && all.design);
    Seen none = seen({.excelExport = false, .design = false});
    QVERIFY(!none.excel && !none.design);
    Seen noExcel = seen({.excelExport = false});
    QVERIFY(!noExcel.excel && noExcel.design);
}

void TestReportKit::listPrintPassesPeriodAndRows()
{
    // A window's own templates as a report window ships them: a plain list
    // and a list grouped by a field.
    const QDir reports(ctx().folder().reportDir());
    // Each template shares the head with rq1, rq2 and czy and the footer with the sum of sl. Only
    // the row part differs.
    auto write = [&reports](const char *name, const char *body) {
        QFile file(reports.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("<html><body><h1>测试统计</h1><p>统计日期{{rq1}}至{{rq2}} {{czy}}</p><table>") + body
                   + "</table><p>合计{{rows_sum.sl}}</p></body></html>");
    };
    write("kittest.html", "{{#rows}}<tr><td>{{spmc}}</td><td>{{sl}}</td></tr>{{/rows}}");
    write("kitgroup.html",
          "{{#rows}}{{#group}}<tr><td>组{{group}}</td></tr>{{/group}}<tr><td>{{spmc}}</td><td>{{sl}}</td></tr>{{/rows}}");
    // Names zje, which the model does not have.
    write("kitmissing.html", "{{#rows}}<tr><td>{{spmc}}</td><td>{{zje}}</td></tr>{{/rows}}");
    // The list's query starts with a column the prints do not name.
    QueryModel model;
    // id comes first and no print names it; ygmc serves later as the group field.
    model.setRows({QStringLiteral("id"), QStringLiteral("spmc"), QStringLiteral("sl"), QStringLiteral("ygmc")},
                  {{7, QStringLiteral("铅笔"), 5.0, QStringLiteral("张三")},
                   {8, QStringLiteral("橡皮"), -2.5, QStringLiteral("李四")},
                   {9, QStringLiteral("尺子"), 1.0, QStringLiteral("张三")}});
    DataGrid grid;
    grid.setColumns({GridColumn(QStringLiteral("spmc"), QStringLiteral("商品名称")),
                     GridColumn(QStringLiteral("sl"), QStringLiteral("数量")).quantity().sum()});
    grid.setModel(&model);
    // Colours each row by the sign of its sl value. Row 0 (5) and row 1 (-2.5) get different
    // colours.
    colorRowsBySign(&grid, [&model](int row) { return model.money(row, QStringLiteral("sl")); });
    QCOMPARE(grid.rowColor(0), QColor(201, 208, 232));
    QCOMPARE(grid.rowColor(1), QColor(211, 232, 207));

    ReportListPrint print{.templateName = QStringLiteral("kittest"),
                          .title = QStringLiteral("测试统计"),
                          .period = {QDate(2024, 3, 1), QDate(2024, 3, 31)},
                          .variables = {{QStringLiteral("czy"), QStringLiteral("admin")}},
                          .options = {}};
    const report::Report r = print.build(ctx().folder(), grid);
    // rq1 and rq2 are filled from the period in the short date form.
    QCOMPARE(r.variable(QStringLiteral("rq1")), Messages::shortDate(QDate(2024, 3, 1)));
    QCOMPARE(r.variable(QStringLiteral("rq2")), Messages::shortDate(QDate(2024, 3, 31)));
    // Each field is the column of its name, quantities and their sum as the
    // grid shows them.
    const QString printed = r.render()->body().toPlainText();
    // Quantities as the grid writes them (5, -2.5) and the footer sum 5 - 2.5 + 1 = 3.5.
    static const QRegularExpression figures(QStringLiteral("铅笔\\s+5\\s.*橡皮\\s+-2\\.5\\s.*合计\\s*3\\.5"),
                                            QRegularExpression::DotMatchesEverythingOption);
    QVERIFY2(figures.match(printed).hasMatch(), qPrintable(printed));
    QVERIFY(printed.contains(QStringLiteral("admin")));

    // Grouped: the rows in the order of the group's values, the value once
    // over each group.
    print.templateName = QStringLiteral("kitgroup");
    print.groupBy = QStringLiteral("ygmc");
    // Grouped by ygmc, the rows of 张三 (铅笔 and 尺子) come before those of 李四, and each group's value
    // is written once.
    const QString grouped = print.build(ctx().folder(), grid).renderHtml();
    static const QRegularExpression order(QStringLiteral("组张三.*铅笔.*尺子.*组李四.*橡皮"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QVERIFY2(order.match(grouped).hasMatch(), qPrintable(grouped));
    QCOMPARE(grouped.count(QStringLiteral("组张三")), 1);

    // A field the model does not have is an error naming it, shown instead
    // of the preview.
    print.templateName = QStringLiteral("kitmissing");
    print.groupBy.clear();
    // The missing field fails on rendering, but a group field the model lacks (dw) already fails
    // in build.
    QVERIFY_THROWS_EXCEPTION(EngineError, print.build(ctx().folder(), grid).renderHtml());
    // preview catches the error and shows a single message ending with the missing field's name.
    print.preview(nullptr, ctx().folder(), grid);
    QCOMPARE(m_messages->texts().size(), 1);
    QVERIFY2(m_messages->texts().first().endsWith(QStringLiteral("没有字段：zje")), qPrintable(m_messages->texts().first()));
    print.groupBy = QStringLiteral("dw");
    QVERIFY_THROWS_EXCEPTION(EngineError, print.build(ctx().folder(), grid));

    // The preview, under the list's title, exports the report it shows: the
    // period line too, and the quantities as numbers.
    print.templateName = QStringLiteral("kittest");
    print.groupBy.clear();
    // The temporary directory and its xlsx are removed when the test ends.
    QTemporaryDir out;
    const QString xlsx = out.filePath(QStringLiteral("list.xlsx"));
    whenModal<ReportPreview>([&xlsx](ReportPreview *preview) {
        QCOMPARE(preview->title(), QStringLiteral("测试统计"));
        preview->exportXlsx(xlsx);
        preview->reject();
    });
    print.preview(nullptr, ctx().folder(), grid);
    // The sheet is named after the title. Row 1 holds the period line, and row 2 holds the first
    // item, its quantity stored as a number.
    QCOMPARE(test::sheetNames(xlsx), QStringList{QStringLiteral("测试统计")});
    const QList<QList<test::XlsxCell>> cells = test::sheetCells(xlsx, 1);
    // cells.value gives an empty row or cell rather than failing if the sheet is shorter.
    QCOMPARE(cells.value(1).value(0).text, QStringLiteral("统计日期%1至%2 admin")
                                               .arg(Messages::shortDate(QDate(2024, 3, 1)), Messages::shortDate(QDate(2024, 3, 31))));
    QCOMPARE(cells.value(2), (QList<test::XlsxCell>{{QStringLiteral("铅笔"), false}, {QStringLiteral("5"), true}}));
}

void TestReportKit::windowTemplatesRenderWithSampleData()
{
    // For each window template: a shipped file must exist under any letter case, and five sample
    // rows must render with no {{ left and at least one page.
    for (const report::TemplateInfo &info : report::windowTemplates()) {
        QVERIFY2(!ProgramFolder::findCaseInsensitive(ProgramFolder::shippedTemplatesDir(),
                                                     report::Report::fileNameFor(info.baseName))
                      .isEmpty(),
                 qPrintable(info.baseName));
        report::Report r(ctx().folder(), info.baseName);
        report::fillSampleData(r, info, 5);
        const QString html = r.renderHtml();
        QVERIFY2(!html.contains(QStringLiteral("{{")), qPrintable(info.baseName));
        QVERIFY(r.render()->pageCount() >= 1);
        // findTemplate must return this very entry, not a copy with the same name.
        QVERIFY(report::findTemplate(info.baseName) == &info);
    }
}

// Creates the application the widget tests need and runs every slot, with init and cleanup around
// each.
QTEST_MAIN(TestReportKit)
#include "tst_reportkit.moc"

#include "app/accounts/financereportspage.h"
#include "app/accounts/statementtree.h"
#include "app/common/analysischart.h"
#include "app/common/chartpalette.h"
#include "app/common/datagrid.h"
#include "app/common/entermovesfocus.h"
#include "app/common/pagedquerymodel.h"
#include "app/common/periodfields.h"
#include "engine/accounts/businessstatement.h"
#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "statementfixture.h"
#include "testdb.h"
#include "windowtest.h"

#include <QAbstractAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QPieSeries>
#include <QPieSlice>
#include <QSpinBox>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace lcjxc;
using namespace lcjxc::test;
namespace Rows = BusinessStatement::Rows;

// The finance hub's reports page on its own: the receivables list and a
// partner's detail, the business statement with its detail and print, the
// balance sheet's month fields, and the charts' points and colours.
class TestFinanceReports : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void receivablesAndAPartnersDetail();
    void statementDetailAndPrint();
    void balanceSheetMonthByEnter();
    void monthlyChartsCoverTheYear_data();
    void monthlyChartsCoverTheYear();
    void pieColoursRepeatAfterTheTwelfth();

private:
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_messages;
};

namespace {

void clickRow(DataGrid *grid, int sourceRow)
{
    QTableView *view = grid->view();
    const QRect cell = view->visualRect(view->model()->index(grid->visualRowOf(sourceRow), 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

void clickRow(StatementTree *tree, const QString &name)
{
    const int row = tree->rowOf(name);
    QVERIFY2(row >= 0, qPrintable(name));
    const QRect cell = tree->visualItemRect(tree->topLevelItem(row));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace

void TestFinanceReports::init()
{
    m_t = std::make_unique<TestDb>();
    ProgramFolder(m_t->folder()).prepare();
    m_messages = std::make_unique<MessageRecorder>();
}

void TestFinanceReports::cleanup()
{
    m_messages.reset();
    m_t.reset();
}

// A supplier the shop owes 500 and a customer who paid 200 in advance, the
// suppliers first; a click on the customer loads its documents of March
// and shows its name in red.
void TestFinanceReports::receivablesAndAPartnersDetail()
{
    StatementFixture::write(db());
    db().exec(QStringLiteral("UPDATE ghsxx SET lwje = -500"));
    db().exec(QStringLiteral("UPDATE khxx SET lwje = -200"));
    FinanceReportsPage page(ctx());
    page.resize(900, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.setReceivablesRange(QDate(2024, 3, 1), QDate(2024, 3, 31));
    page.showReceivables();

    PagedQueryModel *partners = page.partners();
    QCOMPARE(partners->rowCount(), 2);
    QCOMPARE(partners->text(0, QStringLiteral("lxm")), QStringLiteral("供货商"));
    QCOMPARE(partners->money(0, QStringLiteral("yfje")), Money(500));
    QCOMPARE(partners->money(0, QStringLiteral("ysje")), Money());
    QCOMPARE(partners->text(1, QStringLiteral("lxm")), QStringLiteral("客户"));
    QCOMPARE(partners->money(1, QStringLiteral("ysje")), Money(-200));
    QCOMPARE(page.partnersGrid()->footerValue(QStringLiteral("yfje")), Money(500));
    // The first partner's name waits in the label, hidden until one is chosen.
    QCOMPARE(page.partnerLabel()->text(), partners->text(0, QStringLiteral("mc")));
    QVERIFY(page.partnerLabel()->isHidden());
    QCOMPARE(page.partnerDetail()->rowCount(), 0);

    clickRow(page.partnersGrid(), 1);
    QVERIFY(page.partnerLabel()->isVisible());
    QCOMPARE(page.partnerLabel()->text(), partners->text(1, QStringLiteral("mc")));
    QStringList numbers;
    for (int r = 0; r < page.partnerDetail()->rowCount(); ++r)
        numbers << page.partnerDetail()->text(r, QStringLiteral("id"));
    QCOMPARE(numbers, (QStringList{QStringLiteral("XS2"), QStringLiteral("XT1")}));

    // The detail's print: the partner, its rows and both sums.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("ysyfmx.pdf"));
    QVERIFY(page.partnerDetailPrint().build(ctx().folder(), *page.partnerDetailGrid()).writePdf(pdf));
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("往来单位:") + partners->text(1, QStringLiteral("mc"))), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("销售退货支出")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("应付合计:950.00")), qPrintable(text));

    // Loading the list again closes the detail.
    page.showReceivables();
    QCOMPARE(page.partnerDetail()->rowCount(), 0);
    QVERIFY(m_messages->shown().isEmpty());
}

// The statement of March: the profit row in red, a type row's detail, a
// group row that changes nothing, and the print of the rows as shown.
void TestFinanceReports::statementDetailAndPrint()
{
    StatementFixture::write(db());
    FinanceReportsPage page(ctx());
    page.resize(900, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.setRanges(QDate(2024, 3, 1), QDate(2024, 3, 31));
    page.tabs()->setCurrentIndex(1);

    StatementTree *tree = page.statementTree();
    const int profit = tree->rowOf(Rows::Profit);
    QVERIFY(profit >= 0);
    QCOMPARE(tree->amount(profit, 0), Money(90));
    QCOMPARE(tree->amount(profit, 1), Money(190));
    QCOMPARE(tree->topLevelItem(profit)->foreground(0).color(), QColor(Qt::red));
    QVERIFY(tree->topLevelItem(tree->rowOf(Rows::Sales))->foreground(0).color() != QColor(Qt::red));

    clickRow(tree, QStringLiteral("    房租"));
    QCOMPARE(page.statementDetail()->rowCount(), 1);
    QCOMPARE(page.statementDetail()->money(0, QStringLiteral("je")), Money(300));
    clickRow(tree, Rows::Profit);
    QCOMPARE(page.statementDetail()->rowCount(), 1);
    QCOMPARE(page.statementDetail()->text(0, QStringLiteral("sm")), QStringLiteral("房租"));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("jyqk.pdf"));
    QVERIFY(page.statementPrintout().writePdf(pdf));
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("经营情况表")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("[利润]")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("90.00")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("190.00")), qPrintable(text));
}

// The tab shows the current month; Enter in the year moves to the month,
// Enter in the month runs the query, the month kept with its leading zero,
// also with the page in a window that has an Enter chain of its own (the
// hub).
void TestFinanceReports::balanceSheetMonthByEnter()
{
    StatementFixture::sale(db(), QStringLiteral("lsxsd"), QStringLiteral("XS9"), 11, QStringLiteral("2024-03-20"),
                           "1000", "600", nullptr);
    QDialog hub;
    auto *layout = new QVBoxLayout(&hub);
    layout->addWidget(new QLineEdit(&hub));
    auto &page = *new FinanceReportsPage(ctx(), &hub);
    layout->addWidget(&page);
    new EnterMovesFocus(&hub); // made after the page's: it sees the keys first
    hub.show();
    QVERIFY(activate(&hub));
    page.tabs()->setCurrentIndex(2);
    const QDate today = QDate::currentDate();
    QCOMPARE(page.monthLabel()->text(), QStringLiteral("%1年%2月份").arg(today.year()).arg(today.month(), 2, 10, QLatin1Char('0')));
    QVERIFY(page.balanceSheetTree()->rowOf(Rows::Assets) >= 0);

    auto *year = child<QSpinBox>(&page, "SpinEdit41");
    year->setFocus();
    year->selectAll();
    type(QStringLiteral("2024"));
    press(Qt::Key_Return);
    QCOMPARE(focusedName(), QStringLiteral("SpinEdit42"));
    auto *month = child<QSpinBox>(&page, "SpinEdit42");
    month->selectAll();
    type(QStringLiteral("3"));
    QCOMPARE(month->text(), QStringLiteral("03"));
    press(Qt::Key_Return);
    QCOMPARE(page.monthLabel()->text(), QStringLiteral("2024年03月份"));
    StatementTree *sheet = page.balanceSheetTree();
    QCOMPARE(sheet->amount(sheet->rowOf(Rows::Receivables), 0), Money(400));
}

// With the monthly stock statistics and an expense in every month of 2024,
// each monthly chart of 2024-1 to 2024-12 has twelve points, the last three
// months included: red bars, or a line whose points run through the first
// eleven palette colours.
void TestFinanceReports::monthlyChartsCoverTheYear_data()
{
    QTest::addColumn<int>("chart");
    QTest::addColumn<QString>("run");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("axisTitle");
    QTest::addColumn<double>("december");
    QTest::newRow("profit") << int(FinanceReportsPage::MonthlyProfit) << QStringLiteral("Button45")
                            << QStringLiteral("RadioButton42") << QStringLiteral("按月的利润图") << 1080.0;
    // Expenses are stored negative and drawn as what was spent.
    QTest::newRow("expenses") << int(FinanceReportsPage::MonthlyExpenses) << QStringLiteral("Button46")
                              << QStringLiteral("RadioButton44") << QStringLiteral("按月的费用图") << 100.0;
}

void TestFinanceReports::monthlyChartsCoverTheYear()
{
    QFETCH(int, chart);
    QFETCH(QString, run);
    QFETCH(QString, line);
    QFETCH(QString, axisTitle);
    QFETCH(double, december);
    for (int month = 1; month <= 12; ++month) {
        const QString m = QStringLiteral("2024-%1").arg(month, 2, 10, QLatin1Char('0'));
        db().exec(QStringLiteral("INSERT INTO kcjs (rq, ck, sl, zje, cgsl, cgje, xssl, xsje, xslr, xscb) "
                                 "VALUES (?, 1, 0, 0, 0, 0, 0, ?, 0, ?)"),
                  {m, Money(100 * month), Money(10 * month)});
        StatementFixture::booked(db(), QStringLiteral("房租"), 0, m + QStringLiteral("-28"), "-100");
    }
    FinanceReportsPage page(ctx());
    page.show();
    page.tabs()->setCurrentIndex(3);
    const auto which = FinanceReportsPage::Chart(chart);
    page.chartList()->setCurrentRow(chart - 1);
    MonthRangeFields *range = page.monthlyRange(which);
    for (int i = 0; i < 4; ++i)
        range->edit(i)->setValue(i % 2 ? (i == 1 ? 1 : 12) : 2024);
    QTest::mouseClick(child<QAbstractButton>(&page, qPrintable(run)), Qt::LeftButton);

    QChart *c = page.monthlyChart(which)->chart();
    auto *bars = qobject_cast<QStackedBarSeries *>(c->series().value(0));
    QVERIFY(bars);
    const QList<QBarSet *> sets = bars->barSets();
    QCOMPARE(sets.size(), 12);
    QCOMPARE(sets.at(9)->label(), QStringLiteral("2024-10"));
    QCOMPARE(sets.last()->label(), QStringLiteral("2024-12"));
    for (QBarSet *set : sets)
        QCOMPARE(set->color(), chartColors()[0]);
    QCOMPARE(sets.last()->at(11), december);
    QCOMPARE(c->axes(Qt::Vertical).value(0)->titleText(), axisTitle);

    QTest::mouseClick(child<QAbstractButton>(&page, qPrintable(line)), Qt::LeftButton);
    auto *points = qobject_cast<QLineSeries *>(c->series().value(0));
    QVERIFY(points);
    QCOMPARE(points->count(), 12);
    QCOMPARE(points->at(11).y(), december);
    const auto colourOf = [points](int i) {
        return points->pointConfiguration(i).value(QXYSeries::PointConfiguration::Color).value<QColor>();
    };
    QCOMPARE(colourOf(10), chartColors()[10]);
    QCOMPARE(colourOf(11), chartColors()[0]);
}

// Thirteen income types after "销售收入": the thirteenth slice takes the
// first palette colour again. An expense, stored negative, is drawn by its
// magnitude.
void TestFinanceReports::pieColoursRepeatAfterTheTwelfth()
{
    for (int i = 1; i <= 13; ++i)
        StatementFixture::booked(db(), QStringLiteral("收入%1").arg(i, 2, 10, QLatin1Char('0')), 1,
                                 QStringLiteral("2024-03-01"), "10");
    StatementFixture::booked(db(), QStringLiteral("房租"), 0, QStringLiteral("2024-03-01"), "-200");
    FinanceReportsPage page(ctx());
    page.show();
    // The first chart is loaded at construction.
    QCOMPARE(page.chartList()->currentRow(), 0);
    auto *income = qobject_cast<QPieSeries *>(page.pieView(FinanceReportsPage::IncomePie)->chart()->series().value(0));
    QVERIFY(income);
    const QList<QPieSlice *> slices = income->slices();
    QCOMPARE(slices.size(), 14);
    QCOMPARE(slices.first()->label(), QStringLiteral("销售收入"));
    QCOMPARE(slices.at(11)->color(), chartColors()[11]);
    QCOMPARE(slices.at(12)->color(), chartColors()[0]);
    QCOMPARE(slices.at(13)->color(), chartColors()[1]);

    page.tabs()->setCurrentIndex(3);
    page.chartList()->setCurrentRow(1);
    auto *expenses = qobject_cast<QPieSeries *>(page.pieView(FinanceReportsPage::ExpensePie)->chart()->series().value(0));
    QVERIFY(expenses);
    QCOMPARE(expenses->slices().size(), 2);
    QCOMPARE(expenses->slices().at(1)->label(), QStringLiteral("房租"));
    QCOMPARE(expenses->slices().at(1)->value(), 200.0);
}

QTEST_MAIN(TestFinanceReports)
#include "tst_financereports.moc"

/*
 * Free functions that open the report windows. Each one builds its window on the stack with the
 * caller's context and parent, may set it up (period, salesman, a first query), and then runs it
 * with exec(). The call therefore returns only when the user closes the window, and the window is
 * destroyed on return. The variants that take a period or a salesman differ from the plain openers
 * only in the setup done before exec(). installStaffResultsOpeners hands two of these functions,
 * each with the right that goes with it, to the staff management window.
 */
#include "openers.h"

#include "app/masterdata/staffmanagement.h"
#include "app/reports/businessanalysiswindow.h"
#include "app/reports/documentsearchwindow.h"
#include "app/reports/goodspurchasestatisticswindow.h"
#include "app/reports/salesmanpurchasestatisticswindow.h"
#include "app/reports/stockalarmwindow.h"
#include "app/reports/stockcostwindow.h"
#include "app/reports/stockquerywindow.h"
#include "app/common/busycursor.h"
#include "app/reports/businessanalysiswindow.h"
#include "app/reports/documentsearchwindow.h"
#include "app/reports/goodssalesstatisticswindow.h"
#include "app/reports/reportfields.h"
#include "app/reports/salesrankingwindow.h"
#include "engine/reports/reportconditions.h"
#include "app/reports/salesmansalesstatisticswindow.h"

#include <QDate>

namespace lcjxc {

void openDocumentSearch(QWidget *parent, Context &context)
{
    DocumentSearchWindow window(context, parent);
    window.exec();
}

// The BusyCursor lives only in the inner block, so the wait cursor covers the first query and is
// gone before exec() hands control to the user.
void openGoodsSalesStatisticsFor(QWidget *parent, Context &context, const QDate &from, const QDate &to)
{
    GoodsSalesStatisticsWindow window(context, parent);
    {
        BusyCursor busy;
        window.showFirstList({from, to});
    }
    window.exec();
}

void openGoodsSalesStatistics(QWidget *parent, Context &context)
{
    // monthToDate gives the month-so-far period of the plain opener; for a current date of 15
    // March that is 1 March to 15 March, passed on to the period-taking form.
    const ListPeriod month = ReportConditions::monthToDate(QDate::currentDate());
    openGoodsSalesStatisticsFor(parent, context, month.from, month.to);
}

void openSalesRanking(QWidget *parent, Context &context)
{
    SalesRankingWindow window(context, parent);
    window.exec();
}

void openSalesRankingFor(QWidget *parent, Context &context, const QDate &from, const QDate &to)
{
    SalesRankingWindow window(context, parent);
    window.period()->setPeriod({from, to});
    // The ranking runs before exec(), so the window opens already filled for the period set on the
    // line above.
    window.rank(false);
    window.exec();
}

void openBusinessAnalysis(QWidget *parent, Context &context)
{
    BusinessAnalysisWindow window(context, parent);
    window.exec();
}

void openGoodsPurchaseStatistics(QWidget *parent, Context &context)
{
    GoodsPurchaseStatisticsWindow window(context, parent);
    window.exec();
}

void openGoodsPurchaseStatisticsFor(QWidget *parent, Context &context, const QDate &from, const QDate &to)
{
    GoodsPurchaseStatisticsWindow window(context, parent);
    window.showPeriod({from, to});
    window.exec();
}

void openSalesmanPurchaseStatistics(QWidget *parent, Context &context)
{
    SalesmanPurchaseStatisticsWindow window(context, parent);
    window.exec();
}

void openSalesmanPurchaseStatisticsFor(QWidget *parent, Context &context, const QString &salesman)
{
    SalesmanPurchaseStatisticsWindow window(context, parent);
    // The name is trimmed both for the test and for the call. A name of only spaces leaves the
    // salesman choice as the window built it, and statistics() runs either way.
    if (!salesman.trimmed().isEmpty())
        window.chooseSalesman(salesman.trimmed());
    window.statistics();
    window.exec();
}

void openSalesmanSalesStatistics(QWidget *parent, Context &context)
{
    SalesmanSalesStatisticsWindow window(context, parent);
    // openingList() fills the lists before the window is shown. The Over form sets the period
    // first, so its opening list covers that period.
    window.openingList();
    window.exec();
}

void openSalesmanSalesStatisticsFor(QWidget *parent, Context &context, const QString &salesman)
{
    SalesmanSalesStatisticsWindow window(context, parent);
    if (!salesman.trimmed().isEmpty())
        window.chooseSalesman(salesman.trimmed());
    window.statistics();
    window.exec();
}

void openSalesmanSalesStatisticsOver(QWidget *parent, Context &context, const QDate &from, const QDate &to)
{
    SalesmanSalesStatisticsWindow window(context, parent);
    window.showPeriod({from, to});
    window.openingList();
    window.exec();
}

void installStaffResultsOpeners()
{
    // Each registration pairs a Rights value with an opener that takes the salesman's name, so the
    // staff window can open that person's purchase or sales statistics.
    StaffManagementWindow::setResultsOpener(StaffManagementWindow::Results::Purchase,
                                            {Rights::tjbb_ywycgtj, &openSalesmanPurchaseStatisticsFor});
    StaffManagementWindow::setResultsOpener(StaffManagementWindow::Results::Sales,
                                            {Rights::tjbb_ywyxstj, &openSalesmanSalesStatisticsFor});
}

void openStockCost(QWidget *parent, Context &context)
{
    StockCostWindow window(context, parent);
    // The current date is passed at opening, so the window's period follows the day it is opened.
    window.prepare(QDate::currentDate());
    window.exec();
}

void openStockAlarm(QWidget *parent, Context &context)
{
    StockAlarmWindow window(context, parent);
    window.prepare();
    window.exec();
}

namespace {

// Shared by the two stock query openers, which differ only in the caption; the trailing space in
// each caption is passed as given.
void openStockQueryAs(QWidget *parent, Context &context, const QString &caption)
{
    StockQueryWindow window(context, parent);
    window.prepare(caption);
    window.exec();
}

} // namespace

void openStockQuery(QWidget *parent, Context &context)
{
    openStockQueryAs(parent, context, QStringLiteral("当前库存查询 "));
}

void openStockMovementQuery(QWidget *parent, Context &context)
{
    openStockQueryAs(parent, context, QStringLiteral("库存商品变动查询 "));
}

// The dates are unnamed and never read: this form can be called with a period, but it opens the
// same window as the two-argument form.
void openStockMovementQuery(QWidget *parent, Context &context, const QDate &, const QDate &)
{
    openStockMovementQuery(parent, context);
}

} // namespace lcjxc

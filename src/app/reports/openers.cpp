#include "openers.h"

#include "app/masterdata/staffmanagement.h"
#include "app/reports/businessanalysiswindow.h"
#include "app/reports/documentsearchwindow.h"
#include "app/reports/goodspurchasestatisticswindow.h"
#include "app/reports/salesmanpurchasestatisticswindow.h"
#include "app/reports/salesmansalesstatisticswindow.h"

#include <QDate>

namespace lcjxc {

void openDocumentSearch(QWidget *parent, Context &context)
{
    DocumentSearchWindow window(context, parent);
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
    if (!salesman.trimmed().isEmpty())
        window.chooseSalesman(salesman.trimmed());
    window.statistics();
    window.exec();
}

void openSalesmanSalesStatistics(QWidget *parent, Context &context)
{
    SalesmanSalesStatisticsWindow window(context, parent);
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
    StaffManagementWindow::setResultsOpener(StaffManagementWindow::Results::Purchase,
                                            {Rights::tjbb_ywycgtj, &openSalesmanPurchaseStatisticsFor});
    StaffManagementWindow::setResultsOpener(StaffManagementWindow::Results::Sales,
                                            {Rights::tjbb_ywyxstj, &openSalesmanSalesStatisticsFor});
}

} // namespace lcjxc

#include "openers.h"

#include "app/common/busycursor.h"
#include "app/reports/businessanalysiswindow.h"
#include "app/reports/documentsearchwindow.h"
#include "app/reports/goodssalesstatisticswindow.h"
#include "app/reports/reportfields.h"
#include "app/reports/salesrankingwindow.h"
#include "engine/reports/reportconditions.h"

#include <QDate>

namespace lcjxc {

void openDocumentSearch(QWidget *parent, Context &context)
{
    DocumentSearchWindow window(context, parent);
    window.exec();
}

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
    window.rank(false);
    window.exec();
}

void openBusinessAnalysis(QWidget *parent, Context &context)
{
    BusinessAnalysisWindow window(context, parent);
    window.exec();
}

} // namespace lcjxc

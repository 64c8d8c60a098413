#include "openers.h"

#include "app/reports/documentsearchwindow.h"
#include "app/reports/goodspurchasestatisticswindow.h"

#include <QDate>

namespace lcjxc {

void openDocumentSearch(QWidget *parent, Context &context)
{
    DocumentSearchWindow window(context, parent);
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

} // namespace lcjxc

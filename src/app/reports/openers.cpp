#include "openers.h"

#include "app/reports/documentsearchwindow.h"
#include "app/reports/stockalarmwindow.h"
#include "app/reports/stockcostwindow.h"

#include <QDate>

namespace lcjxc {

void openDocumentSearch(QWidget *parent, Context &context)
{
    DocumentSearchWindow window(context, parent);
    window.exec();
}

void openStockCost(QWidget *parent, Context &context)
{
    StockCostWindow window(context, parent);
    window.prepare(QDate::currentDate());
    window.exec();
}

void openStockAlarm(QWidget *parent, Context &context)
{
    StockAlarmWindow window(context, parent);
    window.prepare();
    window.exec();
}

} // namespace lcjxc

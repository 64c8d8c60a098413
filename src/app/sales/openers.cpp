#include "openers.h"

#include "app/sales/lendingquerywindow.h"

#include <QDate>

namespace lcjxc {

void openLendingQuery(QWidget *parent, Context &context)
{
    LendingQueryWindow window(context, parent);
    window.prepare(QDate::currentDate());
    window.exec();
}

} // namespace lcjxc

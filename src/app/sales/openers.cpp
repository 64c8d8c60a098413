#include "openers.h"

#include "app/documents/documentopener.h"
#include "app/sales/lendingquerywindow.h"
#include "app/sales/salewindow.h"

#include <QDate>

namespace lcjxc {

void openLendingQuery(QWidget *parent, Context &context)
{
    LendingQueryWindow window(context, parent);
    window.prepare(QDate::currentDate());
    window.exec();
}

void openSale(QWidget *parent, Context &context)
{
    openDocumentWindow<SaleWindow>(parent, context);
}

} // namespace lcjxc

#include "openers.h"

#include "app/sales/salewindow.h"

namespace lcjxc {

void openSale(QWidget *parent, Context &context)
{
    SaleWindow window(context, parent);
    window.prepareAndExec();
}

} // namespace lcjxc

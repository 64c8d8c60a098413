#include "openers.h"

#include "app/documents/documentopener.h"
#include "app/inventory/transferwindow.h"

namespace lcjxc {

void openStockTransfer(QWidget *parent, Context &context)
{
    openPrepared<TransferWindow>(parent, context);
}

} // namespace lcjxc

/*
 * Opens PointOfSaleWindow through the shared document window opener.
 */
#include "openers.h"

#include "app/documents/documentopener.h"
#include "app/pos/pointofsalewindow.h"

namespace lcjxc {

void openPointOfSale(QWidget *parent, Context &context)
{
    openDocumentWindow<PointOfSaleWindow>(parent, context);
}

} // namespace lcjxc

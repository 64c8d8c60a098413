#include "openers.h"

#include "app/documents/documentopener.h"
#include "app/inventory/lossandsurpluswindow.h"

namespace lcjxc {

void openLossAndSurplus(QWidget *parent, Context &context)
{
    openDocumentWindow<LossAndSurplusWindow>(parent, context);
}

} // namespace lcjxc

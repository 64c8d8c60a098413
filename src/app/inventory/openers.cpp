/*
 * Entry points that open the inventory document windows. Four of them hand their window type to
 * openDocumentWindow. The transfer history entry instead builds the window itself, lets
 * prepareDocumentWindow ready it, switches it to the history for the period and then runs it
 * modally.
 */
#include "openers.h"

#include "app/documents/documentopener.h"
#include "app/inventory/lossandsurpluswindow.h"
#include "app/inventory/splitbundlewindow.h"
#include "app/inventory/stocktakingwindow.h"
#include "app/inventory/transferwindow.h"

namespace lcjxc {

void openStockTransfer(QWidget *parent, Context &context) { openDocumentWindow<TransferWindow>(parent, context); }

void openStockTransferHistory(QWidget *parent, Context &context, const QDate &from, const QDate &to)
{
    TransferWindow window(context, parent);
    // When preparation fails, nothing is shown and the window is destroyed on return.
    if (!prepareDocumentWindow(parent, window))
        return;
    // The history is set before exec(), so the window opens already on it.
    window.showHistory(from, to);
    window.exec();
}

void openLossAndSurplus(QWidget *parent, Context &context) { openDocumentWindow<LossAndSurplusWindow>(parent, context); }

void openStocktaking(QWidget *parent, Context &context) { openDocumentWindow<StocktakingWindow>(parent, context); }

void openSplitBundle(QWidget *parent, Context &context) { openDocumentWindow<SplitBundleWindow>(parent, context); }

} // namespace lcjxc

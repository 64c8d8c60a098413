/*
 * Opens the purchase windows modally. The receipt and return windows go through
 * openDocumentWindow, while the query, reference and quantity windows are built on the stack and
 * exec'd. Engine errors raised while loading or finding goods are shown as info messages, and in
 * that case nothing opens.
 */
#include "openers.h"

#include "app/common/messages.h"
#include "app/documents/documentopener.h"
#include "app/documents/goodsitemdialog.h"
#include "app/purchase/purchasequerywindow.h"
#include "app/purchase/receiptwindow.h"
#include "app/purchase/referencequantity.h"
#include "app/purchase/returnwindow.h"
#include "app/purchase/referencewindow.h"
#include "engine/errors.h"
#include "engine/masterdata/goods.h"
#include "engine/shell/context.h"

namespace lcjxc {

void openPurchaseReceipt(QWidget *parent, Context &context) { openDocumentWindow<PurchaseReceiptWindow>(parent, context); }

void openPurchaseReturn(QWidget *parent, Context &context) { openDocumentWindow<PurchaseReturnWindow>(parent, context); }

void openPurchaseQuery(QWidget *parent, Context &context)
{
    PurchaseQueryWindow window(context, parent);
    window.exec();
}

// --- Reference lists ---------------------------------------------------------

void openPurchaseReference(QWidget *parent, Context &context, ReferenceList page)
{
    PurchaseReferenceWindow window(context, parent);
    try {
        // Loaded before a page is chosen, so a failed load shows its message and the window is
        // never shown.
        window.load();
    } catch (const EngineError &e) {
        Messages::info(parent, e.message());
        return;
    }
    window.showPage(page);
    window.exec();
}

void openReferenceQuantity(QWidget *parent, Context &context, const QString &goodsId, ReferenceList list,
                           std::optional<Quantity> stock)
{
    std::optional<GoodsRecord> goods;
    try {
        // Trimmed, so an id with surrounding spaces still finds its goods.
        goods = Goods::find(context.db(), goodsId.trimmed());
    } catch (const EngineError &e) {
        Messages::info(parent, e.message());
        return;
    }
    // A goods that is not found opens nothing and shows no message.
    if (!goods)
        return;
    ItemEntryGoods shown = ItemEntryGoods::from(*goods);
    // The caller's stock, for example the stock of one warehouse, replaces the goods total shown
    // in the dialog.
    if (stock)
        shown.stock = *stock;
    ReferenceQuantityDialog dialog(context, parent);
    dialog.setGoods(shown);
    dialog.setList(list);
    dialog.exec();
}

} // namespace lcjxc

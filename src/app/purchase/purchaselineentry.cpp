/*
 * Builds a new purchase line through the goods item dialog: readPurchaseGoods hands the lookup to
 * GoodsPicker::readGoods, preparePurchaseLine fills in the dialog's price, last-price hint and the
 * supplier's receipt history, and askPurchaseLine sets up the dialog with quantity 1, runs it and
 * turns an accepted dialog into a priced StagedItem.
 */
#include "purchaselineentry.h"

#include "app/common/querymodel.h"
#include "app/documents/goodsitemdialog.h"
#include "app/documents/goodspicker.h"
#include "engine/shell/context.h"
#include "engine/stock/itementry.h"

namespace lcjxc {

bool readPurchaseGoods(QWidget *parent, Database &db, const QString &goodsId, QueryModel &into)
{
    return GoodsPicker::readGoods(parent, db, goodsId, into);
}

void preparePurchaseLine(Context &context, GoodsItemDialog &dlg, const QueryModel &goods, int row, qint64 supplierId)
{
    // The reference price is rounded to two decimals before it becomes the dialog's editable
    // price; the last price is only shown as text beside it.
    dlg.setPrice(goods.money(row, QStringLiteral("jj")).rounded(2));
    dlg.setPriceHint(QStringLiteral("上次进价："),
                     QStringLiteral("￥") + goods.money(row, QStringLiteral("scjj")).toString(2) + QStringLiteral("元"));
    const QString title = QStringLiteral("进货该商品记录");
    const QString goodsId = goods.text(row, QStringLiteral("id"));
    try {
        // If the history cannot be read, the dialog still opens, with an empty history under the
        // same title, so the line can still be entered.
        dlg.setHistory(ItemHistory::supplierReceipts(context.db(), int(supplierId), goodsId), title);
    } catch (const EngineError &) {
        dlg.setHistory({}, title);
    }
}

std::optional<StagedItem> askPurchaseLine(Context &context, QWidget *parent, const QueryModel &goods, int row,
                                          qint64 supplierId)
{
    const ItemEntryGoods item = ItemEntryGoods::fromRow(goods, row);
    GoodsItemDialog dlg(context, parent);
    dlg.applyLayout(GoodsItemDialog::Layout::PurchaseLine);
    dlg.setGoods(item);
    dlg.setQuantityText(QStringLiteral("1"));
    preparePurchaseLine(context, dlg, goods, row, supplierId);
    // Any result other than Accepted, including closing the window, yields no line.
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return StagedItem::priced(item.id, dlg.price(), dlg.quantity());
}

} // namespace lcjxc

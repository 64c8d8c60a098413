#include "purchaselineentry.h"

#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "app/documents/goodsitemdialog.h"
#include "engine/purchase/purchasepicker.h"
#include "engine/shell/context.h"
#include "engine/stock/itementry.h"

namespace lcjxc {

bool readPurchaseGoods(QWidget *parent, Database &db, const QString &goodsId, QueryModel &into)
{
    try {
        into.load([&db, goodsId] { return PurchasePicker::one(db, goodsId); });
    } catch (const EngineError &e) {
        Messages::info(parent, e.message());
        return false;
    }
    return into.rowCount() > 0;
}

std::optional<StagedItem> askPurchaseLine(Context &context, QWidget *parent, const QueryModel &goods, int row,
                                          qint64 supplierId)
{
    const ItemEntryGoods item = ItemEntryGoods::fromRow(goods, row);
    GoodsItemDialog dlg(context, parent);
    dlg.applyLayout(GoodsItemDialog::Layout::PurchaseLine);
    dlg.setGoods(item);
    dlg.setPrice(goods.money(row, QStringLiteral("jj")).rounded(2));
    dlg.setPriceHint(QStringLiteral("上次进价："),
                     QStringLiteral("￥") + goods.money(row, QStringLiteral("scjj")).toString(2) + QStringLiteral("元"));
    dlg.setQuantityText(QStringLiteral("1"));
    const QString title = QStringLiteral("进货该商品记录");
    try {
        dlg.setHistory(ItemHistory::supplierReceipts(context.db(), int(supplierId), item.id), title);
    } catch (const EngineError &) {
        dlg.setHistory({}, title);
    }
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return StagedItem::priced(item.id, dlg.price(), dlg.quantity());
}

} // namespace lcjxc

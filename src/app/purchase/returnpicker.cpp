/*
 * Builds the GoodsPickerSetup for the purchase return picker and passes it to the GoodsPicker
 * base. The filter and prepareStage callbacks capture the picker pointer and read m_supplierId
 * when they run, not when the setup is built, so setReturn must come before goods are listed or
 * staged for the supplier to count. prepareStage loads the goods' receipt and return history for
 * that supplier and declines the goods when the onlyGoodsReceived setting is on and the history is
 * empty; otherwise it shows the history in the item dialog.
 */
#include "returnpicker.h"

#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "app/purchase/itempicker.h"
#include "engine/purchase/returnsave.h"
#include "engine/shell/context.h"
#include "engine/stock/itementry.h"

namespace lcjxc {

namespace {

const QString NeverReceived = QStringLiteral("没有从该供货商采购过本商品，不能退货！");

} // namespace

// self is passed from the base-class initializer while the picker is still being built; setup only
// stores it in the lambdas, which dereference it later. context is captured by reference and must
// outlive the picker.
GoodsPickerSetup PurchaseReturnPicker::setup(Context &context, const PurchaseReturnPicker *self)
{
    GoodsPickerSetup s;
    s.kind = DocumentKind::PurchaseReturn;
    s.name = QStringLiteral("Fcgthsp");
    s.caption = QStringLiteral("增加商品（采购退货）");
    useNumberedButtons(s);
    s.goodsPage = PurchaseItemPicker::goodsPage(QStringLiteral("库存量"));
    s.categoryPage = PurchaseItemPicker::categoryPage(QStringLiteral("dxDBGrid4"));
    s.stagedColumns = {
        GridColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 120),
        GridColumn(QStringLiteral("dw"), QStringLiteral("单位"), 40),
        GridColumn(QStringLiteral("dj"), QStringLiteral("单价"), 60).amount(),
        GridColumn(QStringLiteral("sl"), QStringLiteral("数量"), 50).quantity().sum(),
        GridColumn(QStringLiteral("zje"), QStringLiteral("总金额"), 70).amount(),
    };
    s.goodsMenu = false;
    // The first list holds the goods the supplier delivered; a search or a
    // category lists every goods.
    s.filter = [self](GoodsPickerList list) {
        PickerGoods::Filter f;
        if (list == GoodsPickerList::First)
            f.receivedFrom = self->m_supplierId;
        return f;
    };
    s.itemLayout = GoodsItemDialog::Layout::PurchaseReturnLine;
    // The supplier is read when a goods is staged, after setReturn().
    s.prepareStage = [&context, self](GoodsItemDialog &dlg, const QueryModel &goods, int row) {
        // The price starts at the goods' jj value rounded to two decimals.
        dlg.setPrice(goods.money(row, QStringLiteral("jj")).rounded(2));
        QList<ItemHistoryRow> history;
        bool onlyReceived = false;
        try {
            history = ItemHistory::supplierReceiptsAndReturns(context.db(), int(self->m_supplierId),
                                                              goods.text(row, QStringLiteral("id")));
            onlyReceived = ReturnSave::onlyGoodsReceived(context.db());
        } catch (const EngineError &e) {
            Messages::info(dlg.parentWidget(), e.message());
            // A false return stops this goods from being staged.
            return false;
        }
        // Staging is refused only when both reads succeed, the setting is on and the history is
        // empty; with the setting off, an empty history is accepted.
        if (onlyReceived && history.isEmpty()) {
            Messages::info(dlg.parentWidget(), NeverReceived);
            return false;
        }
        dlg.setHistory(history, QStringLiteral("货供商供货记录"));
        return true;
    };
    s.prepareModify = [](GoodsItemDialog &dlg, const QueryModel &staged, int row) {
        // A modified row keeps its staged dj price, without the rounding applied at staging.
        dlg.setPrice(staged.money(row, QStringLiteral("dj")));
    };
    return s;
}

PurchaseReturnPicker::PurchaseReturnPicker(Context &context, QWidget *parent)
    : GoodsPicker(context, setup(context, this), parent)
{
}

void PurchaseReturnPicker::setReturn(const QString &number, qint64 supplierId)
{
    // The supplier is stored before setDocument, so anything setDocument triggers already sees the
    // new supplier.
    m_supplierId = supplierId;
    setDocument(number);
}

} // namespace lcjxc

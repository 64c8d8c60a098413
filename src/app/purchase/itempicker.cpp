/*
 * Configures the generic GoodsPicker for the purchase receipt. setup() fills a GoodsPickerSetup
 * with the window's name and caption, the column sets of the three search pages and of the staged
 * list, the purchase flavour of the new-goods and item dialogs, and two callbacks. The staging
 * callback prepares the item dialog as a purchase line for the supplier held in m_supplierId.
 * setReceipt() sets that supplier and then passes the number and warehouse on to setDocument().
 * The modify callback only presets the dialog's price from the staged row.
 */
#include "itempicker.h"

#include "app/common/querymodel.h"
#include "app/purchase/purchaselineentry.h"

namespace lcjxc {

GoodsPickerSetup PurchaseItemPicker::setup(Context &context, const PurchaseItemPicker *self)
{
    GoodsPickerSetup s;
    s.kind = DocumentKind::PurchaseReceipt;
    s.name = QStringLiteral("Fzjsp");
    s.caption = QStringLiteral("增加商品（采购进货）");
    // Each GridColumn pairs a column key with its header and width; amount() and quantity() are
    // applied to the price and stock columns.
    s.goodsPage = {QStringLiteral("商品清单"), QStringLiteral("dxDBGrid1"),
                   {
                       GridColumn(QStringLiteral("id"), QStringLiteral("商品编号"), 80),
                       GridColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 140),
                       GridColumn(QStringLiteral("dw"), QStringLiteral("单位"), 40),
                       GridColumn(QStringLiteral("ggxh"), QStringLiteral("规格"), 70),
                       GridColumn(QStringLiteral("ys"), QStringLiteral("颜色"), 40),
                       GridColumn(QStringLiteral("jj"), QStringLiteral("参考进价"), 70).amount(),
                       GridColumn(QStringLiteral("kc"), QStringLiteral("库存数"), 60).quantity(),
                   }};
    // Unlike the goods page, the category page puts 参考进价 before 规格 and has no colour column.
    s.categoryPage = GoodsPickerPage{QStringLiteral("商品列表"), QStringLiteral("dxDBGrid2"),
                                     {
                                         GridColumn(QStringLiteral("id"), QStringLiteral("商品编号"), 80),
                                         GridColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 140),
                                         GridColumn(QStringLiteral("dw"), QStringLiteral("单位"), 40),
                                         GridColumn(QStringLiteral("jj"), QStringLiteral("参考进价"), 70).amount(),
                                         GridColumn(QStringLiteral("ggxh"), QStringLiteral("规格"), 70),
                                         GridColumn(QStringLiteral("kc"), QStringLiteral("库存数"), 60).quantity(),
                                     }};
    // The recent page keys goods by spid rather than id and adds each receipt's quantity, price
    // and date.
    s.recentPage = GoodsPickerPage{QStringLiteral("最近进货"), QStringLiteral("dxDBGrid3"),
                                   {
                                       GridColumn(QStringLiteral("spid"), QStringLiteral("商品编号"), 80),
                                       GridColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 140),
                                       GridColumn(QStringLiteral("sl"), QStringLiteral("数量"), 50).quantity(),
                                       GridColumn(QStringLiteral("dj"), QStringLiteral("单价"), 60).amount(),
                                       GridColumn(QStringLiteral("dw"), QStringLiteral("单位"), 40),
                                       GridColumn(QStringLiteral("ggxh"), QStringLiteral("规格"), 70),
                                       GridColumn(QStringLiteral("ys"), QStringLiteral("颜色"), 40),
                                       GridColumn(QStringLiteral("jhrq"), QStringLiteral("进货日期"), 80),
                                   }};
    // The staged list counts its rows under 商品名称 with the text 共#种, and sums 数量 and 总金额.
    s.stagedColumns = {
        GridColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 120).count(QStringLiteral("共#种")),
        GridColumn(QStringLiteral("dw"), QStringLiteral("单位"), 40),
        GridColumn(QStringLiteral("dj"), QStringLiteral("进价"), 60).amount(),
        GridColumn(QStringLiteral("sl"), QStringLiteral("数量"), 50).quantity().sum(),
        GridColumn(QStringLiteral("zje"), QStringLiteral("总金额"), 70).amount().sum(),
    };
    s.newGoods = GoodsDialog::Caller::Purchase;
    s.warehouseOption = true;
    s.itemLayout = GoodsItemDialog::Layout::PurchaseLine;
    // The supplier is read when a goods is staged, after setReceipt().
    s.prepareStage = [&context, self](GoodsItemDialog &dlg, const QueryModel &goods, int row) {
        preparePurchaseLine(context, dlg, goods, row, self->m_supplierId);
        return true;
    };
    // On modify only the price is preset, from the staged row's dj; no other field of the row is
    // used.
    s.prepareModify = [](GoodsItemDialog &dlg, const QueryModel &staged, int row) {
        dlg.setPrice(staged.money(row, QStringLiteral("dj")));
    };
    return s;
}

// setup() receives `this` while the GoodsPicker base is still being built; self is only
// dereferenced later, inside the staging callback, once m_supplierId exists.
PurchaseItemPicker::PurchaseItemPicker(Context &context, QWidget *parent)
    : GoodsPicker(context, setup(context, this), parent)
{
}

void PurchaseItemPicker::setReceipt(const QString &number, qint64 supplierId, int warehouseId)
{
    // The supplier is set before setDocument(), so any staging that follows reads the new id.
    m_supplierId = supplierId;
    setDocument(number, warehouseId);
}

} // namespace lcjxc

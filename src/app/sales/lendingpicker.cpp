/*
 * Configures the generic goods picker for a new lending. setup() fills one GoodsPickerSetup: the
 * lending kind, names, the text and category pages with stock columns, the staged list and the
 * lending form of the item dialog. It also sets two callbacks that GoodsPicker calls before
 * staging a goods row and before modifying a staged row. The constructor passes the result
 * straight to GoodsPicker.
 */
#include "lendingpicker.h"

#include "app/common/querymodel.h"
#include "app/sales/saleitempicker.h"
#include "engine/stock/itementry.h"

namespace lcjxc {

GoodsPickerSetup LendingPicker::setup()
{
    GoodsPickerSetup s;
    s.kind = DocumentKind::Lending;
    s.name = QStringLiteral("Fzjjh");
    s.caption = QStringLiteral("增加借货商品");
    useNumberedButtons(s);

    // The shared sale text columns plus a stock column, so the operator sees what is on hand
    // before lending.
    s.goodsPage = {QStringLiteral("商品清单"), QStringLiteral("dxDBGrid1"),
                   SaleItemPicker::goodsTextColumns()
                       << GridColumn(QStringLiteral("kc"), QStringLiteral("库存"), 60).quantity()};
    // The reference purchase price is fetched but hidden; only the stock count is shown alongside
    // the goods identity.
    s.categoryPage = GoodsPickerPage{QStringLiteral("商品列表"), QStringLiteral("dxDBGrid4"),
                                     {GridColumn(QStringLiteral("id"), QStringLiteral("商品编号"), 90),
                                      GridColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 150),
                                      GridColumn(QStringLiteral("dw"), QStringLiteral("单位"), 45),
                                      GridColumn(QStringLiteral("ggxh"), QStringLiteral("规格"), 70),
                                      GridColumn(QStringLiteral("jj"), QStringLiteral("参考进价"), 70).amount().hidden(),
                                      GridColumn(QStringLiteral("kc"), QStringLiteral("库存数"), 60).quantity()}};
    // The quantity column is summed in the staged list's footer; the remark column is kept but
    // hidden.
    s.stagedColumns = {GridColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 150),
                       GridColumn(QStringLiteral("dw"), QStringLiteral("单位"), 45),
                       GridColumn(QStringLiteral("sl"), QStringLiteral("数量"), 60).quantity().sum(),
                       GridColumn(QStringLiteral("bz"), QStringLiteral("备注")).hidden()};
    s.goodsMenu = false;
    s.itemLayout = GoodsItemDialog::Layout::LendingLine;

    // The goods' sale price rides along hidden; the quantity is compared
    // with the goods total.
    s.prepareStage = [](GoodsItemDialog &dlg, const QueryModel &goods, int row) {
        dlg.setPrice(goods.money(row, QStringLiteral("sj")));
        dlg.setStockCheck(ItemEntry::StockCheck::Lending);
        return true;
    };
    // A staged row changes without a stock check, at its staged price.
    s.prepareModify = [](GoodsItemDialog &dlg, const QueryModel &staged, int row) {
        // A staged row keeps the price it was staged with (its dj field), and no stock check is
        // set here.
        dlg.setPrice(staged.money(row, QStringLiteral("dj")));
    };
    return s;
}

LendingPicker::LendingPicker(Context &context, QWidget *parent) : GoodsPicker(context, setup(), parent) {}

} // namespace lcjxc

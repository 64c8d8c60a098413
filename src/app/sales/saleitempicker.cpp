/*
 * Configures the sale's goods picker. salesSetup holds the pages and the staged list that the
 * sales pickers share. setup adds the recent-purchase page and three callbacks: preparing the item
 * dialog for a new row, preparing it for a staged row, and turning the dialog into a picked item.
 * The staging callback reads the picker's customer id each time it runs, so the customer passed to
 * setSale determines the history that is shown. setup receives the picker before construction
 * finishes, but it only stores the pointer.
 */
#include "saleitempicker.h"

#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "engine/accounts/partners.h"
#include "engine/sales/salelines.h"
#include "engine/shell/context.h"
#include "engine/stock/itementry.h"

namespace lcjxc {

QList<GridColumn> SaleItemPicker::goodsTextColumns()
{
    return {GridColumn(QStringLiteral("id"), QStringLiteral("商品编号"), 90),
            GridColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 150),
            GridColumn(QStringLiteral("dw"), QStringLiteral("单位"), 45),
            GridColumn(QStringLiteral("ggxh"), QStringLiteral("规格"), 70),
            GridColumn(QStringLiteral("ys"), QStringLiteral("颜色"), 45)};
}

GoodsPickerSetup SaleItemPicker::salesSetup(DocumentKind kind, const QString &name, const QString &caption)
{
    GoodsPickerSetup s;
    s.kind = kind;
    s.name = name;
    s.caption = caption;
    useNumberedButtons(s);
    s.names.search = QStringLiteral("edit1");

    // The goods page is the shared text columns plus the preset sale price and the stock.
    s.goodsPage = {QStringLiteral("商品清单"), QStringLiteral("dxDBGrid1"),
                   goodsTextColumns()
                       << GridColumn(QStringLiteral("sj"), QStringLiteral("预设售价"), 70).amount()
                       << GridColumn(QStringLiteral("kc"), QStringLiteral("库存量"), 60).quantity()};
    // The category page lists its columns in its own order, with the price before the model, and
    // it has no colour column.
    s.categoryPage = GoodsPickerPage{QStringLiteral("商品列表"), QStringLiteral("dxDBGrid4"),
                                     {GridColumn(QStringLiteral("id"), QStringLiteral("商品编号"), 90),
                                      GridColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 150),
                                      GridColumn(QStringLiteral("dw"), QStringLiteral("单位"), 45),
                                      GridColumn(QStringLiteral("sj"), QStringLiteral("预设售价"), 70).amount(),
                                      GridColumn(QStringLiteral("ggxh"), QStringLiteral("规格"), 70),
                                      GridColumn(QStringLiteral("kc"), QStringLiteral("库存数"), 60).quantity()}};
    // The discount rate is kept in the staged list but hidden.
    s.stagedColumns = {GridColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 130),
                       GridColumn(QStringLiteral("dw"), QStringLiteral("单位"), 45),
                       GridColumn(QStringLiteral("dj"), QStringLiteral("单价"), 70).amount(),
                       GridColumn(QStringLiteral("sl"), QStringLiteral("数量"), 60).quantity().sum(),
                       GridColumn(QStringLiteral("zje"), QStringLiteral("总金额"), 80).amount().sum(),
                       GridColumn(QStringLiteral("dzl"), QStringLiteral("折扣率"), 50).hidden()};
    return s;
}

GoodsPickerSetup SaleItemPicker::setup(Context &context, const SaleItemPicker *self)
{
    GoodsPickerSetup s = salesSetup(DocumentKind::Sale, QStringLiteral("Flssp"), QStringLiteral("增加商品（商品销售）"));
    // The recent page lists purchases, so the goods number comes from spid and the date from jhrq.
    s.recentPage = GoodsPickerPage{QStringLiteral("最近进货"), QStringLiteral("dxDBGrid3"),
                                   {GridColumn(QStringLiteral("spid"), QStringLiteral("商品编号"), 90),
                                    GridColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 150),
                                    GridColumn(QStringLiteral("sl"), QStringLiteral("数量"), 60).quantity(),
                                    GridColumn(QStringLiteral("dj"), QStringLiteral("单价"), 70).amount(),
                                    GridColumn(QStringLiteral("dw"), QStringLiteral("单位"), 45),
                                    GridColumn(QStringLiteral("ggxh"), QStringLiteral("规格"), 70),
                                    GridColumn(QStringLiteral("ys"), QStringLiteral("颜色"), 45),
                                    GridColumn(QStringLiteral("jhrq"), QStringLiteral("进货日期"), 80)}};
    s.newGoods = GoodsDialog::Caller::Sales;
    s.warehouseOption = true;
    s.itemLayout = GoodsItemDialog::Layout::SaleLine;

    // Every new row starts at the goods' preset price with a rate of 1 and the sale's stock check.
    // The price is read-only when the engine says prices are not editable. The history is looked
    // up for the customer id as it stands at that moment.
    s.prepareStage = [&context, self](GoodsItemDialog &dlg, const QueryModel &goods, int row) {
        dlg.setPrice(goods.money(row, QStringLiteral("sj")));
        dlg.setRate(1);
        dlg.setStockCheck(ItemEntry::StockCheck::Sale);
        try {
            dlg.setPriceReadOnly(!SaleLines::pricesEditable(context.db()));
            dlg.setHistory(ItemHistory::customerSales(context.db(), int(self->m_customerId),
                                                      goods.text(row, QStringLiteral("id"))));
        } catch (const EngineError &e) {
            Messages::info(&dlg, e.message());
            return false;
        }
        return true;
    };
    // A staged row changes without a stock check and without the history;
    // its price is the staged one, the rate starts at 1 again.
    s.prepareModify = [](GoodsItemDialog &dlg, const QueryModel &staged, int row) {
        dlg.setPrice(staged.money(row, QStringLiteral("dj")));
        dlg.setRate(1);
    };
    // The picked item is built from the dialog's goods id, price, rate and quantity; the rounding
    // described in the header happens in SaleLines::picked.
    s.itemFrom = [](const GoodsItemDialog &dlg) {
        return SaleLines::picked(dlg.goodsId(), dlg.price(), dlg.rate(), dlg.quantity());
    };
    return s;
}

// Passes `this` to setup before construction completes; setup's lambdas dereference it only when
// they are later called.
SaleItemPicker::SaleItemPicker(Context &context, QWidget *parent) : GoodsPicker(context, setup(context, this), parent)
{
}

qint64 SaleItemPicker::customerNamed(Context &context, QWidget *parent, const QString &name)
{
    try {
        // A customer that is not found and a failed look-up both end in the return of 0.
        if (const auto customer = Partners(context.db(), PartnerKind::Customer).findByName(name))
            return customer->id;
    } catch (const EngineError &e) {
        Messages::info(parent, e.message());
    }
    return 0;
}

void SaleItemPicker::setSale(const QString &number, const QString &customerName, int warehouseId)
{
    // The customer is looked up again on each call, so renaming the sale's customer before picking
    // changes the history.
    m_customerId = customerNamed(context(), this, customerName);
    setDocument(number, warehouseId);
}

} // namespace lcjxc

/*
 * Builds the customer-return goods picker from the sales picker setup, changed for returns. The
 * filter and staging lambdas capture self and read m_customerId only when they run, so they see
 * the customer resolved by setReturn() after construction. Staging loads the customer's sales and
 * returns of the goods and may refuse the goods; modifying reuses the staged price.
 */
#include "customerreturnpicker.h"

#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "app/sales/saleitempicker.h"
#include "engine/sales/customerreturnsave.h"
#include "engine/shell/context.h"
#include "engine/stock/itementry.h"

namespace lcjxc {

GoodsPickerSetup CustomerReturnPicker::setup(Context &context, const CustomerReturnPicker *self)
{
    GoodsPickerSetup s = SaleItemPicker::salesSetup(DocumentKind::CustomerReturn, QStringLiteral("Fxsthsp"),
                                                    QStringLiteral("增加商品（销售退货）"));
    s.names.search = QStringLiteral("Edit1");
    s.goodsMenu = false;
    // The first list holds the goods the customer bought; a search or a
    // category lists every goods.
    s.filter = [self](GoodsPickerList list) {
        // Only the first list gets the soldTo condition; every other list gets an empty filter.
        PickerGoods::Filter f;
        if (list == GoodsPickerList::First)
            f.soldTo = self->m_customerId;
        return f;
    };
    s.itemLayout = GoodsItemDialog::Layout::CustomerReturnLine;
    // The customer is read when a goods is staged, after setReturn().
    s.prepareStage = [&context, self](GoodsItemDialog &dlg, const QueryModel &goods, int row) {
        // The dialog opens at the goods' preset price sj.
        dlg.setPrice(goods.money(row, QStringLiteral("sj")));
        QList<ItemHistoryRow> history;
        bool onlySold = false;
        try {
            history = ItemHistory::customerSalesAndReturns(context.db(), int(self->m_customerId),
                                                           goods.text(row, QStringLiteral("id")));
            onlySold = CustomerReturnSave::onlyGoodsSold(context.db());
        } catch (const EngineError &e) {
            Messages::info(dlg.parentWidget(), e.message());
            return false;
        }
        // The goods is refused only when the onlyGoodsSold rule is on and the customer has no
        // sales or returns of it.
        if (onlySold && history.isEmpty()) {
            Messages::info(dlg.parentWidget(), CustomerReturnSave::NeverSold);
            return false;
        }
        dlg.setHistory(history);
        return true;
    };
    s.prepareModify = [](GoodsItemDialog &dlg, const QueryModel &staged, int row) {
        // A staged line is edited at its staged price dj, not at the preset price.
        dlg.setPrice(staged.money(row, QStringLiteral("dj")));
    };
    return s;
}

CustomerReturnPicker::CustomerReturnPicker(Context &context, QWidget *parent)
    : GoodsPicker(context, setup(context, this), parent)
{
}

void CustomerReturnPicker::setReturn(const QString &number, const QString &customerName)
{
    // The customer id is resolved before the document number is set.
    m_customerId = SaleItemPicker::customerNamed(context(), this, customerName);
    setDocument(number);
}

} // namespace lcjxc

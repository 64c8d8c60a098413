/*
 * Links the goods list and the opening-stock window. installOpeningStockOffers registers the
 * chooser and the goods list's closing hook. The chooser lets the operator pick one of the two
 * windows. The hook asks about opening stock only when OpeningStock::isOffered is true.
 */
#include "openers.h"

#include "app/common/busycursor.h"
#include "app/common/messages.h"
#include "app/masterdata/goodslist.h"
#include "app/masterdata/openers.h"
#include "app/stock/openingstockwindow.h"
#include "app/stock/twochoicedialog.h"
#include "engine/inventory/openingstock.h"
#include "engine/shell/context.h"

namespace lcjxc {

void openOpeningStock(QWidget *parent, Context &context)
{
    // The busy cursor covers building the window and loading the first goods. It is released
    // before exec so the modal loop runs with a normal cursor.
    BusyCursor busy;
    OpeningStockWindow window(context, parent);
    window.showFirstGoods(500);
    busy.release();
    window.exec();
}

void chooseGoodsOrOpeningStock(QWidget *parent, Context &context)
{
    // Stays -1 when the chooser is cancelled, so nothing opens. The inner scope destroys the
    // chooser before either window opens.
    int choice = -1;
    {
        TwoChoiceDialog chooser(parent);
        chooser.setWindowTitle(QStringLiteral("选择"));
        chooser.setChoices(QStringLiteral("打开商品信息"), QStringLiteral("进行库存商品期初建帐"));
        if (chooser.exec() == QDialog::Accepted)
            choice = chooser.chosen();
    }
    if (choice == 0)
        openGoodsListFirst(parent, context, 1000);
    else if (choice == 1)
        openOpeningStock(parent, context);
}

void offerOpeningStockOnGoodsListClose(QWidget *goodsList, Context &context)
{
    bool offered = false;
    // If the check fails, the error is shown and no question is asked.
    try {
        offered = OpeningStock::isOffered(context.db());
    } catch (const EngineError &e) {
        Messages::info(goodsList, e.message());
        return;
    }
    if (offered && Messages::question(goodsList, QStringLiteral("是否建立库存商品期初帐?")))
        openOpeningStock(goodsList, context);
}

void installOpeningStockOffers()
{
    setNewDatabaseGoodsChooser(&chooseGoodsOrOpeningStock);
    GoodsListWindow::setClosingHook(&offerOpeningStockOnGoodsListClose);
}

} // namespace lcjxc

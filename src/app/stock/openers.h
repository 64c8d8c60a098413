#pragma once

class QWidget;

namespace lcjxc {

class Context;

// The openers of the opening stock window, OpeningStockWindow "库存商品期初建帐".
// Opening stock is offered only while no purchase receipt, purchase return,
// sale, customer return or closed year exists.

// Opens the opening stock window on the first 500 goods and frees it.
void openOpeningStock(QWidget *parent, Context &context);

// The main window's goods entry in a database without trade documents:
// TwoChoiceDialog "选择" between "打开商品信息" (the goods list on the first 1000
// goods) and "进行库存商品期初建帐" (the opening stock window).
void chooseGoodsOrOpeningStock(QWidget *parent, Context &context);

// The goods list's closing question "是否建立库存商品期初帐?" while
// opening stock is offered; Yes opens the opening stock window.
void offerOpeningStockOnGoodsListClose(QWidget *goodsList, Context &context);

// Installs the two offers into the goods openers (the chooser of
// openGoodsList and the goods list's closing hook). Run once when the main
// window is set up.
void installOpeningStockOffers();

} // namespace lcjxc

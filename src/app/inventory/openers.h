#pragma once

class QDate;
class QWidget;

namespace lcjxc {

class Context;

// 库存调拨: prepares TransferWindow with the next number for today, the
// warehouses on both sides with none chosen, the staff, today's date, the
// lines left under the number and the handler remembered in sysint.ini
// [ckdb], then shows it modally. Its main window entry checks `kcgl` 1
// first ("您没有权限进行库存调拔！").
void openStockTransfer(QWidget *parent, Context &context);

// 库存调拔情况 of the business analysis: prepares TransferWindow as
// openStockTransfer does, then shows its history tab on the period given
// with the period's transfers listed. The caller checks `kcgl` 1 first
// (ensureRight).
void openStockTransferHistory(QWidget *parent, Context &context, const QDate &from, const QDate &to);

// 拆分捆绑: prepares SplitBundleWindow (both tabs with the next number for
// today, the default warehouse, the lists, quantity 1, the lines left under
// each number and the remembered handlers), shows it modally and frees it.
// No right guards it; the stock report opens it through the same function.
void openSplitBundle(QWidget *parent, Context &context);

// Opens the loss and surplus window, LossAndSurplusWindow "商品报损/报溢",
// on a loss report numbered for today, and frees it.
void openLossAndSurplus(QWidget *parent, Context &context);

// 库存盘点: prepares StocktakingWindow (the warehouse lists with nothing
// chosen, the category tree), shows it modally and frees it. Its main window
// entry checks `kcgl` 2 first ("您没有权限进行库存盘点！").
void openStocktaking(QWidget *parent, Context &context);

} // namespace lcjxc

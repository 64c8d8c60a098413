#pragma once

class QWidget;

namespace lcjxc {

class Context;

// 库存调拨: prepares TransferWindow with the next number for today, the
// warehouses on both sides with none chosen, the staff, today's date, the
// lines left under the number and the handler remembered in sysint.ini
// [ckdb], then shows it modally. Its main window entry checks `kcgl` 1
// first ("您没有权限进行库存调拔！").
void openStockTransfer(QWidget *parent, Context &context);

} // namespace lcjxc

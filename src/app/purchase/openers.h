#pragma once

class QWidget;

namespace lcjxc {

class Context;

// The main window's opener of the purchase receipt (`cggl` 1, refused with
// "您没有权限进行采购进货！"): prepares PurchaseReceiptWindow with the next number for
// today, the default supplier and warehouse, the lists, today's date, the
// lines left under the number and the remembered handler, then shows it
// modally.
void SpeedButton13Click(QWidget *parent, Context &context);

} // namespace lcjxc

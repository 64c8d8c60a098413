#pragma once

class QWidget;

namespace lcjxc {

class Context;

// 采购进货: prepares PurchaseReceiptWindow with the next number for today, the
// default supplier and warehouse, the lists, today's date, the lines left
// under the number and the remembered handler, then shows it modally. Its
// main window entry checks `cggl` 1 first ("您没有权限进行采购进货！").
void openPurchaseReceipt(QWidget *parent, Context &context);

} // namespace lcjxc

#pragma once

#include "engine/db/money.h"
#include "engine/purchase/referencelists.h"

#include <QString>

#include <optional>

class QWidget;

namespace lcjxc {

class Context;

// 采购进货: prepares PurchaseReceiptWindow with the next number for today, the
// default supplier and warehouse, the lists, today's date, the lines left
// under the number and the remembered handler, then shows it modally. Its
// main window entry checks `cggl` 1 first ("您没有权限进行采购进货！").
void openPurchaseReceipt(QWidget *parent, Context &context);

// 采购退货: prepares PurchaseReturnWindow with the next return number for
// today, the default supplier and warehouse, the lists, today's date, the
// lines left under the number and the handler remembered in [cgth], then
// shows it modally. Its main window entry checks `cggl` 2 first
// ("您没有权限进行采购退货！").
void openPurchaseReturn(QWidget *parent, Context &context);

// 采购查询: PurchaseQueryWindow with empty lists; a return taken there opens
// a new return window. Its main window entry checks `cggl` 4 first
// ("您没有权限查看采购/退货！").
void openPurchaseQuery(QWidget *parent, Context &context);

// The reference lists, for the windows that list goods with their stock and
// sales: PurchaseReferenceWindow on the page of `page`, shown modally.
void openPurchaseReference(QWidget *parent, Context &context, ReferenceList page);
// ReferenceQuantityDialog for one goods and one list, shown modally; it writes
// the list itself. A goods that no longer exists opens nothing. Its stock
// text is the goods total, or `stock` where the caller lists another one
// (the stock of one warehouse).
void openReferenceQuantity(QWidget *parent, Context &context, const QString &goodsId, ReferenceList list,
                           std::optional<Quantity> stock = std::nullopt);

} // namespace lcjxc

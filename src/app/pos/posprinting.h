#pragma once

#include "engine/db/money.h"

#include <QString>

class QWidget;

namespace lcjxc {

class Context;

// What the point of sale prints, with the receipt settings read afresh from
// sysint.ini every time (engine/pos/receiptsettings.h). Every problem is
// shown to the cashier here; a posted sale stays posted whatever happens.
namespace PosPrinting {

// The receipt of the sale just posted under `number`, when the settings ask
// for one: the template "rmposxs" on the default printer, or raw text to the
// receipt printer. `paid` and `paymentMethod` are the payment's. A printer
// that cannot be used shows "小票打印机无法使用！" and the reason; no printer
// set for raw printing "没有设置打印机，不能打印销售单!"; the template's and
// the default printer's problems as the report preview tells them.
void printReceipt(QWidget *parent, Context &context, const QString &number, Money paid,
                  const QString &paymentMethod);

// The cash drawer's pulse to the receipt printer (the drawer key).
void openDrawer(QWidget *parent, Context &context);

} // namespace PosPrinting
} // namespace lcjxc

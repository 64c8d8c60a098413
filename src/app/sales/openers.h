#pragma once

class QWidget;

namespace lcjxc {

class Context;

// 商品销售: prepares SaleWindow with the next number for today, the default
// customer and warehouse, the lists, today's date, the lines left under the
// number and the handler remembered in sysint.ini [lsxs], then shows it
// modally. Its main window entry checks `xsgl` 1 first
// ("您没有权限进行商品销售！").
void openSale(QWidget *parent, Context &context);

} // namespace lcjxc

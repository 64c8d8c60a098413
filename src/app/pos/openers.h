#pragma once

class QWidget;

namespace lcjxc {

class Context;

// POS销售: prepares PointOfSaleWindow with today's next sale number, the
// default customer and warehouse, the lists, the handler remembered in
// sysint.ini [pos] and the lines of this operator left under the number,
// then shows it modally. Its main window entry checks `xsgl` 6 first
// ("您没有权限进行POS销售！").
void openPointOfSale(QWidget *parent, Context &context);

} // namespace lcjxc

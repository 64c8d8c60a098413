#pragma once

#include <QtGlobal>

class QWidget;

namespace lcjxc {

class Context;

// 客户借货: LendingQueryWindow on its first tab, every period on today and
// no list, shown modally. Its main window entry checks `rcgl` 5 first
// ("您没有权限进行客户借货管理！").
void openLendingQuery(QWidget *parent, Context &context);

// 新增借货: prepares LendingWindow with the next lending number for today,
// the default customer and warehouse, the lists, today's date, the lines
// left under the number and the handler remembered in sysint.ini [jhgl],
// then shows it modally. Opened from the lending query's "客户借货"
// (LendingQueryWindow::newLending), which checks `xsgl` 1 first
// ("您没有权限进行商品销售！") and is told of each save.
void openLending(QWidget *parent, Context &context);

// 商品销售: prepares SaleWindow with the next number for today, the default
// customer and warehouse, the lists, today's date, the lines left under the
// number and the handler remembered in sysint.ini [lsxs], then shows it
// modally. Its main window entry checks `xsgl` 1 first
// ("您没有权限进行商品销售！").
void openSale(QWidget *parent, Context &context);

// 客户还货: LendingReturnWindow for the lending line `lineId`, shown
// modally. True when a return was saved.
bool openLendingReturn(QWidget *parent, Context &context, qint64 lineId);

// 借转销售: LendingConversionWindow for the lending line `lineId`, shown
// modally, after the sales right `xsgl` 1 ("您没有权限进行商品销售！"): the
// conversion writes a sale. True when the sale was saved.
bool openLendingConversion(QWidget *parent, Context &context, qint64 lineId);

// 顾客退货: prepares CustomerReturnWindow with the next number for today, the
// default customer and warehouse, the lists, today's date, the lines left
// under the number and the handler remembered in sysint.ini [xsth], then
// shows it modally; while a return window is open, that one is brought
// forward instead. Its main window entry checks `xsgl` 2 first
// ("您没有权限进行顾客退货！").
void openCustomerReturn(QWidget *parent, Context &context);

// 销售查询: SalesQueryWindow "销售单据查询" on the default period, every list
// empty until the first query, shown modally; its returns each open a new
// customer return window. Its main window entry checks `xsgl` 4 first
// ("您没有权限查看销售/退货！").
void openSalesQuery(QWidget *parent, Context &context);

} // namespace lcjxc

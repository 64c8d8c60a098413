#pragma once

class QWidget;

namespace lcjxc {

class Context;

// 单据查询: the document search window, shown modally and freed. No right
// guards it.
void openDocumentSearch(QWidget *parent, Context &context);

// 库存成本统计: StockCostWindow on January to the current month of this
// year and "所有仓库", no query run; shown modally and freed. The entries
// guard it with tjbb 8.
void openStockCost(QWidget *parent, Context &context);

// 库存报警查询: StockAlarmWindow with its alarm list read once and the period
// of this month, shown modally and freed. The entry guards it with kcgl 4.
void openStockAlarm(QWidget *parent, Context &context);

} // namespace lcjxc

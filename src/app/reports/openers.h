#pragma once

class QDate;
class QString;
class QWidget;

namespace lcjxc {

class Context;

// 单据查询: the document search window, shown modally and freed. No right
// guards it.
void openDocumentSearch(QWidget *parent, Context &context);

// 营业分析: BusinessAnalysisWindow on its summary page (the month so far,
// every warehouse), the day page on the last 30 days and the month page
// from January to this month, charts of "销售金额"; nothing is computed
// until a page's "统计(F2)". Shown modally and freed. Its main window
// entries check `tjbb` 9 first ("您没有权限查看营业分析！").
void openBusinessAnalysis(QWidget *parent, Context &context);

// 商品采购统计: GoodsPurchaseStatisticsWindow on the first of the month to
// today with an empty list. Its main window entry checks `tjbb` 2 first
// ("您没有权限统计商品采购！").
void openGoodsPurchaseStatistics(QWidget *parent, Context &context);
// 采购情况 of the business analysis: the same window on the period given,
// its list filled as "统计" fills it with an empty goods text. The caller
// checks `tjbb` 2 first (ensureRight with Rights::tjbb_spcgtj).
void openGoodsPurchaseStatisticsFor(QWidget *parent, Context &context, const QDate &from, const QDate &to);

// 业务员采购统计: SalesmanPurchaseStatisticsWindow on the first of the month
// to today, every salesman, the list empty until "统计". Its main window
// entry checks `tjbb` 3 first ("您没有权限统计业务员采购情况！").
void openSalesmanPurchaseStatistics(QWidget *parent, Context &context);
// The same window for one salesman (exactly that entry of its list; a name
// the list does not hold chooses none; an empty name keeps every
// salesman), with "统计" run.
void openSalesmanPurchaseStatisticsFor(QWidget *parent, Context &context, const QString &salesman);

// 业务员销售统计: SalesmanSalesStatisticsWindow with both pages on the first
// of the month to today and every salesman, listing every salesman's
// documents but the system handler's receipts (no message when there is
// none) with the first one's lines. Its main window entry checks `tjbb` 6
// first ("您没有权限统计业务员销售情况！").
void openSalesmanSalesStatistics(QWidget *parent, Context &context);
// The same window for one salesman (exactly that entry of both lists; a
// name the lists do not hold chooses none; an empty name keeps every
// salesman), with "查询(F2)" run.
void openSalesmanSalesStatisticsFor(QWidget *parent, Context &context, const QString &salesman);
// The same window with both pages on the period given and its opening list
// of that period (a link of another window; the caller checks `tjbb` 6
// first, ensureRight with Rights::tjbb_ywyxstj).
void openSalesmanSalesStatisticsOver(QWidget *parent, Context &context, const QDate &from, const QDate &to);

// Installs the statistics' openers into the staff management window's
// "业务员业绩" (its "采购业绩" and "销售业绩"); the main window calls it when it is set up.
void installStaffResultsOpeners();
// 库存成本统计: StockCostWindow on January to the current month of this
// year and "所有仓库", no query run; shown modally and freed. The entries
// guard it with tjbb 8.
void openStockCost(QWidget *parent, Context &context);

// 库存报警查询: StockAlarmWindow with its alarm list read once and the period
// of this month, shown modally and freed. The entry guards it with kcgl 4.
void openStockAlarm(QWidget *parent, Context &context);

// 当前库存查询 / 库存商品变动查询: StockQueryWindow captioned "当前库存查询 " or
// "库存商品变动查询 " (each ending in one space), its warehouse list on
// "所有仓库" and the full stock list, shown modally and freed. Their entries
// guard them (cggl 5 or xsgl 5; tjbb 7). The business analysis window's
// link "库存状况" runs the second after its own tjbb 7 check.
void openStockQuery(QWidget *parent, Context &context);
void openStockMovementQuery(QWidget *parent, Context &context);
// The business analysis link's form (its links pass their period): the
// link opens the window exactly as the main window does, so the period is
// not used.
void openStockMovementQuery(QWidget *parent, Context &context, const QDate &from, const QDate &to);
// 商品销售统计: GoodsSalesStatisticsWindow on the first of the month to
// today with every sales line of the period listed (no chart), shown
// modally and freed. Its main window entry checks `tjbb` 5 first
// ("您没有权限统计商品销售统计！").
void openGoodsSalesStatistics(QWidget *parent, Context &context);
// 销售情况 of the business analysis: the same window on the period given,
// its first list filled for it. The caller checks `tjbb` 5 first (ensureRight).
void openGoodsSalesStatisticsFor(QWidget *parent, Context &context, const QDate &from, const QDate &to);

// 销售排行: SalesRankingWindow on the first of the month to today, the
// warehouse list on "所有仓库", the grid page and the bar chart, without a
// query; shown modally and freed. Its main window entry checks `tjbb` 10
// first ("您没有权限查看商品销售排行！").
void openSalesRanking(QWidget *parent, Context &context);
// 财务分析 of the business analysis: the same window on the period given,
// ranked for every warehouse and every goods, without the empty-result
// box. The caller checks `tjbb` 10 first (ensureRight).
void openSalesRankingFor(QWidget *parent, Context &context, const QDate &from, const QDate &to);

} // namespace lcjxc

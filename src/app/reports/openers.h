#pragma once

class QDate;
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

#pragma once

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

} // namespace lcjxc

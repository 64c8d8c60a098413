#pragma once

class QDate;
class QWidget;

namespace lcjxc {

class Context;

// 单据查询: the document search window, shown modally and freed. No right
// guards it.
void openDocumentSearch(QWidget *parent, Context &context);

// 商品采购统计: GoodsPurchaseStatisticsWindow on the first of the month to
// today with an empty list. Its main window entry checks `tjbb` 2 first
// ("您没有权限统计商品采购！").
void openGoodsPurchaseStatistics(QWidget *parent, Context &context);
// 采购情况 of the business analysis: the same window on the period given,
// its list filled as "统计" fills it with an empty goods text. The caller
// checks `tjbb` 2 first (ensureRight with Rights::tjbb_spcgtj).
void openGoodsPurchaseStatisticsFor(QWidget *parent, Context &context, const QDate &from, const QDate &to);

} // namespace lcjxc

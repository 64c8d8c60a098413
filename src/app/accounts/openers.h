#pragma once

#include "app/common/runningaccountopener.h"

class QDate;
class QWidget;

namespace lcjxc {

class Context;

// The openers of the running accounts. Each prepares its window, shows it
// modally and frees it; the main window's entries check the right first.

// 往来帐务 of the purchase and sales pages: the list closed.
void openSupplierAccount(QWidget *parent, Context &context);
void openCustomerAccount(QWidget *parent, Context &context);
// 供货商供货统计 / 客户销售统计: the same windows under the captions
// "供应商供货统计" and "客户销售统计".
void openSupplierSupplyStatistics(QWidget *parent, Context &context);
void openCustomerSalesStatistics(QWidget *parent, Context &context);
// The running account of a document window or a partner management window
// (the right checked by openRunningAccount()).
void openRunningAccountFor(QWidget *parent, Context &context, const RunningAccountRequest &request);

// 财务报表: FinanceHubWindow with every period from the first of the month
// to today, the expense and income summary loaded and its detail closed.
// Its main window entry checks `rcgl` 4 first ("您没有权限进行财务报表管理！").
void openFinanceHub(QWidget *parent, Context &context);
// "付款收款情况" of the business analysis: the hub prepared as above, then
// its receivables and payables list of the period in front. The caller
// checks `rcgl` 4 first (ensureRight with Rights::rcgl_cwbbgl).
void openFinanceHubReceivables(QWidget *parent, Context &context, const QDate &from, const QDate &to);

// Installs openRunningAccountFor() as the opener of the windows below.
void installRunningAccountOpener();

} // namespace lcjxc

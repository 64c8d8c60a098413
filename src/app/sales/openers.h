#pragma once

class QWidget;

namespace lcjxc {

class Context;

// 客户借货: LendingQueryWindow on its first tab, every period on today and
// no list, shown modally. Its main window entry checks `rcgl` 5 first
// ("您没有权限进行客户借货管理！").
void openLendingQuery(QWidget *parent, Context &context);

} // namespace lcjxc

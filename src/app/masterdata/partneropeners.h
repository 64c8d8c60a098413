#pragma once

class QWidget;

namespace lcjxc {

class Context;

// The main window's openers of the supplier, customer and staff lists. Each
// checks the operator's right first: a refusal shows "您没有权限！" and opens
// nothing.
void SpeedButton9Click(QWidget *parent, Context &context);  // suppliers, qtcz 2
void SpeedButton10Click(QWidget *parent, Context &context); // customers, qtcz 3
void SpeedButton11Click(QWidget *parent, Context &context); // staff, qtcz 4

} // namespace lcjxc

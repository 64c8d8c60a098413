#pragma once

class QWidget;

namespace lcjxc {

class Context;

// Opens the loss and surplus window, LossAndSurplusWindow "商品报损/报溢",
// on a loss report numbered for today, and frees it.
void openLossAndSurplus(QWidget *parent, Context &context);

} // namespace lcjxc

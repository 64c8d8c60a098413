#pragma once

class QWidget;

namespace lcjxc {

class Context;

// 拆分捆绑: prepares SplitBundleWindow (both tabs with the next number for
// today, the default warehouse, the lists, quantity 1, the lines left under
// each number and the remembered handlers), shows it modally and frees it.
// No right guards it; the stock report opens it through the same function.
void openSplitBundle(QWidget *parent, Context &context);

} // namespace lcjxc

#pragma once

class QWidget;

namespace lcjxc {

class Context;

// 单据查询: the document search window, shown modally and freed. No right
// guards it.
void openDocumentSearch(QWidget *parent, Context &context);

} // namespace lcjxc

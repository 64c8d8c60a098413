#include "openers.h"

#include "app/documents/documentopener.h"
#include "app/inventory/splitbundlewindow.h"

namespace lcjxc {

void openSplitBundle(QWidget *parent, Context &context) { openDocumentWindow<SplitBundleWindow>(parent, context); }

} // namespace lcjxc

#include "openers.h"

#include "app/reports/documentsearchwindow.h"

namespace lcjxc {

void openDocumentSearch(QWidget *parent, Context &context)
{
    DocumentSearchWindow window(context, parent);
    window.exec();
}

} // namespace lcjxc

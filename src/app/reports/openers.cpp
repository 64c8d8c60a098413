#include "openers.h"

#include "app/reports/businessanalysiswindow.h"
#include "app/reports/documentsearchwindow.h"

namespace lcjxc {

void openDocumentSearch(QWidget *parent, Context &context)
{
    DocumentSearchWindow window(context, parent);
    window.exec();
}

void openBusinessAnalysis(QWidget *parent, Context &context)
{
    BusinessAnalysisWindow window(context, parent);
    window.exec();
}

} // namespace lcjxc

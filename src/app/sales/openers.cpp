/*
 * Opens each sales window from the menus. Query and settlement windows are built on the stack and
 * run modally. The new document windows go through openDocumentWindow. The customer return window
 * is only opened when no return window is already current.
 */
#include "openers.h"

#include "app/common/rightscheck.h"
#include "app/documents/documentopener.h"
#include "app/sales/lendingconversionwindow.h"
#include "app/sales/customerreturnwindow.h"
#include "app/sales/lendingquerywindow.h"
#include "app/sales/lendingwindow.h"
#include "app/sales/lendingreturnwindow.h"
#include "app/sales/salesquerywindow.h"
#include "app/sales/salewindow.h"

#include <QDate>

namespace lcjxc {

void openLendingQuery(QWidget *parent, Context &context)
{
    LendingQueryWindow window(context, parent);
    // The lending query is prepared on today's date before it is shown.
    window.prepare(QDate::currentDate());
    window.exec();
}

void openLending(QWidget *parent, Context &context)
{
    openDocumentWindow<LendingWindow>(parent, context);
}

void openSale(QWidget *parent, Context &context)
{
    openDocumentWindow<SaleWindow>(parent, context);
}

bool openLendingReturn(QWidget *parent, Context &context, qint64 lineId)
{
    LendingReturnWindow window(context, parent);
    // Thanks to short-circuiting, a line that cannot be read returns false without showing the
    // window.
    return window.prepare(lineId) && window.exec() == QDialog::Accepted;
}

bool openLendingConversion(QWidget *parent, Context &context, qint64 lineId)
{
    // The right is checked before the window exists, so a refusal builds nothing.
    if (!ensureRight(parent, context, Rights::xsgl_spxs))
        return false;
    LendingConversionWindow window(context, parent);
    return window.prepare(lineId) && window.exec() == QDialog::Accepted;
}

void openCustomerReturn(QWidget *parent, Context &context)
{
    // One return window at a time: an open one is brought forward instead.
    if (CustomerReturnWindow *open = CustomerReturnWindow::current()) {
        open->raise();
        open->activateWindow();
        return;
    }
    openDocumentWindow<CustomerReturnWindow>(parent, context);
}

void openSalesQuery(QWidget *parent, Context &context)
{
    // Nothing is prepared before the window is shown.
    SalesQueryWindow window(context, parent);
    window.exec();
}

} // namespace lcjxc

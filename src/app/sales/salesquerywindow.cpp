/*
 * Runs the sales document query over the sales journal, with the query window's grid names and a
 * period caption of its own. Any customer return started here opens in a new customer return
 * window, behind the gkth right.
 */
#include "salesquerywindow.h"

#include "app/sales/customerreturnwindow.h"
#include "app/sales/saleslists.h"

#include <QLineEdit>

namespace lcjxc {

namespace {

DocumentListNames queryNames()
{
    DocumentListNames n =
        queryWindowNames("dxDBGrid4", "dxDBGrid7", "dxDBGrid8", "按客户/单据号查询：", "商品销售明细：");
    n.periodCaption = "查询日期：";
    return n;
}

} // namespace

SalesQueryWindow::SalesQueryWindow(Context &context, QWidget *parent)
    : DocumentQueryWindow(context, salesListSource(SalesJournal::Sales), queryNames(), DocumentKind::CustomerReturn,
                          "Fxsthcx", QStringLiteral("销售单据查询"), parent)
{
    lists()->searchEdit()->setToolTip(QStringLiteral("可以输入单据号、备注内容或原始单号"));
}

void SalesQueryWindow::showReturnsOf(const QString &text)
{
    // The busy cursor stays until the documents are loaded.
    BusyCursor busy;
    lists()->setSearchText(text);
    // The search text is read back from the list after it is set, so the loader uses exactly what
    // the list holds.
    const QString typed = lists()->searchText();
    const ListPeriod period = lists()->period();
    // The lambda captures the text and period by value, so it does not read the window when it
    // runs.
    lists()->loadDocumentsFrom(
        [typed, period](Database &db) { return SalesQuery::returnsShownPositive(db, typed, period); });
}

std::unique_ptr<ReturnDocumentWindow> SalesQueryWindow::newReturnWindow()
{
    return preparedReturnWindow<CustomerReturnWindow>(this, context(), Rights::xsgl_gkth);
}

} // namespace lcjxc

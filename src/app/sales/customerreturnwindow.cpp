/*
 * Builds the customer return window from the sale document setup, with the changes a return needs.
 * It keeps the one open return window in s_current. The picker and the save read the return as the
 * window shows it at that moment.
 */
#include "customerreturnwindow.h"

#include "app/sales/customerreturnpicker.h"
#include "app/sales/saleslists.h"
#include "app/sales/salesquerywindow.h"
#include "app/sales/salewindow.h"
#include "engine/sales/customerreturnsave.h"
#include "engine/shell/context.h"

namespace lcjxc {

namespace {

// Set by each constructor; the destructor clears it only while it still points to that window.
CustomerReturnWindow *s_current = nullptr;

PartnerDocumentSetup returnSetup()
{
    // Starts from the sale setup and overrides only what differs, so any other sale setting
    // applies to returns as well.
    PartnerDocumentSetup s = saleDocumentSetup();
    s.kind = DocumentKind::CustomerReturn;
    s.numberKind = NumberKind::XT;
    s.handlerSection = QStringLiteral("xsth");
    s.printTemplate = CustomerReturnSave::PrintTemplate;
    s.windowName = "Fxsth";
    s.title = QStringLiteral("顾客退货");
    // No new customer here: the panel only changes one.
    s.partner.panel.list.add = nullptr;
    s.warehouseCaption.text = QStringLiteral("收货仓库：");
    s.payment->accountCaption = QStringLiteral("同时请选择付款帐户");
    s.payment->payableCaption.text = QStringLiteral("应退金额：");
    s.payment->paidCaption.text = QStringLiteral("实退金额：");
    s.referenceCaption = {};
    // The return has no reference field, so its caption, widget and field are all emptied
    // together.
    s.reference = nullptr;
    s.referenceField = {};
    s.remarkField = CustomerReturnSave::remarkField();
    s.lineLayout = GoodsItemDialog::Layout::CustomerReturnLine;
    s.pickButton.text = QStringLiteral("添加退货商品(F2)");
    // The second later entry keeps its position but gets the return's caption.
    s.laterEntries[1].text = QStringLiteral("销售信息查询");
    s.partnerSubmenu = QStringLiteral("客户商信息");
    return s;
}

} // namespace

CustomerReturnWindow::CustomerReturnWindow(Context &context, QWidget *parent)
    : ReturnDocumentWindow(context, returnSetup(), Rights::xsgl_gkth, parent)
{
    // Registration happens before queries are enabled, so current() already names this window
    // while the rest of the constructor runs.
    s_current = this;
    enableRunningAccount();
    // The query rights, the refusal text, the two menu names N33 and N34 and the history page are
    // passed together as one setup.
    enableQueries({Rights::xsgl_xsthcx_xs, Rights::xsgl_xsthcx_th,
                   QStringLiteral("\"销售单据查询\"已经打开,请先关闭\"顾客退货\"窗口再查看！"), "N33", "N34"},
                  new CustomerReturnHistoryPage(context), QStringLiteral("顾客退货"));
}

std::unique_ptr<DocumentQueryWindow> CustomerReturnWindow::newQueryWindow()
{
    return std::make_unique<SalesQueryWindow>(context(), this);
}

CustomerReturnWindow::~CustomerReturnWindow()
{
    // The check keeps an older window's destructor from clearing the registration of a newer one.
    if (s_current == this)
        s_current = nullptr;
}

CustomerReturnWindow *CustomerReturnWindow::current() { return s_current; }

// --- Goods ------------------------------------------------------------------

std::unique_ptr<GoodsPicker> CustomerReturnWindow::makePicker()
{
    // The return number and customer name are read when the picker is made, so the picker uses the
    // values the window shows at that time.
    auto picker = std::make_unique<CustomerReturnPicker>(context(), this);
    picker->setReturn(number(), partner()->name());
    return picker;
}

// --- Save -------------------------------------------------------------------

CustomerReturn CustomerReturnWindow::returnShown() const { return CustomerReturn(entered()); }

// The header check and the save each build the return afresh from entered(); the save uses only
// the confirm answer from the questions.
void CustomerReturnWindow::checkHeader() { CustomerReturnSave::checkHeader(context().db(), returnShown()); }

SaveResult CustomerReturnWindow::saveDocument(const SaveQuestions &questions)
{
    return CustomerReturnSave::save(context().db(), context().session(), returnShown(), questions.confirm);
}

} // namespace lcjxc

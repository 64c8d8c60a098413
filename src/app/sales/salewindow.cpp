#include "salewindow.h"

#include "app/common/popupnotice.h"
#include "app/documents/differencedialog.h"
#include "app/documents/goodspicker.h"
#include "app/sales/saleitempicker.h"
#include "engine/sales/salesave.h"
#include "engine/shell/context.h"

namespace lcjxc {

namespace {

PartnerDocumentSetup saleSetup()
{
    PartnerDocumentSetup s;
    s.kind = DocumentKind::Sale;
    s.numberKind = NumberKind::XS;
    s.counter = StaffCounter::Sales;
    s.handlerSection = QStringLiteral("lsxs");
    s.printTemplate = SaleSave::PrintTemplate;
    s.confirmation = SaleSave::Confirmation;
    s.windowName = "Flsxs";
    s.title = QStringLiteral("商品销售");
    s.numberCaptionName = "Label6";
    s.partnerKind = PartnerKind::Customer;
    s.partner.panel.list.caption = "Label21";
    s.partner.panel.list.add = "Button11";
    s.partner.panel.list.modify = "Button12";
    s.warehouseCaption.text = QStringLiteral("出货仓库：");
    s.dateCaption.text = QStringLiteral("销售日期：");
    DocumentPaymentSetup payment;
    payment.accountCaption = QStringLiteral("同时请选择收款帐户");
    payment.payableCaption.text = QStringLiteral("应付金额：");
    payment.paidCaption.text = QStringLiteral("实付金额：");
    s.payment = payment;
    s.referenceCaption = {"Label18", QStringLiteral("原始单号：")};
    s.reference = "Edit6";
    s.remarkCaption.name = "Label10";
    s.referenceField = SaleSave::fields().reference;
    s.remarkField = SaleSave::fields().remark;
    s.amountField = QStringLiteral("zhje");
    s.lineLayout = GoodsItemDialog::Layout::SaleLine;
    s.pickButton.text = QStringLiteral("添加商品(F2)");
    s.menus.print.menu = "PopupMenu3";
    s.menus.partnerMenu = "PopupMenu1";
    s.menus.lines.menu = "PopupMenu2";
    s.partnerDetails = QStringLiteral("客户详细信息");
    s.laterEntries = {{"N32", QStringLiteral("客户往来帐务"), QStringLiteral("客户往来帐务窗口尚未提供")},
                      {"N33", QStringLiteral("消费信息查询"), QStringLiteral("销售查询窗口尚未提供")},
                      {"N34", QStringLiteral("退货信息查询"), QStringLiteral("销售查询窗口尚未提供")}};
    s.partnerSubmenu = QStringLiteral("客户信息");
    return s;
}

} // namespace

SaleWindow::SaleWindow(Context &context, QWidget *parent) : PartnerDocumentWindow(context, saleSetup(), parent) {}

SaveResult SaleWindow::saveDocument(const SaveQuestions &questions)
{
    return SaleSave::save(context().db(), context().session(), Sale(entered()), questions);
}

void SaleWindow::checkHeader() { SaleSave::checkHeader(context().db(), Sale(entered())); }

ShortPayment SaleWindow::askShortPayment(Money difference)
{
    return PaymentDifferenceDialog::ask(this, SaleSave::DifferenceHeading, SaleSave::debtChoice(difference),
                                        SaleSave::discountChoice(difference));
}

std::unique_ptr<GoodsPicker> SaleWindow::makePicker()
{
    auto picker = std::make_unique<SaleItemPicker>(context(), this);
    picker->setSale(number(), partner()->name(), warehouseId());
    return picker;
}

void SaleWindow::saved()
{
    bool closes = false;
    try {
        closes = SaleSave::closesAfterSave(context().db());
    } catch (const EngineError &) {
    }
    if (!closes) {
        PopupNotice::show(this);
        return;
    }
    // The pop-up goes to the opener, since it would vanish with this window.
    PopupNotice::show(parentWidget());
    close();
}

void SaleWindow::keyF9() { partner()->panel()->modifyPartner(); }

} // namespace lcjxc

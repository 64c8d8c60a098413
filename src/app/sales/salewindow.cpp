/*
 * Sets up and runs the sale window. saleDocumentSetup extends the customer setup with payment, the
 * reference field and the amount field. The window converts the entry into a Sale for both the
 * header check and the save. After a save, the engine setting decides whether the window stays
 * open, with the notice on it, or closes with the notice on its opener.
 */
#include "salewindow.h"

#include "app/common/popupnotice.h"
#include "app/documents/differencedialog.h"
#include "app/documents/goodspicker.h"
#include "app/documents/documentlines.h"
#include "app/documents/documentpartner.h"
#include "app/sales/customerreturnwindow.h"
#include "app/sales/saleitempicker.h"
#include "app/sales/salesquerywindow.h"
#include "app/sales/salessetup.h"
#include "engine/sales/salesave.h"
#include "engine/shell/context.h"

namespace lcjxc {

PartnerDocumentSetup saleDocumentSetup()
{
    PartnerDocumentSetup s = customerDocumentSetup();
    s.kind = DocumentKind::Sale;
    s.numberKind = NumberKind::XS;
    s.handlerSection = QStringLiteral("lsxs");
    s.printTemplate = SaleSave::PrintTemplate;
    s.confirmation = SaleSave::Confirmation;
    s.windowName = "Flsxs";
    s.title = QStringLiteral("商品销售");
    // Only the sale's customer panel gets add and modify buttons.
    s.partner.panel.list.add = "Button11";
    s.partner.panel.list.modify = "Button12";
    s.dateCaption.text = QStringLiteral("销售日期：");
    DocumentPaymentSetup payment;
    payment.accountCaption = QStringLiteral("同时请选择收款帐户");
    payment.payableCaption.text = QStringLiteral("应付金额：");
    payment.paidCaption.text = QStringLiteral("实付金额：");
    // The payment section makes the save ask about a short payment through askShortPayment.
    s.payment = payment;
    s.referenceCaption = {"Label18", QStringLiteral("原始单号：")};
    s.reference = "Edit6";
    s.referenceField = SaleSave::fields().reference;
    s.remarkField = SaleSave::fields().remark;
    s.amountField = QStringLiteral("zhje");
    s.lineLayout = GoodsItemDialog::Layout::SaleLine;
    return s;
}

SaleWindow::SaleWindow(Context &context, QWidget *parent) : PartnerDocumentWindow(context, saleDocumentSetup(), parent)
{
    enableRunningAccount();
    enableLaterEntry(partnerMenu(), "N33", this, [this] { salesQuery(); });
    enableLaterEntry(partnerMenu(), "N34", this, [this] { returnQuery(); });
}

void SaleWindow::salesQuery()
{
    openDocumentQuery<SalesQueryWindow>(this, context(), Rights::xsgl_xsthcx_xs, partner()->name().trimmed());
    // A return started there used the shared lines; this sale's are read again.
    lines()->reload();
}

void SaleWindow::returnQuery()
{
    // Returns open through the return history here; the lending window opens a sales query
    // instead.
    openReturnHistory<CustomerReturnWindow>(this, context(), Rights::xsgl_xsthcx_th, partner()->name().trimmed());
    lines()->reload();
}

SaveResult SaleWindow::saveDocument(const SaveQuestions &questions)
{
    return SaleSave::save(context().db(), context().session(), Sale(entered()), questions);
}

void SaleWindow::checkHeader() { SaleSave::checkHeader(context().db(), Sale(entered())); }

ShortPayment SaleWindow::askShortPayment(Money difference)
{
    // The same difference sets up both the debt choice and the discount choice.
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
        // If reading the setting fails, closes stays false, so the window stays open and shows the
        // notice itself.
        closes = SaleSave::closesAfterSave(context().db());
    } catch (const EngineError &) {
    }
    if (!closes) {
        PopupNotice::show(this);
        return;
    }
    // The pop-up goes to the opener, since it would vanish with this window.
    PopupNotice::show(parentWidget());
    // The window closes only after the notice has been shown on the opener.
    close();
}

// F9 opens the modification of the current customer on the panel.
void SaleWindow::keyF9() { partner()->panel()->modifyPartner(); }

} // namespace lcjxc

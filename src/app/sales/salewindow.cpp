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
    s.titleName = "Label1";
    s.numberCaptionName = "Label6";
    s.partnerKind = PartnerKind::Customer;
    s.partner = {.caption = "Label2",
                 .field = "Edit2",
                 .listButton = "Button7",
                 .panel = {.panel = "Panel2",
                           .list = {.caption = "Label21", .search = "Edit7", .grid = "dxDBGrid1", .take = "Button9",
                                    .leave = "Button10", .add = "Button11", .modify = "Button12"}}};
    s.strip = {.strip = "Panel3", .caption = "Label17", .due = "Label14", .paid = "Label15", .open = "Label16",
               .details = "SpeedButton1"};
    s.header = {.number = "Label5", .warehouse = "Edit3", .warehouseList = "ComboBox2", .date = "Edit4",
                .datePicker = "DateTimePicker1"};
    s.warehouseCaption = {"Label3", QStringLiteral("出货仓库：")};
    s.dateCaption = {"Label4", QStringLiteral("销售日期：")};
    s.payment = {.payable = "dxCurrencyEdit1",
                 .paid = "dxCurrencyEdit2",
                 .chooser = {.chooser = "GroupBox2", .caption = "Label20", .accounts = "ComboBox1",
                             .close = "SpeedButton2", .ok = "Button13", .cancel = "Button14"}};
    s.accountCaption = QStringLiteral("同时请选择收款帐户");
    s.payableCaption = {"Label7", QStringLiteral("应付金额：")};
    s.paidCaption = {"Label8", QStringLiteral("实付金额：")};
    s.handlerCaption = {"Label9", QStringLiteral("经办人：")};
    s.handler = "Edit5";
    s.handlerList = "ComboBox3";
    s.referenceCaption = {"Label18", QStringLiteral("原始单号：")};
    s.reference = "Edit6";
    s.remarkCaption = {"Label10", QStringLiteral("备    注：")};
    s.remark = "Edit1";
    s.referenceField = SaleSave::fields().reference;
    s.remarkField = SaleSave::fields().remark;
    s.lineGrid = "DBGridEh1";
    s.amountField = QStringLiteral("zhje");
    s.lineLayout = GoodsItemDialog::Layout::SaleLine;
    s.pickButton = {"Button3", QStringLiteral("添加商品(F2)")};
    s.editButton = {"Button4", QStringLiteral("修改商品(F3)")};
    s.deleteButton = {"Button5", QStringLiteral("删除商品(F4)")};
    s.printButton = {"Button6", QStringLiteral("打印单据(F8)")};
    s.saveButton = {"Button1", QStringLiteral("确定(F5)")};
    s.leaveButton = {"Button2", QStringLiteral("退出(F6)")};
    s.printMenu = "PopupMenu3";
    s.partnerMenu = "PopupMenu1";
    s.gridMenu = "PopupMenu2";
    s.partnerDetails = QStringLiteral("客户详细信息");
    s.laterEntries = {{QStringLiteral("客户往来帐务"), QStringLiteral("客户往来帐务窗口尚未提供")},
                      {QStringLiteral("消费信息查询"), QStringLiteral("销售查询窗口尚未提供")},
                      {QStringLiteral("退货信息查询"), QStringLiteral("销售查询窗口尚未提供")}};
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

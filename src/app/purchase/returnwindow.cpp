#include "returnwindow.h"

#include "app/common/datagrid.h"
#include "app/common/messages.h"
#include "app/common/numberedit.h"
#include "app/common/rightscheck.h"
#include "app/common/shortcuts.h"
#include "app/common/windowparts.h"
#include "app/documents/documentlines.h"
#include "app/purchase/returnpicker.h"
#include "engine/documents/documentsave.h"
#include "engine/purchase/receiptsave.h"
#include "engine/purchase/returnfill.h"
#include "engine/purchase/returnsave.h"
#include "engine/shell/context.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

PurchaseDocumentSetup returnSetup()
{
    return {
        .kind = DocumentKind::PurchaseReturn,
        .numberKind = NumberKind::CT,
        .objectName = QStringLiteral("Fcgth"),
        .caption = QStringLiteral("采购退货"),
        .supplier = {.caption = "Label2",
                     .field = "Edit2",
                     .listButton = "Button7",
                     .panel = {.panel = "Panel2",
                               .list = {.caption = "Label10", .search = "Edit7", .grid = "dxDBGrid1", .take = "Button9",
                                        .leave = "Button10", .modify = "Button12"}}},
        .strip = {.strip = "Panel3", .caption = "Label17", .due = "Label14", .paid = "Label15", .open = "Label16",
                  .details = "SpeedButton1"},
        .header = {.number = "Label5", .warehouse = "Edit3", .warehouseList = "ComboBox2", .date = "Edit4",
                   .datePicker = "DateTimePicker1"},
        .payment = {.payable = "dxCurrencyEdit1",
                    .paid = "dxCurrencyEdit2",
                    .chooser = {.chooser = "GroupBox2", .caption = "Label20", .accounts = "ComboBox1",
                                .close = "SpeedButton2", .ok = "Button13", .cancel = "Button14"}},
        .chooserCaption = QStringLiteral("同时请选择收款帐户"),
        .handlerSection = QStringLiteral("cgth"),
        .handler = "Edit5",
        .handlerList = "ComboBox3",
        .remark = "Edit1",
        .remarkField = ReturnSave::remarkField(),
        .pickButton = "Button3",
        .editButton = "Button4",
        .deleteButton = "Button5",
        .printButton = "Button6",
        .saveButton = "Button1",
        .leaveButton = "Button2",
        .pickCaption = QStringLiteral("添加退货商品(F2)"),
        .menus = {.printMenu = "PopupMenu3", .print = "N10", .preview = "N11",
                  .supplierMenu = "PopupMenu1", .details = "N1", .account = "N2", .receipts = "N14", .returns = "N15",
                  .linesMenu = "PopupMenu2", .add = "N3", .edit = "N4", .remove = "N5", .printSub = "N6",
                  .printSubPrint = "N7", .printSubPreview = "N8", .supplierSub = "N9", .supplierSubDetails = "N12",
                  .supplierSubAccount = "N13"},
    };
}

} // namespace

PurchaseReturnWindow::PurchaseReturnWindow(Context &context, QWidget *parent)
    : PurchaseDocumentWindow(context, returnSetup(), parent)
{
    m_supplierButton = addPushButton(this, nullptr, "Button8", QStringLiteral("供货商信息"));
    m_supplierButton->hide();
    // The whole-receipt return goes through the purchase query, which comes
    // with its own window; until then the button stays disabled.
    m_wholeButton = addPushButton(this, nullptr, "Button11", QStringLiteral("整单退货(F7)"));
    m_wholeButton->setEnabled(false);
    m_lines->setItemLayout(GoodsItemDialog::Layout::PurchaseReturnLine);
    buildLayout();
    // F8 is always the print menu; F9 always changes the supplier chosen in
    // the search panel (after the right of other operations).
    addShortcut(this, Qt::Key_F8, [this] { showPrintMenu(); });
    connectKeys({{Qt::Key_F9, [this] { m_supplier->panel()->modifyPartner(); }}});
}

void PurchaseReturnWindow::buildLayout()
{
    layOut({.warehouse = QStringLiteral("退货仓库："), .date = QStringLiteral("退货日期："),
            .due = QStringLiteral("应退金额："), .paid = QStringLiteral("实退金额："), .warehouseName = "Label3",
            .dateName = "Label4", .dueName = "Label7", .paidName = "Label8", .handlerName = "Label9",
            .remarkName = "Label6", .numberName = "Label18"},
           {m_pickButton, m_editButton, m_deleteButton, m_printButton, m_wholeButton, m_supplierButton}, {});
}

Money PurchaseReturnWindow::due() const { return m_payment->payable(); }

Money PurchaseReturnWindow::refund() const { return m_payment->paid(); }

void PurchaseReturnWindow::renumbered()
{
    // A new date is not a change of the lines: the amounts stay as they are.
    m_lines->reload();
}

// --- Goods ------------------------------------------------------------------

void PurchaseReturnWindow::openPicker()
{
    if (!ensureRight(this, m_context, Rights::cggl_cgth))
        return;
    PurchaseReturnPicker picker(m_context, this);
    picker.setReturn(number(), supplierId());
    picker.exec();
    takePicked(picker);
}

void PurchaseReturnWindow::editLine()
{
    if (lineCount() == 0 || !ensureRight(this, m_context, Rights::cggl_cgth))
        return;
    PurchaseDocumentWindow::editLine();
}

bool PurchaseReturnWindow::fill(const std::function<ReturnFilled()> &fill)
{
    ReturnFilled filled;
    try {
        filled = fill();
    } catch (const ReturnFillRefused &e) {
        Messages::info(this, e.message(), e.title());
        if (e.message() == ReturnFill::EmptyFirst)
            m_save->setFocus(Qt::OtherFocusReason);
        return false;
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return false;
    }
    m_supplier->setPartner(filled.supplierId, filled.supplierName);
    m_header->warehouse()->setCurrent(filled.warehouseName, filled.warehouseId);
    if (!filled.handlerName.isEmpty())
        m_handler->setCurrent(filled.handlerName, filled.handlerId);
    m_ownLines += filled.lineIds;
    reloadLines();
    m_lines->setButtonsShown(lineCount() > 0);
    m_payment->setPayable(filled.due);
    m_payment->paidEdit()->setValue(filled.refund);
    m_payment->focusPaid();
    return true;
}

bool PurchaseReturnWindow::returnWholeReceipt(const QString &receiptNumber)
{
    return fill([&] {
        return ReturnFill::wholeReceipt(m_context.db(), m_context.session(), {number(), supplierId(), warehouseId()},
                                        receiptNumber);
    });
}

bool PurchaseReturnWindow::returnReceiptLine(qint64 receiptLineId)
{
    return fill([&] {
        return ReturnFill::receiptLine(m_context.db(), m_context.session(), {number(), supplierId(), warehouseId()},
                                       receiptLineId);
    });
}

// --- Save -------------------------------------------------------------------

PurchaseReturn PurchaseReturnWindow::returnShown() const
{
    PurchaseReturn r = shown<PurchaseReturn>();
    r.due = m_payment->payable();
    r.refund = m_payment->paid();
    return r;
}

PurchaseReturnWindow::SaveOutcome PurchaseReturnWindow::runSave(QWidget **field)
{
    if (!ensureRight(this, m_context, Rights::cggl_cgth))
        return SaveOutcome::Refused;
    ReturnSaveResult result;
    const bool refused = saveRefused(
        [&] {
            result = ReturnSave::save(m_context.db(), m_context.session(), returnShown(),
                                      [this] { return Messages::confirmSave(this, ReceiptSave::Confirmation); });
        },
        field);
    if (refused)
        return SaveOutcome::Refused;
    if (result.supplierId)
        m_supplier->setId(result.supplierId);
    if (result.outcome == ReturnSaveResult::Declined) {
        // Both amounts stay: a return filled from a receipt keeps its amount.
        m_payment->focusPaid();
        return SaveOutcome::BrokenOff;
    }
    resetAfterSave();
    return SaveOutcome::Saved;
}

} // namespace lcjxc

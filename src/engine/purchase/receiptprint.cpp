#include "receiptprint.h"

#include "engine/documents/documentprint.h"

namespace lcjxc::ReceiptPrint {

report::Report build(Database &db, const ProgramFolder &folder, const ReceiptPrintout &p)
{
    DocumentPrintout d;
    d.number = p.number;
    d.warehouseName = p.warehouseName;
    d.dateText = p.dateText;
    d.remark = p.remark;
    d.payable = p.payable;
    d.paid = p.paid;
    d.handlerName = p.handlerName;
    d.operatorName = p.operatorName;
    d.partnerName = p.supplierName;
    d.lineIds = p.lineIds;
    return DocumentPrint::build(db, folder, DocumentKind::PurchaseReceipt, TemplateName, d);
}

} // namespace lcjxc::ReceiptPrint

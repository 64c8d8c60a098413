#pragma once

#include "app/documents/partnerdocumentwindow.h"

#include <functional>

class QMenu;
class QObject;

namespace lcjxc {

// What the purchase receipt and the purchase return windows share on the
// document window: the supplier, the purchase handlers, the line list with
// its amount `zje`, the confirmation, the save button's text and the
// supplier menu's texts. Each window sets its kind, numbering, names and
// captions on top.
PartnerDocumentSetup purchaseDocumentSetup();

// The fields a purchase document's save struct (PurchaseReceipt,
// PurchaseReturn) shares with what the window shows: number, listed lines,
// supplier, warehouse, handler, date, remark and account. Each window adds
// its amounts.
template <typename Document>
Document purchaseDocument(const DocumentEntry &e)
{
    Document d;
    d.number = e.number;
    d.lineIds = e.lineIds;
    d.supplierName = e.partnerName;
    d.warehouseName = e.warehouseName;
    d.warehouseId = e.warehouseId;
    d.handlerName = e.handlerName;
    d.handlerId = e.handlerId;
    d.date = e.date;
    d.remark = e.remark;
    d.account = e.account;
    return d;
}

} // namespace lcjxc

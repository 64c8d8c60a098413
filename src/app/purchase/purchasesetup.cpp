#include "purchasesetup.h"

#include "engine/purchase/receiptsave.h"


namespace lcjxc {

PartnerDocumentSetup purchaseDocumentSetup()
{
    PartnerDocumentSetup s;
    s.counter = StaffCounter::Purchases;
    s.confirmation = ReceiptSave::Confirmation;
    s.partnerKind = PartnerKind::Supplier;
    s.amountField = QStringLiteral("zje");
    s.saveButton.text = QStringLiteral("保存(F5)");
    // The running account and the purchase and return queries come with
    // their own windows; until then their entries stay disabled.
    s.partnerDetails = QStringLiteral("供货商详细信息");
    s.laterEntries = {{.text = QStringLiteral("供货商往来帐务")},
                      {.text = QStringLiteral("进货信息查询")},
                      {.text = QStringLiteral("退货信息查询")}};
    s.partnerSubmenu = QStringLiteral("供货商信息");
    return s;
}

} // namespace lcjxc

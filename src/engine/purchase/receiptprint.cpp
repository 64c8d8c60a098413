/*
 * Builds the purchase receipt printout by handing the receipt kind and template name to
 * DocumentPrint::build.
 */
#include "receiptprint.h"

#include "engine/documents/documentprint.h"

namespace lcjxc::ReceiptPrint {

report::Report build(Database &db, const ProgramFolder &folder, const ReceiptPrintout &p)
{
    return DocumentPrint::build(db, folder, DocumentKind::PurchaseReceipt, TemplateName, p);
}

} // namespace lcjxc::ReceiptPrint

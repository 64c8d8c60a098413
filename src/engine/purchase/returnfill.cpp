#include "returnfill.h"

namespace lcjxc::ReturnFill {

namespace {

ReturnFilled fromFilled(const FilledReturn &f)
{
    ReturnFilled out;
    out.supplierId = f.partnerId;
    out.supplierName = f.partnerName;
    out.warehouseId = f.warehouseId;
    out.warehouseName = f.warehouseName;
    out.handlerId = f.handlerId;
    out.handlerName = f.handlerName;
    out.lineIds = f.lineIds;
    out.due = f.due;
    out.refund = f.refund;
    return out;
}

} // namespace

QString notAReceipt(const QString &number) { return DocumentReturnFill::notReturnable(number, QStringLiteral("CJ")); }

QString wholeReturnedBefore(const QString &number) { return DocumentReturnFill::wholeReturnedBefore(number); }

QString lineReturnedBefore(const QString &number) { return DocumentReturnFill::lineReturnedBefore(number); }

ReturnFilled wholeReceipt(Database &db, const Session &session, const ReturnTarget &target,
                          const QString &receiptNumber)
{
    return fromFilled(
        DocumentReturnFill::wholeDocument(db, session, DocumentKind::PurchaseReturn, target, receiptNumber));
}

ReturnFilled receiptLine(Database &db, const Session &session, const ReturnTarget &target, qint64 receiptLineId)
{
    return fromFilled(
        DocumentReturnFill::documentLine(db, session, DocumentKind::PurchaseReturn, target, receiptLineId));
}

} // namespace lcjxc::ReturnFill

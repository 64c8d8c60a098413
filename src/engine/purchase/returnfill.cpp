/*
 * Thin wrappers that fix the document kind to PurchaseReturn and the returnable prefix to "CJ",
 * then hand each call to DocumentReturnFill, which does the checks, the filling and the
 * transaction.
 */
#include "returnfill.h"

namespace lcjxc::ReturnFill {

// "CJ" is the only prefix these functions accept as a source document.
QString notAReceipt(const QString &number) { return DocumentReturnFill::notReturnable(number, QStringLiteral("CJ")); }

QString wholeReturnedBefore(const QString &number) { return DocumentReturnFill::wholeReturnedBefore(number); }

QString lineReturnedBefore(const QString &number) { return DocumentReturnFill::lineReturnedBefore(number); }

FilledReturn wholeReceipt(Database &db, const Session &session, const ReturnTarget &target,
                          const QString &receiptNumber)
{
    return DocumentReturnFill::wholeDocument(db, session, DocumentKind::PurchaseReturn, target, receiptNumber);
}

FilledReturn receiptLine(Database &db, const Session &session, const ReturnTarget &target, qint64 receiptLineId)
{
    return DocumentReturnFill::documentLine(db, session, DocumentKind::PurchaseReturn, target, receiptLineId);
}

} // namespace lcjxc::ReturnFill

/*
 * Saves a return of lent goods. The handler and remark are checked, the typed quantity is parsed
 * and checked against the quantity shown as still out, and the operator is asked to confirm. Then
 * one transaction takes the HH number, records the return through the ledger and writes the log.
 * An empty quantity saves nothing and hands back the outstanding quantity for the window to fill
 * in. A too-much refusal from the ledger is reported as the same quantity input error a typed
 * excess gets.
 */
#include "lendingreturnsave.h"

#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/documents/documentsave.h"
#include "engine/documents/operationlog.h"
#include "engine/sales/lendingledger.h"
#include "engine/sales/lendingsettlement.h"
#include "engine/session/session.h"

namespace lcjxc::LendingReturnSave {

namespace {

// The quantity typed, parsed before it is compared; nothing for an empty
// field.
std::optional<Quantity> typedQuantity(const LendingReturn &entry)
{
    // The checks run in a fixed order: format, zero, negative, excess. With 5 shown as still out,
    // "abc" gives BadQuantity, "0" gives ZeroQuantity, "-1" gives NegativeQuantity and "6" gives
    // TooMuch.
    const QString text = entry.quantityText.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const std::optional<Quantity> q = Money::parse(text);
    if (!q)
        throw DocumentInputError(BadQuantity, DocumentField::Quantity);
    if (q->isZero())
        throw DocumentInputError(ZeroQuantity, DocumentField::Quantity);
    if (q->isNegative())
        throw DocumentInputError(NegativeQuantity, DocumentField::Quantity);
    // This compares with the quantity the window showed, which may be stale; the ledger checks
    // again under its lock.
    if (*q > entry.shownOutstanding)
        throw DocumentInputError(TooMuch, DocumentField::Quantity);
    return q;
}

} // namespace

const TextField &remarkField()
{
    static const TextField f{QStringLiteral("备注"), {QStringLiteral("jhgl.bz")}};
    return f;
}

LendingReturnResult save(Database &db, const Session &session, const LendingReturn &entry,
                         const std::function<bool()> &confirm)
{
    LendingReturnResult result;
    LendingSettlements::checkHandlerAndRemark(entry.handlerName, entry.remark, remarkField());
    const std::optional<Quantity> quantity = typedQuantity(entry);
    // Nothing is written in this case. The outcome tells the window to show the outstanding
    // quantity.
    if (!quantity) {
        result.outcome = LendingReturnResult::QuantityFilled;
        result.quantity = entry.shownOutstanding;
        return result;
    }
    // With no callback, the save goes ahead without asking. A No answer returns the default
    // outcome, Declined.
    if (confirm && !confirm())
        return result;

    // This is set inside the transaction, so the outer handler can tell a too-much refusal from
    // any other failure.
    bool overReturn = false;
    try {
        DocumentSave::run(db, [&] {
            Transaction tx(db);
            // The number is taken inside the transaction, so its prefix stays held until commit or
            // rollback.
            const QString number = LendingSettlements::takeReturnNumber(db, entry.date, session.czyCode);
            try {
                LendingLedger(db).recordReturn(
                    {entry.lineId, number, entry.date, int(entry.handlerId), entry.remark, session.czyName}, *quantity);
            } catch (const EngineError &e) {
                // Lowered meanwhile on another workstation.
                overReturn = e.message() == TooMuch;
                throw;
            }
            // The log is written only after the ledger accepted the return. Both commit together.
            OperationLog::write(db, session.czyName, QStringLiteral("增加还货单%1,共1种商品").arg(number));
            tx.commit();
            result.number = number;
        });
    } catch (const EngineError &) {
        if (overReturn)
            throw DocumentInputError(TooMuch, DocumentField::Quantity);
        throw;
    }
    // The outcome and quantity are set only once the run returned without an exception.
    result.outcome = LendingReturnResult::Saved;
    result.quantity = *quantity;
    return result;
}

} // namespace lcjxc::LendingReturnSave

/*
 * Saves a new lending document. check() reuses the sale's header checks and then requires lines
 * and a remark that fits; save() runs these checks with statement reuse and asks only the
 * confirmation. writeOnce() then, in one transaction, takes the number and its lines, resolves the
 * names, completes the lines through the ledger and logs the save. A line taken by another window
 * turns into the general save failure.
 */
#include "lendingsave.h"

#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/documents/operationlog.h"
#include "engine/sales/lendingledger.h"
#include "engine/sales/salesave.h"
#include "engine/session/session.h"

namespace lcjxc::LendingSave {

namespace {

// The number is taken first, because it yields the locked lines the ledger completes. Any
// exception before commit leaves the transaction uncommitted.
QString writeOnce(Database &db, const Session &session, const DocumentEntry &lending, qint64 customerId)
{
    Transaction tx(db);
    const DocumentSave::TakenNumber taken = DocumentSave::takeNumber(db, DocumentKind::Lending, session, lending.number,
                                                                     lending.date, lending.lineIds);
    // A warehouse or handler deleted since the window chose it fails the save.
    DocumentSave::names(db, DocumentKind::Lending, customerId, lending.handlerId, lending.warehouseId);
    // The handler id is narrowed to int for the ledger's party.
    const LendingParty party{customerId, lending.warehouseId, int(lending.handlerId), lending.remark};
    LendingLedger(db).completeLending(taken.number, lending.date, taken.lines, party);
    OperationLog::write(db, session.czyName,
                        QStringLiteral("增加借货单%1,共%2种商品").arg(taken.number).arg(taken.lines.size()));
    tx.commit();
    return taken.number;
}

} // namespace

const TextField &remarkField()
{
    static const TextField f{QStringLiteral("备注"), {QStringLiteral("jhgl.bz")}};
    return f;
}

qint64 checkHeader(Database &db, const DocumentEntry &lending)
{
    // The lending is viewed as a Sale, so the customer, warehouse and handler checks and texts are
    // the sale's.
    return SaleSave::checkHeader(db, Sale(lending));
}

qint64 check(Database &db, const DocumentEntry &lending)
{
    const qint64 customerId = checkHeader(db, lending);
    // A document without lines is reported on the Partner field.
    if (lending.lineIds.isEmpty())
        throw DocumentInputError(SaleSave::NoLines, DocumentField::Partner);
    if (remarkField().tooLong(lending.remark))
        throw DocumentInputError(remarkField().tooLongMessage(), DocumentField::Remark);
    return customerId;
}

SaveResult save(Database &db, const Session &session, const DocumentEntry &lending, const SaveQuestions &questions)
{
    qint64 customerId = 0;
    {
        // Statement reuse lasts only for the checks.
        Database::StatementReuse reuse(db);
        customerId = check(db, lending);
    }
    // Only the confirmation: a lending has no amount to pay.
    SaveResult result = DocumentSave::ask({{}, questions.confirm}, Money(), Money());
    result.partnerId = customerId;
    // The partner id is filled in even when the save was declined.
    if (result.outcome != SaveResult::Saved)
        return result;
    try {
        DocumentSave::run(db, [&] { result.number = writeOnce(db, session, lending, customerId); });
    } catch (const LinesTakenError &e) {
        // A listed line saved or deleted by another window: the save fails
        // as a whole, the window lists its lines again.
        throw EngineError(DocumentSave::SaveFailed, e.detail());
    }
    return result;
}

} // namespace lcjxc::LendingSave

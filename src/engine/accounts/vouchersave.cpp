/*
 * Saves a supplier payment or customer receipt voucher. save() checks the entry, asks for
 * confirmation and checks the remark length, then runs writeOnce through DocumentSave::run. Inside
 * one Transaction committed at the end, writeOnce holds the number prefix, takes the number and
 * finds the partner by name. It then writes the voucher and a log line, and records a cash journal
 * row when the amount is nonzero. recordRemark and logText add the settled document's number to
 * their text when there is one.
 */
#include "vouchersave.h"

#include "engine/accounts/cashjournal.h"
#include "engine/accounts/payments.h"
#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/documents/numbering.h"
#include "engine/documents/operationlog.h"
#include "engine/errors.h"
#include "engine/session/session.h"

#include <QSqlQuery>

namespace lcjxc::VoucherSave {

namespace {

QString amountText(Money amount) { return amount.toString(2); }

// A settled document of only spaces counts as on account.
bool settles(const VoucherEntry &entry) { return !entry.settledDoc.trimmed().isEmpty(); }

NumberKind numberKind(PartnerKind kind) { return kind == PartnerKind::Supplier ? NumberKind::GF : NumberKind::KF; }

QString logText(PartnerKind kind, const VoucherEntry &entry, const QString &number)
{
    // Settling vouchers log the settled document and amount; vouchers on account log their own
    // number.
    if (settles(entry))
        return QStringLiteral("为单据") + entry.settledDoc.trimmed() + QStringLiteral("付款") + amountText(entry.amount)
            + QStringLiteral("元");
    return (kind == PartnerKind::Supplier ? QStringLiteral("供货商付款单") : QStringLiteral("客户付款单")) + number
        + QStringLiteral("付款金额:") + amountText(entry.amount) + QStringLiteral("元");
}

// One run of the save's transaction. Returns the number saved under.
QString writeOnce(Database &db, const Session &session, PartnerKind kind, const VoucherEntry &entry)
{
    const bool supplier = kind == PartnerKind::Supplier;
    // Everything below runs in this transaction and is committed only as the last step.
    Transaction tx(db);
    // The prefix comes from the entry's date and the operator's code, the same inputs number()
    // uses, and is held before the number is taken.
    DocumentNumbering::holdPrefix(db, DocumentNumbering::prefix(numberKind(kind), entry.date, session.czyCode));
    // The number shown in the entry is not used; a fresh one is taken here.
    const QString number = VoucherSave::number(db, kind, entry.date, session);
    const QVariant partner = db.scalar(supplier ? QStringLiteral("SELECT id FROM ghsxx WHERE ghsmc = ?")
                                                : QStringLiteral("SELECT id FROM khxx WHERE khmc = ?"),
                                       {entry.partnerName.trimmed()});
    // No partner with the trimmed name leaves an invalid or null value, and the save fails with
    // SaveFailed.
    if (!partner.isValid() || partner.isNull())
        throw EngineError(DocumentSave::SaveFailed, QStringLiteral("no partner %1").arg(entry.partnerName));

    Payments::Voucher voucher;
    voucher.number = number;
    voucher.partnerId = partner.toLongLong();
    voucher.date = entry.date;
    voucher.method = entry.method;
    voucher.amount = entry.amount;
    voucher.handlerId = entry.handlerId;
    // The record gets the remark extended and cut by recordRemark, while the journal row below
    // keeps the remark as typed.
    voucher.remark = recordRemark(kind, entry);
    voucher.operatorName = session.czyName;
    voucher.settledDoc = entry.settledDoc.trimmed();
    Payments::writeVoucher(db, kind, voucher);
    OperationLog::write(db, session.czyName, logText(kind, entry, number));

    // A zero amount writes the voucher and log but no cash journal row.
    if (!entry.amount.isZero()) {
        CashJournal::Entry cash;
        cash.date = entry.date.toString(QStringLiteral("yyyy-MM-dd"));
        cash.docId = number;
        cash.kind = supplier ? CashJournal::Kind::SupplierPayment : CashJournal::Kind::CustomerReceipt;
        cash.amount = CashJournal::signedAmount(cash.kind, entry.amount);
        cash.handler = entry.handlerName;
        cash.partner = entry.partnerName.trimmed();
        // With the account function off, the typed account is ignored and the cash account is
        // used.
        cash.account = CashJournal::switchedOn(db) ? entry.account.trimmed() : CashJournal::CashAccount;
        cash.remark = entry.remark;
        CashJournal::record(db, cash);
    }
    tx.commit();
    return number;
}

} // namespace

const TextField &remarkField(PartnerKind kind)
{
    // Static, so the returned reference stays valid after the call.
    static const TextField supplier{QStringLiteral("附加说明"), {QStringLiteral("ghsfk.bz"), QStringLiteral("xjyh.bz")}};
    static const TextField customer{QStringLiteral("附加说明"), {QStringLiteral("khfk.bz"), QStringLiteral("xjyh.bz")}};
    return kind == PartnerKind::Supplier ? supplier : customer;
}

QList<Handler> handlers(Database &db)
{
    QList<Handler> staff;
    // The system handler is excluded by id; the rest are ordered by id.
    QSqlQuery q = db.exec(QStringLiteral("SELECT id, ygmc FROM ygxx WHERE id <> ? ORDER BY id"), {Payments::SystemHandler});
    while (q.next())
        staff.append({q.value(0).toLongLong(), q.value(1).toString()});
    return staff;
}

QString number(Database &db, PartnerKind kind, const QDate &date, const Session &session)
{
    return Payments::nextNumber(db, kind, date, session.czyCode);
}

void check(const VoucherEntry &entry)
{
    // The method is checked first, so an entry missing both reports the method.
    if (entry.method.trimmed().isEmpty())
        throw DocumentInputError(NoMethod, DocumentField::Paid);
    if (entry.handlerName.trimmed().isEmpty())
        throw DocumentInputError(NoHandler, DocumentField::Handler);
}

QString recordRemark(PartnerKind kind, const VoucherEntry &entry)
{
    if (!settles(entry))
        return entry.remark;
    const QString joined = entry.remark
        + (kind == PartnerKind::Supplier ? QStringLiteral(" 为采购单") : QStringLiteral(" 为销售单"))
        + entry.settledDoc.trimmed() + QStringLiteral("付款") + amountText(entry.amount) + QStringLiteral("元");
    // The record's remark takes what its column takes (the journal row keeps
    // the remark as typed).
    return joined.left(TextField{{}, {Payments::table(kind) + QStringLiteral(".bz")}}.maxLength());
}

SaveResult save(Database &db, const Session &session, PartnerKind kind, const VoucherEntry &entry,
                const SaveQuestions &questions)
{
    check(entry);
    SaveResult result;
    result.paid = entry.amount;
    // A null confirm callback skips the question.
    if (questions.confirm && !questions.confirm()) {
        result.outcome = SaveResult::Declined;
        return result;
    }
    // Only the remark as typed is checked here; the longer settling text is cut by recordRemark
    // instead.
    if (remarkField(kind).tooLong(entry.remark))
        throw DocumentInputError(remarkField(kind).tooLongMessage(), DocumentField::Remark);
    // The lambda stores the number writeOnce returns in the result.
    DocumentSave::run(db, [&] { result.number = writeOnce(db, session, kind, entry); });
    result.outcome = SaveResult::Saved;
    return result;
}

} // namespace lcjxc::VoucherSave

/*
 * Checks and saves a customer return. Rights, header, lines, refund sign and remark length are
 * checked before any write. An optional confirm callback may then decline the save. Otherwise
 * DocumentSave::run executes writeOnce, which works inside one transaction. It counts the handler,
 * takes the number and stock lines, and writes the xsthd header. It then updates the customer
 * balance and posts the lines, return figures and cash through SalePosting before committing.
 */
#include "customerreturnsave.h"

#include "engine/accounts/partnerbalances.h"
#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/documents/operationlog.h"
#include "engine/sales/saleposting.h"
#include "engine/session/rights.h"
#include "engine/session/session.h"

namespace lcjxc::CustomerReturnSave {

namespace {

// One run of the save's transaction. Returns the number saved under.
QString writeOnce(Database &db, const Session &session, const CustomerReturn &ret, qint64 customerId)
{
    Transaction tx(db);
    // The staff counter first: it leads the save's lock order.
    DocumentSave::countHandler(db, StaffCounter::Sales, ret.handlerId);
    const DocumentSave::TakenNumber taken =
        DocumentSave::takeNumber(db, DocumentKind::CustomerReturn, session, ret.number, ret.date, ret.lineIds,
                                 {ret.warehouseId});
    const QString &number = taken.number;
    const DocumentSave::Names names =
        DocumentSave::names(db, DocumentKind::CustomerReturn, customerId, ret.handlerId, ret.warehouseId);

    // The payable and paid amounts are stored negated on the return header; a refund of 30 is
    // written as -30.
    db.exec(QStringLiteral("INSERT INTO xsthd (id, kh, ck, xsrq, yfje, sfje, jbr, bz, czy) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {number, customerId, ret.warehouseId, ret.date.toString(QStringLiteral("yyyy-MM-dd")), -ret.payable,
             -ret.paid, ret.handlerId, ret.remark, session.czyName});
    // The balance update is given the unnegated figures.
    PartnerBalances::customerReturn(db, customerId, ret.payable, ret.paid);

    SalePosting posting(db, session.czyName, number, ret.date, ret.warehouseId,
                        {names.partner, names.handler, names.warehouse}, SalePosting::Direction::Return);
    posting.postLines(taken.lines, taken.stock);
    // The log text needs the line count that postLines has just produced, so it must follow the
    // posting.
    OperationLog::write(db, session.czyName,
                        QStringLiteral("增加顾客退货单%1,共%2种商品").arg(number).arg(posting.lineCount()));
    posting.recordReturnFigures();
    posting.recordCash(ret.paid, ret.account, ret.remark);
    tx.commit();
    return number;
}

} // namespace

const TextField &remarkField()
{
    static const TextField f{QStringLiteral("备注"), {QStringLiteral("xsthd.bz"), QStringLiteral("xjyh.bz")}};
    return f;
}

qint64 checkHeader(Database &db, const CustomerReturn &ret) { return SaleSave::checkHeader(db, ret); }

bool onlyGoodsSold(Database &db) { return db.scalar(QStringLiteral("SELECT xt FROM xtcs")).toBool(); }

qint64 check(Database &db, const Session &session, const CustomerReturn &ret)
{
    if (!Rights::allows(session, Rights::xsgl_gkth))
        throw EngineError(Rights::xsgl_gkth.refusal.toString());
    const qint64 customerId = checkHeader(db, ret);
    if (ret.lineIds.isEmpty())
        throw DocumentInputError(SaleSave::NoLines, DocumentField::Partner);
    // A negative refund is refused unless the payable is negative too. Paid -5 with payable 20
    // fails, while paid -5 with payable -20 passes.
    if (ret.paid.isNegative() && !ret.payable.isNegative())
        throw DocumentInputError(NegativeRefund, DocumentField::Paid);
    if (remarkField().tooLong(ret.remark))
        throw DocumentInputError(remarkField().tooLongMessage(), DocumentField::Remark);
    return customerId;
}

SaveResult save(Database &db, const Session &session, const CustomerReturn &ret, const std::function<bool()> &confirm)
{
    SaveResult result;
    {
        // The checks run under a StatementReuse scope that ends before the confirmation is asked.
        Database::StatementReuse reuse(db);
        result.partnerId = check(db, session, ret);
    }
    result.payable = ret.payable;
    result.paid = ret.paid;
    // A null confirm saves without asking. A false answer returns Declined with the partner and
    // amounts set but no number.
    if (confirm && !confirm()) {
        result.outcome = SaveResult::Declined;
        return result;
    }
    DocumentSave::run(db, [&] { result.number = writeOnce(db, session, ret, result.partnerId); });
    result.outcome = SaveResult::Saved;
    return result;
}

} // namespace lcjxc::CustomerReturnSave

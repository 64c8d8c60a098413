/*
 * Checks and saves a sale from the sale window. save runs check() under statement reuse, lets
 * DocumentSave::ask settle the difference questions and, once the outcome is Saved, calls write.
 * write runs writeOnce through DocumentSave::run. writeOnce does everything in one transaction: it
 * counts the handler, takes the number and the locked lines and stock rows, inserts the header and
 * moves the customer balance. It then posts the lines, logs and books figures and cash, and
 * commits. insertHeader and logSaved are shared with the other roads that save a sale.
 */
#include "salesave.h"

#include "engine/accounts/partnerbalances.h"
#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/documents/numbering.h"
#include "engine/documents/operationlog.h"
#include "engine/sales/saleposting.h"
#include "engine/session/session.h"

namespace lcjxc::SaleSave {

namespace {

// A hidden reference field gives an empty reference, so it is neither checked nor saved.
QString referenceOf(const Sale &sale) { return sale.referenceShown ? sale.reference.trimmed() : QString(); }

QString writeOnce(Database &db, const Session &session, const Sale &sale, qint64 customerId, Money payable,
                  Money discount)
{
    // Nothing is committed unless commit() at the end is reached.
    Transaction tx(db);
    // The staff counter first: it leads the save's lock order.
    DocumentSave::countHandler(db, StaffCounter::Sales, sale.handlerId);
    // The taken number comes back with its lines and their already locked stock rows, which
    // postLines reuses instead of locking again.
    const DocumentSave::TakenNumber taken =
        DocumentSave::takeNumber(db, DocumentKind::Sale, session, sale.number, sale.date, sale.lineIds,
                                 {sale.warehouseId});
    const QString &number = taken.number;
    const DocumentSave::Names names =
        DocumentSave::names(db, DocumentKind::Sale, customerId, sale.handlerId, sale.warehouseId);

    // Payable and discount are as the difference dialog settled them; received is the amount
    // typed.
    insertHeader(db, {.number = number,
                      .customerId = customerId,
                      .warehouseId = sale.warehouseId,
                      .date = sale.date,
                      .payable = payable,
                      .received = sale.paid,
                      .handlerId = sale.handlerId,
                      .remark = sale.remark,
                      .operatorName = session.czyName,
                      .reference = referenceOf(sale),
                      .discount = discount});
    PartnerBalances::sale(db, customerId, payable, sale.paid);

    SalePosting posting(db, session.czyName, number, sale.date, sale.warehouseId,
                        {names.partner, names.handler, names.warehouse});
    posting.postLines(taken.lines, taken.stock);
    // Logged after posting, since the line count comes from the posting.
    logSaved(db, session.czyName, number, posting.lineCount());
    posting.recordFigures(payable, discount);
    // Default ZeroCash::Skipped: a sale paid 0 leaves no cash row.
    posting.recordCash(sale.paid, sale.account, sale.remark);
    tx.commit();
    return number;
}

} // namespace

const Fields &fields()
{
    // Each typed field names the columns it is saved to; the length checks in check() use these.
    static const Fields f{{QStringLiteral("原始单号"), {QStringLiteral("lsxsd.bid")}},
                          {QStringLiteral("备注"), {QStringLiteral("lsxsd.bz"), QStringLiteral("xjyh.bz")}}};
    return f;
}

void insertHeader(Database &db, const Header &h)
{
    // The values follow the column list one for one; the date is stored as yyyy-MM-dd text.
    db.exec(QStringLiteral("INSERT INTO lsxsd (id, kh, ck, xsrq, yfje, sfje, jbr, bz, czy, bid, yhje) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {h.number, h.customerId, h.warehouseId, h.date.toString(QStringLiteral("yyyy-MM-dd")), h.payable,
             h.received, h.handlerId, h.remark, h.operatorName, h.reference, h.discount});
}

void logSaved(Database &db, const QString &operatorName, const QString &number, int lines)
{
    OperationLog::write(db, operatorName, QStringLiteral("增加销售单%1,共%2种商品").arg(number).arg(lines));
}

qint64 checkHeader(Database &db, const Sale &sale)
{
    const QString customer = sale.partnerName.trimmed();
    if (customer.isEmpty())
        throw DocumentInputError(NoCustomer, DocumentField::Partner);
    if (sale.warehouseName.trimmed().isEmpty())
        throw DocumentInputError(NoWarehouse, DocumentField::Warehouse);
    if (sale.handlerName.trimmed().isEmpty())
        throw DocumentInputError(NoHandler, DocumentField::Handler);
    return customerNamed(db, customer);
}

qint64 customerNamed(Database &db, const QString &name)
{
    const QVariant id = db.scalar(QStringLiteral("SELECT id FROM khxx WHERE khmc = ?"), {name.trimmed()});
    // An invalid value means no row matched; a null one means the row has no id; both refuse the
    // name.
    if (!id.isValid() || id.isNull())
        throw DocumentInputError(UnknownCustomer, DocumentField::Partner);
    return id.toLongLong();
}

qint64 check(Database &db, const Sale &sale)
{
    const qint64 customerId = checkHeader(db, sale);
    // An empty sale's message focuses the customer field.
    if (sale.lineIds.isEmpty())
        throw DocumentInputError(NoLines, DocumentField::Partner);
    // A negative paid amount passes only with a negative amount due: due −5 and paid −5 pass, due
    // 10 and paid −1 are refused.
    if (sale.paid.isNegative() && !sale.payable.isNegative())
        throw DocumentInputError(NegativePaid, DocumentField::Paid);
    // Compared untrimmed and exactly with the held-sale mark.
    if (sale.remark == DocumentKinds::HeldSaleMark)
        throw DocumentInputError(HeldRemark, DocumentField::Remark);
    if (DocumentNumbering::hasLendingForm(referenceOf(sale)))
        throw DocumentInputError(LendingReference, DocumentField::Reference);
    if (fields().reference.tooLong(referenceOf(sale)))
        throw DocumentInputError(fields().reference.tooLongMessage(), DocumentField::Reference);
    if (fields().remark.tooLong(sale.remark))
        throw DocumentInputError(fields().remark.tooLongMessage(), DocumentField::Remark);
    return customerId;
}

QString debtChoice(Money difference)
{
    return QStringLiteral("该单据客户欠款%1元").arg(difference.toPlain());
}

QString discountChoice(Money difference)
{
    return QStringLiteral("该单据对客户优惠%1元").arg(difference.toPlain());
}

bool closesAfterSave(Database &db) { return db.scalar(QStringLiteral("SELECT shtc FROM xtcs")).toBool(); }

SaveResult save(Database &db, const Session &session, const Sale &sale, const SaveQuestions &questions)
{
    qint64 customerId = 0;
    {
        // Statement reuse covers only the checks and ends before the questions.
        Database::StatementReuse reuse(db);
        customerId = check(db, sale);
    }
    // The partner id is returned even when the operator declines, so the caller has it either way.
    SaveResult result = DocumentSave::ask(questions, sale.payable, sale.paid);
    result.partnerId = customerId;
    if (result.outcome != SaveResult::Saved)
        return result;
    // Writes the payable and discount the questions settled, not the sale's own payable.
    result.number = write(db, session, sale, customerId, result.payable, result.discount);
    return result;
}

QString write(Database &db, const Session &session, const Sale &sale, qint64 customerId, Money payable,
              Money discount)
{
    QString number;
    // DocumentSave::run wraps the transaction; the number is known only once writeOnce returns
    // inside it.
    DocumentSave::run(db, [&] { number = writeOnce(db, session, sale, customerId, payable, discount); });
    return number;
}

} // namespace lcjxc::SaleSave

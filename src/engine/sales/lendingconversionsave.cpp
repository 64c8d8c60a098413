/*
 * Saves a lending converted to a sale: save() checks the handler, remark and amount paid, asks for
 * confirmation, and hands writeOnce() to DocumentSave::run. writeOnce() does all its writing
 * inside one Transaction. It takes the staff counter, then the sale and HH numbers, and records
 * the conversion on the lending ledger. It then inserts the single sale line and locks its goods
 * row, and writes the header, the customer balance and the reference price. Finally it posts
 * stock, journals, log, statistics and cash through SalePosting and commits. The quantity sold is
 * the ledger line's quantity as locked, which recordConversion has already matched against the one
 * shown.
 */
#include "lendingconversionsave.h"

#include "engine/accounts/partnerbalances.h"
#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/documents/documentsave.h"
#include "engine/documents/numbering.h"
#include "engine/documents/operationlog.h"
#include "engine/documents/pendinglines.h"
#include "engine/sales/lendingledger.h"
#include "engine/sales/lendingsettlement.h"
#include "engine/sales/saleposting.h"
#include "engine/sales/salesave.h"
#include "engine/session/session.h"

namespace lcjxc::LendingConversionSave {

namespace {

// The sale number of the date, taken inside the transaction; this
// operator's lines pending under it move on to the number after it.
QString takeSaleNumber(Database &db, const Session &session, const QDate &date)
{
    // The prefix is held before next() reads its sequence, so the number is taken under that hold.
    const QString prefix = DocumentNumbering::prefix(NumberKind::XS, date, session.czyCode);
    DocumentNumbering::holdPrefix(db, prefix);
    const QString number = DocumentNumbering::next(db, NumberKind::XS, date, session.czyCode);
    // Lines this operator left pending under the number the sale now takes would otherwise be
    // saved with it; they are moved to the number after it instead.
    PendingLines pending(db, DocumentKind::Sale, session.czyName);
    QList<qint64> left;
    for (const PendingLine &l : pending.lines(number))
        left << l.id;
    if (!left.isEmpty())
        pending.rekey(left, number, DocumentNumbering::after(prefix, number));
    return number;
}

// Everything is written inside one Transaction. Any exception before commit() leaves nothing
// written, and `result.saved` stays false until the commit succeeds.
LendingConversionResult writeOnce(Database &db, const Session &session, const LendingConversion &c)
{
    Transaction tx(db);
    // The staff counter first: it leads the lock order of every sale.
    DocumentSave::countHandler(db, StaffCounter::Sales, c.handlerId);
    LendingConversionResult result;
    result.saleNumber = takeSaleNumber(db, session, c.date);
    result.returnNumber = LendingSettlements::takeReturnNumber(db, c.date, session.czyCode);

    // recordConversion locks the lending line and throws unless its quantity still out equals
    // `c.quantity`. It returns the line as it was before lowering it, so `line.outstanding` is the
    // quantity sold.
    const LendingLine line = LendingLedger(db).recordConversion(
        {c.lineId, result.returnNumber, c.date, int(c.handlerId), c.remark, session.czyName}, c.price, c.quantity);
    const Quantity q = line.outstanding;
    // For example, q 1.5 at price 3.333 gives 4.9995, which rounds to a due of 5.00.
    const Money due = amountDue(q, c.price);
    const DocumentSave::Names names =
        DocumentSave::names(db, DocumentKind::Sale, line.customer, c.handlerId, line.warehouse);

    // The one sale line goes in as a pending line under the sale number, with both zhje and zje
    // set to the amount due, so that lockListed can take it like any listed line.
    const qint64 saleLine = db.insert(QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zhje, dzl, czy, zje) "
                                                     "VALUES (?, ?, ?, ?, ?, 1, ?, ?)"),
                                      {result.saleNumber, line.goodsId, c.price, q, due, session.czyName, due});
    // The goods row locked and read as a sale save reads its lines.
    const QList<LineWithGoods> lines =
        PendingLines(db, DocumentKind::Sale, session.czyName).lockListed(result.saleNumber, {saleLine});
    // Anything but exactly one locked line is treated as the goods being gone; the DbError then
    // undoes the whole transaction.
    if (lines.size() != 1)
        throw DbError(QStringLiteral("the goods %1 no longer exists").arg(line.goodsId));

    // The lending number becomes the header's reference, which is what undoConversion relies on
    // when the sale is deleted.
    SaleSave::insertHeader(db, {.number = result.saleNumber,
                                .customerId = line.customer,
                                .warehouseId = line.warehouse,
                                .date = c.date,
                                .payable = due,
                                .received = c.paid,
                                .handlerId = c.handlerId,
                                .remark = c.remark + SaleRemark,
                                .operatorName = session.czyName,
                                .reference = line.number});
    PartnerBalances::sale(db, line.customer, due, c.paid);
    // The EXISTS makes this a no-op unless `xtcs.xsdj` is 1; only then does the goods' reference
    // sale price become the conversion price.
    db.exec(QStringLiteral("UPDATE spxx SET sj = ? WHERE id = ? AND EXISTS (SELECT 1 FROM xtcs WHERE xsdj = 1)"),
            {c.price, line.goodsId});

    SalePosting posting(db, session.czyName, result.saleNumber, c.date, line.warehouse,
                        {names.partner, names.handler, names.warehouse});
    // BeforeSale: the goods already left the warehouse with the lending, so the stock row records
    // the sale without dropping its quantity a second time.
    posting.postLines(lines, SalePosting::Leaving::BeforeSale);
    OperationLog::write(db, session.czyName,
                        QStringLiteral("增加还货单（借货转销售）%1,共1种商品").arg(result.saleNumber));
    posting.recordFigures(due, Money());
    // The amount paid goes to the cash journal under the chosen account, with the typed remark.
    posting.recordCash(c.paid, c.account, c.remark);
    tx.commit();
    result.saved = true;
    return result;
}

} // namespace

const TextField &remarkField()
{
    static const TextField f{QStringLiteral("备注"),
                             {QStringLiteral("lsxsd.bz"), QStringLiteral("jhgl.bz"), QStringLiteral("xjyh.bz")}};
    return f;
}

// The product is rounded to two decimals; for example, q 2 at price 1.255 gives 2.51.
Money amountDue(Quantity quantity, Money price) { return (quantity * price).rounded(2); }

LendingConversionResult save(Database &db, const Session &session, const LendingConversion &entry,
                             const std::function<bool()> &confirm)
{
    // Both suffixes are as long: the typed remark takes the rest of the
    // narrowest column.
    LendingSettlements::checkHandlerAndRemark(entry.handlerName, entry.remark, remarkField(), SaleRemark);
    const Money due = amountDue(entry.quantity, entry.price);
    // A negative payment is refused only while the due is not negative. For example, price −1 × q
    // 2 gives a due of −2, and a paid amount of −2 then passes.
    if (entry.paid.isNegative() && !due.isNegative())
        throw DocumentInputError(NegativePaid, DocumentField::Paid);
    // A null `confirm` saves without asking. A No answer returns a default result, with `saved`
    // false and nothing written.
    if (confirm && !confirm())
        return {};
    LendingConversionResult result;
    DocumentSave::run(db, [&] { result = writeOnce(db, session, entry); });
    return result;
}

} // namespace lcjxc::LendingConversionSave

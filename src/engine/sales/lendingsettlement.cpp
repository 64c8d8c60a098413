/*
 * Helpers shared by the return and conversion windows. line() reads the ledger line, then fetches
 * the customer, goods and warehouse names and the sale price in one query. goodsStillOut() sums
 * each goods' lending quantities for a customer. checkHandlerAndRemark() validates the input.
 * takeReturnNumber() must run inside a save's transaction: it holds the HH prefix and then draws
 * the next number.
 */
#include "lendingsettlement.h"

#include "engine/db/database.h"
#include "engine/documents/numbering.h"

namespace lcjxc::LendingSettlements {

std::optional<LendingLineView> line(Database &db, qint64 lineId)
{
    const std::optional<LendingLine> found = LendingLedger(db).line(lineId);
    if (!found)
        return std::nullopt;
    LendingLineView view;
    view.line = *found;
    // Scalar subqueries give null for a missing id, so the row still comes and a missing name
    // reads as an empty text.
    QSqlQuery q = db.exec(QStringLiteral("SELECT (SELECT k.khmc FROM khxx k WHERE k.id = ?), "
                                         "(SELECT s.spmc FROM spxx s WHERE s.id = ?), "
                                         "(SELECT c.ckmc FROM ckxx c WHERE c.id = ?), "
                                         "(SELECT s.sj FROM spxx s WHERE s.id = ?)"),
                          {found->customer, found->goodsId, found->warehouse, found->goodsId});
    // If no row is read, the names stay empty and the line is still returned.
    if (q.next()) {
        view.customerName = q.value(0).toString().trimmed();
        view.goodsName = q.value(1).toString().trimmed();
        view.warehouseName = q.value(2).toString().trimmed();
        view.salePrice = Money::fromVariant(q.value(3));
    }
    return view;
}

QSqlQuery goodsStillOut(Database &db, qint64 customer)
{
    // Only rows with jh 'j' count. Rounding to 4 places lets sums that cancel, such as 2 and −2,
    // compare equal to 0 and be left out.
    return db.exec(QStringLiteral("SELECT s.id, s.spmc, s.dw, s.ggxh, s.ys, t.js FROM spxx s "
                                  "JOIN (SELECT spid, round(sum(sl), 4) AS js FROM jhgl "
                                  "WHERE jh = 'j' AND khid = ? GROUP BY spid) t ON t.spid = s.id "
                                  "WHERE t.js <> 0 ORDER BY s.id"),
                   {customer});
}

void checkHandlerAndRemark(const QString &handlerName, const QString &remark, const TextField &field,
                           const QString &suffix)
{
    if (handlerName.trimmed().isEmpty())
        throw DocumentInputError(NoHandler, DocumentField::Handler);
    // Without a suffix, the field's own limit and message apply.
    if (suffix.isEmpty()) {
        if (field.tooLong(remark))
            throw DocumentInputError(field.tooLongMessage(), DocumentField::Remark);
        return;
    }
    // The saved remark carries the suffix: the typed part takes the rest.
    if (field.tooLong(remark + suffix))
        throw DocumentInputError(QStringLiteral("%1不能超过%2个字符！")
                                     .arg(field.caption)
                                     .arg(field.maxLength() - int(suffix.size())),
                                 DocumentField::Remark);
}

QString takeReturnNumber(Database &db, const QDate &date, const QString &czyCode)
{
    // The prefix is held before next() reads the sequence, so the reading happens under the hold.
    DocumentNumbering::holdPrefix(db, DocumentNumbering::prefix(NumberKind::HH, date, czyCode));
    return DocumentNumbering::next(db, NumberKind::HH, date, czyCode);
}

} // namespace lcjxc::LendingSettlements

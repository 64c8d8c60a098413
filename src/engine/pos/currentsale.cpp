/*
 * Implements the edits to a till's current sale, each running its body in a Transaction inside a
 * retrying wrapper. Lines are found and claimed through TillLines with the till's owner token, so
 * each change first checks that its lines still belong to that till. Stock rows, prices and staged
 * items are read only inside the transaction. removeLine and clear call HeldSales::dropWhenEmptied
 * before the lines go, so the header of a resumed held sale is removed along with its last line.
 */
#include "currentsale.h"

#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/documents/documentkind.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/numbering.h"
#include "engine/documents/pendinglines.h"
#include "engine/documents/tilllines.h"
#include "engine/pos/heldsales.h"
#include "engine/pos/till.h"
#include "engine/stock/stockfailure.h"
#include "engine/stock/stockrows.h"

namespace lcjxc::CurrentSale {

using namespace stock_detail;

OpenSale takeUp(Till &till, const QDate &date)
{
    Database &db = till.db();
    return retryingFailWith<NumberingError>(db, saveFailed(), [&] {
        Transaction tx(db);
        OpenSale sale;
        const int owner = till.token();
        sale.number = TillLines::takeUp(db, till.operatorName(), owner,
                                        DocumentNumbering::prefix(NumberKind::XS, date, till.session().czyCode));
        sale.lineIds = TillLines::ownUnder(db, owner, sale.number);
        tx.commit();
        return sale;
    });
}

QList<qint64> lineIds(Till &till, const QString &number)
{
    return TillLines::ownUnder(till.db(), till.token(), number);
}

EnteredGoods enterGoods(Till &till, const GoodsEntry &entry)
{
    // Checked before the database is touched: 0 or a negative id means no warehouse was chosen.
    if (entry.warehouse <= 0)
        throw SaleEntryRefused(SaleEntryRefused::NoWarehouse, QStringLiteral("仓库名称不能为空！"));
    Database &db = till.db();
    return retryingFailWith<SaleEntryRefused, NumberingError>(db, saveFailed(), [&] {
        // Made before the transaction, so that its owner token is let go
        // after a rollback, on a connection that takes statements again.
        ItemStaging staging(db, till.operatorName(), DocumentKind::Sale);
        // An entry runs the same statements as the one before it.
        Database::StatementReuse reuse(db);
        Transaction tx(db);
        // The number first: a save holds it before it locks goods rows.
        const int owner = till.token();
        staging.setLineOwner(owner);
        // freeNumber may return a number other than the typed one when that one is taken; the line
        // is staged under the returned number.
        const QString number = TillLines::freeNumber(db, till.operatorName(), owner, entry.number);
        // Any stock row admits the goods, even one without stock: the sale
        // may take the row below zero when it is posted.
        if (!StockRows(db).find(entry.goodsId, entry.warehouse))
            throw SaleEntryRefused(SaleEntryRefused::NotStocked, QStringLiteral("库存中没有所查询的商品"));
        const Money price = Money::fromVariant(
            db.scalar(QStringLiteral("SELECT sj FROM spxx WHERE id = ?"), {entry.goodsId.trimmed()}));
        EnteredGoods entered;
        entered.lineIds = staging.stageAndCommit(StagedItem::priced(entry.goodsId, price, entry.quantity), number);
        // The number reported back is the one the staging committed under, which may differ from
        // entry.number.
        entered.number = staging.committedNumber();
        tx.commit();
        return entered;
    });
}

void changeQuantity(Till &till, const QString &number, qint64 lineId, Quantity quantity)
{
    // Zero is refused before any transaction starts; other values, negative ones included, pass
    // this check.
    if (quantity.isZero())
        throw SaleEntryRefused(SaleEntryRefused::ZeroQuantity, QStringLiteral("数量不能为零!"));
    Database &db = till.db();
    retryingFailWith(db, saveFailed(), [&] {
        Transaction tx(db);
        // A line is changed only when it is owned by this till under number and still open;
        // otherwise open stays empty and the lookup below fails with the save-failed error.
        const bool own = TillLines::ownUnder(db, till.token(), number).contains(lineId);
        PendingLines lines(db, DocumentKind::Sale, till.operatorName());
        const QList<PendingLine> open = own ? lines.lines(number) : QList<PendingLine>();
        const auto line = std::find_if(open.begin(), open.end(), [&](const PendingLine &l) { return l.id == lineId; });
        if (line == open.end())
            throw EngineError(saveFailed(), QStringLiteral("line %1 is not open under %2").arg(lineId).arg(number));
        PendingLine changed = *line;
        changed.quantity = quantity;
        // The amount is recomputed from the stored price, e.g. quantity 3 at price 2.50 gives
        // 7.50.
        changed.amount = quantity * changed.price;
        lines.change(changed);
        tx.commit();
    });
}

void removeLine(Till &till, qint64 lineId)
{
    Database &db = till.db();
    retryingFailWith(db, deleteFailed(), [&] {
        Transaction tx(db);
        if (TillLines::own(db, till.token(), {lineId}).isEmpty())
            throw EngineError(deleteFailed(), QStringLiteral("line %1 is no open line of the till").arg(lineId));
        // This runs before the line is removed, because dropWhenEmptied counts the header's lines
        // outside the leaving list while they still exist.
        HeldSales::dropWhenEmptied(till, {lineId});
        PendingLines(db, DocumentKind::Sale, till.operatorName()).remove(lineId);
        tx.commit();
    });
}

void clear(Till &till, const QList<qint64> &lineIds)
{
    Database &db = till.db();
    retryingFailWith(db, deleteFailed(), [&] {
        Transaction tx(db);
        // Listed lines that the till no longer owns are left out instead of refusing the whole
        // clear.
        const QList<qint64> own = TillLines::own(db, till.token(), lineIds);
        HeldSales::dropWhenEmptied(till, own);
        PendingLines(db, DocumentKind::Sale, till.operatorName()).discard(own);
        tx.commit();
    });
}

} // namespace lcjxc::CurrentSale

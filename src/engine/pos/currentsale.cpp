#include "currentsale.h"

#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/documents/documentkind.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/numbering.h"
#include "engine/documents/openlines.h"
#include "engine/documents/pendinglines.h"
#include "engine/stock/stockfailure.h"
#include "engine/stock/stockrows.h"

namespace lcjxc::CurrentSale {

using namespace stock_detail;

QString nextNumber(Database &db, const QString &czyCode, const QDate &date)
{
    return DocumentNumbering::next(db, NumberKind::XS, date, czyCode);
}

QList<qint64> lineIds(Database &db, const QString &operatorName, const QString &number)
{
    return OpenLines::ids(db, DocumentKind::Sale, operatorName, number);
}

EnteredGoods enterGoods(Database &db, const QString &operatorName, const GoodsEntry &entry)
{
    if (entry.warehouse <= 0)
        throw SaleEntryRefused(SaleEntryRefused::NoWarehouse, QStringLiteral("仓库名称不能为空！"));
    return failWith<SaleEntryRefused, NumberingError>(saveFailed(), [&] {
        // Made before the transaction, so that its owner token is let go
        // after a rollback, on a connection that takes statements again.
        ItemStaging staging(db, operatorName, DocumentKind::Sale);
        Transaction tx(db);
        // Any stock row admits the goods, even one without stock: the sale
        // may take the row below zero when it is posted.
        if (!StockRows(db).find(entry.goodsId, entry.warehouse))
            throw SaleEntryRefused(SaleEntryRefused::NotStocked, QStringLiteral("库存中没有所查询的商品"));
        const Money price = Money::fromVariant(
            db.scalar(QStringLiteral("SELECT sj FROM spxx WHERE id = ?"), {entry.goodsId.trimmed()}));
        EnteredGoods entered;
        entered.lineIds = staging.stageAndCommit(StagedItem::priced(entry.goodsId, price, entry.quantity), entry.number);
        entered.number = staging.committedNumber();
        tx.commit();
        return entered;
    });
}

void changeQuantity(Database &db, const QString &operatorName, const QString &number, qint64 lineId,
                    Quantity quantity)
{
    if (quantity.isZero())
        throw SaleEntryRefused(SaleEntryRefused::ZeroQuantity, QStringLiteral("数量不能为零!"));
    failWith(saveFailed(), [&] {
        Transaction tx(db);
        PendingLines lines(db, DocumentKind::Sale, operatorName);
        const QList<PendingLine> open = lines.lines(number);
        const auto line = std::find_if(open.begin(), open.end(), [&](const PendingLine &l) { return l.id == lineId; });
        if (line == open.end())
            throw EngineError(saveFailed(), QStringLiteral("line %1 is not open under %2").arg(lineId).arg(number));
        PendingLine changed = *line;
        changed.quantity = quantity;
        changed.amount = quantity * changed.price;
        lines.change(changed);
        tx.commit();
    });
}

void removeLine(Database &db, const QString &operatorName, qint64 lineId)
{
    PendingLines(db, DocumentKind::Sale, operatorName).remove(lineId);
}

void clear(Database &db, const QString &operatorName, const QList<qint64> &lineIds)
{
    OpenLines::discard(db, DocumentKind::Sale, operatorName, lineIds);
}

} // namespace lcjxc::CurrentSale

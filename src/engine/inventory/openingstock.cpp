/*
 * Lists and edits a warehouse's opening stock rows, the kc rows joined with their goods' spxx
 * data. rows() and row() share one select and one reader, so both return rows in the same shape.
 * add() and modify() each parse the typed quantity before opening a transaction, then move the
 * goods total, write the kc row and record the month's stock change, all inside that transaction.
 * Both run inside failWith under the message "操作失败！", and commit is their last step, so a throw at
 * any earlier step leaves nothing committed.
 */
#include "openingstock.h"

#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/documents/journals.h"
#include "engine/masterdata/goods.h"
#include "engine/stock/goodstotals.h"
#include "engine/stock/stockfailure.h"
#include "engine/stock/stockrows.h"

#include <QSqlQuery>

namespace lcjxc {

using stock_detail::failWith;

namespace {

// The single message for every failure of add() and modify(); the English detail goes in
// EngineError's second argument.
QString operationFailed() { return QStringLiteral("操作失败！"); }

// The column order here is the index order rowFrom() reads (0 kc.id … 7 kc.cbj), so the two must
// change together. The trailing "kc.ck = ?" lets rows() append an ORDER BY and row() append one
// more AND with its own parameter.
const QString RowSelect = QStringLiteral("SELECT kc.id, kc.spid, spxx.spmc, spxx.dw, spxx.ggxh, spxx.ys, kc.sl, kc.cbj "
                                         "FROM kc, spxx WHERE spxx.id = kc.spid AND kc.ck = ?");

OpeningStockRow rowFrom(const QSqlQuery &q)
{
    OpeningStockRow r;
    r.id = q.value(0).toLongLong();
    r.goodsId = q.value(1).toString();
    r.goodsName = q.value(2).toString();
    r.unit = q.value(3).toString();
    r.model = q.value(4).toString();
    r.colour = q.value(5).toString();
    // The quantity is decoded with Money::fromVariant, the same decoding as the cost.
    r.quantity = Money::fromVariant(q.value(6));
    r.cost = Money::fromVariant(q.value(7));
    return r;
}

} // namespace

bool OpeningStock::isOffered(Database &db)
{
    // A single trade document of any counted kind is enough to withdraw the opening stock offer.
    return Goods::tradeDocumentCount(db) == 0;
}

QList<OpeningStockRow> OpeningStock::rows(int warehouse) const
{
    // Rows come back in kc.id order.
    QSqlQuery q = m_db.exec(RowSelect + QStringLiteral(" ORDER BY kc.id"), {warehouse});
    QList<OpeningStockRow> out;
    while (q.next())
        out << rowFrom(q);
    return out;
}

std::optional<OpeningStockRow> OpeningStock::row(int warehouse, const QString &goodsId) const
{
    // The goods id is trimmed before matching. Only the first result is read, which is the whole
    // answer given the unique key on (spid, ck) that add() relies on.
    QSqlQuery q = m_db.exec(RowSelect + QStringLiteral(" AND kc.spid = ?"), {warehouse, goodsId.trimmed()});
    if (!q.next())
        return std::nullopt;
    return rowFrom(q);
}

std::optional<Quantity> OpeningStock::parseQuantity(const QString &text)
{
    // Blank or whitespace-only text is a zero quantity, not nullopt; anything else goes to
    // Money::parse, whose nullopt marks text that is not a number.
    if (text.trimmed().isEmpty())
        return Quantity();
    return Money::parse(text);
}

void OpeningStock::add(const QString &goodsId, int warehouse, const QString &quantityText, Money cost,
                       const QDate &today)
{
    failWith(operationFailed(), [&] {
        const std::optional<Quantity> quantity = parseQuantity(quantityText);
        // The detail quotes the raw text; the operator still sees only "操作失败！".
        if (!quantity)
            throw EngineError(operationFailed(), QStringLiteral("quantity is not a number: ") + quantityText);
        StockRow added;
        added.goodsId = goodsId.trimmed();
        added.warehouse = warehouse;
        added.quantity = *quantity;
        added.cost = cost;
        // The transaction opens only after parsing and filling the row, so a bad quantity never
        // touches the database.
        Transaction tx(m_db);
        // The goods row before the stock row, the order every save locks them in.
        GoodsTotals::move(m_db, added.goodsId, added.quantity);
        // The unique key on (spid, ck) refuses a second row of the goods.
        m_db.exec(QStringLiteral("INSERT INTO kc (spid, sl, cbj, ck) VALUES (?, ?, ?, ?)"),
                  {added.goodsId, added.quantity, added.cost, warehouse});
        // WarehouseStock::of(added) adds the new row's whole quantity and value to the warehouse's
        // row for the month of `today`.
        MonthlyStock(m_db).record(today, warehouse, WarehouseStock::of(added));
        tx.commit();
    });
}

void OpeningStock::modify(qint64 rowId, const QString &quantityText, Money cost, const QDate &today)
{
    failWith(operationFailed(), [&] {
        const std::optional<Quantity> quantity = parseQuantity(quantityText);
        if (!quantity)
            throw EngineError(operationFailed(), QStringLiteral("quantity is not a number: ") + quantityText);
        Transaction tx(m_db);
        // The goods row before the stock row, the order every save locks
        // them in; a row never changes its goods.
        const QString goodsId = m_db.scalar(QStringLiteral("SELECT spid FROM kc WHERE id = ?"), {rowId}).toString();
        if (goodsId.isEmpty())
            throw EngineError(operationFailed(), QStringLiteral("stock row %1 not found").arg(rowId));
        // FOR UPDATE is added only on Postgres; other databases run these selects without row
        // locks.
        if (m_db.isPostgres())
            m_db.exec(QStringLiteral("SELECT id FROM spxx WHERE id = ? FOR UPDATE"), {goodsId});
        QSqlQuery q = m_db.exec(QStringLiteral("SELECT id, spid, ck, sl, cbj, xssl FROM kc WHERE id = ?")
                                    + (m_db.isPostgres() ? QStringLiteral(" FOR UPDATE") : QString()),
                                {rowId});
        if (!q.next())
            throw EngineError(operationFailed(), QStringLiteral("stock row %1 not found").arg(rowId));
        const StockRow before = StockRows::rowFrom(q);
        // The query is finished before further statements run on the same connection.
        q.finish();
        StockRow after = before;
        after.quantity = *quantity;
        after.cost = cost;
        // Only the change of quantity reaches the goods total. For example, a row set from 10 to 4
        // moves the total by -6, and a change of cost alone moves nothing.
        GoodsTotals::move(m_db, goodsId, after.quantity - before.quantity);
        m_db.exec(QStringLiteral("UPDATE kc SET sl = ?, cbj = ? WHERE id = ?"), {after.quantity, after.cost, rowId});
        // The month's row of the row's own warehouse takes the change of both quantity and value
        // between before and after.
        MonthlyStock(m_db).record(today, before.warehouse, WarehouseStock::change(before, after));
        tx.commit();
    });
}

} // namespace lcjxc

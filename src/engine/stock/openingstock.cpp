/*
 * Lists and edits the opening stock rows of a warehouse, each kc row joined to its goods in spxx.
 * Entry is offered only while no trade documents exist. add and modify each run in their own
 * transaction and are retried on transient failure. Both keep the goods total spxx.kc in step with
 * the row's quantity. Any failure reaches the operator as the single "操作失败！" message, with the
 * cause as the detail.
 */
#include "openingstock.h"

#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/masterdata/goods.h"
#include "engine/stock/goodstotals.h"
#include "engine/stock/stockfailure.h"

#include <QSqlQuery>

namespace lcjxc {

using stock_detail::retryingFailWith;

namespace {

QString operationFailed() { return QStringLiteral("操作失败！"); }

// An inner join, so a kc row whose goods are missing from spxx is not listed. rows() appends the
// order and row() the goods filter.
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
    r.quantity = Money::fromVariant(q.value(6));
    r.cost = Money::fromVariant(q.value(7));
    return r;
}

} // namespace

bool OpeningStock::isOffered(Database &db)
{
    return Goods::tradeDocumentCount(db) == 0;
}

QList<OpeningStockRow> OpeningStock::rows(int warehouse) const
{
    QSqlQuery q = m_db.exec(RowSelect + QStringLiteral(" ORDER BY kc.id"), {warehouse});
    QList<OpeningStockRow> out;
    while (q.next())
        out << rowFrom(q);
    return out;
}

std::optional<OpeningStockRow> OpeningStock::row(int warehouse, const QString &goodsId) const
{
    QSqlQuery q = m_db.exec(RowSelect + QStringLiteral(" AND kc.spid = ?"), {warehouse, goodsId.trimmed()});
    if (!q.next())
        return std::nullopt;
    return rowFrom(q);
}

std::optional<Quantity> OpeningStock::parseQuantity(const QString &text)
{
    // A blank text is quantity 0 rather than a failure; there is no plain-number check here as
    // there is in readQuantity.
    if (text.trimmed().isEmpty())
        return Quantity();
    return Money::parse(text);
}

void OpeningStock::add(const QString &goodsId, int warehouse, const QString &quantityText, Money cost)
{
    retryingFailWith(m_db, operationFailed(), [&] {
        const std::optional<Quantity> quantity = parseQuantity(quantityText);
        // Thrown with the same message, so failWith passes it on unchanged.
        if (!quantity)
            throw EngineError(operationFailed(), QStringLiteral("quantity is not a number: ") + quantityText);
        Transaction tx(m_db);
        // The unique key on (spid, ck) refuses a second row of the goods.
        m_db.exec(QStringLiteral("INSERT INTO kc (spid, sl, cbj, ck) VALUES (?, ?, ?, ?)"),
                  {goodsId.trimmed(), *quantity, cost, warehouse});
        // Runs after the insert, so a second row of the same goods fails before the total moves.
        GoodsTotals::move(m_db, goodsId.trimmed(), *quantity);
        tx.commit();
    });
}

void OpeningStock::modify(qint64 rowId, const QString &quantityText, Money cost)
{
    retryingFailWith(m_db, operationFailed(), [&] {
        const std::optional<Quantity> quantity = parseQuantity(quantityText);
        if (!quantity)
            throw EngineError(operationFailed(), QStringLiteral("quantity is not a number: ") + quantityText);
        Transaction tx(m_db);
        // On PostgreSQL, FOR UPDATE holds the row, so two modifies of it cannot both start from
        // the same old quantity.
        QSqlQuery q = m_db.exec(QStringLiteral("SELECT spid, sl FROM kc WHERE id = ?")
                                    + (m_db.isPostgres() ? QStringLiteral(" FOR UPDATE") : QString()),
                                {rowId});
        if (!q.next())
            throw EngineError(operationFailed(), QStringLiteral("stock row %1 not found").arg(rowId));
        const QString goodsId = q.value(0).toString();
        const Quantity old = Money::fromVariant(q.value(1));
        q.finish();
        // Moves the total by the difference: an old 10 and a new 7 move it by -3.
        GoodsTotals::move(m_db, goodsId, *quantity - old);
        m_db.exec(QStringLiteral("UPDATE kc SET sl = ?, cbj = ? WHERE id = ?"), {*quantity, cost, rowId});
        tx.commit();
    });
}

} // namespace lcjxc

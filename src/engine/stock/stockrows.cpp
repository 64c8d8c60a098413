/*
 * Keeps the per-warehouse stock rows kc and their moving-average cost. Every writer ends in one of
 * three paths. The first is an upsert on (spid, ck) that reads the row back through require(). The
 * second updates a row already held locked. The third is move(), which inserts a missing row or
 * locks the existing one and applies a cost rule to the row as it was. The cost rules are static
 * and read no database, so receive, takeIn and giveBack differ only in the closure they pass to
 * move().
 */
#include "stockrows.h"

#include "engine/db/database.h"

#include <QSqlQuery>

namespace lcjxc {

namespace {

// Its column order is the one rowFrom() reads by position.
const QString RowColumns = QStringLiteral("SELECT id, spid, ck, sl, cbj, xssl FROM kc WHERE spid = ? AND ck = ?");

} // namespace

StockRow StockRows::rowFrom(const QSqlQuery &q)
{
    StockRow row;
    row.id = q.value(0).toLongLong();
    row.goodsId = q.value(1).toString();
    row.warehouse = q.value(2).toInt();
    row.quantity = Money::fromVariant(q.value(3));
    row.cost = Money::fromVariant(q.value(4));
    row.sold = Money::fromVariant(q.value(5));
    return row;
}

StockRows::StockRows(Database &db) : m_db(db) {}

std::optional<StockRow> StockRows::find(const QString &goodsId, int warehouse) const
{
    QSqlQuery q = m_db.exec(RowColumns, {goodsId.trimmed(), warehouse});
    if (!q.next())
        return std::nullopt;
    return rowFrom(q);
}

std::optional<StockRow> StockRows::lockRow(const QString &goodsId, int warehouse) const
{
    // SQLite holds the database's write lock for the rest of the transaction
    // once a write statement ran; PostgreSQL locks the row itself.
    QSqlQuery q = m_db.exec(RowColumns + (m_db.isPostgres() ? QStringLiteral(" FOR UPDATE") : QString()),
                            {goodsId.trimmed(), warehouse});
    if (!q.next())
        return std::nullopt;
    return rowFrom(q);
}

// Called after a write that must have left the row, so a missing row is a database failure rather
// than an empty result.
StockRow StockRows::require(const QString &goodsId, int warehouse) const
{
    if (auto row = find(goodsId, warehouse))
        return *row;
    throw DbError(QStringLiteral("stock row missing after write"), goodsId);
}

// Example: 10 held at 2.00 and a line of 5 for 12.50 give (20 + 12.50) ÷ 15 ≈ 2.1667; with 0 or -3
// held, the cost is 12.50 ÷ 5 = 2.50.
Money StockRows::receiptCost(Quantity oldQuantity, Money oldCost, Quantity quantity, Money amount)
{
    if (!hasStockToAverage(oldQuantity))
        return unitCost(quantity, amount);
    const Quantity divisor = oldQuantity.abs() + quantity.abs();
    if (divisor.isZero())
        return {};
    return ((oldQuantity * oldCost).abs() + amount.abs()) / divisor;
}

StockRow StockRows::receive(const QString &goodsId, int warehouse, Quantity quantity, Money price, Money amount)
{
    return receive(lockRow(goodsId.trimmed(), warehouse), goodsId, warehouse, quantity, price, amount);
}

std::optional<StockRow> StockRows::rowToUpdate(const std::optional<StockRow> &locked, const QString &id,
                                               int warehouse, Quantity quantityIfNew, Money costIfNew)
{
    // Most lines meet a row already there, locked: it is updated, and the
    // row afterwards is known without reading it again. A missing row is
    // inserted; when another workstation inserted it meanwhile, the insert
    // does nothing and the row is locked and updated after all.
    if (locked)
        return locked;
    QSqlQuery ins = m_db.exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj, xssl) VALUES (?, ?, ?, ?, 0) "
                                             "ON CONFLICT (spid, ck) DO NOTHING"),
                              {id, warehouse, quantityIfNew, costIfNew});
    // One affected row means this insert created the row with the line's figures, so there is
    // nothing to update and move() reads it back.
    if (ins.numRowsAffected() == 1)
        return std::nullopt;
    // No affected row means another transaction inserted it meanwhile, so it is locked and updated
    // like a found row.
    std::optional<StockRow> old = lockRow(id, warehouse);
    if (!old)
        throw DbError(QStringLiteral("stock row neither inserted nor found"), id);
    return old;
}

StockRow StockRows::update(StockRow row)
{
    // Writes sl and cbj only; xssl and ljxssl stay as they are.
    m_db.exec(QStringLiteral("UPDATE kc SET sl = ?, cbj = ? WHERE id = ?"), {row.quantity, row.cost, row.id});
    return row;
}

StockRow StockRows::move(const std::optional<StockRow> &locked, const QString &goodsId, int warehouse,
                         Quantity quantityDelta, Money costIfNew, const std::function<Money(const StockRow &)> &costAfter)
{
    const QString id = goodsId.trimmed();
    const std::optional<StockRow> old = rowToUpdate(locked, id, warehouse, quantityDelta, costIfNew);
    if (!old)
        return require(id, warehouse);
    StockRow row = *old;
    // The cost is computed before the quantity changes, because every cost rule needs the quantity
    // the row held before the line.
    row.cost = costAfter(*old);
    row.quantity = old->quantity + quantityDelta;
    return update(row);
}

StockRow StockRows::receive(const std::optional<StockRow> &locked, const QString &goodsId, int warehouse,
                            Quantity quantity, Money price, Money amount)
{
    return move(locked, goodsId, warehouse, quantity, price,
                [&](const StockRow &old) { return receiptCost(old.quantity, old.cost, quantity, amount); });
}

StockRow StockRows::takeIn(const std::optional<StockRow> &locked, const QString &goodsId, int warehouse,
                           Quantity quantity, Money sourceCost)
{
    return move(locked, goodsId, warehouse, quantity, sourceCost,
                [&](const StockRow &old) { return takeInCost(old.quantity, old.cost, quantity, sourceCost); });
}

Money StockRows::returnCost(Quantity oldQuantity, Money oldCost, Quantity quantity, Money amount)
{
    // Example: 10 held at 2.00 and 4 returned for 10.00 give (20 − 10) ÷ 6 ≈ 1.6667. Returned for
    // 30.00, the result is negative and 2.00 stays. With only 3 held, 4 returned for 10.00 give
    // 2.50.
    if (takenBeyondStock(oldQuantity, quantity))
        return unitCost(quantity, amount);
    const Quantity divisor = oldQuantity.abs() - quantity.abs();
    // Returning exactly what the row holds, such as 10 of 10, leaves no divisor and a cost of 0.
    if (divisor.isZero())
        return {};
    const Money cost = ((oldQuantity * oldCost).abs() - amount.abs()) / divisor;
    return cost.isNegative() ? oldCost : cost;
}

StockRow StockRows::giveBack(const std::optional<StockRow> &locked, const QString &goodsId, int warehouse,
                             Quantity quantity, Money amount, Money costIfNew)
{
    // The row moves down by the line's quantity; a missing row starts at −q, costed at costIfNew.
    return move(locked, goodsId, warehouse, -quantity, costIfNew,
                [&](const StockRow &old) { return returnCost(old.quantity, old.cost, quantity, amount); });
}

StockRow StockRows::add(const QString &goodsId, int warehouse, Quantity quantityDelta, Quantity soldDelta, Money costIfNew)
{
    const QString id = goodsId.trimmed();
    // Adds the deltas to an existing row in SQL, rounded to four places; a new row takes the sold
    // delta as both xssl and ljxssl.
    m_db.exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj, xssl, ljxssl) VALUES (?, ?, ?, ?, ?, ?) "
                             "ON CONFLICT (spid, ck) DO UPDATE SET sl = round(kc.sl + excluded.sl, 4), "
                             "xssl = round(kc.xssl + excluded.xssl, 4), ljxssl = round(kc.ljxssl + excluded.ljxssl, 4)"),
              {id, warehouse, quantityDelta, costIfNew, soldDelta, soldDelta});
    return require(id, warehouse);
}

StockRow StockRows::add(const std::optional<StockRow> &locked, const QString &goodsId, int warehouse,
                        Quantity quantityDelta, Quantity soldDelta, Money costIfNew)
{
    if (!locked)
        return add(goodsId, warehouse, quantityDelta, soldDelta, costIfNew);
    // Most documents move only the quantity. The row is locked and its
    // quantity known: the new one is written as it stands, exact to its
    // four decimals (SQLite's round() formats and parses a text per row).
    StockRow row = *locked;
    row.quantity += quantityDelta;
    row.sold += soldDelta;
    // For a quantity-only move, the value computed from the locked row is written as it stands;
    // with a sold delta, all three columns move by relative updates. Either way the returned row
    // is the locked one plus the deltas.
    if (soldDelta.isZero())
        m_db.exec(QStringLiteral("UPDATE kc SET sl = ? WHERE id = ?"), {row.quantity, locked->id});
    else
        m_db.exec(QStringLiteral("UPDATE kc SET sl = round(sl + ?, 4), xssl = round(xssl + ?, 4), "
                                 "ljxssl = round(ljxssl + ?, 4) WHERE id = ?"),
                  {quantityDelta, soldDelta, soldDelta, locked->id});
    return row;
}

StockRow StockRows::set(const QString &goodsId, int warehouse, Quantity quantity, Money cost)
{
    const QString id = goodsId.trimmed();
    // On conflict only sl and cbj are replaced, so an existing row keeps its xssl; a new row
    // starts at 0.
    m_db.exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj, xssl) VALUES (?, ?, ?, ?, 0) "
                             "ON CONFLICT (spid, ck) DO UPDATE SET sl = excluded.sl, cbj = excluded.cbj"),
              {id, warehouse, quantity, cost});
    return require(id, warehouse);
}

WarehouseStock StockRows::warehouseTotals(int warehouse) const
{
    // COALESCE makes a warehouse without rows read as 0 and 0 rather than as nulls.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT COALESCE(sum(sl), 0), COALESCE(sum(sl * cbj), 0) FROM kc WHERE ck = ?"),
                            {warehouse});
    WarehouseStock out;
    if (q.next()) {
        out.quantity = Money::fromVariant(q.value(0));
        out.value = Money::fromVariant(q.value(1));
    }
    return out;
}

QString stockCostJoin(const Database &db, const QString &line, const QString &warehouse)
{
    // On SQLite the "+" turns k.ck into an expression: stockCostJoin(db, "l", "h.ck") gives "JOIN
    // kc k ON k.spid = l.spid AND +k.ck = h.ck", and PostgreSQL gets the same without the "+".
    return QStringLiteral("JOIN kc k ON k.spid = %1.spid AND %2k.ck = %3")
        .arg(line, db.isPostgres() ? QString() : QStringLiteral("+"), warehouse);
}

} // namespace lcjxc

#pragma once

#include "engine/db/money.h"

#include <QString>

#include <functional>
#include <optional>

class QSqlQuery;

namespace lcjxc {

class Database;

// One stock row `kc`: the stock of one goods in one warehouse.
struct StockRow
{
    qint64 id = 0;
    QString goodsId;   // spid
    int warehouse = 0; // ck
    Quantity quantity; // sl, may be negative
    Money cost;        // cbj, moving-average unit cost
    Quantity sold;     // xssl, kept by the sales side
};

// A warehouse's stock figures: Σsl and Σ(sl × cbj) over its rows; also
// the change a save makes to them.
struct WarehouseStock
{
    Quantity quantity;
    Money value;

    // The figures of one row: sl and sl × cbj.
    static WarehouseStock of(const StockRow &row) { return {row.quantity, row.quantity * row.cost}; }
    // The change from `before` (nothing: the row did not exist) to `after`.
    static WarehouseStock change(const std::optional<StockRow> &before, const StockRow &after)
    {
        const WarehouseStock b = before ? of(*before) : WarehouseStock{};
        const WarehouseStock a = of(after);
        return {a.quantity - b.quantity, a.value - b.value};
    }
    WarehouseStock &operator+=(const WarehouseStock &o)
    {
        quantity += o.quantity;
        value += o.value;
        return *this;
    }
};

// The stock rows, at most one per goods and warehouse (a unique key guards
// it). Rows are created by document saves (and the stock operations and the
// opening stock), never by picking. Every writer here is an upsert on
// (spid, ck) or works on a row it holds locked, so two workstations saving
// at once never create a second row nor lose each other's change. Call them
// inside the document's save transaction.
class StockRows
{
public:
    explicit StockRows(Database &db);

    std::optional<StockRow> find(const QString &goodsId, int warehouse) const;

    // The purchase receipt's rule for one line of quantity q, price and
    // amount: a new row gets q at cost `price`; an existing row gets
    // sl + q and cost receiptCost(). Goods a transfer brings in come by the
    // same rule at the cost of the row they left. Returns the row afterwards.
    StockRow receive(const QString &goodsId, int warehouse, Quantity quantity, Money price, Money amount);
    // The same for a row the save has locked already (documents/rowlocks.h):
    // `locked` is the row as read under the lock, or nothing when the goods
    // had no row in the warehouse.
    StockRow receive(const std::optional<StockRow> &locked, const QString &goodsId, int warehouse, Quantity quantity,
                     Money price, Money amount);

    // Goods moved in from another warehouse's row at that row's cost
    // `sourceCost` (a transfer): a row holding stock averages them in by the
    // receipt's rule (takeInCost()); a new row, or one holding nothing or
    // owing goods, takes `sourceCost` itself. Locks the row as receive()
    // does; `locked` is the row as read under the save's lock, or nothing
    // when the goods had no row in the warehouse. Returns the row afterwards.
    StockRow takeIn(const std::optional<StockRow> &locked, const QString &goodsId, int warehouse, Quantity quantity,
                    Money sourceCost);

    // The purchase return's rule for one line of quantity q and amount a
    // going back to the supplier: an existing row gets sl − q and cost
    // returnCost(), or keeps its cost when that would be negative; a missing
    // row is created with −q at `costIfNew` (the goods' purchase price).
    // Locks the row as receive() does; `locked` is the row as read under the
    // save's lock, or nothing when the goods had no row in the warehouse.
    // Returns the row afterwards.
    StockRow giveBack(const std::optional<StockRow> &locked, const QString &goodsId, int warehouse, Quantity quantity,
                      Money amount, Money costIfNew);

    // Moves the quantity by `quantityDelta` and the sold quantity by
    // `soldDelta`, keeping the cost (sales, customer returns, lendings, the
    // row a transfer takes goods from). A missing row is created with those figures and cost
    // `costIfNew`. The sold quantity moves only with saved sales, customer
    // returns and their deletions, and `ljxssl` (that quantity of the
    // documents still in the books, soldquantities.h) moves with it.
    // Returns the row afterwards.
    StockRow add(const QString &goodsId, int warehouse, Quantity quantityDelta, Quantity soldDelta, Money costIfNew);
    // The same for a row the save has locked already (documents/rowlocks.h):
    // `locked` is the row as it stands (as read under the lock, or as this
    // save's earlier moves left it), or nothing when the goods had no row in
    // the warehouse. A locked row is moved by one update and not read
    // again; a move of the quantity alone writes the new quantity as it
    // stands.
    StockRow add(const std::optional<StockRow> &locked, const QString &goodsId, int warehouse, Quantity quantityDelta,
                 Quantity soldDelta, Money costIfNew);

    // Sets quantity and cost outright, creating the row when missing
    // (documents with cost formulas of their own, opening stock).
    StockRow set(const QString &goodsId, int warehouse, Quantity quantity, Money cost);

    // The warehouse's totals over all its stock rows.
    WarehouseStock warehouseTotals(int warehouse) const;

    // A row of a stock query whose columns are id, spid, ck, sl, cbj, xssl.
    static StockRow rowFrom(const QSqlQuery &q);

    // The receipt's moving-average cost: (|sl × cbj| + |amount|) ÷ (|sl| + |q|)
    // with sl and cbj the row before the line; 0 when the divisor is 0. The
    // absolute values keep the cost positive also for a negative line. Into
    // zero or negative stock the cost is the line's own unitCost(): there is
    // no stock to average with, and averaging with the goods owed would take
    // the cost further from the prices paid with every receipt.
    static Money receiptCost(Quantity oldQuantity, Money oldCost, Quantity quantity, Money amount);

    // The cost of a row taking in `quantity` at `sourceCost`: the receipt's
    // moving average with an amount of quantity × sourceCost where the row
    // holds stock; else `sourceCost` as it stands, not recomputed from an
    // amount rounded to four places (0.5 at 1.2345 stays 1.2345).
    static Money takeInCost(Quantity oldQuantity, Money oldCost, Quantity quantity, Money sourceCost)
    {
        return hasStockToAverage(oldQuantity) ? receiptCost(oldQuantity, oldCost, quantity, quantity * sourceCost)
                                              : sourceCost;
    }

    // The purchase return's cost: (|sl × cbj| − |amount|) ÷ (|sl| − |q|) with sl
    // and cbj the row before the line; 0 when the divisor is 0. A result
    // below 0 (goods given back dearer than the stock is worth) keeps
    // `oldCost`. Goods taken beyond the stock (takenBeyondStock()) leave the
    // row at the line's own unitCost().
    static Money returnCost(Quantity oldQuantity, Money oldCost, Quantity quantity, Money amount);

    // Whether goods coming into a row holding `oldQuantity` meet stock to
    // average their cost with: only a positive quantity is.
    static bool hasStockToAverage(Quantity oldQuantity) { return oldQuantity > Quantity(); }
    // Whether goods of `quantity` taken out of a row holding `oldQuantity`
    // go beyond its stock: the row held none, or less than them.
    static bool takenBeyondStock(Quantity oldQuantity, Quantity quantity)
    {
        return !hasStockToAverage(oldQuantity) || oldQuantity < quantity;
    }
    // The unit cost of a line itself, |amount| ÷ |q| (0 for no quantity): the
    // cost a row takes when the line meets no stock to average with.
    static Money unitCost(Quantity quantity, Money amount) { return amount.abs() / quantity.abs(); }

private:
    // The row read for an update: locked until the transaction ends.
    std::optional<StockRow> lockRow(const QString &goodsId, int warehouse) const;
    StockRow require(const QString &goodsId, int warehouse) const;
    // The existing row a line updates (`locked`, or the row another
    // workstation inserted meanwhile, locked now), or nothing when the row
    // was missing and has been inserted with the given figures.
    std::optional<StockRow> rowToUpdate(const std::optional<StockRow> &locked, const QString &id, int warehouse,
                                        Quantity quantityIfNew, Money costIfNew);
    // Moves the row by `quantityDelta` to the cost `costAfter` gives for the
    // row as it was: the row inserted with the delta at `costIfNew` where
    // it was missing.
    StockRow move(const std::optional<StockRow> &locked, const QString &goodsId, int warehouse, Quantity quantityDelta,
                  Money costIfNew, const std::function<Money(const StockRow &)> &costAfter);
    // Stores the row's quantity and cost; returns it.
    StockRow update(StockRow row);

    Database &m_db;
};

// "JOIN kc k ON ..": the stock row `k` of a document line (alias `line`)
// in its document's warehouse (column `warehouse`, such as "h.ck"), read
// for its current cost k.cbj by a statistic over many lines. On SQLite the
// warehouse is compared as an expression, so that the planner looks the
// row up in the index that carries the cost (kc spid, ck, cbj) instead of
// the unique one, which would read the table row as well.
QString stockCostJoin(const Database &db, const QString &line, const QString &warehouse);

} // namespace lcjxc

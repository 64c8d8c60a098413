#pragma once

#include "engine/db/money.h"

#include <QString>

#include <optional>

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

// A warehouse's stock figures: Σsl and Σ(sl × cbj) over its rows.
struct WarehouseStock
{
    Quantity quantity;
    Money value;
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
    // sl + q and cost receiptCost(). Returns the row afterwards.
    StockRow receive(const QString &goodsId, int warehouse, Quantity quantity, Money price, Money amount);

    // Moves the quantity by `quantityDelta` and the sold quantity by
    // `soldDelta`, keeping the cost (sales, customer returns, lendings,
    // transfers out). A missing row is created with those figures and cost
    // `costIfNew`. Returns the row afterwards.
    StockRow add(const QString &goodsId, int warehouse, Quantity quantityDelta, Quantity soldDelta, Money costIfNew);

    // Sets quantity and cost outright, creating the row when missing
    // (documents with cost formulas of their own, opening stock).
    StockRow set(const QString &goodsId, int warehouse, Quantity quantity, Money cost);

    // The warehouse's totals over all its stock rows.
    WarehouseStock warehouseTotals(int warehouse) const;

    // The receipt's moving-average cost: (|sl × cbj| + |amount|) ÷ (|sl| + |q|)
    // with sl and cbj the row before the line; 0 when the divisor is 0. The
    // absolute values keep the cost positive also for negative stock or a
    // negative line.
    static Money receiptCost(Quantity oldQuantity, Money oldCost, Quantity quantity, Money amount);

private:
    // The row read for an update: locked until the transaction ends.
    std::optional<StockRow> lockRow(const QString &goodsId, int warehouse) const;
    StockRow require(const QString &goodsId, int warehouse) const;

    Database &m_db;
};

} // namespace lcjxc

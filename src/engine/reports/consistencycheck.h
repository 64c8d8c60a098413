#pragma once

#include "engine/db/money.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

namespace lcjxc {

class Database;

// The figures the saves keep up to date, compared with what the rows they are
// kept from give: every goods total (its stock rows and open items), every
// stock row's quantity sold by the documents in the books (their sale and
// return lines), every supplier and customer balance (its documents and
// payments), every cash or bank account (its journal rows), the month's stock
// figures of every warehouse (its stock rows), the line journal (the saved
// document lines), the goods each supplier delivered (its receipts and
// purchase returns), the day and month business figures (the line
// journal, and each other) and the held sales of the point of sale (each
// over lines).
// Given a snapshot taken earlier, also every stock row (its quantity then
// and the document lines written, changed or removed since) and its
// moving-average cost (replayed over the receipts, purchase returns and
// transfers in since, when no document was deleted meanwhile; a transfer in
// from a row whose own cost moved meanwhile leaves the cost unchecked). Reads only; a difference
// names the table, the row's key, the column and both values.
namespace ConsistencyCheck {

struct Difference
{
    QString table;
    QString key;
    QString column;
    QString stored;
    QString computed;

    // "spxx A kc: stored 5, computed 4".
    QString toString() const;
    bool operator==(const Difference &) const = default;
};

// One stock movement of a saved document line: what it moves in which
// stock row, on which day, and by which rule it changes the row's cost.
struct Movement
{
    enum Cost {
        Keeps,   // moves the quantity only (a new row takes a cost from elsewhere)
        Receipt, // the receipt's moving average (StockRows::receiptCost)
        Return,  // the purchase return's (StockRows::returnCost)
        OwnCost, // split and bundle documents set costs by their own formulas
        Transfer, // goods moved between two warehouses: the row they reach takes
                  // them in by the receipt's rule at the cost of the row they
                  // left, which keeps its cost
    };
    QString goodsId;
    int warehouse = 0;
    Quantity quantity; // signed: goods in are positive
    Money amount;      // the line's amount (receipts and returns)
    QString date;      // "yyyy-MM-dd"
    Cost cost = Keeps;
    int otherWarehouse = 0; // a transfer's other side
};

// The stock rows, the stock movements of every saved document line (by
// "table:line id", a transfer line giving two) and the cash and bank journal
// per account and day, as they stood when taken.
struct Snapshot
{
    struct Row
    {
        Quantity quantity;
        Money cost;
    };
    QHash<QString, Row> stock;                    // "spid/ck"
    QHash<QString, Movement> movements;           // "jhsp:12", "dbsp-in:3", …
    QHash<QString, Money> accounts;               // kmmc -> zje
    QHash<QString, QMap<QString, Money>> journal; // kmmc -> day -> Σje
    // The deletions of saved documents and payments the operation log
    // records: one since the snapshot may have moved a cost by its own rule,
    // also when the document was saved after it.
    int deletions = 0;
};

Snapshot snapshot(Database &db);

// The month of `day` is the one whose stock figures are compared.
QList<Difference> differences(Database &db, const QDate &day = QDate::currentDate());
// The same, and what the business since `since` did to the stock rows and
// the accounts. Lines and journal rows a year-end closing removed (dated
// within a closed year) are folded away: the stock and the balances stay.
QList<Difference> differences(Database &db, const QDate &day, const Snapshot &since);

} // namespace ConsistencyCheck
} // namespace lcjxc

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
// moving-average cost, replayed over every movement of the documents saved
// since, in and out, in the order they were saved (their operation log
// entries), when no document was deleted meanwhile. A cost whose replay
// cannot be told is left unchecked: a row moved by a save the log does not
// name, and on PostgreSQL, where only one workstation's saves are known in
// order, a row moved since by the saves of two operators. Reads only; a
// difference names the table, the row's key, the column and both values.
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
// stock row, on which day, under which document, and by which rule it
// changes the row's cost.
struct Movement
{
    enum Cost {
        Keeps,      // moves the quantity only (a new row takes a cost from elsewhere)
        Receipt,    // the receipt's moving average (StockRows::receiptCost); a new
                    // row at the line's price
        Return,     // the purchase return's (StockRows::returnCost)
        Transfer,   // goods moved between two warehouses: the row they leave keeps
                    // its cost, the one they reach takes them in at it
                    // (StockRows::takeInCost)
        Lending,    // a lending line or a return of lent goods: the quantity only;
                    // a new row at cost 0
        Conversion, // a lending's conversion: its sale and its settlement row, which
                    // cancel out in the one save that writes both
        Split,      // the goods taken apart, split parts, the goods made by a
        SplitPart,  // bundle and its parts: the formulas of SplitBundleSave
        Bundle,
        BundlePart,
    };
    QString goodsId;
    int warehouse = 0;
    Quantity quantity; // signed: goods in are positive
    Money amount;      // the line's amount (receipts, returns, split and bundle)
    Money price;       // the line's price (receipts, split and bundle parts)
    QString date;      // "yyyy-MM-dd"
    Cost cost = Keeps;
    int otherWarehouse = 0; // a transfer's other side
    QString number;         // the document saved with it
    qint64 line = 0;        // its place in that save: the line id (0: the header)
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

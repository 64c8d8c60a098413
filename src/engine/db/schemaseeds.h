#pragma once

#include <QStringList>

namespace lcjxc {

class Database;

namespace schema {

// Inserts the reserved rows that the given schema version brings:
//  30  operator "01" admin with every right of that version, the single
//      rows of xtcs, gsxx and bf, general supplier 2, general customer 11,
//      system handler 4;
//  37  the cash account "现金" and the fixed-asset totals row;
//  46  the point-of-sale right (sixth sales position: "1" for "01", "0" for
//      every other operator) and the eleven function keys of gnb (hold F6,
//      resume F7);
//  58  the seventeen tips of the day;
//  60  the expense type "商品报损支出" and the income type "商品报溢收入"
//      (each only when no type of that name exists yet).
// Other versions bring no rows. The tables must exist at that version.
void insertSeedRows(Database &db, int version);

// The rows only a new database gets, after every version's seed rows: the
// general customer 11 and the general supplier 2 marked as the defaults, and
// the payment method "现金". An upgraded database keeps the rows it has.
void insertNewDatabaseRows(Database &db);

// The point-of-sale function names of gnb, ids 1 to 11 in order.
QStringList functionKeyNames();
// The tips of the day in their order.
QStringList tips();

} // namespace schema
} // namespace lcjxc

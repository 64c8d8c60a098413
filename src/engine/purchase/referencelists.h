#pragma once

#include "engine/db/money.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <functional>

namespace lcjxc {

class Database;

// The two reference lists of `ckjth`: goods the buyer means to order
// (jt "j") and goods to send back to suppliers (jt "t"). They are notes
// only: no row moves stock, money or a document.
enum class ReferenceList {
    Purchase, // "j"
    Return,   // "t"
};

// One row per goods and list, with the reference quantity `cksl` and the
// supplier name `ghs` of the goods' most recent purchase line when the row
// was made. Every change runs in one transaction; a failure throws
// EngineError with "保存失败！" (adding, changing) or "删除失败！" (deleting)
// and leaves the lists as they were.
namespace ReferenceLists {

QString code(ReferenceList list); // "j" / "t"

// The list as shown: spid, spmc, dw, ggxh, ys, cksl, kc (the goods total),
// ghs, in the order the rows were made.
QSqlQuery rows(Database &db, ReferenceList list);

bool contains(Database &db, const QString &goodsId, ReferenceList list);

// The supplier (`ywf`) of the goods' newest purchase line in the line
// journal; empty when the goods was never bought.
QString latestSupplier(Database &db, const QString &goodsId);

enum class AddOutcome {
    Added,       // a new row with the quantity and the latest supplier
    Accumulated, // the quantity was added to the row already there
    Declined,    // the goods was on the list and the operator kept it as it was
};

// Adds `quantity` of a goods to a list. When the goods is already on it,
// `accumulate` is asked first (no function: yes); No writes nothing, Yes adds
// the quantity to the row and keeps its supplier. Looking for the row and
// writing happen in one transaction, so a row another workstation made in
// the meantime is added to, not doubled.
AddOutcome add(Database &db, const QString &goodsId, Quantity quantity, ReferenceList list,
               const std::function<bool()> &accumulate = {});

// Adds each goods not yet on the list with quantity 0 and its latest
// supplier; goods already there stay as they are. All or nothing. Returns
// how many rows were added.
int addAll(Database &db, const QStringList &goodsIds, ReferenceList list);

// Sets the quantity of a goods on a list (every row of it there).
void setQuantity(Database &db, const QString &goodsId, ReferenceList list, Quantity quantity);

// Takes one goods, or every goods, off one list; the other list stays.
void remove(Database &db, const QString &goodsId, ReferenceList list);
void clear(Database &db, ReferenceList list);

} // namespace ReferenceLists
} // namespace lcjxc

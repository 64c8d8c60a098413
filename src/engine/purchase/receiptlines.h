#pragma once

#include "engine/db/money.h"

#include <QDate>
#include <QList>
#include <QSqlQuery>
#include <QString>

#include <optional>

namespace lcjxc {

class Database;
struct Session;

// The pending lines of a purchase receipt being entered, as its window lists
// them, and the receipt number they belong to. A window works on the lines
// it created or loaded, by their ids: another window of the same operator
// may hold lines under the same number.
namespace ReceiptLines {

// Of the listed lines, those still open under `number` for the operator,
// with the goods texts, oldest first: id, jhid, spid, spmc, dj, sl, zje, dw,
// ys, ggxh, kc, sccs, bz.
QSqlQuery select(Database &db, const QString &operatorName, const QString &number, const QList<qint64> &lineIds);

// The ids of every open line of `number` for the operator, oldest first: the
// lines a window finds left under its number when it opens.
QList<qint64> ids(Database &db, const QString &operatorName, const QString &number);

// The close question answered No: gives each listed line's quantity back to
// its goods total and deletes the line, all in one transaction. Lines saved
// by another window meanwhile are left alone. Throws EngineError("删除失败！")
// when that fails; nothing is changed then.
void discard(Database &db, const QString &operatorName, const QList<qint64> &lineIds);

// The number of a receipt dated `date` for the logged-in operator, with the
// listed lines moved from `shownNumber` to it, in one transaction. Used when
// the date changes and after a save the database
// refused. Throws EngineError("保存失败！") when the lines cannot be moved
// (nothing moves then), and the numbering's own message when the day's
// sequence is used up.
QString renumber(Database &db, const Session &session, const QString &shownNumber, const QDate &date,
                 const QList<qint64> &lineIds);

} // namespace ReceiptLines

// Choices and defaults of the receipt window.
namespace ReceiptDefaults {

struct Choice
{
    qint64 id = 0;
    QString name;
};

// The staff a receipt may name, the system handler left out, those with the
// most purchases first.
QList<Choice> handlers(Database &db);
// The staff member with this id (the handler remembered in sysint.ini);
// nothing for the system handler or an unknown id.
std::optional<Choice> handler(Database &db, qint64 id);
// Whether the supplier's own document number is asked for (`xtcs.ysdh`).
bool asksSupplierNumber(Database &db);

} // namespace ReceiptDefaults
} // namespace lcjxc

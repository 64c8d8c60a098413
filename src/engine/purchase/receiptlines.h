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
// them, and the receipt number they belong to.
namespace ReceiptLines {

// The operator's open lines of `number` with the goods texts, oldest first:
// id, jhid, spid, spmc, dj, sl, zje, dw, ys, ggxh, kc, sccs, bz. Lines of a
// receipt already saved under that number are not listed.
QSqlQuery select(Database &db, const QString &operatorName, const QString &number);

// The ids of select(), in the same order.
QList<qint64> ids(Database &db, const QString &operatorName, const QString &number);

// Moves the listed lines (and only those: never lines of another window under
// the same number) from `oldNumber` to `newNumber`, joining the caller's
// transaction. Lines that are no longer open under `oldNumber` stay where
// they are. Returns how many lines moved.
int rekey(Database &db, const QString &operatorName, const QList<qint64> &lineIds, const QString &oldNumber,
          const QString &newNumber);

// The close question answered No: gives each listed line's quantity back to
// its goods total and deletes the line, all in one transaction. Throws
// EngineError("删除失败！") when that fails; nothing is changed then.
void discard(Database &db, const QString &operatorName, const QList<qint64> &lineIds);

// The number of a receipt dated `date` for the logged-in operator, with the
// listed lines moved from `shownNumber` to it, in one transaction. Used when
// the date changes and after a save the database refused. Throws
// EngineError("保存失败！") when the lines cannot be moved (nothing moves
// then), and the numbering's own message when the day's sequence is used up.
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

#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace lcjxc {

class Database;

// The staff counter a document's save raises and its handler list is ordered
// by: `ygxx.cgs` for purchase documents, `ygxx.xss` for sales.
enum class StaffCounter {
    Purchases, // cgs
    Sales,     // xss
};

// Choices and defaults of the document windows' header fields.
namespace DocumentDefaults {

struct Choice
{
    qint64 id = 0;
    QString name;
};

// The staff a document may name, the system handler left out, those with the
// highest `counter` first.
QList<Choice> handlers(Database &db, StaffCounter counter);
// The staff member with this id (the handler remembered in sysint.ini);
// nothing for the system handler or an unknown id.
std::optional<Choice> handler(Database &db, qint64 id);
// Whether the document's reference number (the supplier's or the customer's
// own document number, `bid`) is asked for (`xtcs.ysdh`).
bool asksReferenceNumber(Database &db);

// The column of `counter` in `ygxx`: fixed text, never user input.
QString counterColumn(StaffCounter counter);

} // namespace DocumentDefaults
} // namespace lcjxc

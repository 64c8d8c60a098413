#pragma once

#include "engine/db/money.h"
#include "engine/db/textfields.h"

#include <QDate>
#include <QString>

#include <functional>

namespace lcjxc {

class Database;
struct Session;

// A return of lent goods as its window holds it when the operator saves.
struct LendingReturn
{
    qint64 lineId = 0;
    Quantity shownOutstanding; // the line's quantity still out as shown
    QString quantityText;      // the quantity to return, as typed
    QDate date;
    qint64 handlerId = 0;
    QString handlerName;       // as shown: the check reads it
    QString remark;
};

struct LendingReturnResult
{
    enum Outcome {
        Saved,
        Declined,       // the confirmation was answered No
        QuantityFilled, // the quantity was empty: `quantity` is the quantity still out to show
    };
    Outcome outcome = Declined;
    QString number; // the HH number saved under
    Quantity quantity;
};

// The save of a return of lent goods: the checks in the system's order, the
// confirmation, then one transaction in which the goods go back to the
// line's warehouse, to the goods total and to the month's stock statistics
// of the warehouse (`kcjs` `sl`, `zje`), the return row is written under
// the next HH number and the line is lowered (LendingLedger::recordReturn),
// and the log names the number. The line is read again under its lock: a
// return larger than what is still out then is refused and writes nothing.
// No sale, balance, journal or cash comes of it.
namespace LendingReturnSave {

inline const QString ZeroQuantity = QStringLiteral("数量不能为0！");
inline const QString BadQuantity = QStringLiteral("数量格式不正确！");
inline const QString NegativeQuantity = QStringLiteral("还货数量必须大于0！");
inline const QString TooMuch = QStringLiteral("还货数量不能大于借货数量！");

// The typed remark and the column it is saved to.
const TextField &remarkField();

// Checks, asks and saves. Throws DocumentInputError for a refused input
// (DocumentField::Handler, Quantity or Remark) and EngineError("保存失败！")
// when the transaction failed; nothing is written then.
LendingReturnResult save(Database &db, const Session &session, const LendingReturn &entry,
                         const std::function<bool()> &confirm);

} // namespace LendingReturnSave
} // namespace lcjxc

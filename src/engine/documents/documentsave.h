#pragma once

#include "engine/documents/documentkind.h"
#include "engine/documents/pendinglines.h"
#include "engine/errors.h"

#include <QDate>
#include <QList>
#include <QString>

namespace lcjxc {

class Database;
struct Session;

// A save refused because a line its window lists is no longer pending under
// the window's number: another window saved (or discarded) it meanwhile.
// Nothing was written; the window reloads its own lines.
class LinesTakenError : public EngineError
{
public:
    explicit LinesTakenError(QString detail = {});
};

// What every document save does with its number and its pending lines.
namespace DocumentSave {

inline const QString LinesTaken = QStringLiteral("单据中的商品已被其他窗口保存，请重新录入！");

// The number a document is saved under, and its lines as the save reads
// them: ordered by goods id, their goods rows locked (PendingLines::lockListed).
struct TakenNumber
{
    QString number;
    QList<LineWithGoods> lines;
};

// The start of a save of a document kind with a header, inside the save's
// transaction: takes the number for `date` by the numbering rule, passing
// over a number under which other pending lines lie (another window's, of
// the same operator), so that the lines under a saved number are always the
// document's own; moves the listed lines to it from the shown number; locks
// the goods rows and reads the lines. Throws LinesTakenError when a listed
// line is no longer pending under the shown number, the numbering's own
// error when the day's sequence is used up, and DbError when a statement
// fails; the caller's transaction then keeps nothing.
TakenNumber takeNumber(Database &db, DocumentKind kind, const Session &session, const QString &shownNumber,
                       const QDate &date, const QList<qint64> &lineIds);

} // namespace DocumentSave
} // namespace lcjxc

#include "documentsave.h"

#include "engine/db/database.h"
#include "engine/documents/numbering.h"
#include "engine/documents/pendinglines.h"
#include "engine/session/session.h"

#include <QSet>

namespace lcjxc {

LinesTakenError::LinesTakenError(QString detail) : EngineError(DocumentSave::LinesTaken, std::move(detail)) {}

namespace DocumentSave {

namespace {

// How many open lines lie under `number`, whoever made them.
int pendingUnder(Database &db, DocumentKind kind, const QString &number)
{
    const DocumentKindInfo &k = DocumentKinds::info(kind);
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1 l WHERE l.%2 = ? AND %3")
                         .arg(QLatin1String(k.lineTable), QLatin1String(k.numberColumn),
                              DocumentKinds::openLineCondition(kind)),
                     {number})
        .toInt();
}

} // namespace

TakenNumber takeNumber(Database &db, DocumentKind kind, const Session &session, const QString &shownNumber,
                       const QDate &date, const QList<qint64> &lineIds)
{
    const QString shown = shownNumber.trimmed();
    const auto numberKind = DocumentNumbering::kindOf(DocumentKinds::code(kind));
    if (!numberKind || !DocumentKinds::info(kind).headerTable)
        throw DbError(QStringLiteral("no numbered header for this kind of document"), DocumentKinds::code(kind));
    if (!date.isValid())
        throw NumberingError(QStringLiteral("单据日期无效！"), QStringLiteral("invalid document date"));
    const QString prefix = DocumentNumbering::prefix(*numberKind, date, session.czyCode);
    DocumentNumbering::holdPrefix(db, prefix);
    const int listed = int(QSet<qint64>(lineIds.begin(), lineIds.end()).size());
    if (listed == 0)
        throw LinesTakenError(QStringLiteral("no lines listed"));

    // Under the shown number lie the listed lines (unless another window
    // took some: then the lines read below are too few and nothing is kept).
    TakenNumber taken;
    taken.number = DocumentNumbering::next(db, *numberKind, date, session.czyCode);
    while (pendingUnder(db, kind, taken.number) > (taken.number == shown ? listed : 0))
        taken.number = DocumentNumbering::after(prefix, taken.number);

    PendingLines pending(db, kind, session.czyName);
    const auto refuse = [&] {
        // Lines of goods deleted meanwhile are not read either: that is a
        // failure of the save, not a line saved elsewhere.
        if (pending.countListed(taken.number, lineIds) == listed)
            throw DbError(QStringLiteral("a goods of the document no longer exists"));
        throw LinesTakenError(QStringLiteral("lines no longer pending under %1").arg(shown));
    };
    if (taken.number != shown && pending.rekey(lineIds, shown, taken.number) != listed)
        throw LinesTakenError(QStringLiteral("lines no longer pending under %1").arg(shown));
    taken.lines = pending.lockListed(taken.number, lineIds);
    if (taken.lines.size() != listed)
        refuse();
    return taken;
}

} // namespace DocumentSave
} // namespace lcjxc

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

// Whether pending lines other than the listed ones lie under `number`.
bool othersPendingUnder(Database &db, DocumentKind kind, const QString &number, const QList<qint64> &lineIds)
{
    const DocumentKindInfo &k = DocumentKinds::info(kind);
    QVariantList params{number};
    for (qint64 id : lineIds)
        params << id;
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1 l WHERE l.%2 = ? AND l.id NOT IN (%3) AND %4")
                         .arg(QLatin1String(k.lineTable), QLatin1String(k.numberColumn),
                              Database::marks(lineIds.size()), DocumentKinds::openLineCondition(kind)),
                     params)
               .toInt()
           > 0;
}

} // namespace

QString takeNumber(Database &db, DocumentKind kind, const Session &session, const QString &shownNumber,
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

    PendingLines pending(db, kind, session.czyName);
    const qsizetype listed = QSet<qint64>(lineIds.begin(), lineIds.end()).size();
    if (listed == 0 || pending.listed(shown, lineIds).size() != listed)
        throw LinesTakenError(QStringLiteral("lines no longer pending under %1").arg(shown));

    QString number = DocumentNumbering::next(db, *numberKind, date, session.czyCode);
    while (othersPendingUnder(db, kind, number, lineIds))
        number = DocumentNumbering::after(prefix, number);
    if (number != shown && pending.rekey(lineIds, shown, number) != listed)
        throw DbError(QStringLiteral("the listed lines did not all move to %1").arg(number));
    return number;
}

} // namespace DocumentSave
} // namespace lcjxc

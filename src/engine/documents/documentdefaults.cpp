/*
 * Lists and looks up document handlers from ygxx, always hiding system handler 4, and reads
 * whether documents ask for a reference number.
 */
#include "documentdefaults.h"

#include "engine/db/database.h"

#include <QSqlQuery>

namespace lcjxc::DocumentDefaults {

namespace {

// The system handler, which no document names.
constexpr qint64 SystemHandler = 4;

} // namespace

QString counterColumn(StaffCounter counter)
{
    switch (counter) {
    case StaffCounter::Sales:
        return QStringLiteral("xss");
    case StaffCounter::Purchases:
        // Purchases falls through to the shared return below.
        break;
    }
    return QStringLiteral("cgs");
}

QList<Choice> handlers(Database &db, StaffCounter counter)
{
    // Highest counter first, ties by id, so the most used handlers lead the list.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT id, ygmc FROM ygxx WHERE id <> ? ORDER BY %1 DESC, id").arg(counterColumn(counter)),
        {SystemHandler});
    QList<Choice> out;
    while (q.next())
        out << Choice{q.value(0).toLongLong(), q.value(1).toString()};
    return out;
}

std::optional<Choice> handler(Database &db, qint64 id)
{
    // The system handler is never offered as a choice, even when its row exists.
    if (id == SystemHandler)
        return std::nullopt;
    QSqlQuery q = db.exec(QStringLiteral("SELECT id, ygmc FROM ygxx WHERE id = ?"), {id});
    if (!q.next())
        return std::nullopt;
    return Choice{q.value(0).toLongLong(), q.value(1).toString()};
}

bool asksReferenceNumber(Database &db) { return db.scalar(QStringLiteral("SELECT ysdh FROM xtcs")).toBool(); }

} // namespace lcjxc::DocumentDefaults

/*
 * Stores and queries the rz log table, turning every time into TimeFormat text so that BETWEEN and
 * ORDER BY on sj work as comparisons of times. read filters by time range and, optionally, by a
 * text pattern. clear empties the table in one transaction.
 */
#include "operationlog.h"

#include "engine/db/database.h"
#include "engine/db/textsearch.h"
#include "engine/db/transaction.h"

namespace lcjxc::OperationLog {

namespace {

QString timeText(const QDateTime &time) { return time.toString(TimeFormat); }

} // namespace

void write(Database &db, const QString &operatorName, const QString &text)
{
    db.exec(QStringLiteral("INSERT INTO rz (sj, czy, nr) VALUES (?, ?, ?)"),
            {timeText(QDateTime::currentDateTime()), operatorName, text});
}

QSqlQuery read(const Database &db, const QDateTime &from, const QDateTime &to, const QString &search)
{
    const QString text = search.trimmed();
    if (text.isEmpty())
        return db.exec(QStringLiteral("SELECT sj, czy, nr FROM rz WHERE sj BETWEEN ? AND ? ORDER BY sj DESC"),
                       {timeText(from), timeText(to)});
    // textSearch supplies the match operator text and the bound pattern. The pattern is bound
    // twice: once for czy and once for nr.
    const TextSearch s = textSearch(db, text);
    return db.exec(QStringLiteral("SELECT sj, czy, nr FROM rz WHERE sj BETWEEN ? AND ? "
                                  "AND (czy %1 OR nr %1) ORDER BY sj DESC")
                       .arg(s.match),
                   {timeText(from), timeText(to), s.pattern, s.pattern});
}

void clear(Database &db)
{
    try {
        Transaction tx(db);
        db.exec(QStringLiteral("DELETE FROM rz"));
        tx.commit();
    } catch (const EngineError &e) {
        // Keeps the cause: the error's detail, or its message when the detail is empty.
        throw EngineError(ClearFailed, e.detail().isEmpty() ? e.message() : e.detail());
    }
}

} // namespace lcjxc::OperationLog

#include "operationlog.h"

#include "engine/db/database.h"
#include "engine/db/transaction.h"

namespace lcjxc::OperationLog {

namespace {

QString timeText(const QDateTime &time) { return time.toString(TimeFormat); }

// "%text%" for a LIKE with ESCAPE '\': the typed text matches only itself.
QString containsPattern(const QString &text)
{
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
    return u'%' + escaped + u'%';
}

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
    const QString pattern = containsPattern(text);
    return db.exec(QStringLiteral("SELECT sj, czy, nr FROM rz WHERE sj BETWEEN ? AND ? "
                                  "AND (czy %1 ? ESCAPE '\\' OR nr %1 ? ESCAPE '\\') ORDER BY sj DESC")
                       .arg(db.ilike()),
                   {timeText(from), timeText(to), pattern, pattern});
}

void clear(Database &db)
{
    try {
        Transaction tx(db);
        db.exec(QStringLiteral("DELETE FROM rz"));
        tx.commit();
    } catch (const EngineError &e) {
        throw EngineError(ClearFailed, e.detail().isEmpty() ? e.message() : e.detail());
    }
}

} // namespace lcjxc::OperationLog

#include "stagingowner.h"

#include "engine/db/database.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QSqlQuery>

#include <limits>

namespace lcjxc {

namespace {

// The first key of the staging owners' advisory locks ("LCST"); the token is
// the second. Two keys show in pg_locks as classid, objid and objsubid 2,
// apart from the one-key locks the document numbering holds.
constexpr int AdvisoryKey = 0x4C435354;

// Tokens drawn before giving up; each is refused only when it is in use.
constexpr int Draws = 100;

// The live tokens of this program on each SQLite file.
class SqliteOwners
{
public:
    static SqliteOwners &instance()
    {
        static SqliteOwners owners;
        return owners;
    }
    bool hold(const QString &file, int token)
    {
        QMutexLocker lock(&m_mutex);
        QSet<int> &held = m_tokens[file];
        if (held.contains(token))
            return false;
        held.insert(token);
        return true;
    }
    void letGo(const QString &file, int token)
    {
        QMutexLocker lock(&m_mutex);
        m_tokens[file].remove(token);
    }
    QSet<int> live(const QString &file, const QSet<int> &tokens)
    {
        QMutexLocker lock(&m_mutex);
        return QSet<int>(tokens).intersect(m_tokens.value(file));
    }

private:
    QMutex m_mutex;
    QHash<QString, QSet<int>> m_tokens;
};

QString fileOf(const Database &db)
{
    const QFileInfo file(db.settings().sqlitePath);
    const QString canonical = file.canonicalFilePath();
    return canonical.isEmpty() ? file.absoluteFilePath() : canonical;
}

} // namespace

StagingOwner::StagingOwner(Database &db) : m_db(db) {}

StagingOwner::~StagingOwner()
{
    if (m_token)
        letGo(m_token);
}

bool StagingOwner::hold(int token)
{
    if (!m_db.isPostgres())
        return SqliteOwners::instance().hold(fileOf(m_db), token);
    return m_db.scalar(QStringLiteral("SELECT pg_try_advisory_lock(?, ?)"), {AdvisoryKey, token}).toBool();
}

void StagingOwner::letGo(int token) noexcept
{
    try {
        if (!m_db.isPostgres())
            SqliteOwners::instance().letGo(fileOf(m_db), token);
        else if (m_db.isOpen())
            m_db.exec(QStringLiteral("SELECT pg_advisory_unlock(?, ?)"), {AdvisoryKey, token});
    } catch (...) {
        // A connection that cannot run the unlock is broken or closing: the
        // server lets the lock go with the session.
    }
}

int StagingOwner::token()
{
    if (m_token)
        return m_token;
    for (int draw = 0; draw < Draws; ++draw) {
        const int candidate = int(QRandomGenerator::global()->bounded(1, std::numeric_limits<int>::max()));
        if (!hold(candidate))
            continue;
        // Rows still carrying the token belong to an owner that is gone:
        // they stay left rows for a picker or a till to take over.
        bool carried = true;
        try {
            carried = m_db.scalar(QStringLiteral("SELECT (SELECT count(*) FROM tempspxf WHERE syz = ?) "
                                                 "+ (SELECT count(*) FROM lsxssp WHERE syz = ?)"),
                                  {candidate, candidate})
                          .toInt()
                      > 0;
        } catch (...) {
            letGo(candidate);
            throw;
        }
        if (!carried) {
            m_token = candidate;
            return m_token;
        }
        letGo(candidate);
    }
    throw DbError(QStringLiteral("no free staging owner token"), QString::number(Draws));
}

QSet<int> StagingOwner::live(Database &db, const QSet<int> &tokens)
{
    if (tokens.isEmpty())
        return {};
    if (!db.isPostgres())
        return SqliteOwners::instance().live(fileOf(db), tokens);
    QSqlQuery q = db.exec(QStringLiteral("SELECT CAST(objid AS BIGINT) FROM pg_locks "
                                         "WHERE locktype = 'advisory' AND classid = CAST(? AS oid) AND objsubid = 2 "
                                         "AND granted AND database = (SELECT oid FROM pg_database "
                                         "WHERE datname = current_database())"),
                          {AdvisoryKey});
    QSet<int> out;
    while (q.next()) {
        const int token = int(q.value(0).toLongLong());
        if (tokens.contains(token))
            out.insert(token);
    }
    return out;
}

} // namespace lcjxc

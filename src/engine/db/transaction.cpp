/*
 * Implements the transaction guard and the retry wrapper over Database's begin, commit and
 * rollback. The table-locking constructor takes PostgreSQL locks right after BEGIN;
 * retryingTransient reruns work only at the outermost level.
 */
#include "transaction.h"

#include "database.h"
#include "schema.h"

namespace lcjxc {

Transaction::Transaction(Database &db) : m_db(db)
{
    m_db.beginTransaction();
}

Transaction::Transaction(Database &db, const QStringList &writtenTables) : m_db(db)
{
    m_db.beginTransaction();
    if (!m_db.isPostgres())
        return;
    try {
        const QStringList order = schema::tableNames();
        QStringList tables = writtenTables;
        // Sorted by schema position, so such transactions always lock in one order; an unknown
        // name has index -1 and sorts first.
        std::sort(tables.begin(), tables.end(),
                  [&order](const QString &a, const QString &b) { return order.indexOf(a) < order.indexOf(b); });
        tables.removeDuplicates();
        for (const QString &table : tables)
            m_db.exec(QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE").arg(table));
    } catch (...) {
        m_db.rollbackTransaction();
        throw;
    }
}

Transaction::~Transaction()
{
    if (!m_done)
        m_db.rollbackTransaction();
}

void Transaction::commit()
{
    // Marked done before committing, so a commit that throws is not rolled back again by the
    // destructor.
    m_done = true;
    m_db.commitTransaction();
}

void retryingTransient(Database &db, const std::function<void()> &work)
{
    const bool outermost = db.transactionDepth() == 0;
    for (int retry = 0;; ++retry) {
        try {
            work();
            return;
        } catch (const DbError &e) {
            if (!outermost || retry >= MaxRetries || !db.isTransient(e))
                throw;
            db.noteRetry();
        }
    }
}

} // namespace lcjxc

#include "transaction.h"

#include "database.h"

namespace lcjxc {

Transaction::Transaction(Database &db) : m_db(db)
{
    m_db.beginTransaction();
}

Transaction::~Transaction()
{
    if (!m_done)
        m_db.rollbackTransaction();
}

void Transaction::commit()
{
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

#pragma once

#include "engine/documents/stagingowner.h"
#include "engine/session/session.h"

namespace lcjxc {

class Database;

// One till of the point of sale: the sales window of one program, working
// for the logged-in operator on the sale lines that carry its owner token
// (TillLines). The token lives as long as the till: once it is gone, its
// open lines are left for the next till of the login to take up.
class Till
{
public:
    Till(Database &db, Session session) : m_db(db), m_session(std::move(session)), m_owner(db) {}

    Database &db() const { return m_db; }
    const Session &session() const { return m_session; }
    const QString &operatorName() const { return m_session.czyName; }
    // The owner token, taken at the first call inside the caller's
    // transaction. Throws DbError.
    int token() { return m_owner.token(); }

private:
    Database &m_db;
    Session m_session;
    StagingOwner m_owner;
};

} // namespace lcjxc

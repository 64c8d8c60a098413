#pragma once

#include <QSet>

namespace lcjxc {

class Database;

// The owner token of one item staging, or of one till of the point of sale:
// every row the staging writes to or takes over in `tempspxf`, and every
// open sale line the till works on in `lsxssp` (TillLines), carries it in
// `syz`. A token is live while the StagingOwner that took it lives, and a
// row whose token is not live was left by a picker or till that ended
// without settling it, or by a program that ended or crashed: only such
// rows may be taken over by another picker or till.
//
// On PostgreSQL the owner holds a session advisory lock named by its token,
// which every workstation sees in `pg_locks` and which the server lets go
// when the connection ends, however the program ended. On SQLite one program
// uses the database at a time (the program folder's lock), so the program's
// own list of live tokens says which are live.
class StagingOwner
{
public:
    explicit StagingOwner(Database &db);
    // Lets the token go: rows still carrying it become left rows.
    ~StagingOwner();
    StagingOwner(const StagingOwner &) = delete;
    StagingOwner &operator=(const StagingOwner &) = delete;

    // The token, taken at the first call inside the caller's transaction: a
    // number no live owner holds and no staged row or sale line carries.
    // Throws DbError.
    int token();
    // The token taken so far, 0 before the first token().
    int current() const { return m_token; }

    // Of `tokens`, those whose owner lives, on any connection to `db`'s database.
    static QSet<int> live(Database &db, const QSet<int> &tokens);

private:
    bool hold(int token);
    void letGo(int token) noexcept;

    Database &m_db;
    int m_token = 0;
};

} // namespace lcjxc

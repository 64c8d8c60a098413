#pragma once

namespace lcjxc {

class Database;

// RAII guard: begins a transaction, rolls it back when left without commit().
// Nested guards join the outer transaction; a nested guard left without
// commit() makes the outer commit fail, so no half-done change is kept.
class Transaction
{
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    Database &m_db;
    bool m_done = false;
};

} // namespace lcjxc

#pragma once

#include <QStringList>

#include <functional>
#include <optional>
#include <type_traits>

namespace lcjxc {

class Database;

// RAII guard: begins a transaction, rolls it back when left without commit().
// Nested guards join the outer transaction; a nested guard left without
// commit() makes the outer commit fail, so no half-done change is kept.
class Transaction
{
public:
    explicit Transaction(Database &db);
    // A transaction that rewrites whole tables (initialisation, year-end
    // closing). On SQLite it takes the write lock at its start (BEGIN
    // IMMEDIATE); on PostgreSQL it locks `writtenTables` against concurrent
    // writes (EXCLUSIVE mode: readers go on), in the order of the schema, so
    // a document saved meanwhile elsewhere waits and lies wholly before or
    // wholly after this change.
    Transaction(Database &db, const QStringList &writtenTables);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    Database &m_db;
    bool m_done = false;
};

// Runs `work`, which makes one whole change in its own Transaction. When the
// database broke that transaction off only because of other connections
// (Database::isTransient: a deadlock, a serialization conflict, a file still
// busy), the transaction is rolled back and `work` runs again from its
// start, at most MaxRetries more times; the last failure is then thrown.
// Inside an outer transaction `work` runs once: only the outermost
// transaction can start again.
inline constexpr int MaxRetries = 3;
void retryingTransient(Database &db, const std::function<void()> &work);

// The same for a `work` that returns a value: the value of the run that
// committed.
template <typename Work>
    requires(!std::is_void_v<std::invoke_result_t<Work &>>)
std::invoke_result_t<Work &> retryingTransient(Database &db, Work &&work)
{
    std::optional<std::invoke_result_t<Work &>> result;
    retryingTransient(db, std::function<void()>([&] { result.emplace(work()); }));
    return std::move(*result);
}

} // namespace lcjxc

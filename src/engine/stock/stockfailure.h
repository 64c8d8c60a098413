#pragma once

#include "engine/db/transaction.h"
#include "engine/errors.h"

#include <QString>

#include <utility>

namespace lcjxc::stock_detail {

// Runs `work` and turns any failure into the system's message for the action
// ("保存失败！", "删除失败！"), keeping the technical cause as the detail.
// Errors of the `Keep` types (refusals the operator is to read as they
// stand) pass unchanged.
template <typename... Keep, typename Work>
auto failWith(const QString &message, Work &&work) -> decltype(work())
{
    try {
        return std::forward<Work>(work)();
    } catch (const EngineError &e) {
        if (e.message() == message || (... || (dynamic_cast<const Keep *>(&e) != nullptr)))
            throw;
        QString detail = e.message();
        if (!e.detail().isEmpty())
            detail += QStringLiteral(" | ") + e.detail();
        throw EngineError(message, detail);
    }
}

// failWith for a short change that runs in its own transaction (a pick, a
// pending line's change): when the database broke the transaction off only
// because of other connections (a deadlock, a serialization failure), it
// runs again from its start, as a save does (retryingTransient). Inside a
// caller's transaction it runs once.
template <typename... Keep, typename Work>
auto retryingFailWith(Database &db, const QString &message, Work &&work) -> decltype(work())
{
    return failWith<Keep...>(message, [&]() -> decltype(work()) { return retryingTransient(db, work); });
}

inline QString saveFailed() { return QStringLiteral("保存失败！"); }
inline QString deleteFailed() { return QStringLiteral("删除失败！"); }

} // namespace lcjxc::stock_detail

#pragma once

#include <QString>

#include <functional>

namespace lcjxc {

class Database;

// Empties the database for a fresh start, in one transaction: either the
// business data (documents, stock, journals, payments and balances; goods,
// partners, staff, warehouses and operators stay) or all data (only the
// reserved rows stay, and "admin" has no password).
namespace SystemInitialisation {

enum class Mode {
    BusinessData, // 删除所有营业数据，只保留基本信息
    AllData,      // 删除所有数据(admin密码为空)
};

inline const QString Done = QStringLiteral("删除完成！");
inline const QString Failed = QStringLiteral("删除失败！");

// The question the mode asks first.
QString question(Mode mode);

// Asks `confirm` the mode's question; on Yes empties the database as the
// mode says. Staged item rows are emptied in both modes and pending lending
// lines go with the business data, so that nothing moves the cleared goods
// totals again. Returns false when the answer was No (nothing changed).
// Throws EngineError("删除失败！") with nothing changed.
bool run(Database &db, Mode mode, const std::function<bool(const QString &question)> &confirm);

} // namespace SystemInitialisation
} // namespace lcjxc

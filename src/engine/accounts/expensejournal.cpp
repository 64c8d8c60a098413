/*
 * Writes expense and income rows to `yyfy`, negating an expense's amount and storing the matching
 * word in `sc`.
 */
#include "expensejournal.h"

#include "engine/db/database.h"

namespace lcjxc::ExpenseJournal {

Money storedAmount(const Entry &entry)
{
    return entry.direction == Direction::Expense ? -entry.amount : entry.amount;
}

qint64 record(Database &db, const Entry &entry)
{
    // An invalid QDate would format as an empty string, so it is refused before anything is
    // written.
    if (!entry.date.isValid())
        throw EngineError(QStringLiteral("保存失败！"), QStringLiteral("expense row without a valid date"));
    return db.insert(QStringLiteral("INSERT INTO yyfy (rq, lx, je, jbr, czy, bz, sc) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {entry.date.toString(QStringLiteral("yyyy-MM-dd")), entry.type, storedAmount(entry),
                      entry.handlerId, entry.operatorName, entry.remark,
                      entry.direction == Direction::Expense ? ExpenseWord : IncomeWord});
}

} // namespace lcjxc::ExpenseJournal

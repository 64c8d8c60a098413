#pragma once

#include "engine/db/money.h"

#include <QDate>
#include <QString>

namespace lcjxc {

class Database;

// The expenses and income `yyfy`: one row per expense or income, typed by a
// name of `fylx`. An expense is stored negative with the word "费用", an
// income positive with "收入"; readers sum `je` as it stands. The expense
// and income windows and the stock documents that book their value (loss and
// surplus reports, the stock correction) write through here.
namespace ExpenseJournal {

// The reserved types the loss and surplus reports book under.
inline const QString LossExpense = QStringLiteral("商品报损支出");
inline const QString SurplusIncome = QStringLiteral("商品报溢收入");

// The words of `sc`.
inline const QString ExpenseWord = QStringLiteral("费用");
inline const QString IncomeWord = QStringLiteral("收入");

enum class Direction { Expense, Income };

struct Entry
{
    QDate date;            // rq, stored "yyyy-MM-dd"
    QString type;          // lx, a name of fylx
    Direction direction = Direction::Expense;
    Money amount;          // the amount as the document counts it; an expense is stored as its negative
    qint64 handlerId = 0;  // jbr, the staff id
    QString operatorName;  // czy
    QString remark;        // bz
};

// The stored amount: −amount for an expense, amount for an income.
Money storedAmount(const Entry &entry);

// Writes one row; joins the caller's transaction. Throws DbError when the
// statement fails and EngineError for an invalid date. Returns the row id.
qint64 record(Database &db, const Entry &entry);

} // namespace ExpenseJournal
} // namespace lcjxc

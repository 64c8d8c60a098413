#pragma once

#include "engine/accounts/expensejournal.h"
#include "engine/db/money.h"
#include "engine/report/report.h"

#include <QString>

#include <optional>

namespace lcjxc {

class Database;
class ProgramFolder;

// The slip of an expense (template rmfy, "营业费用单") or an income (rmsr,
// "营业收入单"): printed from the expense and income dialogs as they stand,
// and again from a booked `yyfy` row. One builder serves both, so the two
// prints always carry the same variables: dwmc (the own company's short
// name), rq, ghsmc (the type), fkfs (the account), xxje (the amount "0.00"),
// dxje (the amount in capital money words), jbr, czy and bz.
namespace ExpenseIncomePrint {

struct Slip
{
    ExpenseJournal::Direction direction = ExpenseJournal::Direction::Expense;
    QString date;         // rq, "yyyy-MM-dd"
    QString type;         // ghsmc
    QString account;      // fkfs; a booked row prints none
    Money amount;         // as the operator gives it: an expense of 150 prints 150
    QString handler;      // jbr, the staff member's name
    QString operatorName; // czy
    QString remark;       // bz
};

// "rmfy" for an expense, "rmsr" for an income.
QString templateName(ExpenseJournal::Direction direction);

// The booked row `yyfy.id` as its re-print shows it: its date, type,
// operator and remark, its handler's name (empty when the staff member is
// gone), no account, and the amount as booked (−`je` of an expense, `je` of
// an income). The kind comes from the row's `sc` (trimmed); nullopt when no
// row has the id or its kind is neither "费用" nor "收入".
std::optional<Slip> booked(Database &db, qint64 id);

// The slip's report. Throws EngineError when the own company cannot be read.
report::Report build(Database &db, const ProgramFolder &folder, const Slip &slip);

} // namespace ExpenseIncomePrint
} // namespace lcjxc

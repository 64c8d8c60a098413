#pragma once

// The statistics benchmark's queries of the finance hub: the expense and
// income summary and the cash account's journal, the business statement of
// the current month (300 ms: its all-dates sums read every line) and,
// without a target, the balance sheet of the current month.

#include "statqueries.h"

#include "engine/accounts/businessstatement.h"
#include "engine/accounts/cashjournal.h"
#include "engine/accounts/financehub.h"

namespace lcjxc::bench {

inline void addFinanceQueries(StatQueries &table, StatContext &c)
{
    Database &db = c.db;
    addQuery(table, QStringLiteral("财务报表管理 expense and income summary"), {StatPeriod::Days30, StatPeriod::Days365},
             [&db](const StatRange &r) { return shownRows(db, FinanceHub::expenseSummary(r.from, r.to)); });
    addQuery(table, QStringLiteral("财务报表管理 journal of 现金"), {StatPeriod::Days30, StatPeriod::Days365},
             [&db](const StatRange &r) {
                 return shownRows(db, FinanceHub::accountJournal(CashJournal::CashAccount, r.from, r.to));
             });
    // Its all-dates column reads every sale line: a year's target.
    addQueryWithTarget(table, QStringLiteral("经营情况表 statement"), {StatPeriod::Month}, 300,
                       [&db](const StatRange &r) {
                           return qint64(BusinessStatement::statement(db, r.from, r.to).size());
                       });
    addQueryWithoutTarget(table, QStringLiteral("资产负债表 balance sheet"), {StatPeriod::Month},
                          [&db](const StatRange &r) {
                              return qint64(BusinessStatement::balanceSheet(db, r.from.year(), r.from.month()).size());
                          });
}

} // namespace lcjxc::bench

#pragma once

#include "engine/db/money.h"

#include <QDate>
#include <QList>
#include <QString>

namespace lcjxc {

class Database;

// The business statement (income, expenses and profit of a period and of all
// dates) and the balance sheet of a month, as flat lists of named rows: the
// leading blanks of a name show its level (two for a line item, four for a
// type or an account) and the group rows carry "[". Sales are saved sales
// only (a held point-of-sale sale is not one); every sum over no rows is 0.
namespace BusinessStatement {

// The line items and group rows the windows and their details refer to.
namespace Rows {
inline const QString Income = QStringLiteral("[收入类]");
inline const QString Sales = QStringLiteral("  销售收入");
inline const QString OtherIncome = QStringLiteral("  其它收入");
inline const QString Expenses = QStringLiteral("[支出类]");
inline const QString SalesCost = QStringLiteral("  销售成本");
inline const QString OtherExpenses = QStringLiteral("  其它费用");
inline const QString Profit = QStringLiteral("[利润]");

inline const QString Stock = QStringLiteral("  库存商品总值");
inline const QString FixedAssets = QStringLiteral("  固定资产总值");
inline const QString Cash = QStringLiteral("  现金");
inline const QString Banks = QStringLiteral("  全部银行合计");
inline const QString Receivables = QStringLiteral("  应收款合计");
inline const QString Assets = QStringLiteral("[资产合计]");
inline const QString Liabilities = QStringLiteral("[负债合计]");
inline const QString Payables = QStringLiteral("  应付款合计");
} // namespace Rows

struct StatementRow
{
    QString name;
    Money period;    // 发生金额, the range's figure
    Money allDates;  // 累计金额
};

// The statement for from..to (bounds included): income (sales net of
// returns, then every income type that has a row of any date), expenses
// (sales cost at the goods' current average cost in the document's
// warehouse, then every expense type with a row, shown positive) and
// profit.
QList<StatementRow> statement(Database &db, const QDate &from, const QDate &to);

struct SheetRow
{
    QString name;
    Money amount;    // 期末金额
};

// The balance sheet of a month: the current stock value, fixed assets and
// account balances (every account but cash listed again below the bank
// total, added once), the receivables and payables booked in the month.
QList<SheetRow> balanceSheet(Database &db, int year, int month);

} // namespace BusinessStatement
} // namespace lcjxc

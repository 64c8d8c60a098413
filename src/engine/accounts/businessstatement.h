#pragma once

#include "engine/db/money.h"
#include "engine/db/pagedquery.h"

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

// Sales net of customer returns by their amount due, and their cost at the
// goods' current average cost in the document's warehouse (lines without a
// stock row count nothing), over from..to or, without dates, over all dates.
Money salesIncome(Database &db, const QDate &from = {}, const QDate &to = {});
Money salesCost(Database &db, const QDate &from = {}, const QDate &to = {});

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

// The rows behind a statement row over from..to, each with its handler
// (`ygmc`): the sales and customer returns for "  销售收入" and
// "  销售成本" (`id`, `rq`, `sm`, `je`, `ygmc`, `bz`), the income or the
// expenses of the period for "  其它收入" / "  其它费用" (expenses shown
// positive), a type's rows for a type row (amounts as magnitudes). A group
// row has no detail: the query is invalid.
PagedQuery detail(const QString &row, const QDate &from, const QDate &to);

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

// What the shop is owed and owes, partner by partner.
namespace Receivables {

// The partner kinds (`lx`) of the list.
enum PartnerKind { Supplier = 0, Customer = 1 };

// Every supplier, then every customer, each by id, zero balances included:
// `id`, `mc`, `ysje` (我方应收金额: a customer's `lwje`), `yfje` (我方应付金额:
// −`lwje` of a supplier), `lx`, `lxm` ("供货商" / "客户"); sums `ysje`, `yfje`.
PagedQuery list();

// A partner's documents and payments over from..to, in this order: for a
// supplier its purchase receipts ("进货支付"), returns ("退货返还") and
// payment records (their method as summary, nothing due); for a customer its
// sales ("商品销售付款", saved sales only), receipt records and returns
// ("销售退货支出"). Fields `rq`, `id`, `zy`, `yf`, `sf`, `ygmc`, `czy`, `mc`,
// `bz`, `jbrid`; rows whose handler is no staff member are left out. Sums
// `yf`, `sf`.
PagedQuery detail(PartnerKind kind, qint64 partnerId, const QDate &from, const QDate &to);

} // namespace Receivables
} // namespace lcjxc

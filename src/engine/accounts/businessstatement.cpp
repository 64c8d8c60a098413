/*
 * Computes the business statement, the monthly balance sheet and the partner balances by running
 * summing SQL over the document, expense, stock and account tables. A Range turns a date pair into
 * a WHERE fragment and its bound parameters, or into a condition that is always true, with no
 * parameters, for all dates. Every scalar passes through Money::fromVariant. statement collects
 * per-type expense sums, adds sales income and cost, and derives the group totals and profit. The
 * detail functions return paged UNION ALL queries whose part column keeps each source table
 * together in a fixed order.
 */
#include "businessstatement.h"

#include "engine/accounts/cashjournal.h"
#include "engine/accounts/expensejournal.h"
#include "engine/db/database.h"
#include "engine/documents/documentkind.h"
#include "engine/stock/stockrows.h"

#include <QSqlQuery>

namespace lcjxc::BusinessStatement {

namespace {

// Dates are bound as ISO "yyyy-MM-dd" text, so the SQL's >= and <= string comparisons follow
// calendar order.
QString day(const QDate &date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

// A day range over a date column; without bounds it takes every date.
struct Range
{
    QString from, to;
    bool all = false;
    QString on(const QString &column) const
    {
        // The column is inserted twice through %1, matching the two values params() returns; for
        // example, on("h.xsrq") gives "h.xsrq >= ? AND h.xsrq <= ?" bound to {from, to}.
        return all ? QStringLiteral("1 = 1") : QStringLiteral("%1 >= ? AND %1 <= ?").arg(column);
    }
    // The all-dates fragment has no placeholders, so it must bind no values; the fragment and its
    // parameters have to stay in step.
    QVariantList params() const { return all ? QVariantList{} : QVariantList{from, to}; }
};

Money sum(Database &db, const QString &sql, const QVariantList &params)
{
    // Each caller's SQL wraps SUM in COALESCE, so a sum over no rows comes back as 0 rather than
    // NULL.
    return Money::fromVariant(db.scalar(sql, params));
}

Range rangeOf(const QDate &from, const QDate &to)
{
    // Only from decides: an invalid from means all dates, whatever to holds.
    return from.isValid() ? Range{day(from), day(to)} : Range{{}, {}, true};
}

Money salesIncomeOver(Database &db, const Range &r)
{
    // Income is the due amount of saved sales in range plus the due amount of customer returns in
    // range. Return amounts are added as they are stored, so their sign in xsthd decides how they
    // net against sales.
    return sum(db,
               QStringLiteral("SELECT COALESCE(SUM(h.yfje), 0) FROM lsxsd h WHERE %1 AND %2")
                   .arg(r.on(QStringLiteral("h.xsrq")), DocumentKinds::savedSaleCondition()),
               r.params())
        + sum(db, QStringLiteral("SELECT COALESCE(SUM(h.yfje), 0) FROM xsthd h WHERE %1").arg(r.on(QStringLiteral("h.xsrq"))),
              r.params());
}

Money salesCostOver(Database &db, const Range &r)
{
    // Over all dates, the net quantity each stock row sold is kept on the
    // row (soldquantities.h).
    if (r.all)
        return sum(db, QStringLiteral("SELECT COALESCE(SUM(k.ljxssl * k.cbj), 0) FROM kc k"), {});
    // Each line's quantity is valued at the cost price k.cbj of the stock row that stockCostJoin
    // attaches for the document's warehouse h.ck. The %1, %2 and %3 slots are filled once for
    // sales and once for returns.
    const QString lines = QStringLiteral("SELECT COALESCE(SUM(l.sl * k.cbj), 0) FROM %1 l JOIN %2 h ON h.id = l.xsid ") +
                          stockCostJoin(db, QStringLiteral("l"), QStringLiteral("h.ck")) + QStringLiteral(" WHERE %3");
    // Returned lines are subtracted; for example, 10 sold and 2 returned, both at cost 3.00, gives
    // 30 − 6 = 24.
    return sum(db, lines.arg(QStringLiteral("lsxssp"), QStringLiteral("lsxsd"),
                             r.on(QStringLiteral("h.xsrq")) + QStringLiteral(" AND ") + DocumentKinds::savedSaleCondition()),
               r.params())
        - sum(db, lines.arg(QStringLiteral("xsthsp"), QStringLiteral("xsthd"), r.on(QStringLiteral("h.xsrq"))),
              r.params());
}

// What a month's documents leave open (due minus paid) less the month's
// payment records of the same partners.
Money openInMonth(Database &db, const QString &receipts, const QString &returns, const QString &payments,
                  const QString &dateColumn, const QString &returnDateColumn, const QString &extra, const Range &m)
{
    // extra is appended right after the range fragment, so it must be empty or start with " AND ".
    // Only the receipts table gets it. Worked example: receipts open 60, returns open −10 and
    // payments 20 give 60 + (−10) − 20 = 30.
    return sum(db,
               QStringLiteral("SELECT COALESCE(SUM(h.yfje - h.sfje), 0) FROM %1 h WHERE %2%3")
                   .arg(receipts, m.on(QStringLiteral("h.") + dateColumn), extra),
               m.params())
        + sum(db,
              QStringLiteral("SELECT COALESCE(SUM(h.yfje - h.sfje), 0) FROM %1 h WHERE %2")
                  .arg(returns, m.on(QStringLiteral("h.") + returnDateColumn)),
              m.params())
        - sum(db,
              QStringLiteral("SELECT COALESCE(SUM(p.fkje), 0) FROM %1 p WHERE %2")
                  .arg(payments, m.on(QStringLiteral("p.fkrq"))),
              m.params());
}

} // namespace

Money salesIncome(Database &db, const QDate &from, const QDate &to)
{
    return salesIncomeOver(db, rangeOf(from, to));
}

Money salesCost(Database &db, const QDate &from, const QDate &to)
{
    return salesCostOver(db, rangeOf(from, to));
}

QList<StatementRow> statement(Database &db, const QDate &from, const QDate &to)
{
    // The statement period is always bounded; only the all Range covers every date.
    const Range period{day(from), day(to)};
    const Range all{{}, {}, true};

    // Every type with at least one row, with its period and all-date sums.
    QList<StatementRow> incomeTypes, expenseTypes;
    // Both subtotal rows start at zero and take on each type's sums as the query is read.
    StatementRow otherIncome{Rows::OtherIncome, {}, {}}, otherExpenses{Rows::OtherExpenses, {}, {}};
    // One pass computes both figures: the CASE sums only rows dated within the period, while
    // SUM(y.je) covers every date. The inner join leaves out types that have no yyfy row, the
    // filter drops any fyfx other than 0 or 1, and types come out in id order.
    QSqlQuery types = db.exec(QStringLiteral("SELECT t.lxmc, t.fyfx, "
                                             "SUM(CASE WHEN y.rq >= ? AND y.rq <= ? THEN y.je ELSE 0 END), "
                                             "SUM(y.je) FROM fylx t JOIN yyfy y ON y.lx = t.lxmc "
                                             "WHERE t.fyfx IN (0, 1) GROUP BY t.id, t.lxmc, t.fyfx ORDER BY t.id"),
                              period.params());
    while (types.next()) {
        const Money p = Money::fromVariant(types.value(2));
        const Money a = Money::fromVariant(types.value(3));
        // Four leading blanks mark a type row; detail recognises a type row by this prefix and
        // trims it back to the type name.
        const QString name = QStringLiteral("    ") + types.value(0).toString();
        if (types.value(1).toInt() == 1) {
            incomeTypes.append({name, p, a});
            otherIncome.period += p;
            otherIncome.allDates += a;
        } else {
            // Because of the IN filter, this branch only sees fyfx 0. Amounts are negated to show
            // positive; for example, a stored −50 is shown as 50 and raises other expenses by 50.
            expenseTypes.append({name, -p, -a});
            otherExpenses.period -= p;
            otherExpenses.allDates -= a;
        }
    }
    // Releases the result set before the following queries run on the same connection.
    types.finish();

    const StatementRow sales{Rows::Sales, salesIncomeOver(db, period), salesIncomeOver(db, all)};
    const StatementRow cost{Rows::SalesCost, salesCostOver(db, period), salesCostOver(db, all)};
    // Profit therefore works out as (sales + other income) − (sales cost + other expenses), for
    // the period and for all dates alike.
    const StatementRow income{Rows::Income, sales.period + otherIncome.period, sales.allDates + otherIncome.allDates};
    const StatementRow expenses{Rows::Expenses, cost.period + otherExpenses.period,
                                cost.allDates + otherExpenses.allDates};

    // Rows come out in this order: the income group, its two line items, the income types, the
    // expenses group, sales cost, other expenses, the expense types, and profit last.
    QList<StatementRow> rows{income, sales, otherIncome};
    rows += incomeTypes;
    rows << expenses << cost << otherExpenses;
    rows += expenseTypes;
    rows << StatementRow{Rows::Profit, income.period - expenses.period, income.allDates - expenses.allDates};
    return rows;
}

PagedQuery detail(const QString &row, const QDate &from, const QDate &to)
{
    const QVariantList range{day(from), day(to)};
    const QList<ListSort> order{{QStringLiteral("part"), false}, {QStringLiteral("id"), false}};
    // Sales income and sales cost share one detail: saved sales as part 1 and customer returns as
    // part 2, each with its due amount as je. The range is bound once for each half.
    if (row == Rows::Sales || row == Rows::SalesCost) {
        const QString part = QStringLiteral("SELECT %1 AS part, h.id, h.xsrq AS rq, '%2' AS sm, h.yfje AS je, g.ygmc, "
                                            "h.bz FROM %3 h JOIN ygxx g ON g.id = h.jbr "
                                            "WHERE h.xsrq >= ? AND h.xsrq <= ?%4");
        return PagedQuery(part.arg(QStringLiteral("1"), QStringLiteral("商品销售"), QStringLiteral("lsxsd"),
                                   QStringLiteral(" AND ") + DocumentKinds::savedSaleCondition())
                              + QStringLiteral(" UNION ALL ")
                              + part.arg(QStringLiteral("2"), QStringLiteral("销售退货"), QStringLiteral("xsthd"),
                                         QString()),
                          range + range, order)
            .summing({QStringLiteral("je")});
    }
    QString amount, condition;
    QVariantList params = range;
    // Other income and other expenses select rows by the journal word in y.sc. Expenses are
    // negated so they show positive.
    if (row == Rows::OtherIncome || row == Rows::OtherExpenses) {
        const bool income = row == Rows::OtherIncome;
        amount = income ? QStringLiteral("y.je") : QStringLiteral("-y.je");
        condition = QStringLiteral("y.sc = ?");
        params << (income ? ExpenseJournal::IncomeWord : ExpenseJournal::ExpenseWord);
    } else if (row.startsWith(QStringLiteral("    "))) {
        amount = QStringLiteral("ABS(y.je)");
        condition = QStringLiteral("y.lx = ?");
        params << row.trimmed();
    } else {
        // Group rows and unknown names get a default PagedQuery, which has no detail to show.
        return {};
    }
    return PagedQuery(QStringLiteral("SELECT 1 AS part, y.id, y.rq, y.lx AS sm, %1 AS je, g.ygmc, y.bz FROM yyfy y "
                                     "JOIN ygxx g ON g.id = y.jbr WHERE y.rq >= ? AND y.rq <= ? AND %2")
                          .arg(amount, condition),
                      params, order)
        .summing({QStringLiteral("je")});
}

QList<SheetRow> balanceSheet(Database &db, int year, int month)
{
    // The range runs from the first of the month to the first of the next month minus one day, so
    // February ends on the 28th or the 29th.
    const QDate first(year, month, 1);
    const Range m{day(first), day(first.addMonths(1).addDays(-1))};

    // Stock, fixed assets and account balances are current totals with no date filter; only
    // receivables and payables use the month.
    const Money stock = sum(db, QStringLiteral("SELECT COALESCE(SUM(sl * cbj), 0) FROM kc"), {});
    const Money fixedAssets = sum(db, QStringLiteral("SELECT COALESCE(SUM(ljje), 0) FROM gdzc"), {});
    const Money cash = sum(db, QStringLiteral("SELECT COALESCE(SUM(zje), 0) FROM yhzh WHERE kmmc = ?"),
                           {CashJournal::CashAccount});
    const Money banks = sum(db, QStringLiteral("SELECT COALESCE(SUM(zje), 0) FROM yhzh WHERE kmlb = ?"),
                            {CashJournal::BankGroup});
    // Receivables use saved sales, customer returns and customer receipts. Payables use purchase
    // receipts, purchase returns dated by thrq, and supplier payments.
    const Money receivables =
        openInMonth(db, QStringLiteral("lsxsd"), QStringLiteral("xsthd"), QStringLiteral("khfk"), QStringLiteral("xsrq"),
                    QStringLiteral("xsrq"), QStringLiteral(" AND ") + DocumentKinds::savedSaleCondition(), m);
    const Money payables = openInMonth(db, QStringLiteral("jhd"), QStringLiteral("thd"), QStringLiteral("ghsfk"),
                                       QStringLiteral("jhrq"), QStringLiteral("thrq"), QString(), m);

    // Assets count the bank total once; the per-account rows added below are detail only.
    // Liabilities equal payables.
    QList<SheetRow> rows{{Rows::Assets, stock + fixedAssets + cash + banks + receivables},
                         {Rows::Stock, stock},
                         {Rows::FixedAssets, fixedAssets},
                         {Rows::Cash, cash},
                         {Rows::Banks, banks}};
    // Each non-cash account is listed, in id order, as a four-blank row under the bank total.
    for (const CashAccounts::Account &account : CashAccounts::list(db))
        if (!account.isCash())
            rows.append({QStringLiteral("    ") + account.name, account.balance});
    rows << SheetRow{Rows::Receivables, receivables} << SheetRow{Rows::Liabilities, payables}
         << SheetRow{Rows::Payables, payables};
    return rows;
}

} // namespace lcjxc::BusinessStatement

namespace lcjxc::Receivables {

PagedQuery list()
{
    // Suppliers get lx 0 and customers lx 1, so the sort puts suppliers first. A supplier's lwje
    // is negated into yfje and a customer's lwje goes into ysje; the other column is 0, so the two
    // sums stay separate.
    return PagedQuery(QStringLiteral("SELECT id, ghsmc AS mc, 0 AS ysje, -lwje AS yfje, 0 AS lx, '供货商' AS lxm "
                                     "FROM ghsxx UNION ALL "
                                     "SELECT id, khmc AS mc, lwje AS ysje, 0 AS yfje, 1 AS lx, '客户' AS lxm FROM khxx"),
                      {}, {{QStringLiteral("lx"), false}, {QStringLiteral("id"), false}})
        .summing({QStringLiteral("ysje"), QStringLiteral("yfje")});
}

PagedQuery detail(PartnerKind kind, qint64 partnerId, const QDate &from, const QDate &to)
{
    // One part of the union: a document or payment table of the partner.
    const auto part = [](int n, const QString &table, const QString &date, const QString &summary,
                         const QString &due, const QString &paid, const QString &partnerColumn,
                         const QString &names, const QString &nameColumn, const QString &extra) {
        // %7 serves both the join and the filter. The partner id is bound before the two dates,
        // matching the order of the placeholders. Both joins are inner, so a row with no matching
        // staff member or partner is dropped.
        return QStringLiteral("SELECT %1 AS part, h.%3 AS rq, h.id, %4 AS zy, %5 AS yf, %6 AS sf, g.ygmc, h.czy, "
                              "p.%9 AS mc, h.bz, h.jbr AS jbrid FROM %2 h JOIN ygxx g ON g.id = h.jbr "
                              "JOIN %8 p ON p.id = h.%7 WHERE h.%7 = ? AND h.%3 >= ? AND h.%3 <= ?%10")
            .arg(QString::number(n), table, date, summary, due, paid, partnerColumn, names, nameColumn, extra);
    };
    // Fixed summary texts become SQL string literals, while h.fkfs is passed unquoted as a column.
    const auto quoted = [](const QString &text) { return u'\'' + text + u'\''; };
    const QVariantList params{partnerId, from.toString(QStringLiteral("yyyy-MM-dd")),
                              to.toString(QStringLiteral("yyyy-MM-dd"))};
    const QString g = QStringLiteral("ghs"), k = QStringLiteral("kh");
    const QString docDue = QStringLiteral("h.yfje"), docPaid = QStringLiteral("h.sfje");
    // Payment records show 0 due and their fkje as paid. Parts are numbered 1 to 3 so that sorting
    // by part keeps the listed order.
    const QStringList parts =
        kind == Supplier
            ? QStringList{part(1, QStringLiteral("jhd"), QStringLiteral("jhrq"), quoted(QStringLiteral("进货支付")),
                               docDue, docPaid, g, QStringLiteral("ghsxx"), QStringLiteral("ghsmc"), QString()),
                          part(2, QStringLiteral("thd"), QStringLiteral("thrq"), quoted(QStringLiteral("退货返还")),
                               docDue, docPaid, g, QStringLiteral("ghsxx"), QStringLiteral("ghsmc"), QString()),
                          part(3, QStringLiteral("ghsfk"), QStringLiteral("fkrq"), QStringLiteral("h.fkfs"),
                               QStringLiteral("0"), QStringLiteral("h.fkje"), g, QStringLiteral("ghsxx"),
                               QStringLiteral("ghsmc"), QString())}
            : QStringList{part(1, QStringLiteral("lsxsd"), QStringLiteral("xsrq"), quoted(QStringLiteral("商品销售付款")),
                               docDue, docPaid, k, QStringLiteral("khxx"), QStringLiteral("khmc"),
                               QStringLiteral(" AND ") + DocumentKinds::savedSaleCondition()),
                          part(2, QStringLiteral("khfk"), QStringLiteral("fkrq"), QStringLiteral("h.fkfs"),
                               QStringLiteral("0"), QStringLiteral("h.fkje"), k, QStringLiteral("khxx"),
                               QStringLiteral("khmc"), QString()),
                          part(3, QStringLiteral("xsthd"), QStringLiteral("xsrq"), quoted(QStringLiteral("销售退货支出")),
                               docDue, docPaid, k, QStringLiteral("khxx"), QStringLiteral("khmc"), QString())};
    // Each part takes its own three parameters, so the list is repeated three times.
    return PagedQuery(parts.join(QStringLiteral(" UNION ALL ")), params + params + params,
                      {{QStringLiteral("part"), false}, {QStringLiteral("id"), false}})
        .summing({QStringLiteral("yf"), QStringLiteral("sf")});
}

} // namespace lcjxc::Receivables

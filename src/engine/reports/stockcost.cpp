/*
 * Reads the monthly stock statistics from kcjs, for one named warehouse or summed over all of
 * them, and turns them into chart bars. months() returns only the months that have rows, newest
 * first. bars() walks the range one calendar month at a time. It matches each month against those
 * rows by their "yyyy-MM" text and fills any month without a row with zero.
 */
#include "stockcost.h"

#include "engine/db/database.h"

#include <QSqlQuery>

namespace lcjxc {

namespace {

QString monthText(int year, int month)
{
    // Zero-pads to the "yyyy-MM" form that kcjs.rq is compared with as text; year 2005 and month 3
    // give "2005-03".
    return QStringLiteral("%1-%2").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

Money valueOf(const StockCostMonth &m, StockCostStatistic statistic)
{
    switch (statistic) {
    case StockCostStatistic::Value:
        return m.value;
    case StockCostStatistic::Quantity:
        return m.quantity;
    case StockCostStatistic::Profit:
        return m.profit;
    }
    // Reached only for a value outside the enum, and gives a zero Money.
    return {};
}

} // namespace

QString MonthRange::fromText() const { return monthText(fromYear, fromMonth); }
QString MonthRange::toText() const { return monthText(toYear, toMonth); }

namespace StockCost {

QList<StockCostMonth> months(Database &db, const MonthRange &range, const std::optional<QString> &warehouseName)
{
    QSqlQuery q = warehouseName
                      ? db.exec(QStringLiteral("SELECT k.rq, c.ckmc, k.sl, k.zje, k.cgsl, k.cgje, k.xssl, k.xsje, "
                                               "k.xslr FROM kcjs k JOIN ckxx c ON c.id = k.ck WHERE k.rq >= ? AND "
                                               "k.rq <= ? AND c.ckmc = ? ORDER BY k.rq DESC"),
                                {range.fromText(), range.toText(), *warehouseName})
                      : db.exec(QStringLiteral("SELECT rq, '所有仓库', SUM(sl), SUM(zje), SUM(cgsl), SUM(cgje), "
                                               "SUM(xssl), SUM(xsje), SUM(xslr) FROM kcjs WHERE rq >= ? AND "
                                               "rq <= ? GROUP BY rq ORDER BY rq DESC"),
                                {range.fromText(), range.toText()});
    QList<StockCostMonth> out;
    while (q.next()) {
        StockCostMonth m;
        m.month = q.value(0).toString();
        m.warehouse = q.value(1).toString();
        m.quantity = Money::fromVariant(q.value(2));
        m.value = Money::fromVariant(q.value(3));
        m.purchased = Money::fromVariant(q.value(4));
        m.purchaseAmount = Money::fromVariant(q.value(5));
        m.sold = Money::fromVariant(q.value(6));
        m.salesAmount = Money::fromVariant(q.value(7));
        m.profit = Money::fromVariant(q.value(8));
        out << m;
    }
    return out;
}

QList<StockCostBar> bars(const QList<StockCostMonth> &months, const MonthRange &range, StockCostStatistic statistic)
{
    // The number of months after the first, so there are n + 1 bars. For 2004-11 to 2005-02 this
    // is 1*12 + 2 - 11 = 3, giving four bars; a negative n gives no bars.
    const int n = (range.toYear - range.fromYear) * 12 + range.toMonth - range.fromMonth;
    QList<StockCostBar> out;
    int year = range.fromYear;
    int month = range.fromMonth;
    for (int i = 0; i <= n; ++i) {
        const QString text = monthText(year, month);
        // The label drops the padding ("2005-3") while the lookup uses the padded text. The bar
        // stays zero when no row matches.
        StockCostBar bar{QStringLiteral("%1-%2").arg(year).arg(month), Money()};
        for (const StockCostMonth &m : months) {
            if (m.month == text) {
                bar.value = valueOf(m, statistic);
                break;
            }
        }
        out << bar;
        // December rolls over to January of the next year.
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    return out;
}

} // namespace StockCost
} // namespace lcjxc

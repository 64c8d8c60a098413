#include "singlegoods.h"

#include "engine/db/database.h"
#include "engine/documents/documentkind.h"
#include "engine/sales/salesquery.h"

#include <QSqlQuery>

#include <array>

namespace lcjxc::SingleGoodsAnalysis {

namespace {

QString day(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// Net quantity and amount of the goods, of its category and of every goods,
// for one period.
struct PeriodSums
{
    std::array<Money, 3> quantity; // goods, category, all
    std::array<Money, 3> amount;
};

struct Bounds
{
    QString from;
    QString to;
};

// Σ quantity and Σ amount of the lines of one kind of document (sales or
// returns) over the three periods: the goods' own lines (found by goods)
// and its category's (found through the goods of the category, goods
// after goods) in one statement each, every line of a period in one
// statement per period, so that the year's lines are read once and
// without a condition per line.
std::array<PeriodSums, 3> sums(Database &db, const QString &lines, const QString &headers, const QString &saved,
                               const QString &goodsId, const QVariant &categoryId, const std::array<Bounds, 3> &periods)
{
    std::array<PeriodSums, 3> out{};
    for (int level = 0; level < 2; ++level) {
        QStringList columns;
        QVariantList params;
        for (const Bounds &b : periods) {
            for (const char *column : {"sl", "zje"}) {
                columns << QStringLiteral("COALESCE(SUM(CASE WHEN h.xsrq >= ? AND h.xsrq <= ? THEN l.%1 ELSE 0 END), 0)")
                               .arg(QLatin1String(column));
                params << b.from << b.to;
            }
        }
        QString from;
        QString where = QStringLiteral("h.id = l.xsid AND h.xsrq >= ? AND h.xsrq <= ?");
        params << periods[0].from << periods[0].to;
        if (level == 0) {
            from = QStringLiteral("%1 l CROSS JOIN %2 h").arg(lines, headers);
            where += QStringLiteral(" AND l.spid = ?");
            params << goodsId;
        } else {
            // The category's goods lead: their lines are a small part of the
            // period's.
            from = QStringLiteral("spxx p CROSS JOIN %1 l CROSS JOIN %2 h").arg(lines, headers);
            where += QStringLiteral(" AND l.spid = p.id AND p.lbid = ?");
            params << categoryId;
        }
        QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 %4")
                                  .arg(columns.join(QStringLiteral(", ")), from, saved, where),
                              params);
        if (!q.next())
            continue;
        int at = 0;
        for (PeriodSums &p : out) {
            p.quantity[level] = Money::fromVariant(q.value(at++));
            p.amount[level] = Money::fromVariant(q.value(at++));
        }
    }
    // Every line of a period: the period's documents, their lines found
    // through the index of lines by document. PostgreSQL, given a join,
    // hashes the year's documents and scans every line of every year for
    // them; given the documents one by one (a lateral sum per document) it
    // pays a sub-plan per document. Handed the period's document numbers as
    // one array, it sorts them and reads their lines in a single index scan,
    // in the index's order. SQLite reads the join so already.
    const QString everyLine =
        db.isPostgres()
            ? QStringLiteral("SELECT COALESCE(SUM(l.sl), 0), COALESCE(SUM(l.zje), 0) FROM %1 l "
                             "WHERE l.xsid = ANY (ARRAY(SELECT h.id FROM %2 h WHERE %3 h.xsrq >= ? AND h.xsrq <= ?))")
            : QStringLiteral("SELECT COALESCE(SUM(l.sl), 0), COALESCE(SUM(l.zje), 0) FROM %1 l "
                             "JOIN %2 h ON h.id = l.xsid WHERE %3 h.xsrq >= ? AND h.xsrq <= ?");
    for (int period = 0; period < 3; ++period) {
        const Bounds &b = periods[period];
        QSqlQuery q = db.exec(everyLine.arg(lines, headers, saved), {b.from, b.to});
        if (q.next()) {
            out[period].quantity[2] = Money::fromVariant(q.value(0));
            out[period].amount[2] = Money::fromVariant(q.value(1));
        }
    }
    return out;
}

SingleGoodsFigures figures(const PeriodSums &sales, const PeriodSums &returns, Money costPrice)
{
    std::array<Money, 3> quantity{};
    std::array<Money, 3> amount{};
    for (int level = 0; level < 3; ++level) {
        quantity[level] = sales.quantity[level] - returns.quantity[level];
        amount[level] = sales.amount[level] - returns.amount[level];
    }
    SingleGoodsFigures f;
    f.quantity = quantity[0];
    f.amount = amount[0];
    // The shares round as a margin does: part ÷ whole × 100, 0 over 0.
    f.quantityShare = SalesQuery::profitRate(quantity[0], quantity[2]);
    f.amountShare = SalesQuery::profitRate(amount[0], amount[2]);
    f.categoryQuantityShare = SalesQuery::profitRate(quantity[0], quantity[1]);
    f.categoryAmountShare = SalesQuery::profitRate(amount[0], amount[1]);
    f.cost = f.quantity * costPrice;
    f.profit = f.amount - f.cost;
    f.profitRate = SalesQuery::profitRate(f.profit, f.amount);
    return f;
}

QList<DatedQuantity> points(QSqlQuery q)
{
    QList<DatedQuantity> out;
    while (q.next())
        out.append({q.value(0).toString(), Money::fromVariant(q.value(1))});
    return out;
}

} // namespace

SingleGoodsTable table(Database &db, const QString &goodsId, const QDate &today)
{
    const QString year = today.toString(QStringLiteral("yyyy"));
    const QString month = today.toString(QStringLiteral("yyyy-MM"));
    // Dates are "yyyy-MM-dd" texts: "-31" lies after every day of a month.
    const std::array<Bounds, 3> periods{Bounds{year + QStringLiteral("-01-01"), year + QStringLiteral("-12-31")},
                                        Bounds{month + QStringLiteral("-01"), month + QStringLiteral("-31")},
                                        Bounds{day(today), day(today)}};
    // A goods that is gone has no category: its category sums stay 0.
    const QVariant lbid = db.scalar(QStringLiteral("SELECT lbid FROM spxx WHERE id = ?"), {goodsId});
    const QVariant categoryId = lbid.isNull() ? QVariant(qint64(-1)) : QVariant(lbid.toLongLong());
    const Money costPrice =
        Money::fromVariant(db.scalar(QStringLiteral("SELECT cbj FROM kc WHERE spid = ? ORDER BY id LIMIT 1"), {goodsId}));
    const auto sales = sums(db, QStringLiteral("lsxssp"), QStringLiteral("lsxsd"),
                            DocumentKinds::savedSaleCondition(QStringLiteral("h")) + QStringLiteral(" AND"), goodsId,
                            categoryId, periods);
    const auto returns =
        sums(db, QStringLiteral("xsthsp"), QStringLiteral("xsthd"), QString(), goodsId, categoryId, periods);
    return {figures(sales[0], returns[0], costPrice), figures(sales[1], returns[1], costPrice),
            figures(sales[2], returns[2], costPrice)};
}

QList<DatedQuantity> byDay(Database &db, const QString &goodsId, const ListPeriod &period)
{
    return points(db.exec(QStringLiteral("SELECT kdrq, SUM(sl) FROM tempxsph WHERE bz IN ('xs', 'xt') AND spid = ? "
                                         "AND kdrq >= ? AND kdrq <= ? GROUP BY kdrq ORDER BY kdrq"),
                          {goodsId.trimmed(), day(period.from), day(period.to)}));
}

QList<DatedQuantity> byMonth(Database &db, const QString &goodsId, int fromYear, int fromMonth, int toYear, int toMonth)
{
    const auto bound = [](int year, int month, const char *day) {
        return QStringLiteral("%1-%2-%3").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'))
            .arg(QLatin1String(day));
    };
    return points(db.exec(QStringLiteral("SELECT substr(kdrq, 1, 7) AS rq, SUM(sl) FROM tempxsph "
                                         "WHERE bz IN ('xs', 'xt') AND spid = ? AND kdrq >= ? AND kdrq <= ? "
                                         "GROUP BY substr(kdrq, 1, 7) ORDER BY substr(kdrq, 1, 7)"),
                          {goodsId.trimmed(), bound(fromYear, fromMonth, "01"), bound(toYear, toMonth, "31")}));
}

} // namespace lcjxc::SingleGoodsAnalysis

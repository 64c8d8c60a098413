/*
 * Computes the business analysis page: counts and exact sums over the period's purchase receipts,
 * purchase returns, saved sales, customer returns, transfers, loss and surplus reports and
 * payments, plus current stock, optionally limited to one warehouse. Every sum is taken in SQL as
 * whole ten-thousandths and read back into Money or Quantity through SumRow, so no floating-point
 * total reaches a figure. figures() turns a Summary into named, formatted figures; byDay and
 * byMonth give paged lists over `tempyyfx` and `kcjs`. chartField picks the list column a chart
 * plots.
 */
#include "businessanalysis.h"

#include "engine/db/database.h"
#include "engine/documents/documentkind.h"
#include "engine/reports/reportconditions.h"
#include "engine/sales/salesquery.h"
#include "engine/stock/stockrows.h"

#include <QDate>
#include <QSqlQuery>

namespace lcjxc::BusinessAnalysis {

namespace {

// Dates are bound as ISO day strings, so BETWEEN compares them as text and includes both ends.
QString day(const QDate &date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

// Σ `expression` exactly: each value rounded to four decimals and summed as
// whole ten-thousandths, so that no floating-point sum enters a figure and
// both backends give the same result. 0 over no rows.
//
// PostgreSQL's numerics are exact decimals: rounding each value at the fourth
// decimal and scaling the sum once is the same figure as scaling and rounding
// every value, with one multiplication per row fewer (a year's sale lines
// are summed twice in the summary).
QString exactSum(const Database &db, const QString &expression)
{
    // Example: values 1.23456 and 2 round to 1.2346 and 2, which sum to 3.2346 and scale to 32346.
    if (db.isPostgres())
        return QStringLiteral("COALESCE(CAST(sum(round(%1, 4)) * 10000 AS BIGINT), 0)").arg(expression);
    // Example: each value is scaled first, so 1.23456 becomes 12345.6, rounds to 12346, and adds
    // to 20000 for a sum of 32346, the same as on PostgreSQL.
    return QStringLiteral("COALESCE(sum(CAST(round((%1) * 10000) AS INTEGER)), 0)").arg(expression);
}

// One statement's row of counts and exact sums.
class SumRow
{
public:
    // Every statement given here aggregates without GROUP BY and so yields exactly one row; the
    // constructor moves to it so the accessors can read columns directly.
    SumRow(Database &db, const QString &sql, const QVariantList &params) : m_query(db.exec(sql, params))
    {
        m_query.next();
    }
    qint64 count(int column) const { return m_query.value(column).toLongLong(); }
    // Reads a ten-thousandths column produced by exactSum; quantities are read through this
    // accessor as well, since they are summed the same way.
    Money money(int column) const { return Money::fromRaw(m_query.value(column).toLongLong()); }

private:
    QSqlQuery m_query;
};

// The documents of one header table in the period and the warehouse: the
// condition on the header `h` and its parameters.
struct Scope
{
    QString where;
    QVariantList params;
};

// Builds the shared header filter: period always, warehouse only when given, and the saved-sale
// condition only for sales.
Scope documentScope(const char *dateColumn, const ListPeriod &period, std::optional<qint64> warehouseId, bool sales)
{
    Scope s;
    s.where = QStringLiteral("h.%1 BETWEEN ? AND ?").arg(QLatin1String(dateColumn));
    s.params = {day(period.from), day(period.to)};
    if (warehouseId) {
        s.where += QStringLiteral(" AND h.ck = ?");
        s.params << *warehouseId;
    }
    if (sales)
        s.where += QStringLiteral(" AND ") + DocumentKinds::savedSaleCondition(QStringLiteral("h"));
    return s;
}

// A trade document kind: its headers' count, Σ yfje and Σ sfje, and over its
// lines Σ sl (every line, or the costed ones with Σ kc.cbj × sl); the lines
// read `byDocument` (documentLines) or joined as they stand.
struct TradeFigures
{
    qint64 count = 0;
    Money due, paid;
    Quantity quantity;
    Money cost;
};

TradeFigures trade(Database &db, const char *header, const char *dateColumn, const char *lines, const char *lineDoc,
                   bool costed, bool byDocument, const ListPeriod &period, std::optional<qint64> warehouseId, bool sales)
{
    const Scope s = documentScope(dateColumn, period, warehouseId, sales);
    TradeFigures f;
    {
        // First statement: header count and the due and paid totals.
        const SumRow r(db,
                       QStringLiteral("SELECT count(*), %1, %2 FROM %3 h WHERE %4")
                           .arg(exactSum(db, QStringLiteral("h.yfje")), exactSum(db, QStringLiteral("h.sfje")),
                                QLatin1String(header), s.where),
                       s.params);
        f.count = r.count(0);
        f.due = r.money(1);
        f.paid = r.money(2);
    }
    // Line source for the second statement; costed kinds also fetch spid so stockCostJoin can find
    // each line's cost.
    const QString join = QStringLiteral("FROM ") +
                         documentLines(db, QLatin1String(header), QStringLiteral("h"), QLatin1String(lines),
                                       QLatin1String(lineDoc),
                                       costed ? QStringLiteral("l.spid, l.sl") : QStringLiteral("l.sl"), byDocument) +
                         QStringLiteral(" ");
    if (costed) {
        // Cost is the stock cost price (k.cbj) of the line's goods in the header's warehouse times
        // the line quantity.
        const SumRow r(db,
                       QStringLiteral("SELECT %1, %2 %3%4 WHERE %5")
                           .arg(exactSum(db, QStringLiteral("l.sl")), exactSum(db, QStringLiteral("k.cbj * l.sl")), join,
                                stockCostJoin(db, QStringLiteral("l"), QStringLiteral("h.ck")), s.where),
                       s.params);
        f.quantity = r.money(0);
        f.cost = r.money(1);
    } else {
        const SumRow r(db, QStringLiteral("SELECT %1 %2WHERE %3").arg(exactSum(db, QStringLiteral("l.sl")), join, s.where),
                       s.params);
        f.quantity = r.money(0);
    }
    return f;
}

} // namespace

// With no sales total there is no margin, which also avoids dividing by zero.
std::optional<Money> Summary::margin() const
{
    if (salesTotal().isZero())
        return std::nullopt;
    return SalesQuery::profitRate(profit(), salesTotal());
}

Summary summary(Database &db, const ListPeriod &period, std::optional<qint64> warehouseId)
{
    Summary s;
    const TradeFigures receipts = trade(db, "jhd", "jhrq", "jhsp", "jhid", false, true, period, warehouseId, false);
    s.receipts = receipts.count;
    s.receiptsDue = receipts.due;
    s.receiptsPaid = receipts.paid;
    s.receivedQuantity = receipts.quantity;
    const TradeFigures returns = trade(db, "thd", "thrq", "thsp", "thid", false, true, period, warehouseId, false);
    s.purchaseReturns = returns.count;
    s.returnsDue = returns.due;
    s.returnsPaid = returns.paid;
    s.returnedQuantity = returns.quantity;
    // Sales are the only kind filtered by the saved-sale condition; lines are read by document.
    const TradeFigures sales = trade(db, "lsxsd", "xsrq", "lsxssp", "xsid", true, true, period, warehouseId, true);
    s.sales = sales.count;
    s.salesDue = sales.due;
    s.salesPaid = sales.paid;
    s.soldQuantity = sales.quantity;
    s.soldCost = sales.cost;
    // Customer returns join their lines as they stand (byDocument false) and are not filtered by
    // the saved-sale condition.
    const TradeFigures taken = trade(db, "xsthd", "xsrq", "xsthsp", "xsid", true, false, period, warehouseId, false);
    s.customerReturns = taken.count;
    s.customerReturnsDue = taken.due;
    s.customerReturnsPaid = taken.paid;
    s.takenBackQuantity = taken.quantity;
    s.takenBackCost = taken.cost;

    // Transfers touching the warehouse; out by source, in by destination.
    {
        QString where = QStringLiteral("h.dbrq BETWEEN ? AND ?");
        QVariantList params{day(period.from), day(period.to)};
        const QString lines = QStringLiteral("FROM ") +
                              documentLines(db, QStringLiteral("kcdbd"), QStringLiteral("h"), QStringLiteral("dbsp"),
                                            QStringLiteral("dbid"), QStringLiteral("l.sl")) +
                              QStringLiteral(" WHERE ") + where;
        // Without a warehouse each transfer both leaves and enters the shop's stock, so one
        // quantity serves as both out and in; the parameters repeat because `where` appears twice.
        if (!warehouseId) {
            const SumRow r(db,
                           QStringLiteral("SELECT (SELECT count(*) FROM kcdbd h WHERE %1), (SELECT %2 %3)")
                               .arg(where, exactSum(db, QStringLiteral("l.sl")), lines),
                           params + params);
            s.transfers = r.count(0);
            s.transferredOut = r.money(1);
            s.transferredIn = r.money(1);
        } else {
            // Binding order: count subquery (dates, source, destination), then outgoing lines
            // (dates, source), then incoming lines (dates, destination).
            const QVariantList w = params + QVariantList{*warehouseId};
            const SumRow r(db,
                           QStringLiteral("SELECT (SELECT count(*) FROM kcdbd h WHERE %1 AND (h.dcck = ? OR h.drck = ?)), "
                                          "(SELECT %2 %3 AND h.dcck = ?), (SELECT %2 %3 AND h.drck = ?)")
                               .arg(where, exactSum(db, QStringLiteral("l.sl")), lines),
                           w + QVariantList{*warehouseId} + w + w);
            s.transfers = r.count(0);
            s.transferredOut = r.money(1);
            s.transferredIn = r.money(2);
        }
    }

    // Loss and surplus reports with their costed lines.
    const auto stockReports = [&](const char *header, const char *dateColumn, const char *lines, const char *lineDoc,
                                  qint64 &count, Quantity &quantity, Money &value) {
        // Parameters repeat: once for the count subquery, once for the outer line filter.
        const Scope sc = documentScope(dateColumn, period, warehouseId, false);
        const SumRow r(db,
                       QStringLiteral("SELECT (SELECT count(*) FROM %1 h WHERE %2), %3, %6 "
                                      "FROM %4 l JOIN %1 h ON h.id = l.%5 %7 WHERE %2")
                           .arg(QLatin1String(header), sc.where, exactSum(db, QStringLiteral("l.sl")),
                                QLatin1String(lines), QLatin1String(lineDoc), exactSum(db, QStringLiteral("k.cbj * l.sl")),
                                stockCostJoin(db, QStringLiteral("l"), QStringLiteral("h.ck"))),
                       sc.params + sc.params);
        count = r.count(0);
        quantity = r.money(1);
        value = r.money(2);
    };
    stockReports("bsd", "bsrq", "bssp", "bsid", s.lossReports, s.lossQuantity, s.lossValue);
    stockReports("byd", "byrq", "bysp", "byid", s.surplusReports, s.surplusQuantity, s.surplusValue);

    // The stock, whatever the period.
    {
        // Stock is taken from the whole kc table, or one warehouse's rows, regardless of the
        // period.
        const SumRow r(db,
                       QStringLiteral("SELECT %1, %2 FROM kc%3")
                           .arg(exactSum(db, QStringLiteral("sl")), exactSum(db, QStringLiteral("sl * cbj")),
                                warehouseId ? QStringLiteral(" WHERE ck = ?") : QString()),
                       warehouseId ? QVariantList{*warehouseId} : QVariantList{});
        s.stockQuantity = r.money(0);
        s.stockValue = r.money(1);
    }

    // Payment records of every warehouse and handler.
    const auto payments = [&](const char *table, qint64 &count, Money &amount) {
        // Payments are filtered only by date, whatever the warehouse.
        const SumRow r(db,
                       QStringLiteral("SELECT count(*), %1 FROM %2 WHERE fkrq BETWEEN ? AND ?")
                           .arg(exactSum(db, QStringLiteral("fkje")), QLatin1String(table)),
                       {day(period.from), day(period.to)});
        count = r.count(0);
        amount = r.money(1);
    };
    payments("ghsfk", s.supplierPayments, s.supplierPaymentsAmount);
    payments("khfk", s.customerReceipts, s.customerReceiptsAmount);
    return s;
}

QString format(Format format, const std::optional<Money> &value)
{
    // A missing value formats as zero.
    const Money v = value.value_or(Money());
    switch (format) {
    case Format::Count:
        // Counts arrive as Money built from whole numbers, so only the whole part is printed.
        return QString::number(v.wholePart());
    case Format::Number:
        return v.toPlain();
    case Format::Amount:
        return v.toPlain() + QStringLiteral("元");
    case Format::Cost:
        return v.toString(4) + QStringLiteral("元");
    case Format::Margin:
        // An absent margin prints "0%" rather than a formatted zero.
        return value ? v.toString(2) + QStringLiteral("%") : QStringLiteral("0%");
    }
    return QString();
}

QList<Figure> figures(const Summary &s)
{
    const auto count = [](const char *variable, qint64 n) {
        // Counts are wrapped in Money so that format() handles every kind.
        return Figure{QString::fromLatin1(variable), Format::Count, format(Format::Count, Money::fromWhole(n))};
    };
    const auto number = [](const char *variable, Quantity q) {
        return Figure{QString::fromLatin1(variable), Format::Number, format(Format::Number, q)};
    };
    const auto amount = [](const char *variable, Money m) {
        return Figure{QString::fromLatin1(variable), Format::Amount, format(Format::Amount, m)};
    };
    // The transfer-in figure is computed but marked as not printed.
    Figure transferIn = number("drsl", s.transferredIn);
    transferIn.printed = false;
    // The return amounts are shown with their stored sign flipped.
    return {
        count("cgds", s.receipts),
        count("thds", s.purchaseReturns),
        number("cgsl", s.receivedQuantity),
        amount("cgje", s.receiptsDue),
        number("thsl", s.returnedQuantity),
        amount("thje", -s.returnsDue),
        number("cgzsl", s.purchaseQuantity()),
        amount("cgzje", s.purchaseTotal()),
        count("xsds", s.sales),
        count("xsthds", s.customerReturns),
        number("xssl", s.soldQuantity),
        amount("xsje", s.salesDue),
        number("xsthsl", s.takenBackQuantity),
        amount("xsthje", -s.customerReturnsDue),
        number("xszsl", s.salesQuantity()),
        amount("xszje", s.salesTotal()),
        count("dbds", s.transfers),
        number("dbsl", s.transferredOut),
        transferIn,
        count("bsds", s.lossReports),
        count("byds", s.surplusReports),
        number("bssl", s.lossQuantity),
        amount("bsje", s.lossValue),
        number("bysl", s.surplusQuantity),
        amount("byje", s.surplusValue),
        number("kczl", s.stockQuantity),
        amount("kczj", s.stockValue),
        count("ghsfkd", s.supplierPayments),
        count("khfkd", s.customerReceipts),
        amount("ghsys", s.purchaseTotal()),
        amount("ghsss", s.supplierPaid()),
        amount("khyf", s.salesTotal()),
        amount("khsf", s.customerPaid()),
        Figure{QStringLiteral("xscb"), Format::Cost, format(Format::Cost, s.cost())},
        Figure{QStringLiteral("xslr"), Format::Cost, format(Format::Cost, s.profit())},
        Figure{QStringLiteral("mll"), Format::Margin, format(Format::Margin, s.margin())},
    };
}

QString dayOfWeek(const QDate &date)
{
    static const char *const names[] = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
    // Qt numbers weekdays from 1 for Monday to 7 for Sunday, so subtracting one indexes the table.
    return QString::fromUtf8(names[date.dayOfWeek() - 1]);
}

PagedQuery byDay(const ListPeriod &period)
{
    // Profit is computed per day as sales minus cost; rows are sorted by date descending.
    PagedQuery q(QStringLiteral("SELECT id, rq, cgsl, cgje, xssl, xsje, xscb, xsje - xscb AS lr FROM tempyyfx "
                                "WHERE rq BETWEEN ? AND ?"),
                 {day(period.from), day(period.to)}, {{QStringLiteral("rq"), true}});
    q.summing({QStringLiteral("cgsl"), QStringLiteral("cgje"), QStringLiteral("xssl"), QStringLiteral("xsje"),
               QStringLiteral("xscb"), QStringLiteral("lr")});
    SalesQuery::withProfitRate(q, QStringLiteral("ll"), QStringLiteral("lr"), QStringLiteral("xsje"));
    return q;
}

PagedQuery byMonth(const QString &fromMonth, const QString &toMonth)
{
    // Months are compared as text in BETWEEN and grouped per rq, then sorted ascending; totals
    // include the first page.
    PagedQuery q(QStringLiteral("SELECT rq, sum(sl) AS zsl, sum(zje) AS je, sum(cgsl) AS cgs, sum(cgje) AS cgj, "
                                "sum(xssl) AS xss, sum(xsje) AS xsj, sum(xscb) AS cb, sum(xsje) - sum(xscb) AS xsl "
                                "FROM kcjs WHERE rq BETWEEN ? AND ? GROUP BY rq"),
                 {fromMonth, toMonth}, {{QStringLiteral("rq"), false}});
    q.summing({QStringLiteral("cgs"), QStringLiteral("cgj"), QStringLiteral("xss"), QStringLiteral("xsj"),
               QStringLiteral("cb"), QStringLiteral("xsl")});
    q.totalsWithFirstPage();
    SalesQuery::withProfitRate(q, QStringLiteral("ll"), QStringLiteral("xsl"), QStringLiteral("xsj"));
    return q;
}

QString chartField(bool monthly, const QString &content)
{
    // Monthly columns use byMonth's aliases and daily ones use byDay's; any other content plots
    // the sales amount.
    if (content == QStringLiteral("销售数量"))
        return monthly ? QStringLiteral("xss") : QStringLiteral("xssl");
    if (content == QStringLiteral("销售利润"))
        return monthly ? QStringLiteral("xsl") : QStringLiteral("lr");
    return monthly ? QStringLiteral("xsj") : QStringLiteral("xsje");
}

} // namespace lcjxc::BusinessAnalysis

#include "goodssales.h"

#include "engine/db/database.h"
#include "engine/db/textsearch.h"
#include "engine/documents/suppliergoods.h"
#include "engine/sales/salesquery.h"

#include <QSqlQuery>

#include <algorithm>
#include <memory>

namespace lcjxc::GoodsSales {

namespace {

// The supplier of the goods of the row aliased `row`: the partner of its
// latest receipt, empty when it was never received.
QString supplierColumn(const QString &row)
{
    return QStringLiteral("COALESCE((SELECT s.ywf FROM tempxsph s WHERE s.spid = %1.spid AND s.bz = 'cj' "
                          "ORDER BY s.kdrq DESC, s.id DESC LIMIT 1), '')")
        .arg(row);
}

const char *const SalesKinds = "t.bz IN ('xs', 'xt')";

QString period(const ListPeriod &p, const QString &column, QVariantList &params)
{
    params << p.from.toString(QStringLiteral("yyyy-MM-dd")) << p.to.toString(QStringLiteral("yyyy-MM-dd"));
    return QStringLiteral(" AND %1 >= ? AND %1 <= ?").arg(column);
}

PagedQuery salesLines(Database &db, const ReportConditions &c, const GoodsSalesFilter *filter)
{
    QVariantList params;
    QString sql = QStringLiteral("SELECT t.id, t.djh AS xsid, t.kdrq AS xsrq, t.spid, t.spmc, t.dw, t.dj, "
                                 "t.sl, t.zje AS zhje, t.lr, t.jbr AS ygmc, t.ck AS ckmc, t.ywf AS khmc, t.ggxh, t.ys "
                                 "FROM tempxsph t");
    if (c.categoryId != 0)
        sql += QStringLiteral(" JOIN spxx p ON p.id = t.spid");
    QString where = QStringLiteral(" WHERE ") + QLatin1String(SalesKinds);
    ReportConditions own = c;
    if (!filter) {
        own.warehouse.reset();
        own.handler.reset();
    } else {
        own.warehouse = filter->warehouse;
        own.handler = filter->handler;
    }
    addReportConditions(db, own,
                        {.date = "t.kdrq", .warehouse = "t.ck", .handler = "t.jbr", .category = "p.lbid",
                         .goodsId = "t.spid", .goodsName = "t.spmc", .initials = "t.jm"},
                        where, params);
    if (filter) {
        if (!filter->customerText.trimmed().isEmpty()) {
            const TextSearch s = textSearch(db, filter->customerText);
            where += QStringLiteral(" AND t.ywf ") + s.match;
            params << s.pattern;
        }
        if (filter->kind != SalesLineKind::All) {
            where += QStringLiteral(" AND t.bz = ?");
            params << (filter->kind == SalesLineKind::Sales ? QStringLiteral("xs") : QStringLiteral("xt"));
        }
    }
    PagedQuery q(sql + where, params, {{QStringLiteral("xsrq"), true}, {QStringLiteral("id"), true}});
    q.summing({QStringLiteral("sl"), QStringLiteral("zhje"), QStringLiteral("lr")});
    // The suppliers are looked up for the rows read only (a page), in one
    // read for the page's goods, not for every line of the period before
    // the page is cut.
    struct Suppliers
    {
        const ListRows *page = nullptr;
        QVariant first;
        QVariant last;
        qsizetype rows = -1;
        QHash<QString, QString> names;
    };
    auto known = std::make_shared<Suppliers>();
    q.computing(QStringLiteral("ghsmc"), supplierColumn(QStringLiteral("q")),
                [&db, known](const ListRows &page, const QVariantList &row) {
                    const qsizetype goods = page.fields.indexOf(QStringLiteral("spid"));
                    if (known->page != &page || known->rows != page.rows.size() ||
                        known->first != page.rows.first().first() || known->last != page.rows.last().first()) {
                        QStringList ids;
                        for (const QVariantList &r : page.rows)
                            ids << r.at(goods).toString();
                        ids.removeDuplicates();
                        known->names = suppliersOf(db, ids);
                        known->page = &page;
                        known->rows = page.rows.size();
                        known->first = page.rows.first().first();
                        known->last = page.rows.last().first();
                    }
                    return QVariant(known->names.value(row.at(goods).toString()));
                });
    return SalesQuery::withProfitRate(q, QStringLiteral("cb"), QStringLiteral("lr"), QStringLiteral("zhje"), true);
}

// The journal's sales lines with the columns the summary pages list.
const char *const SummaryLineColumns = "SELECT t.id, t.djh, t.kdrq, t.spid, t.spmc, t.dw, t.dj, t.sl, t.zje, t.lr, "
                                       "t.ggxh, t.ys, t.ck, t.jbr, t.ywf FROM tempxsph t";

PagedQuery summaryLines(const QString &sql, const QVariantList &params)
{
    PagedQuery q(sql, params, {{QStringLiteral("kdrq"), false}, {QStringLiteral("id"), false}});
    q.summing({QStringLiteral("sl"), QStringLiteral("zje"), QStringLiteral("lr")});
    return SalesQuery::withProfitRate(q, QStringLiteral("lrl"), QStringLiteral("lr"), QStringLiteral("zje"), true);
}

std::optional<qint64> idByName(Database &db, const QString &sql, const QString &name)
{
    const QVariant id = db.scalar(sql, {name});
    if (id.isNull())
        return std::nullopt;
    return id.toLongLong();
}

} // namespace

QString supplierOf(Database &db, const QString &goodsId)
{
    return db.scalar(QStringLiteral("SELECT ywf FROM tempxsph WHERE spid = ? AND bz = 'cj' "
                                    "ORDER BY kdrq DESC, id DESC LIMIT 1"),
                     {goodsId})
        .toString();
}

QHash<QString, QString> suppliersOf(Database &db, const QStringList &goodsIds)
{
    QHash<QString, QString> names;
    if (goodsIds.isEmpty())
        return names;
    QSqlQuery q = db.exec(QStringLiteral("SELECT spid, ywf FROM tempxsph WHERE bz = 'cj' AND %1 "
                                         "ORDER BY spid, kdrq DESC, id DESC")
                              .arg(db.inList(QStringLiteral("spid"), true)),
                          {db.listValue(goodsIds)});
    while (q.next()) {
        const QString goods = q.value(0).toString();
        if (!names.contains(goods))
            names.insert(goods, q.value(1).toString());
    }
    return names;
}

PagedQuery lines(Database &db, const ReportConditions &conditions) { return salesLines(db, conditions, nullptr); }

PagedQuery filteredLines(Database &db, const ReportConditions &conditions, const GoodsSalesFilter &filter)
{
    return salesLines(db, conditions, &filter);
}

QList<CategorySales> categorySales(Database &db, const ListPeriod &p)
{
    QVariantList params;
    const QString where = period(p, QStringLiteral("t.kdrq"), params);
    // Summed per goods first, from the journal's index alone, so that each
    // goods' category is looked up once instead of once per line.
    QSqlQuery q = db.exec(QStringLiteral("SELECT lb.name, s.je FROM lb JOIN (SELECT p.lbid, SUM(g.je) AS je "
                                         "FROM (SELECT t.spid, SUM(t.zje) AS je FROM tempxsph t WHERE %1%2 "
                                         "GROUP BY t.spid) g JOIN spxx p ON p.id = g.spid GROUP BY p.lbid) s "
                                         "ON s.lbid = lb.id ORDER BY lb.id")
                              .arg(QLatin1String(SalesKinds), where),
                          params);
    QList<CategorySales> out;
    while (q.next())
        out.append({q.value(0).toString(), Money::fromVariant(q.value(1))});
    return out;
}

PagedQuery supplierSummary(Database &db, const ListPeriod &p, int categoryId, qint64 supplierId)
{
    // The period's sales and purchases summed per goods, then per supplier
    // over the goods it ever delivered (receipts and returns, any date; the
    // pairs the books keep, SupplierGoods, j), a supplier without a sold
    // goods left out. SQLite reads the journal once for both (m, a kind's
    // sums empty where the goods has no row of it) and then goes through the
    // pairs, finding each goods' sums; PostgreSQL sums each side on its own
    // (s, c), which keeps its per-goods sums in memory.
    QVariantList params;
    const QString pairs = SupplierGoods::pairs(SupplierGoods::Delivery::ReceivedOrReturned);
    QString condition;
    QVariantList goodsParams;
    if (categoryId != 0) {
        condition += QStringLiteral(" JOIN spxx p ON p.id = j.spid AND p.lbid = ?");
        goodsParams << categoryId;
    }
    if (supplierId != 0) {
        condition += QStringLiteral(" WHERE j.ghs = ?");
        goodsParams << supplierId;
    }
    QString sql;
    if (!db.isPostgres()) {
        const auto sum = [](const char *kinds, const char *column) {
            return QStringLiteral("SUM(CASE WHEN t.bz IN (%1) THEN t.%2 END)").arg(QLatin1String(kinds), QLatin1String(column));
        };
        const char *const sales = "'xs', 'xt'";
        const char *const purchases = "'cj', 'ct'";
        sql = QStringLiteral("WITH m AS (SELECT t.spid, %1 AS xssl, %2 AS xsje, %3 AS lr, %4 AS cgsl, %5 AS cgje "
                             "FROM tempxsph t WHERE t.bz IN ('xs', 'xt', 'cj', 'ct')")
                  .arg(sum(sales, "sl"), sum(sales, "zje"), sum(sales, "lr"), sum(purchases, "sl"), sum(purchases, "zje"));
        sql += period(p, QStringLiteral("t.kdrq"), params);
        // SQLite's planner would read even a few weeks goods by goods, a seek
        // each, for the order of the grouping; +t.spid keeps a short period
        // on the journal's date index.
        const bool shortPeriod = p.from.isValid() && p.to.isValid() && p.from.daysTo(p.to) < 93;
        sql += QStringLiteral(" GROUP BY %1t.spid) "
                              "SELECT a.ghs AS id, g.ghsmc, a.cgsl, a.cgje, a.xssl, a.xsje, a.lr FROM "
                              "(SELECT j.ghs, SUM(m.cgsl) AS cgsl, SUM(m.cgje) AS cgje, SUM(m.xssl) AS xssl, "
                              "SUM(m.xsje) AS xsje, SUM(m.lr) AS lr FROM (%2) j CROSS JOIN m ON m.spid = j.spid%3 "
                              "GROUP BY j.ghs HAVING COUNT(m.xssl) > 0) a JOIN ghsxx g ON g.id = a.ghs")
                   .arg(shortPeriod ? QStringLiteral("+") : QString(), pairs, condition);
        params += goodsParams;
    } else {
        const QString goods = QStringLiteral("JOIN (%1) j ON j.spid = %2.spid") + condition;
        sql = QStringLiteral("WITH s AS (SELECT t.spid, SUM(t.sl) AS xssl, SUM(t.zje) AS xsje, SUM(t.lr) AS lr "
                             "FROM tempxsph t WHERE ") +
              QLatin1String(SalesKinds);
        sql += period(p, QStringLiteral("t.kdrq"), params);
        sql += QStringLiteral(" GROUP BY t.spid), c AS (SELECT y.spid, SUM(y.sl) AS cgsl, SUM(y.zje) AS cgje "
                              "FROM tempxsph y WHERE y.bz IN ('cj', 'ct')");
        sql += period(p, QStringLiteral("y.kdrq"), params);
        sql += QStringLiteral(" GROUP BY y.spid) "
                              "SELECT a.ghs AS id, g.ghsmc, b.cgsl, b.cgje, a.xssl, a.xsje, a.lr FROM "
                              "(SELECT j.ghs, SUM(s.xssl) AS xssl, SUM(s.xsje) AS xsje, SUM(s.lr) AS lr FROM s %1 "
                              "GROUP BY j.ghs) a JOIN ghsxx g ON g.id = a.ghs LEFT JOIN "
                              "(SELECT j.ghs, SUM(c.cgsl) AS cgsl, SUM(c.cgje) AS cgje FROM c %2 GROUP BY j.ghs) b "
                              "ON b.ghs = a.ghs")
                   .arg(goods.arg(pairs, QStringLiteral("s")), goods.arg(pairs, QStringLiteral("c")));
        params += goodsParams + goodsParams;
    }
    PagedQuery q(sql, params, {{QStringLiteral("id"), false}});
    // Computed whole before its first row: the totals come with the first
    // page rather than from a second pass.
    q.summing({QStringLiteral("cgsl"), QStringLiteral("cgje"), QStringLiteral("xssl"), QStringLiteral("xsje"),
               QStringLiteral("lr")})
        .totalsWithFirstPage();
    SalesQuery::withProfitRate(q, QStringLiteral("lrl"), QStringLiteral("lr"), QStringLiteral("xsje"), true);
    return SalesQuery::withProfitRate(q, QStringLiteral("xsbl"), QStringLiteral("xssl"), QStringLiteral("cgsl"), true);
}

PagedQuery supplierLines(Database &db, const ListPeriod &p, int categoryId, const QString &supplierName)
{
    Q_UNUSED(db);
    QVariantList params;
    QString sql = QLatin1String(SummaryLineColumns) + QStringLiteral(" WHERE ") + QLatin1String(SalesKinds);
    sql += period(p, QStringLiteral("t.kdrq"), params);
    // The goods the supplier ever delivered (SupplierGoods).
    sql += QStringLiteral(" AND t.spid IN (SELECT j.spid FROM (%1) j")
               .arg(SupplierGoods::pairs(SupplierGoods::Delivery::ReceivedOrReturned,
                                         QStringLiteral("(SELECT id FROM ghsxx WHERE ghsmc = ?)")));
    params << supplierName << supplierName;
    if (categoryId != 0) {
        sql += QStringLiteral(" JOIN spxx p ON p.id = j.spid WHERE p.lbid = ?");
        params << categoryId;
    }
    sql += QLatin1Char(')');
    return summaryLines(sql, params);
}

PagedQuery customerSummary(Database &db, const ListPeriod &p, int categoryId, qint64 customerId)
{
    QVariantList params;
    // The period's sales rows (of the category's goods): `t` with `p`.
    QString rows = QStringLiteral("tempxsph t");
    if (categoryId != 0)
        rows += QStringLiteral(" JOIN spxx p ON p.id = t.spid");
    QString where = QLatin1String(SalesKinds) + period(p, QStringLiteral("t.kdrq"), params);
    if (categoryId != 0) {
        where += QStringLiteral(" AND p.lbid = ?");
        params << categoryId;
    }
    const QString customer = customerId != 0 ? QStringLiteral(" AND k.id = ?") : QString();
    if (customerId != 0)
        params << customerId;
    // PostgreSQL, given the join, reads each customer's entries of the
    // index by kind, partner and date, then sorts them all by customer to
    // group them; summed customer after customer (names are unique) nothing
    // is sorted.
    const QString sql =
        db.isPostgres()
            ? QStringLiteral("SELECT k.id, k.khmc, s.sl, s.zje, s.lr FROM khxx k CROSS JOIN LATERAL "
                             "(SELECT COUNT(*) AS n, SUM(t.sl) AS sl, SUM(t.zje) AS zje, SUM(t.lr) AS lr "
                             "FROM %1 WHERE t.ywf = k.khmc AND %2) s WHERE s.n > 0%3")
                  .arg(rows, where, customer)
            : QStringLiteral("SELECT k.id, t.ywf AS khmc, SUM(t.sl) AS sl, SUM(t.zje) AS zje, SUM(t.lr) AS lr "
                             "FROM %1 JOIN khxx k ON k.khmc = t.ywf WHERE %2%3 GROUP BY k.id, t.ywf")
                  .arg(rows, where, customer);
    PagedQuery q(sql, params, {{QStringLiteral("id"), false}});
    q.summing({QStringLiteral("sl"), QStringLiteral("zje"), QStringLiteral("lr")});
    // Every customer's sums are made before the first row (the order of a
    // page is not an index's): one pass gives the page and the totals.
    q.totalsWithFirstPage();
    return SalesQuery::withProfitRate(q, QStringLiteral("lrl"), QStringLiteral("lr"), QStringLiteral("zje"), true);
}

PagedQuery customerLines(Database &db, const ListPeriod &p, int categoryId, const QString &customerName)
{
    Q_UNUSED(db);
    QVariantList params;
    QString sql = QLatin1String(SummaryLineColumns);
    if (categoryId != 0)
        sql += QStringLiteral(" JOIN spxx p ON p.id = t.spid");
    sql += QStringLiteral(" WHERE ") + QLatin1String(SalesKinds) + period(p, QStringLiteral("t.kdrq"), params);
    sql += QStringLiteral(" AND t.ywf = ?");
    params << customerName;
    if (categoryId != 0) {
        sql += QStringLiteral(" AND p.lbid = ?");
        params << categoryId;
    }
    return summaryLines(sql, params);
}

std::optional<qint64> supplierId(Database &db, const QString &name)
{
    return idByName(db, QStringLiteral("SELECT id FROM ghsxx WHERE ghsmc = ?"), name);
}

std::optional<qint64> customerId(Database &db, const QString &name)
{
    return idByName(db, QStringLiteral("SELECT id FROM khxx WHERE khmc = ?"), name);
}

ListRows ranking(Database &db, const ReportConditions &conditions)
{
    QVariantList params;
    QString where = QStringLiteral(" WHERE ") + QLatin1String(SalesKinds);
    ReportConditions c = conditions;
    c.handler.reset();
    c.categoryId = 0;
    addReportConditions(db, c,
                        {.date = "t.kdrq", .warehouse = "t.ck", .goodsId = "t.spid", .goodsName = "t.spmc",
                         .initials = "t.jm"},
                        where, params);
    // Each goods' supplier is looked up once its sums are made: its latest
    // receipt is the first one the journal's goods index gives backwards.
    QSqlQuery q = db.exec(QStringLiteral("SELECT g.spid, g.spmc, g.xssl, g.xse, g.lr, %1 AS ghsmc FROM "
                                         "(SELECT t.spid, MAX(t.spmc) AS spmc, SUM(t.sl) AS xssl, SUM(t.zje) AS xse, "
                                         "SUM(t.lr) AS lr FROM tempxsph t%2 GROUP BY t.spid) g")
                              .arg(supplierColumn(QStringLiteral("g")), where),
                          params);
    ListRows rows = ListRows::from(q);
    const qsizetype amount = rows.fields.indexOf(QStringLiteral("xse"));
    const qsizetype profit = rows.fields.indexOf(QStringLiteral("lr"));
    const qsizetype goods = rows.fields.indexOf(QStringLiteral("spid"));
    for (QVariantList &row : rows.rows)
        row << SalesQuery::profitRate(Money::fromVariant(row.at(profit)), Money::fromVariant(row.at(amount))).toDouble();
    rows.fields << QStringLiteral("lrl");
    const qsizetype rate = rows.fields.size() - 1;
    std::stable_sort(rows.rows.begin(), rows.rows.end(), [rate, goods](const QVariantList &a, const QVariantList &b) {
        const Money ra = Money::fromVariant(a.at(rate));
        const Money rb = Money::fromVariant(b.at(rate));
        if (ra != rb)
            return rb < ra;
        return a.at(goods).toString() < b.at(goods).toString();
    });
    return rows;
}

} // namespace lcjxc::GoodsSales

/*
 * Builds the queries behind the lending reports and the printout of a lending document. Each
 * public query starts from linesOf (lending lines dated within the period) and adds conditions
 * through Where. It then hands them to one of three builders: lines for line lists, customers for
 * per-customer sums, or goods for per-goods sums joined to every goods column. settlements lists
 * the return and conversion rows instead. LendingPrint::build takes the header fields from the
 * first line of a lending number and all its lines as the report's dataset.
 */
#include "lendingquery.h"

#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "engine/db/textsearch.h"
#include "engine/errors.h"
#include "engine/masterdata/owncompany.h"
#include "engine/masterdata/staff.h"
#include "engine/masterdata/warehouses.h"
#include "engine/report/reportdataset.h"

namespace lcjxc::LendingQuery {

namespace {

// Conditions joined with AND and their bound values, in order.
struct Where
{
    QStringList conditions;
    QVariantList params;

    // Each condition is added together with its values, so placeholders and params stay in the
    // same order. A condition without ? adds no values.
    void add(const QString &condition, const QVariantList &values = {})
    {
        conditions.append(condition);
        params += values;
    }
    QString sql() const { return conditions.join(QStringLiteral(" AND ")); }
};

// `rq` is compared as yyyy-MM-dd text, whose order matches date order, so BETWEEN works on it.
QString dateText(const QDate &date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

// The lending lines of the period: `jh` 'j' and `rq` within it.
Where linesOf(const LendingPeriod &period)
{
    Where w;
    w.add(QStringLiteral("l.jh = 'j'"));
    w.add(QStringLiteral("l.rq BETWEEN ? AND ?"), {dateText(period.from), dateText(period.to)});
    return w;
}

// The filter dialogs' conditions on customer, warehouse and handler.
Where filtered(Database &db, const LendingFilter &filter)
{
    Where w = linesOf(filter.period);
    if (!filter.customerPart.trimmed().isEmpty()) {
        // The customer text is matched with the operator and pattern that textSearch returns for
        // this database.
        const TextSearch s = textSearch(db, filter.customerPart);
        w.add(QStringLiteral("k.khmc ") + s.match, {s.pattern});
    }
    // Warehouse and handler filter by exact trimmed name. Their conditions are on the joined
    // names, so lines whose warehouse or handler row is missing drop out once a filter is set.
    if (!filter.warehouse.trimmed().isEmpty())
        w.add(QStringLiteral("c.ckmc = ?"), {filter.warehouse.trimmed()});
    if (!filter.handler.trimmed().isEmpty())
        w.add(QStringLiteral("y.ygmc = ?"), {filter.handler.trimmed()});
    return w;
}

// The ledger rows with customer, warehouse, handler, goods and stock row.
const QString Joins = QStringLiteral("FROM jhgl l "
                                     "LEFT JOIN khxx k ON k.id = l.khid "
                                     "LEFT JOIN ckxx c ON c.id = l.ckid "
                                     "LEFT JOIN ygxx y ON y.id = l.jbr "
                                     "LEFT JOIN spxx s ON s.id = l.spid "
                                     "LEFT JOIN kc ON kc.spid = l.spid AND kc.ck = l.ckid ");

// COALESCE values a line with no goods or stock row at 0.
const QString PurchasePrice = QStringLiteral("COALESCE(s.jj, 0)");
const QString StockCost = QStringLiteral("COALESCE(kc.cbj, 0)");

// Lending lines valued at `price`, the price and quantity under the names
// given (jj and sl in the line lists, dj and hhsl in the details).
QSqlQuery lines(Database &db, const QString &price, const Where &where, const QString &priceName = QStringLiteral("jj"),
                const QString &quantityName = QStringLiteral("sl"))
{
    // `je` is the price times the quantity, rounded to four decimals; for example, 2.5 × 3 gives
    // 7.5. Rows come newest first.
    const QString sql = QStringLiteral("SELECT l.id, l.khid, k.khmc, l.rq, l.jhid, l.spid, s.spmc, %1 AS %2, "
                                       "l.sl AS %3, round(%1 * l.sl, 4) AS je, c.ckmc, y.ygmc, l.czy, l.bz ")
                            .arg(price, priceName, quantityName)
                        + Joins + QStringLiteral("WHERE ") + where.sql()
                        + QStringLiteral(" ORDER BY l.rq DESC, l.id DESC");
    return db.exec(sql, where.params);
}

QSqlQuery customers(Database &db, const Where &where, bool showSettled)
{
    // `zsl` sums quantities and `zje` sums them valued at stock cost. Unless settled lines are
    // shown, a customer whose lines sum to 0 is dropped.
    const QString sql = QStringLiteral("SELECT l.khid, round(sum(l.sl), 4) AS zsl, round(sum(l.sl * %1), 4) AS zje, "
                                       "k.khmc, k.lxr, k.lwje ")
                            .arg(StockCost)
                        + Joins + QStringLiteral("WHERE ") + where.sql()
                        + QStringLiteral(" GROUP BY l.khid, k.khmc, k.lxr, k.lwje")
                        + (showSettled ? QString() : QStringLiteral(" HAVING round(sum(l.sl), 4) <> 0"))
                        + QStringLiteral(" ORDER BY k.khmc");
    return db.exec(sql, where.params);
}

// Every goods column plus js: the goods are joined with their sums, grouped
// by goods id alone.
QSqlQuery goods(Database &db, const Where &where, bool showSettled, const QString &goodsCondition = {},
                const QVariantList &goodsParams = {})
{
    // The inner query sums each goods over the filtered lines. The inner join drops goods without
    // lines, and `goodsCondition` applies to spxx columns. Its params follow the where params
    // because its placeholders come after the subquery's.
    const QString sql =
        QStringLiteral("SELECT s.*, t.js FROM spxx s JOIN (SELECT l.spid, round(sum(l.sl), 4) AS js ") + Joins
        + QStringLiteral("WHERE ") + where.sql() + QStringLiteral(" GROUP BY l.spid")
        + (showSettled ? QString() : QStringLiteral(" HAVING round(sum(l.sl), 4) <> 0"))
        + QStringLiteral(") t ON t.spid = s.id")
        + (goodsCondition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + goodsCondition)
        + QStringLiteral(" ORDER BY s.id");
    return db.exec(sql, where.params + goodsParams);
}

} // namespace

QSqlQuery linesOfCustomer(Database &db, const LendingPeriod &period, qint64 customer)
{
    Where w = linesOf(period);
    w.add(QStringLiteral("l.khid = ?"), {customer});
    // Only lines still out are listed. These two queries value lines at the purchase price; the
    // named and filtered ones use stock cost.
    w.add(QStringLiteral("l.sl <> 0"));
    return lines(db, PurchasePrice, w);
}

QSqlQuery linesOfAllCustomers(Database &db, const LendingPeriod &period)
{
    Where w = linesOf(period);
    w.add(QStringLiteral("l.sl <> 0"));
    return lines(db, PurchasePrice, w);
}

QSqlQuery linesOfCustomerNamed(Database &db, const LendingPeriod &period, const QString &name)
{
    Where w = linesOf(period);
    w.add(QStringLiteral("k.khmc = ?"), {name.trimmed()});
    w.add(QStringLiteral("l.sl <> 0"));
    return lines(db, StockCost, w);
}

QSqlQuery filteredLines(Database &db, const LendingFilter &filter)
{
    Where w = filtered(db, filter);
    // With `showSettled`, lines at 0 are listed too.
    if (!filter.showSettled)
        w.add(QStringLiteral("l.sl <> 0"));
    return lines(db, StockCost, w);
}

QSqlQuery customerTotals(Database &db, const LendingPeriod &period, qint64 customer)
{
    Where w = linesOf(period);
    w.add(QStringLiteral("l.khid = ?"), {customer});
    // The customers builder is called with `showSettled` false, so a settled customer gives no
    // row.
    return customers(db, w, false);
}

QSqlQuery customerTotalsNamed(Database &db, const LendingPeriod &period, const QString &name)
{
    Where w = linesOf(period);
    w.add(QStringLiteral("k.khmc = ?"), {name});
    return customers(db, w, false);
}

QSqlQuery allCustomerTotals(Database &db, const LendingPeriod &period)
{
    return customers(db, linesOf(period), false);
}

QSqlQuery filteredCustomerTotals(Database &db, const LendingFilter &filter)
{
    return customers(db, filtered(db, filter), filter.showSettled);
}

QSqlQuery goodsTotals(Database &db, const LendingPeriod &period, const QString &text)
{
    if (text.trimmed().isEmpty())
        return goods(db, linesOf(period), false);
    const TextSearch s = textSearch(db, text);
    QStringList any;
    QVariantList params;
    // Any of the six goods columns may match, so the same pattern is bound once per column.
    for (const char *column : {"spmc", "jm", "dw", "ggxh", "ys", "id"}) {
        any.append(QStringLiteral("s.%1 %2").arg(QLatin1String(column), s.match));
        params.append(s.pattern);
    }
    return goods(db, linesOf(period), false, QStringLiteral("(") + any.join(QStringLiteral(" OR ")) + u')', params);
}

QSqlQuery filteredGoodsTotals(Database &db, const LendingFilter &filter)
{
    return goods(db, filtered(db, filter), filter.showSettled);
}

QSqlQuery settlements(Database &db, const LendingPeriod &period, qint64 customer, const QString &goodsId)
{
    // Return rows carry price 0, so their price and amount show as NULL. `hhsl` negates the stored
    // quantity to make it positive.
    const QString sql = QStringLiteral(
        "SELECT l.jhid, l.rq, l.spid, s.spmc, s.dw, CASE WHEN l.dj = 0 THEN NULL ELSE l.dj END AS dj, "
        "-l.sl AS hhsl, CASE WHEN l.dj = 0 THEN NULL ELSE round(-l.sl * l.dj, 4) END AS je, y.ygmc, l.czy, l.bz "
        "FROM jhgl l LEFT JOIN spxx s ON s.id = l.spid LEFT JOIN ygxx y ON y.id = l.jbr "
        "WHERE l.jh = 'h' AND l.khid = ? AND l.spid = ? AND l.rq BETWEEN ? AND ? ORDER BY l.rq, l.id");
    return db.exec(sql, {customer, goodsId.trimmed(), dateText(period.from), dateText(period.to)});
}

QSqlQuery linesOfCustomerDetail(Database &db, const LendingPeriod &period, const QString &customerName)
{
    Where w = linesOf(period);
    w.add(QStringLiteral("k.khmc = ?"), {customerName});
    return lines(db, StockCost, w, QStringLiteral("dj"), QStringLiteral("hhsl"));
}

QSqlQuery linesOfGoodsDetail(Database &db, const LendingPeriod &period, const QString &goodsId)
{
    Where w = linesOf(period);
    w.add(QStringLiteral("l.spid = ?"), {goodsId.trimmed()});
    return lines(db, StockCost, w, QStringLiteral("dj"), QStringLiteral("hhsl"));
}

QStringList warehouseNames(Database &db) { return Warehouses::names(db); }

QStringList handlerNames(Database &db)
{
    QStringList names;
    for (const StaffRow &row : Staff(db).all()) {
        // The system handler is left out of the choices.
        if (row.id != Staff::SystemHandler)
            names.append(row.name);
    }
    return names;
}

} // namespace lcjxc::LendingQuery

namespace lcjxc::LendingPrint {

report::Report build(Database &db, const ProgramFolder &folder, const QString &number)
{
    const QString id = number.trimmed();
    // The first line by id supplies the header fields. No lending lines under the number means the
    // document does not exist.
    QSqlQuery head = db.exec(QStringLiteral("SELECT c.ckmc, l.rq, l.bz, y.ygmc, l.czy, k.khmc, k.lxr, k.lxdh, k.lxdz "
                                            "FROM jhgl l LEFT JOIN ckxx c ON c.id = l.ckid "
                                            "LEFT JOIN ygxx y ON y.id = l.jbr LEFT JOIN khxx k ON k.id = l.khid "
                                            "WHERE l.jhid = ? AND l.jh = 'j' ORDER BY l.id"),
                             {id});
    if (!head.next())
        throw EngineError(QStringLiteral("该单据不存在！"), QStringLiteral("no lending lines under %1").arg(id));

    report::Report r(folder, TemplateName);
    r.setVariable(QStringLiteral("id"), id);
    // These names follow the column order of `head`. The remark, at index 2, is kept untrimmed.
    const char *names[] = {"ck", "kdrq", "bz", "jbr", "czy", "ghsmc", "lxr", "lxdh", "lxdz"};
    for (int i = 0; i < 9; ++i) {
        const QString value = head.value(i).toString();
        r.setVariable(QString::fromLatin1(names[i]), i == 2 ? value : value.trimmed());
    }
    const OwnCompany company = OwnCompany::read(db);
    r.setVariable(QStringLiteral("dwmc"), company.name);
    r.setVariable(QStringLiteral("dwdh"), company.phone);
    r.setVariable(QStringLiteral("dwdz"), company.address);

    // The lines, ordered by id, become the report dataset "rows".
    QSqlQuery rows = db.exec(QStringLiteral("SELECT l.id, l.jhid, l.spid, s.spmc, l.dj, l.sl, l.bz, s.dw, s.ggxh, s.ys "
                                            "FROM jhgl l LEFT JOIN spxx s ON s.id = l.spid "
                                            "WHERE l.jhid = ? AND l.jh = 'j' ORDER BY l.id"),
                             {id});
    r.addDataset(report::ReportDataset::fromQuery(QStringLiteral("rows"), rows));
    return r;
}

} // namespace lcjxc::LendingPrint

/*
 * Builds the paged stock lists over kc and the per-goods movement summary over tempspbd as SQL
 * text with positional parameters. Every stock list goes through stockList, driven by a Scope that
 * the public entry points fill in. An inner query sums the stock per goods, and an outer query
 * joins the goods details and appends the conditions. Parameters are pushed in the same order as
 * their placeholders appear. The resulting PagedQuery carries the sort key, the summed columns and
 * an average cost computed in C++.
 */
#include "stocklist.h"

#include "engine/db/database.h"
#include "engine/db/textsearch.h"

namespace lcjxc::StockList {

namespace {

QString dayText(const QDate &date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

// The goods text over six columns of `columns` ("%1" each), with its
// parameters; nothing for a blank text.
QString goodsTextCondition(const Database &db, const QString &goodsText, const QStringList &columns,
                           QVariantList &params)
{
    // A blank or whitespace-only text adds no condition and no parameters.
    if (goodsText.trimmed().isEmpty())
        return {};
    const TextSearch s = textSearch(db, goodsText);
    QStringList ors;
    for (const QString &column : columns) {
        // Each column gets its own placeholder, so the pattern is pushed once per column to keep
        // params in step with the '?' order.
        ors << column + u' ' + s.match;
        params << s.pattern;
    }
    return QStringLiteral(" AND (") + ors.join(QStringLiteral(" OR ")) + u')';
}

// The conditions one stock list is built from. Unset optionals, a false categoryJoin and a
// categoryId of 0 each add nothing.
struct Scope
{
    std::optional<int> warehouseId;
    bool categoryJoin = false;
    int categoryId = 0;
    QString goodsText;
    std::optional<Comparison> comparison;
    Money quantity;
    std::optional<qint64> supplierId;
};

const char *comparisonSql(Comparison c)
{
    switch (c) {
    case Comparison::Equal:
        return "=";
    case Comparison::AtLeast:
        return ">=";
    case Comparison::AtMost:
        return "<=";
    case Comparison::NotEqual:
        return "<>";
    }
    return "=";
}

PagedQuery stockList(Database &db, const Scope &scope)
{
    QVariantList params;
    QString rows = QStringLiteral("SELECT spid, SUM(sl) AS kcsl, SUM(cbj * sl) AS je, SUM(xssl) AS xs FROM kc");
    // The warehouse filter sits inside the aggregation, so the sums and the HAVING test see only
    // that warehouse's rows. Its id is pushed first because its placeholder comes first.
    if (scope.warehouseId) {
        rows += QStringLiteral(" WHERE ck = ?");
        params << *scope.warehouseId;
    }
    rows += QStringLiteral(" GROUP BY spid");
    if (scope.comparison) {
        // The operator text comes from comparisonSql's fixed set; only the quantity is bound,
        // after any warehouse id.
        rows += QStringLiteral(" HAVING SUM(sl) %1 ?").arg(QLatin1String(comparisonSql(*scope.comparison)));
        params << scope.quantity;
    }
    // A goods with a zero total quantity shows zero value, even when its rows' cbj × sl do not
    // cancel out.
    QString sql = QStringLiteral("SELECT t.spid, t.kcsl, CASE WHEN t.kcsl = 0 THEN 0 ELSE t.je END AS zcb, t.xs, "
                                 "g.spmc, g.dw, g.ggxh, g.ys, g.sccs, g.bz, g.sj, g.scjj FROM (") +
                  rows + QStringLiteral(") t JOIN spxx g ON g.id = t.spid");
    // The inner join with lb drops goods whose lbid has no category row, even when categoryId is
    // 0.
    if (scope.categoryJoin)
        sql += QStringLiteral(" JOIN lb k ON k.id = g.lbid");
    // An always-true condition, so that every later condition can start with AND.
    sql += QStringLiteral(" WHERE 1 = 1");
    if (scope.categoryJoin && scope.categoryId != 0) {
        sql += QStringLiteral(" AND g.lbid = ?");
        params << scope.categoryId;
    }
    sql += goodsTextCondition(db, scope.goodsText,
                              {QStringLiteral("g.id"), QStringLiteral("g.spmc"), QStringLiteral("g.jm"),
                               QStringLiteral("g.dw"), QStringLiteral("g.ggxh"), QStringLiteral("g.ys")},
                              params);
    if (scope.supplierId) {
        // Keeps goods that appear on any purchase receipt line of that supplier, in any warehouse
        // and on any date.
        sql += QStringLiteral(" AND t.spid IN (SELECT l.spid FROM jhsp l JOIN jhd h ON h.id = l.jhid "
                              "WHERE h.ghs = ?)");
        params << *scope.supplierId;
    }
    PagedQuery q(sql, params, {{QStringLiteral("spid"), false}});
    q.summing({QStringLiteral("kcsl"), QStringLiteral("zcb")});
    // The average is rounded in C++ so that both backends show the same
    // figure; a sort by it orders by the unrounded quotient.
    q.computing(QStringLiteral("cb"), QStringLiteral("CASE WHEN q.kcsl = 0 THEN 0 ELSE q.zcb * 1.0 / q.kcsl END"),
                [](const ListRows &page, const QVariantList &row) {
                    // The columns are looked up by name in the page's fields. For example, kcsl 4
                    // and zcb 10 give 2.5, and kcsl 0 gives 0.
                    const Money quantity = Money::fromVariant(row.at(page.fields.indexOf(QStringLiteral("kcsl"))));
                    const Money value = Money::fromVariant(row.at(page.fields.indexOf(QStringLiteral("zcb"))));
                    return QVariant(quantity.isZero() ? 0.0 : (value / quantity).toDouble());
                });
    return q;
}

} // namespace

std::optional<Comparison> comparisonOf(const QString &text)
{
    // Surrounding spaces are ignored, so " >= " matches; any other text gives nullopt.
    const QString t = text.trimmed();
    if (t == u"=")
        return Comparison::Equal;
    if (t == u">=")
        return Comparison::AtLeast;
    if (t == u"<=")
        return Comparison::AtMost;
    if (t == u"<>")
        return Comparison::NotEqual;
    return std::nullopt;
}

PagedQuery filtered(Database &db, std::optional<int> warehouseId, int categoryId, const QString &goodsText)
{
    Scope s;
    s.warehouseId = warehouseId;
    // filtered always joins the category table, which is why it drops goods without a category
    // row.
    s.categoryJoin = true;
    s.categoryId = categoryId;
    s.goodsText = goodsText;
    return stockList(db, s);
}

PagedQuery full(Database &db, std::optional<int> warehouseId)
{
    Scope s;
    s.warehouseId = warehouseId;
    return stockList(db, s);
}

PagedQuery found(Database &db, const Find &find)
{
    Scope s;
    s.warehouseId = find.warehouseId;
    s.comparison = find.comparison;
    s.quantity = find.quantity;
    s.supplierId = find.supplierId;
    return stockList(db, s);
}

PagedQuery movements(Database &db, const ListPeriod &period, const QString &goodsText)
{
    // The period's two days are bound first because the inner BETWEEN precedes the goods-text
    // placeholders appended after it.
    QVariantList params{dayText(period.from), dayText(period.to)};
    const QString text = goodsTextCondition(db, goodsText,
                                            {QStringLiteral("t.spid"), QStringLiteral("t.spmc"),
                                             QStringLiteral("g.jm"), QStringLiteral("g.dw"),
                                             QStringLiteral("g.ggxh"), QStringLiteral("g.ys")},
                                            params);
    // The period's journal rows are summed per goods and name first, so
    // that the goods row is joined once per result row, not per journal row.
    const QString sql =
        QStringLiteral("SELECT t.spid, t.spmc, g.kc, t.cg, t.ct, t.xs, t.xt, t.cg - t.ct AS cj, t.xs - t.xt AS xj "
                       "FROM (SELECT spid, spmc, SUM(cg) AS cg, SUM(ct) AS ct, SUM(xs) AS xs, SUM(xt) AS xt "
                       "FROM tempspbd WHERE rq BETWEEN ? AND ? GROUP BY spid, spmc) t "
                       "JOIN spxx g ON g.id = t.spid WHERE 1 = 1") +
        text;
    PagedQuery q(sql, params, {{QStringLiteral("spid"), false}, {QStringLiteral("spmc"), false}});
    q.summing({QStringLiteral("kc"), QStringLiteral("cg"), QStringLiteral("ct"), QStringLiteral("cj"),
               QStringLiteral("xs"), QStringLiteral("xt"), QStringLiteral("xj")});
    // The goods are grouped whole before the first row: one pass gives both.
    // A year's journal rows are grouped in small sort runs.
    q.totalsWithFirstPage().sortingManyRows();
    return q;
}

} // namespace lcjxc::StockList

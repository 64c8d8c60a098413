/*
 * Reads a staff member's figures from the purchase and sales tables, matched on the jbr column.
 * side() sums due and paid over a three-branch UNION ALL, once for each side. list() builds one
 * UNION ALL with a SELECT for each entry of kParts and tags each with its index, so the final sort
 * groups the parts. Goods parts join the warehouse table and bind their type text; payment parts
 * put their payment method in the type column.
 */
#include "staffdocuments.h"

#include "engine/db/database.h"

#include <QStringList>

namespace lcjxc::StaffDocuments {

namespace {

// Due and paid of one side: its documents and returns, and its payment rows.
std::pair<Money, Money> side(Database &db, const char *documents, const char *returns, const char *payments,
                             qint64 staffId)
{
    // COALESCE gives 0 instead of NULL for a member with no rows. Payments add 0 to due and fkje
    // to paid. staffId is bound three times, once per branch.
    QSqlQuery q = db.exec(QStringLiteral("SELECT COALESCE(SUM(u.yf), 0), COALESCE(SUM(u.sf), 0) FROM ("
                                         "SELECT yfje AS yf, sfje AS sf FROM %1 WHERE jbr = ? UNION ALL "
                                         "SELECT yfje, sfje FROM %2 WHERE jbr = ? UNION ALL "
                                         "SELECT 0, fkje FROM %3 WHERE jbr = ?) u")
                              .arg(QLatin1String(documents), QLatin1String(returns), QLatin1String(payments)),
                          {staffId, staffId, staffId});
    // An aggregate without GROUP BY yields one row, so this branch is reached only when no row
    // could be read.
    if (!q.next())
        return {};
    return {Money::fromVariant(q.value(0)), Money::fromVariant(q.value(1))};
}

// One part of the list: its table, its partner table with the partner column
// and name, and the type text of its goods documents (null: payments).
struct Part
{
    const char *table;
    const char *partners;
    const char *partnerColumn;
    const char *partnerName;
    // Null marks a payment part, which list() builds without the warehouse join.
    const char *type;
};

// The array order is the result's part order, because each entry's index becomes the part column.
constexpr Part kParts[] = {
    {"jhd", "ghsxx", "ghs", "ghsmc", "采购进货"}, {"thd", "ghsxx", "ghs", "ghsmc", "采购退货"},
    {"ghsfk", "ghsxx", "ghs", "ghsmc", nullptr},  {"lsxsd", "khxx", "kh", "khmc", "商品销售"},
    {"xsthd", "khxx", "kh", "khmc", "销售退货"},  {"khfk", "khxx", "kh", "khmc", nullptr},
};

} // namespace

StaffTotals totals(Database &db, qint64 staffId)
{
    StaffTotals t;
    std::tie(t.salesDue, t.salesPaid) = side(db, "lsxsd", "xsthd", "khfk", staffId);
    std::tie(t.purchaseDue, t.purchasePaid) = side(db, "jhd", "thd", "ghsfk", staffId);
    return t;
}

QSqlQuery list(Database &db, qint64 staffId)
{
    QStringList selects;
    QVariantList params;
    int order = 0;
    for (const Part &p : kParts) {
        const QString from = QStringLiteral("FROM %1 d LEFT JOIN %2 p ON p.id = d.%3 ")
                                 .arg(QLatin1String(p.table), QLatin1String(p.partners), QLatin1String(p.partnerColumn));
        // Partners come through a LEFT JOIN, so a missing partner gives an empty name instead of
        // dropping the row.
        const QString partner = QStringLiteral("COALESCE(p.%1, '')").arg(QLatin1String(p.partnerName));
        if (p.type) {
            selects << QStringLiteral("SELECT %1 AS part, d.id, %2 AS lxid, COALESCE(c.ckmc, '') AS ck, d.yfje, d.sfje, "
                                      "CAST(? AS VARCHAR(20)) AS lx %3LEFT JOIN ckxx c ON c.id = d.ck WHERE d.jbr = ?")
                           .arg(order)
                           .arg(partner, from);
            // The type text is appended before staffId, matching the two ? of this SELECT in
            // order.
            params << QString::fromUtf8(p.type) << staffId;
        } else {
            // Columns line up by position with the goods branch: '' for ck, 0 for yfje, fkje as
            // sfje and fkfs as lx.
            selects << QStringLiteral("SELECT %1, d.id, %2, CAST('' AS VARCHAR(20)), 0, d.fkje, d.fkfs %3WHERE d.jbr = ?")
                           .arg(order)
                           .arg(partner, from);
            params << staffId;
        }
        ++order;
    }
    // ORDER BY 1, 2 sorts by part index, then by document id.
    return db.exec(selects.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 1, 2"), params);
}

} // namespace lcjxc::StaffDocuments

/*
 * Builds the paged queries of the purchase statistics and answers, from a document number's kind,
 * whether a listed document has lines, can be printed again and what its re-print form carries.
 * `goodsLines` reads the line journal `tempxsph`, choosing journal codes by kind and adding the
 * shared report conditions. `salesmanDocuments` joins one SELECT per business part with UNION ALL;
 * each part appends its parameters to one shared list in the order its placeholders appear. The
 * number checks go through `DocumentNumbering::kindOf` on the trimmed number.
 */
#include "purchasestatistics.h"

#include "engine/db/database.h"
#include "engine/documents/numbering.h"
#include "engine/purchase/purchasequery.h"
#include "engine/reports/reportconditions.h"

#include <QList>

namespace lcjxc::PurchaseStatistics {

namespace {

// One part of the salesman list: a receipt, return or payment header `h`
// with its supplier `g`, warehouse `c` and salesman `y`. Fixed SQL.
struct BusinessPart
{
    PurchaseBusiness kind;
    const char *header;
    const char *date;
    // SQL expressions rather than column names: a payment selects the constant 0 as its due
    // amount.
    const char *payable;
    const char *paid;
    const char *business; // lx
    bool stored;          // has a warehouse
};

// Built once on first use; its order is the order of the UNION ALL parts and so of their
// parameters.
const QList<BusinessPart> &parts()
{
    static const QList<BusinessPart> table{
        {PurchaseBusiness::Receipts, "jhd", "jhrq", "h.yfje", "h.sfje", "'采购进货'", true},
        {PurchaseBusiness::Returns, "thd", "thrq", "h.yfje", "h.sfje", "'采购退货'", true},
        {PurchaseBusiness::Payments, "ghsfk", "fkrq", "0", "h.fkje", "COALESCE(h.fkfs, '')", false},
    };
    return table;
}

// Parameters are appended in placeholder order: the two period days, then the salesman name,
// supplier pattern and warehouse when each applies; `where` gets only " AND ..." pieces and
// follows "WHERE 1 = 1".
QString partSelect(const Database &db, const BusinessPart &p, const SalesmanPurchaseFilter &f, QVariantList &params)
{
    QString where;
    // Only the period is set, so `addReportConditions` binds just the two days; the other
    // conditions use this part's aliased columns.
    ReportConditions period;
    period.period = f.period;
    const QString dateColumn = QStringLiteral("h.") + QLatin1String(p.date);
    // `ReportConditionColumns` keeps a raw pointer into this buffer, so it must stay alive until
    // `addReportConditions` returns.
    const QByteArray date = dateColumn.toLatin1();
    addReportConditions(db, period, {.date = date.constData()}, where, params);
    addSalesmanCondition(f.salesman, "y.ygmc", where, params);
    addContainsCondition(db, f.supplierText, "g.ghsmc", where, params);
    // A payment has no warehouse, so a chosen warehouse narrows only receipts and returns and
    // leaves payments listed.
    if (p.stored && f.warehouse) {
        where += QStringLiteral(" AND c.ckmc = ?");
        params.append(*f.warehouse);
    }
    // Non-stored parts select '' as `ck` and skip the `ckxx` join, so every part has the same
    // columns for UNION ALL; for `ghsfk` the FROM is "ghsfk h LEFT JOIN ghsxx g ... LEFT JOIN ygxx
    // y ...".
    return QStringLiteral("SELECT h.id AS id, h.%1 AS rq, %2 AS yfje, %3 AS sfje, COALESCE(g.ghsmc, '') AS ghs, "
                          "%4 AS ck, COALESCE(y.ygmc, '') AS jbr, %5 AS lx, h.czy AS czy, COALESCE(h.bz, '') AS bz "
                          "FROM %6 h LEFT JOIN ghsxx g ON g.id = h.ghs %7"
                          "LEFT JOIN ygxx y ON y.id = h.jbr WHERE 1 = 1%8")
        .arg(QLatin1String(p.date), QLatin1String(p.payable), QLatin1String(p.paid),
             p.stored ? QStringLiteral("COALESCE(c.ckmc, '')") : QStringLiteral("''"),
             QString::fromUtf8(p.business), QLatin1String(p.header),
             p.stored ? QStringLiteral("LEFT JOIN ckxx c ON c.id = h.ck ") : QString(), where);
}

// An unrecognised number gives no kind and so false.
bool isKind(const QString &number, std::initializer_list<NumberKind> kinds)
{
    const std::optional<NumberKind> kind = DocumentNumbering::kindOf(number.trimmed());
    return kind && std::find(kinds.begin(), kinds.end(), *kind) != kinds.end();
}

} // namespace

PagedQuery goodsLines(Database &db, const GoodsPurchaseFilter &f)
{
    // Starts with " WHERE " and a journal-code test, so every later condition can be appended as "
    // AND ...".
    QString where = QStringLiteral(" WHERE ");
    QVariantList params;
    switch (f.kind) {
    case PurchaseBusiness::All:
        where += QStringLiteral("bz IN ('cj', 'ct')");
        break;
    case PurchaseBusiness::Receipts:
        where += QStringLiteral("bz = 'cj'");
        break;
    case PurchaseBusiness::Returns:
        where += QStringLiteral("bz = 'ct'");
        break;
    // Payments are never in the line journal: "1 = 0" keeps the statement valid while matching no
    // line.
    case PurchaseBusiness::Payments:
        where += QStringLiteral("1 = 0");
        break;
    }
    ReportConditions c;
    c.period = f.period;
    c.warehouse = f.warehouse;
    c.goodsText = f.goodsText;
    // The journal stores names, so the warehouse is compared with `ck` by name and the goods text
    // is searched in `spid`, `spmc` and `jm`.
    addReportConditions(db, c,
                        {.date = "kdrq", .warehouse = "ck", .goodsId = "spid", .goodsName = "spmc", .initials = "jm"},
                        where, params);
    addContainsCondition(db, f.supplierText, "ywf", where, params);
    // The handler is a `SalesmanChoice`: an empty name adds "1 = 0" and lists nothing.
    addSalesmanCondition(f.handler, "jbr", where, params);
    PagedQuery q(QStringLiteral("SELECT id, djh, kdrq AS rq, ywf AS ghsmc, spmc, ck AS ckmc, dw, dj, sl, zje, ggxh, ys, "
                                "jbr AS ygmc FROM tempxsph") +
                     where,
                 params, {{QStringLiteral("rq"), true}, {QStringLiteral("id"), true}});
    // Return lines carry negative quantity and amount, so these totals are net of returns.
    q.summing({QStringLiteral("sl"), QStringLiteral("zje")});
    return q;
}

PagedQuery salesmanDocuments(Database &db, const SalesmanPurchaseFilter &f)
{
    QStringList selects;
    QVariantList params;
    // Kind All takes every part; any other kind matches exactly one, so `selects` is never empty.
    for (const BusinessPart &p : parts()) {
        if (f.kind == PurchaseBusiness::All || f.kind == p.kind)
            selects << partSelect(db, p, f, params);
    }
    PagedQuery q(selects.join(QStringLiteral(" UNION ALL ")), params,
                 {{QStringLiteral("rq"), true}, {QStringLiteral("id"), true}});
    q.summing({QStringLiteral("yfje"), QStringLiteral("sfje")});
    return q;
}

bool hasLines(const QString &number) { return isKind(number, {NumberKind::CJ, NumberKind::CT}); }

QSqlQuery documentLines(Database &db, const QString &number) { return PurchaseQuery::documentLines(db, number); }

bool goodsLinePrintable(const QString &number) { return isKind(number, {NumberKind::CJ, NumberKind::CT}); }

bool salesmanDocumentPrintable(const QString &number)
{
    // GF (a payment) can be printed again from the salesman list, though `hasLines` is false for
    // it.
    return isKind(number, {NumberKind::CJ, NumberKind::CT, NumberKind::GF});
}

ReprintForm goodsLineReprintForm(const QString &supplierName)
{
    ReprintForm form;
    form.partnerName = supplierName;
    return form;
}

ReprintForm salesmanDocumentReprintForm(const QString &number, const QString &supplierName, Money payable, Money paid)
{
    ReprintForm form;
    form.partnerName = supplierName;
    // Only a receipt takes the listed amounts; a return or payment leaves them at the form's
    // defaults.
    if (isKind(number, {NumberKind::CJ})) {
        form.payable = payable;
        form.paid = paid;
    }
    return form;
}

} // namespace lcjxc::PurchaseStatistics

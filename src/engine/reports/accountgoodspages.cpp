/*
 * Builds the read-only SQL behind the goods pages of the running accounts: a per-goods summary and
 * a detail list over the journal table `tempxsph`, and for the consumption summary the customer's
 * sale and return lines directly. Each builder binds the page's partner and period parameters
 * first and calls goodsCondition last, so the advanced query's patterns come after them in the
 * same order as their placeholders. The results are PagedQuery objects carrying the sort keys and
 * summed columns. partnerByName supplies the id that becomes Conditions::partnerId.
 */
#include "accountgoodspages.h"

#include "engine/db/database.h"
#include "engine/db/textsearch.h"
#include "engine/documents/documentkind.h"
#include "engine/sales/salesquery.h"

namespace lcjxc::AccountGoodsPages {

namespace {

// The goods condition of the advanced query over the goods table `s`; empty
// without a text.
QString goodsCondition(const Database &db, const QString &text, QVariantList &params)
{
    if (text.trimmed().isEmpty())
        return {};
    const TextSearch s = textSearch(db, text);
    // One pattern for each of the six searched goods columns below, appended after the caller's
    // partner and date parameters because this condition is appended at the end of the statement.
    for (int i = 0; i < 6; ++i)
        params << s.pattern;
    return QStringLiteral("AND (s.id %1 OR s.spmc %1 OR s.jm %1 OR s.dw %1 OR s.ggxh %1 OR s.ys %1) ").arg(s.match);
}

// The journal kinds of a page.
QString kinds(Page page)
{
    return page == Page::Supply ? QStringLiteral("x.bz IN ('cj', 'ct')") : QStringLiteral("x.bz IN ('xs', 'xt')");
}

// The goods on any purchase receipt of the supplier (the page's first
// parameter), found once from the supplier's receipts. On PostgreSQL the
// OFFSET keeps the planner from turning the condition into a semi join
// probed for every journal row (the receipt lines of the row's goods, then
// their headers), which it chose for the newest-first page of a year.
QString supplierGoods(const Database &db)
{
    // The single placeholder takes the partner id, which is why every caller puts c.partnerId
    // first in its parameters.
    return QStringLiteral("x.spid IN (SELECT DISTINCT l.spid FROM jhd h JOIN jhsp l ON l.jhid = h.id WHERE h.ghs = ?%1)")
        .arg(db.isPostgres() ? QStringLiteral(" OFFSET 0") : QString());
}

PagedQuery journalSummary(Database &db, Page page, const Conditions &c)
{
    const bool sales = page == Page::Sales;
    // Order follows the placeholders: partner id (supplierGoods), then the two dates, then any
    // goods patterns.
    QVariantList params{c.partnerId, c.from, c.to};
    const QString goods = goodsCondition(db, c.goodsText, params);
    PagedQuery q(QStringLiteral("SELECT t.spid, s.spmc, s.dw, t.sl, t.je, %1 s.kc, s.ggxh, s.ys, s.sccs, s.bz "
                                "FROM (SELECT x.spid, SUM(x.sl) AS sl, SUM(x.zje) AS je%2 FROM tempxsph x "
                                "WHERE %3 AND %4 AND x.kdrq >= ? AND x.kdrq <= ? GROUP BY x.spid) t "
                                "JOIN spxx s ON s.id = t.spid WHERE 1 = 1 ")
                     .arg(sales ? QStringLiteral("t.lr,") : QString(),
                          sales ? QStringLiteral(", SUM(x.lr) AS lr") : QString(), supplierGoods(db),
                          kinds(page)) +
                     goods,
                 params, {{QStringLiteral("spid"), false}});
    // The sales page also sums profit; stock kc is summed on both pages.
    q.summing(sales ? QStringList{QStringLiteral("sl"), QStringLiteral("je"), QStringLiteral("lr"), QStringLiteral("kc")}
                    : QStringList{QStringLiteral("sl"), QStringLiteral("je"), QStringLiteral("kc")})
        .totalsWithFirstPage();
    // Adds the margin column lrl, derived from the summed lr and je.
    if (sales)
        SalesQuery::withProfitRate(q, QStringLiteral("lrl"), QStringLiteral("lr"), QStringLiteral("je"));
    return q;
}

PagedQuery consumptionSummary(Database &db, const Conditions &c)
{
    const QString saved = DocumentKinds::savedSaleCondition();
    // The partner and period appear twice because the sale branch and the return branch of the
    // UNION each filter on them.
    QVariantList params{c.partnerId, c.from, c.to, c.partnerId, c.from, c.to};
    const QString goods = goodsCondition(db, c.goodsText, params);
    // Returns enter with negated quantity and amount, so the sums are net: 10 sold and 3 returned
    // of one goods gives sl 7.
    PagedQuery q(QStringLiteral("SELECT t.spid, s.spmc, s.dw, t.sl, t.je, s.kc, s.ggxh, s.ys, s.sccs, s.bz "
                                "FROM (SELECT u.spid, SUM(u.sl) AS sl, SUM(u.je) AS je FROM ("
                                "SELECT l.spid, l.sl, l.zhje AS je FROM lsxsd h JOIN lsxssp l ON l.xsid = h.id "
                                "WHERE h.kh = ? AND h.xsrq >= ? AND h.xsrq <= ? AND %1 "
                                "UNION ALL "
                                "SELECT l.spid, -l.sl, -l.zhje FROM xsthd h JOIN xsthsp l ON l.xsid = h.id "
                                "WHERE h.kh = ? AND h.xsrq >= ? AND h.xsrq <= ?) u GROUP BY u.spid) t "
                                "JOIN spxx s ON s.id = t.spid WHERE 1 = 1 ")
                     .arg(saved) +
                     goods,
                 params, {{QStringLiteral("spid"), false}});
    q.summing({QStringLiteral("sl"), QStringLiteral("je"), QStringLiteral("kc")}).totalsWithFirstPage();
    return q;
}

} // namespace

qint64 partnerByName(Database &db, PartnerKind kind, const QString &name)
{
    const QVariant id = db.scalar(kind == PartnerKind::Supplier ? QStringLiteral("SELECT id FROM ghsxx WHERE ghsmc = ?")
                                                                : QStringLiteral("SELECT id FROM khxx WHERE khmc = ?"),
                                  {name});
    // No partner of that exact name yields an invalid scalar and so 0.
    return id.isValid() ? id.toLongLong() : 0;
}

PagedQuery summary(Database &db, Page page, const Conditions &c)
{
    return page == Page::Consumption ? consumptionSummary(db, c) : journalSummary(db, page, c);
}

PagedQuery detail(Database &db, Page page, const Conditions &c)
{
    // Sales and consumption carry profit; the supply page does not.
    const bool profit = page != Page::Supply;
    const bool filtered = !c.goodsText.trimmed().isEmpty();
    QVariantList params{c.partnerId, c.from, c.to};
    const QString goods = goodsCondition(db, c.goodsText, params);
    // The journal row's own descriptions, or the goods' while the advanced
    // query narrows the goods.
    const QString described = filtered ? QStringLiteral("s") : QStringLiteral("x");
    // The consumption page ties journal rows to the customer through its name in khxx (the first
    // parameter); the other pages restrict to the supplier's goods.
    const QString partner = page == Page::Consumption
                                ? QStringLiteral("x.ywf = (SELECT k.khmc FROM khxx k WHERE k.id = ?)")
                                : supplierGoods(db);
    PagedQuery q(QStringLiteral("SELECT x.djh, x.kdrq, x.spid, x.dj, x.sl, x.zje, %1 %2.ggxh, %2.ys, %2.dw, x.jbr, "
                                "x.ck, x.ywf, %2.spmc, x.id FROM tempxsph x JOIN spxx s ON s.id = x.spid "
                                "WHERE %3 AND %4 AND x.kdrq >= ? AND x.kdrq <= ? ")
                     .arg(profit ? QStringLiteral("x.lr,") : QString(), described, partner,
                          page == Page::Supply ? kinds(page) : kinds(Page::Sales)) +
                     goods,
                 params, {{QStringLiteral("kdrq"), true}, {QStringLiteral("djh"), true}, {QStringLiteral("id"), true}});
    q.summing(profit ? QStringList{QStringLiteral("sl"), QStringLiteral("zje"), QStringLiteral("lr")}
                     : QStringList{QStringLiteral("sl"), QStringLiteral("zje")});
    if (profit)
        SalesQuery::withProfitRate(q, QStringLiteral("lrl"), QStringLiteral("lr"), QStringLiteral("zje"));
    return q;
}

QSqlQuery goodsLines(Database &db, qint64 customerId, const QString &goodsId, const QDate &from, const QDate &to)
{
    // Parameters bind in placeholder order: the two dates, the goods id, then the customer id.
    return db.exec(QStringLiteral("SELECT x.ywf, x.djh, x.kdrq, x.dj, x.sl, x.zje, x.dw, x.ggxh, x.ys FROM tempxsph x "
                                  "WHERE x.bz IN ('xs', 'xt') AND x.kdrq >= ? AND x.kdrq <= ? AND x.spid = ? "
                                  "AND x.ywf = (SELECT k.khmc FROM khxx k WHERE k.id = ?) "
                                  "ORDER BY x.kdrq DESC, x.djh DESC, x.id DESC"),
                   {from, to, goodsId, customerId});
}

} // namespace lcjxc::AccountGoodsPages

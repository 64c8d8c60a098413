#include "accountsummary.h"

#include "engine/db/database.h"
#include "engine/db/textsearch.h"
#include "engine/documents/documentkind.h"
#include "engine/documents/suppliergoods.h"
#include "engine/reports/operatorrows.h"
#include "engine/errors.h"

namespace lcjxc::AccountSummary {

namespace {

// The tables and columns of one partner kind: fixed texts, never input.
struct Names
{
    const char *work;      // tempghs
    const char *partner;   // ghs
    const char *name;      // ghsmc
    const char *partners;  // ghsxx
    const char *documents; // jhd
    const char *date;      // jhrq
    const char *returns;   // thd
    const char *returnDate;
    const char *payments;  // ghsfk
    const char *all;       // 全部供货商
};

const Names &names(PartnerKind kind)
{
    static const Names supplier{"tempghs", "ghs", "ghsmc", "ghsxx", "jhd", "jhrq", "thd", "thrq", "ghsfk", "全部供货商"};
    static const Names customer{"tempkh", "kh", "khmc", "khxx", "lsxsd", "xsrq", "xsthd", "xsrq", "khfk", "全部客户"};
    return kind == PartnerKind::Supplier ? supplier : customer;
}

QString arg(const char *text) { return QString::fromLatin1(text); }

} // namespace

void build(Database &db, PartnerKind kind, const QString &operatorName, const QDate &from, const QDate &to)
{
    const Names &n = names(kind);
    const bool supplier = kind == PartnerKind::Supplier;
    const QString saved = DocumentKinds::savedSaleCondition(QStringLiteral("d"));
    // One statement: the period's documents per partner (r), its returns
    // (t) and payments (f), and the sales figures: for a supplier the sale
    // and return lines of the goods it ever delivered on a receipt (x: the
    // period's sales and customer returns summed per goods first, m, then
    // per supplier over the pairs the books keep, SupplierGoods), for a
    // customer its own sales and returns.
    QString with;
    QString sales;
    QString joins;
    QVariantList params;
    if (supplier) {
        with = QStringLiteral("WITH m AS (SELECT u.spid, SUM(u.xs) AS xs, SUM(u.xt) AS xt FROM ("
                              "SELECT l.spid, l.zhje AS xs, 0 AS xt FROM lsxsd d JOIN lsxssp l ON l.xsid = d.id "
                              "WHERE d.xsrq >= ? AND d.xsrq <= ? AND %1 "
                              "UNION ALL SELECT l.spid, 0, l.zhje FROM xsthd d JOIN xsthsp l ON l.xsid = d.id "
                              "WHERE d.xsrq >= ? AND d.xsrq <= ?) u GROUP BY u.spid) ")
                   .arg(saved);
        params << from << to << from << to;
        sales = QStringLiteral("COALESCE(x.xs, 0), -COALESCE(x.xt, 0)");
        // The pairs lead, each finding its goods' sums: SQLite then builds
        // an index over the few sums, not over every pair.
        joins = QStringLiteral("LEFT JOIN (SELECT g.ghs, SUM(m.xs) AS xs, SUM(m.xt) AS xt FROM (%1) g "
                               "CROSS JOIN m WHERE m.spid = g.spid GROUP BY g.ghs) x ON x.ghs = r.p ")
                    .arg(SupplierGoods::pairs(SupplierGoods::Delivery::Received));
    } else {
        sales = QStringLiteral("r.yf, COALESCE(t.yf, 0)");
    }
    const QString statement =
        with +
        QStringLiteral("INSERT INTO %1 (%2, %3, yfje, sfje, spxs, spth, czy) "
                       "SELECT q.id, q.%3, r.yf + COALESCE(t.yf, 0), r.sf + COALESCE(t.sf, 0) + COALESCE(f.fk, 0), %4, ? "
                       "FROM (SELECT d.%2 AS p, COALESCE(SUM(d.yfje), 0) AS yf, COALESCE(SUM(d.sfje), 0) AS sf FROM %5 d "
                       "WHERE d.%6 >= ? AND d.%6 <= ?%7 GROUP BY d.%2) r "
                       "JOIN %8 q ON q.id = r.p "
                       "LEFT JOIN (SELECT d.%2 AS p, SUM(d.yfje) AS yf, SUM(d.sfje) AS sf FROM %9 d "
                       "WHERE d.%10 >= ? AND d.%10 <= ? GROUP BY d.%2) t ON t.p = r.p "
                       "LEFT JOIN (SELECT d.%2 AS p, SUM(d.fkje) AS fk FROM %11 d "
                       "WHERE d.fkrq >= ? AND d.fkrq <= ? GROUP BY d.%2) f ON f.p = r.p ")
            .arg(arg(n.work), arg(n.partner), arg(n.name), sales, arg(n.documents), arg(n.date),
                 supplier ? QString() : QStringLiteral(" AND ") + saved, arg(n.partners), arg(n.returns))
            .arg(arg(n.returnDate), arg(n.payments)) +
        joins;
    params << operatorName << from << to << from << to << from << to;
    try {
        replaceOperatorRows(db, arg(n.work), operatorName, [&] { db.exec(statement, params); });
    } catch (const EngineError &e) {
        throw EngineError(BuildFailed, e.message() + u' ' + e.detail());
    }
}

QSqlQuery rows(Database &db, PartnerKind kind, const QString &operatorName, const QString &partnerText)
{
    const Names &n = names(kind);
    QString select = QStringLiteral("SELECT id, %1, %2, spxs, spth, spxs + spth AS zje, yfje, sfje, yfje - sfje AS ce1%3 "
                                    "FROM %4 WHERE czy = ?")
                         .arg(arg(n.partner), arg(n.name),
                              kind == PartnerKind::Supplier ? QStringLiteral(", yfje AS jhe") : QString(), arg(n.work));
    QVariantList params{operatorName};
    const QString text = partnerText.trimmed();
    if (!text.isEmpty() && text != QString::fromUtf8(n.all)) {
        const TextSearch s = textSearch(db, text);
        select += QStringLiteral(" AND %1 %2").arg(arg(n.name), s.match);
        params << s.pattern;
    }
    return db.exec(select + QStringLiteral(" ORDER BY id"), params);
}

} // namespace lcjxc::AccountSummary

#include "accountsummary.h"

#include "engine/db/database.h"
#include "engine/db/textsearch.h"
#include "engine/db/transaction.h"
#include "engine/documents/documentkind.h"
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
    try {
        retryingTransient(db, [&] {
            Transaction tx(db);
            // Runs under one operator name wait for each other here.
            if (db.isPostgres())
                db.exec(QStringLiteral("SELECT id FROM czy WHERE mc = ? FOR UPDATE"), {operatorName});
            db.exec(QStringLiteral("DELETE FROM %1 WHERE czy = ?").arg(arg(n.work)), {operatorName});
            db.exec(QStringLiteral("INSERT INTO %1 (%2, %3, yfje, sfje, spxs, spth, czy) "
                                   "SELECT p.id, p.%3, SUM(d.yfje), SUM(d.sfje), 0, 0, ? FROM %4 d "
                                   "JOIN %5 p ON p.id = d.%2 WHERE d.%6 >= ? AND d.%6 <= ?%7 GROUP BY p.id, p.%3")
                        .arg(arg(n.work), arg(n.partner), arg(n.name), arg(n.documents), arg(n.partners), arg(n.date),
                             supplier ? QString() : QStringLiteral(" AND ") + saved),
                    {operatorName, from, to});

            // The sales figures of the partner's row `w`.
            QString sold;
            QString returned;
            QVariantList soldParams;
            if (supplier) {
                const QString delivered = QStringLiteral(
                    "l.spid IN (SELECT jl.spid FROM jhd jh JOIN jhsp jl ON jl.jhid = jh.id WHERE jh.ghs = w.ghs)");
                sold = QStringLiteral("SELECT SUM(l.zhje) FROM lsxsd d JOIN lsxssp l ON l.xsid = d.id "
                                      "WHERE d.xsrq >= ? AND d.xsrq <= ? AND %1 AND %2")
                           .arg(saved, delivered);
                returned = QStringLiteral("SELECT -SUM(l.zhje) FROM xsthd d JOIN xsthsp l ON l.xsid = d.id "
                                          "WHERE d.xsrq >= ? AND d.xsrq <= ? AND %1")
                               .arg(delivered);
            } else {
                sold = QStringLiteral("SELECT SUM(d.yfje) FROM lsxsd d WHERE d.kh = w.kh AND d.xsrq >= ? AND d.xsrq <= ? "
                                      "AND %1")
                           .arg(saved);
                returned = QStringLiteral("SELECT SUM(d.yfje) FROM xsthd d WHERE d.kh = w.kh AND d.xsrq >= ? AND d.xsrq <= ?");
            }
            db.exec(QStringLiteral("UPDATE %1 AS w SET spxs = COALESCE((%2), 0), spth = COALESCE((%3), 0), "
                                   "yfje = w.yfje + COALESCE((SELECT SUM(r.yfje) FROM %4 r WHERE r.%5 = w.%5 "
                                   "AND r.%6 >= ? AND r.%6 <= ?), 0), "
                                   "sfje = w.sfje + COALESCE((SELECT SUM(r.sfje) FROM %4 r WHERE r.%5 = w.%5 "
                                   "AND r.%6 >= ? AND r.%6 <= ?), 0) "
                                   "+ COALESCE((SELECT SUM(f.fkje) FROM %7 f WHERE f.%5 = w.%5 "
                                   "AND f.fkrq >= ? AND f.fkrq <= ?), 0) "
                                   "WHERE w.czy = ?")
                        .arg(arg(n.work), sold, returned, arg(n.returns), arg(n.partner), arg(n.returnDate),
                             arg(n.payments)),
                    {from, to, from, to, from, to, from, to, from, to, operatorName});
            tx.commit();
        });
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

#include "loginmaintenance.h"

#include "engine/accounts/partnerbalances.h"
#include "engine/documents/goodstotalsrebuild.h"
#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/documents/operationlog.h"
#include "engine/stock/goodstotals.h"

namespace lcjxc::LoginMaintenance {

QString run(Database &db, const QString &operatorName, const QDate &today)
{
    const QString day = today.toString(QStringLiteral("yyyy-MM-dd"));
    try {
        // The rebuild touches every goods row: a save on another workstation
        // that holds some of them may make the database break one side off,
        // and then the maintenance simply runs again.
        retryingTransient(db, [&] {
            Transaction tx(db);
            // Held sales of earlier days: their lines first, then the headers.
            // Their quantities return to the goods totals through the rebuild.
            const QVariantList held{heldMark, operatorName, day};
            db.exec(QStringLiteral("DELETE FROM lsxssp WHERE xsid IN "
                                   "(SELECT id FROM lsxsd WHERE bz = ? AND czy = ? AND xsrq < ?)"),
                    held);
            db.exec(QStringLiteral("DELETE FROM lsxsd WHERE bz = ? AND czy = ? AND xsrq < ?"), held);
            PartnerBalances::recomputeAll(db);
            rebuildGoodsTotals(db);
            // Another workstation may have added today's row already.
            db.exec(QStringLiteral("INSERT INTO tempyyfx (rq, czy) VALUES (?, ?) ON CONFLICT (rq) DO NOTHING"),
                    {day, operatorName});
            tx.commit();
        });
    } catch (const EngineError &e) {
        const QString cause = e.detail().isEmpty() ? e.message() : e.message() + QStringLiteral(" / ") + e.detail();
        try {
            OperationLog::write(db, operatorName, (QStringLiteral("登录维护失败：") + cause).left(1000));
        } catch (const EngineError &) {
            // The warning below still tells the operator.
        }
        return QStringLiteral("登录维护失败，往来余额和商品库存未重新计算");
    }
    return {};
}

} // namespace lcjxc::LoginMaintenance

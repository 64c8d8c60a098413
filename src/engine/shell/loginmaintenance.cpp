#include "loginmaintenance.h"

#include "engine/accounts/partnerbalances.h"
#include "engine/documents/goodstotalsrebuild.h"
#include "engine/db/database.h"
#include "engine/db/storedfigurerepair.h"
#include "engine/db/transaction.h"
#include "engine/documents/operationlog.h"
#include "engine/documents/soldquantities.h"
#include "engine/documents/suppliergoods.h"
#include "engine/stock/goodstotals.h"

#include <array>

namespace lcjxc::LoginMaintenance {

QString run(Database &db, const QString &operatorName, const QDate &today,
           const std::function<void()> &betweenReadAndWrite)
{
    const QString day = today.toString(QStringLiteral("yyyy-MM-dd"));
    try {
        // A save that meets the maintenance on a goods or partner row waits
        // for it, or it for the save: both lock in the same order. Should the
        // database still break one side off, this side runs again.
        retryingTransient(db, [&] {
            Transaction tx(db);
            // Held sales of earlier days: their lines first, then the headers.
            // Their quantities return to the goods totals through the rebuild.
            const QVariantList held{heldMark, operatorName, day};
            db.exec(QStringLiteral("DELETE FROM lsxssp WHERE xsid IN "
                                   "(SELECT id FROM lsxsd WHERE bz = ? AND czy = ? AND xsrq < ?)"),
                    held);
            db.exec(QStringLiteral("DELETE FROM lsxsd WHERE bz = ? AND czy = ? AND xsrq < ?"), held);
            // Every figure is read before the first is written, and written
            // in the saves' lock order: goods, their stock rows, then the
            // partners. The goods each supplier delivered are written under
            // their goods' locks, so right after the goods; they are
            // compared with every document on the day's first login (no row
            // of the day yet).
            StoredFigureRepair goods(db, goodsTotalsColumn());
            const bool firstOfDay =
                !db.scalar(QStringLiteral("SELECT 1 FROM tempyyfx WHERE rq = ?"), {day}).isValid();
            SupplierGoods::Repair supplierGoods(db, firstOfDay);
            std::array<StoredFigureRepair, 3> others{
                StoredFigureRepair(db, soldQuantitiesColumn()),
                StoredFigureRepair(db, PartnerBalances::balanceColumn(PartnerKind::Supplier)),
                StoredFigureRepair(db, PartnerBalances::balanceColumn(PartnerKind::Customer)),
            };
            goods.read();
            supplierGoods.read();
            for (StoredFigureRepair &figure : others)
                figure.read();
            if (betweenReadAndWrite)
                betweenReadAndWrite();
            goods.write();
            supplierGoods.write();
            for (StoredFigureRepair &figure : others)
                figure.write();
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

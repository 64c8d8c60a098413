/*
 * Replaces an operator's rows of a report work table by deleting them and running `fill` inside
 * one transaction that is retried as a whole.
 */
#include "operatorrows.h"

#include "engine/db/database.h"
#include "engine/db/transaction.h"

namespace lcjxc {

void replaceOperatorRows(Database &db, const QString &table, const QString &operatorName,
                         const std::function<void()> &fill)
{
    // The whole lambda reruns after a transient failure, so the delete and `fill` can each run
    // more than once.
    retryingTransient(db, [&] {
        Transaction tx(db);
        if (db.isPostgres())
            db.exec(QStringLiteral("SELECT id FROM czy WHERE mc = ? FOR UPDATE"), {operatorName});
        db.exec(QStringLiteral("DELETE FROM %1 WHERE czy = ?").arg(table), {operatorName});
        fill();
        tx.commit();
    });
}

} // namespace lcjxc

/*
 * Lists, in id order, the goods whose recorded total stock kc is at or below their minimum zdkc
 * and that have at least one kc row.
 */
#include "stockalarm.h"

#include "engine/db/database.h"

namespace lcjxc::StockAlarm {

QSqlQuery goods(Database &db)
{
    return db.exec(QStringLiteral("SELECT g.id, g.spmc, g.dw, g.ggxh, g.ys, g.kc, g.zdkc, g.sccs, g.bz FROM spxx g "
                                  "WHERE g.zdkc >= g.kc AND EXISTS (SELECT 1 FROM kc WHERE kc.spid = g.id) "
                                  "ORDER BY g.id"));
}

} // namespace lcjxc::StockAlarm

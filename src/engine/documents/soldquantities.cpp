#include "engine/documents/soldquantities.h"

#include "engine/db/database.h"
#include "engine/documents/documentkind.h"

namespace lcjxc {

StoredFigureRepair::Column soldQuantitiesColumn()
{
    StoredFigureRepair::Column column;
    column.table = QStringLiteral("kc");
    column.column = QStringLiteral("ljxssl");
    // The lines summed per goods and warehouse first, then keyed to their
    // row; the outer grouping (one sum per row) keeps the whole a grouped
    // SELECT, which is read once also where the planner has no statistics
    // yet.
    column.sums = QStringLiteral("SELECT k.id AS k, max(x.s) AS s FROM (SELECT u.spid, u.ck, round(sum(u.sl), 4) AS s FROM ("
                                 "SELECT l.spid, h.ck, l.sl FROM lsxssp l JOIN lsxsd h ON h.id = l.xsid WHERE %1 "
                                 "UNION ALL SELECT l.spid, h.ck, -l.sl FROM xsthsp l JOIN xsthd h ON h.id = l.xsid) u "
                                 "GROUP BY u.spid, u.ck) x JOIN kc k ON k.spid = x.spid AND k.ck = x.ck GROUP BY k.id")
                      .arg(DocumentKinds::savedSaleCondition(QStringLiteral("h")));
    column.zeroWithoutSums = true;
    column.lockOrder = QStringLiteral("spid, ck");
    return column;
}

void rebuildSoldQuantities(Database &db)
{
    StoredFigureRepair::repair(db, soldQuantitiesColumn());
}

} // namespace lcjxc

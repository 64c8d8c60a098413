#include "engine/documents/goodstotalsrebuild.h"

#include "engine/db/database.h"
#include "engine/documents/documentkind.h"

#include <QStringList>

namespace lcjxc {

namespace {

// The staged rows of every kind with the given sign, as one SELECT of
// (spid, sl) already signed.
QString stagedPart(int sign)
{
    QStringList codes;
    for (DocumentKind kind : DocumentKinds::all()) {
        if (DocumentKinds::pickSign(kind) == sign)
            codes << QStringLiteral("'%1'").arg(DocumentKinds::code(kind));
    }
    return QStringLiteral("SELECT t.spid AS spid, %1t.sl AS sl FROM tempspxf t WHERE t.djlx IN (%2)")
        .arg(sign < 0 ? QStringLiteral("-") : QString(), codes.join(u','));
}

QString pendingPart(DocumentKind kind)
{
    const DocumentKindInfo &k = DocumentKinds::info(kind);
    const QString sign = k.pickSign < 0 ? QStringLiteral("-") : QString();
    const QString table = QLatin1String(k.lineTable);
    const QString number = QLatin1String(k.numberColumn);
    if (!k.headerTable) {
        return QStringLiteral("SELECT l.spid AS spid, %1l.sl AS sl FROM %2 l WHERE %3")
            .arg(sign, table, DocumentKinds::openLineCondition(kind));
    }
    // Open numbers first, from the distinct numbers of the line table (its
    // number index), then only their lines: saved documents, nearly all of
    // the table, are never read row by row.
    return QStringLiteral("SELECT l.spid AS spid, %1l.sl AS sl FROM %2 l WHERE l.%3 IN "
                          "(SELECT l.%3 FROM (SELECT DISTINCT %3 FROM %2) l WHERE %4)")
        .arg(sign, table, number, DocumentKinds::openLineCondition(kind));
}

} // namespace

StoredFigureRepair::Column goodsTotalsColumn()
{
    QStringList parts;
    parts << QStringLiteral("SELECT k.spid AS spid, k.sl AS sl FROM kc k "
                            "WHERE EXISTS (SELECT 1 FROM ckxx c WHERE c.id = k.ck)");
    parts << stagedPart(+1) << stagedPart(-1);
    for (DocumentKind kind : DocumentKinds::all()) {
        if (DocumentKinds::pickSign(kind) != 0)
            parts << pendingPart(kind);
    }
    StoredFigureRepair::Column column;
    column.table = QStringLiteral("spxx");
    column.column = QStringLiteral("kc");
    column.textKey = true;
    column.sums = QStringLiteral("SELECT x.spid AS k, round(sum(x.sl), 4) AS s FROM (%1) x GROUP BY x.spid")
                      .arg(parts.join(QStringLiteral(" UNION ALL ")));
    column.zeroWithoutSums = true;
    return column;
}

void rebuildGoodsTotals(Database &db)
{
    StoredFigureRepair::repair(db, goodsTotalsColumn());
}

} // namespace lcjxc

#include "losslines.h"

#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "engine/report/reportdataset.h"

namespace lcjxc {

namespace LossLines {

QString remarkField(DocumentKind kind)
{
    return kind == DocumentKind::Surplus ? QStringLiteral("bybz") : QStringLiteral("bsbz");
}

QSqlQuery select(Database &db, DocumentKind kind, const QString &operatorName, const QString &number,
                 const QList<qint64> &lineIds)
{
    const DocumentKindInfo &k = DocumentKinds::info(kind);
    QVariantList params{operatorName, number.trimmed()};
    for (qint64 id : lineIds)
        params << id;
    // An empty list matches no line.
    const QString listed = lineIds.isEmpty() ? QStringLiteral("1 = 0")
                                             : QStringLiteral("l.id IN (%1)").arg(Database::marks(lineIds.size()));
    return db.exec(QStringLiteral("SELECT l.id, l.%1, l.spid, s.spmc, l.sl, s.dw, s.ys, s.ggxh, s.kc, s.sccs, s.bz, "
                                  "s.bz AS spbz, s.jj, l.dj, l.zje, l.bz AS %2 FROM %3 l JOIN spxx s ON s.id = l.spid "
                                  "WHERE l.czy = ? AND l.%1 = ? AND %4 AND %5 ORDER BY l.id")
                       .arg(QLatin1String(k.numberColumn), remarkField(kind), QLatin1String(k.lineTable),
                            DocumentKinds::openLineCondition(kind), listed),
                   params);
}

} // namespace LossLines

namespace LossPrint {

QString templateName(DocumentKind kind)
{
    return kind == DocumentKind::Surplus ? QStringLiteral("rmspby") : QStringLiteral("rmspbs");
}

report::Report build(Database &db, const ProgramFolder &folder, const LossPrintout &p)
{
    report::Report r(folder, templateName(p.kind));
    r.setVariable(QStringLiteral("dcck"), p.warehouseName);
    r.setVariable(QStringLiteral("id"), p.number.trimmed());
    r.setVariable(QStringLiteral("rq"), p.dateText);
    r.setVariable(QStringLiteral("bz"), p.remark);
    r.setVariable(QStringLiteral("jbr"), p.handlerName);
    r.setVariable(QStringLiteral("czy"), p.operatorName);
    r.setVariable(QStringLiteral("dwmc"), db.scalar(QStringLiteral("SELECT gsmc FROM gsxx")).toString());
    QSqlQuery lines = LossLines::select(db, p.kind, p.operatorName, p.number, p.lineIds);
    r.addDataset(report::ReportDataset::fromQuery(QStringLiteral("rows"), lines));
    return r;
}

} // namespace LossPrint
} // namespace lcjxc

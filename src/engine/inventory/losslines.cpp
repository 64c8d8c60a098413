#include "losslines.h"

#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "engine/documents/openlines.h"
#include "engine/report/reportdataset.h"

namespace lcjxc {

namespace LossLines {

QString remarkField(DocumentKind kind)
{
    return kind == DocumentKind::Surplus ? QStringLiteral("bybz") : QStringLiteral("bsbz");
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
    QSqlQuery lines = p.saved ? OpenLines::saved(db, p.kind, p.number)
                              : OpenLines::select(db, p.kind, p.operatorName, p.number, p.lineIds);
    r.addDataset(report::ReportDataset::fromQuery(QStringLiteral("rows"), lines));
    return r;
}

} // namespace LossPrint
} // namespace lcjxc

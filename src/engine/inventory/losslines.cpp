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

void fill(Database &db, report::Report &r, const LossPrintout &p, QSqlQuery &lines)
{
    // The lines are read whole before the company is looked up: another
    // statement on the connection would cut a result still being fetched.
    r.addDataset(report::ReportDataset::fromQuery(QStringLiteral("rows"), lines));
    r.setVariable(QStringLiteral("dcck"), p.warehouseName);
    r.setVariable(QStringLiteral("id"), p.number.trimmed());
    r.setVariable(QStringLiteral("rq"), p.dateText);
    r.setVariable(QStringLiteral("bz"), p.remark);
    r.setVariable(QStringLiteral("jbr"), p.handlerName);
    r.setVariable(QStringLiteral("czy"), p.operatorName);
    r.setVariable(QStringLiteral("dwmc"), db.scalar(QStringLiteral("SELECT gsmc FROM gsxx")).toString());
}

report::Report build(Database &db, const ProgramFolder &folder, const LossPrintout &p)
{
    report::Report r(folder, templateName(p.kind));
    QSqlQuery lines = OpenLines::select(db, p.kind, p.operatorName, p.number, p.lineIds);
    fill(db, r, p, lines);
    return r;
}

} // namespace LossPrint
} // namespace lcjxc

#include "transferprint.h"

#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "engine/documents/openlines.h"
#include "engine/report/reportdataset.h"

namespace lcjxc::TransferPrint {

report::Report build(Database &db, const ProgramFolder &folder, const TransferPrintout &p)
{
    report::Report r(folder, TemplateName);
    r.setVariable(QStringLiteral("ck1"), p.sourceName.trimmed());
    r.setVariable(QStringLiteral("ck2"), p.destinationName.trimmed());
    r.setVariable(QStringLiteral("id"), p.number.trimmed());
    r.setVariable(QStringLiteral("rq"), p.dateText);
    r.setVariable(QStringLiteral("bz"), p.remark);
    r.setVariable(QStringLiteral("jbr"), p.handlerName.trimmed());
    r.setVariable(QStringLiteral("czy"), p.operatorName);
    r.setVariable(QStringLiteral("dwmc"), db.scalar(QStringLiteral("SELECT gsmc FROM gsxx")).toString());
    QSqlQuery lines = OpenLines::select(db, DocumentKind::Transfer, p.operatorName, p.number.trimmed(), p.lineIds);
    r.addDataset(report::ReportDataset::fromQuery(QStringLiteral("rows"), lines));
    return r;
}

} // namespace lcjxc::TransferPrint

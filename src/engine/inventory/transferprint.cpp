/*
 * Builds a transfer's printout: build opens the template, selects the operator's pending transfer
 * lines listed under the trimmed number, and fill loads them as the "rows" dataset before setting
 * the header variables. savedLines reads a saved transfer's lines for the same kind of print.
 */
#include "transferprint.h"

#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "engine/documents/openlines.h"
#include "engine/report/reportdataset.h"

namespace lcjxc::TransferPrint {

void fill(Database &db, report::Report &r, const TransferPrintout &p, QSqlQuery &lines)
{
    // The lines are read whole first: another statement on the connection
    // would cut a result still being fetched.
    r.addDataset(report::ReportDataset::fromQuery(QStringLiteral("rows"), lines));
    // The warehouse names, number and handler are trimmed; the date text, remark and operator name
    // go to the report as given.
    r.setVariable(QStringLiteral("ck1"), p.sourceName.trimmed());
    r.setVariable(QStringLiteral("ck2"), p.destinationName.trimmed());
    r.setVariable(QStringLiteral("id"), p.number.trimmed());
    r.setVariable(QStringLiteral("rq"), p.dateText);
    r.setVariable(QStringLiteral("bz"), p.remark);
    r.setVariable(QStringLiteral("jbr"), p.handlerName.trimmed());
    r.setVariable(QStringLiteral("czy"), p.operatorName);
    r.setVariable(QStringLiteral("dwmc"), db.scalar(QStringLiteral("SELECT gsmc FROM gsxx")).toString());
}

report::Report build(Database &db, const ProgramFolder &folder, const TransferPrintout &p)
{
    report::Report r(folder, TemplateName);
    // Only the pending lines named in p.lineIds under the operator and number are selected, so the
    // print shows what the tab lists.
    QSqlQuery lines = OpenLines::select(db, DocumentKind::Transfer, p.operatorName, p.number.trimmed(), p.lineIds);
    fill(db, r, p, lines);
    return r;
}

QSqlQuery savedLines(Database &db, const QString &number)
{
    // The left join keeps lines whose goods no longer exists, with empty texts and zero stock and
    // price.
    return db.exec(QStringLiteral("SELECT l.id, l.dbid, l.spid, COALESCE(s.spmc, '') AS spmc, l.sl, "
                                  "COALESCE(s.dw, '') AS dw, COALESCE(s.ys, '') AS ys, COALESCE(s.ggxh, '') AS ggxh, "
                                  "COALESCE(s.kc, 0) AS kc, COALESCE(s.sccs, '') AS sccs, COALESCE(s.bz, '') AS bz, "
                                  "COALESCE(s.jj, 0) AS jj FROM dbsp l LEFT JOIN spxx s ON s.id = l.spid "
                                  "WHERE l.dbid = ? ORDER BY l.id"),
                   {number.trimmed()});
}

} // namespace lcjxc::TransferPrint

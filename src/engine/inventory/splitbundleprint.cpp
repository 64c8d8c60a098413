/*
 * Builds the printout of a split or bundle being entered. The template is chosen by kind, the
 * header texts are set as report variables, and the pending lines OpenLines selects for the kind's
 * line kind, the operator, the number and the listed ids become the dataset "rows".
 */
#include "splitbundleprint.h"

#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "engine/documents/openlines.h"
#include "engine/report/reportdataset.h"

namespace lcjxc::SplitBundlePrint {

QString templateName(SplitBundleKind kind)
{
    return kind == SplitBundleKind::Split ? QStringLiteral("rmcf") : QStringLiteral("rmkb");
}

void fill(report::Report &r, const SplitBundlePrintout &p, QSqlQuery &lines)
{
    // Only the number is trimmed; every other text is printed exactly as the tab shows it.
    const QList<std::pair<const char *, QString>> variables{
        {"id", p.number.trimmed()}, {"ck", p.warehouseName}, {"kdrq", p.dateText},  {"bz", p.remark},
        {"jbr", p.handlerName},     {"czy", p.operatorName}, {"spmc", p.goodsName}, {"ggxh", p.model},
        {"dw", p.unit},             {"ys", p.colour},        {"dj", p.costText},    {"sl", p.quantityText},
        {"zje", p.totalText}};
    for (const auto &[name, value] : variables)
        r.setVariable(QString::fromLatin1(name), value);
    r.addDataset(report::ReportDataset::fromQuery(QStringLiteral("rows"), lines));
}

report::Report build(Database &db, const ProgramFolder &folder, const SplitBundlePrintout &p)
{
    report::Report r(folder, templateName(p.kind));
    // The lines are selected by the operator's name, the number and the tab's ids, so another
    // operator's pending lines are not printed.
    QSqlQuery lines = OpenLines::select(db, SplitBundleSave::texts(p.kind).lineKind, p.operatorName, p.number, p.lineIds);
    fill(r, p, lines);
    return r;
}

} // namespace lcjxc::SplitBundlePrint

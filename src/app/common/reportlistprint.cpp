#include "reportlistprint.h"

#include "app/common/datagrid.h"
#include "app/common/listreport.h"
#include "app/common/messages.h"
#include "app/common/pagedquerymodel.h"
#include "engine/report/reportdataset.h"

#include <QDateTime>
#include <QLocale>

namespace lcjxc {

report::Report ReportListPrint::build(const ProgramFolder &folder, const DataGrid &grid) const
{
    if (auto *paged = qobject_cast<PagedQueryModel *>(grid.model()))
        paged->fetchAll();
    report::Report r(folder, templateName);
    r.setVariable(QStringLiteral("rq1"), Messages::shortDate(period.from));
    r.setVariable(QStringLiteral("rq2"), Messages::shortDate(period.to));
    r.setVariable(QStringLiteral("dysj"), QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        r.setVariable(it.key(), it.value());
    if (grid.model())
        r.addDataset(report::ReportDataset::fromModel(QStringLiteral("rows"), *grid.model(), fields));
    return r;
}

void ReportListPrint::preview(QWidget *parent, const ProgramFolder &folder, const DataGrid &grid) const
{
    const report::Report r = build(folder, grid);
    const QString workbookTitle = title;
    ReportPreview::preview(
        parent, r, [&grid, workbookTitle](const QString &path) { exportGridToXlsx(grid, path, workbookTitle); },
        options);
}

} // namespace lcjxc

/*
 * Turns a data grid into a printable report and previews it. build() gathers the period dates, the
 * caller's variables and every grid row, with number formats taken from the grid's columns, into a
 * report::Report. preview() shows that report with an export of the same grid to an xlsx workbook.
 */
#include "reportlistprint.h"

#include "app/common/datagrid.h"
#include "app/common/listreport.h"
#include "app/common/messages.h"
#include "app/common/numberformat.h"
#include "app/common/pagedquerymodel.h"
#include "engine/report/reportdataset.h"

namespace lcjxc {

report::Report ReportListPrint::build(const ProgramFolder &folder, const DataGrid &grid) const
{
    // A paged model may hold only the pages shown so far. Fetching all rows makes the printout
    // cover the whole result.
    if (auto *paged = qobject_cast<PagedQueryModel *>(grid.model()))
        paged->fetchAll();
    report::Report r(folder, templateName);
    r.setVariable(QStringLiteral("rq1"), Messages::shortDate(period.from));
    r.setVariable(QStringLiteral("rq2"), Messages::shortDate(period.to));
    // These are set after rq1 and rq2, so a variable of the same name is set last.
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        r.setVariable(it.key(), it.value());
    // Amounts the grid shows with two decimals print "0.00", and quantities
    // as written, whatever their stored type (SQLite keeps a whole amount as
    // an integer); both have their sums.
    QHash<QString, report::Format> formats;
    // Columns with any other format get no entry and print as the dataset gives them.
    for (const GridColumn &c : grid.columns()) {
        if (c.format == NumberPattern::TwoDecimals || c.format == NumberPattern::Grouped ||
            c.format == NumberPattern::Currency)
            formats.insert(c.field, report::Format::Money);
        else if (c.format == NumberPattern::Plain)
            formats.insert(c.field, report::Format::Quantity);
    }
    // Without a model, the report carries no "rows" dataset.
    if (grid.model())
        r.addDataset(report::ReportDataset::fromModel(QStringLiteral("rows"), *grid.model(), fields, formats));
    return r;
}

void ReportListPrint::preview(QWidget *parent, const ProgramFolder &folder, const DataGrid &grid) const
{
    const report::Report r = build(folder, grid);
    // The title is copied into the export. The grid is captured by reference, so the export reads
    // the grid as it is when the export runs.
    const QString workbookTitle = title;
    ReportPreview::preview(
        parent, r, [&grid, workbookTitle](const QString &path) { exportGridToXlsx(grid, path, workbookTitle); },
        options);
}

} // namespace lcjxc

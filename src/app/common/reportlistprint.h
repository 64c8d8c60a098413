#pragma once

#include "app/common/reportpreview.h"
#include "engine/documents/documentlists.h"
#include "engine/report/report.h"
#include "engine/report/reportdataset.h"

#include <QHash>
#include <QMap>
#include <QString>

namespace lcjxc {

class DataGrid;
class ProgramFolder;

// The list print of a report window: the window's own template under
// report/ (listed in report::windowTemplates(), so the preview's "设计"
// edits the copy in the program folder), rq1 and rq2 the period in the
// short date format, dysj the time of printing, further variables of the
// window, and the grid's rows (every row: a paged list is read whole first)
// as the dataset "rows". Its preview carries the list's title and exports
// the report as it shows it (title, header lines, the printed columns under
// their headings, rows, footer), never the grid behind it.
//
// Each field the template reads is the model's column of that name (a
// query's column name), wherever the query puts it; a field the model does
// not have stops the print with "报表模板有错误" naming it, never an empty
// or shifted column. Fields print in the format of the grid's column of
// that name (money "0.00", quantities as the grid shows them) unless
// `formats` says otherwise, their sums too.
//
//   ReportListPrint print{.templateName = "spcgtj", .title = "商品采购统计",
//                         .period = m_period->period()};
//   print.preview(this, context.folder(), *m_grid);
struct ReportListPrint
{
    QString templateName;
    QString title; // the preview's name for its files, the workbook's sheet
    ListPeriod period;
    QMap<QString, QString> variables;
    ReportPreview::Options options;
    // A list grouped by this field (ReportDataset::groupBy): its rows in the
    // order of the field's values, the field "group" carrying the value on
    // the first row of each group. Empty: the grid's order.
    QString groupBy;
    // Fields printed otherwise than their grid column shows them.
    QHash<QString, report::Format> formats;

    // The report of the grid's rows. Throws EngineError for a missing
    // template or a field the model does not have.
    report::Report build(const ProgramFolder &folder, const DataGrid &grid) const;
    // Its preview; a missing template or field is reported there.
    void preview(QWidget *parent, const ProgramFolder &folder, const DataGrid &grid) const;
};

} // namespace lcjxc

#pragma once

#include "app/common/reportpreview.h"
#include "engine/documents/documentlists.h"
#include "engine/report/report.h"
#include "engine/report/reportdataset.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

class QAbstractItemModel;

namespace lcjxc {

class DataGrid;
class ProgramFolder;

// The list print of a report window: the window's own template under
// report/ (listed in report::windowTemplates(), so the preview's "设计"
// edits the copy in the program folder), rq1 and rq2 the period in the
// short date format, dysj the time of printing, further variables of the window, and the grid's rows
// (every row: a paged list is read whole first) as the dataset "rows"; the
// preview exports the grid to Excel.
//
//   ReportListPrint print{.templateName = "spcgtj", .title = "商品采购统计",
//                         .period = m_period->period(), .fields = {"spid", "spmc", "sl", "zje"}};
//   print.preview(this, context.folder(), *m_grid);
struct ReportListPrint
{
    QString templateName;
    QString title; // the workbook's title
    ListPeriod period;
    QStringList fields; // the dataset's fields, in the model's columns
    QMap<QString, QString> variables;
    ReportPreview::Options options;
    // A list grouped by this field: its rows in the order of the field's
    // values (the list's order within each), the field "group" carrying the
    // value on the first row of each group (a heading shown with
    // {{#group}}…{{/group}}). Empty: the grid's order.
    QString groupBy;

    // The report of the grid's rows.
    report::Report build(const ProgramFolder &folder, const DataGrid &grid) const;
    // Its preview; a missing template is reported there.
    void preview(QWidget *parent, const ProgramFolder &folder, const DataGrid &grid) const;

private:
    report::ReportDataset grouped(const QAbstractItemModel &model,
                                  const QHash<QString, report::Format> &formats) const;
};

} // namespace lcjxc

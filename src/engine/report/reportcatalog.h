#pragma once

#include <QList>
#include <QString>

namespace lcjxc::report {

class Report;

// A named value or field a template can print.
struct FieldInfo
{
    QString name;
    QString caption;
};

struct DatasetInfo
{
    QString name; // "rows"
    QList<FieldInfo> fields;
};

// One of the document templates the program ships and prints with.
struct TemplateInfo
{
    int tag = 0;      // the button's tag in the report design window
    QString caption;  // "采购进货单"
    QString baseName; // "rmcgjh": the file report/rmcgjh.html
    QList<FieldInfo> variables;
    QList<DatasetInfo> datasets;
};

// The seventeen document templates, by tag.
const QList<TemplateInfo> &documentTemplates();
// The template of a name ("rmcgjh", "RMcgjh", "report\\RMcgjh.mtf"), or null.
const TemplateInfo *findDocumentTemplate(const QString &templateName);
// The list templates of the report windows (report/<baseName>.html, tag 0),
// each with the variables and the fields of "rows" its window passes
// (ReportListPrint: rq1 and rq2 the period, then the window's own). A
// report window that prints its list adds its entry here with its template.
const QList<TemplateInfo> &windowTemplates();
const TemplateInfo *findWindowTemplate(const QString &templateName);
// A document template or, failing that, a window template.
const TemplateInfo *findTemplate(const QString &templateName);

// Values every template may print besides its own: page number and count
// (in the page header and footer), the print date, row numbers and sums.
QList<FieldInfo> commonFields();

// Made-up values for every variable of the template and `rows` made-up rows
// for each dataset: the designer's live preview and the look of a template.
void fillSampleData(Report &report, const TemplateInfo &info, int rows = 20);

} // namespace lcjxc::report

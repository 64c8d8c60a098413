#pragma once

#include "engine/report/reportdataset.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace lcjxc::report {

class ReportDocument;

// One column of an exported table.
struct SheetColumn
{
    QString heading;
    // Auto writes numbers (and Money) as numbers and anything else as text;
    // Money and Quantity write numbers, money with "#,##0.00", quantities
    // in the general format (8 and 12.5 as printed); Text
    // keeps "0001" as typed.
    Format format = Format::Auto;
    double width = 0; // characters; 0 fits the heading and the values
};

// A table to write to a workbook: an optional title line, headings, rows and
// an optional totals line (cells may be empty).
struct SheetTable
{
    QString sheetName;
    QString title;
    QStringList notes; // lines under the title, such as "打印日期：…"
    QList<SheetColumn> columns;
    QList<QVariantList> rows;
    QVariantList totals;
};

// What becomes of a file already at the target path.
enum class ExistingFile {
    Replace, // replaced once the whole workbook is written
    Keep,    // left as it is; the write fails
};

// Writes the tables, one sheet each in their order, to a real .xlsx workbook
// at `path`. The workbook is written under a temporary name beside the
// target and moved into place only when complete; on failure nothing is
// left behind. Throws EngineError "导出Excel文件失败！" with the cause when
// it cannot be written (with ExistingFile::Keep also when the file exists).
void writeXlsx(const QString &path, const QList<SheetTable> &tables, ExistingFile existing = ExistingFile::Replace);
// A workbook of one sheet.
void writeXlsx(const QString &path, const SheetTable &table);

// Writes a prepared report to a workbook of one sheet as the report shows
// it: the page header once at the top, the body, the page footer once at the
// end; each paragraph as one line, each table row as a row of cells (heading
// rows in bold). Page numbers and counts are left out: a workbook has no
// pages. A figure the report marks (Report::MoneyMark, QuantityMark) that
// fills its cell or line is a number in the money ("#,##0.00") or quantity
// format (general: 8 and 12.5 as printed); so is an unmarked text that is plainly an amount with
// decimals ("460.20" money, "12.5" a quantity). Any other text stays text:
// "0001", a phone number, "应付金额合计：12.00元".
void writeDocumentXlsx(const QString &path, const ReportDocument &document, const QString &sheetName = {});

} // namespace lcjxc::report

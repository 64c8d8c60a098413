#pragma once

#include "engine/report/reportdataset.h"

#include <QList>
#include <QString>
#include <QVariant>

class QTextDocument;

namespace lcjxc::report {

// One column of an exported table.
struct SheetColumn
{
    QString heading;
    // Auto writes numbers (and Money) as numbers and anything else as text;
    // Money and Quantity write numbers with "#,##0.00" / "0.####"; Text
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

// Writes the table to a real .xlsx workbook at `path`, replacing the file
// only when the whole workbook was written. Throws EngineError
// "导出Excel文件失败！" with the cause when it cannot be written.
void writeXlsx(const QString &path, const SheetTable &table);

// Writes a prepared report to a workbook: each paragraph as one line, each
// table row as a row of cells; numbers with decimals become numbers.
void writeDocumentXlsx(const QString &path, const QTextDocument &document, const QString &sheetName = {});

} // namespace lcjxc::report

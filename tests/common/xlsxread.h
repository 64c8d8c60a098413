#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace lcjxc::test {

// Reading back a workbook the program wrote (through `unzip`).

// The text of one member of the workbook's archive ("xl/workbook.xml"), or
// "<unzip failed>".
QString zipMember(const QString &path, const QString &member);

// One cell: its text (a number as the workbook stores it) and whether it is
// a number.
struct XlsxCell
{
    QString text;
    bool number = false;
    bool operator==(const XlsxCell &) const = default;
};

// The sheet names in their order.
QStringList sheetNames(const QString &path);
// The cells of the sheet at `position` (1-based), row by row; a row holds
// cells up to its last written one, empty cells as empty texts.
QList<QList<XlsxCell>> sheetCells(const QString &path, int position);
// The texts alone.
QList<QStringList> sheetTexts(const QString &path, int position);
// The number format of each written cell, laid out as sheetCells() lays out
// the cells: its format code ("0.####", "#,##0.00"), empty for General.
QList<QStringList> sheetFormats(const QString &path, int position);

} // namespace lcjxc::test

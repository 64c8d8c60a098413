#pragma once

#include <QList>
#include <QString>

namespace lcjxc::test {

// The text of a PDF as pdftotext reads it, lines kept in reading order; a
// text saying what went wrong when it cannot be read.
QString pdfText(const QString &path);

// One word of a PDF with its box, in points from the top left of its page.
struct PdfWord
{
    int page = 0;
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    double xMid() const { return (xMin + xMax) / 2; }
    double yMid() const { return (yMin + yMax) / 2; }
};

// Every word of a PDF in reading order (pdftotext -bbox); empty when it
// cannot be read.
QList<PdfWord> pdfWords(const QString &path);

// Whether the cells "heading=value" stand on one line of a printed table,
// each value under its own heading: the line is the first one (below a line
// holding every heading) that holds the first cell's value, and each value
// is a word of that line lying within its heading's column (the headings
// stand in the middle of their columns, which start at the table's left
// edge). A cell without a heading ("=合计") only names the line. Empty when
// they do, else what is wrong, with the page's lines.
QString cellsUnderHeadings(const QList<PdfWord> &words, const QStringList &cells);

} // namespace lcjxc::test

#pragma once

#include <QString>
#include <QStringList>

class QChart;

namespace lcjxc::test {

// The value marks a chart writes, in the order of its points.
QStringList markTexts(const QChart *chart);
// The names the chart writes under its plot, left to right, as they read
// (a wrapped name's lines joined again).
QStringList bottomNames(const QChart *chart);
// What keeps a chart's texts (title, axis figures and names, value marks)
// from reading whole: a text shortened with an ellipsis that does not hold
// the whole text as its tooltip, a figure in exponent form, a text reaching
// out of the chart, a mark out of the plot. Empty when every text reads
// whole; the chart must have been laid out.
QStringList textsNotWhole(const QChart *chart);
// What keeps a bar chart from naming each of its bars, `names` in the order
// of the bars: a bar without a name shown, a name drawn neither whole nor
// as its start shortened with "…", a shortened name whose tooltip is not
// the whole name, a name not under the plot, not under its own bar (its top
// within a quarter of the bar's slot from the bar's centre) or out of the
// chart, two names overlapping (compared as turned outlines), a bar out of
// its equal slot of the plot. Empty when each bar is named as it should be.
QStringList barNameFaults(QChart *chart, const QStringList &names);
// The value marks of a line that a segment of the line next to their
// point runs through.
QStringList marksCrossedByTheLine(QChart *chart);

} // namespace lcjxc::test

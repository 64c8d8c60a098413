#pragma once

#include <QString>
#include <QStringList>

class QChart;

namespace lcjxc::test {

// The value marks a chart writes, in the order of its points.
QStringList markTexts(const QChart *chart);
// The names the chart writes under its plot, left to right, as they read.
QStringList bottomNames(const QChart *chart);
// What keeps a chart's texts (title, axis figures and names, value marks)
// from reading whole: a text shortened with an ellipsis, a figure in
// exponent form, a text reaching out of the chart, a mark out of the plot.
// Empty when every text reads whole; the chart must have been laid out.
QStringList textsNotWhole(const QChart *chart);

} // namespace lcjxc::test

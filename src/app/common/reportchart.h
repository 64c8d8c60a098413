#pragma once

#include <QList>
#include <QString>

class QChart;

namespace lcjxc {

class QueryModel;

// One point of a report chart: its label (the row's name column) and value.
struct ChartPoint
{
    QString label;
    double value = 0;
};

// The charts of the report windows, refilled from a query's rows, never
// appended to: every series and axis is removed first. Bar and pie points
// take their colours in turn from the palette, cycling through its first
// `cycle` colours (each window's own number); a line is drawn in one colour.
// The value axis writes its numbers as "#,##0.###"; the title is set by
// each fill. Charts are drawn flat (the original's three-dimensional views
// included).
//
//   ReportChart::bars(chart, ReportChart::points(*model, "spmc", "zje", 20), 11, "销售情况(...)");
namespace ReportChart {

// The points of a model's rows, at most `limit` (negative: all).
QList<ChartPoint> points(const QueryModel &model, const QString &labelField, const QString &valueField,
                         int limit = -1);

void bars(QChart *chart, const QList<ChartPoint> &points, int cycle, const QString &title);
// A pie cannot draw a negative slice: each slice is drawn by its value's
// magnitude, its label keeping the name.
void pie(QChart *chart, const QList<ChartPoint> &points, int cycle, const QString &title);
// `color` is the palette index of the line's one colour.
void line(QChart *chart, const QList<ChartPoint> &points, int color, const QString &title);
// A line in the first palette colour whose points each take a colour,
// through the first `cycle` colours in turn.
void coloredLine(QChart *chart, const QList<ChartPoint> &points, int cycle, const QString &title);

// Each bar's value written above it: a transparent bar of every point over
// the bars drawn by bars(), carrying the labels.
void barValues(QChart *chart, const QList<ChartPoint> &points);
// The value axis's title, and `unit` after each of its numbers ("元").
void valueAxisTitle(QChart *chart, const QString &title, const QString &unit = QString());
// A value as the value axis writes it: "#,##0.###".
QString axisText(double value);

} // namespace ReportChart
} // namespace lcjxc

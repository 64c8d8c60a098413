#pragma once

#include <QList>
#include <QString>

class QChart;
class QGraphicsSimpleTextItem;

namespace lcjxc {

class QueryModel;

// One point of a report chart: its label (the row's name column) and value.
struct ChartPoint
{
    QString label;
    double value = 0;
};

// The charts of the report windows, refilled from a query's rows, never
// appended to: every series, axis and mark is removed first. Bar and pie
// points take their colours in turn from the palette, cycling through its
// first `cycle` colours (each window's own number); a line is drawn in one
// colour, 2 pixels wide, without point markers (a lone point, which draws
// no line, keeps its marker). The value axis and the value marks write
// their figures in full as "#,##0.###", never in exponent form; the title
// is set by each fill. Charts are drawn flat, bar charts asked for in
// three dimensions too.
//
// The points' names under the plot are fitted to it whenever it changes
// size. Bars of named things (goods, salesmen, categories, a list's months)
// each carry their own name under them, all set one way in equal slots:
// across on one line, else wrapped onto up to three lines (Chinese between
// any two characters), else slanted, or upright where the bars stand too
// close for a slanted line; a name that still does not fit the room under
// the plot (a third of the chart) is shortened with "…" and keeps the whole
// name as its tooltip. The dates of a line, or of bars asked for with
// BarNames::Dates, are written across when they all fit, else upright, else
// every n-th date, so that no date is shortened and none runs over the
// plot's edge. A line's value marks stand where the line does not cross
// them: over a peak, under a valley, on a slope to the side away from the
// steeper segment; always inside the plot.
//
//   ReportChart::bars(chart, ReportChart::points(*model, "spmc", "zje", 20), 11, "销售情况(...)");
//   ReportChart::bars(chart, points, 11, title, ReportChart::Marks::Values);
namespace ReportChart {

// Value marks: each point's value written by it, above a bar (under a bar
// below the axis) or beside a line's point, 0 included.
enum class Marks { Hidden, Values };
// What a bar chart's points are: named things, each bar named under it, or
// dates, of which every n-th may be named.
enum class BarNames { EachBar, Dates };

// The points of a model's rows, at most `limit` (negative: all).
QList<ChartPoint> points(const QueryModel &model, const QString &labelField, const QString &valueField,
                         int limit = -1);

// Removes every series, axis and mark, and sets the title.
void clear(QChart *chart, const QString &title);
void bars(QChart *chart, const QList<ChartPoint> &points, int cycle, const QString &title,
          Marks marks = Marks::Hidden, BarNames names = BarNames::EachBar);
// A pie cannot draw a negative slice: each slice is drawn by its value's
// magnitude, its label keeping the name.
void pie(QChart *chart, const QList<ChartPoint> &points, int cycle, const QString &title);
// `color` is the palette index of the line's one colour.
void line(QChart *chart, const QList<ChartPoint> &points, int color, const QString &title,
          Marks marks = Marks::Hidden);
// A line in the first palette colour whose points each take a colour,
// through the first `cycle` colours in turn, shown as markers.
void coloredLine(QChart *chart, const QList<ChartPoint> &points, int cycle, const QString &title,
                 Marks marks = Marks::Hidden);

// The value marks a chart shows, in the order of its points (none when its
// last fill asked for none).
QList<QGraphicsSimpleTextItem *> valueMarks(const QChart *chart);
// Each bar's name as drawn under it, in the order of the points (none for
// lines, pies and BarNames::Dates): its text the lines drawn joined by
// '\n', a shortened one ending in "…" with the whole name as its tooltip;
// a slanted name is turned (mapToScene of its boundingRect gives its
// outline).
QList<QGraphicsSimpleTextItem *> barNames(const QChart *chart);
// The value axis's title, and `unit` after each of its numbers ("元").
void valueAxisTitle(QChart *chart, const QString &title, const QString &unit = QString());
// A value as the value axis and the value marks write it: "#,##0.###".
QString axisText(double value);

} // namespace ReportChart
} // namespace lcjxc

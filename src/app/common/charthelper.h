#pragma once

#include <QColor>

class QAbstractBarSeries;
class QAbstractSeries;
class QChart;
class QPieSeries;
class QXYSeries;

namespace lcjxc {

// Colours of the charts, from the system's twelve-colour palette
// (chartColors() in chartpalette.h), used in its order and repeated after
// the twelfth.
//
//   ChartHelper::colorBars(series);    // bar set i gets colour i
//   ChartHelper::colorPie(pie);        // slice i gets colour i
//   ChartHelper::colorChart(chart);    // every series of a chart
namespace ChartHelper {

QColor colorAt(int index);
// Bar, stacked and percent bar series: each bar set its colour, from `first`.
void colorBars(QAbstractBarSeries *series, int first = 0);
// Line, spline and scatter series: the colour of position `index`.
void colorLine(QXYSeries *series, int index);
// Pie: each slice its colour, from `first`.
void colorPie(QPieSeries *series, int first = 0);
// A chart whose points each take a colour, cycling through the first
// `cycle` palette colours (a report window's Part says how many): point
// `index`'s colour.
QColor pointColor(int index, int cycle);
// One colour per point: bar set i of a series that draws each point as a
// set of its own, slice i of a pie, through the first `cycle` colours.
void colorPoints(QAbstractBarSeries *series, int cycle);
void colorPoints(QPieSeries *series, int cycle);
// Each point of a line its own colour through the first `cycle` colours
// (the line between them keeps the series colour).
void colorPoints(QXYSeries *series, int cycle);
// Every series of the chart in the order added: bar sets and pie slices
// take the next colours, each line series one colour.
void colorChart(QChart *chart);

} // namespace ChartHelper
} // namespace lcjxc

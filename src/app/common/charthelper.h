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
// Every series of the chart in the order added: bar sets and pie slices
// take the next colours, each line series one colour.
void colorChart(QChart *chart);

} // namespace ChartHelper
} // namespace lcjxc

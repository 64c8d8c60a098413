/*
 * Assigns colours from the fixed twelve-entry palette to bar sets, pie slices, line series and
 * single points. colorAt wraps any index, negatives included, so callers may count positions
 * freely; pointColor limits the colours to a prefix of the palette; colorChart walks a chart's
 * series in order and hands each the next unused palette position. Every function taking a pointer
 * returns early on null.
 */
#include "charthelper.h"

#include "chartpalette.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QPieSeries>
#include <QPieSlice>
#include <QXYSeries>

#include <algorithm>

namespace lcjxc::ChartHelper {

QColor colorAt(int index)
{
    const auto &colors = chartColors();
    const int n = int(colors.size());
    // The double modulo keeps negatives in range: with n 12, index -1 gives ((-1 % 12) + 12) % 12
    // = 11, and index 13 gives 1.
    return colors[((index % n) + n) % n];
}

void colorBars(QAbstractBarSeries *series, int first)
{
    if (!series)
        return;
    const auto sets = series->barSets();
    for (int i = 0; i < sets.size(); ++i) {
        sets.at(i)->setColor(colorAt(first + i));
        // The border is the fill darkened by factor 130, its brightness divided by 1.3.
        sets.at(i)->setBorderColor(colorAt(first + i).darker(130));
    }
}

void colorLine(QXYSeries *series, int index)
{
    if (!series)
        return;
    series->setColor(colorAt(index));
}

void colorPie(QPieSeries *series, int first)
{
    if (!series)
        return;
    const auto slices = series->slices();
    for (int i = 0; i < slices.size(); ++i) {
        slices.at(i)->setColor(colorAt(first + i));
        slices.at(i)->setBorderColor(colorAt(first + i).darker(130));
    }
}

QColor pointColor(int index, int cycle)
{
    // The cycle is clamped to 1..12: 0 or negative acts as 1 (the first palette colour for every
    // point), 20 as 12; cycle 3 with index 4 gives colorAt(1).
    const int n = std::clamp(cycle, 1, int(chartColors().size()));
    return colorAt(((index % n) + n) % n);
}

void colorPoints(QAbstractBarSeries *series, int cycle)
{
    if (!series)
        return;
    const auto sets = series->barSets();
    for (int i = 0; i < sets.size(); ++i) {
        sets.at(i)->setColor(pointColor(i, cycle));
        sets.at(i)->setBorderColor(pointColor(i, cycle).darker(130));
    }
}

void colorPoints(QPieSeries *series, int cycle)
{
    if (!series)
        return;
    const auto slices = series->slices();
    for (int i = 0; i < slices.size(); ++i) {
        slices.at(i)->setColor(pointColor(i, cycle));
        slices.at(i)->setBorderColor(pointColor(i, cycle).darker(130));
    }
}

void colorPoints(QXYSeries *series, int cycle)
{
    if (!series)
        return;
    // Only the points change colour; the series colour, and so the line between points, stays.
    for (int i = 0; i < series->count(); ++i)
        series->setPointConfiguration(i, QXYSeries::PointConfiguration::Color, pointColor(i, cycle));
}

void colorChart(QChart *chart)
{
    if (!chart)
        return;
    int next = 0;
    // next counts the colours used so far: a bar series with three sets followed by a line series
    // gives the line colour 3.
    for (QAbstractSeries *s : chart->series()) {
        if (auto *bars = qobject_cast<QAbstractBarSeries *>(s)) {
            colorBars(bars, next);
            next += int(bars->barSets().size());
        } else if (auto *pie = qobject_cast<QPieSeries *>(s)) {
            colorPie(pie, next);
            next += int(pie->slices().size());
        } else if (auto *xy = qobject_cast<QXYSeries *>(s)) {
            colorLine(xy, next);
            ++next;
        }
    }
}

} // namespace lcjxc::ChartHelper

#include "reportchart.h"

#include "app/common/charthelper.h"
#include "app/common/querymodel.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QLocale>
#include <QPieSeries>
#include <QStackedBarSeries>
#include <QXYSeries>

#include <algorithm>
#include <cmath>

namespace lcjxc::ReportChart {

namespace {

// Marks of a line that must be seen on their own.
constexpr qreal LonePointSize = 9;

void clear(QChart *chart, const QString &title)
{
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes())
        chart->removeAxis(axis);
    chart->setTitle(title);
}

// A value axis from 0 (or the smallest value below it) to the largest
// value, with about five labelled steps written as "#,##0.###".
QCategoryAxis *valueAxis(const QList<ChartPoint> &points)
{
    double low = 0, high = 0;
    for (const ChartPoint &p : points) {
        low = std::min(low, p.value);
        high = std::max(high, p.value);
    }
    if (high == low)
        high = low + 1;
    const double raw = (high - low) / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = magnitude;
    for (const double m : {1.0, 2.0, 5.0, 10.0}) {
        step = m * magnitude;
        if (step >= raw)
            break;
    }
    low = std::floor(low / step) * step;
    high = std::ceil(high / step) * step;
    auto *axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setMin(low);
    axis->setMax(high);
    axis->setStartValue(low);
    for (double v = low; v <= high + step / 2; v += step)
        axis->append(axisText(v), v);
    return axis;
}

// The chart's series over its categories along the bottom and the value
// axis on the left; no legend.
void attachAxes(QChart *chart, QAbstractSeries *series, QAbstractAxis *categories, const QList<ChartPoint> &points)
{
    chart->addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);
    QCategoryAxis *values = valueAxis(points);
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);
    chart->legend()->setVisible(false);
}

QStringList labels(const QList<ChartPoint> &points)
{
    QStringList l;
    for (const ChartPoint &p : points)
        l.append(p.label);
    return l;
}

} // namespace

QList<ChartPoint> points(const QueryModel &model, const QString &labelField, const QString &valueField, int limit)
{
    const int rows = limit < 0 ? model.rowCount() : std::min(limit, model.rowCount());
    QList<ChartPoint> result;
    for (int r = 0; r < rows; ++r)
        result.append({model.text(r, labelField), model.money(r, valueField).toDouble()});
    return result;
}

void bars(QChart *chart, const QList<ChartPoint> &points, int cycle, const QString &title)
{
    clear(chart, title);
    // Each point is a bar set of its own with its value in its category
    // alone, so that it takes a colour of its own.
    auto *series = new QStackedBarSeries;
    for (int i = 0; i < points.size(); ++i) {
        auto *set = new QBarSet(points.at(i).label);
        for (int j = 0; j < points.size(); ++j)
            *set << (i == j ? points.at(i).value : 0.0);
        series->append(set);
    }
    ChartHelper::colorPoints(series, cycle);
    chart->addSeries(series);
    auto *categories = new QBarCategoryAxis;
    categories->append(labels(points));
    attachAxes(chart, series, categories, points);
}

void pie(QChart *chart, const QList<ChartPoint> &points, int cycle, const QString &title)
{
    clear(chart, title);
    auto *series = new QPieSeries;
    for (const ChartPoint &p : points)
        series->append(p.label, std::abs(p.value));
    ChartHelper::colorPoints(series, cycle);
    chart->addSeries(series);
    chart->legend()->setVisible(true);
}

void line(QChart *chart, const QList<ChartPoint> &points, int color, const QString &title)
{
    clear(chart, title);
    auto *series = new QLineSeries;
    for (int i = 0; i < points.size(); ++i)
        series->append(i, points.at(i).value);
    series->setPointsVisible(true);
    ChartHelper::colorLine(series, color);
    chart->addSeries(series);
    auto *categories = new QCategoryAxis;
    categories->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    if (points.size() == 1) {
        // One point draws no line: it stands as a mark in the middle of
        // the plot, large enough to be seen, instead of on its edge.
        categories->setRange(-1, 1);
        series->setMarkerSize(std::max(series->markerSize(), LonePointSize));
    } else {
        categories->setRange(0, std::max<qsizetype>(1, points.size() - 1));
    }
    for (int i = 0; i < points.size(); ++i)
        categories->append(points.at(i).label, i);
    attachAxes(chart, series, categories, points);
}

void coloredLine(QChart *chart, const QList<ChartPoint> &points, int cycle, const QString &title)
{
    line(chart, points, 0, title);
    auto *series = qobject_cast<QXYSeries *>(chart->series().constFirst());
    series->setMarkerSize(LonePointSize); // large enough to show each point's colour
    ChartHelper::colorPoints(series, cycle);
}

void barValues(QChart *chart, const QList<ChartPoint> &points)
{
    const QList<QAbstractAxis *> axes = chart->axes();
    auto *series = new QBarSeries;
    auto *set = new QBarSet(QString());
    for (const ChartPoint &p : points)
        *set << p.value;
    set->setColor(Qt::transparent);
    set->setBorderColor(Qt::transparent);
    set->setLabelColor(Qt::black);
    series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    series->setLabelsFormat(QStringLiteral("@value"));
    chart->addSeries(series);
    for (QAbstractAxis *axis : axes)
        series->attachAxis(axis);
}

void valueAxisTitle(QChart *chart, const QString &title, const QString &unit)
{
    for (QAbstractAxis *axis : chart->axes(Qt::Vertical)) {
        axis->setTitleText(title);
        if (auto *values = qobject_cast<QCategoryAxis *>(axis); values && !unit.isEmpty()) {
            for (const QString &label : values->categoriesLabels())
                values->replaceLabel(label, label + unit);
        }
    }
}

QString axisText(double value)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QString text = english.toString(value, 'f', 3);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

} // namespace lcjxc::ReportChart

#pragma once

#include "app/reports/reportchart.h"

#include <QList>
#include <QWidget>

#include <functional>

class QChart;
class QChartView;
class QComboBox;
class QRadioButton;

namespace lcjxc {

// The chart panel of the business analysis's day and month pages: the
// radio buttons of the chart kind (bars at start, or a red line), the list
// "统计内容：" ("销售数量", "销售金额", "销售利润") and the chart. The bars
// take the first eleven palette colours in turn; the value axis is titled
// with the content charted. A redraw reads the points of the page's last
// query again; before any query the chart stays empty.
class AnalysisChart : public QWidget
{
    Q_OBJECT
public:
    struct Names
    {
        const char *bars;
        const char *line;
        const char *content;
        const char *chart;
    };
    // `barsCaption` "方柱图形" or "柱状图形"; `monthly` picks the fields
    // charted (BusinessAnalysis::chartField).
    AnalysisChart(const QString &title, const QString &barsCaption, bool monthly, const Names &names,
                  QWidget *parent = nullptr);

    // The points of the last query for a field, in the order they are drawn.
    using Points = std::function<QList<ChartPoint>(const QString &field)>;
    void setPoints(Points points);
    void redraw();

    QChart *chart() const;
    QComboBox *content() const { return m_content; }
    QRadioButton *barsButton() const { return m_bars; }
    QRadioButton *lineButton() const { return m_line; }

private:
    QString m_title;
    bool m_monthly = false;
    Points m_points;
    QRadioButton *m_bars = nullptr;
    QRadioButton *m_line = nullptr;
    QComboBox *m_content = nullptr;
    QChartView *m_view = nullptr;
};

} // namespace lcjxc

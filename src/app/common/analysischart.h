#pragma once

#include "app/common/reportchart.h"

#include <QList>
#include <QWidget>

#include <functional>

class QChart;
class QChartView;
class QComboBox;
class QRadioButton;

namespace lcjxc {

// The chart panel of the business analysis's day and month pages and of
// the finance hub's monthly charts: the radio buttons of the chart kind
// (bars at start, or a line), the list "统计内容：" ("销售数量", "销售金额",
// "销售利润") and the chart. The bars take the first eleven palette colours
// in turn and the line is red, unless setColours() says otherwise; the
// value axis is titled with the content charted; setValueMarks() writes
// each point's value over it on both kinds. Its points are dates or months,
// named every n-th under the bars too when they do not all fit
// (ReportChart::BarNames::Dates). A panel named without a
// content list asks its points with an empty field and titles the value
// axis with setValueTitle(). A redraw reads the points of the page's last
// query again; before any query the chart stays empty.
class AnalysisChart : public QWidget
{
    Q_OBJECT
public:
    struct Names
    {
        const char *bars;
        const char *line;
        const char *content; // null: no content list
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
    // The bars through the first `barCycle` palette colours (1: all red);
    // the line red (`lineCycle` 0) or its points through the first
    // `lineCycle` colours.
    void setColours(int barCycle, int lineCycle);
    // The value axis's title of a panel without a content list.
    void setValueTitle(const QString &title);
    void setValueMarks(ReportChart::Marks marks);

    QChart *chart() const;
    QComboBox *content() const { return m_content; }
    QRadioButton *barsButton() const { return m_bars; }
    QRadioButton *lineButton() const { return m_line; }

private:
    QString m_title;
    bool m_monthly = false;
    int m_barCycle = 11;
    int m_lineCycle = 0;
    QString m_valueTitle;
    ReportChart::Marks m_marks = ReportChart::Marks::Hidden;
    Points m_points;
    QRadioButton *m_bars = nullptr;
    QRadioButton *m_line = nullptr;
    QComboBox *m_content = nullptr;
    QChartView *m_view = nullptr;
};

} // namespace lcjxc

/*
 * A panel of two radio buttons, an optional content list and a chart view that redraws from a
 * stored points callback. setPoints stores the callback and draws; each later redraw calls it
 * again with the field picked from the content list, or an empty field without a list, so a change
 * of kind or content redraws from the latest query. Colours and marks are stored settings:
 * setValueMarks redraws at once, while setColours waits for the next redraw.
 */
#include "analysischart.h"

#include "app/common/busycursor.h"
#include "engine/reports/businessanalysis.h"

#include <QAbstractAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lcjxc {

AnalysisChart::AnalysisChart(const QString &title, const QString &barsCaption, bool monthly, const Names &names,
                             QWidget *parent)
    : QWidget(parent), m_title(title), m_monthly(monthly)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    m_bars = new QRadioButton(barsCaption, this);
    m_bars->setObjectName(QString::fromLatin1(names.bars));
    // Bars start checked; both buttons share this parent, so they are auto-exclusive and toggled
    // on m_bars fires for a switch either way.
    m_bars->setChecked(true);
    m_line = new QRadioButton(QStringLiteral("曲线图形"), this);
    m_line->setObjectName(QString::fromLatin1(names.line));
    row->addWidget(m_bars);
    row->addWidget(m_line);
    if (names.content) {
        m_content = new QComboBox(this);
        m_content->setObjectName(QString::fromLatin1(names.content));
        m_content->addItems({QStringLiteral("销售数量"), QStringLiteral("销售金额"), QStringLiteral("销售利润")});
        // Index 1, "销售金额", is the content shown first.
        m_content->setCurrentIndex(1);
        row->addSpacing(20);
        row->addWidget(new QLabel(QStringLiteral("统计内容："), this));
        row->addWidget(m_content);
    }
    row->addStretch(1);
    layout->addLayout(row);
    m_view = new QChartView(this);
    m_view->setObjectName(QString::fromLatin1(names.chart));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->chart()->setTitle(title);
    m_view->chart()->legend()->setVisible(false);
    layout->addWidget(m_view, 1);

    connect(m_bars, &QRadioButton::toggled, this, [this](bool) { redraw(); });
    if (m_content) {
        // A content change redraws under the hourglass; a switch of chart kind redraws without it.
        connect(m_content, &QComboBox::currentIndexChanged, this, [this] {
            BusyCursor busy;
            redraw();
        });
    }
}

QChart *AnalysisChart::chart() const { return m_view->chart(); }

void AnalysisChart::setPoints(Points points)
{
    m_points = std::move(points);
    redraw();
}

void AnalysisChart::redraw()
{
    QChart *c = chart();
    // Before setPoints, or with an empty callback, the chart is reset through ReportChart::clear
    // with its title.
    if (!m_points) {
        ReportChart::clear(c, m_title);
        return;
    }
    const QList<ChartPoint> points =
        m_points(m_content ? BusinessAnalysis::chartField(m_monthly, m_content->currentText()) : QString());
    // Bars always use m_barCycle; the line uses per-point colours only when m_lineCycle is
    // positive, otherwise a single-colour line.
    if (m_bars->isChecked())
        ReportChart::bars(c, points, m_barCycle, m_title, m_marks, ReportChart::BarNames::Dates);
    else if (m_lineCycle > 0)
        ReportChart::coloredLine(c, points, m_lineCycle, m_title, m_marks);
    else
        ReportChart::line(c, points, 0, m_title, m_marks);
    // The vertical axes are titled after drawing, with the content text or, without a list,
    // m_valueTitle.
    for (QAbstractAxis *axis : c->axes(Qt::Vertical))
        axis->setTitleText(m_content ? m_content->currentText() : m_valueTitle);
}

void AnalysisChart::setColours(int barCycle, int lineCycle)
{
    m_barCycle = barCycle;
    m_lineCycle = lineCycle;
}

void AnalysisChart::setValueMarks(ReportChart::Marks marks)
{
    m_marks = marks;
    redraw();
}

void AnalysisChart::setValueTitle(const QString &title)
{
    m_valueTitle = title;
    // Titles the present axes at once without redrawing; m_valueTitle keeps the title for later
    // redraws.
    for (QAbstractAxis *axis : chart()->axes(Qt::Vertical))
        axis->setTitleText(title);
}

} // namespace lcjxc

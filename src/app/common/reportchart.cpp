#include "reportchart.h"

#include "app/common/charthelper.h"
#include "app/common/querymodel.h"

#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGraphicsObject>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPen>
#include <QPieSeries>
#include <QStackedBarSeries>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace lcjxc::ReportChart {

namespace {

// Marks of a line that must be seen on their own.
constexpr qreal LonePointSize = 9;
constexpr int LineWidth = 2;
// What a name of the bottom axis needs beyond its text: the margins of the
// label's text box and the axis's padding on either side, with a little to
// spare.
constexpr qreal LabelRoom = 12;
// An upright name may take at most this share of the chart's height.
constexpr qreal UprightShare = 1.0 / 3;
// Between a value mark and the end of its bar or its point.
constexpr qreal MarkGap = 3;
// How far a line's mark may be moved from its point, in half its height,
// to stand clear of the line.
constexpr int MarkDistances = 6;
// Between the names of neighbouring bars, and between the plot and the
// names under it.
constexpr qreal NameGap = 4;
// A bar's name wraps onto at most this many lines.
constexpr int NameLines = 3;
// The smallest pixel size a bar's name is set in when the bars stand too
// close for names upright in the axis's own font.
constexpr int SmallestNamePixels = 7;
// The sine and cosine of a slanted name's 45 degrees.
constexpr qreal Slant = std::numbers::sqrt2 / 2;

enum class Shape { Bars, Line };

// How the names of the bottom axis are written: across or upright (angle),
// every `step`-th of them, over a range reaching `pad` points beyond the
// first and the last point.
struct Fit
{
    qreal angle = 0;
    int step = 1;
    qreal pad = 0.5;
    bool operator==(const Fit &) const = default;
};

// The points whose names are written when every `step`-th is: the first,
// every step-th after it and the last, no two closer than `step`; only the
// first when the step spans them all.
QList<int> shownIndices(int count, int step)
{
    if (count <= 0)
        return {};
    if (step >= count)
        return {0};
    QList<int> shown;
    for (int i = 0; i <= count - 1 - step; i += step)
        shown.append(i);
    shown.append(count - 1);
    return shown;
}

// The padding, in points, that leaves half a name of `room` pixels between
// the first and the last point and the plot's edges; at least half a point.
qreal edgePad(qreal width, int count, qreal room)
{
    if (width <= room)
        return 0.5;
    return std::max(0.5, room / 2 * (count - 1) / (width - room));
}

// Whether names of `room` pixels fit when every `step`-th is written: the
// axis gives each written name an equal share of its width, and neighbours
// stand `step` points apart.
bool fits(qreal width, int count, qreal room, int step, qreal pad)
{
    const qreal point = width / (count - 1 + 2 * pad);
    const auto shown = shownIndices(count, step).size();
    return std::min(step, count) * point >= room && width / qreal(shown + 1) >= room;
}

Fit chooseFit(qreal width, qreal height, int count, qreal across, qreal upright, qreal tall)
{
    const qreal pad = edgePad(width, count, across);
    if (fits(width, count, across, 1, pad))
        return {0, 1, pad};
    const qreal uprightPad = edgePad(width, count, upright);
    if (tall <= height * UprightShare && fits(width, count, upright, 1, uprightPad))
        return {-90, 1, uprightPad};
    int step = 2;
    while (step < count && !fits(width, count, across, step, pad))
        ++step;
    return {0, step, pad};
}

// A bar's name as drawn under its bar: its lines, broken at '\n', each
// centred on the others.
class BarName : public QGraphicsSimpleTextItem
{
public:
    using QGraphicsSimpleTextItem::QGraphicsSimpleTextItem;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const QStringList lines = text().split(u'\n');
        const QRectF box = boundingRect();
        const qreal step = box.height() / lines.size();
        painter->setFont(font());
        painter->setPen(brush().color());
        for (int i = 0; i < lines.size(); ++i)
            painter->drawText(QRectF(box.left(), box.top() + i * step, box.width(), step), Qt::AlignCenter,
                              lines.at(i).trimmed());
    }
};

// A name broken into lines no wider than `width` where a line may break:
// between any two Chinese characters, at a space between words. Each line
// keeps the space it broke at, so that the lines joined give the name
// again. None when a word (a number, "2004-10", or a Latin word) is wider:
// broken inside, it would read as another.
QStringList wrapped(const QString &name, const QFont &font, qreal width)
{
    QTextLayout layout(name, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    bool fits = true;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        fits = fits && line.naturalTextWidth() <= width;
        lines.append(name.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    return fits ? lines : QStringList{};
}

// Whether a segment of a line crosses a box or runs inside it.
bool crosses(const QLineF &segment, const QRectF &box)
{
    if (box.contains(segment.p1()) || box.contains(segment.p2()))
        return true;
    const QLineF edges[] = {{box.topLeft(), box.topRight()},
                            {box.topRight(), box.bottomRight()},
                            {box.bottomRight(), box.bottomLeft()},
                            {box.bottomLeft(), box.topLeft()}};
    return std::any_of(std::begin(edges), std::end(edges),
                       [&](const QLineF &edge) { return segment.intersects(edge) == QLineF::BoundedIntersection; });
}

// Where a line's value mark may stand beside its point: over or under it,
// centred or to one side.
struct Place
{
    int vertical;   // -1 over the point, 1 under it
    int horizontal; // -1 to the left, 0 centred, 1 to the right
};

// The places for a line's mark in the order they are tried: over a peak,
// under a valley, and on a slope on the steeper segment's side of the
// point, away from that segment; then the others.
QList<Place> placesFor(const QPointF &point, const std::optional<QPointF> &before, const std::optional<QPointF> &after)
{
    // How far the line rises into the point and falls after it, in pixels
    // (the chart's y grows downwards).
    const qreal rise = before ? before->y() - point.y() : 0;
    const qreal fall = after ? after->y() - point.y() : 0;
    const bool peak = rise >= 0 && fall >= 0;
    const bool valley = rise <= 0 && fall <= 0 && !peak;
    // Segments as steep to half a pixel count as the one before: a straight
    // slope keeps its marks on one side.
    const bool steeperAfter = std::abs(fall) > std::abs(rise) + 0.5;
    // Away from the steeper segment: to the left of a segment on the right.
    const int away = steeperAfter ? -1 : 1;
    int vertical = -1;
    if (valley)
        vertical = 1;
    else if (!peak) // a slope: over the point when its steeper segment runs up from it
        vertical = (steeperAfter ? fall < 0 : rise < 0) ? -1 : 1;
    if (peak || valley)
        return {{vertical, 0}, {vertical, away}, {vertical, -away}, {-vertical, 0}, {-vertical, away}, {-vertical, -away}};
    return {{vertical, 0}, {vertical, away}, {-vertical, -away}, {-vertical, 0}, {vertical, -away}, {-vertical, away}};
}

// What a report chart keeps beside its one series: the points' names along
// the bottom, fitted to the plot's width, and the value marks over the
// points, both set again whenever the plot changes. A child of the chart,
// gone with it or with the next fill.
class ChartLabels : public QGraphicsObject
{
public:
    ChartLabels(QChart *chart, QAbstractSeries *series, QCategoryAxis *categories, const QList<ChartPoint> &points,
                Shape shape, Marks marks, BarNames names, QFont font)
        : QGraphicsObject(chart), m_chart(chart), m_series(series), m_categories(categories), m_shape(shape),
          m_margins(chart->margins())
    {
        setZValue(1000); // over the series
        const bool eachBar = shape == Shape::Bars && names == BarNames::EachBar;
        for (const ChartPoint &p : points) {
            if (eachBar) {
                auto *name = new BarName(this);
                name->setFont(categories->labelsFont());
                name->setBrush(categories->labelsBrush());
                m_labels.append(p.label);
                m_barNames.append(name);
            } else {
                // The axis keeps one category per name: a name met again is
                // told apart by invisible spaces.
                QString name = p.label;
                while (m_names.contains(name))
                    name += QChar(0x200B);
                m_names.append(name);
            }
            m_values.append(p.value);
            if (marks == Marks::Values) {
                auto *mark = new QGraphicsSimpleTextItem(axisText(p.value), this);
                mark->setFont(font);
                mark->setBrush(QColor(Qt::black));
                m_marks.append(mark);
            }
        }
        if (eachBar && !points.isEmpty()) {
            // The bars stand in equal slots, named by the names drawn here.
            categories->setLabelsVisible(false);
            categories->setRange(-0.5, points.size() - 0.5);
        }
        QObject::connect(chart, &QChart::plotAreaChanged, this, [this] { fit(); });
        apply(Fit{});
        fit();
    }

    QRectF boundingRect() const override { return {}; }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}

    const QList<QGraphicsSimpleTextItem *> &marks() const { return m_marks; }
    QList<QGraphicsSimpleTextItem *> barNames() const { return {m_barNames.begin(), m_barNames.end()}; }
    // The chart's margins before the bars' names took their room.
    QMargins margins() const { return m_margins; }

private:
    void fit()
    {
        const QRectF plot = m_chart->plotArea();
        if (plot.width() <= 0 || plot.height() <= 0)
            return;
        if (!m_barNames.isEmpty())
            fitBarNames(plot);
        if (!m_names.isEmpty()) {
            const QFontMetricsF metrics(m_categories->labelsFont());
            qreal widest = 0;
            for (const QString &name : m_names)
                widest = std::max(widest, metrics.horizontalAdvance(name));
            const Fit f = chooseFit(plot.width(), m_chart->size().height(), int(m_names.size()),
                                    widest + LabelRoom, metrics.height() + LabelRoom, widest + LabelRoom);
            if (f != m_fit)
                apply(f);
        }
        if (m_shape == Shape::Line)
            placeLineMarks(plot);
        else
            placeBarMarks(plot);
    }

    void apply(const Fit &f)
    {
        if (m_names.isEmpty())
            return;
        m_fit = f;
        for (const QString &label : m_categories->categoriesLabels())
            m_categories->remove(label);
        const int count = int(m_names.size());
        m_categories->setRange(-f.pad, count - 1 + f.pad);
        m_categories->setStartValue(-f.pad);
        for (const int i : shownIndices(count, f.step))
            m_categories->append(m_names.at(i), i);
        m_categories->setLabelsAngle(int(f.angle));
    }

    // Every bar's name under it, all set one way: across, on one line or
    // wrapped onto a few; else slanted, or upright where the bars stand
    // closer than a slanted line needs (in a smaller font where even an
    // upright line does not fit, every n-th name only below the smallest).
    // A name longer than the room under the plot (a third of the chart's
    // height) or than the chart reaches to the left of its bar is shortened
    // with "…", the whole name then its tooltip. The room the names take is
    // kept under the plot through the chart's bottom margin.
    void fitBarNames(const QRectF &plot)
    {
        const int count = int(m_barNames.size());
        const qreal slot = plot.width() / count;
        const qreal room = m_chart->size().height() * UprightShare;
        QFont font = m_categories->labelsFont();
        QFontMetricsF metrics(font);
        QList<QStringList> lines;
        for (const QString &name : m_labels) {
            QStringList l = metrics.horizontalAdvance(name) <= slot - NameGap ? QStringList{name}
                                                                               : wrapped(name, font, slot - NameGap);
            if (l.isEmpty() || l.size() > NameLines || l.size() * metrics.height() + NameGap > room) {
                lines.clear();
                break;
            }
            lines.append(l);
        }
        qreal angle = 0;
        int step = 1;
        if (lines.isEmpty()) {
            angle = slot * Slant >= metrics.height() + NameGap ? -45 : -90;
            if (slot < metrics.height() + NameGap) {
                const qreal scale = (slot - NameGap) / metrics.height();
                font.setPixelSize(std::max(SmallestNamePixels, int(QFontInfo(font).pixelSize() * scale)));
                metrics = QFontMetricsF(font);
                step = int(std::ceil((metrics.height() + NameGap) / slot));
            }
            const qreal sine = angle == -45 ? Slant : 1, cosine = angle == -45 ? Slant : 0;
            for (int i = 0; i < count; ++i) {
                qreal longest = (room - NameGap - metrics.height() * cosine) / sine;
                if (cosine > 0)
                    longest = std::min(longest, (centre(i) - NameGap - metrics.height() * sine / 2) / cosine);
                const QString &name = m_labels.at(i);
                QString shown = metrics.horizontalAdvance(name) <= longest
                                    ? name
                                    : metrics.elidedText(name, Qt::ElideRight, longest);
                lines.append({shown.isEmpty() ? QString(QChar(0x2026)) : shown});
            }
        }
        QTransform turn;
        turn.rotate(angle);
        qreal deepest = 0;
        for (int i = 0; i < count; ++i) {
            BarName *item = m_barNames.at(i);
            const QString text = lines.at(i).join(u'\n');
            item->setFont(font);
            item->setText(text);
            item->setToolTip(QString(text).remove(u'\n') == m_labels.at(i) ? QString() : m_labels.at(i));
            item->setVisible(i % step == 0);
            item->setRotation(angle);
            // The name's top centre, or a turned name's end, under the bar.
            const QRectF box = item->boundingRect();
            const QRectF turned = turn.mapRect(box);
            const QPointF end = turn.map(angle == 0 ? QPointF(box.center().x(), box.top())
                                                    : QPointF(box.right(), box.center().y()));
            item->setPos(centre(i) - end.x(), plot.bottom() + NameGap - turned.top());
            deepest = std::max(deepest, turned.height());
        }
        QMargins margins = m_margins;
        margins.setBottom(m_margins.bottom() + int(std::ceil(NameGap + deepest)));
        if (m_chart->margins() != margins)
            m_chart->setMargins(margins); // the plot changes again, and the names are fitted to it
    }

    qreal centre(int i) const { return m_chart->mapToPosition(QPointF(i, 0), m_series).x(); }

    // Each mark centred over its bar, or under a bar below the axis, kept
    // inside the plot.
    void placeBarMarks(const QRectF &plot)
    {
        for (int i = 0; i < m_marks.size(); ++i) {
            QGraphicsSimpleTextItem *mark = m_marks.at(i);
            const QRectF box = mark->boundingRect();
            const QPointF at = m_chart->mapToPosition(QPointF(i, m_values.at(i)), m_series);
            const qreal y = m_values.at(i) < 0 ? at.y() + MarkGap : at.y() - MarkGap - box.height();
            mark->setPos(inside(plot, QRectF(QPointF(at.x() - box.width() / 2, y), box.size())).topLeft());
        }
    }

    // Each mark beside its point where the line does not cross it, tried in
    // the order of placesFor(), kept inside the plot; where every place is
    // crossed, the first.
    void placeLineMarks(const QRectF &plot)
    {
        auto *xy = static_cast<QXYSeries *>(m_series);
        const qreal pen = xy->pen().widthF() / 2;
        const qreal marker = xy->pointsVisible() ? xy->markerSize() / 2 : 0;
        const qreal gap = MarkGap + std::max(pen, marker);
        QList<QPointF> at;
        for (int i = 0; i < m_values.size(); ++i)
            at.append(m_chart->mapToPosition(QPointF(i, m_values.at(i)), m_series));
        for (int i = 0; i < m_marks.size(); ++i) {
            QGraphicsSimpleTextItem *mark = m_marks.at(i);
            const QSizeF size = mark->boundingRect().size();
            const QPointF p = at.at(i);
            const std::optional<QPointF> before = i > 0 ? std::optional(at.at(i - 1)) : std::nullopt;
            const std::optional<QPointF> after = i + 1 < at.size() ? std::optional(at.at(i + 1)) : std::nullopt;
            const auto boxAt = [&](const Place &place, qreal further) {
                const qreal x = place.horizontal == 0 ? p.x() - size.width() / 2
                                : place.horizontal < 0 ? p.x() - gap - size.width()
                                                       : p.x() + gap;
                const qreal y = place.vertical < 0 ? p.y() - gap - further - size.height() : p.y() + gap + further;
                return inside(plot, QRectF(QPointF(x, y), size));
            };
            const auto crossed = [&](const QRectF &box) {
                const QRectF wide = box.adjusted(-pen, -pen, pen, pen);
                if (marker > 0 && wide.intersects(QRectF(p.x() - marker, p.y() - marker, 2 * marker, 2 * marker)))
                    return true;
                return (before && crosses(QLineF(*before, p), wide)) || (after && crosses(QLineF(p, *after), wide));
            };
            const QList<Place> places = placesFor(p, before, after);
            std::optional<QRectF> chosen;
            // Next to the point, else further from it by half a mark's
            // height at a time, as where the plot's edge leaves no room
            // beside a steep segment.
            for (int further = 0; further <= MarkDistances && !chosen; ++further) {
                for (const Place &place : places) {
                    const QRectF box = boxAt(place, further * size.height() / 2);
                    if (!crossed(box)) {
                        chosen = box;
                        break;
                    }
                }
            }
            mark->setPos(chosen.value_or(boxAt(places.first(), 0)).topLeft());
        }
    }

    // A box moved inside the plot, as far as it fits.
    static QRectF inside(const QRectF &plot, QRectF box)
    {
        box.moveLeft(std::clamp(box.left(), plot.left(), std::max(plot.left(), plot.right() - box.width())));
        box.moveTop(std::clamp(box.top(), plot.top(), std::max(plot.top(), plot.bottom() - box.height())));
        return box;
    }

    QChart *m_chart;
    QAbstractSeries *m_series;
    QCategoryAxis *m_categories;
    Shape m_shape;
    QMargins m_margins;
    QStringList m_names;  // on the axis
    QStringList m_labels; // each bar's own, drawn by m_barNames
    QList<BarName *> m_barNames;
    QList<double> m_values;
    QList<QGraphicsSimpleTextItem *> m_marks;
    std::optional<Fit> m_fit;
};

ChartLabels *labelsOf(const QChart *chart)
{
    for (QGraphicsItem *item : chart->childItems()) {
        if (auto *labels = dynamic_cast<ChartLabels *>(item))
            return labels;
    }
    return nullptr;
}

// A value axis from 0 (or the smallest value below it) to the largest
// value, with about five labelled steps written as "#,##0.###". With value
// marks the axis reaches at least half a step beyond the largest value (and
// below the smallest under 0), leaving the marks their room inside the plot.
QCategoryAxis *valueAxis(const QList<ChartPoint> &points, bool marks)
{
    double low = 0, high = 0;
    for (const ChartPoint &p : points) {
        low = std::min(low, p.value);
        high = std::max(high, p.value);
    }
    const double smallest = low, largest = high;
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
    if (marks) {
        if (high - largest < step / 2)
            high += step;
        if (smallest < 0 && smallest - low < step / 2)
            low -= step;
    }
    auto *axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setMin(low);
    axis->setMax(high);
    axis->setStartValue(low);
    for (double v = low; v <= high + step / 2; v += step)
        axis->append(axisText(v), v);
    return axis;
}

// The chart's series over the points' names along the bottom and the value
// axis on the left; no legend.
void attach(QChart *chart, QAbstractSeries *series, const QList<ChartPoint> &points, Shape shape, Marks marks,
            BarNames names = BarNames::Dates)
{
    auto *categories = new QCategoryAxis;
    categories->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Lines through the middle of the bars would cross them.
    categories->setGridLineVisible(shape == Shape::Line);
    categories->setRange(0, 1);
    chart->addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);
    QCategoryAxis *values = valueAxis(points, marks == Marks::Values);
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);
    chart->legend()->setVisible(false);
    new ChartLabels(chart, series, categories, points, shape, marks, names, values->labelsFont());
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

void clear(QChart *chart, const QString &title)
{
    if (ChartLabels *labels = labelsOf(chart)) {
        chart->setMargins(labels->margins());
        delete labels;
    }
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes()) {
        chart->removeAxis(axis);
        axis->deleteLater(); // after the chart's own item drawing it
    }
    chart->setTitle(title);
}

void bars(QChart *chart, const QList<ChartPoint> &points, int cycle, const QString &title, Marks marks,
          BarNames names)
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
    attach(chart, series, points, Shape::Bars, marks, names);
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

void line(QChart *chart, const QList<ChartPoint> &points, int color, const QString &title, Marks marks)
{
    clear(chart, title);
    auto *series = new QLineSeries;
    for (int i = 0; i < points.size(); ++i)
        series->append(i, points.at(i).value);
    ChartHelper::colorLine(series, color);
    QPen pen = series->pen();
    pen.setWidth(LineWidth);
    series->setPen(pen);
    // One point draws no line: it stands as a marker, large enough to be
    // seen, in the middle of the plot.
    series->setPointsVisible(points.size() == 1);
    if (points.size() == 1)
        series->setMarkerSize(std::max(series->markerSize(), LonePointSize));
    chart->addSeries(series);
    attach(chart, series, points, Shape::Line, marks);
}

void coloredLine(QChart *chart, const QList<ChartPoint> &points, int cycle, const QString &title, Marks marks)
{
    line(chart, points, 0, title, marks);
    auto *series = qobject_cast<QXYSeries *>(chart->series().constFirst());
    series->setPointsVisible(true);
    series->setMarkerSize(LonePointSize); // large enough to show each point's colour
    ChartHelper::colorPoints(series, cycle);
}

QList<QGraphicsSimpleTextItem *> valueMarks(const QChart *chart)
{
    const ChartLabels *labels = labelsOf(chart);
    return labels ? labels->marks() : QList<QGraphicsSimpleTextItem *>{};
}

QList<QGraphicsSimpleTextItem *> barNames(const QChart *chart)
{
    const ChartLabels *labels = labelsOf(chart);
    return labels ? labels->barNames() : QList<QGraphicsSimpleTextItem *>{};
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

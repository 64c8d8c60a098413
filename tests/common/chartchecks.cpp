/*
 * Checks that the texts a QChart draws read whole and sit where they belong, for tests of report
 * charts. An internal breadth-first walk gathers every visible text item under the chart, in chart
 * coordinates; bottomNames and textsNotWhole work from that list. The value marks come from
 * ReportChart::valueMarks (markTexts, textsNotWhole, marksCrossedByTheLine), and the bar names
 * from ReportChart::barNames (barNameFaults). Every check compares positions, so it only means
 * something once the chart has been laid out; each returns texts or faults, with an empty list
 * when nothing is wrong.
 */
#include "chartchecks.h"

#include "app/common/reportchart.h"

#include <QChart>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QLineF>
#include <QPolygonF>
#include <QRegularExpression>
#include <QXYSeries>

#include <algorithm>
#include <cmath>

namespace lcjxc::test {

namespace {

// A text as it reads, the rect it takes in chart coordinates, and its tooltip, which textsNotWhole
// compares against a shortened text.
struct ShownText
{
    QString text;
    QRectF rect;
    QString toolTip;
};

// The single-character ellipsis U+2026, as opposed to three dots, which textsNotWhole also treats
// as shortening.
constexpr QChar Ellipsis(0x2026);

// Every text item the chart shows, with the rect it takes in the chart: a
// text on several lines as one.
QList<ShownText> shownTexts(const QChart *chart)
{
    QList<ShownText> texts;
    QList<QGraphicsItem *> items = chart->childItems();
    // Breadth-first: each item's children are queued before its visibility is checked, so items
    // under a hidden parent are still visited when they are visible themselves.
    while (!items.isEmpty()) {
        QGraphicsItem *item = items.takeFirst();
        items.append(item->childItems());
        if (!item->isVisible())
            continue;
        QString text;
        if (auto *rich = dynamic_cast<QGraphicsTextItem *>(item))
            text = rich->toPlainText();
        else if (auto *plain = dynamic_cast<QGraphicsSimpleTextItem *>(item))
            text = plain->text();
        // Zero-width spaces and line breaks are removed so that a wrapped text compares as one
        // string: "仓库\n地址" reads "仓库地址".
        text.remove(QChar(0x200B));
        text.remove(u'\n');
        if (!text.isEmpty())
            texts.append({text, chart->mapRectFromScene(item->sceneBoundingRect()), item->toolTip()});
    }
    return texts;
}

} // namespace

QStringList markTexts(const QChart *chart)
{
    QStringList texts;
    for (const QGraphicsSimpleTextItem *mark : ReportChart::valueMarks(chart))
        texts << mark->text();
    return texts;
}

QStringList bottomNames(const QChart *chart)
{
    const qreal bottom = chart->plotArea().bottom();
    QList<std::pair<QString, QRectF>> names;
    for (const ShownText &t : shownTexts(chart)) {
        // A text counts as a bottom name when its top lies at or below the plot's bottom, with one
        // pixel of slack.
        if (t.rect.top() >= bottom - 1)
            names.append({t.text, t.rect});
    }
    // Ordered by left edge, so the names come out left to right however the scene holds them.
    std::sort(names.begin(), names.end(), [](const auto &a, const auto &b) { return a.second.x() < b.second.x(); });
    QStringList out;
    for (const auto &n : names)
        out << n.first;
    return out;
}

QStringList textsNotWhole(const QChart *chart)
{
    static const QRegularExpression exponent(QStringLiteral("\\d[eE][+-]?\\d"));
    // Half a pixel of slack on each side, so a text exactly on the edge still counts as inside.
    const QRectF inside = chart->rect().adjusted(-0.5, -0.5, 0.5, 0.5);
    const QRectF plot = chart->plotArea().adjusted(-0.5, -0.5, 0.5, 0.5);
    QStringList faults;
    for (const auto &[text, rect, toolTip] : shownTexts(chart)) {
        const bool shortened = text.contains(QLatin1String("...")) || text.contains(Ellipsis);
        // A shortened text passes only if it ends in the ellipsis and its tooltip starts with the
        // text before it and is at least as long. So "仓库地…" with the tooltip "仓库地址" passes, and
        // any text with three dots fails.
        if (shortened && !(text.endsWith(Ellipsis) && toolTip.startsWith(text.chopped(1)) && toolTip.size() >= text.size()))
            faults << text + QStringLiteral(": shortened");
        if (text.contains(exponent))
            faults << text + QStringLiteral(": exponent form");
        if (!inside.contains(rect))
            faults << text + QStringLiteral(": out of the chart");
    }
    // Value marks must stay inside the plot area, not merely inside the chart.
    for (const QGraphicsSimpleTextItem *mark : ReportChart::valueMarks(chart)) {
        if (!plot.contains(chart->mapRectFromScene(mark->sceneBoundingRect())))
            faults << mark->text() + QStringLiteral(": mark out of the plot");
    }
    return faults;
}

QStringList barNameFaults(QChart *chart, const QStringList &names)
{
    const QList<QGraphicsSimpleTextItem *> items = ReportChart::barNames(chart);
    // A count mismatch, or a chart without series, gives a single fault and stops there.
    if (items.size() != names.size() || chart->series().isEmpty())
        return {QStringLiteral("%1 names for %2 bars").arg(items.size()).arg(names.size())};
    QAbstractSeries *series = chart->series().first();
    const QRectF plot = chart->plotArea();
    const QRectF inside = chart->rect().adjusted(-0.5, -0.5, 0.5, 0.5);
    // Each bar gets an equal share of the plot width: 400 px over 4 bars gives 100 px slots.
    const qreal slot = plot.width() / names.size();
    QStringList faults;
    QList<QPolygonF> outlines;
    for (int i = 0; i < names.size(); ++i) {
        const QGraphicsSimpleTextItem *item = items.at(i);
        const QString &name = names.at(i);
        const QString drawn = QString(item->text()).remove(u'\n');
        if (!item->isVisible())
            faults << name + QStringLiteral(": not shown");
        // A drawn name passes when it is the name itself, or at least one character of the name's
        // start followed by the ellipsis.
        if (drawn != name && !(drawn.endsWith(Ellipsis) && drawn.size() > 1 && name.startsWith(drawn.chopped(1))))
            faults << name + QStringLiteral(": drawn as ") + drawn;
        if (drawn != name && item->toolTip() != name)
            faults << name + QStringLiteral(": shortened, its tooltip ") + item->toolTip();
        if (drawn == name && !item->toolTip().isEmpty() && item->toolTip() != name)
            faults << name + QStringLiteral(": tooltip ") + item->toolTip();

        // The item's rect is mapped through its transform, so a turned name yields a tilted
        // quadrilateral, not its axis-aligned box.
        const QPolygonF outline = chart->mapFromScene(item->mapToScene(item->boundingRect()));
        const QRectF bounds = outline.boundingRect();
        if (bounds.top() < plot.bottom())
            faults << name + QStringLiteral(": not under the plot");
        if (!inside.contains(bounds))
            faults << name + QStringLiteral(": out of the chart");
        // The name's top: its top edge, or the topmost corner of a turned name.
        qreal topX = 0;
        int corners = 0;
        for (const QPointF &corner : outline) {
            if (corner.y() <= bounds.top() + 0.5) {
                topX += corner.x();
                ++corners;
            }
        }
        // The bar's centre x is the position of category i at value 0 in the first series.
        const qreal bar = chart->mapToPosition(QPointF(i, 0), series).x();
        // The tolerance is a quarter of a slot: with 100 px slots, the name's top must be within
        // 25 px of the bar's centre.
        if (std::abs(topX / corners - bar) > slot / 4)
            faults << name + QStringLiteral(": not under its bar");
        // The bar's centre must be within half a pixel of its slot's middle: bar 1 with 100 px
        // slots sits at plot left + 150.
        if (std::abs(bar - (plot.left() + (i + 0.5) * slot)) > 0.5)
            faults << name + QStringLiteral(": its bar out of its slot");
        // Each name is tested against every earlier one, so an overlapping pair is reported once,
        // under the later name.
        for (int j = 0; j < outlines.size(); ++j) {
            if (outlines.at(j).intersects(outline))
                faults << name + QStringLiteral(" overlaps ") + names.at(j);
        }
        outlines.append(outline);
    }
    return faults;
}

QStringList marksCrossedByTheLine(QChart *chart)
{
    // Only a first series that is an XY series is checked; otherwise the result is empty.
    auto *line = qobject_cast<QXYSeries *>(chart->series().value(0));
    if (!line)
        return {};
    const QList<QGraphicsSimpleTextItem *> marks = ReportChart::valueMarks(chart);
    const QList<QPointF> points = line->points();
    QStringList crossed;
    // Mark i belongs to point i; any marks or points beyond the shorter list are ignored.
    for (int i = 0; i < marks.size() && i < points.size(); ++i) {
        const QRectF box = chart->mapRectFromScene(marks.at(i)->sceneBoundingRect());
        const QPointF at = chart->mapToPosition(points.at(i), line);
        for (const int j : {i - 1, i + 1}) {
            if (j < 0 || j >= points.size())
                continue;
            // Walked in half pixels from the point to its neighbour.
            const QLineF segment(at, chart->mapToPosition(points.at(j), line));
            // Two samples per pixel, with at least one step: a 10 px segment gives 20 steps, 21
            // points counting both ends.
            const int steps = std::max(1, int(std::ceil(segment.length() * 2)));
            for (int k = 0; k <= steps; ++k) {
                if (box.contains(segment.pointAt(qreal(k) / steps))) {
                    crossed << marks.at(i)->text();
                    // The break leaves only the sampling loop, so a mark crossed by both of its
                    // neighbouring segments is listed twice.
                    break;
                }
            }
        }
    }
    return crossed;
}

} // namespace lcjxc::test

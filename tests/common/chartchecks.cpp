#include "chartchecks.h"

#include "app/common/reportchart.h"

#include <QChart>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QRegularExpression>

#include <algorithm>

namespace lcjxc::test {

namespace {

// Every text item the chart shows, with the rect it takes in the chart.
QList<std::pair<QString, QRectF>> shownTexts(const QChart *chart)
{
    QList<std::pair<QString, QRectF>> texts;
    QList<QGraphicsItem *> items = chart->childItems();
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
        text.remove(QChar(0x200B));
        if (!text.isEmpty())
            texts.append({text, chart->mapRectFromScene(item->sceneBoundingRect())});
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
    for (const auto &[text, rect] : shownTexts(chart)) {
        if (rect.top() >= bottom - 1)
            names.append({text, rect});
    }
    std::sort(names.begin(), names.end(), [](const auto &a, const auto &b) { return a.second.x() < b.second.x(); });
    QStringList out;
    for (const auto &n : names)
        out << n.first;
    return out;
}

QStringList textsNotWhole(const QChart *chart)
{
    static const QRegularExpression exponent(QStringLiteral("\\d[eE][+-]?\\d"));
    const QRectF inside = chart->rect().adjusted(-0.5, -0.5, 0.5, 0.5);
    const QRectF plot = chart->plotArea().adjusted(-0.5, -0.5, 0.5, 0.5);
    QStringList faults;
    for (const auto &[text, rect] : shownTexts(chart)) {
        if (text.contains(QLatin1String("...")) || text.contains(QChar(0x2026)))
            faults << text + QStringLiteral(": shortened");
        if (text.contains(exponent))
            faults << text + QStringLiteral(": exponent form");
        if (!inside.contains(rect))
            faults << text + QStringLiteral(": out of the chart");
    }
    for (const QGraphicsSimpleTextItem *mark : ReportChart::valueMarks(chart)) {
        if (!plot.contains(chart->mapRectFromScene(mark->sceneBoundingRect())))
            faults << mark->text() + QStringLiteral(": mark out of the plot");
    }
    return faults;
}

} // namespace lcjxc::test

/*
 * Reads a PDF's text through the external pdftotext tool. pdfText gives the page text laid out as
 * on paper; pdfWords gives each word with its page and bounding box, parsed from the -bbox output.
 * cellsUnderHeadings works on pdfWords' result: it groups the words into lines and finds a line
 * holding every requested heading. It derives column borders from the headings' middles, then
 * checks that the first row holding the first value has each value inside its heading's column. An
 * empty result means success; otherwise the message ends with every line of the document.
 */
#include "pdftext.h"

#include <QProcess>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace lcjxc::test {

QString pdfText(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // The wait lasts up to 60 s. A timeout or a non-zero exit returns a marker text carrying the
    // tool's error output, so a text comparison fails and shows the reason.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: %1>").arg(QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

QList<PdfWord> pdfWords(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    // A failure gives an empty list, the same as a PDF with no words.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    QList<PdfWord> words;
    QXmlStreamReader xml(process.readAllStandardOutput());
    // page starts at −1 and each page element raises it, so words on the first page get page 0.
    int page = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            const QXmlStreamAttributes a = xml.attributes();
            PdfWord w;
            w.page = page;
            w.xMin = a.value(QLatin1String("xMin")).toDouble();
            w.yMin = a.value(QLatin1String("yMin")).toDouble();
            w.xMax = a.value(QLatin1String("xMax")).toDouble();
            w.yMax = a.value(QLatin1String("yMax")).toDouble();
            // readElementText reads the word's text up to its closing tag.
            w.text = xml.readElementText();
            words.append(w);
        }
    }
    return words;
}

namespace {

using Line = QList<PdfWord>;

// The words grouped into lines (same page, middles within 3 points), each
// from left to right, the lines from top to bottom.
QList<Line> linesOf(const QList<PdfWord> &words)
{
    QList<Line> lines;
    for (const PdfWord &w : words) {
        auto it = std::find_if(lines.begin(), lines.end(), [&w](const Line &l) {
            // A word is compared only with the first word of each existing line and joins the
            // first line whose middle lies within 3 points of its own.
            return l.first().page == w.page && std::abs(l.first().yMid() - w.yMid()) < 3;
        });
        if (it == lines.end())
            lines.append(Line{w});
        else
            it->append(w);
    }
    // Words are sorted by left edge within a line, then lines by page and then by vertical middle.
    for (Line &l : lines)
        std::sort(l.begin(), l.end(), [](const PdfWord &a, const PdfWord &b) { return a.xMin < b.xMin; });
    std::sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) {
        return a.first().page != b.first().page ? a.first().page < b.first().page
                                                : a.first().yMid() < b.first().yMid();
    });
    return lines;
}

QString textOf(const Line &line)
{
    QStringList texts;
    for (const PdfWord &w : line)
        texts << w.text;
    return texts.join(u' ');
}

const PdfWord *wordOf(const Line &line, const QString &text)
{
    for (const PdfWord &w : line) {
        if (w.text == text)
            return &w;
    }
    return nullptr;
}

} // namespace

QString cellsUnderHeadings(const QList<PdfWord> &words, const QStringList &cells)
{
    QList<std::pair<QString, QString>> pairs;
    for (const QString &cell : cells) {
        // Each cell reads "heading=value". Without '=', eq is −1, so the heading and the value
        // both become the whole cell. An empty heading only locates the row.
        const qsizetype eq = cell.indexOf(u'=');
        pairs.append({cell.left(eq), cell.mid(eq + 1)});
    }
    const QList<Line> lines = linesOf(words);
    // Every line, each prefixed with "\n  | ", is appended to any failure message.
    QString all;
    for (const Line &l : lines)
        all += QStringLiteral("\n  | ") + textOf(l);
    // With no cells there is nothing to check, so the result is success.
    if (pairs.isEmpty())
        return {};
    for (qsizetype h = 0; h < lines.size(); ++h) {
        // The headings' line; when it lacks some, with the headings of the
        // line just above it that stand over no heading of it (a heading two
        // rows high beside the captions over groups of columns).
        Line heads = lines.at(h);
        const auto holdsAll = [&pairs](const Line &l) {
            return std::all_of(pairs.cbegin(), pairs.cend(),
                               [&l](const auto &p) { return p.first.isEmpty() || wordOf(l, p.first); });
        };
        // The line above is merged only when it lies on the same page and its middle is under 20
        // points higher.
        if (!holdsAll(heads) && h > 0 && lines.at(h - 1).first().page == heads.first().page
            && heads.first().yMid() - lines.at(h - 1).first().yMid() < 20) {
            for (const PdfWord &above : lines.at(h - 1)) {
                // A word from above is added only when it overlaps no word of the unmerged line
                // horizontally.
                if (std::none_of(lines.at(h).cbegin(), lines.at(h).cend(), [&above](const PdfWord &w) {
                        return w.xMax > above.xMin && w.xMin < above.xMax;
                    }))
                    heads.append(above);
            }
            std::sort(heads.begin(), heads.end(), [](const PdfWord &a, const PdfWord &b) { return a.xMin < b.xMin; });
        }
        if (!holdsAll(heads))
            continue;
        // The columns' borders: a heading stands in the middle of its
        // column, so each border lies as far past a heading's middle as the
        // one before lies short of it, starting from the table's left edge
        // (the leftmost text below the headings, less the cell's padding).
        double left = heads.first().xMin;
        for (qsizetype r = h; r < lines.size() && lines.at(r).first().page == heads.first().page; ++r)
            left = std::min(left, lines.at(r).first().xMin);
        // Borders alternate around each heading's middle. With left edge 100 and headings centred
        // at 130 and 200, the borders are 97, 2 × 130 − 97 = 163, and 2 × 200 − 163 = 237.
        QList<double> borders{left - 3};
        for (const PdfWord &head : heads)
            borders.append(2 * head.xMid() - borders.last());
        for (qsizetype r = h + 1; r < lines.size() && lines.at(r).first().page == heads.first().page; ++r) {
            const Line &row = lines.at(r);
            // Only a row holding the first cell's value word is examined, and the first such row
            // decides the result.
            if (!wordOf(row, pairs.first().second))
                continue;
            QStringList wrong;
            for (const auto &[heading, value] : pairs) {
                if (heading.isEmpty())
                    continue;
                // holdsAll guarantees the heading is found, and the first match is used when two
                // headings share a text.
                const qsizetype at = std::find_if(heads.cbegin(), heads.cend(),
                                                  [&](const PdfWord &w) { return w.text == heading; }) - heads.cbegin();
                // A value word must lie wholly within its column's borders, allowing 2 points on
                // each side.
                const double from = borders.at(at) - 2;
                const double to = borders.at(at + 1) + 2;
                const bool under = std::any_of(row.cbegin(), row.cend(), [&](const PdfWord &w) {
                    return w.text == value && w.xMin > from && w.xMax < to;
                });
                if (!under)
                    wrong << heading + u'=' + value;
            }
            if (wrong.isEmpty())
                return {};
            return QStringLiteral("not under their headings: %1\n  headings: %2\n  line: %3%4")
                .arg(wrong.join(QStringLiteral(", ")), textOf(heads), textOf(row), all);
        }
    }
    // This is reached when no line holds all the headings, or no row under them holds the first
    // value.
    return QStringLiteral("no line under the headings holds \"%1\"%2").arg(pairs.first().second, all);
}

} // namespace lcjxc::test

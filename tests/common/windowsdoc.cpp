/*
 * Reads the windows table from the Markdown file named by LCJXC_WINDOWS_DOC into one flat list of
 * openings, each pairing a place and control name with the window it opens, and answers lookups
 * from that list. readDoc keeps the table rows whose second cell holds a backticked class name and
 * takes the captions from the first cell. It splits the fourth cell at semicolons, and readSegment
 * sorts each segment by place. The list is read once, on the first lookup; a file that cannot be
 * opened ends the program.
 */
#include "windowsdoc.h"

#include <QFile>
#include <QRegularExpression>

namespace lcjxc::test {

namespace {

// One control that opens a window: its place, its name (a hub menu entry as "hub/menu"), and the
// window with the captions that segment gives it.
struct Opening
{
    DocPlace place;
    QString control;
    DocumentedWindow window;
};

QStringList cellsOf(const QString &line)
{
    QString inner = line.trimmed();
    // Drops the first and last characters of the trimmed line, the row's outer pipes, so "| a | b
    // |" gives the cells "a" and "b".
    inner = inner.mid(1, inner.size() - 2);
    QStringList cells = inner.split(u'|');
    for (QString &c : cells)
        c = c.trimmed();
    return cells;
}

// "当前库存查询 / 库存商品变动查询 (caption from the opener)" → both captions.
QStringList captionsOf(QString cell)
{
    // With note > 0, a cell that starts with " (" is kept whole; "A / B (note)" gives A and B.
    const qsizetype note = cell.indexOf(QStringLiteral(" ("));
    if (note > 0)
        cell.truncate(note);
    QStringList out = cell.split(QStringLiteral(" / "));
    for (QString &c : out)
        c = c.trimmed();
    return out;
}

// One segment of an "Opened from" cell (the text between semicolons).
void readSegment(const QString &segment, const DocumentedWindow &row, QList<Opening> &out)
{
    static const QRegularExpression ownCaption(QStringLiteral(R"re(^"([^"]*)":\s*(.*)$)re"));
    static const QRegularExpression setCaption(QStringLiteral(R"re(\(caption "([^"]*)"\))re"));
    static const QRegularExpression mainPlace(
        QStringLiteral(R"re(^(page \d|pages|links? |toolbar |the current-stock pictures))re"));
    static const QRegularExpression hub(QStringLiteral(R"re(^maintenance hub `(\w+)`(?:[^;`]*?, menu `(\w+)`)?)re"));
    static const QRegularExpression help(QStringLiteral(R"re(^help menu `(\w+)`)re"));
    static const QRegularExpression control(QStringLiteral(R"re(`(\w+)`)re"));

    QString text = segment.trimmed();
    // Each segment starts from the row's class and captions, and a caption named in the segment
    // replaces them for that segment only.
    DocumentedWindow window = row;
    if (const auto m = ownCaption.match(text); m.hasMatch()) {
        window.captions = {m.captured(1)};
        text = m.captured(2);
    }
    // A (caption "X") anywhere in the rest of the text wins even over a leading "X": caption.
    if (const auto m = setCaption.match(text); m.hasMatch())
        window.captions = {m.captured(1)};

    // The hub and help prefixes are tried before the main-window prefixes, and a segment matching
    // none adds nothing. A hub segment ending in ", menu `N4`" gives SpeedButton6/N4.
    if (const auto m = hub.match(text); m.hasMatch()) {
        const QString name = m.captured(2).isEmpty() ? m.captured(1) : m.captured(1) + u'/' + m.captured(2);
        out.append({DocPlace::MaintenanceHub, name, window});
    } else if (const auto m = help.match(text); m.hasMatch()) {
        out.append({DocPlace::HelpMenu, m.captured(1), window});
    } else if (mainPlace.match(text).hasMatch()) {
        // Each backticked name counts as its own control, so "toolbar `A`, `B`" adds two openings
        // of the same window.
        for (auto it = control.globalMatch(text); it.hasNext();)
            out.append({DocPlace::MainWindow, it.next().captured(1), window});
    }
}

QList<Opening> readDoc()
{
    QList<Opening> out;
    QFile file(QStringLiteral(LCJXC_WINDOWS_DOC));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read %s", LCJXC_WINDOWS_DOC);
    static const QRegularExpression className(QStringLiteral(R"re(`(\w+)`)re"));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString &line : lines) {
        if (!line.startsWith(u'|'))
            continue;
        const QStringList cells = cellsOf(line);
        // The separator row passes this count but has no backticked class, so the match below
        // drops it.
        if (cells.size() < 4)
            continue;
        const auto cls = className.match(cells[1]);
        if (!cls.hasMatch())
            continue;
        const DocumentedWindow row{cls.captured(1), captionsOf(cells[0])};
        for (const QString &segment : cells[3].split(u';'))
            readSegment(segment, row, out);
    }
    return out;
}

} // namespace

QList<DocumentedWindow> documentedWindows(DocPlace place, const QString &control)
{
    // The contains check returns each window once, in the file's order.
    static const QList<Opening> all = readDoc();
    QList<DocumentedWindow> out;
    for (const Opening &o : all) {
        if (o.place == place && o.control == control && !out.contains(o.window))
            out.append(o.window);
    }
    return out;
}

} // namespace lcjxc::test

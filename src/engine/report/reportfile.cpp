/*
 * Saves a prepared report as a header line naming the format and version, followed by one compact
 * JSON object with the title, the page setup and the filled HTML, and reads such a file back.
 * Saving takes the page setup from the document's layout in millimetres and builds the whole file
 * in memory before writing it through QSaveFile. Loading checks the size, the header, the version
 * and every JSON field, and throws on the first failure. Only after all checks pass does it build
 * a sealed ReportDocument and apply the stored layout, unless the page grows with its content. The
 * range constants bound only what load accepts; save writes the layout as it is.
 */
#include "reportfile.h"

#include "engine/errors.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageSize>
#include <QSaveFile>

#include <cmath>
#include <optional>

namespace lcjxc::report {

namespace {

// The version number follows on the same line, as in "LCJXC-REPORT 1".
const QByteArray Magic = QByteArrayLiteral("LCJXC-REPORT ");
// The newest version written and read; load refuses a higher number with its own message, not the
// invalid-file one.
constexpr int Version = 1;

// Paper and margins the format accepts, in mm.
constexpr double MinPaper = 10;
// Stored width and height must lie in MinPaper..MaxPaper and each margin in 0..MaxMargin.
constexpr double MaxPaper = 20000;
constexpr double MaxMargin = 1000;
// After the margins, each side must keep at least this much: paper 80 wide with left 40 and right
// 36 leaves 4 and is refused.
constexpr double MinPrintable = 5;

// Paths in messages use the platform's separators, so a Windows user sees backslashes.
QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Every rejection of a file's content shares this main message; `why` carries the detail of the
// failed check.
EngineError notAReportFile(const QString &path, const QString &why)
{
    return EngineError(QStringLiteral("不是有效的报表文件：") + shown(path), why);
}

// The paper is stored as QPageSize gives it, with the orientation kept apart, so load can rebuild
// the same QPageLayout. The margins go as left, top, right, bottom, the order pageSetupFrom reads
// back by index.
QJsonObject pageObject(const ReportDocument &document)
{
    const QPageLayout &layout = document.pageLayout();
    const QSizeF paper = layout.pageSize().size(QPageSize::Millimeter);
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    QJsonObject page;
    page.insert(QStringLiteral("width"), paper.width());
    page.insert(QStringLiteral("height"), paper.height());
    page.insert(QStringLiteral("orientation"), layout.orientation() == QPageLayout::Landscape
                                                   ? QStringLiteral("landscape")
                                                   : QStringLiteral("portrait"));
    page.insert(QStringLiteral("margins"),
                QJsonArray{margins.left(), margins.top(), margins.right(), margins.bottom()});
    page.insert(QStringLiteral("autoHeight"), document.autoHeight());
    return page;
}

// Only a finite JSON number within [least, most] passes; a string such as "210", null, a missing
// key or NaN gives nothing, and that rejects the whole setup.
std::optional<double> number(const QJsonValue &value, double least, double most)
{
    if (!value.isDouble())
        return std::nullopt;
    const double v = value.toDouble();
    if (!std::isfinite(v) || v < least || v > most)
        return std::nullopt;
    return v;
}

struct PageSetup
{
    QPageLayout layout;
    bool autoHeight = false;
};

// The page setup of the file, or nothing when any part is missing or out of range.
std::optional<PageSetup> pageSetupFrom(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject page = value.toObject();
    const auto width = number(page.value(QStringLiteral("width")), MinPaper, MaxPaper);
    const auto height = number(page.value(QStringLiteral("height")), MinPaper, MaxPaper);
    const QString orientation = page.value(QStringLiteral("orientation")).toString();
    const QJsonValue autoHeight = page.value(QStringLiteral("autoHeight"));
    const QJsonArray margins = page.value(QStringLiteral("margins")).toArray();
    // Every field is required: a missing autoHeight, a margin list of three or five entries, or an
    // orientation other than those two lowercase words rejects the file.
    if (!width || !height || !autoHeight.isBool() || margins.size() != 4
        || (orientation != QLatin1String("portrait") && orientation != QLatin1String("landscape")))
        return std::nullopt;
    double m[4];
    for (int i = 0; i < 4; ++i) {
        const auto v = number(margins.at(i), 0, MaxMargin);
        if (!v)
            return std::nullopt;
        m[i] = *v;
    }
    // In landscape the horizontal extent is the stored height: 210x297 landscape gives across 297
    // (less left and right margins) and down 210.
    const bool landscape = orientation == QLatin1String("landscape");
    const double across = landscape ? *height : *width;
    const double down = landscape ? *width : *height;
    if (across - m[0] - m[2] < MinPrintable || down - m[1] - m[3] < MinPrintable)
        return std::nullopt;
    // ExactMatch keeps the stored millimetres instead of letting QPageSize snap them to a nearby
    // standard size.
    const QPageSize paper(QSizeF(*width, *height), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    PageSetup setup;
    setup.layout = QPageLayout(paper, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                               QMarginsF(m[0], m[1], m[2], m[3]), QPageLayout::Millimeter);
    setup.autoHeight = autoHeight.toBool();
    // A layout Qt still judges invalid is treated like any other malformed field.
    if (!setup.layout.isValid())
        return std::nullopt;
    return setup;
}

} // namespace

// The whole file is built in memory so its size is checked before the disk is touched; no file is
// written that load would refuse for its size.
void ReportFile::save(const QString &path, const ReportDocument &document, const QString &title)
{
    QJsonObject root;
    root.insert(QStringLiteral("title"), title);
    root.insert(QStringLiteral("page"), pageObject(document));
    root.insert(QStringLiteral("html"), document.html());
    // Compact JSON escapes the newlines inside strings, so the file is exactly two lines: header
    // and JSON.
    const QByteArray content = Magic + QByteArray::number(Version) + '\n'
                               + QJsonDocument(root).toJson(QJsonDocument::Compact) + '\n';
    if (content.size() > MaxSize)
        throw EngineError(QStringLiteral("报表太大，不能保存为报表文件！"),
                          QStringLiteral("%1 bytes").arg(content.size()));

    // A write that comes up short counts as a failure just like a failed open or commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw EngineError(QStringLiteral("无法写入文件：") + shown(path), file.errorString());
}

ReportFile ReportFile::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EngineError(QStringLiteral("无法读取报表文件：") + shown(path), file.errorString());
    if (file.size() > MaxSize)
        throw EngineError(QStringLiteral("报表文件太大，不能打开：") + shown(path),
                          QStringLiteral("%1 bytes").arg(file.size()));
    // Read no more than the limit, whatever the file claims to be.
    const QByteArray content = file.read(MaxSize + 1);
    if (content.size() > MaxSize)
        throw EngineError(QStringLiteral("报表文件太大，不能打开：") + shown(path), QStringLiteral("grew while read"));

    // The header ends at the first newline; a file without one is refused even when it starts with
    // the magic.
    const qsizetype lineEnd = content.indexOf('\n');
    if (!content.startsWith(Magic) || lineEnd < 0)
        throw notAReportFile(path, QStringLiteral("no report file header"));
    bool isNumber = false;
    // The bytes between the magic and the newline must form a whole integer once trimmed, so "1\r"
    // from CRLF reads as 1 while "1a" fails.
    const int version = content.mid(Magic.size(), lineEnd - Magic.size()).trimmed().toInt(&isNumber);
    if (!isNumber || version < 1)
        throw notAReportFile(path, QStringLiteral("no format version"));
    if (version > Version)
        throw EngineError(QStringLiteral("报表文件的版本太新，不能打开：") + shown(path),
                          QStringLiteral("version %1").arg(version));

    QJsonParseError error;
    // Only the bytes after the header line are parsed; the trailing newline that save writes is
    // whitespace to the JSON parser.
    const QJsonDocument json = QJsonDocument::fromJson(content.mid(lineEnd + 1), &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        throw notAReportFile(path, error.errorString());
    const QJsonObject root = json.object();
    const QJsonValue title = root.value(QStringLiteral("title"));
    const QJsonValue html = root.value(QStringLiteral("html"));
    const std::optional<PageSetup> page = pageSetupFrom(root.value(QStringLiteral("page")));
    // HTML of only whitespace counts as missing; an empty title is accepted, but a non-string
    // title is not.
    if (!title.isString() || !html.isString() || html.toString().trimmed().isEmpty() || !page)
        throw notAReportFile(path, QStringLiteral("missing or malformed title, page or html"));

    ReportFile loaded;
    loaded.title = title.toString();
    loaded.document = ReportDocument::sealed(html.toString());
    // A page as long as its content is laid out again from the HTML; any
    // other page keeps the setup it was saved with.
    if (!page->autoHeight && !page->layout.isEquivalentTo(loaded.document->pageLayout()))
        loaded.document->setPageLayout(page->layout);
    return loaded;
}

} // namespace lcjxc::report

/*
 * Lays out an HTML template as paged output on a fixed-resolution device and paints the pages to
 * images, PDF files and printers. The constructor reads meta tags for the page size, orientation
 * and margins, and cuts the pageheader and pagefooter elements out of the body. It builds the body
 * as a QTextDocument and calls layoutPages, which measures header and footer, splits the space
 * between them into body pages and rewrites the body's page-number tokens. Header and footer are
 * rebuilt for each painted page with its own numbers. paintPage draws one page in layout pixels;
 * pageImage, paintPages, writePdf and print scale it to their device.
 */
#include "reportdocument.h"

#include "engine/errors.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextLayout>
#include <QUrl>

#include <cmath>

namespace lcjxc::report {

namespace {

// Pixels kept between the header and the body and between the body and the footer; measure adds it
// to each measured height.
constexpr qreal HeaderGap = 6;

// The paint device every report is laid out on, so that the layout does not
// depend on the screen: LayoutDpi dots per inch.
QPaintDevice *layoutDevice()
{
    // A QImage reports its resolution from its dots per meter, so LayoutDpi divided by 0.0254
    // metres per inch makes text layout measure at LayoutDpi. The image is built once and shared
    // by every document.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(ReportDocument::LayoutDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

QFont reportFont()
{
    QFont font;
    // The families are tried in this order; 10 points is the default that template styles can
    // override.
    font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Source Han Sans SC"), QStringLiteral("Microsoft YaHei"),
                      QStringLiteral("SimSun"), QStringLiteral("sans-serif")});
    font.setPointSizeF(10);
    return font;
}

// name → content of every <meta name=… content=…> of the HTML.
QHash<QString, QString> metaValues(const QString &html)
{
    // Both attributes must be quoted, and a tag lacking either is ignored. Names are trimmed and
    // lowered, and a later tag of the same name replaces an earlier one: <meta name="Page-Size"
    // content="A5"> gives page-size → A5.
    QHash<QString, QString> values;
    static const QRegularExpression metaTag(QStringLiteral("<meta\\b[^>]*>"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression nameAttr(QStringLiteral("\\bname\\s*=\\s*[\"']([^\"']*)[\"']"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression contentAttr(QStringLiteral("\\bcontent\\s*=\\s*[\"']([^\"']*)[\"']"),
                                                QRegularExpression::CaseInsensitiveOption);
    auto it = metaTag.globalMatch(html);
    while (it.hasNext()) {
        const QString tag = it.next().captured(0);
        const auto name = nameAttr.match(tag);
        const auto content = contentAttr.match(tag);
        if (name.hasMatch() && content.hasMatch())
            values.insert(name.captured(1).trimmed().toLower(), content.captured(1).trimmed());
    }
    return values;
}

// Takes the first <tag>…</tag> out of `html` and returns its inside.
QString takeElement(QString &html, const QString &tag)
{
    // The lazy pattern ends at the first closing tag. The whole element, tags included, is cut out
    // so the body no longer shows it; no match leaves html unchanged and returns an empty
    // fragment.
    const QRegularExpression element(QStringLiteral("<%1\\b[^>]*>(.*?)</%1\\s*>").arg(tag),
                                     QRegularExpression::CaseInsensitiveOption
                                         | QRegularExpression::DotMatchesEverythingOption);
    const auto match = element.match(html);
    if (!match.hasMatch())
        return {};
    const QString inside = match.captured(1);
    html.remove(match.capturedStart(0), match.capturedLength(0));
    return inside;
}

QString styleSheets(const QString &html)
{
    // Collects the inside of every style element, one per line, and leaves them in the HTML.
    // Header and footer get this text through fragmentHtml because they are laid out as documents
    // of their own.
    static const QRegularExpression style(QStringLiteral("<style\\b[^>]*>(.*?)</style\\s*>"),
                                          QRegularExpression::CaseInsensitiveOption
                                              | QRegularExpression::DotMatchesEverythingOption);
    QString sheets;
    auto it = style.globalMatch(html);
    while (it.hasNext())
        sheets += it.next().captured(1) + u'\n';
    return sheets;
}

struct PageSizeChoice
{
    QPageSize size;
    bool autoHeight = false;
};

PageSizeChoice pageSizeFrom(const QString &text)
{
    // Upper-cased first, so "a4", "80x120mm" and "80 x auto" all match.
    const QString t = text.trimmed().toUpper();
    static const QHash<QString, QPageSize::PageSizeId> named = {
        {QStringLiteral("A3"), QPageSize::A3}, {QStringLiteral("A4"), QPageSize::A4},
        {QStringLiteral("A5"), QPageSize::A5}, {QStringLiteral("A6"), QPageSize::A6},
        {QStringLiteral("B5"), QPageSize::B5}, {QStringLiteral("LETTER"), QPageSize::Letter},
        {QStringLiteral("LEGAL"), QPageSize::Legal},
    };
    if (named.contains(t))
        return {QPageSize(named.value(t)), false};
    // Width and height in millimetres, the separator x, × or *, and the unit optional. AUTO as the
    // height marks a page that grows to its content, starting at 297 mm: 80xAUTO gives 80 × 297
    // with autoHeight set.
    static const QRegularExpression custom(QStringLiteral("^(\\d+(?:\\.\\d+)?)\\s*[X×*]\\s*(\\d+(?:\\.\\d+)?|AUTO)\\s*(MM)?$"));
    const auto match = custom.match(t);
    if (match.hasMatch()) {
        const qreal width = match.captured(1).toDouble();
        const bool autoHeight = match.captured(2) == QLatin1String("AUTO");
        const qreal height = autoHeight ? 297 : match.captured(2).toDouble();
        // Sizes outside 20–2000 mm wide or 20–5000 mm high fall back to A4, as any unrecognised
        // text does.
        if (width >= 20 && height >= 20 && width <= 2000 && height <= 5000)
            return {QPageSize(QSizeF(width, height), QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                    autoHeight};
    }
    return {QPageSize(QPageSize::A4), false};
}

QMarginsF marginsFrom(const QString &text)
{
    QMarginsF margins(10, 12, 10, 12); // left, top, right, bottom (mm)
    // Parts are split on commas or whitespace. A part that is not a number from 0 to 100 brings
    // back the defaults, as do an empty text and any count other than 1, 2 or 4.
    const QStringList parts = text.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts);
    QList<qreal> values;
    for (const QString &p : parts) {
        bool ok = false;
        const qreal v = p.toDouble(&ok);
        if (!ok || v < 0 || v > 100)
            return margins;
        values.append(v);
    }
    if (values.size() == 1)
        return QMarginsF(values[0], values[0], values[0], values[0]);
    // Two values are vertical then horizontal: "5 8" gives top and bottom 5, left and right 8.
    if (values.size() == 2)
        return QMarginsF(values[1], values[0], values[1], values[0]);
    // Four values go top, right, bottom, left, while QMarginsF takes left, top, right, bottom.
    if (values.size() == 4)
        return QMarginsF(values[3], values[0], values[1], values[2]);
    return margins;
}

// A text document that loads nothing from outside: only data: URLs of its
// HTML give images and style sheets. Any other image is an empty picture,
// never nothing: for an image without a resource the text layout would read
// the file of that name itself.
class InsideOnlyDocument : public QTextDocument
{
protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        QVariant inside;
        if (name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0)
            inside = QTextDocument::loadResource(type, name);
        // A data: URL that yields no image also gets the transparent 1×1 picture; other resources
        // from other schemes come back null.
        if (inside.isNull() && type == QTextDocument::ImageResource) {
            QImage empty(1, 1, QImage::Format_ARGB32);
            empty.fill(Qt::transparent);
            return empty;
        }
        return inside;
    }
};

} // namespace

ReportDocument::ReportDocument(const QString &html, const QString &baseDir)
    : ReportDocument(html, baseDir, Resources::Folder)
{
}

std::unique_ptr<ReportDocument> ReportDocument::sealed(const QString &html)
{
    // No base directory and InsideOnly resources: relative names have nothing to resolve against,
    // and only data: URLs load.
    return std::unique_ptr<ReportDocument>(new ReportDocument(html, {}, Resources::InsideOnly));
}

ReportDocument::ReportDocument(const QString &html, const QString &baseDir, Resources resources)
    : m_html(html), m_baseDir(baseDir), m_resources(resources)
{
    const QHash<QString, QString> meta = metaValues(html);
    // Without a page-size meta the page is A4; unreadable sizes also become A4 in pageSizeFrom.
    const PageSizeChoice size = pageSizeFrom(meta.value(QStringLiteral("page-size"), QStringLiteral("A4")));
    m_autoHeight = size.autoHeight;
    const bool landscape = meta.value(QStringLiteral("orientation")).compare(QLatin1String("landscape"),
                                                                              Qt::CaseInsensitive) == 0;
    // Landscape is ignored for auto-height pages, whose height is computed later from the content
    // and must stay the vertical side.
    m_layout = QPageLayout(size.size, landscape && !m_autoHeight ? QPageLayout::Landscape : QPageLayout::Portrait,
                           marginsFrom(meta.value(QStringLiteral("margins"))), QPageLayout::Millimeter);

    // Style sheets are read from the whole HTML before header and footer are cut out, so those
    // fragments keep the template's styles.
    m_styleSheet = styleSheets(html);
    QString bodyHtml = html;
    m_headerFragment = takeElement(bodyHtml, QStringLiteral("pageheader"));
    m_footerFragment = takeElement(bodyHtml, QStringLiteral("pagefooter"));
    m_body = makeDocument(bodyHtml);
    m_body->setUndoRedoEnabled(false);
    // Token positions are recorded before the first layout so that numberBodyPages can rewrite
    // them in place.
    markPageNumbers();
    const QString text = m_body->toPlainText();
    // A body of nothing but whitespace gets no pages, so writePdf and print return false for it.
    m_hasContent = false;
    for (const QChar c : text) {
        if (!c.isSpace()) {
            m_hasContent = true;
            break;
        }
    }
    layoutPages();
}

ReportDocument::~ReportDocument() = default;

std::unique_ptr<QTextDocument> ReportDocument::makeDocument(const QString &html) const
{
    std::unique_ptr<QTextDocument> doc;
    if (m_resources == Resources::InsideOnly)
        doc = std::make_unique<InsideOnlyDocument>();
    else
        doc = std::make_unique<QTextDocument>();
    // The device is set before the HTML is loaded, so every measurement is in layout pixels
    // whatever screen the program runs on.
    doc->documentLayout()->setPaintDevice(layoutDevice());
    doc->setDefaultFont(reportFont());
    doc->setDocumentMargin(0);
    // The trailing slash makes the folder itself the base, so "logo.png" resolves inside it rather
    // than beside it. An empty baseDir sets no base URL.
    if (!m_baseDir.isEmpty())
        doc->setBaseUrl(QUrl::fromLocalFile(QDir(m_baseDir).absolutePath() + u'/'));
    doc->setHtml(html);
    return doc;
}

QString ReportDocument::headerFooterHtml(const QString &fragment, int page) const
{
    QString inside = fragment;
    // page is zero-based; the page count prints as at least 1.
    inside.replace(PageToken, QString::number(page + 1));
    inside.replace(PageCountToken, QString::number(qMax(m_pageCount, 1)));
    return fragmentHtml(inside);
}

QString ReportDocument::fragmentHtml(const QString &fragment) const
{
    return QStringLiteral("<html><head><style>") + m_styleSheet + QStringLiteral("</style></head><body>") + fragment
           + QStringLiteral("</body></html>");
}

void ReportDocument::markPageNumbers()
{
    // Each occurrence of either token is kept as a cursor selecting it. QTextCursor positions move
    // with edits, so rewriting one number keeps the others on their text.
    for (const QChar token : {PageToken, PageCountToken}) {
        const QString text(token);
        for (QTextCursor found = m_body->find(text, 0, QTextDocument::FindCaseSensitively); !found.isNull();
             found = m_body->find(text, found, QTextDocument::FindCaseSensitively))
            m_pageNumbers.append({found, token == PageCountToken});
    }
}

void ReportDocument::numberBodyPages()
{
    // A number wider than the one before may push text onto the next page,
    // so the pages are counted again until every number holds.
    constexpr int MaxRounds = 5;
    for (int round = 0; round < MaxRounds && !m_pageNumbers.isEmpty(); ++round) {
        bool changed = false;
        for (BodyPageNumber &number : m_pageNumbers) {
            // A count token gets the page count, and any other token the 1-based page its own text
            // falls on.
            const QString text = QString::number(number.count ? qMax(m_pageCount, 1) : pageOf(number.cursor) + 1);
            if (number.cursor.selectedText() == text)
                continue;
            const int start = number.cursor.selectionStart();
            // A selection from start to start + 1 reports the format of the first selected
            // character. The number is written in that format, so it keeps the token's font and
            // colour.
            QTextCursor first(m_body.get());
            first.setPosition(start);
            first.setPosition(start + 1, QTextCursor::KeepAnchor);
            number.cursor.insertText(text, first.charFormat());
            // The cursor is reset to select exactly the new text, which may be longer or shorter
            // than before, for the next round.
            number.cursor.setPosition(start);
            number.cursor.setPosition(start + int(text.size()), QTextCursor::KeepAnchor);
            changed = true;
        }
        if (!changed)
            return;
        // Auto-height documents keep their single page; others count their pages again with the
        // new numbers in place.
        if (!m_autoHeight)
            m_pageCount = m_hasContent ? m_body->pageCount() : 0;
    }
}

std::unique_ptr<QTextDocument> ReportDocument::fragmentText(const QString &fragment) const
{
    // A blank fragment gives no document; otherwise the fragment is wrapped with the template's
    // style sheets.
    if (fragment.trimmed().isEmpty())
        return nullptr;
    return makeDocument(fragmentHtml(fragment));
}

void ReportDocument::setPageLayout(const QPageLayout &layout)
{
    // Setting a layout turns auto height off, so pages keep the given size; the body is laid out
    // and numbered again.
    m_layout = layout;
    m_autoHeight = false;
    layoutPages();
}

void ReportDocument::layoutPages()
{
    // paintRectPixels is the page inside its margins, in layout pixels.
    const QRect paint = m_layout.paintRectPixels(LayoutDpi);
    const qreal width = paint.width();

    auto measure = [&](const QString &fragment) -> qreal {
        if (fragment.trimmed().isEmpty())
            return 0;
        // Wide enough numbers so that the height holds for every page.
        QString sample = fragment;
        sample.replace(PageToken, QStringLiteral("888"));
        sample.replace(PageCountToken, QStringLiteral("888"));
        auto doc = makeDocument(fragmentHtml(sample));
        doc->setTextWidth(width);
        // HeaderGap is included, so the header and footer heights each carry their gap.
        return doc->size().height() + HeaderGap;
    };
    m_headerHeight = measure(m_headerFragment);
    m_footerHeight = measure(m_footerFragment);

    if (m_autoHeight) {
        // A null page size stops the body from paginating, so its height is that of the whole
        // content at the given width.
        m_body->setPageSize(QSizeF());
        m_body->setTextWidth(width);
        // One page: every number in the body is 1.
        m_bodyPageHeight = 0;
        m_pageCount = m_hasContent ? 1 : 0;
        numberBodyPages();
        // Measured after the numbers are written, then rounded up with two spare pixels, so the
        // body page holds the whole content.
        m_bodyPageHeight = std::ceil(m_body->size().height()) + 2;
        const qreal totalPixels = m_bodyPageHeight + m_headerHeight + m_footerHeight;
        const QMarginsF margins = m_layout.margins(QPageLayout::Millimeter);
        // Pixels become millimetres at LayoutDpi and 25.4 mm per inch, plus the top and bottom
        // margins: at 100 layout dpi, 1000 pixels are 254 mm. The page is at least 20 mm high.
        const qreal heightMm = totalPixels * 25.4 / LayoutDpi + margins.top() + margins.bottom();
        const qreal widthMm = m_layout.fullRect(QPageLayout::Millimeter).width();
        // The page takes the computed size with zero minimum margins, and the margins read before
        // are set again so the paint rect keeps its insets.
        m_layout.setPageSize(QPageSize(QSizeF(widthMm, qMax(heightMm, qreal(20))), QPageSize::Millimeter, QString(),
                                       QPageSize::ExactMatch),
                             QMarginsF());
        m_layout.setMargins(margins);
        m_pageCount = m_hasContent ? 1 : 0;
        return;
    }

    // Each body page is the paint height less header and footer, but never under 40 pixels, even
    // when they fill the page.
    m_bodyPageHeight = qMax(qreal(paint.height()) - m_headerHeight - m_footerHeight, qreal(40));
    m_body->setPageSize(QSizeF(width, m_bodyPageHeight));
    // The text document splits itself into pages of that height, and pageCount reads how many
    // there are.
    m_pageCount = m_hasContent ? m_body->pageCount() : 0;
    numberBodyPages();
}

QSizeF ReportDocument::pageSizePixels() const
{
    return m_layout.fullRectPixels(LayoutDpi).size();
}

void ReportDocument::paintPage(QPainter &painter, int index, const QTextCursor &highlight) const
{
    const QRect paint = m_layout.paintRectPixels(LayoutDpi);
    const qreal width = paint.width();

    painter.save();
    // The whole sheet, margins included, is filled white; coordinates then start at the top-left
    // of the margins.
    painter.fillRect(QRectF(QPointF(0, 0), pageSizePixels()), Qt::white);
    painter.translate(paint.topLeft());

    if (!m_headerFragment.trimmed().isEmpty()) {
        // Built anew for each page, since its page number differs.
        auto header = makeDocument(headerFooterHtml(m_headerFragment, index));
        header->setTextWidth(width);
        header->drawContents(&painter);
    }

    painter.save();
    // The body is moved below the header, clipped to one body page and shifted up by whole pages.
    // Page index 2 with a body height of 1000 and a header of 80 shows document y 2000 to 3000 at
    // y 80.
    painter.translate(0, m_headerHeight);
    painter.setClipRect(QRectF(0, 0, width, m_bodyPageHeight));
    painter.translate(0, -index * m_bodyPageHeight);
    QAbstractTextDocumentLayout::PaintContext context;
    // context.clip is in document coordinates and limits drawing to this page's part of the
    // layout.
    context.clip = QRectF(0, index * m_bodyPageHeight, width, m_bodyPageHeight);
    context.palette.setColor(QPalette::Text, Qt::black);
    if (!highlight.isNull() && highlight.hasSelection()) {
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = highlight;
        selection.format.setBackground(QColor(255, 214, 0));
        selection.format.setForeground(Qt::black);
        context.selections.append(selection);
    }
    m_body->documentLayout()->draw(&painter, context);
    painter.restore();

    if (!m_footerFragment.trimmed().isEmpty()) {
        auto footer = makeDocument(headerFooterHtml(m_footerFragment, index));
        footer->setTextWidth(width);
        // The footer's measured height includes HeaderGap, so adding it back leaves the gap above
        // the footer and ends its text at the bottom of the paint rect.
        painter.translate(0, paint.height() - m_footerHeight + HeaderGap);
        footer->drawContents(&painter);
    }
    painter.restore();
}

int ReportDocument::pageOf(const QTextCursor &cursor) const
{
    if (cursor.isNull() || m_bodyPageHeight <= 0)
        return 0;
    // The page is taken from the top of the line holding the selection's start: the block's top
    // plus that line's offset within the block.
    const QTextBlock block = m_body->findBlock(cursor.selectionStart());
    qreal y = m_body->documentLayout()->blockBoundingRect(block).top();
    if (const QTextLayout *layout = block.layout()) {
        const QTextLine line = layout->lineForTextPosition(cursor.selectionStart() - block.position());
        if (line.isValid())
            y += line.y();
    }
    // Divided by the body page height and held within the existing pages: y 2500 with a height of
    // 1000 is page index 2.
    return qBound(0, int(y / m_bodyPageHeight), qMax(m_pageCount - 1, 0));
}

QImage ReportDocument::pageImage(int index, int dpi) const
{
    // Layout pixels are scaled to the requested dpi, and the image records that dpi in its dots
    // per meter.
    const qreal scale = qreal(dpi) / LayoutDpi;
    const QSizeF size = pageSizePixels() * scale;
    QImage image(qCeil(size.width()), qCeil(size.height()), QImage::Format_RGB32);
    image.fill(Qt::white);
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    paintPage(painter, index);
    return image;
}

bool ReportDocument::paintAll(QPagedPaintDevice &device) const
{
    // With no pages last is -1, so paintPages returns false.
    return paintPages(device, 0, m_pageCount - 1);
}

bool ReportDocument::paintPages(QPagedPaintDevice &device, int first, int last) const
{
    // The range is clamped to the existing pages; an empty range returns false without opening the
    // device.
    first = qMax(first, 0);
    last = qMin(last, m_pageCount - 1);
    if (first > last)
        return false;
    QPainter painter;
    if (!painter.begin(&device))
        throw EngineError(QStringLiteral("打印失败！"), QStringLiteral("the output device could not be opened"));
    // Each page is scaled from layout pixels to the device's logical resolution on each axis.
    // newPage is called only between pages, so none comes out blank.
    const qreal sx = qreal(device.logicalDpiX()) / LayoutDpi;
    const qreal sy = qreal(device.logicalDpiY()) / LayoutDpi;
    for (int i = first; i <= last; ++i) {
        if (i > first)
            device.newPage();
        painter.save();
        painter.scale(sx, sy);
        paintPage(painter, i);
        painter.restore();
    }
    painter.end();
    return true;
}

namespace {
// The page without margins: the report paints its own margins.
QPageLayout fullPage(const QPageLayout &layout)
{
    // FullPageMode puts the painter's origin at the sheet's corner, so the device adds no margins
    // of its own to those paintPage applies.
    QPageLayout full(layout.pageSize(), layout.orientation(), QMarginsF(0, 0, 0, 0));
    full.setMode(QPageLayout::FullPageMode);
    return full;
}
} // namespace

bool ReportDocument::writePdf(const QString &path, const QString &title) const
{
    // An empty report writes no file.
    if (m_pageCount == 0)
        return false;
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failure leaves
    // any existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EngineError(QStringLiteral("无法写入文件：%1").arg(QDir::toNativeSeparators(path)), file.errorString());
    {
        // The writer lives only in this block and is gone before the file is committed. At 600
        // dpi, paintPages scales the layout by 600 / LayoutDpi.
        QPdfWriter writer(&file);
        writer.setResolution(600);
        writer.setTitle(title);
        writer.setCreator(QCoreApplication::applicationName());
        writer.setPageLayout(fullPage(m_layout));
        paintAll(writer);
    }
    if (!file.commit())
        throw EngineError(QStringLiteral("无法写入文件：%1").arg(QDir::toNativeSeparators(path)), file.errorString());
    return true;
}

bool ReportDocument::print(QPrinter &printer) const
{
    if (m_pageCount == 0)
        return false;
    int first = 0;
    int last = m_pageCount - 1;
    // Printer pages are 1-based and a toPage of 0 means to the end: pages 2 to 3 paint indices 1
    // and 2.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage() - 1;
        last = printer.toPage() > 0 ? printer.toPage() - 1 : last;
    }
    if (first > last || first >= m_pageCount)
        return false;
    // Full-page mode and the margin-free layout let paintPage place everything relative to the
    // paper's corner.
    printer.setFullPage(true);
    printer.setPageLayout(fullPage(m_layout));
    return paintPages(printer, first, last);
}

} // namespace lcjxc::report

#pragma once

#include <QList>
#include <QPageLayout>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

class QImage;
class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace lcjxc::report {

// A prepared report: the rendered HTML of a template laid out on pages.
//
// The HTML may carry, besides its body:
//   <meta name="page-size" content="A4"/>     A4, A5, B5, Letter, or "210x140" in mm;
//                                             "80xauto" makes one page as long as the content
//   <meta name="orientation" content="landscape"/>
//   <meta name="margins" content="15,12,15,12"/>   top, right, bottom, left in mm
//   <pageheader>…</pageheader>  <pagefooter>…</pagefooter>
// The page header and footer repeat on every page; in them the page number
// and the page count stand where the template wrote {{page}} and {{pages}}.
// A {{page}} in the body (an old template or a user's design) prints the
// number of the page it stands on and {{pages}} the page count: the body is
// laid out with the tokens, each is replaced by its page's number, and the
// body is laid out again until every number holds (a wider number can push
// text onto the next page); a new page layout numbers them again.
// Table heads (<thead>) repeat at the top of each page.
class ReportDocument
{
public:
    // Characters the template renderer puts where {{page}} and {{pages}}
    // stood; values never contain them.
    static constexpr QChar PageToken = QChar(0xE000);
    static constexpr QChar PageCountToken = QChar(0xE001);
    // Pixels per inch of the layout coordinates used by paintPage().
    static constexpr int LayoutDpi = 96;

    // `baseDir` is where relative image paths of the HTML are found.
    explicit ReportDocument(const QString &html, const QString &baseDir = {});
    // A report from outside (a report file): its images and style sheets come
    // only from data: URLs inside the HTML, never from a disk or network.
    static std::unique_ptr<ReportDocument> sealed(const QString &html);
    ~ReportDocument();
    ReportDocument(const ReportDocument &) = delete;
    ReportDocument &operator=(const ReportDocument &) = delete;

    const QString &html() const { return m_html; }
    QTextDocument &body() { return *m_body; }
    const QTextDocument &body() const { return *m_body; }
    // The page header and footer laid out once, for a medium without pages
    // (a workbook); null when the template has none. PageToken and
    // PageCountToken stand where the page number and count print.
    std::unique_ptr<QTextDocument> pageHeaderText() const { return fragmentText(m_headerFragment); }
    std::unique_ptr<QTextDocument> pageFooterText() const { return fragmentText(m_footerFragment); }

    // No page when the body holds nothing to print.
    int pageCount() const { return m_pageCount; }
    const QPageLayout &pageLayout() const { return m_layout; }
    // A layout chosen in the page setup replaces the template's; the pages
    // are laid out again.
    void setPageLayout(const QPageLayout &layout);
    bool autoHeight() const { return m_autoHeight; }

    // The full page (margins included) in layout pixels.
    QSizeF pageSizePixels() const;
    // Paints page `index` (0-based) with its top-left corner at the painter's
    // origin, in layout pixels (LayoutDpi); the caller scales the painter.
    // `highlight`, when not null, is drawn as a selection.
    void paintPage(QPainter &painter, int index, const QTextCursor &highlight = {}) const;
    // The page that holds a position of the body.
    int pageOf(const QTextCursor &cursor) const;
    // Page `index` as an image at `dpi` (white background).
    QImage pageImage(int index, int dpi) const;

    // Paints every page on a paged device (printer, PDF writer) whose page
    // layout the caller has set; returns false when there is no page.
    bool paintAll(QPagedPaintDevice &device) const;
    // Paints pages `first` to `last` (0-based, within the pages); false when
    // the range holds no page.
    bool paintPages(QPagedPaintDevice &device, int first, int last) const;
    // Writes the pages to a PDF file (replacing it only when the whole file
    // was written). Returns false and writes nothing when there is no page;
    // throws EngineError when the file cannot be written.
    bool writePdf(const QString &path, const QString &title = {}) const;
    // Prints on `printer` with the report's page layout: every page, or the
    // pages of the range chosen in the print dialog. Nothing is printed when
    // there is no page to print (returns false).
    bool print(QPrinter &printer) const;

private:
    enum class Resources { Folder, InsideOnly };
    ReportDocument(const QString &html, const QString &baseDir, Resources resources);
    void layoutPages();
    QString headerFooterHtml(const QString &fragment, int page) const;
    // A header or footer fragment as a document of its own, with the
    // template's style sheet.
    QString fragmentHtml(const QString &fragment) const;
    void markPageNumbers();
    void numberBodyPages();
    std::unique_ptr<QTextDocument> makeDocument(const QString &html) const;
    std::unique_ptr<QTextDocument> fragmentText(const QString &fragment) const;

    QString m_html;
    QString m_baseDir;
    Resources m_resources = Resources::Folder;
    QString m_styleSheet;
    QString m_headerFragment;
    QString m_footerFragment;
    std::unique_ptr<QTextDocument> m_body;
    QPageLayout m_layout;
    bool m_autoHeight = false;
    bool m_hasContent = false;
    qreal m_headerHeight = 0;
    qreal m_footerHeight = 0;
    qreal m_bodyPageHeight = 0;
    int m_pageCount = 0;
    // The page numbers and counts in the body: each cursor selects the
    // number now printed (at first the token itself).
    struct BodyPageNumber
    {
        QTextCursor cursor;
        bool count = false;
    };
    QList<BodyPageNumber> m_pageNumbers;
};

} // namespace lcjxc::report

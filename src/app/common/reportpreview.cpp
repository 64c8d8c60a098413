/*
 * Shows a rendered report's pages and offers its outputs. ReportPageView is a scroll area whose
 * canvas paints the pages of a document it does not own, stacked downward with PageGap around them
 * at the current zoom. pageRect provides one geometry for painting, scrolling to a page and
 * working out the current page. ReportPreview renders the report on construction, owns the
 * document and drives the view through zoom, search, page setup, print, PDF, Excel, report files
 * and the designer. Each replacement of the document clears the view first. Once a report file is
 * opened, the dialog shows that file's pages, and the designer, Excel export and reload are
 * switched off.
 */
#include "reportpreview.h"

#include "app/common/busycursor.h"
#include "app/common/desktoplinks.h"
#include "app/common/messages.h"
#include "app/common/reportdesigner.h"
#include "app/common/shortcuts.h"
#include "engine/errors.h"
#include "engine/report/printsystem.h"
#include "engine/report/reportfile.h"
#include "engine/report/xlsxexport.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPaintEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTextDocument>
#include <QVBoxLayout>

namespace lcjxc {

namespace {
// Pixels between pages and between the pages and the canvas edges.
constexpr int PageGap = 16;
} // namespace

// The widget inside the scroll area that paints the pages it shows.
class ReportPageCanvas : public QWidget
{
public:
    explicit ReportPageCanvas(ReportPageView *view) : QWidget(view), m_view(view)
    {
        // paintEvent fills the whole exposed area itself, so Qt need not erase it first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor(0x80, 0x80, 0x80));
        const report::ReportDocument *document = m_view->m_document;
        if (!document)
            return;
        // A document with no pages shows a message instead of a blank canvas.
        if (document->pageCount() == 0) {
            painter.setPen(Qt::white);
            painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("报表没有可打印的内容"));
            return;
        }
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        for (int i = 0; i < document->pageCount(); ++i) {
            const QRectF page = m_view->pageRect(i);
            // Skips pages whose rectangle, grown by 4 pixels to cover the shadow, misses the
            // exposed area.
            if (!page.adjusted(-4, -4, 4, 4).intersects(event->rect()))
                continue;
            // The drop shadow: a dark copy of the page offset 3 pixels down and to the right.
            painter.fillRect(page.translated(3, 3), QColor(0x40, 0x40, 0x40));
            painter.save();
            painter.translate(page.topLeft());
            painter.setClipRect(QRectF(QPointF(0, 0), page.size()));
            // After the move to the page's corner and the clip to its scaled size, scaling lets
            // paintPage draw in unscaled page pixels.
            painter.scale(m_view->m_zoom, m_view->m_zoom);
            // Only the page that holds the search hit gets its cursor; every other page gets a
            // null cursor.
            document->paintPage(painter, i, i == m_view->m_highlightPage ? m_view->m_highlight : QTextCursor());
            painter.restore();
        }
    }

private:
    ReportPageView *m_view;
};

ReportPageView::ReportPageView(QWidget *parent) : QScrollArea(parent)
{
    m_canvas = new ReportPageCanvas(this);
    setWidget(m_canvas);
    // The canvas keeps the size that updateCanvasSize gives it, and the scroll bars follow that
    // size.
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { Q_EMIT currentPageChanged(currentPage()); });
    updateCanvasSize();
}

void ReportPageView::setDocument(const report::ReportDocument *document)
{
    m_document = document;
    // The old highlight belongs to the previous document, so it is dropped.
    m_highlight = QTextCursor();
    m_highlightPage = -1;
    // In fit-width mode the zoom follows the new document's page width.
    if (m_fitWidth && m_document)
        m_zoom = pageWidthZoom();
    updateCanvasSize();
    m_canvas->update();
    Q_EMIT currentPageChanged(currentPage());
}

void ReportPageView::setZoom(qreal zoom)
{
    // Reads the page before zooming and scrolls back to it afterwards, so zooming keeps the same
    // page in view; the zoom is held between 0.1 and 8.
    const int page = currentPage();
    m_zoom = qBound(0.1, zoom, 8.0);
    updateCanvasSize();
    showPage(page);
    m_canvas->update();
}

qreal ReportPageView::pageWidthZoom() const
{
    if (!m_document)
        return 1.0;
    const qreal available = viewport()->width() - 2 * PageGap;
    // For example, with a viewport 832 pixels wide and a page 800 pixels wide, (832 − 32) / 800
    // gives 1.0. The result is never below 0.1.
    return qMax(0.1, available / m_document->pageSizePixels().width());
}

qreal ReportPageView::wholePageZoom() const
{
    if (!m_document)
        return 1.0;
    const QSizeF page = m_document->pageSizePixels();
    const qreal byWidth = (viewport()->width() - 2 * PageGap) / page.width();
    const qreal byHeight = (viewport()->height() - 2 * PageGap) / page.height();
    // The smaller of the width fit and the height fit, so a whole page fits in the viewport.
    return qMax(0.1, qMin(byWidth, byHeight));
}

QRectF ReportPageView::pageRect(int index) const
{
    if (!m_document)
        return {};
    const QSizeF size = m_document->pageSizePixels() * m_zoom;
    // Centred across the canvas, but at least PageGap from its left edge when the page is wider
    // than the viewport.
    const qreal x = qMax(qreal(PageGap), (m_canvas->width() - size.width()) / 2);
    // With zoom 1 and pages 1000 pixels high, page 2 starts at 16 + 2 × 1016 = 2048.
    return QRectF(QPointF(x, PageGap + index * (size.height() + PageGap)), size);
}

void ReportPageView::updateCanvasSize()
{
    // Without pages the canvas just fills the viewport, so the "no content" message is centred.
    if (!m_document || m_document->pageCount() == 0) {
        m_canvas->resize(viewport()->size());
        return;
    }
    const QSizeF page = m_document->pageSizePixels() * m_zoom;
    const int pages = m_document->pageCount();
    const int width = qMax(viewport()->width(), qCeil(page.width()) + 2 * PageGap);
    // One page height and one gap for each page, plus a final gap below the last page.
    const int height = qCeil(pages * (page.height() + PageGap)) + PageGap;
    m_canvas->resize(width, height);
}

void ReportPageView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // The fit is recomputed before the canvas is sized, so both use the new viewport.
    if (m_fitWidth && m_document)
        m_zoom = pageWidthZoom();
    updateCanvasSize();
}

void ReportPageView::setFitWidth(bool fit)
{
    m_fitWidth = fit;
    // Turning fitting off keeps the current zoom.
    if (fit && m_document)
        setZoom(pageWidthZoom());
}

void ReportPageView::setHighlight(const QTextCursor &cursor)
{
    m_highlight = cursor;
    // The page is found from the cursor; a null cursor or no document gives -1, and then the view
    // does not scroll.
    m_highlightPage = (m_document && !cursor.isNull()) ? m_document->pageOf(cursor) : -1;
    if (m_highlightPage >= 0)
        showPage(m_highlightPage);
    m_canvas->update();
}

void ReportPageView::showPage(int index)
{
    if (!m_document || m_document->pageCount() == 0)
        return;
    // Out-of-range indices are clamped to the first or last page.
    index = qBound(0, index, m_document->pageCount() - 1);
    // Puts the page's top half a gap below the viewport's top.
    verticalScrollBar()->setValue(int(pageRect(index).top()) - PageGap / 2);
    Q_EMIT currentPageChanged(currentPage());
}

int ReportPageView::currentPage() const
{
    if (!m_document || m_document->pageCount() == 0)
        return 0;
    const qreal pageHeight = m_document->pageSizePixels().height() * m_zoom + PageGap;
    const qreal top = verticalScrollBar()->value() + PageGap / 2.0;
    // Adds half a gap before dividing by the page stride. With a stride of 1016, showPage(1) sets
    // the scroll value to 1024, and (1024 + 8) / 1016 gives page 1.
    return qBound(0, int(top / pageHeight), m_document->pageCount() - 1);
}

// --- ReportPreview ----------------------------------------------------------

ReportPreview::ReportPreview(const report::Report &report, QWidget *parent)
    : QDialog(parent), m_report(report), m_printer(QPrinter::HighResolution)
{
    {
        BusyCursor busy;
        // render can throw EngineError, which the static preview() catches around construction;
        // the busy cursor ends before the widgets are built.
        m_document = m_report.render();
    }
    buildUi();
    m_view->setDocument(m_document.get());
    refreshPageLabel();
}

ReportPreview::~ReportPreview()
{
    // The view paints the document: let it go first.
    m_view->setDocument(nullptr);
}

void ReportPreview::buildUi()
{
    setObjectName(QStringLiteral("RMPreview"));
    setWindowTitle(QStringLiteral("打印预览"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    resize(980, 760);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *bar = new QHBoxLayout;
    layout->addLayout(bar);

    auto button = [&](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };

    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("ZoomBox"));
    // Each item's data is its zoom factor; -1 means fit the page width and -2 means fit the whole
    // page.
    for (int percent : {50, 75, 100, 125, 150, 200})
        m_zoomBox->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    m_zoomBox->addItem(QStringLiteral("页宽"), -1.0);
    m_zoomBox->addItem(QStringLiteral("整页"), -2.0);
    // Index 2 is "100%".
    m_zoomBox->setCurrentIndex(2);
    bar->addWidget(new QLabel(QStringLiteral("缩放："), this));
    bar->addWidget(m_zoomBox);
    connect(m_zoomBox, &QComboBox::activated, this, &ReportPreview::chooseZoom);

    m_findEdit = new QLineEdit(this);
    m_findEdit->setObjectName(QStringLiteral("FindEdit"));
    m_findEdit->setPlaceholderText(QStringLiteral("查找内容"));
    // Room for a few characters, however many buttons share the bar.
    const int findRoom = m_findEdit->fontMetrics().horizontalAdvance(QString(8, QChar(0x4E2D))) + 12;
    m_findEdit->setMinimumWidth(findRoom);
    m_findEdit->setMaximumWidth(qMax(160, findRoom));
    bar->addWidget(m_findEdit);
    QPushButton *find = button(QStringLiteral("FindButton"), QStringLiteral("查找(F3)"));
    connect(find, &QPushButton::clicked, this, &ReportPreview::findClicked);
    connect(m_findEdit, &QLineEdit::returnPressed, this, &ReportPreview::findClicked);

    m_openFileButton = button(QStringLiteral("OpenReportButton"), QStringLiteral("打开"));
    connect(m_openFileButton, &QPushButton::clicked, this, &ReportPreview::openFileClicked);
    m_saveFileButton = button(QStringLiteral("SaveReportButton"), QStringLiteral("保存"));
    connect(m_saveFileButton, &QPushButton::clicked, this, &ReportPreview::saveFileClicked);
    // The file buttons stay hidden until setOptions offers them.
    setReportFiles(ReportFiles::NotOffered);

    connect(button(QStringLiteral("PageSetupButton"), QStringLiteral("页面设置")), &QPushButton::clicked, this,
            &ReportPreview::pageSetupClicked);
    m_printButton = button(QStringLiteral("PrintButton"), QStringLiteral("打印"));
    connect(m_printButton, &QPushButton::clicked, this, &ReportPreview::printClicked);
    m_pdfButton = button(QStringLiteral("PdfButton"), QStringLiteral("保存PDF"));
    connect(m_pdfButton, &QPushButton::clicked, this, &ReportPreview::pdfClicked);
    m_excelButton = button(QStringLiteral("ExcelButton"), QStringLiteral("导出Excel"));
    connect(m_excelButton, &QPushButton::clicked, this, &ReportPreview::excelClicked);
    m_designButton = button(QStringLiteral("DesignButton"), QStringLiteral("设计"));
    connect(m_designButton, &QPushButton::clicked, this, &ReportPreview::openDesigner);
    // A report without a template name has nothing to design.
    m_designButton->setVisible(!m_report.templateName().isEmpty());
    connect(button(QStringLiteral("ExitButton"), QStringLiteral("退出")), &QPushButton::clicked, this,
            &QDialog::accept);
    bar->addStretch();
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("PageLabel"));
    bar->addWidget(m_pageLabel);

    m_view = new ReportPageView(this);
    m_view->setObjectName(QStringLiteral("PageView"));
    layout->addWidget(m_view, 1);
    connect(m_view, &ReportPageView::currentPageChanged, this, &ReportPreview::refreshPageLabel);

    addShortcut(this, Qt::Key_F3, this, &ReportPreview::findClicked);
    addShortcut(this, QKeySequence::Find, [this] {
        m_findEdit->setFocus();
        m_findEdit->selectAll();
    });
    addShortcut(this, QKeySequence::Print, this, &ReportPreview::printClicked);
    // Each step multiplies or divides the zoom by 1.25, and the view clamps the result.
    addShortcut(this, QKeySequence::ZoomIn, [this] { setZoom(m_view->zoom() * 1.25); });
    addShortcut(this, QKeySequence::ZoomOut, [this] { setZoom(m_view->zoom() / 1.25); });
}

void ReportPreview::refreshPageLabel()
{
    const int pages = m_document ? m_document->pageCount() : 0;
    m_pageLabel->setText(pages == 0 ? QStringLiteral("共 0 页")
                                    : QStringLiteral("第 %1 页 / 共 %2 页").arg(m_view->currentPage() + 1).arg(pages));
    // Printing, PDF and report-file saving are disabled when there are no pages.
    m_printButton->setEnabled(pages > 0);
    m_pdfButton->setEnabled(pages > 0);
    m_saveFileButton->setEnabled(pages > 0);
}

void ReportPreview::setReportFiles(ReportFiles files)
{
    m_openFileButton->setVisible(files == ReportFiles::Offered);
    m_saveFileButton->setVisible(files == ReportFiles::Offered);
}

// Not offered for a document loaded from a file, whatever the options say.
void ReportPreview::setExcelExportOffered(bool offered) { m_excelButton->setVisible(offered && !m_fromFile); }

void ReportPreview::setDesignOffered(bool offered)
{
    m_designButton->setVisible(offered && !m_fromFile && !m_report.templateName().isEmpty());
}

void ReportPreview::setOptions(const Options &options)
{
    m_title = options.title;
    setReportFiles(options.files);
    setExcelExportOffered(options.excelExport);
    setDesignOffered(options.design);
}

QString ReportPreview::title() const
{
    // Goes in order: the loaded file's title, the options' title, the template name, then the
    // report's "title" variable.
    if (m_fromFile)
        return m_fileTitle;
    if (!m_title.isEmpty())
        return m_title;
    if (!m_report.templateName().isEmpty())
        return m_report.templateName();
    return m_report.variable(QStringLiteral("title"));
}

void ReportPreview::setZoom(qreal zoom)
{
    m_view->setZoom(zoom);
}

void ReportPreview::chooseZoom(int index)
{
    const qreal value = m_zoomBox->itemData(index).toDouble();
    // The fit factors are computed for the viewport at the moment of choosing and are not kept on
    // later resizes.
    if (value == -1.0)
        setZoom(m_view->pageWidthZoom());
    else if (value == -2.0)
        setZoom(m_view->wholePageZoom());
    else
        setZoom(value);
}

bool ReportPreview::findText(const QString &text)
{
    if (text.isEmpty())
        return false;
    QTextDocument &body = m_document->body();
    // Repeating the same text searches on from the last hit, while a new text starts from the top.
    const QTextCursor from = (text == m_findText && !m_found.isNull()) ? m_found : QTextCursor(&body);
    QTextCursor hit = body.find(text, from);
    // When nothing is found after a later position, the search wraps once to the start.
    if (hit.isNull() && !from.atStart())
        hit = body.find(text, QTextCursor(&body));
    m_findText = text;
    // A miss stores a null cursor, which clears the highlight and resets the next search to the
    // top.
    m_found = hit;
    m_view->setHighlight(hit);
    refreshPageLabel();
    return !hit.isNull();
}

void ReportPreview::findClicked()
{
    const QString text = m_findEdit->text();
    if (text.isEmpty()) {
        m_findEdit->setFocus();
        return;
    }
    if (!findText(text))
        Messages::info(this, QStringLiteral("没有找到“%1”！").arg(text));
}

void ReportPreview::savePdf(const QString &path)
{
    BusyCursor busy;
    m_document->writePdf(path, title());
}

void ReportPreview::exportXlsx(const QString &path)
{
    BusyCursor busy;
    // An exporter set by the caller replaces the default export of the shown pages.
    if (m_exporter)
        m_exporter(path);
    else
        report::writeDocumentXlsx(path, *m_document, title());
}

void ReportPreview::pageSetupClicked()
{
    // The papers offered are those of the printer "打印" prints on.
    if (!report::directToDefaultPrinter(m_printer))
        m_printer.setOutputFormat(QPrinter::PdfFormat);
    m_printer.setPageLayout(m_document->pageLayout());
    QPageSetupDialog dialog(&m_printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_document->setPageLayout(m_printer.pageLayout());
    // Re-set so the canvas, fit zoom and page count follow the new layout.
    m_view->setDocument(m_document.get());
    refreshPageLabel();
}

void ReportPreview::printClicked()
{
    // The Print shortcut still reaches here when the button is disabled.
    if (m_document->pageCount() == 0)
        return;
    // Straight to the default printer, with the paper of the page setup,
    // without a print dialog: the same printer as every direct print.
    try {
        BusyCursor busy;
        report::printOnDefaultPrinter(*m_document, title());
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

namespace {
QString suggestedPath(const QString &name, const QString &suffix)
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The Documents folder plus the title, or "报表" when there is none.
    return dir + u'/' + (name.isEmpty() ? QStringLiteral("报表") : name) + suffix;
}

QString withSuffix(QString path, const QString &suffix)
{
    // The check ignores case: "a.PDF" stays as it is, and "a" becomes "a.pdf".
    if (!path.endsWith(suffix, Qt::CaseInsensitive))
        path += suffix;
    return path;
}
} // namespace

void ReportPreview::pdfClicked()
{
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("保存为PDF文件"),
                                                suggestedPath(title(), QStringLiteral(".pdf")),
                                                QStringLiteral("PDF 文件 (*.pdf)"));
    if (path.isEmpty())
        return;
    try {
        savePdf(withSuffix(path, QStringLiteral(".pdf")));
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

void ReportPreview::excelClicked()
{
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("导出到Excel文件"),
                                                suggestedPath(title(), QStringLiteral(".xlsx")),
                                                QStringLiteral("Excel 工作簿 (*.xlsx)"));
    if (path.isEmpty())
        return;
    exportAndOpen(withSuffix(path, QStringLiteral(".xlsx")));
}

void ReportPreview::exportAndOpen(const QString &path)
{
    try {
        exportXlsx(path);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return;
    }
    // When the desktop cannot open the workbook, the user is told where it was written.
    if (!DesktopLinks::open(QUrl::fromLocalFile(path)))
        Messages::info(this, QStringLiteral("数据已导出到：%1").arg(QDir::toNativeSeparators(path)));
}

void ReportPreview::saveReportFile(const QString &path)
{
    BusyCursor busy;
    report::ReportFile::save(path, *m_document, title());
}

void ReportPreview::openReportFile(const QString &path)
{
    report::ReportFile loaded;
    {
        BusyCursor busy;
        // load can throw; the dialog's state changes only after it succeeds, so a failed open
        // leaves the current pages shown.
        loaded = report::ReportFile::load(path);
    }
    // The pages of a file have no template and no rows behind them.
    m_fromFile = true;
    m_fileTitle = loaded.title;
    m_exporter = {};
    m_designButton->setVisible(false);
    m_excelButton->setVisible(false);
    showDocument(std::move(loaded.document));
}

void ReportPreview::showDocument(std::unique_ptr<report::ReportDocument> document)
{
    // The view is cleared before the old document is freed, and the search state is reset because
    // its cursors point into that document.
    m_view->setDocument(nullptr);
    m_document = std::move(document);
    m_found = QTextCursor();
    m_findText.clear();
    m_view->setDocument(m_document.get());
    refreshPageLabel();
}

void ReportPreview::saveFileClicked()
{
    const QString suffix = u'.' + QLatin1String(report::ReportFile::Suffix);
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("保存报表文件"),
                                                      suggestedPath(title(), suffix),
                                                      QStringLiteral("报表文件 (*%1)").arg(suffix));
    if (path.isEmpty())
        return;
    try {
        saveReportFile(withSuffix(path, suffix));
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

void ReportPreview::openFileClicked()
{
    const QString suffix = u'.' + QLatin1String(report::ReportFile::Suffix);
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("打开报表文件"), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
        QStringLiteral("报表文件 (*%1);;所有文件 (*)").arg(suffix));
    if (path.isEmpty())
        return;
    try {
        openReportFile(path);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

void ReportPreview::openDesigner()
{
    if (m_fromFile || m_report.templateName().isEmpty())
        return;
    ReportDesigner designer(m_report, this);
    designer.exec();
    // Re-renders only if the designer saved at least once.
    if (designer.wasSaved())
        reload();
}

bool ReportPreview::reload()
{
    // A document loaded from a file has no report to render again.
    if (m_fromFile)
        return false;
    try {
        std::unique_ptr<report::ReportDocument> document;
        {
            BusyCursor busy;
            document = m_report.render();
        }
        // Reached only after a successful render; on failure the current pages stay.
        showDocument(std::move(document));
        return true;
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return false;
    }
}

void ReportPreview::preview(QWidget *parent, const report::Report &report, Exporter exporter, ReportFiles files)
{
    // Wraps the files choice into Options, keeping the other options at their defaults.
    preview(parent, report, std::move(exporter), Options{.files = files});
}

void ReportPreview::preview(QWidget *parent, const report::Report &report, Exporter exporter, const Options &options)
{
    std::unique_ptr<ReportPreview> dialog;
    try {
        // Construction renders the report, so a render error is reported here before any dialog is
        // shown.
        dialog = std::make_unique<ReportPreview>(report, parent);
    } catch (const EngineError &e) {
        Messages::info(parent, e.message());
        return;
    }
    dialog->setExporter(std::move(exporter));
    dialog->setOptions(options);
    dialog->exec();
}

void ReportPreview::previewBuilt(QWidget *parent, const std::function<std::optional<report::Report>()> &build)
{
    std::optional<report::Report> report;
    try {
        BusyCursor busy;
        // The busy cursor covers only the build, and a build that returns no report shows nothing.
        report = build();
    } catch (const EngineError &e) {
        Messages::info(parent, e.message());
        return;
    }
    if (report)
        preview(parent, *report);
}

bool ReportPreview::printDirect(QWidget *parent, const report::Report &report)
{
    try {
        BusyCursor busy;
        // Returns what the print returns, and false after an error has been reported.
        return report.printToDefaultPrinter();
    } catch (const EngineError &e) {
        Messages::info(parent, e.message());
        return false;
    }
}

} // namespace lcjxc

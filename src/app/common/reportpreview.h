#pragma once

#include "engine/report/report.h"

#include <QDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QTextCursor>

#include <functional>
#include <optional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lcjxc {

class ReportPageCanvas;

// The pages of a prepared report, one under the other, at a zoom.
class ReportPageView : public QScrollArea
{
    Q_OBJECT
public:
    explicit ReportPageView(QWidget *parent = nullptr);

    // Not owned; null shows nothing.
    void setDocument(const report::ReportDocument *document);
    const report::ReportDocument *document() const { return m_document; }

    // 1.0 shows the page at its printed size on a 96 dpi screen.
    void setZoom(qreal zoom);
    qreal zoom() const { return m_zoom; }
    // The zoom at which a page fills the width / the whole view.
    qreal pageWidthZoom() const;
    // Keeps the zoom at the page width as the view and document change.
    void setFitWidth(bool fit);
    qreal wholePageZoom() const;

    // Marks a found text and scrolls its page into view.
    void setHighlight(const QTextCursor &cursor);
    void showPage(int index);
    // The page at the top of the view (0-based).
    int currentPage() const;

Q_SIGNALS:
    void currentPageChanged(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class ReportPageCanvas;
    QRectF pageRect(int index) const;
    void updateCanvasSize();

    ReportPageCanvas *m_canvas = nullptr;
    const report::ReportDocument *m_document = nullptr;
    qreal m_zoom = 1.0;
    bool m_fitWidth = false;
    QTextCursor m_highlight;
    int m_highlightPage = -1;
};

// RMPreview: the print preview of a prepared report. The operator zooms,
// finds text in the pages, sets up the page, prints (straight to the
// default printer, no print dialog), saves a PDF, exports to Excel and opens
// the template's designer. Where its opener offers report files, it also
// saves the prepared report to a file ("保存") and opens such a file ("打开")
// to view and print it again as it was; a report opened from a file has no
// template or rows, so it offers no designer and no Excel export.
//
//   report::Report report(context.folder(), "rmcgjh");
//   report.setVariable("id", number); ...
//   ReportPreview::preview(this, report);         // shows messages itself
//   ReportPreview::printDirect(this, report);     // default printer, no dialog
class ReportPreview : public QDialog
{
    Q_OBJECT
public:
    // Writes the export workbook to a path (list reports write their rows).
    using Exporter = std::function<void(const QString &path)>;
    // Whether the preview offers saving and opening report files.
    enum class ReportFiles { NotOffered, Offered };

    // What a preview offers besides zoom, find, page set-up, print and PDF.
    // The report windows whose preview has no Excel export or no designer
    // turn those off.
    struct Options
    {
        ReportFiles files = ReportFiles::NotOffered;
        bool excelExport = true; // "导出Excel"
        bool design = true;      // "设计" (only for a report with a template)
        // The report's name for its files, sheet and print job; empty: the
        // template's name.
        QString title;
    };

    // Renders the report; throws EngineError for a missing or broken template.
    explicit ReportPreview(const report::Report &report, QWidget *parent = nullptr);
    ~ReportPreview() override;

    // Shows the preview modally. A missing or broken template is reported
    // ("找不到报表模板文件：…") and nothing is shown.
    static void preview(QWidget *parent, const report::Report &report, Exporter exporter = {},
                        ReportFiles files = ReportFiles::NotOffered);
    static void preview(QWidget *parent, const report::Report &report, Exporter exporter, const Options &options);
    // Builds a report under the busy cursor (a saved document read again,
    // say) and previews it; nothing when the build gives none. An engine
    // refusal of the build is shown.
    static void previewBuilt(QWidget *parent, const std::function<std::optional<report::Report>()> &build);
    // Prints on the default printer without a dialog and without preview;
    // nothing is printed when the report has no page. Errors are reported.
    // Returns whether pages were printed.
    static bool printDirect(QWidget *parent, const report::Report &report);

    void setExporter(Exporter exporter) { m_exporter = std::move(exporter); }
    // Shows the buttons "打开" and "保存" of report files.
    void setReportFiles(ReportFiles files);
    // Shows or hides "导出Excel" and "设计" (the latter only ever for a
    // report with a template).
    void setExcelExportOffered(bool offered);
    void setDesignOffered(bool offered);
    // Applies them all.
    void setOptions(const Options &options);

    // The report's name: the title its opener gives, else its template's, or
    // the title a list report carries; for a report opened from a file, the
    // title saved with it.
    QString title() const;
    // Whether the pages shown come from a report file.
    bool isFromFile() const { return m_fromFile; }

    const report::ReportDocument &document() const { return *m_document; }
    // The report it shows: its template, variables and rows.
    const report::Report &report() const { return m_report; }
    ReportPageView *pageView() const { return m_view; }

    // The actions of the buttons, without their file and printer dialogs.
    void setZoom(qreal zoom);
    // Finds the next occurrence after the last one found (wrapping to the
    // top) and shows its page; false when the text is nowhere.
    bool findText(const QString &text);
    void savePdf(const QString &path);
    // Writes the workbook: the exporter's, or the prepared report as shown
    // (report::writeDocumentXlsx). Throws EngineError when it cannot.
    void exportXlsx(const QString &path);
    // "导出Excel" after its file dialog: writes the workbook and opens it in
    // the desktop's program for workbooks; where the desktop opens nothing,
    // says where it was written. A failure is shown.
    void exportAndOpen(const QString &path);
    // Saves the prepared report, as laid out now, to a report file; throws
    // EngineError when it cannot be written.
    void saveReportFile(const QString &path);
    // Shows the report of a report file in place of the current one; throws
    // EngineError for a file that cannot be read or is not a report file,
    // leaving the pages shown as they were.
    void openReportFile(const QString &path);
    // Opens the designer on the template and shows the saved design.
    void openDesigner();
    // Renders the report again from its template (after a design change).
    bool reload();

private:
    void buildUi();
    void refreshPageLabel();
    void chooseZoom(int index);
    void findClicked();
    void pageSetupClicked();
    void printClicked();
    void pdfClicked();
    void excelClicked();
    void saveFileClicked();
    void openFileClicked();
    void showDocument(std::unique_ptr<report::ReportDocument> document);

    report::Report m_report;
    std::unique_ptr<report::ReportDocument> m_document;
    Exporter m_exporter;
    QPrinter m_printer;
    ReportPageView *m_view = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QLineEdit *m_findEdit = nullptr;
    QLabel *m_pageLabel = nullptr;
    QPushButton *m_printButton = nullptr;
    QPushButton *m_pdfButton = nullptr;
    QPushButton *m_designButton = nullptr;
    QPushButton *m_excelButton = nullptr;
    QPushButton *m_openFileButton = nullptr;
    QPushButton *m_saveFileButton = nullptr;
    bool m_fromFile = false;
    QString m_fileTitle;
    QString m_title;
    QTextCursor m_found;
    QString m_findText;
};

} // namespace lcjxc

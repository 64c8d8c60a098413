/*
 * Exports reports to .xlsx workbooks with libxlsxwriter in two ways. writeXlsx writes each
 * SheetTable, with its declared columns and formats, to a sheet of its own. writeDocumentXlsx
 * flattens a prepared ReportDocument into one sheet of rows read from its page header, body and
 * page footer. Both go through Workbook, which writes to a temporary file in the target's folder
 * and moves it into place only in close(); a throw before that leaves the destination untouched,
 * and the destructor deletes the temporary. Texts pass through utf8() and sheet names through
 * sheetNameOf() to stay within spreadsheet limits, and column widths follow the widest text
 * written.
 */
#include "xlsxexport.h"

#include "engine/errors.h"
#include "engine/report/report.h"
#include "engine/report/reportdocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <xlsxwriter.h>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace lcjxc::report {

namespace {

// Every export error carries this main message; the detail text names the cause.
const QString ExportFailed = QStringLiteral("导出Excel文件失败！");

// Display width of a text in spreadsheet characters: CJK characters are two.
double textWidth(const QString &text)
{
    // For example, "商品A" measures 2+2+1 = 5; callers add 2 as padding.
    double width = 0;
    for (const QChar c : text)
        width += c.unicode() >= 0x2E80 ? 2.0 : 1.0;
    return width;
}

QString sheetNameOf(const QString &name)
{
    QString clean = name;
    clean.remove(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")));
    clean = clean.trimmed().left(31);
    return clean.isEmpty() ? QStringLiteral("Sheet1") : clean;
}

// Cut to 32767 characters, the most a cell holds, before encoding, so an overlong text is
// shortened instead of passed whole to the writer.
std::string utf8(const QString &text)
{
    const QByteArray bytes = text.left(32767).toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

// A workbook written to a temporary file beside the target and moved over
// it once complete, so that a failed export leaves the old file alone.
class Workbook
{
public:
    // The temporary sits beside the target so the final move stays in one folder. QTemporaryFile
    // only reserves a unique name; auto-removal is turned off so that name survives close() and
    // libxlsxwriter creates the workbook under it.
    explicit Workbook(const QString &path) : m_path(path)
    {
        const QFileInfo target(path);
        if (!target.absoluteDir().exists())
            throw EngineError(ExportFailed, QStringLiteral("folder does not exist: ") + target.absolutePath());
        QTemporaryFile temp(target.absoluteDir().filePath(QStringLiteral(".lcjxc-export-XXXXXX.xlsx")));
        if (!temp.open())
            throw EngineError(ExportFailed, temp.errorString());
        m_tempPath = temp.fileName();
        temp.setAutoRemove(false);
        temp.close();
        // libxlsxwriter keeps its scratch files in the system temp folder; options.tmpdir points
        // into m_tempDir, which must live as long as the workbook.
        lxw_workbook_options options = {};
        options.constant_memory = LXW_FALSE;
        m_tempDir = QDir::tempPath().toUtf8();
        options.tmpdir = m_tempDir.data();
        m_book = workbook_new_opt(QFile::encodeName(m_tempPath).constData(), &options);
        if (!m_book) {
            QFile::remove(m_tempPath);
            throw EngineError(ExportFailed, QStringLiteral("workbook could not be created"));
        }
    }
    // m_book is still set only when close() never ran, as after a throw; the half-built workbook
    // is closed and its temporary deleted.
    ~Workbook()
    {
        if (m_book) {
            workbook_close(m_book);
            QFile::remove(m_tempPath);
        }
    }
    lxw_workbook *book() { return m_book; }

    // Call once, after all sheets are written. m_book is cleared before any throw, so the
    // destructor never closes the workbook a second time.
    void close(ExistingFile existing = ExistingFile::Replace)
    {
        const lxw_error error = workbook_close(m_book);
        m_book = nullptr;
        if (error != LXW_NO_ERROR) {
            QFile::remove(m_tempPath);
            throw EngineError(ExportFailed, QString::fromUtf8(lxw_strerror(error)));
        }
        const QByteArray from = QFile::encodeName(m_tempPath);
        const QByteArray to = QFile::encodeName(m_path);
        if (existing == ExistingFile::Keep) {
            // A second name for the finished file appears only where no file
            // is: checking and placing are one step, so a file written
            // meanwhile by another export is never replaced.
#ifdef Q_OS_UNIX
            const bool placed = ::link(from.constData(), to.constData()) == 0;
            // After a successful link the finished file has a second name, so deleting the
            // temporary name keeps it; after a failed link this removes the only copy.
            QFile::remove(m_tempPath);
#else
            // QFile::rename refuses to overwrite an existing target, which keeps an existing file
            // just as link does.
            const bool placed = QFile::rename(m_tempPath, m_path);
            if (!placed)
                QFile::remove(m_tempPath);
#endif
            if (!placed)
                throw EngineError(ExportFailed, QStringLiteral("file exists or cannot be placed: ") + m_path);
            return;
        }
        // In Replace mode the finished file is moved over the target; if the move fails, the
        // temporary is removed and the target is left as it was.
        if (std::rename(from.constData(), to.constData()) != 0) {
            QFile::remove(m_tempPath);
            throw EngineError(ExportFailed, QStringLiteral("cannot replace ") + m_path);
        }
    }

private:
    QString m_path;
    QString m_tempPath;
    // UTF-8 bytes of the temp folder path that options.tmpdir points into.
    QByteArray m_tempDir;
    lxw_workbook *m_book = nullptr;
};

// Turns any libxlsxwriter status into the export error, so every write call can be wrapped instead
// of tested.
void check(lxw_error error)
{
    if (error != LXW_NO_ERROR)
        throw EngineError(ExportFailed, QString::fromUtf8(lxw_strerror(error)));
}

// The cell formats every sheet of a workbook shares.
struct SheetFormats
{
    explicit SheetFormats(lxw_workbook *book);

    lxw_format *titleFormat;
    lxw_format *headFormat;
    lxw_format *textFormat;
    lxw_format *moneyFormat;
    lxw_format *quantityFormat;
    lxw_format *integerFormat;
    lxw_format *generalFormat;
    lxw_format *totalText;
    lxw_format *totalMoney;
    lxw_format *totalQuantity;
};

// The formats belong to the workbook and are made once for all its sheets.
SheetFormats::SheetFormats(lxw_workbook *book)
{
    titleFormat = workbook_add_format(book);
    format_set_bold(titleFormat);
    format_set_font_size(titleFormat, 14);
    headFormat = workbook_add_format(book);
    format_set_bold(headFormat);
    format_set_border(headFormat, LXW_BORDER_THIN);
    format_set_bg_color(headFormat, 0xE8E8E8);
    format_set_align(headFormat, LXW_ALIGN_CENTER);
    textFormat = workbook_add_format(book);
    format_set_border(textFormat, LXW_BORDER_THIN);
    moneyFormat = workbook_add_format(book);
    format_set_border(moneyFormat, LXW_BORDER_THIN);
    format_set_num_format(moneyFormat, "#,##0.00");
    // Quantities in the general format, which shows each as printed: 8 and
    // 12.5 (a pattern such as "0.####" would show the whole one as "8.").
    quantityFormat = workbook_add_format(book);
    format_set_border(quantityFormat, LXW_BORDER_THIN);
    // "0" shows no decimals, so 12.6 displays as 13 while the cell keeps 12.6.
    integerFormat = workbook_add_format(book);
    format_set_border(integerFormat, LXW_BORDER_THIN);
    format_set_num_format(integerFormat, "0");
    generalFormat = workbook_add_format(book);
    format_set_border(generalFormat, LXW_BORDER_THIN);
    // The total formats repeat the body ones in bold; totalQuantity has no number format, so
    // totals show like quantities.
    totalText = workbook_add_format(book);
    format_set_bold(totalText);
    format_set_border(totalText, LXW_BORDER_THIN);
    totalMoney = workbook_add_format(book);
    format_set_bold(totalMoney);
    format_set_border(totalMoney, LXW_BORDER_THIN);
    format_set_num_format(totalMoney, "#,##0.00");
    totalQuantity = workbook_add_format(book);
    format_set_bold(totalQuantity);
    format_set_border(totalQuantity, LXW_BORDER_THIN);
}

// Lays out the sheet from row 0: the title (merged across the columns when there are two or more),
// one row per note in column 0, the heading row, the data rows, and a totals row when totals
// exist.
void writeSheet(lxw_workbook *book, const SheetFormats &formats, const SheetTable &table)
{
    // The sheet takes sheetName, or the title when sheetName is empty.
    lxw_worksheet *sheet = workbook_add_worksheet(book, utf8(sheetNameOf(table.sheetName.isEmpty() ? table.title
                                                                                                      : table.sheetName))
                                                            .c_str());
    if (!sheet)
        throw EngineError(ExportFailed, QStringLiteral("worksheet could not be added"));
    lxw_format *titleFormat = formats.titleFormat;
    lxw_format *headFormat = formats.headFormat;
    lxw_format *textFormat = formats.textFormat;
    lxw_format *moneyFormat = formats.moneyFormat;
    lxw_format *quantityFormat = formats.quantityFormat;
    lxw_format *integerFormat = formats.integerFormat;
    lxw_format *generalFormat = formats.generalFormat;
    lxw_format *totalText = formats.totalText;
    lxw_format *totalMoney = formats.totalMoney;
    lxw_format *totalQuantity = formats.totalQuantity;

    const int columnCount = int(table.columns.size());
    QList<double> widths(columnCount, 6);
    lxw_row_t row = 0;
    if (!table.title.isEmpty()) {
        if (columnCount > 1)
            check(worksheet_merge_range(sheet, row, 0, row, lxw_col_t(columnCount - 1), utf8(table.title).c_str(),
                                        titleFormat));
        else
            check(worksheet_write_string(sheet, row, 0, utf8(table.title).c_str(), titleFormat));
        ++row;
    }
    for (const QString &note : table.notes) {
        check(worksheet_write_string(sheet, row, 0, utf8(note).c_str(), nullptr));
        ++row;
    }
    // The freeze below goes just under this row, so the title, notes and headings stay on screen
    // while scrolling.
    const lxw_row_t headRow = row;
    for (int c = 0; c < columnCount; ++c) {
        check(worksheet_write_string(sheet, row, lxw_col_t(c), utf8(table.columns[c].heading).c_str(), headFormat));
        widths[c] = qMax(widths[c], textWidth(table.columns[c].heading) + 2);
    }
    // Without columns no heading row is written, and the data follows the notes directly.
    if (columnCount > 0)
        ++row;

    // A row or totals list may run past the declared columns; such cells use Auto and widen no
    // column.
    auto writeCell = [&](lxw_row_t r, int c, const QVariant &value, bool total) {
        const Format format = c < columnCount ? table.columns[c].format : Format::Auto;
        // An invalid or null value, or an empty string, becomes a blank cell that still carries
        // the border.
        if (!value.isValid() || value.isNull() || (value.metaType().id() == QMetaType::QString && value.toString().isEmpty())) {
            check(worksheet_write_blank(sheet, r, lxw_col_t(c), total ? totalText : generalFormat));
            return;
        }
        // Declared numeric columns try to read any value as a figure, so " 12.50 " is trimmed and
        // parsed; Auto columns try only values that Money::isNumber accepts. When no amount comes
        // out, the value falls through and is written as text.
        const bool numeric = format == Format::Money || format == Format::Quantity || format == Format::Integer;
        if (numeric || (format == Format::Auto && Money::isNumber(value))) {
            std::optional<Money> amount;
            if (value.metaType() == QMetaType::fromType<Money>())
                amount = value.value<Money>();
            else if (Money::isNumber(value))
                amount = Money::fromVariant(value);
            else
                amount = Money::parse(value.toString().trimmed());
            if (amount) {
                // The column's format rules; a value typed as money decides
                // only in a column that has none.
                lxw_format *f = generalFormat;
                // For example, a Money value in an Auto column gets moneyFormat, and a plain 3 in
                // an Auto totals row gets totalQuantity; integer totals are not bold.
                if (format == Format::Quantity)
                    f = total ? totalQuantity : quantityFormat;
                else if (format == Format::Integer)
                    f = integerFormat;
                else if (format == Format::Money || value.metaType() == QMetaType::fromType<Money>())
                    f = total ? totalMoney : moneyFormat;
                else if (total)
                    f = totalQuantity;
                check(worksheet_write_number(sheet, r, lxw_col_t(c), amount->toDouble(), f));
                // The width is measured on the amount as toGrouped(2) renders it, even in quantity
                // columns.
                if (c < columnCount)
                    widths[c] = qMax(widths[c], textWidth(amount->toGrouped(2)) + 2);
                return;
            }
        }
        // The value did not read as a figure, so any declared format other than Auto renders it as
        // Text.
        const QString text = formatValue(value, format == Format::Auto ? Format::Auto : Format::Text);
        check(worksheet_write_string(sheet, r, lxw_col_t(c), utf8(text).c_str(), total ? totalText : textFormat));
        if (c < columnCount)
            widths[c] = qMax(widths[c], textWidth(text) + 2);
    };

    // Rows are written as given; a short row leaves its remaining cells unwritten.
    for (const QVariantList &values : table.rows) {
        for (int c = 0; c < values.size(); ++c)
            writeCell(row, c, values[c], false);
        ++row;
    }
    if (!table.totals.isEmpty()) {
        for (int c = 0; c < table.totals.size(); ++c)
            writeCell(row, c, table.totals[c], true);
        ++row;
    }
    for (int c = 0; c < columnCount; ++c) {
        // A column's own width wins; otherwise the measured width is used, capped at 50, so a
        // heading of six CJK characters gives 6*2+2 = 14.
        const double width = table.columns[c].width > 0 ? table.columns[c].width : qMin(widths[c], 50.0);
        check(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), width, nullptr));
    }
    if (columnCount > 0)
        worksheet_freeze_panes(sheet, headRow + 1, 0);
}

} // namespace

// The formats are made once and shared by every sheet; `existing` tells close() whether an
// existing file may be replaced.
void writeXlsx(const QString &path, const QList<SheetTable> &tables, ExistingFile existing)
{
    Workbook workbook(path);
    lxw_workbook *book = workbook.book();
    const SheetFormats formats(book);
    for (const SheetTable &table : tables)
        writeSheet(book, formats, table);
    workbook.close(existing);
}

void writeXlsx(const QString &path, const SheetTable &table)
{
    writeXlsx(path, QList<SheetTable>{table});
}

namespace {

// A line of a prepared report as a row of the workbook: a paragraph is one
// cell, a table row its cells.
struct DocumentCell
{
    QString text;
    QString mark; // Report::MoneyMark or QuantityMark: a figure that fills the cell
};
struct DocumentRow
{
    QList<DocumentCell> cells;
    bool head = false; // a table's heading row
};

// The two page tokens, spliced into the caption pattern below as a character class.
const QChar PageTokens[] = {ReportDocument::PageToken, ReportDocument::PageCountToken};

bool hasPageNumber(const QString &text)
{
    return text.contains(ReportDocument::PageToken) || text.contains(ReportDocument::PageCountToken);
}

// A text without its page number and page count, which mean nothing in a
// workbook: "第 1 页 / 共 2 页" goes, "打印日期：… 第 1 页" keeps its date.
QString withoutPageNumbers(QString text)
{
    // Removes each token together with an optional 第 or 共 before it, the spaces around it and an
    // optional 页 after it. With tokens, "第 1 页 / 共 2 页" leaves " / ", which the second pattern
    // strips from both ends.
    static const QRegularExpression caption(QStringLiteral("(?:第|共)?\\s*[%1%2]\\s*页?")
                                                .arg(PageTokens[0])
                                                .arg(PageTokens[1]));
    static const QRegularExpression separators(QStringLiteral("^[\\s/|／]+|[\\s/|／]+$"));
    return text.remove(caption).remove(separators);
}

// Reads a cell or paragraph as the workbook writes it: its text on one
// line, without pictures and page numbers, and the mark of a figure when a
// marked figure is all it holds.
class CellReader
{
public:
    // Marked fragments are counted through their tooltip; any other fragment with visible text
    // sets m_words, which later keeps the cell from becoming a figure.
    void add(const QTextBlock &block)
    {
        separate();
        for (auto f = block.begin(); !f.atEnd(); ++f) {
            const QTextFragment fragment = f.fragment();
            if (!fragment.isValid())
                continue;
            const QString tip = fragment.charFormat().toolTip();
            if (tip == Report::MoneyMark || tip == Report::QuantityMark) {
                m_mark = tip;
                ++m_marked;
            } else if (!fragment.text().trimmed().isEmpty()) {
                m_words = true;
            }
            // Marked and unmarked fragments alike go into the text.
            m_text += fragment.text();
        }
    }
    // A table inside a cell: its words.
    void add(const QTextFrame *frame)
    {
        // A nested table's whole text counts as words, so a cell holding one never becomes a
        // figure.
        separate();
        QTextCursor cursor = frame->firstCursorPosition();
        cursor.setPosition(frame->lastPosition(), QTextCursor::KeepAnchor);
        m_text += cursor.selectedText();
        m_words = true;
    }
    // Paragraph and line breaks become spaces, and embedded objects such as pictures are dropped.
    // A cell with a page token loses the tokens and any mark. Otherwise the mark is kept only for
    // exactly one marked fragment and no other words, so "合计" beside a marked figure, or two
    // marked figures, give no mark.
    DocumentCell cell() const
    {
        QString text = m_text;
        text.replace(QChar::ParagraphSeparator, u' ')
            .replace(QChar::LineSeparator, u' ')
            .remove(QChar::ObjectReplacementCharacter);
        if (hasPageNumber(text))
            return {withoutPageNumbers(text).trimmed(), QString()};
        return {text.trimmed(), m_words || m_marked != 1 ? QString() : m_mark};
    }

private:
    // The blocks and frames of one cell are joined by a single space.
    void separate()
    {
        if (!m_text.isEmpty())
            m_text += u' ';
    }

    QString m_text;
    QString m_mark;
    int m_marked = 0;
    bool m_words = false;
};

// The lines of a frame (the body, a page header or footer) in their order;
// lines with nothing left to show are dropped.
void collectFrame(const QTextFrame *frame, QList<DocumentRow> &rows)
{
    // Walks the frame's children in order: tables row by row, other nested frames by recursion,
    // and loose blocks as one-cell rows.
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame *child = it.currentFrame()) {
            if (const auto *table = qobject_cast<const QTextTable *>(child)) {
                // Rows before headerRowCount are flagged head, so their texts are written bold and
                // never turned into numbers.
                const int headerRows = table->format().headerRowCount();
                for (int r = 0; r < table->rows(); ++r) {
                    DocumentRow row{{}, r < headerRows};
                    bool any = false;
                    for (int c = 0; c < table->columns(); ++c) {
                        const QTextTableCell cell = table->cellAt(r, c);
                        // A cell covered by a merged span reports the span's first row and column;
                        // it gets an empty cell so the cells after it keep their columns.
                        if (cell.row() != r || cell.column() != c) {
                            row.cells.append(DocumentCell());
                            continue;
                        }
                        CellReader reader;
                        for (auto inside = cell.begin(); !inside.atEnd(); ++inside) {
                            if (const QTextFrame *inner = inside.currentFrame())
                                reader.add(inner);
                            else
                                reader.add(inside.currentBlock());
                        }
                        row.cells.append(reader.cell());
                        any = any || !row.cells.last().text.isEmpty();
                    }
                    // A table row whose cells all came out empty, such as one holding only
                    // pictures or page numbers, is dropped.
                    if (any)
                        rows.append(row);
                }
            } else {
                collectFrame(child, rows);
            }
        } else {
            CellReader reader;
            reader.add(it.currentBlock());
            const DocumentCell line = reader.cell();
            if (!line.text.isEmpty())
                rows.append({{line}, false});
        }
    }
}

} // namespace

// The header lines come first, then the body, then the footer, each once. Row r of rows becomes
// sheet row r and cell c column c, so different tables line up only by position.
void writeDocumentXlsx(const QString &path, const ReportDocument &document, const QString &sheetName)
{
    QList<DocumentRow> rows;
    if (const auto header = document.pageHeaderText())
        collectFrame(header->rootFrame(), rows);
    collectFrame(document.body().rootFrame(), rows);
    if (const auto footer = document.pageFooterText())
        collectFrame(footer->rootFrame(), rows);

    Workbook workbook(path);
    lxw_workbook *book = workbook.book();
    lxw_worksheet *sheet = workbook_add_worksheet(book, utf8(sheetNameOf(sheetName)).c_str());
    if (!sheet)
        throw EngineError(ExportFailed, QStringLiteral("worksheet could not be added"));
    lxw_format *boldFormat = workbook_add_format(book);
    format_set_bold(boldFormat);
    lxw_format *moneyFormat = workbook_add_format(book);
    format_set_num_format(moneyFormat, "#,##0.00");
    lxw_format *quantityFormat = nullptr; // general: 8 and 12.5 as printed

    // A marked figure is a number in its format. Of the texts without a
    // mark (a template's own words, a variable) only those that are plainly
    // amounts become numbers: "1,234.50", "-12.5". Numbers without a
    // decimal point stay text, so that goods numbers such as "0001" and
    // phone numbers keep their digits. Such a number shows as printed: with
    // two decimals as money, any other (a quantity such as "12.5") in the
    // quantity format.
    static const QRegularExpression amount(QStringLiteral("^[-+]?(\\d{1,3}(,\\d{3})+|\\d+)\\.\\d+$"));
    // widths grows as rows reach new columns, and each column starts at 6.
    QList<double> widths;
    for (int r = 0; r < rows.size(); ++r) {
        const DocumentRow &row = rows[r];
        for (int c = 0; c < row.cells.size(); ++c) {
            const QString &text = row.cells[c].text;
            const QString &mark = row.cells[c].mark;
            if (widths.size() <= c)
                widths.append(6);
            if (text.isEmpty())
                continue;
            std::optional<Money> figure;
            bool money = false;
            // A marked cell is parsed whatever its shape, so "8" marked as a quantity becomes the
            // number 8. An unmarked text in a heading row is never parsed.
            if (!mark.isEmpty()) {
                figure = Money::parse(text);
                money = mark == Report::MoneyMark;
            } else if (!row.head && amount.match(text).hasMatch()) {
                figure = Money::parse(text);
                // Two characters after the last point mean money: "1,234.50" has size 8 and its
                // point at 5, and 8-5 = 3. "12.5" gives 2 and stays a quantity.
                money = text.size() - text.lastIndexOf(u'.') == 3;
            }
            // A text that matched the pattern but that Money::parse refuses is written as text
            // below.
            if (figure) {
                check(worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), figure->toDouble(),
                                             money ? moneyFormat : quantityFormat));
                widths[c] = qMax(widths[c], textWidth(text) + 2);
                continue;
            }
            check(worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), utf8(text).c_str(),
                                         row.head ? boldFormat : nullptr));
            // A single-cell line (title, note) does not widen its column.
            if (row.cells.size() > 1)
                widths[c] = qMax(widths[c], textWidth(text) + 2);
        }
    }
    // Columns have no width of their own here and are capped at 50; single-cell lines such as the
    // title may run into their neighbours.
    for (int c = 0; c < widths.size(); ++c)
        check(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), qMin(widths[c], 50.0), nullptr));
    // close() without an argument replaces an existing file.
    workbook.close();
}

} // namespace lcjxc::report

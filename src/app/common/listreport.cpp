/*
 * Builds a printable list from a DataGrid or an item model, then renders it as an HTML report or
 * as an xlsx sheet. fromGrid and fromModel fill parallel per-column lists (headings, formats,
 * alignments, widths) and per-row lists of shown texts and raw values, plus an optional totals
 * row. The texts feed report() and the values feed sheet(), so the printed page shows formatted
 * strings while the spreadsheet keeps numbers. templateSource lays out the page from the column
 * count and widths, and report() fills its h, c and t placeholders by column index.
 */
#include "listreport.h"

#include "app/common/datagrid.h"
#include "app/common/reportpreview.h"
#include "engine/errors.h"

#include <QAbstractItemModel>

namespace lcjxc {

namespace {

// A Bool is taken as it is. Otherwise the text "true" in any case, or any number other than zero,
// counts as ticked. For example, "1" and "-2" are ticked, while "0", "" and "yes" are not.
bool isTicked(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool();
    const QString text = value.toString().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double number = text.toDouble(&ok);
    return ok && number != 0;
}

// The model's column of a field: its header text (EditRole: a query's column
// name), without regard to case; -1 when it has none.
int columnOfField(const QAbstractItemModel &model, const QString &field)
{
    for (int c = 0; c < model.columnCount(); ++c) {
        if (model.headerData(c, Qt::Horizontal, Qt::EditRole).toString().compare(field, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

QString alignAttribute(Qt::Alignment alignment)
{
    // Right wins when both right and centre are set. Left gives no attribute at all, leaving the
    // cell's default alignment.
    if (alignment & Qt::AlignRight)
        return QStringLiteral(" align=\"right\"");
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral(" align=\"center\"");
    return {};
}

} // namespace

report::Format reportFormatOf(const GridColumn &column)
{
    // The order matters. Check boxes and display columns are Text even when numeric. Money
    // patterns come next, then Plain patterns or an unpatterned sum (Quantity). Other numeric
    // columns get Auto, and everything else is Text.
    if (column.isCheckBox || column.display)
        return report::Format::Text;
    if (column.format == NumberPattern::Currency || column.format == NumberPattern::TwoDecimals
        || column.format == NumberPattern::Grouped)
        return report::Format::Money;
    // A sum without a pattern shows as the quantities do.
    if (column.format == NumberPattern::Plain || (column.format.isEmpty() && column.footer.kind == GridFooter::Sum))
        return report::Format::Quantity;
    if (column.isNumeric())
        return report::Format::Auto;
    return report::Format::Text;
}

// The stamp defaults to today's date with an empty caption until setPrintTime adds a caption and
// the time of day.
ListReport::ListReport(QString title)
    : m_title(std::move(title)), m_printStamp(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))
{
}

void ListReport::setPrintTime(const QString &caption, const QDateTime &time)
{
    m_printCaption = caption;
    m_printStamp = time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

ListReport ListReport::fromGrid(const QString &title, const DataGrid &grid)
{
    ListReport list(title);
    QList<int> columns;
    for (int c = 0; c < grid.columnCount(); ++c) {
        const GridColumn &column = grid.column(c);
        // Hidden columns are skipped. `columns` maps each report column to its grid column, for
        // use by the row and footer loops.
        if (!column.visible)
            continue;
        columns.append(c);
        list.m_headings.append(column.caption);
        const report::Format format = reportFormatOf(column);
        list.m_formats.append(format);
        Qt::Alignment alignment = column.alignment;
        if (!alignment)
            alignment = column.isCheckBox ? Qt::AlignHCenter : (column.isNumeric() ? Qt::AlignRight : Qt::AlignLeft);
        list.m_alignments.append(alignment);
        // Widths have a floor of 30, so even a collapsed column keeps a share of the page width in
        // templateSource.
        list.m_widths.append(qMax(grid.columnWidth(c), 30));
    }
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList texts;
        QVariantList values;
        for (int c : std::as_const(columns)) {
            const GridColumn &column = grid.column(c);
            const QVariant value = grid.cellValue(r, c);
            if (column.isCheckBox) {
                // A check box becomes "√" or empty in both texts and values, so the sheet shows
                // the same mark as the page instead of a raw flag.
                const QString mark = isTicked(value) ? QStringLiteral("√") : QString();
                texts.append(mark);
                values.append(mark);
                continue;
            }
            const QString text = grid.cellText(r, c);
            texts.append(text);
            // Display columns keep their shown text as the value; other columns keep the raw cell
            // value for the sheet.
            values.append(column.display ? QVariant(text) : value);
        }
        list.m_texts.append(texts);
        list.m_values.append(values);
    }
    if (grid.isFooterVisible()) {
        bool any = false;
        QStringList texts;
        QVariantList values;
        for (int c : std::as_const(columns)) {
            const QString text = grid.footerText(c);
            any = any || !text.isEmpty();
            texts.append(text);
            // A sum is money only under a money column; a quantity's sum
            // is a plain number, as its column's values are.
            if (grid.column(c).footer.kind == GridFooter::Sum)
                values.append(reportFormatOf(grid.column(c)) == report::Format::Money
                                  ? QVariant::fromValue(grid.footerValue(c))
                                  : QVariant(grid.footerValue(c).toDouble()));
            else
                values.append(text);
        }
        // The footer becomes a totals row only if at least one visible column has footer text.
        if (any) {
            list.m_totalTexts = texts;
            list.m_totalValues = values;
        }
    }
    return list;
}

ListReport ListReport::fromModel(const QString &title, const QAbstractItemModel &model,
                                 const QList<ListReportColumn> &columns, const QMap<int, QString> &totals)
{
    ListReport list(title);
    QList<ListReportColumn> chosen = columns;
    // With no columns given, every model column is taken in order with Auto format and width 0,
    // which becomes 80 below.
    if (chosen.isEmpty()) {
        for (int c = 0; c < model.columnCount(); ++c)
            chosen.append({model.headerData(c, Qt::Horizontal, Qt::EditRole).toString(), QString(),
                           report::Format::Auto, 0});
    }
    // Each column is the model's column of its name, wherever it stands.
    QList<int> modelColumns;
    for (const ListReportColumn &column : std::as_const(chosen)) {
        const int at = columnOfField(model, column.field);
        // A missing field throws EngineError, so no partly built list is returned.
        if (at < 0)
            throw EngineError(QStringLiteral("报表数据没有字段：%1").arg(column.field));
        modelColumns.append(at);
        // An empty heading falls back to the model's DisplayRole header.
        list.m_headings.append(column.heading.isEmpty()
                                   ? model.headerData(at, Qt::Horizontal, Qt::DisplayRole).toString()
                                   : column.heading);
        list.m_formats.append(column.format);
        const bool numeric = column.format == report::Format::Money || column.format == report::Format::Quantity
                             || column.format == report::Format::Integer;
        list.m_alignments.append(numeric ? Qt::AlignRight : Qt::AlignLeft);
        list.m_widths.append(column.width > 0 ? column.width : 80);
    }
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList texts;
        QVariantList values;
        for (int c = 0; c < chosen.size(); ++c) {
            const ListReportColumn &column = chosen.at(c);
            const QModelIndex index = model.index(r, modelColumns.at(c));
            const QVariant value = model.data(index, Qt::EditRole);
            QString text;
            // For Auto and Text, the model's shown value is preferred, with the edit value as a
            // fallback, both formatted as Auto. Other formats format the raw edit value.
            if (column.format == report::Format::Auto || column.format == report::Format::Text) {
                const QVariant shown = model.data(index, Qt::DisplayRole);
                text = shown.isValid() ? report::formatValue(shown, report::Format::Auto)
                                       : report::formatValue(value, report::Format::Auto);
            } else {
                text = report::formatValue(value, column.format);
            }
            texts.append(text);
            // Text columns store the formatted string for the sheet; all other columns store the
            // raw EditRole value.
            values.append(column.format == report::Format::Text ? QVariant(text) : value);
        }
        list.m_texts.append(texts);
        list.m_values.append(values);
    }
    // Totals are keyed by report column, not model column. Missing keys give empty strings, so the
    // totals row has one entry per column, and all entries are strings.
    if (!totals.isEmpty()) {
        for (int c = 0; c < chosen.size(); ++c) {
            list.m_totalTexts.append(totals.value(c));
            list.m_totalValues.append(totals.value(c));
        }
    }
    return list;
}

QString ListReport::templateSource() const
{
    const int columns = columnCount();
    int totalWidth = 0;
    for (int w : m_widths)
        totalWidth += w;
    // For example, six columns of width 160 add up to 960, which is over 900, so the page turns
    // landscape.
    const bool landscape = columns > 8 || totalWidth > 900;

    QString html;
    html += QStringLiteral("<html><head>\n<meta name=\"page-size\" content=\"A4\"/>\n");
    html += QStringLiteral("<meta name=\"orientation\" content=\"%1\"/>\n")
                .arg(landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    html += QStringLiteral("<meta name=\"margins\" content=\"12,10,12,10\"/>\n"
                           "<style>\nbody { font-size: 9pt; }\n.title { font-size: 15pt; font-weight: bold; }\n"
                           ".small { font-size: 8pt; color: #555555; }\n"
                           ".lines th { background-color: #e6e6e6; font-weight: bold; }\n</style>\n</head><body>\n");
    html += QStringLiteral("<pagefooter><table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr>"
                           "<td class=\"small\">{{title}}</td>"
                           "<td class=\"small\" align=\"right\">第 {{page}} 页 / 共 {{pages}} 页</td>"
                           "</tr></table></pagefooter>\n");
    html += QStringLiteral("<p align=\"center\" class=\"title\">{{title}}</p>\n");
    html += QStringLiteral("{{#note}}<p align=\"center\">{{note}}</p>{{/note}}\n");
    html += QStringLiteral("<p align=\"right\">{{printcaption}}{{printdate}}</p>\n");
    html += QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" class=\"lines\" "
                           "style=\"border-collapse: collapse; border-color: #000000;\">\n<thead><tr>");
    for (int c = 0; c < columns; ++c) {
        // Each header width is its share of the total width in whole percent, at least 1. For
        // example, widths 100 and 300 give 25% and 75%. Integer division can make the shares add
        // up to less than 100.
        const int percent = totalWidth > 0 ? qMax(1, m_widths[c] * 100 / totalWidth) : 100 / qMax(columns, 1);
        html += QStringLiteral("<th width=\"%1%\">{{h%2}}</th>").arg(percent).arg(c);
    }
    html += QStringLiteral("</tr></thead>\n{{#rows}}<tr>");
    for (int c = 0; c < columns; ++c)
        html += QStringLiteral("<td%1>{{c%2}}</td>").arg(alignAttribute(m_alignments[c])).arg(c);
    // When the rows dataset is empty, this section prints a single row spanning all columns, at
    // least one.
    html += QStringLiteral("</tr>\n{{/rows}}\n{{^rows}}<tr><td colspan=\"%1\" align=\"center\">（没有记录）</td></tr>{{/rows}}\n")
                .arg(qMax(columns, 1));
    // The totals row is bold, follows the column alignments and closes the same table.
    if (!m_totalTexts.isEmpty()) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < columns; ++c)
            html += QStringLiteral("<td%1><b>{{t%2}}</b></td>").arg(alignAttribute(m_alignments[c])).arg(c);
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n</body></html>\n");
    return html;
}

report::Report ListReport::report() const
{
    report::Report r = report::Report::fromSource(templateSource());
    r.setVariable(QStringLiteral("title"), m_title);
    r.setVariable(QStringLiteral("note"), m_note);
    r.setVariable(QStringLiteral("printcaption"), m_printCaption);
    r.setVariable(QStringLiteral("printdate"), m_printStamp);
    // The variable names h<c> and t<c> must match the placeholders that templateSource writes.
    // Totals are set only for indices that exist.
    for (int c = 0; c < columnCount(); ++c) {
        r.setVariable(QStringLiteral("h%1").arg(c), m_headings[c]);
        if (c < m_totalTexts.size())
            r.setVariable(QStringLiteral("t%1").arg(c), m_totalTexts[c]);
    }
    report::ReportDataset rows(QStringLiteral("rows"));
    // Every field is Text and carries a pre-formatted string, so the page prints exactly what
    // fromGrid or fromModel formatted.
    for (int c = 0; c < columnCount(); ++c)
        rows.addField(QStringLiteral("c%1").arg(c), report::Format::Text);
    for (const QStringList &texts : m_texts) {
        QVariantList values;
        for (const QString &text : texts)
            values.append(text);
        rows.addRow(values);
    }
    r.addDataset(rows);
    return r;
}

report::SheetTable ListReport::sheet() const
{
    report::SheetTable table;
    table.title = m_title;
    // The title also names the sheet. The print caption and stamp are always a note; the user note
    // is added only when set.
    table.sheetName = m_title;
    if (!m_note.isEmpty())
        table.notes.append(m_note);
    table.notes.append(m_printCaption + m_printStamp);
    for (int c = 0; c < columnCount(); ++c)
        table.columns.append({m_headings[c], m_formats[c], 0});
    // The raw values go to the sheet, so numbers stay numeric in the xlsx file, unlike the texts
    // used for printing.
    table.rows = m_values;
    table.totals = m_totalValues;
    return table;
}

void ListReport::writeXlsx(const QString &path) const
{
    report::writeXlsx(path, sheet());
}

void ListReport::preview(QWidget *parent) const
{
    // The xlsx callback holds its own copy of the list, not a pointer to this object.
    // m_reportFiles decides whether ReportPreview offers report files.
    const ListReport copy = *this;
    ReportPreview::preview(parent, report(), [copy](const QString &path) { copy.writeXlsx(path); },
                           m_reportFiles ? ReportPreview::ReportFiles::Offered : ReportPreview::ReportFiles::NotOffered);
}

void ListReport::preview(QWidget *parent, const QString &title, const DataGrid &grid)
{
    fromGrid(title, grid).preview(parent);
}

void ListReport::preview(QWidget *parent, const QString &title, const QAbstractItemModel &model,
                         const QList<ListReportColumn> &columns, const QMap<int, QString> &totals)
{
    // fromModel may throw before any preview is shown.
    fromModel(title, model, columns, totals).preview(parent);
}

} // namespace lcjxc

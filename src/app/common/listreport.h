#pragma once

#include "engine/report/report.h"
#include "engine/report/xlsxexport.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

class QAbstractItemModel;
class QWidget;

namespace lcjxc {

class DataGrid;
struct GridColumn;

// One column of a list report over a model.
struct ListReportColumn
{
    QString field;           // the model's column of this name (its header text)
    QString heading;         // empty: the model's header text
    report::Format format = report::Format::Auto;
    int width = 0;           // relative width; 0 = by the heading
};

// How a grid column's values print and export: money "0.00" where the grid
// shows two decimals, quantities (and sums without a pattern) as the grid
// shows them, check boxes and words as shown, other numbers by their value.
report::Format reportFormatOf(const GridColumn &column);

// The printed form of a list window: title, "打印日期：" with the date (or
// another caption with the time, setPrintTime),
// column headings, the rows, an optional totals line and page numbers. It is
// shown in the report preview, whose Excel export writes the rows with
// numbers as numbers.
//
//   ListReport::preview(this, "商品信息", *ui.dxDBGrid1);        // a grid as shown
//   ListReport::preview(this, "仓库信息", model, {{"id", "编号"}, {"ckmc", "仓库名称"}},
//                       {{1, "记录数：3"}});                       // a model
class ListReport
{
public:
    explicit ListReport(QString title);

    // The grid's visible columns with their captions, its rows in the order
    // shown with the texts shown (check boxes as "√"), and its footer as the
    // totals line.
    static ListReport fromGrid(const QString &title, const DataGrid &grid);
    // The model's columns (all, or those given by name) and rows; `totals`
    // holds the text under a column (by its position in the report). Throws
    // EngineError for a field the model does not have.
    static ListReport fromModel(const QString &title, const QAbstractItemModel &model,
                                const QList<ListReportColumn> &columns = {}, const QMap<int, QString> &totals = {});

    const QString &title() const { return m_title; }
    // A line under the title (e.g. "查询日期：2024-01-01 至 2024-01-31").
    void setNote(const QString &note) { m_note = note; }
    void setPrintDate(const QDate &date) { m_printStamp = date.toString(QStringLiteral("yyyy-MM-dd")); }
    // The caption and moment the report prints in place of "打印日期：" and
    // today's date ("打印时间：" with the date and time).
    void setPrintTime(const QString &caption, const QDateTime &time);

    int columnCount() const { return int(m_headings.size()); }
    int rowCount() const { return int(m_texts.size()); }
    const QStringList &headings() const { return m_headings; }
    QString text(int row, int column) const { return m_texts.value(row).value(column); }
    const QStringList &totals() const { return m_totalTexts; }

    // The report to preview or print (a template built for these columns).
    report::Report report() const;
    // The table as written to a workbook.
    report::SheetTable sheet() const;
    void writeXlsx(const QString &path) const;

    // Whether its preview also saves and opens report files.
    void setReportFiles(bool offered) { m_reportFiles = offered; }
    bool offersReportFiles() const { return m_reportFiles; }

    // Shows the list in the report preview with its Excel export.
    void preview(QWidget *parent) const;
    static void preview(QWidget *parent, const QString &title, const DataGrid &grid);
    static void preview(QWidget *parent, const QString &title, const QAbstractItemModel &model,
                        const QList<ListReportColumn> &columns = {}, const QMap<int, QString> &totals = {});

private:
    QString templateSource() const;

    QString m_title;
    QString m_note;
    QString m_printCaption = QStringLiteral("打印日期：");
    QString m_printStamp;
    QStringList m_headings;
    QList<report::Format> m_formats;
    QList<Qt::Alignment> m_alignments;
    QList<int> m_widths;
    QList<QStringList> m_texts;     // as printed
    QList<QVariantList> m_values;   // for the workbook
    QStringList m_totalTexts;       // as printed; empty when no totals line
    QVariantList m_totalValues;
    bool m_reportFiles = false;
};

} // namespace lcjxc

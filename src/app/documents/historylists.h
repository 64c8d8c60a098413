#pragma once

#include "app/common/gridcolumn.h"
#include "app/common/listreport.h"

#include <QDate>
#include <QList>
#include <QSqlQuery>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;

namespace lcjxc {

class DataGrid;
class DateEdit;
class QueryModel;

// The control names of one history tab of a stock document window.
struct HistoryListNames
{
    const char *from, *to, *query;
    const char *documentsRadio, *summaryRadio, *detailRadio;
    const char *documentsPanel, *summaryPanel;
    const char *documents, *lines, *summary, *goodsDocuments, *detail;
    const char *numberLabel, *goodsLabel;
};

// What a history tab shows: its names, captions and columns, and the fields
// the lists are linked by.
struct HistoryListLayout
{
    HistoryListNames names;
    QString periodCaption; // before the first date, e.g. "调拨时间："
    QString numberCaption; // before the number whose lines are listed
    QString goodsCaption;  // before the goods whose documents are listed
    QList<GridColumn> documentColumns, lineColumns, summaryColumns, goodsDocumentColumns, detailColumns;
    QString numberField = QStringLiteral("id");     // a document's number in the document list
    QString goodsField = QStringLiteral("spid");    // a goods' id in the summary
    QString goodsNameField = QStringLiteral("spmc"); // its name there
};

// The engine calls that fill the lists, each returning an executed query.
struct HistorySources
{
    std::function<QSqlQuery()> documents;
    std::function<QSqlQuery()> summary;
    std::function<QSqlQuery()> detail;
    std::function<QSqlQuery(const QString &number)> lines;
    std::function<QSqlQuery(const QString &goodsId)> goodsDocuments;
};

// The history of saved stock documents on a tab of their window: the period
// with "查询(F2)" and the three views "单据表" (the documents over the lines
// of the selected one), "汇总表" (a summary per goods over the documents
// holding the selected goods) and "明细表" (every line). The tab fills the
// lists through the engine calls it gives; picking a document or a goods
// loads its lines or documents. The transfer history uses it; the loss and
// surplus and the split and bundle histories are of the same build.
class DocumentHistoryLists : public QWidget
{
    Q_OBJECT
public:
    enum class Shown { Documents, Summary, Detail };

    explicit DocumentHistoryLists(const HistoryListLayout &layout, QWidget *parent = nullptr);
    ~DocumentHistoryLists() override;

    QDate from() const;
    QDate to() const;
    void setPeriod(const QDate &from, const QDate &to);
    DateEdit *fromEdit() const { return m_from; }
    DateEdit *toEdit() const { return m_to; }
    QPushButton *queryButton() const { return m_query; }
    // The caption before the first date (a history re-captions it).
    QLabel *periodLabel() const { return m_periodLabel; }
    // A captioned field of the filter row, placed before "查询(F2)".
    void addFilterField(const QString &caption, QWidget *field, int stretch = 0);
    // The three view buttons shown or hidden (a history of documents and
    // lines alone hides them and shows the documents).
    void setViewsShown(bool shown);

    // Fills the document list; when it has rows and `dependents` is set,
    // the summary and the detail too, then the documents of the first
    // goods and the lines of the current document. Without rows every other
    // list is closed. A refusal of the engine is shown. Returns whether
    // documents were found.
    bool fill(const HistorySources &sources, bool dependents = true);
    // Every list emptied, the captions too.
    void closeLists();
    // The document list and the lines of its document emptied (leaving the tab).
    void closeDocuments();

    Shown shown() const;
    void show(Shown which);

    QueryModel *documents() const { return m_documents; }
    QueryModel *lines() const { return m_lines; }
    QueryModel *summary() const { return m_summary; }
    QueryModel *goodsDocuments() const { return m_goodsDocuments; }
    QueryModel *detail() const { return m_detail; }
    DataGrid *documentGrid() const { return m_documentGrid; }
    DataGrid *lineGrid() const { return m_lineGrid; }
    DataGrid *summaryGrid() const { return m_summaryGrid; }
    DataGrid *goodsDocumentGrid() const { return m_goodsDocumentGrid; }
    DataGrid *detailGrid() const { return m_detailGrid; }
    // The grid of a view: the document list, the summary or the detail.
    DataGrid *viewGrid(Shown which) const;
    QLabel *numberLabel() const { return m_number; }
    QLabel *goodsLabel() const { return m_goodsName; }

    // The current document's model row; -1 when the list is closed or empty.
    int currentDocument() const;

    // The menu of the document list, the summary and the detail list.
    void setListMenu(QMenu *menu);
    // The view shown as a list report titled `title`, with `note` under the
    // title; nothing when its list is closed or empty.
    std::optional<ListReport> listReport(const QString &title, const QString &note) const;

Q_SIGNALS:
    // Enter or a double click on a row of the document list, the documents
    // of a goods or the detail: the list and its model row.
    void documentRowActivated(const QueryModel *list, int row);

private:
    bool load(QueryModel *model, const std::function<QSqlQuery()> &run);
    void showDocumentLines();
    void showGoodsDocuments();

    HistoryListLayout m_layout;
    HistorySources m_sources;
    QHBoxLayout *m_top = nullptr;
    QLabel *m_periodLabel = nullptr;
    DateEdit *m_from = nullptr;
    DateEdit *m_to = nullptr;
    QPushButton *m_query = nullptr;
    QRadioButton *m_radios[3] = {};
    QWidget *m_panels[3] = {};
    QueryModel *m_documents = nullptr;
    QueryModel *m_lines = nullptr;
    QueryModel *m_summary = nullptr;
    QueryModel *m_goodsDocuments = nullptr;
    QueryModel *m_detail = nullptr;
    DataGrid *m_documentGrid = nullptr;
    DataGrid *m_lineGrid = nullptr;
    DataGrid *m_summaryGrid = nullptr;
    DataGrid *m_goodsDocumentGrid = nullptr;
    DataGrid *m_detailGrid = nullptr;
    QLabel *m_number = nullptr;
    QLabel *m_goodsName = nullptr;
};

} // namespace lcjxc

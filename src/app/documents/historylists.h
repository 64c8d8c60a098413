#pragma once

#include "app/common/gridcolumn.h"
#include "app/common/listreport.h"
#include "app/documents/documentviews.h"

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

namespace lcjxc {

class DataGrid;
class Database;
class DateEdit;
class PagedQueryModel;
class QueryModel;

// The control names of the filter row of a history tab; the views' names
// are in its DocumentViewLayout.
struct HistoryListNames
{
    const char *from, *to, *query;
};

// What a history tab shows: its filter row and its views (names, captions,
// columns, and the fields the lists are linked by).
struct HistoryListLayout
{
    HistoryListNames names;
    QString periodCaption; // before the first date, e.g. "调拨时间："
    DocumentViewLayout views;
};

// The engine calls that fill the lists: the documents, the summary and the
// detail read a page at a time, the linked lists read whole.
struct HistorySources
{
    std::function<PagedQuery()> documents;
    std::function<PagedQuery()> summary;
    std::function<PagedQuery()> detail;
    std::function<QSqlQuery(const QString &number)> lines;
    std::function<QSqlQuery(const QString &goodsId)> goodsDocuments;
};

// The history of saved stock documents on a tab of their window: the period
// with "查询(F2)" over the three views of DocumentViews: "单据表" (the
// documents over the lines of the selected one), "汇总表" (a summary per
// goods over the documents holding the selected goods) and "明细表" (every
// line). The tab fills the lists through the engine calls it gives; picking
// a document or a goods loads its lines or documents. The transfer history
// and StockHistoryPage (loss and surplus, split and bundle) use it.
class DocumentHistoryLists : public QWidget
{
    Q_OBJECT
public:
    using Shown = DocumentViews::Shown;

    DocumentHistoryLists(Database &db, const HistoryListLayout &layout, QWidget *parent = nullptr);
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
    void setViewsShown(bool shown) { m_views->setViewsShown(shown); }

    // Fills the document list; when it has rows and `dependents` is set,
    // the summary and the detail too, then the documents of the first
    // goods and the lines of the current document. Without `dependents` the
    // documents alone, with no lines until the operator chooses a document
    // (DocumentViews::listDocuments). Without rows every other list is
    // closed. A refusal of the engine is shown. Returns whether documents
    // were found.
    bool fill(const HistorySources &sources, bool dependents = true);
    // Every list emptied, the captions too.
    void closeLists() { m_views->closeLists(); }
    // The document list and the lines of its document emptied (leaving the tab).
    void closeDocuments() { m_views->closeDocuments(); }

    Shown shown() const { return m_views->shown(); }
    void show(Shown which) { m_views->show(which); }

    // The documents, the summary and the detail hold the rows read so far
    // (the rest come in as the grids scroll).
    PagedQueryModel *documents() const { return m_views->documents(); }
    QueryModel *lines() const { return m_views->lines(); }
    PagedQueryModel *summary() const { return m_views->summary(); }
    QueryModel *goodsDocuments() const { return m_views->goodsLines(); }
    PagedQueryModel *detail() const { return m_views->detail(); }
    DataGrid *documentGrid() const { return m_views->documentGrid(); }
    DataGrid *lineGrid() const { return m_views->lineGrid(); }
    DataGrid *summaryGrid() const { return m_views->summaryGrid(); }
    DataGrid *goodsDocumentGrid() const { return m_views->goodsLineGrid(); }
    DataGrid *detailGrid() const { return m_views->detailGrid(); }
    // The grid of a view: the document list, the summary or the detail.
    DataGrid *viewGrid(Shown which) const { return m_views->viewGrid(which); }
    QLabel *numberLabel() const { return m_views->numberLabel(); }
    QLabel *goodsLabel() const { return m_views->goodsLabel(); }

    // The current document's model row; -1 when the list is closed or empty.
    int currentDocument() const { return m_views->currentDocument(); }

    // The menu of the document list, the summary and the detail list.
    void setListMenu(QMenu *menu) { m_views->setListMenu(menu); }
    // The view shown as a list report titled `title`, with `note` under the
    // title, every row of it (read now); nothing when its list is closed or
    // empty.
    std::optional<ListReport> listReport(const QString &title, const QString &note) const;

Q_SIGNALS:
    // Enter or a double click on a row of the document list, the documents
    // of a goods or the detail: the list and its model row.
    void documentRowActivated(const QueryModel *list, int row);

private:
    QHBoxLayout *m_top = nullptr;
    QLabel *m_periodLabel = nullptr;
    DateEdit *m_from = nullptr;
    DateEdit *m_to = nullptr;
    QPushButton *m_query = nullptr;
    DocumentViews *m_views = nullptr;
};

} // namespace lcjxc

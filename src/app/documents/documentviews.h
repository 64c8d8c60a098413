#pragma once

#include "app/common/gridcolumn.h"
#include "app/common/pagedquerymodel.h"

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QLabel;
class QMenu;
class QRadioButton;

namespace lcjxc {

class DataGrid;
class Database;

// The control names of the three views of saved documents. A null name
// leaves the control unnamed (a history of documents alone has no summary).
struct DocumentViewNames
{
    const char *documentsRadio, *summaryRadio, *detailRadio;
    const char *documentsPanel, *summaryPanel;
    const char *documents, *lines, *summary, *goodsLines, *detail;
    const char *number;    // the selected document's number
    const char *partner;   // its partner after the number; null: not shown
    const char *goodsName; // the selected goods' name
};

// What the views show and the fields they are linked by.
struct DocumentViewLayout
{
    DocumentViewNames names;
    QString numberCaption; // before the selected number, e.g. "单据的详细信息："
    QString goodsCaption;  // before the selected goods' name
    QList<GridColumn> documentColumns, lineColumns, summaryColumns, goodsLineColumns, detailColumns;
    QString numberField = QStringLiteral("id");     // a document's number in the document list
    QString partnerField;                           // its partner there (with `names.partner`)
    QString goodsField = QStringLiteral("spid");    // a goods' id in the summary
    QString goodsNameField = QStringLiteral("spmc"); // its name there
};

// The three views of saved documents that the query windows, the return
// windows' history pages and the stock document histories show, switched by
// the radio buttons "单据表", "汇总表" and "明细表":
// - the document list over the lines of the selected document (its number,
//   and partner where named, shown between them);
// - the goods summary over the documents or lines of the selected goods
//   (its name shown between them);
// - the line detail.
// The document list, the summary and the detail are read a page at a time
// (PagedQueryModel: footers over every row, heading clicks sorted by the
// database); the two linked lists are read whole for the selected row.
// Each list is filled through an engine call; a refusal is shown and leaves
// it empty.
//
//   auto *views = new DocumentViews(db, layout, this);
//   views->addViewButtons(filterRow);
//   views->setLinkedReads(
//       [&db](const QString &number) { return TransferHistory::documentLines(db, number); },
//       [&db, f](const QString &goods) { return TransferHistory::goodsDocuments(db, goods, f.from, f.to); });
//   views->fill([&db, f] { return TransferHistory::documents(db, f); },
//               [&db, f] { return TransferHistory::summary(db, f); },
//               [&db, f] { return TransferHistory::detail(db, f); });
class DocumentViews : public QWidget
{
    Q_OBJECT
public:
    enum class Shown { Documents, Summary, Detail };
    using PagedRead = std::function<PagedQuery()>;
    using LinkedRead = std::function<QSqlQuery(const QString &key)>;

    DocumentViews(Database &db, const DocumentViewLayout &layout, QWidget *parent = nullptr);
    ~DocumentViews() override;

    // The three view buttons placed at the end of a filter row.
    void addViewButtons(QBoxLayout *row);
    // The view buttons shown or hidden (hidden: the documents are shown).
    void setViewsShown(bool shown);
    Shown shown() const;
    void show(Shown which);

    // The engine calls of the lines of a document number and of the
    // documents or lines of a goods id; an empty call keeps its list closed.
    void setLinkedReads(LinkedRead lines, LinkedRead goodsLines);
    // Documents without lines of their own (a payment voucher among the
    // documents listed): selecting one of them leaves the lines, its number
    // and partner shown as they were.
    void setWithoutLines(std::function<bool(const QString &number)> withoutLines);

    // The documents read by `documents`; with rows, the summary and the
    // detail too (an empty call closes that list), then the goods lines of
    // the first goods and the lines of the first document. Without
    // documents every list is closed. Returns whether documents were found.
    bool fill(const PagedRead &documents, const PagedRead &summary = {}, const PagedRead &detail = {});
    // The documents read by `documents` for a look, with no document chosen:
    // the summary and the detail closed, and no lines and no number shown
    // until the operator chooses a document (a click, also on the current
    // row, or a move to another row). Returns whether documents were found.
    bool listDocuments(const PagedRead &documents);
    // One list read by `read` (empty: closed); false when the engine
    // refused. Its grid selects the first row, whose linked lines follow.
    bool load(PagedQueryModel *model, const PagedRead &read);

    // Every list emptied, the number and goods name cleared.
    void closeLists();
    // The document list and the lines of its document emptied.
    void closeDocuments();
    // The lines of the selected document emptied with its number and
    // partner, the goods name cleared; every other list stays.
    void closeLines();

    PagedQueryModel *documents() const { return m_documents; }
    QueryModel *lines() const { return m_lines; }
    PagedQueryModel *summary() const { return m_summary; }
    QueryModel *goodsLines() const { return m_goodsLines; }
    PagedQueryModel *detail() const { return m_detail; }
    DataGrid *documentGrid() const { return m_documentGrid; }
    DataGrid *lineGrid() const { return m_lineGrid; }
    DataGrid *summaryGrid() const { return m_summaryGrid; }
    DataGrid *goodsLineGrid() const { return m_goodsLineGrid; }
    DataGrid *detailGrid() const { return m_detailGrid; }
    // The list and the grid of a view: the documents, the summary or the detail.
    PagedQueryModel *viewModel(Shown which) const;
    DataGrid *viewGrid(Shown which) const;
    QLabel *numberLabel() const { return m_number; }
    QLabel *partnerLabel() const { return m_partner; }
    QLabel *goodsLabel() const { return m_goodsName; }

    // The current document's model row; -1 when the list is closed or empty.
    int currentDocument() const;
    // Its number, trimmed; empty when none.
    QString currentNumber() const;
    // The current line's model row of the selected document; -1 when none.
    int currentLine() const;

    // The menu of the document list, the summary and the detail list.
    void setListMenu(QMenu *menu);

private:
    // The lines of the current document, and the goods lines of the current
    // goods of the summary (each grid's current row change).
    void showDocumentLines();
    void showGoodsLines();
    bool loadLinked(QueryModel *model, const std::function<QSqlQuery()> &run);
    // The lines of the selected document emptied, its number and partner hidden.
    void hideDocumentLines();

    Database &m_db;
    DocumentViewLayout m_layout;
    LinkedRead m_readLines;
    LinkedRead m_readGoodsLines;
    std::function<bool(const QString &)> m_withoutLines;
    bool m_listingOnly = false; // listDocuments is filling the documents
    QRadioButton *m_radios[3] = {};
    QWidget *m_panels[3] = {};
    PagedQueryModel *m_documents = nullptr;
    QueryModel *m_lines = nullptr;
    PagedQueryModel *m_summary = nullptr;
    QueryModel *m_goodsLines = nullptr;
    PagedQueryModel *m_detail = nullptr;
    DataGrid *m_documentGrid = nullptr;
    DataGrid *m_lineGrid = nullptr;
    DataGrid *m_summaryGrid = nullptr;
    DataGrid *m_goodsLineGrid = nullptr;
    DataGrid *m_detailGrid = nullptr;
    QLabel *m_number = nullptr;
    QLabel *m_partner = nullptr;
    QLabel *m_goodsName = nullptr;
};

} // namespace lcjxc

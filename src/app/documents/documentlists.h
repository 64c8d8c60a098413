#pragma once

#include "app/common/listreport.h"
#include "engine/purchase/purchasequery.h"

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace lcjxc {

class Context;
class DataGrid;
class DateEdit;
class EnterMovesFocus;
class QueryModel;

// The control names and captions of one place that shows the purchase lists.
struct PurchaseListNames
{
    const char *from, *to, *search, *query;
    const char *documentsRadio, *summaryRadio, *detailRadio;
    const char *documentsPanel, *summaryPanel;
    const char *documents, *lines, *summary, *goodsLines, *detail;
    const char *number, *supplier, *goodsName;
    const char *searchCaption;
    const char *goodsLinesCaption;
};

// The lists of saved purchase receipts or returns that the purchase query
// window and the return window's history page share: the filter row (period,
// search text shown in upper case, "查询(F2)", the three radio buttons that
// switch the panels), the document list over the lines of the selected
// document, the goods summary over the journal lines of the selected goods,
// and the journal line detail. Every list is filled through PurchaseQuery.
class PurchaseDocumentLists : public QWidget
{
    Q_OBJECT
public:
    enum class Shown { Documents, Summary, Detail };

    PurchaseDocumentLists(Context &context, PurchaseJournal kind, const PurchaseListNames &names,
                          QWidget *parent = nullptr);
    ~PurchaseDocumentLists() override;

    PurchaseJournal kind() const { return m_kind; }
    PurchasePeriod period() const;
    void setPeriod(const PurchasePeriod &period);
    QString searchText() const;
    void setSearchText(const QString &text);
    QLineEdit *searchEdit() const { return m_search; }
    DateEdit *fromEdit() const { return m_from; }
    DateEdit *toEdit() const { return m_to; }
    QPushButton *queryButton() const { return m_query; }
    // Enter moves from the first date to the second and on to the search
    // field, where it runs the query.
    void routeEnter(EnterMovesFocus *enter);

    // The query of the filter row: the documents, then the summary and the
    // detail, the lines of the first document and of the first goods. When
    // nothing matches, the conditions are shown in words and every list is
    // closed. Returns whether documents were found.
    bool query();
    // The documents of a text in this period without a message (an opener
    // preparing the window), then the summary and the first lines.
    void loadDocuments(const QString &text);
    // The advanced query's conditions: its period and supplier text become
    // the filter row's; with documents the summary and detail follow the
    // filter, without them the dependent lists are closed, silently.
    bool applyFilter(const DocumentFilter &filter);
    // The advanced query dialog of this kind over this period: every list
    // is closed, and a confirm fills them through applyFilter().
    void advancedQuery();
    // Every list emptied and closed.
    void closeLists();

    Shown shown() const;
    void show(Shown which);

    QueryModel *documents() const { return m_documents; }
    QueryModel *lines() const { return m_lines; }
    DataGrid *documentGrid() const { return m_documentGrid; }
    DataGrid *lineGrid() const { return m_lineGrid; }
    // The current document's model row; -1 when the list is closed or empty.
    int currentDocument() const;
    // The current line's model row of the selected document; -1 when none.
    int currentLine() const;

    // The menu of the document list, the summary and the detail list.
    void setListMenu(QMenu *menu);

    // The current document printed again with the values its row shows;
    // nothing when the list is closed or empty.
    std::optional<report::Report> documentPrintout() const;
    // Its preview; a failure is shown.
    void previewDocument();

    // The printed form of the list shown; nothing when it is closed or empty.
    std::optional<ListReport> listReport() const;
    // Its preview; a failure is shown.
    void printList();

Q_SIGNALS:
    // A double click on the document list.
    void documentActivated();

private:
    bool load(QueryModel *model, const std::function<QSqlQuery()> &run);
    void summarize(const JournalFilter &filter);
    void showDocumentLines();
    void showGoodsLines();
    QString dateText(const QDate &date) const;

    Context &m_context;
    PurchaseJournal m_kind;
    DateEdit *m_from = nullptr;
    DateEdit *m_to = nullptr;
    QLineEdit *m_search = nullptr;
    QPushButton *m_query = nullptr;
    QRadioButton *m_radios[3] = {};
    QWidget *m_panels[3] = {};
    QueryModel *m_documents = nullptr;
    QueryModel *m_lines = nullptr;
    QueryModel *m_summary = nullptr;
    QueryModel *m_goodsLines = nullptr;
    QueryModel *m_detail = nullptr;
    DataGrid *m_documentGrid = nullptr;
    DataGrid *m_lineGrid = nullptr;
    DataGrid *m_summaryGrid = nullptr;
    DataGrid *m_goodsLineGrid = nullptr;
    DataGrid *m_detailGrid = nullptr;
    QLabel *m_number = nullptr;
    QLabel *m_supplier = nullptr;
    QLabel *m_goodsName = nullptr;
};

} // namespace lcjxc

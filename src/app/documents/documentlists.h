#pragma once

#include "app/common/gridcolumn.h"
#include "app/common/listreport.h"
#include "app/common/pagedquerymodel.h"
#include "app/documents/documentviews.h"
#include "engine/accounts/partnerbalances.h"
#include "engine/documents/documentlists.h"
#include "engine/documents/documentkind.h"
#include "engine/report/report.h"
#include "engine/reports/documentreprint.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace lcjxc {

class Context;
class DataGrid;
class DateEdit;
class Database;
class EnterMovesFocus;
class PagedQueryModel;
class QueryModel;

// The control names and captions of one place that shows document lists.
// Every place names its views' radio buttons and panels alike.
struct DocumentListNames
{
    const char *from, *to, *search, *query;
    const char *documents, *lines, *summary, *goodsLines, *detail;
    const char *number, *partner, *goodsName;
    const char *searchCaption;
    const char *goodsLinesCaption;
    const char *documentsRadio = "RadioButton3";
    const char *summaryRadio = "RadioButton1";
    const char *detailRadio = "RadioButton2";
    const char *documentsPanel = "Paneldj";
    const char *summaryPanel = "Panelhz";
    // The caption before the period's first date.
    const char *periodCaption = "开单日期：";
};

// The names of the lists of a document query window: DateTimePicker1,
// DateTimePicker2, Edit1, Button1 "查询(F2)", dxDBGrid1 over dxDBGrid2 with
// Label4 and Label6, the summary over the goods lines with Label13, the
// detail; the summary, goods lines and detail grids and two captions are
// the window's own.
DocumentListNames queryWindowNames(const char *summary, const char *goodsLines, const char *detail,
                                   const char *searchCaption, const char *goodsLinesCaption);
// The names of the lists of a return window's page "退货查询":
// DateTimePicker2, DateTimePicker3, Edit6, Button15 "查询(F2)", dxDBGrid2 over
// dxDBGrid3 with Label19 and Label26, the summary over the goods lines with
// Label27, the detail.
DocumentListNames returnPageNames(const char *summary, const char *goodsLines, const char *detail,
                                  const char *searchCaption, const char *goodsLinesCaption);

// What the conditions dialog of a list asks and matches.
struct DocumentFilterSetup
{
    const char *name;              // the dialog's object name
    PartnerKind partnerKind;       // whose picker Button1 opens
    QString partnerCaption;        // "供货商：" / "客户名称："
    QStringList listedKinds;       // the hidden kind box's entries, "所有单据" first
    int listedKind = 0;            // the entry a confirm chooses
    // Whether a confirm copies its period and partner text into the list's
    // filter row (else the row keeps its own).
    bool copiesBack = true;
};

// One side of the document lists: the saved documents it lists, how it
// reads them (engine functions) and what it shows and prints.
struct DocumentListSource
{
    // The engine: the filter row's search, the conditions dialog's search,
    // the lines of a listed number, the goods summary, the line detail and
    // the journal lines of one goods.
    // The documents, the summary and the detail are read a page at a time.
    std::function<PagedQuery(Database &, const QString &text, const ListPeriod &)> search;
    std::function<PagedQuery(Database &, const ListFilter &)> filtered;
    std::function<QSqlQuery(Database &, const QString &number)> lines;
    std::function<PagedQuery(Database &, const ListFilter &)> summary;
    std::function<PagedQuery(Database &, const ListFilter &)> detail;
    std::function<QSqlQuery(Database &, const QString &goods, const QString &text, const ListPeriod &)> goodsLines;

    // The grids' columns.
    QList<GridColumn> documentColumns, lineColumns, summaryColumns, goodsLineColumns, detailColumns;
    QString partnerField;  // "ghsmc" / "khmc"
    QString sortField;     // the document list's first sort
    // The lines of the selected document sort by this field (empty: as read).
    QString lineSortField;
    // The summary and the goods lines sort by this field (empty: as read).
    QString summarySortField;
    // Each document row's colour (empty: the grid's own).
    std::function<QColor(const QString &number)> rowColour;
    // What the empty-result message names the search text as.
    QString searchName;    // "供货商/单据号：" / "客户/单据号："

    // The three list reports: titles, the partner heading, the payable and
    // paid headings of the documents report and the detail's number heading.
    QString documentsTitle, summaryTitle, detailTitle;
    QString partnerHeading, payableHeading, paidHeading, detailNumberHeading;
    // The caption the reports print the time under; empty: "打印日期：" and
    // the date only.
    QString printTimeCaption;
    // The summary report's preview also saves and opens report files.
    bool summaryReportFiles = false;
    // Opening the conditions dialog closes every list; else only the lines
    // of the selected document, and a dialog left without a search leaves
    // the other lists as they were.
    bool filterClosesLists = true;

    // The re-print of a listed document: the values its row gives
    // (ReprintForm), nothing for a number that does not print.
    std::function<std::optional<ReprintForm>(const QueryModel &documents, int row)> reprintForm;

    DocumentFilterSetup filter;
};

// The engine functions of one side that take the listed kind: each is bound
// to `kind` into a DocumentListSource by readThrough().
template <typename Kind>
struct ListReader
{
    PagedQuery (*search)(Database &, const QString &, const ListPeriod &);
    PagedQuery (*filtered)(Database &, Kind, const ListFilter &);
    QSqlQuery (*lines)(Database &, const QString &);
    PagedQuery (*summary)(Database &, Kind, const ListFilter &);
    PagedQuery (*detail)(Database &, Kind, const ListFilter &);
    QSqlQuery (*goodsLines)(Database &, Kind, const QString &, const QString &, const ListPeriod &);
};

template <typename Kind>
void readThrough(DocumentListSource &s, Kind kind, const ListReader<Kind> &r)
{
    s.search = r.search;
    s.filtered = [kind, f = r.filtered](Database &db, const ListFilter &filter) { return f(db, kind, filter); };
    s.lines = r.lines;
    s.summary = [kind, f = r.summary](Database &db, const ListFilter &filter) { return f(db, kind, filter); };
    s.detail = [kind, f = r.detail](Database &db, const ListFilter &filter) { return f(db, kind, filter); };
    s.goodsLines = [kind, f = r.goodsLines](Database &db, const QString &goods, const QString &text,
                                            const ListPeriod &p) { return f(db, kind, goods, text, p); };
}

// The lists of saved documents that a query window and a return window's
// history page show: the filter row (period, search text shown in upper
// case, "查询(F2)", the three radio buttons that switch the panels) over the
// three views of DocumentViews: the document list over the lines of the
// selected document, the goods summary over the journal lines of the
// selected goods, and the line detail. Every list is filled through the
// source's engine functions; the conditions dialog, the re-print and the
// list reports are this widget's own.
class DocumentLists : public QWidget
{
    Q_OBJECT
public:
    using Shown = DocumentViews::Shown;

    DocumentLists(Context &context, DocumentListSource source, const DocumentListNames &names,
                  QWidget *parent = nullptr);
    ~DocumentLists() override;

    const DocumentListSource &source() const { return m_source; }
    ListPeriod period() const;
    void setPeriod(const ListPeriod &period);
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
    // Documents an opener read itself (a list of its own kind), without a
    // message; the lines of the first one follow, the other lists stay.
    void loadDocumentsFrom(const std::function<PagedQuery(Database &)> &read);
    // The conditions dialog's conditions: its period and partner text become
    // the filter row's (when the dialog copies back); with documents the
    // summary and detail follow the filter, without them the dependent lists
    // are closed, silently.
    bool applyFilter(const ListFilter &filter);
    // The conditions dialog over this period: every list is closed, and a
    // confirm fills them through applyFilter().
    void advancedQuery();
    // Every list emptied and closed.
    void closeLists();

    Shown shown() const { return m_views->shown(); }
    void show(Shown which) { m_views->show(which); }

    // The documents, the summary and the detail hold the rows read so far
    // (PagedQueryModel: the rest come in as the grids scroll).
    PagedQueryModel *documents() const { return m_views->documents(); }
    QueryModel *lines() const { return m_views->lines(); }
    PagedQueryModel *summary() const { return m_views->summary(); }
    QueryModel *goodsLines() const { return m_views->goodsLines(); }
    PagedQueryModel *detail() const { return m_views->detail(); }
    DataGrid *documentGrid() const { return m_views->documentGrid(); }
    DataGrid *lineGrid() const { return m_views->lineGrid(); }
    // The current document's model row; -1 when the list is closed or empty.
    int currentDocument() const { return m_views->currentDocument(); }
    // The current document's number; empty when none.
    QString currentNumber() const { return m_views->currentNumber(); }
    // The current line's model row of the selected document; -1 when none.
    int currentLine() const { return m_views->currentLine(); }

    // The menu of the document list, the summary and the detail list.
    void setListMenu(QMenu *menu) { m_views->setListMenu(menu); }

    // The current document printed again; nothing when the list is closed
    // or empty, or its number does not print.
    std::optional<report::Report> documentPrintout() const;
    // Its preview; a failure is shown.
    void previewDocument();

    // The printed form of the list shown (every row of it, read now);
    // nothing when it is closed or empty.
    std::optional<ListReport> listReport() const;
    // Its preview; a failure is shown.
    void printList();

Q_SIGNALS:
    // A double click on the document list.
    void documentActivated();

private:
    // The engine reads of the filter row's search and of a filter.
    DocumentViews::PagedRead searched(const QString &text) const;
    DocumentViews::PagedRead listed(const std::function<PagedQuery(Database &, const ListFilter &)> &read,
                                    const ListFilter &filter) const;
    QString dateText(const QDate &date) const;

    Context &m_context;
    DocumentListSource m_source;
    DateEdit *m_from = nullptr;
    DateEdit *m_to = nullptr;
    QLineEdit *m_search = nullptr;
    QPushButton *m_query = nullptr;
    DocumentViews *m_views = nullptr;
};

// Grid columns of the document lists, in the lists' own words.
namespace DocumentListColumns {
GridColumn column(const char *field, const char *caption, int width = 80);
// id, rq, the partner, ckmc, the two amounts, qkje, yhje, lx, bid, ygmc,
// czy, bz; bid hidden when the kind has none.
QList<GridColumn> documents(const char *partnerField, const char *partnerCaption, const char *payable,
                            const char *paid, bool reference);
// The hidden line id, spid, spmc, dw, dj, sl, the line amount, ggxh, ys.
QList<GridColumn> lines(const char *amountField);
// spid, spmc, dw, sl, je, kc, ggxh, ys, sccs, bz.
QList<GridColumn> summary(const char *quantity, const char *amount);
// The journal lines: the partner first, or last after the profit columns
// (when `profit`) for the detail.
QList<GridColumn> journal(const char *partnerCaption, bool partnerLast, bool profit);
} // namespace DocumentListColumns

} // namespace lcjxc

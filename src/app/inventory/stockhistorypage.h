#pragma once

#include "app/common/gridcolumn.h"
#include "app/common/listreport.h"
#include "app/documents/historylists.h"
#include "app/inventory/stockhistorydialog.h"
#include "engine/inventory/stockhistory.h"
#include "engine/report/report.h"

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;

namespace lcjxc {

class Context;
class DataGrid;
class EnterMovesFocus;
class PagedQueryModel;
class QueryModel;

// The history tab of a stock document window: the saved documents of a
// period and of the kind chosen in its type list, in up to three views
// ("单据表": the documents over the lines of the selected one; "汇总表": the
// quantity per goods over the lines of the selected goods; "明细表": every
// line), the re-print of the selected document, the advanced query dialog and
// the list prints. A window gives it the kinds with their captions and
// columns, and the engine's queries as a source; a history without a summary
// source shows the documents alone. The lists are DocumentHistoryLists, as
// in the transfer history; this tab adds the type list, the goods text, the
// buttons and the advanced query.
class StockHistoryPage : public QWidget
{
    Q_OBJECT
public:
    enum class View { Documents, Summary, Detail };

    // The control names of the page: the lists' and the tab's own (null:
    // the page has no such control).
    struct Names
    {
        HistoryListNames lists;
        DocumentViewNames views;
        const char *periodCaption, *type, *goods;
        const char *advanced, *reprint, *leave, *documentsGroup;
    };

    // One entry of the type list: its captions and the columns of each list.
    struct Kind
    {
        QString name;          // "商品报损"
        QString periodCaption; // the period label once this kind is chosen
        QString groupTitle;    // of the document list; empty: no title
        QList<GridColumn> documents, lines, summary, goodsLines, detail;
        // Titles of the list prints by view; empty: that view has no print.
        std::array<QString, 3> listTitles;
        // The advanced query dialog of the kind.
        StockHistoryDialogTexts dialog;
    };

    // The engine's queries. `kind` is the type list's index; the documents'
    // filter leaves out the system handler's documents on the plain query,
    // the lists' filter includes them (the advanced query sets both).
    struct Source
    {
        // The documents, the summary and the detail are read a page at a time.
        std::function<PagedQuery(int kind, const StockHistoryFilter &)> documents;
        std::function<QSqlQuery(int kind, const QString &number)> lines;
        // Empty: the history has no summary and no detail.
        std::function<PagedQuery(int kind, const StockHistoryFilter &)> summary;
        std::function<QSqlQuery(int kind, const QString &goodsId, const StockHistoryFilter &)> goodsLines;
        std::function<PagedQuery(int kind, const StockHistoryFilter &)> detail;
        // The re-print of a row of the document list; empty: the saved
        // document printed again by its number (DocumentReprint) with the
        // row's date rq, warehouse ckmc, handler jbr and operator czy.
        std::function<report::Report(int kind, const QueryModel &documents, int row)> reprint;
    };

    StockHistoryPage(Context &context, const Names &names, QList<Kind> kinds, Source source,
                     QWidget *parent = nullptr);
    ~StockHistoryPage() override;

    int kind() const;
    // Chooses a kind without a query: its captions and columns, the lists
    // closed.
    void setKind(int kind);
    QDate from() const;
    QDate to() const;
    void setPeriod(const QDate &from, const QDate &to);
    QString goodsText() const;
    void setGoodsText(const QString &text);
    // The period label's caption as shown, and another one until the next
    // change of kind (a window's first caption).
    QString periodCaption() const;
    void setPeriodCaption(const QString &caption);
    // Enter moves from the first date to the second and on to the type list;
    // there it moves to the goods text, where the page has one, else it
    // queries; in the goods text it queries.
    void routeEnter(EnterMovesFocus *enter);

    // "查询(F2)": the documents of the period and kind, then the summary and
    // detail, the lines of the current document and of the current goods.
    // Nothing found: "没有符合条件的记录，查询条件为：\r" + the period
    // caption + ":" + the two dates (short date format) in a box "系统提示",
    // and every list is closed. Returns whether documents were found.
    bool query();
    // The advanced query's conditions over the period, kind and goods text:
    // without documents the lists are closed silently.
    bool applyConditions(const StockHistoryConditions &conditions);
    // "高级查询": the dialog of the kind; a confirm applies its conditions.
    void advancedQuery();
    // Every list emptied and closed, the labels cleared.
    void closeLists();

    View view() const;
    void showView(View view);

    // "查看单据": the current document printed again, shown in the preview;
    // nothing when the document list is closed or empty.
    std::optional<report::Report> documentPrintout() const;
    void previewDocument();
    // "打印" of a list's menu: the list of the view shown with the period in
    // its note; nothing when it is empty or the view has no print.
    std::optional<ListReport> listReport() const;
    void printList();

    PagedQueryModel *documents() const { return m_lists->documents(); }
    QueryModel *lines() const { return m_lists->lines(); }
    PagedQueryModel *summary() const { return m_lists->summary(); }
    QueryModel *goodsLines() const { return m_lists->goodsDocuments(); }
    PagedQueryModel *detail() const { return m_lists->detail(); }
    DataGrid *documentGrid() const { return m_lists->documentGrid(); }
    // The current document's model row; -1 when the list is closed or empty.
    int currentDocument() const { return m_lists->currentDocument(); }

    QComboBox *typeList() const { return m_type; }
    QLineEdit *goodsField() const { return m_goods; }
    QPushButton *leaveButton() const { return m_leave; }

Q_SIGNALS:
    // "退出".
    void leaveClicked();

private:
    StockHistoryFilter baseFilter() const;
    // The lists filled for the kind shown: the documents by `documents`,
    // the summary, detail and goods' lines by `lists`.
    bool fill(const StockHistoryFilter &documents, const StockHistoryFilter &lists);
    void applyKind();

    Context &m_context;
    QList<Kind> m_kinds;
    Source m_source;

    DocumentHistoryLists *m_lists = nullptr;
    QComboBox *m_type = nullptr;
    QLineEdit *m_goods = nullptr;
    QPushButton *m_advanced = nullptr;
    QPushButton *m_reprint = nullptr;
    QPushButton *m_leave = nullptr;
    QGroupBox *m_group = nullptr;
    QMenu *m_listMenu = nullptr;
};

} // namespace lcjxc

#pragma once

#include "engine/accounts/expensejournal.h"
#include "engine/accounts/financehub.h"
#include "engine/documents/documentlists.h"
#include "engine/report/report.h"

#include <QDate>
#include <QWidget>

class QLabel;
class QMenu;

namespace lcjxc {

class Context;
class DataGrid;
class PagedQueryModel;
class QueryModel;
class ReportPeriod;
struct ReportListPrint;

// The first page of the finance hub: the expenses and income of a period
// summed per type and kind, the rows of the type clicked, the expense and
// income dialogs, the re-print of a booked row and the summary's print.
class ExpenseIncomePage : public QWidget
{
    Q_OBJECT
public:
    explicit ExpenseIncomePage(Context &context, QWidget *parent = nullptr);

    void setRange(const QDate &from, const QDate &to);
    // The page button and the opening: the summary of the range, the detail
    // closed.
    void enter();
    // "查询" and "显示所有" (every kind), "只显示费用", "只显示收入"; the
    // detail is left as it is.
    void showSummary(FinanceHub::KindFilter filter = FinanceHub::KindFilter::All);
    // A click on a summary row: the rows of its type over the range, the
    // caption "[type]明细". Nothing on an empty summary.
    void showDetail();
    bool isDetailOpen() const { return m_detailOpen; }
    // "增加费用" / "增加收入" and the summary menu's add entry (its type
    // preselected); the summary is read again after the dialog.
    void addEntry(ExpenseJournal::Direction direction, const QString &type = {});
    // The summary menu's "增加" + kind of the selected row.
    void addOfSelectedKind();
    // "查看单据" and the double click: the re-print of the selected detail
    // row, when the detail is open with rows and the kind is 费用 or 收入.
    void viewEntry();
    // "打印": "费用及支出统计表" over the summary.
    void print();
    report::Report printout() const;

    DataGrid *summaryGrid() const { return m_summaryGrid; }
    DataGrid *detailGrid() const { return m_detailGrid; }
    PagedQueryModel *summary() const { return m_summary; }
    PagedQueryModel *detail() const { return m_detail; }
    QLabel *detailCaption() const { return m_caption; }
    QMenu *summaryMenu() const { return m_summaryMenu; }

Q_SIGNALS:
    void closeRequested();

private:
    ReportListPrint printSpec() const;
    QString selectedKind() const;
    void reloadSummary();

    Context &m_context;
    ReportPeriod *m_range = nullptr;
    PagedQueryModel *m_summary = nullptr;
    PagedQueryModel *m_detail = nullptr;
    DataGrid *m_summaryGrid = nullptr;
    DataGrid *m_detailGrid = nullptr;
    QLabel *m_caption = nullptr;
    QMenu *m_summaryMenu = nullptr;
    QAction *m_addAction = nullptr;
    bool m_detailOpen = false;
};

// The second page: the cash and bank accounts with their balances, an
// account's journal over a period, the payout and pay-in dialogs, the
// accounts window and the two prints.
class CashBankPage : public QWidget
{
    Q_OBJECT
public:
    explicit CashBankPage(Context &context, QWidget *parent = nullptr);

    void setRange(const QDate &from, const QDate &to);
    // The page button: the accounts read, the journal closed.
    void enter();
    void reloadAccounts();
    // A click on an account and "查询": its journal over the range, the
    // title "<account>明细". Nothing without accounts.
    void showJournal();
    bool isJournalOpen() const { return m_journalOpen; }
    // "出款" / "进款": the dialog, then the accounts read again.
    void moveCash(bool payIn);
    // "期初建帐": the accounts window, then the accounts read again.
    void editAccounts();
    // "打印": "现金及银行存款" over the accounts.
    void print();
    report::Report printout() const;
    // "打印明细" (only with the journal open): "现金银行明细".
    void printJournal();
    report::Report journalPrintout() const;

    DataGrid *accountGrid() const { return m_accountGrid; }
    DataGrid *journalGrid() const { return m_journalGrid; }
    QueryModel *accounts() const { return m_accounts; }
    PagedQueryModel *journal() const { return m_journal; }
    QLabel *title() const { return m_title; }

Q_SIGNALS:
    void closeRequested();

private:
    ReportListPrint printSpec() const;
    ReportListPrint journalPrintSpec() const;
    QString selectedAccount() const;

    Context &m_context;
    ReportPeriod *m_range = nullptr;
    QueryModel *m_accounts = nullptr;
    PagedQueryModel *m_journal = nullptr;
    DataGrid *m_accountGrid = nullptr;
    DataGrid *m_journalGrid = nullptr;
    QLabel *m_title = nullptr;
    QString m_journalAccount;
    bool m_journalOpen = false;
};

// The third page: the fixed-asset movements of a period with their filters,
// the totals line, the asset dialogs, the opening and the list's print.
class FixedAssetPage : public QWidget
{
    Q_OBJECT
public:
    explicit FixedAssetPage(Context &context, QWidget *parent = nullptr);

    void setRange(const QDate &from, const QDate &to);
    // The page button: the movements of the range and the totals line.
    void enter();
    // "查询" and "显示所有" (All), "显示增加资产", "显示减少资产".
    void showMovements(FinanceHub::AssetFilter filter = FinanceHub::AssetFilter::All);
    bool isListOpen() const { return m_listOpen; }
    void updateTotals();
    // "资产增加" / "资产减少", then the list and the totals line again.
    void moveAssets(bool increase);
    // "期初建帐", then the list and the totals line again.
    void setOpening();
    // "打印" (only with the list open): "固定资产明细".
    void print();
    report::Report printout() const;

    DataGrid *grid() const { return m_grid; }
    PagedQueryModel *movements() const { return m_movements; }
    QLabel *totalsLine() const { return m_totals; }
    QMenu *menu() const { return m_menu; }

Q_SIGNALS:
    void closeRequested();

private:
    ReportListPrint printSpec() const;
    // The list and the totals line after a change.
    void reloadAll();

    Context &m_context;
    ReportPeriod *m_range = nullptr;
    PagedQueryModel *m_movements = nullptr;
    DataGrid *m_grid = nullptr;
    QLabel *m_totals = nullptr;
    QMenu *m_menu = nullptr;
    bool m_listOpen = false;
};

} // namespace lcjxc

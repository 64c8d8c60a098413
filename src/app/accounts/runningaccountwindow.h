#pragma once

#include "app/common/runningaccountopener.h"
#include "engine/accounts/partnerbalances.h"
#include "engine/accounts/runningaccounts.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace lcjxc {

class AccountGoodsPage;
class AccountSummaryPage;
class Context;
class DataGrid;
class DateEdit;
class DocumentPartner;
class PagedQueryModel;
class QueryModel;

// The running account of one partner kind: the frame (pages, keys, the
// remembered start dates, the partner field with its search panel) and the
// documents page, with the list of documents and payments, its debt text,
// the lines of the selected document, the filters, the list print and the
// pay action. The view, delete and return actions are RunningAccountActions;
// the goods pages (AccountGoodsPage) and the summary page
// (AccountSummaryPage) follow the documents page. F2, F5, F4 and F9 act on
// the page in front; a page turned to before its query ran takes the
// documents page's period (a goods page also its current partner, and runs).
class RunningAccountWindow : public QDialog
{
    Q_OBJECT
public:
    RunningAccountWindow(Context &context, PartnerKind kind, QWidget *parent = nullptr);
    ~RunningAccountWindow() override;

    PartnerKind kind() const { return m_kind; }
    Context &context() const { return m_context; }
    // The entry state an opener sets: the partner by id (its documents in
    // source order) or by name (the F2 query), the start of the period and
    // whether a document window opened the window.
    void enter(const RunningAccountRequest &request);
    bool openedFromDocument() const { return m_fromDocument; }

    // The frame's hooks for the other pages and actions.
    QTabWidget *pages() const { return m_pages; }
    // Supplier: supply and sales; customer: consumption.
    const QList<AccountGoodsPage *> &goodsPages() const { return m_goodsPages; }
    AccountSummaryPage *summaryPage() const { return m_summaryPage; }
    QLineEdit *partnerField() const { return m_field; }
    DataGrid *list() const { return m_list; }
    const PagedQueryModel *listModel() const { return m_rows; }
    // The number of the selected row, empty without one.
    QString currentNumber() const;
    RunningAccounts::Period period() const;

    // "查询(F2)": by the name in the field, or every partner.
    void query();
    // The list of one partner in source order (a confirmed partner).
    void showPartner(qint64 id, const QString &name);
    // Every partner ("全部供货商" / "全部客户").
    void showAllPartners();
    void applyFilter(RunningAccounts::Filter filter);
    // Reads the list again with its own query and rewrites the debt text.
    void reloadList();
    // "我方付款" / "收款".
    void pay();
    // "打印": the list through the window's template.
    void printList();

protected:
    void done(int result) override;

private:
    using ListRead = std::function<PagedQuery()>;
    void buildDocumentsPage();
    void buildOtherPages();
    // The first visit of a page whose query has not run.
    void pageShown(int index);
    // F2 and the partner keys F5, F4, F9 of the page in front.
    void pageQuery();
    void pageKey(int key);
    void buildMenus(QToolButton *filterButton);
    void readStartDates();
    void load(ListRead read, bool withDebt);
    void showDebt(bool shown);
    void showLines();
    void closeLines();
    void allBoxToggled(bool checked);
    void setFieldText(const QString &text);
    QString allText() const;

    Context &m_context;
    PartnerKind m_kind;
    bool m_fromDocument = false;
    ListRead m_read;
    QTabWidget *m_pages = nullptr;
    DocumentPartner *m_partner = nullptr;
    QLineEdit *m_field = nullptr;
    QCheckBox *m_all = nullptr;
    DateEdit *m_from = nullptr;
    DateEdit *m_to = nullptr;
    DataGrid *m_list = nullptr;
    PagedQueryModel *m_rows = nullptr;
    QLineEdit *m_debt = nullptr;
    QLabel *m_lineNumber = nullptr;
    QLabel *m_linePartner = nullptr;
    DataGrid *m_lineGrid = nullptr;
    QueryModel *m_lines = nullptr;
    QToolButton *m_payButton = nullptr;
    QList<AccountGoodsPage *> m_goodsPages;
    AccountSummaryPage *m_summaryPage = nullptr;
};

// SupplierAccountWindow "往来帐务(供货商)" (Fwlzw).
class SupplierAccountWindow : public RunningAccountWindow
{
    Q_OBJECT
public:
    explicit SupplierAccountWindow(Context &context, QWidget *parent = nullptr);
};

// CustomerAccountWindow "往来帐务(客户)" (Fkhwlzw).
class CustomerAccountWindow : public RunningAccountWindow
{
    Q_OBJECT
public:
    explicit CustomerAccountWindow(Context &context, QWidget *parent = nullptr);
};

} // namespace lcjxc

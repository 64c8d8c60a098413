#pragma once

#include <QDialog>

class QAbstractButton;
class QButtonGroup;
class QDate;
class QStackedWidget;
class QVBoxLayout;

namespace lcjxc {

class CashBankPage;
class Context;
class ExpenseIncomePage;
class FinanceReportsPage;
class FixedAssetPage;

// FinanceHubWindow "财务报表管理" (Fcw): the day-to-day money of the shop on
// pages chosen by the picture buttons on the left: expenses and income, cash
// and bank, fixed assets and the financial reports. Every page has its own
// period; each page button shows its page and reads it afresh.
class FinanceHubWindow : public QDialog
{
    Q_OBJECT
public:
    enum Page { ExpensesPage = 1, CashPage, AssetsPage, ReportsPage };

    explicit FinanceHubWindow(Context &context, QWidget *parent = nullptr);

    // Every period of the window from `from` to `to`.
    void setRanges(const QDate &from, const QDate &to);
    // A picture button pressed: its page shown and loaded (the reports page
    // with its receivables and payables list).
    void showPage(int page);
    // The receivables and payables list of the period, in front.
    void showReceivables(const QDate &from, const QDate &to);
    int currentPage() const;

    QAbstractButton *pageButton(int page) const;
    ExpenseIncomePage *expensesPage() const { return m_expenses; }
    CashBankPage *cashPage() const { return m_cash; }
    FixedAssetPage *assetsPage() const { return m_assets; }
    FinanceReportsPage *reportsPage() const { return m_reports; }

private:
    void addPage(int page, const char *buttonName, const QString &caption, const QString &glyph, QWidget *widget);

    QVBoxLayout *m_column = nullptr;
    QButtonGroup *m_buttons = nullptr;
    QStackedWidget *m_stack = nullptr;
    ExpenseIncomePage *m_expenses = nullptr;
    CashBankPage *m_cash = nullptr;
    FixedAssetPage *m_assets = nullptr;
    FinanceReportsPage *m_reports = nullptr;
};

} // namespace lcjxc

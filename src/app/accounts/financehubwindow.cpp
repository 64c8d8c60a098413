/*
 * A dialog with a column of checkable picture buttons on the left and a stack of four finance
 * pages on the right. Each button's group id is its Page value (1 to 4), and its page sits at
 * stack index page − 1 because addPage adds the button and the widget in the same call order. A
 * button click arrives through idClicked at showPage, which checks the button, switches the stack
 * and tells that page to load. setRanges passes one period to all four pages without loading them,
 * and any page's closeRequested rejects the dialog.
 */
#include "financehubwindow.h"

#include "app/accounts/financehubpages.h"
#include "app/accounts/financereportspage.h"
#include "app/common/tileicon.h"
#include "app/common/windowparts.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// The colours of the page pictures, one per page.
QColor pageColor(int page)
{
    // Four colours, read by page − 1.
    static const QColor colors[] = {QColor(0xc6, 0x28, 0x28), QColor(0x2e, 0x7d, 0x32), QColor(0x6a, 0x1b, 0x9a),
                                    QColor(0x15, 0x65, 0xc0)};
    // qBound clamps the page, so page 0 reads colors[0] and page 7 reads colors[3]; no index
    // outside the table is used.
    return colors[qBound(1, page, 4) - 1];
}

} // namespace

FinanceHubWindow::FinanceHubWindow(Context &context, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Fcw"));
    setWindowTitle(QStringLiteral("财务报表管理"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    auto *layout = new QHBoxLayout(this);
    m_column = new QVBoxLayout;
    m_column->setSpacing(6);
    layout->addLayout(m_column);
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(m_stack, 1);
    m_buttons = new QButtonGroup(this);
    // Exclusive, so checking one page button unchecks the one checked before.
    m_buttons->setExclusive(true);

    // The order of the addPage calls below decides each page's stack index, so it must follow the
    // Page enum order or showPage and currentPage would name the wrong page.
    m_expenses = new ExpenseIncomePage(context, m_stack);
    m_cash = new CashBankPage(context, m_stack);
    m_assets = new FixedAssetPage(context, m_stack);
    m_reports = new FinanceReportsPage(context, m_stack);
    addPage(ExpensesPage, "SpeedButton1", QStringLiteral("费用及收入"), QStringLiteral("费"), m_expenses);
    addPage(CashPage, "SpeedButton2", QStringLiteral("现金及银行"), QStringLiteral("银"), m_cash);
    addPage(AssetsPage, "SpeedButton3", QStringLiteral("固定资产"), QStringLiteral("资"), m_assets);
    addPage(ReportsPage, "SpeedButton4", QStringLiteral("财务报表"), QStringLiteral("表"), m_reports);
    // The stretch after the last button keeps the buttons packed at the top of the column.
    m_column->addStretch();
    connect(m_expenses, &ExpenseIncomePage::closeRequested, this, &QDialog::reject);
    connect(m_cash, &CashBankPage::closeRequested, this, &QDialog::reject);
    connect(m_assets, &FixedAssetPage::closeRequested, this, &QDialog::reject);
    connect(m_reports, &FinanceReportsPage::closeRequested, this, &QDialog::reject);

    connect(m_buttons, &QButtonGroup::idClicked, this, &FinanceHubWindow::showPage);
    // setChecked does not emit idClicked, so no page's loading runs while the dialog is built.
    m_buttons->button(ExpensesPage)->setChecked(true);
    m_stack->setCurrentIndex(0);
    resize(800, 560);
    centreOnScreen(this);
}

void FinanceHubWindow::addPage(int page, const char *buttonName, const QString &caption, const QString &glyph,
                               QWidget *widget)
{
    auto *button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(buttonName));
    button->setText(caption);
    button->setIcon(tileIcon(glyph, pageColor(page), 40));
    button->setIconSize(QSize(40, 40));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setMinimumWidth(84);
    // The button id is the page number, so m_buttons->button(page) and idClicked both speak in
    // Page values.
    m_buttons->addButton(button, page);
    m_column->addWidget(button);
    m_stack->addWidget(widget);
}

void FinanceHubWindow::setRanges(const QDate &from, const QDate &to)
{
    m_expenses->setRange(from, to);
    m_cash->setRange(from, to);
    m_assets->setRange(from, to);
    m_reports->setRanges(from, to);
}

// The range is set before the page is shown, so the detail queries on the receivables tab use this
// period.
void FinanceHubWindow::showReceivables(const QDate &from, const QDate &to)
{
    m_reports->setReceivablesRange(from, to);
    showPage(ReportsPage);
}

QAbstractButton *FinanceHubWindow::pageButton(int page) const { return m_buttons->button(page); }

// Converts the zero-based stack index back to a Page value, e.g. index 3 gives ReportsPage.
int FinanceHubWindow::currentPage() const { return m_stack->currentIndex() + 1; }

void FinanceHubWindow::showPage(int page)
{
    // A page number without a button is skipped here, and the switch below loads nothing for it.
    if (QAbstractButton *button = m_buttons->button(page))
        button->setChecked(true);
    m_stack->setCurrentIndex(page - 1);
    switch (page) {
    case ExpensesPage: m_expenses->enter(); break;
    case CashPage: m_cash->enter(); break;
    case AssetsPage: m_assets->enter(); break;
    // The reports page has no single loading step; showReceivables brings its receivables tab to
    // the front and loads that list.
    case ReportsPage: m_reports->showReceivables(); break;
    default: break;
    }
}

} // namespace lcjxc

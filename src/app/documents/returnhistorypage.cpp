/*
 * Builds the "退货查询" page: a tool bar with advanced query, view and leave over a DocumentLists that
 * does all listing, querying, previewing and printing. Each public method forwards to the lists.
 * The page owns the list's context menu, whose only entry prints the list. The leave button only
 * emits leaveRequested, so the owning window decides what leaving means. An activated document is
 * previewed just as the view button previews it.
 */
#include "returnhistorypage.h"

#include "app/common/busycursor.h"
#include "app/common/messages.h"
#include "app/common/windowparts.h"
#include "engine/errors.h"
#include "engine/shell/context.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace lcjxc {

ReturnHistoryPage::ReturnHistoryPage(Context &context, DocumentListSource source, const DocumentListNames &names,
                                     const char *printEntry, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    layout->addLayout(bar);
    QToolButton *advanced = addToolButton(this, bar, "SpeedButton5", QStringLiteral("高级查询"));
    QToolButton *view = addToolButton(this, bar, "SpeedButton4", QStringLiteral("查看单据"));
    QToolButton *leave = addToolButton(this, bar, "SpeedButton3", QStringLiteral("退出"));
    bar->addStretch();
    // Takes the source by move.
    m_lists = new DocumentLists(context, std::move(source), names, this);
    m_lists->searchEdit()->setToolTip(QStringLiteral("客户名称,简码,单据号,单据备注"));
    layout->addWidget(m_lists, 1);

    auto *menu = new QMenu(this);
    // The print action gets its object name from `printEntry`.
    menu->addAction(QStringLiteral("打印"), this, &ReturnHistoryPage::printList)
        ->setObjectName(QString::fromLatin1(printEntry));
    m_lists->setListMenu(menu);

    connect(advanced, &QToolButton::clicked, this, &ReturnHistoryPage::advancedQuery);
    connect(view, &QToolButton::clicked, this, &ReturnHistoryPage::previewReturn);
    // Connects signal to signal, so the click passes straight on as leaveRequested.
    connect(leave, &QToolButton::clicked, this, &ReturnHistoryPage::leaveRequested);
    connect(m_lists, &DocumentLists::documentActivated, this, &ReturnHistoryPage::previewReturn);
}

void ReturnHistoryPage::query() { m_lists->query(); }

void ReturnHistoryPage::showReturnsOf(const QString &text)
{
    // The busy cursor lasts for the whole load.
    BusyCursor busy;
    m_lists->loadDocuments(text);
}

void ReturnHistoryPage::advancedQuery() { m_lists->advancedQuery(); }

// Forwards whatever printout the lists give, which may be none.
std::optional<report::Report> ReturnHistoryPage::returnPrintout() const { return m_lists->documentPrintout(); }

void ReturnHistoryPage::previewReturn() { m_lists->previewDocument(); }

void ReturnHistoryPage::printList() { m_lists->printList(); }

} // namespace lcjxc

/*
 * Implements the return window on top of PartnerDocumentWindow. The constructor adds a disabled
 * "整单退货(F7)" bar button; enableQueries() later wires it, the two partner-menu entries and the
 * history page. returnWholeDocument() and returnDocumentLine() pass a DocumentReturnFill call to
 * takeFilledReturn(). addHistoryPage() moves the form into a tab widget and switches F2 between
 * picking goods and the page's query. The query window comes from the virtual newQueryWindow();
 * here it yields none, so openQuery() does nothing unless a subclass returns a window.
 */
#include "returndocumentwindow.h"

#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/rightscheck.h"
#include "app/common/shortcuts.h"
#include "app/common/windowparts.h"
#include "app/documents/documentpartner.h"
#include "app/documents/documentpayment.h"
#include "app/documents/documentquerywindow.h"
#include "app/documents/partnerpanel.h"
#include "engine/documents/documentreturnfill.h"
#include "engine/shell/context.h"

#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lcjxc {

ReturnDocumentWindow::ReturnDocumentWindow(Context &context, PartnerDocumentSetup setup, const Rights::Guard &right,
                                           QWidget *parent)
    : PartnerDocumentWindow(context, std::move(setup), parent), m_right(right)
{
    // Disabled until enableWholeDocument() gives it a handler.
    m_wholeDocument = addPushButton(this, nullptr, "Button11", QStringLiteral("整单退货(F7)"));
    m_wholeDocument->setAutoDefault(false);
    m_wholeDocument->setEnabled(false);
    addBarButton(m_wholeDocument, BarPlace::End);
}

void ReturnDocumentWindow::enableWholeDocument(const std::function<void()> &chooseDocument)
{
    m_wholeDocument->setEnabled(true);
    // Clicking the button and pressing F7 both run `chooseDocument`.
    connect(m_wholeDocument, &QPushButton::clicked, this, chooseDocument);
    addShortcut(this, Qt::Key_F7, m_wholeDocument);
}

Money ReturnDocumentWindow::due() const { return payment()->payable(); }

Money ReturnDocumentWindow::refund() const { return payment()->paid(); }

// A false result stops picking, changing and saving lines.
bool ReturnDocumentWindow::mayEnterLines() { return ensureRight(this, context(), m_right); }

// Only moves the focus; neither amount is reset.
void ReturnDocumentWindow::declined() { payment()->focusPaid(); }

void ReturnDocumentWindow::keyF9() { partner()->panel()->modifyPartner(); }

void ReturnDocumentWindow::reject()
{
    // The entry page comes to the front first, so the base class's question shows over the lines
    // it asks about.
    if (lineCount() > 0)
        showHistory(false);
    PartnerDocumentWindow::reject();
}

bool ReturnDocumentWindow::returnWholeDocument(const QString &number)
{
    // The lambda runs inside takeFilledReturn() and gets this return's own number, partner and
    // warehouse plus the source number. this->number() keeps the member apart from the parameter.
    return takeFilledReturn([&] {
        return DocumentReturnFill::wholeDocument(context().db(), context().session(), setup().kind,
                                                 {this->number(), partnerId(), warehouseId()}, number);
    });
}

bool ReturnDocumentWindow::returnDocumentLine(qint64 lineId, const QString &listedNumber)
{
    return takeFilledReturn([&] {
        // Same as the whole-document case, narrowed to one line id and the number it was listed
        // under.
        return DocumentReturnFill::documentLine(context().db(), context().session(), setup().kind,
                                                {number(), partnerId(), warehouseId()}, lineId, listedNumber);
    });
}

// --- The queries and the second page -------------------------------------------

QString ReturnDocumentWindow::runningAccountRefusal() const
{
    // An empty string means the running account does not refuse.
    if (!m_fromRunningAccount)
        return {};
    return QStringLiteral("\"往来帐务\"已经打开,请先关闭\"") + m_formTitle + QStringLiteral("\"窗口再查看！");
}

void ReturnDocumentWindow::enableQueries(const ReturnQueries &queries, ReturnHistoryPage *page,
                                         const QString &formTitle)
{
    m_formTitle = formTitle;
    m_queries = queries;
    // m_queries must be set before these handlers run, because they read its rights and its
    // refusal text.
    enableWholeDocument([this] { wholeDocumentFromQuery(); });
    enableLaterEntry(partnerMenu(), queries.documentsEntry, this, [this] { documentQuery(); });
    enableLaterEntry(partnerMenu(), queries.returnsEntry, this, [this] { returnQuery(); });
    addHistoryPage(page, formTitle);
}

void ReturnDocumentWindow::addHistoryPage(ReturnHistoryPage *page, const QString &formTitle)
{
    // The document form becomes the first page; its layout moves along with
    // every field in it.
    auto *form = new QWidget;
    // After this the window itself has no layout, which lets a new one be installed below.
    form->setLayout(layout());
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->addTab(form, formTitle);
    m_history = page;
    // Reparented to the tab widget before addTab, so the tab widget owns the page.
    page->setParent(m_pages);
    m_pages->addTab(page, QStringLiteral("退货查询"));
    // The new outer layout holds only the tab widget, with no margins.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_pages);
    // The page's leave button closes the whole window.
    connect(page, &ReturnHistoryPage::leaveRequested, this, &QWidget::close);

    // Enter through the page's filter; F2 runs its query while it shows and
    // picks goods otherwise.
    auto *enter = new EnterMovesFocus(this);
    enter->setOnlyListed(true);
    page->lists()->routeEnter(enter);
    QShortcut *historyQuery = addShortcut(this, Qt::Key_F2, page, &ReturnHistoryPage::query);
    // Collects the window's other F2 shortcuts (the goods pick). Only direct children are
    // searched, so F2 shortcuts created later or owned elsewhere are not switched.
    QList<QShortcut *> pickKeys;
    for (QShortcut *key : findChildren<QShortcut *>(Qt::FindDirectChildrenOnly))
        if (key != historyQuery && key->key() == QKeySequence(Qt::Key_F2))
            pickKeys << key;
    // Keeps exactly one F2 enabled: the query while the history tab is current, picking otherwise.
    auto switchKeys = [this, historyQuery, pickKeys] {
        const bool history = isHistoryShown();
        historyQuery->setEnabled(history);
        for (QShortcut *key : pickKeys)
            key->setEnabled(!history);
    };
    connect(m_pages, &QTabWidget::currentChanged, this, switchKeys);
    // Applies the state for the starting tab, the form, before any tab change.
    switchKeys();
}

// False before addHistoryPage() has built the tabs.
bool ReturnDocumentWindow::isHistoryShown() const { return m_pages && m_pages->currentWidget() == m_history; }

void ReturnDocumentWindow::showHistory(bool shown)
{
    // Index 0 is the form and 1 the history page; nothing happens without tabs.
    if (m_pages)
        m_pages->setCurrentIndex(shown ? 1 : 0);
}

std::unique_ptr<DocumentQueryWindow> ReturnDocumentWindow::newQueryWindow() { return nullptr; }

void ReturnDocumentWindow::openQuery(const QString &text)
{
    // The query window lives only until exec() returns.
    const std::unique_ptr<DocumentQueryWindow> query = newQueryWindow();
    if (!query)
        return;
    // The line callback reverses the argument order to (line, document). The third callback goes
    // back to the form and puts the focus on the paid amount.
    query->setReturnLink({[this](const QString &document) { return returnWholeDocument(document); },
                          [this](const QString &document, qint64 line) { return returnDocumentLine(line, document); },
                          [this] {
                              showHistory(false);
                              payment()->focusPaid();
                          }});
    query->showDocumentsOf(text);
    query->exec();
}

void ReturnDocumentWindow::wholeDocumentFromQuery()
{
    // Pending lines are refused before the nesting check, and the focus goes to the save button.
    if (lineCount() > 0) {
        Messages::info(this, DocumentReturnFill::EmptyFirst, DocumentReturnFill::PromptTitle);
        saveButton()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Refused when this window was itself opened by a documents query.
    if (openedFromQuery()) {
        Messages::info(this, m_queries.queryOpen);
        return;
    }
    // No search text, so the query lists every document of its period.
    openQuery(QString());
}

void ReturnDocumentWindow::documentQuery()
{
    // The right is checked before the nesting refusal.
    if (!ensureRight(this, context(), m_queries.documents))
        return;
    if (openedFromQuery()) {
        Messages::info(this, m_queries.queryOpen);
        return;
    }
    // The partner's trimmed name is the search text.
    openQuery(partner()->name().trimmed());
}

void ReturnDocumentWindow::returnQuery()
{
    // Does nothing before enableQueries() has added the page.
    if (!m_history || !ensureRight(this, context(), m_queries.returns))
        return;
    showHistory(true);
    m_history->lists()->setSearchText(partner()->name().trimmed());
    m_history->query();
}

// With pending lines it shows the window unfilled and returns false. If `fill` fails, the window
// is not shown at all.
bool showFilledReturn(QWidget *parent, ReturnDocumentWindow &window,
                      const std::function<bool(ReturnDocumentWindow &)> &fill)
{
    if (window.lineCount() > 0) {
        Messages::info(parent, DocumentReturnFill::EmptyFirst, DocumentReturnFill::PromptTitle);
        window.exec();
        return false;
    }
    if (!fill(window))
        return false;
    window.exec();
    return true;
}

} // namespace lcjxc

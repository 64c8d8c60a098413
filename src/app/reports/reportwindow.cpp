/*
 * Provides the frame shared by report windows: a zero-margin layout with the tool bar on top and a
 * padded body below, one EnterMovesFocus, and window-wide shortcuts. Pages register queries with
 * addQuery, and F2 runs the query of whichever page is visible. Partner fields register with
 * addPartnerSearch and share one F5 and one F4 shortcut. runQuery wraps a query with a busy
 * cursor, a focus return and the empty-result message.
 */
#include "reportwindow.h"

#include "app/common/busycursor.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/shortcuts.h"
#include "app/documents/documentpartner.h"
#include "app/reports/reporttoolbar.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace lcjxc {

ReportWindow::ReportWindow(Context &context, const QString &title, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolBar = new ReportToolBar(this);
    layout->addWidget(m_toolBar);
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(m_body, 1);
    m_enter = new EnterMovesFocus(this);
    addShortcut(this, Qt::Key_F2, [this] { runShownQuery(); });
}

ReportWindow::~ReportWindow() = default;

void ReportWindow::addQuery(QWidget *page, std::function<void()> query)
{
    m_queries.append({page, std::move(query)});
}

bool ReportWindow::runShownQuery()
{
    // Pages are tried in registration order. A deleted page's QPointer is null and is skipped.
    for (const PageQuery &q : std::as_const(m_queries)) {
        if (q.page && q.page->isVisible()) {
            q.query();
            return true;
        }
    }
    return false;
}

void ReportWindow::addPartnerSearch(DocumentPartner *partner)
{
    partner->keepEnter(m_enter);
    // The shortcuts are made only with the first partner, so one F5 and one F4 serve them all. A
    // press goes to each living partner in order until one handles it.
    if (m_partners.isEmpty()) {
        for (const int key : {int(Qt::Key_F5), int(Qt::Key_F4)}) {
            addShortcut(this, key, [this, key] {
                for (const QPointer<DocumentPartner> &p : std::as_const(m_partners)) {
                    if (p && p->handleKey(key))
                        return;
                }
            });
        }
    }
    m_partners.append(partner);
}

bool ReportWindow::runQuery(const Query &query)
{
    bool found = false;
    {
        // Scoped so the cursor is restored before the focus moves and the empty-result box
        // appears.
        BusyCursor busy;
        found = query.run();
    }
    if (query.goodsText) {
        query.goodsText->setFocus(Qt::OtherFocusReason);
        query.goodsText->selectAll();
    }
    if (!found)
        Messages::noRecords(this, query.conditions ? query.conditions() : QStringList());
    return found;
}

} // namespace lcjxc

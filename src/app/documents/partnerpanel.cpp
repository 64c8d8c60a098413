/*
 * Lays a PartnerSearchList over a window as a framed panel directly under a partner line edit. The
 * panel is hidden at construction and is shown only when a search or full listing succeeds. One
 * event filter watches both the field and the window: Return, Enter or Down in the field runs
 * fieldKey(), and a window resize re-places the panel. Application-wide focus changes hide the
 * panel once focus leaves the field and the panel within that window. The list's taken, leave and
 * add signals become the panel's own taken() and added() signals and hide the panel; taken and
 * leave also empty the list.
 */
#include "partnerpanel.h"

#include "app/common/datagrid.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "engine/shell/context.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lcjxc {

PartnerPanel::PartnerPanel(Context &context, PartnerKind kind, QLineEdit *field, const PartnerPanelNames &names,
                           QWidget *window)
    : QFrame(window), m_context(context), m_kind(kind), m_field(field), m_window(window)
{
    setObjectName(QString::fromLatin1(names.panel));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    // SearchBelow puts the grid on top, with the search row and its buttons underneath.
    m_list = new PartnerSearchList(context, kind, names.list, PartnerSearchList::Arrangement::SearchBelow, this);
    // button() returns null when names.list gives no add name, so the relabel is skipped in that
    // case.
    if (QPushButton *add = m_list->button(Qt::Key_F8))
        add->setText(kind == PartnerKind::Supplier ? QStringLiteral("新增供货商(F8)") : QStringLiteral("新增客户(F8)"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    hide();

    connect(m_list, &PartnerSearchList::taken, this, [this](const PartnerRow &partner) {
        Q_EMIT taken(partner);
        hidePanel();
        // The list is emptied only after taken() has been emitted, so receivers can still read its
        // rows.
        m_list->clear();
    });
    // "退出(F4)" closes the list as well: F9 then has no partner left to
    // change, and the typing goes on in the field.
    connect(m_list, &PartnerSearchList::leaveClicked, this, [this] {
        hidePanel();
        m_list->clear();
        // Focus goes back to the field because the list, which may have held focus, is now hidden.
        m_field->setFocus(Qt::OtherFocusReason);
    });
    connect(m_list, &PartnerSearchList::addClicked, this, &PartnerPanel::addPartner);
    // textEdited, unlike textChanged, does not fire on setText(), so filling the field in code
    // after a take does not start a new search.
    connect(field, &QLineEdit::textEdited, this, &PartnerPanel::search);
    field->installEventFilter(this);
    window->installEventFilter(this);
    // focusChanged also reports focus moving into the panel's own children, which the field's
    // filter would not see.
    connect(qApp, &QApplication::focusChanged, this, &PartnerPanel::onFocusChanged);
}

void PartnerPanel::place()
{
    if (!m_field || !m_window)
        return;
    const QPoint below = m_field->mapTo(m_window, QPoint(0, m_field->height()));
    // The height is clamped to 160..240 pixels. If the window is 600 high and the field's bottom
    // is at 300, then 600 − 300 − 80 = 220. If the field's bottom is at 500, the result is 20,
    // which is raised to 160.
    const int height = std::min(240, std::max(160, m_window->height() - below.y() - 80));
    // The panel keeps an 8-pixel margin on each side and a 2-pixel gap below the field.
    setGeometry(8, below.y() + 2, m_window->width() - 16, height);
}

void PartnerPanel::showPanel()
{
    place();
    show();
    raise();
}

void PartnerPanel::hidePanel() { hide(); }

void PartnerPanel::search(const QString &text)
{
    // On an engine error search() returns false, having already emptied the list, and the panel
    // stays as it was.
    if (m_list->search(text))
        showPanel();
}

void PartnerPanel::listAll()
{
    if (!m_list->listAll())
        return;
    showPanel();
    // Unlike search(), which keeps focus in the field, a full listing moves focus to the grid so
    // the arrow keys browse it at once.
    m_list->grid()->view()->setFocus(Qt::OtherFocusReason);
}

void PartnerPanel::fieldKey()
{
    // While the panel is hidden, Enter or Down lists every partner instead of searching.
    if (!isShown()) {
        listAll();
        return;
    }
    const QString text = m_field->text();
    search(text);
    const int found = m_list->rowCount();
    // With exactly one match, row 0 is selected and taken, and the constructor's taken connection
    // then hides the panel.
    if (found == 1) {
        m_list->grid()->selectSourceRow(0);
        take();
        return;
    }
    // Several matches, blank text such as "  ", or no add button send focus to the grid instead of
    // offering to add a partner.
    if (found > 1 || text.trimmed().isEmpty() || !m_list->button(Qt::Key_F8)) {
        m_list->grid()->view()->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString question = m_kind == PartnerKind::Supplier ? QStringLiteral("供货商不存在,是否新增该供货商?")
                                                              : QStringLiteral("客户不存在,是否新增该客户?");
    if (Messages::question(this, question))
        addPartner();
}

void PartnerPanel::take() { m_list->take(); }

void PartnerPanel::addPartner()
{
    // A zero id means the rights check failed or the dialog produced no partner.
    const qint64 id = m_list->addPartner(m_field->text().trimmed());
    if (!id)
        return;
    try {
        // The new partner is read back by id, so added() carries the stored row; if no row is
        // found, nothing is emitted.
        if (const auto partner = Partners(m_context.db(), m_kind).find(id))
            Q_EMIT added(*partner);
    } catch (const EngineError &e) {
        // After an engine error is reported, the panel still hides.
        Messages::info(this, e.message());
    }
    hidePanel();
}

void PartnerPanel::modifyPartner() { m_list->modifyCurrent(); }

// While the panel is hidden this returns false without touching the list. It also returns false
// when the button is missing or disabled, so the window's own shortcut runs.
bool PartnerPanel::handleKey(int key) { return isShown() && m_list->pressKey(key); }

void PartnerPanel::keepEnter(EnterMovesFocus *enter)
{
    // Both widgets handle Enter themselves (the field through this panel's filter, the search box
    // through the list's), so Enter must not be turned into a focus move there.
    enter->exclude(m_field);
    enter->exclude(m_list->searchBox());
}

void PartnerPanel::onFocusChanged(QWidget *, QWidget *now)
{
    // Focus moving into another window, such as a dialog opened from the panel, leaves the panel
    // as it is.
    if (!now || !m_window || now->window() != m_window)
        return;
    if (isVisible() && now != m_field && !isAncestorOf(now))
        hidePanel();
}

bool PartnerPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
            fieldKey();
            // The key is consumed, so it neither moves the cursor nor reaches the window.
            return true;
        }
    } else if (watched == m_window && event->type() == QEvent::Resize) {
        place();
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace lcjxc

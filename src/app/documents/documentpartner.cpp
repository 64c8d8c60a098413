/*
 * Builds the partner controls of a document window (caption label, name field, list button and
 * PartnerPanel), all parented to the window, and keeps the chosen partner's id beside the field's
 * text. The panel's taken and added signals both go through take(), which sets the name and id and
 * moves the focus to the next field. Only a taken partner refreshes the account strip. A click on
 * the caption (seen by the event filter) or on the list button lists every partner. take() and
 * takeDefault() skip the strip while addStrip() has not been called.
 */
#include "documentpartner.h"

#include "app/common/shortcuts.h"
#include "app/documents/partnersearchlist.h"
#include "app/masterdata/partnerdetails.h"
#include "engine/shell/context.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace lcjxc {

DocumentPartner::DocumentPartner(Context &context, PartnerKind kind, const DocumentPartnerNames &names,
                                 QWidget *window)
    : QObject(window), m_context(context), m_kind(kind), m_window(window)
{
    const bool supplier = kind == PartnerKind::Supplier;
    m_caption = new QLabel(supplier ? QStringLiteral("供货商：") : QStringLiteral("客户名称："), window);
    m_caption->setObjectName(QString::fromLatin1(names.caption));
    m_caption->setCursor(Qt::PointingHandCursor);
    // This filter is what turns a mouse release on the caption into listAll(); eventFilter()
    // matches on m_caption.
    m_caption->installEventFilter(this);
    m_field = new QLineEdit(window);
    m_field->setObjectName(QString::fromLatin1(names.field));
    m_field->setToolTip(PartnerSearchList::searchHint());
    m_listButton = new QToolButton(window);
    m_listButton->setObjectName(QString::fromLatin1(names.listButton));
    m_listButton->setText(QStringLiteral("…"));
    m_listButton->setFocusPolicy(Qt::NoFocus);
    m_panel = new PartnerPanel(context, kind, m_field, names.panel, window);

    connect(m_listButton, &QToolButton::clicked, m_panel, &PartnerPanel::listAll);
    connect(m_panel, &PartnerPanel::taken, this, [this](const PartnerRow &p) { take(p, true); });
    connect(m_panel, &PartnerPanel::added, this, [this](const PartnerRow &p) { take(p, false); });
}

PartnerAccountStrip *DocumentPartner::addStrip(const PartnerStripNames &names)
{
    m_strip = new PartnerAccountStrip(m_context, m_kind, names, m_window);
    return m_strip;
}

QHBoxLayout *DocumentPartner::fieldRow() const
{
    // Each call builds a new layout. The field takes stretch 1 so the button keeps its own width,
    // and zero spacing keeps the two touching.
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(m_field, 1);
    row->addWidget(m_listButton);
    return row;
}

QString DocumentPartner::name() const { return m_field->text(); }

void DocumentPartner::setPartner(qint64 id, const QString &name)
{
    // setText does not count as typing: no search starts.
    m_field->setText(name);
    m_id = id;
}

void DocumentPartner::takeDefault()
{
    if (m_strip)
        m_strip->hide();
    // Without a default partner the field is cleared and the id set to 0, which showDetails()
    // treats as no partner.
    if (const auto partner = Partners(m_context.db(), m_kind).defaultPartner())
        setPartner(partner->id, partner->name);
    else
        setPartner(0, QString());
}

void DocumentPartner::focusField()
{
    m_field->setFocus(Qt::OtherFocusReason);
    m_field->selectAll();
}

void DocumentPartner::take(const PartnerRow &partner, bool withAccount)
{
    setPartner(partner.id, partner.name);
    // A partner added in the panel leaves the strip as it was.
    if (withAccount && m_strip)
        m_strip->showAccount(partner.id);
    if (m_next)
        m_next->setFocus(Qt::OtherFocusReason);
}

void DocumentPartner::showDetails()
{
    // An id of 0 or below means no partner (takeDefault() can set 0), so no card opens.
    if (m_id <= 0)
        return;
    PartnerDetailsWindow card(m_context, m_window);
    card.setPlainDifference(m_plainDifference);
    card.showPartner(m_kind, m_id);
    card.exec();
}

bool DocumentPartner::handleKey(int key) { return m_panel->handleKey(key); }

void DocumentPartner::addKeys(QWidget *window, const QList<std::pair<int, std::function<void()>>> &keys)
{
    for (const auto &entry : keys) {
        // Each shortcut captures its own key so that the panel gets the first claim through
        // handleKey(); the window's action runs only when the panel does not take the key.
        addShortcut(window, entry.first, [this, key = entry.first, act = entry.second] {
            if (!handleKey(key))
                act();
        });
    }
}

void DocumentPartner::keepEnter(EnterMovesFocus *enter) { m_panel->keepEnter(enter); }

bool DocumentPartner::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_caption && event->type() == QEvent::MouseButtonRelease) {
        m_panel->listAll();
        // Returning true consumes the release, so it goes no further.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace lcjxc

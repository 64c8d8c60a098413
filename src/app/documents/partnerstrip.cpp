/*
 * Builds and fills the account strip of a document window. The constructor lays out a caption,
 * three figure labels and the details button in one row, then leaves the strip hidden.
 * showAccount() reads the partner's account through Partners, writes the due, paid and open
 * figures, and only then shows the strip. textsOf() picks the captions by partner kind, so
 * supplier and customer strips run the same code. The details button pops up a menu only once
 * setMenu() has given it one.
 */
#include "partnerstrip.h"

#include "app/common/messages.h"
#include "app/common/windowparts.h"
#include "engine/accounts/partners.h"
#include "engine/shell/context.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace lcjxc {

namespace {

// The strip's texts: caption, due, paid, open, paid in advance.
struct StripTexts
{
    const char16_t *caption, *due, *paid, *open, *advance;
};

// Supplier gets the payable captions; any other kind gets the receivable captions.
StripTexts textsOf(PartnerKind kind)
{
    if (kind == PartnerKind::Supplier)
        return {u"供货商帐目", u"应付金额：", u"实付金额：", u"未付金额：", u"我方预支："};
    return {u"客户帐目", u"应收金额:", u"实收金额:", u"未付金额：", u"客户预存："};
}

// The object name comes from the Latin-1 control name.
QLabel *label(QWidget *parent, const char *name, const QString &text = {})
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// The amount as Money::toString(2) gives it, followed by the unit 元.
QString yuan(Money amount) { return amount.toString(2) + QStringLiteral("元"); }

} // namespace

PartnerAccountStrip::PartnerAccountStrip(Context &context, PartnerKind kind, const PartnerStripNames &names,
                                         QWidget *parent)
    : QFrame(parent), m_context(context), m_kind(kind)
{
    setObjectName(QString::fromLatin1(names.strip));
    setFrameShape(QFrame::StyledPanel);
    m_due = label(this, names.due);
    m_paid = label(this, names.paid);
    m_open = label(this, names.open);
    m_details = addPushButton(this, nullptr, names.details, QStringLiteral("详细信息"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 6, 2);
    row->addWidget(label(this, names.caption, QString::fromUtf16(textsOf(kind).caption)));
    row->addSpacing(12);
    row->addWidget(m_due);
    row->addWidget(m_paid);
    row->addWidget(m_open);
    row->addStretch();
    row->addWidget(m_details);
    // Stays hidden until showAccount() takes a partner who is not the general partner.
    hide();
    connect(m_details, &QPushButton::clicked, this, [this] {
        // The menu is looked up at click time, so setMenu() may come after construction. The menu
        // pops up at the button's lower left corner in global coordinates.
        if (m_menu)
            m_menu->popup(m_details->mapToGlobal(QPoint(0, m_details->height())));
    });
}

void PartnerAccountStrip::showAccount(qint64 partnerId)
{
    // The general partner of this kind has no account to show, so nothing is read.
    if (partnerId == Partners::reservedId(m_kind)) {
        hide();
        return;
    }
    PartnerAccount a;
    // On failure it returns before any label is touched, so the strip keeps its earlier figures
    // and visibility.
    try {
        a = Partners(m_context.db(), m_kind).account(partnerId);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return;
    }
    const StripTexts texts = textsOf(m_kind);
    m_due->setText(QString::fromUtf16(texts.due) + yuan(a.due));
    m_paid->setText(QString::fromUtf16(texts.paid) + yuan(a.paid));
    // A negative difference switches to the advance caption with the amount negated, so -50 shows
    // the advance caption with 50. The plain caption keeps the sign instead.
    const Money open = a.difference();
    if (!m_plainCaption.isEmpty())
        m_open->setText(m_plainCaption + yuan(open));
    else
        m_open->setText(open.isNegative() ? QString::fromUtf16(texts.advance) + yuan(-open)
                                          : QString::fromUtf16(texts.open) + yuan(open));
    show();
}

} // namespace lcjxc

#pragma once

#include "engine/accounts/partnerbalances.h"

#include <QFrame>

class QLabel;
class QMenu;
class QPushButton;

namespace lcjxc {

class Context;

// The control names of a partner account strip.
struct PartnerStripNames
{
    const char *strip = nullptr;
    const char *caption = nullptr; // "供货商帐目" / "客户帐目"
    const char *due = nullptr;
    const char *paid = nullptr;
    const char *open = nullptr;    // the open amount or the amount paid in advance
    const char *details = nullptr; // "详细信息"
};

// The strip of a document window that sums up what the partner taken from
// the search panel owes or is owed: the amount due, the amount paid and the
// open amount (or the amount paid in advance). Hidden until a partner other
// than the general partner is taken; "详细信息" drops down the window's
// partner menu.
//
//   auto *strip = new PartnerAccountStrip(context, PartnerKind::Supplier, names, this);
//   strip->setMenu(supplierMenu);
//   strip->showAccount(supplierId);
class PartnerAccountStrip : public QFrame
{
    Q_OBJECT
public:
    PartnerAccountStrip(Context &context, PartnerKind kind, const PartnerStripNames &names, QWidget *parent);

    // The figures of the partner, strip shown; the general partner hides it.
    // A failed read is reported and leaves the strip as it was.
    void showAccount(qint64 partnerId);
    // "详细信息" drops `menu` down under itself.
    void setMenu(QMenu *menu) { m_menu = menu; }
    // The open amount always under `caption`, signed (negative when the
    // partner paid ahead), instead of the open or paid-ahead texts: the
    // lending window's "未收金额:".
    void setPlainDifference(const QString &caption) { m_plainCaption = caption; }
    QPushButton *detailsButton() const { return m_details; }

private:
    Context &m_context;
    PartnerKind m_kind;
    QLabel *m_due = nullptr;
    QLabel *m_paid = nullptr;
    QLabel *m_open = nullptr;
    QPushButton *m_details = nullptr;
    QMenu *m_menu = nullptr;
    QString m_plainCaption;
};

} // namespace lcjxc

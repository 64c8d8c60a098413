#pragma once

#include "engine/accounts/partnerbalances.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;

namespace lcjxc {

class Context;

// PartnerDetailsWindow "往来单位信息": the read-only card of one supplier or customer with
// its account figures, opened from the document windows.
//
//   PartnerDetailsWindow card(context, this);
//   card.showPartner(PartnerKind::Supplier, supplierId);
//   card.exec();
class PartnerDetailsWindow : public QDialog
{
    Q_OBJECT
public:
    explicit PartnerDetailsWindow(Context &context, QWidget *parent = nullptr);

    // Fills the card. The difference shows as "欠款:" when the partner owes
    // or is owed (due ≥ paid), else as "预支:" (supplier) / "预存:"
    // (customer) with the amount positive.
    void showPartner(PartnerKind kind, qint64 partnerId);
    // The wholesale and lending windows keep the designed caption of the
    // difference and show the difference itself, sign included.
    void setPlainDifference(bool plain) { m_plain = plain; }

private:
    Context &m_context;
    bool m_plain = false;
    QLabel *m_name = nullptr;
    QLabel *m_contact = nullptr;
    QLabel *m_phone = nullptr;
    QLabel *m_address = nullptr;
    QPlainTextEdit *m_remark = nullptr;
    QLabel *m_due = nullptr;
    QLabel *m_paid = nullptr;
    QLabel *m_differenceCaption = nullptr;
    QLabel *m_difference = nullptr;
};

} // namespace lcjxc

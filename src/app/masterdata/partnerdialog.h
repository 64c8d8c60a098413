#pragma once

#include "engine/accounts/partnerbalances.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace lcjxc {

class Context;
class MoneyEdit;

// The card of one supplier or customer with its opening amount. The two
// dialogs share everything but their texts and tables (PartnerKind).
//
//   SupplierDialog dlg(context, this);
//   dlg.setAddMode(typedName);          // or dlg.setModifyMode(partnerId)
//   if (dlg.exec() == QDialog::Accepted)
//       use(dlg.partnerId());
class PartnerDialog : public QDialog
{
    Q_OBJECT
public:
    // A new partner; the name field starts with `name` (usually empty).
    void setAddMode(const QString &name = {});
    // The partner with this id. The opening amount is shown only while the
    // partner has no business; the general partner keeps its name. False when
    // no partner has the id (deleted meanwhile): the dialog then stays on that
    // id, so a save fails instead of adding a partner.
    bool setModifyMode(qint64 partnerId);

    PartnerKind kind() const { return m_kind; }
    bool isAddMode() const { return m_add; }
    // The partner saved (after Accepted) or being edited.
    qint64 partnerId() const { return m_id; }
    bool isOpeningShown() const;

    // "保存(F5)".
    void save();

protected:
    PartnerDialog(Context &context, PartnerKind kind, QWidget *parent);

private:
    QString noun() const;

    Context &m_context;
    PartnerKind m_kind;
    bool m_add = true;
    qint64 m_id = 0;
    bool m_openingEditable = true;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_contact = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_address = nullptr;
    QPlainTextEdit *m_remark = nullptr;
    QLabel *m_openingLabel = nullptr;
    MoneyEdit *m_opening = nullptr;
    QLabel *m_openingNote = nullptr;
    QCheckBox *m_default = nullptr;
};

// SupplierDialog "增加供货商" / "修改供货商": one supplier with its opening payable.
class SupplierDialog : public PartnerDialog
{
    Q_OBJECT
public:
    explicit SupplierDialog(Context &context, QWidget *parent = nullptr);
};

// CustomerDialog "增加客户" / "修改客户": one customer with its opening receivable.
class CustomerDialog : public PartnerDialog
{
    Q_OBJECT
public:
    explicit CustomerDialog(Context &context, QWidget *parent = nullptr);
};

// Opens the dialog of the kind modally; returns the saved partner's id, or
// 0 when the operator left without saving. `partnerId` 0 adds a partner.
qint64 runPartnerDialog(Context &context, PartnerKind kind, qint64 partnerId, QWidget *parent,
                        const QString &nameForAdd = {});

} // namespace lcjxc

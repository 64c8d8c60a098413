#pragma once

#include "engine/accounts/contactlog.h"
#include "engine/accounts/partnerbalances.h"
#include "engine/masterdata/contracts.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace lcjxc {

class Context;
class DateEdit;

// The handler drop-down of the contract and contact dialogs: every staff
// member but the system handler, in table order, none chosen.
void fillHandlers(QComboBox *box, Context &context);

// ContractDialog "增加合同" / "修改合同": date, name, file and handler of a
// contract. F5 confirms, F4 cancels; it writes nothing itself.
class ContractDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ContractDialog(Context &context, QWidget *parent = nullptr);

    // Modify mode, filled from a contract (its stored copy as the location).
    void setContract(const ContractRow &row);
    ContractEntry entry() const;

    // "确定(F5)": refuses an empty name, location or handler.
    void confirm();
    // The file-open dialog of the location.
    void chooseFile();

private:
    DateEdit *m_date = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_location = nullptr;
    QComboBox *m_handler = nullptr;
};

// ContactDialog "供货商联系记录" ("客户联系记录" for customers): one entry of
// the contact log. F5 saves, F4 cancels; it writes nothing itself.
class ContactDialog : public QDialog
{
    Q_OBJECT
public:
    ContactDialog(Context &context, PartnerKind kind, QWidget *parent = nullptr);

    void setEntry(const ContactEntry &entry);
    ContactInput input() const;

    // "保存(F5)": refuses a missing handler.
    void save();

private:
    DateEdit *m_date = nullptr;
    QComboBox *m_handler = nullptr;
    QPlainTextEdit *m_text = nullptr;
};

// The contract actions the management windows and the contract manager
// share: the dialog, then one engine call; failures are shown.
namespace ContractActions {

std::optional<ContractRow> add(QWidget *parent, Context &context, PartnerKind kind, qint64 partnerId);
std::optional<ContractRow> modify(QWidget *parent, Context &context, PartnerKind kind, qint64 contractId);
// Asks "确实要删除合同"<name>"吗?" first.
bool remove(QWidget *parent, Context &context, PartnerKind kind, qint64 contractId);
// Opens the stored copy with the desktop's program for its type.
void open(Context &context, PartnerKind kind, qint64 contractId);

} // namespace ContractActions
} // namespace lcjxc

#pragma once

#include "app/common/openerdropdown.h"
#include "engine/accounts/expensejournal.h"
#include "engine/report/report.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace lcjxc {

class Context;
class MoneyEdit;

// ExpenseIncomeDialog "增加费用" (Fzjfy) / "增加收入" (Fzjsr): books one
// expense or income of a type, with the money it takes out of or brings
// into a cash or bank account, and closes once it is booked. The type list
// starts with "增加新类型", which opens the type list of the direction; the
// staff list leaves out the system handler and offers the handler of the
// latest entry. F2 books, F3 leaves, F4 prints the slip as it stands.
class ExpenseIncomeDialog : public QDialog
{
    Q_OBJECT
public:
    ExpenseIncomeDialog(Context &context, ExpenseJournal::Direction direction, QWidget *parent = nullptr);

    // Stands the type list on `type`; on nothing when the list does not hold
    // it. A new dialog stands on the first type.
    void selectType(const QString &type);
    // Whether an entry was booked (the dialog then closed).
    bool written() const { return m_written; }

    // "增加(F2)": refuses an empty amount ("金额不能为空！"), no type
    // ("请选择正确类型！") and no staff member ("请选择经办人！"); books the
    // entry with the amount as typed and closes. After "保存失败！" the dialog
    // stays open with what was typed.
    void save();
    // "打印(F4)": the slip of what the dialog shows; nothing is written.
    void print();
    // The report print() previews (for tests: the filled template).
    report::Report printout() const;

private:
    void typeChosen(int index);

    Context &m_context;
    ExpenseJournal::Direction m_direction;
    bool m_written = false;
    QComboBox *m_type = nullptr;
    OpenerDropDown m_types;
    MoneyEdit *m_amount = nullptr;
    QComboBox *m_staff = nullptr;
    QComboBox *m_account = nullptr;
    QLineEdit *m_remark = nullptr;
};

} // namespace lcjxc

#pragma once

#include "app/common/openerdropdown.h"
#include "app/common/recordlistwindow.h"
#include "app/masterdata/unitandcolourwindows.h"
#include "engine/accounts/lookuplists.h"

class QComboBox;
class QLineEdit;

namespace lcjxc {

class Context;

// The two lookup lists the vouchers and the expense and income entries open
// from the first entry of their drop-down. An opener hands over its
// drop-down (`setTarget`), which the list writes its choice into, or reads
// the choice back after the list has closed (`pickedName()`, `chosenType()`):
//
//   PaymentMethodListWindow list(context, this);
//   list.setTarget(m_method);   // first entry "新增付款方式"
//   list.exec();

// PaymentMethodListWindow "付款方式": the payment methods; a double click or
// Enter picks one into the opener's drop-down, "增加" adds one and picks it.
// Left while the drop-down still stands on its first entry, the drop-down
// shows nothing.
class PaymentMethodListWindow : public NameListWindow
{
    Q_OBJECT
public:
    explicit PaymentMethodListWindow(Context &context, QWidget *parent = nullptr);
};

// PaymentMethodAddDialog "增加付款方式": one name, saved with F5 or Enter.
class PaymentMethodAddDialog : public NameAddDialog
{
    Q_OBJECT
public:
    explicit PaymentMethodAddDialog(Context &context, QWidget *parent = nullptr);
};

// TypeListWindow "类型": the expense or the income types; a type added
// becomes the opener's choice. The list offers no pick of its own.
class TypeListWindow : public RecordListWindow
{
    Q_OBJECT
public:
    // Lists and adds the types of `direction`. Reads the types at once: a
    // list that cannot be read is not opened.
    TypeListWindow(Context &context, ExpenseTypes::Direction direction, QWidget *parent = nullptr);

    // The drop-down the added type goes into; its first entry is the one that
    // opened the list ("增加新类型"). May be null.
    void setTarget(QComboBox *target);
    // The type added last, which became the choice; empty when none was
    // added or it was deleted again.
    QString chosenType() const { return m_chosen; }

    // "增加", also Enter in the note: adds the trimmed name with the note,
    // refusing a name kept already; a name of blanks adds nothing.
    void addType();
    // "删除": refuses the reserved types, asks, refuses a type in use; after
    // the delete the drop-down stands on its first type.
    void deleteType();

protected:
    // Left while the drop-down still stands on its first entry, the
    // drop-down shows nothing: an entry could otherwise be booked under the
    // text that opens the list.
    void done(int result) override;

private:
    ExpenseTypes::Direction m_direction;
    OpenerDropDown m_target;
    QString m_chosen;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_note = nullptr;
};

} // namespace lcjxc

/*
 * Books one expense or income entry. The type list holds "增加新类型" at index 0, followed by the saved
 * names for the direction; choosing index 0 opens TypeListWindow aimed at the combo. save checks
 * amount, type and staff in that order, then books with today's date and the session operator.
 * print builds a slip from the current fields without saving. F2, F3 and F4 mirror the three
 * buttons.
 */
#include "expenseincomedialog.h"

#include "app/accounts/financedialogparts.h"
#include "app/accounts/lookuplistwindows.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/numberedit.h"
#include "app/common/reportpreview.h"
#include "app/common/shortcuts.h"
#include "app/common/windowparts.h"
#include "engine/accounts/expenseincomeprint.h"
#include "engine/accounts/financebookings.h"
#include "engine/accounts/lookuplists.h"
#include "engine/shell/context.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// This is always item 0 of the type list, so index 0 is never a bookable type.
const QString NewType = QStringLiteral("增加新类型");

} // namespace

ExpenseIncomeDialog::ExpenseIncomeDialog(Context &context, ExpenseJournal::Direction direction, QWidget *parent)
    : QDialog(parent), m_context(context), m_direction(direction)
{
    const bool expense = direction == ExpenseJournal::Direction::Expense;
    setObjectName(expense ? QStringLiteral("Fzjfy") : QStringLiteral("Fzjsr"));
    setWindowTitle(expense ? QStringLiteral("增加费用") : QStringLiteral("增加收入"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    m_type = addListRow(this, grid, 0, QStringLiteral("名称："), "Label1", "ComboBox1");
    m_amount = addAmountRow(this, grid, 1, expense ? QStringLiteral("费用金额：") : QStringLiteral("收入金额："),
                            "Label2", "Edit1");
    m_staff = addListRow(this, grid, 2, QStringLiteral("经办人："), "Label3", "ComboBox2");
    m_account = addListRow(this, grid, 3, expense ? QStringLiteral("付款帐户：") : QStringLiteral("收款帐户："),
                           "Label4", "ComboBox3");
    m_remark = addRemarkRow(this, grid, 4, QStringLiteral("备注："), "Label5", "Edit2",
                            FinanceBookings::remarkFields().expenseIncome);

    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch();
    connect(addPushButton(this, buttons, "Button1", QStringLiteral("打印(F4)")), &QPushButton::clicked, this,
            &ExpenseIncomeDialog::print);
    connect(addPushButton(this, buttons, "Button2", QStringLiteral("增加(F2)")), &QPushButton::clicked, this,
            &ExpenseIncomeDialog::save);
    connect(addPushButton(this, buttons, "Button3", QStringLiteral("退出(F3)")), &QPushButton::clicked, this,
            &QDialog::reject);
    // The keys do the same as the buttons: F2 saves, F3 quits, F4 prints.
    addShortcut(this, Qt::Key_F2, this, &ExpenseIncomeDialog::save);
    addShortcut(this, Qt::Key_F3, [this] { reject(); });
    addShortcut(this, Qt::Key_F4, this, &ExpenseIncomeDialog::print);

    auto *enter = new EnterMovesFocus(this);
    enter->setOnlyListed(true);
    enter->setNext(m_type, m_amount);
    enter->setNext(m_amount, m_staff);
    enter->setNext(m_staff, m_account);
    enter->setNext(m_account, m_remark);
    enter->setAction(m_remark, [this] { save(); });

    Database &db = context.db();
    fillAccounts(db, m_account);
    m_type->addItem(NewType);
    m_type->addItems(ExpenseTypes::names(db, direction));
    // m_types is bound to the combo first, and selectFirstName and selectType act through it.
    m_types.set(m_type);
    m_types.selectFirstName();
    // QComboBox::activated fires only on a user choice, so the programmatic selection above does
    // not open the type list.
    connect(m_type, &QComboBox::activated, this, &ExpenseIncomeDialog::typeChosen);
    fillStaff(db, m_staff);
    // The handler of the latest entry, when still offered.
    const QString latest = FinanceBookings::latestHandler(db);
    // When the name is no longer offered, findText gives -1, which clears the staff choice, and
    // save then refuses until one is picked.
    if (!latest.isEmpty())
        m_staff->setCurrentIndex(m_staff->findText(latest, Qt::MatchExactly));

    resize(360, sizeHint().height());
    centreOnScreen(this);
}

void ExpenseIncomeDialog::selectType(const QString &type)
{
    m_types.select(type);
}

void ExpenseIncomeDialog::typeChosen(int index)
{
    // Only the first item, "增加新类型", opens the type list.
    if (index != 0)
        return;
    // Opening the list is wrapped in runOrTell, like the bookings.
    runOrTell(this, [this] {
        TypeListWindow list(m_context, m_direction, this);
        list.setTarget(m_type);
        list.exec();
    });
}

void ExpenseIncomeDialog::save()
{
    // Refused in this order, the focus on the field.
    if (m_amount->isBlank()) {
        refuseInput(m_amount, QStringLiteral("金额不能为空！"));
        return;
    }
    // Index -1 (no item) and 0 ("增加新类型") are both refused.
    if (m_type->currentIndex() <= 0) { // nothing, or "增加新类型"
        refuseInput(m_type, QStringLiteral("请选择正确类型！"));
        return;
    }
    if (!staffChosen(m_staff))
        return;
    // The session operator is recorded separately from the chosen handler.
    const FinanceBookings::ExpenseIncome entry{QDate::currentDate(),       m_direction,
                                               m_type->currentText(),      m_amount->value(),
                                               m_staff->currentText(),     m_account->currentText(),
                                               m_context.session().czyName, m_remark->text()};
    if (!runOrTell(this, [&] { FinanceBookings::bookExpenseIncome(m_context.db(), entry); }))
        return;
    // Set only after the booking succeeded.
    m_written = true;
    accept();
}

report::Report ExpenseIncomeDialog::printout() const
{
    ExpenseIncomePrint::Slip slip;
    slip.direction = m_direction;
    slip.date = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // The type is left blank on the slip when none is chosen or "增加新类型" is current.
    slip.type = m_type->currentIndex() > 0 ? m_type->currentText() : QString();
    slip.account = m_account->currentText();
    slip.amount = m_amount->value();
    slip.handler = m_staff->currentText();
    slip.operatorName = m_context.session().czyName;
    slip.remark = m_remark->text();
    // The slip is built from the fields as they stand, so it can be printed before or without
    // saving.
    return ExpenseIncomePrint::build(m_context.db(), m_context.folder(), slip);
}

void ExpenseIncomeDialog::print()
{
    // printout always returns a report; the optional only fits previewBuilt's callback.
    ReportPreview::previewBuilt(this, [this] { return std::optional<report::Report>(printout()); });
}

} // namespace lcjxc

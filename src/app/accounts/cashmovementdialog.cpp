/*
 * Moves money into or out of one account. It builds account, amount, staff and remark rows from
 * the shared finance dialog parts and fills the account and staff lists. Enter walks from account
 * to amount, staff and remark, and saves from the remark. save books the movement through
 * FinanceBookings::moveCash, dated today, with the direction given at construction.
 */
#include "cashmovementdialog.h"

#include "app/accounts/financedialogparts.h"
#include "app/common/captionlabels.h"
#include "app/common/entermovesfocus.h"
#include "app/common/numberedit.h"
#include "app/common/windowparts.h"
#include "engine/accounts/financebookings.h"
#include "engine/shell/context.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lcjxc {

CashMovementDialog::CashMovementDialog(Context &context, bool payIn, QWidget *parent)
    : QDialog(parent), m_context(context), m_payIn(payIn)
{
    setObjectName(QStringLiteral("Fsfk"));
    setWindowTitle(payIn ? QStringLiteral("进款") : QStringLiteral("出款"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    m_account = addListRow(this, grid, 0, payIn ? QStringLiteral("进款帐户：") : QStringLiteral("出款帐户："), "Label1",
                           "ComboBox1");
    m_amount = addAmountRow(this, grid, 1, payIn ? QStringLiteral("进款金额：") : QStringLiteral("出款金额："), "Label2",
                            "Edit1");
    m_staff = addListRow(this, grid, 2, QStringLiteral("经办人："), "Label3", "ComboBox2");
    m_remark = addRemarkRow(this, grid, 3, QStringLiteral("备    注："), "Label4", "Edit2",
                            FinanceBookings::remarkFields().cashMovement);
    grid->addWidget(redLabel(this, "Label5",
                             payIn ? QStringLiteral("（进款：如还款，转款等款项收入的项目。）")
                                   : QStringLiteral("（出款：如借款，转款等款项支出的项目。）")),
                    4, 0, 1, 2);
    const DialogButtons buttons = addDialogButtons(this, layout, QStringLiteral("确定(F5)"), QStringLiteral("取消(F4)"),
                                                   Qt::Key_F5, Qt::Key_F4);
    connect(buttons.ok, &QPushButton::clicked, this, &CashMovementDialog::save);

    auto *enter = new EnterMovesFocus(this);
    enter->setOnlyListed(true);
    enter->setNext(m_account, m_amount);
    enter->setNext(m_amount, m_staff);
    enter->setNext(m_staff, m_remark);
    enter->setAction(m_remark, [this] { save(); });

    Database &db = context.db();
    fillAccounts(db, m_account);
    fillStaff(db, m_staff);
    resize(340, sizeHint().height());
    centreOnScreen(this);
}

void CashMovementDialog::save()
{
    // Without a staff member nothing is written and the dialog stays open.
    if (!staffChosen(m_staff))
        return;
    // The fields are given in CashMovement's order: date, direction, amount, staff, account,
    // remark.
    const FinanceBookings::CashMovement movement{QDate::currentDate(),   m_payIn, m_amount->value(),
                                                 m_staff->currentText(), m_account->currentText(),
                                                 m_remark->text()};
    if (!runOrTell(this, [&] { FinanceBookings::moveCash(m_context.db(), movement); }))
        return;
    // A zero amount still goes to moveCash and closes the dialog, but written() stays false; only
    // an amount such as 50.00 sets it.
    m_written = !movement.amount.isZero();
    accept();
}

} // namespace lcjxc

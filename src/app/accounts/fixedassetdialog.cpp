/*
 * Books one increase or decrease of the fixed assets from a small modal form. The constructor lays
 * out the amount, handler and remark rows and fills the handler list from the database. It chains
 * Enter from amount to handler to remark, where Enter saves just as the OK button does. save()
 * requires a chosen handler and packs today's date, the direction, amount, handler text and remark
 * into one movement for FinanceBookings::moveAssets. Only a successful write sets the written flag
 * and accepts.
 */
#include "fixedassetdialog.h"

#include "app/accounts/financedialogparts.h"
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

FixedAssetDialog::FixedAssetDialog(Context &context, bool increase, QWidget *parent)
    : QDialog(parent), m_context(context), m_increase(increase)
{
    setObjectName(QStringLiteral("Fzc"));
    setWindowTitle(increase ? QStringLiteral("资产增加") : QStringLiteral("减少资产"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    m_amount = addAmountRow(this, grid, 0, increase ? QStringLiteral("增加金额：") : QStringLiteral("减少金额"),
                            "Label1", "Edit1");
    m_staff = addListRow(this, grid, 1, QStringLiteral("经办人："), "Label2", "ComboBox1");
    m_remark = addRemarkRow(this, grid, 2, QStringLiteral("附加说明："), "Label3", "Edit2",
                            FinanceBookings::remarkFields().assetMovement);
    const DialogButtons buttons = addDialogButtons(this, layout, QStringLiteral("确定(F5)"), QStringLiteral("取消(F4)"),
                                                   Qt::Key_F5, Qt::Key_F4);
    connect(buttons.ok, &QPushButton::clicked, this, &FixedAssetDialog::save);

    auto *enter = new EnterMovesFocus(this);
    enter->setOnlyListed(true);
    enter->setNext(m_amount, m_staff);
    enter->setNext(m_staff, m_remark);
    enter->setAction(m_remark, [this] { save(); });

    fillStaff(context.db(), m_staff);
    resize(320, sizeHint().height());
    centreOnScreen(this);
}

void FixedAssetDialog::save()
{
    if (!staffChosen(m_staff))
        return;
    // The date is read at save time, not when the dialog opened, so a dialog left open into the
    // next day books that day.
    const FinanceBookings::AssetMovement movement{QDate::currentDate(), m_increase, m_amount->value(),
                                                  m_staff->currentText(), m_remark->text()};
    // runOrTell shows any failure itself; returning here keeps the dialog open and m_written
    // false, so the caller can tell nothing was booked.
    if (!runOrTell(this, [&] { FinanceBookings::moveAssets(m_context.db(), movement); }))
        return;
    m_written = true;
    accept();
}

} // namespace lcjxc

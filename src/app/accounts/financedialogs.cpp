/*
 * Opens each finance dialog of the hub as a stack object, runs it modally and reports whether it
 * wrote anything. The fixed-asset opening runs a check before its dialog and a save after it, each
 * through runOrTell. The re-print hands a builder to the preview instead of a finished report.
 */
#include "financedialogs.h"

#include "app/accounts/cashaccountwindows.h"
#include "app/accounts/cashmovementdialog.h"
#include "app/accounts/expenseincomedialog.h"
#include "app/accounts/fixedassetdialog.h"
#include "app/common/messages.h"
#include "app/common/reportpreview.h"
#include "app/common/windowparts.h"
#include "engine/accounts/expenseincomeprint.h"
#include "engine/accounts/financebookings.h"
#include "engine/shell/context.h"

#include <QDate>

namespace lcjxc {

bool addExpenseOrIncome(QWidget *parent, Context &context, ExpenseJournal::Direction direction, const QString &type)
{
    ExpenseIncomeDialog dlg(context, direction, parent);
    // Only a non-empty type is passed on, so an empty one leaves the dialog on the type it chose
    // by itself.
    if (!type.isEmpty())
        dlg.selectType(type);
    dlg.exec();
    // The result is the dialog's written flag, not the return code of exec().
    return dlg.written();
}

bool moveCashOutOrIn(QWidget *parent, Context &context, bool payIn)
{
    CashMovementDialog dlg(context, payIn, parent);
    dlg.exec();
    return dlg.written();
}

bool moveFixedAssets(QWidget *parent, Context &context, bool increase)
{
    FixedAssetDialog dlg(context, increase, parent);
    dlg.exec();
    return dlg.written();
}

bool setFixedAssetOpening(QWidget *parent, Context &context)
{
    Database &db = context.db();
    // The check runs before the dialog, so a refused opening never shows the amount dialog.
    if (!runOrTell(parent, [&db] { FinanceBookings::checkAssetOpening(db); }))
        return false;
    OpeningAmountDialog dlg(parent);
    dlg.setFixedAssetMode();
    if (dlg.exec() != QDialog::Accepted)
        return false;
    const Money amount = dlg.amount();
    // The amount is read only after the dialog is accepted, and it is booked under today's date.
    if (!runOrTell(parent, [&] { FinanceBookings::setAssetOpening(db, amount, QDate::currentDate()); }))
        return false;
    Messages::info(parent, QStringLiteral("保存成功！"));
    return true;
}

void reprintExpenseIncome(QWidget *parent, Context &context, qint64 expenseIncomeId)
{
    // Captures the context by reference and the id by value. When booked() yields no slip, the
    // builder returns nullopt instead of a report.
    ReportPreview::previewBuilt(parent, [&context, expenseIncomeId]() -> std::optional<report::Report> {
        const auto slip = ExpenseIncomePrint::booked(context.db(), expenseIncomeId);
        if (!slip)
            return std::nullopt;
        return ExpenseIncomePrint::build(context.db(), context.folder(), *slip);
    });
}

} // namespace lcjxc

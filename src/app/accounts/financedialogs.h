#pragma once
#include "engine/accounts/expensejournal.h"
#include <QString>
class QWidget;
namespace lcjxc {
class Context;
// The hub's dialogs. Each prepares its dialog, shows it modally and frees it;
// true when something was written (the hub then re-reads its list).
// `type`: the type to select (the summary's context menu); empty selects the
// first real type; a type the list does not hold leaves none selected.
bool addExpenseOrIncome(QWidget *parent, Context &context, ExpenseJournal::Direction direction,
                        const QString &type = {});
bool moveCashOutOrIn(QWidget *parent, Context &context, bool payIn);      // "出款" / "进款"
bool moveFixedAssets(QWidget *parent, Context &context, bool increase);   // "资产增加" / "减少资产"
// The fixed-asset opening: the refusal, the opening-amount dialog in its
// fixed-asset mode, "保存成功！". True when saved.
bool setFixedAssetOpening(QWidget *parent, Context &context);
// The re-print of a booked expense or income row (`yyfy.id`): rmfy or rmsr by its kind.
void reprintExpenseIncome(QWidget *parent, Context &context, qint64 expenseIncomeId);
}

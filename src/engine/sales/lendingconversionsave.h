#pragma once

#include "engine/accounts/cashjournal.h"
#include "engine/db/money.h"
#include "engine/db/textfields.h"

#include <QDate>
#include <QString>

#include <functional>

namespace lcjxc {

class Database;
struct Session;

// A lending converted to a sale, as its window holds it when the operator
// saves: the whole quantity still out of the line is sold at `price`.
struct LendingConversion
{
    qint64 lineId = 0;
    Quantity quantity; // the line's quantity still out as shown
    QDate date;
    qint64 handlerId = 0;
    QString handlerName; // as shown: the check reads it
    QString remark;
    Money price;
    Money paid;
    QString account = CashJournal::CashAccount;
};

struct LendingConversionResult
{
    bool saved = false;  // false: the confirmation was answered No
    QString saleNumber;  // the XS number the sale was saved under
    QString returnNumber; // the HH number of the conversion row
};

// The save of a lending converted to a sale. One transaction:
// - the conversion row under the next HH number (price, remark +
//   "还货：借货转销售") and the line down to 0 (LendingLedger::recordConversion;
//   a line that no longer holds the quantity shown fails);
// - the sale under the next "XS" number of the date: its one line (price,
//   quantity, amount due q × price), its header (`bid` the lending number,
//   remark + "销售：借货转销售", no discount), the staff counter, the customer
//   balance (due − paid), the reference sale price when `xtcs.xsdj` is 1;
// - through SalePosting: the stock row sells q and keeps its quantity (the
//   goods left with the lending), the line and movement journals at the
//   row's cost, the monthly and daily statistics and the cash journal;
// - the log row.
// Sale lines that the operator left pending under the number the sale takes
// move in the same transaction to the next number, where the sale window and
// the point of sale find them. The goods total does not move. No
// difference dialog: what is not paid is customer debt.
namespace LendingConversionSave {

inline const QString NegativePaid = QStringLiteral("实付金额不能小于0！");
inline const QString SaleRemark = QStringLiteral("销售：借货转销售");

// The typed remark and the columns it is saved to (with the suffixes).
const TextField &remarkField();

// The amount due: quantity × price, rounded to cents as sale lines are.
// Throws MoneyOverflow when it does not fit.
Money amountDue(Quantity quantity, Money price);

// Checks, asks and saves. Throws DocumentInputError for a refused input
// (DocumentField::Handler, Paid or Remark), MoneyOverflow when an amount does
// not fit, NumberingError when the day's numbers are used up, and
// EngineError("保存失败！") when the transaction failed; nothing is written
// then.
LendingConversionResult save(Database &db, const Session &session, const LendingConversion &entry,
                             const std::function<bool()> &confirm);

} // namespace LendingConversionSave
} // namespace lcjxc

#pragma once

#include "engine/accounts/expensejournal.h"
#include "engine/db/money.h"
#include "engine/db/textfields.h"

#include <QDate>
#include <QString>

namespace lcjxc {

class Database;

// The finance hub's own bookings: expenses and income with the money they
// take out of or bring into an account, payouts and pay-ins, and the fixed
// assets (`gdzc` totals and their movements `zcmx`). Every booking is one
// whole change: a failure leaves nothing written and reports "保存失败！".
namespace FinanceBookings {

// The kinds of fixed-asset movement (`zcmx.lx`).
namespace AssetKind {
inline const QString Opening = QStringLiteral("期初资产");
inline const QString Increase = QStringLiteral("资产增加");
inline const QString Decrease = QStringLiteral("资产减少");
inline const QString YearEnd = QStringLiteral("年结算");
} // namespace AssetKind

// An expense or an income as its dialog takes it.
struct ExpenseIncome
{
    QDate date;                 // today
    ExpenseJournal::Direction direction = ExpenseJournal::Direction::Expense;
    QString type;               // a name of `fylx`
    Money amount;               // as typed; booked with its sign as given
    QString handler;            // the staff member's name
    QString account;            // the cash or bank account the money moves in
    QString operatorName;
    QString remark;
};

// Books the `yyfy` row (handler id found by exact name) and, when the amount
// is not 0, the journal row "费用付款" (−amount) or "收入收款" (+amount) with
// the account's balance, in one transaction. Returns the `yyfy` id. Throws
// EngineError("保存失败！") with everything rolled back.
qint64 bookExpenseIncome(Database &db, const ExpenseIncome &entry);

// Money moved out of an account ("出款") or into it ("进款") without an
// expense or income.
struct CashMovement
{
    QDate date;
    bool payIn = false;
    Money amount;               // as typed; 0 writes nothing
    QString handler;            // the staff member's name
    QString account;
    QString remark;
};

// Writes the journal row "现金银行付款" (−amount) or "现金银行收款" (+amount)
// with the balance, in one transaction; nothing for an amount of 0. Throws
// EngineError("保存失败！") with nothing written.
void moveCash(Database &db, const CashMovement &movement);

// An increase or decrease of the fixed assets.
struct AssetMovement
{
    QDate date;
    bool increase = true;
    Money amount;               // as typed; an empty amount is 0
    QString handler;            // the staff member's name, kept in `zcmx.jbr`
    QString remark;
};

// Writes the `zcmx` row ("资产增加" +amount / "资产减少" −amount) and moves
// `gdzc.ljje` by it, in one transaction. Throws EngineError("保存失败！").
void moveAssets(Database &db, const AssetMovement &movement);

// The fixed-asset totals of the one `gdzc` row.
struct FixedAssets
{
    Money opening;  // qcje
    Money total;    // ljje
};
FixedAssets fixedAssets(Database &db);
// "固定资产总额:5000.00元 期初金额:3000.00元", the hub's totals line.
QString fixedAssetsLine(const FixedAssets &assets);

// Throws the refusal of an opening: once a movement of another kind than
// the opening exists (the year-end row included), the opening is closed
// ("固定资产已经存在资产增加或减少，不能再期初建帐！").
void checkAssetOpening(Database &db);
// Sets `qcje` and `ljje` to the amount and keeps exactly one "期初资产" row
// of that amount dated `date`, so the movements sum to `ljje`; one
// transaction. Refused like checkAssetOpening(); throws
// EngineError("保存失败！") when the write fails.
void setAssetOpening(Database &db, Money amount, const QDate &date);

// The remarks the dialogs take and the columns they are saved to: an
// expense or income remark goes into `yyfy.bz` and the journal's `bz`, a
// payout's into the journal, an asset movement's into `zcmx.bz`.
struct RemarkFields
{
    TextField expenseIncome, cashMovement, assetMovement;
};
const RemarkFields &remarkFields();

// The name of the handler of the latest expense or income (largest `yyfy`
// id), for the dialogs' preselection; empty when there is none or the staff
// member is gone.
QString latestHandler(Database &db);

} // namespace FinanceBookings
} // namespace lcjxc

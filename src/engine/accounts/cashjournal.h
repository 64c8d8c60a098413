#pragma once

#include "engine/db/money.h"
#include "engine/db/textfields.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace lcjxc {

class Database;

// The cash and bank journal `xjyh` and the accounts `yhzh`. Every journal row
// moves the balance `zje` of the account named in its `kmmc` by its signed
// amount in the same step; account names are unique and kept trimmed, since
// the name is the link between the two tables.
namespace CashJournal {

// The journal kinds (`dlx`) the system writes.
namespace Kind {
inline const QString PurchaseReceipt = QStringLiteral("采购进货");   // CJ, money out
inline const QString PurchaseReturn = QStringLiteral("采购退货");    // CT, money in
inline const QString Sale = QStringLiteral("商品销售");              // XS, money in
inline const QString CustomerReturn = QStringLiteral("顾客退货");    // XT, money out
inline const QString SupplierPayment = QStringLiteral("付款单付款"); // GF, money out
inline const QString CustomerReceipt = QStringLiteral("收款单收款"); // KF, money in
inline const QString Expense = QStringLiteral("费用付款");           // money out
inline const QString Income = QStringLiteral("收入收款");            // money in
inline const QString Payout = QStringLiteral("现金银行付款");        // money out
inline const QString PayIn = QStringLiteral("现金银行收款");         // money in
inline const QString Opening = QStringLiteral("期初金额");           // sets the balance
} // namespace Kind

// The reserved cash account.
inline const QString CashAccount = QStringLiteral("现金");
// The group of every bank account.
inline const QString BankGroup = QStringLiteral("全部银行合计");

// Whether money moves into the account for a kind (the typed amount is then
// stored positive) or out of it (stored negative).
bool isInflow(const QString &kind);
// The typed, positive amount with the sign its kind gives it.
Money signedAmount(const QString &kind, Money typedAmount);

// One movement of money.
struct Entry
{
    QString date;      // "yyyy-MM-dd": the document's date, or today
    QString docId;     // CJ/CT/XS/XT/GF/KF number; empty for dialog rows
    QString kind;      // one of Kind
    Money amount;      // signed: positive into the account, negative out of it
    QString handler;   // the staff member's NAME
    QString partner;   // supplier or customer name of a document or voucher
    QString warehouse; // warehouse name of a document
    QString account;   // account name (`yhzh.kmmc`), compared trimmed
    QString remark;
};

// Appends the row and moves the account's balance by its amount, inside the
// caller's transaction. Throws EngineError("保存失败！") when no account has
// that name and MoneyOverflow ("金额超出范围！") when the balance would leave
// the range a balance keeps (RunningSum), so the caller's whole save is
// rolled back.
void record(Database &db, const Entry &entry);

// Removes the journal rows of one document or voucher (only those of the
// given amount when one is given) and moves each account back by their
// amounts; for the deletion of documents and vouchers. Returns the number of
// rows removed. Throws MoneyOverflow like record().
int removeDocument(Database &db, const QString &docId, std::optional<Money> amount = std::nullopt);

// Whether the cash and bank function is switched on (`xtcs.xjyh`); when it
// is off, documents move the cash account.
bool switchedOn(Database &db);

} // namespace CashJournal

// The accounts themselves, as the accounts window `CashAccountListWindow` keeps them.
namespace CashAccounts {

struct Account
{
    qint64 id = 0;
    QString group;   // kmlb
    QString name;    // kmmc
    Money balance;   // zje
    QString remark;  // bz
    bool isCash() const { return name == CashJournal::CashAccount; }
};

// The bank account card's text fields and the columns they are saved to: the
// dialog's fields take no more, and a save refuses a longer value.
struct AccountFields
{
    TextField name, remark;
};
const AccountFields &fields();

// Every account in table order (the cash account first).
QList<Account> list(Database &db);
std::optional<Account> find(Database &db, qint64 id);
// The names offered by account choosers, in table order.
QStringList names(Database &db);

// Adds a bank account with balance 0 in the bank group, name and remark
// trimmed. Refuses an empty name ("银行名称不能为空！"), a value longer than
// its field takes ("银行名称不能超过200个字符！") and a name that exists
// already, "现金" included ("该银行帐户已经存在！"). Returns its id.
qint64 add(Database &db, const QString &name, const QString &remark);

// Gives an account a new name and remark; its journal rows follow the name in
// the same transaction. Refuses the cash account ("“现金”不能被修改！"), an
// empty or too long value and a name another account has, "现金" included
// ("该银行帐户已经存在！").
void rename(Database &db, qint64 id, const QString &name, const QString &remark);
// Throws the cash account's refusal of a rename, so the window refuses before
// its dialog opens; an account that is gone passes (its dialog then opens
// nothing).
void checkRenamable(Database &db, qint64 id);

// Whether the account has journal rows other than its opening row.
bool hasMovements(Database &db, qint64 id);

// Throws the refusal the deletion would give (below), so the window can ask
// its question only for an account that may go.
void checkRemovable(Database &db, qint64 id);
// Deletes an account with its opening row. Refuses the cash account
// ("“现金”不能被删除！"), an account with movements
// ("该银行帐户已有业务发生，不能删除！") and an account whose balance is not
// 0 ("该银行帐户余额不为零，不能删除！"), so no money disappears with it.
void remove(Database &db, qint64 id);

// Throws the opening amount's refusal for an account with movements.
void checkOpening(Database &db, qint64 id);
// Sets the opening amount: the balance becomes the amount and the account
// keeps at most one "期初金额" row (none for 0), dated `today`. Refused for an
// account with movements ("该银行帐户已有业务发生，不能建立期初帐！").
void setOpening(Database &db, qint64 id, Money amount, const QString &today);

} // namespace CashAccounts
} // namespace lcjxc

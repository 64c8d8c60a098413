#pragma once

#include "engine/accounts/cashjournal.h"
#include "engine/db/money.h"
#include "engine/db/textfields.h"
#include "engine/documents/documententry.h"
#include "engine/documents/documentsave.h"

#include <QDate>
#include <QString>

namespace lcjxc {

class Database;
struct Session;

// A sale ("XS") as its window holds it when the operator saves: the
// customer's name in `partnerName`, the money received on `account` (the
// cash account unless another is chosen).
struct Sale : DocumentEntry
{
    Sale() { account = CashJournal::CashAccount; }
    explicit Sale(const DocumentEntry &entry) : DocumentEntry(entry)
    {
        if (account.isEmpty())
            account = CashJournal::CashAccount;
    }
};

// The save of a sale: the checks in the system's order, the short-payment
// and confirmation questions, then one transaction writing the header and
// every effect of the sale (staff counter, customer balance, stock rows, the
// line and movement journals, the operation log, the monthly and daily
// statistics and the cash journal). The pending lines become the saved
// lines; the goods totals, which moved when the lines were picked, stay.
namespace SaleSave {

inline const QString NoCustomer = QStringLiteral("客户名称不能为空！");
inline const QString NoWarehouse = QStringLiteral("仓库名称不能为空！");
inline const QString NoHandler = QStringLiteral("经办人名称不能为空！");
inline const QString UnknownCustomer = QStringLiteral("客户名称不正确，请重新输入！");
inline const QString NoLines = QStringLiteral("单据中没有业务发生不能保存！");
inline const QString NegativePaid = QStringLiteral("实付金额不能小于0！");
inline const QString HeldRemark = QStringLiteral("备注不能为gd！");
inline const QString LendingReference = QStringLiteral("原始单号不能使用借货单号的格式！");
inline const QString Confirmation =
    QStringLiteral("单据保存后不能再修改，是否确认保存！\r管理员可以在往来帐目中整单删除错误的单据！");
// The template of the sale's printout.
inline const QString PrintTemplate = QStringLiteral("rmlsxs");
// The difference dialog's heading.
inline const QString DifferenceHeading = QStringLiteral("商品销售的实付金额小于应付金额，");

// The sale's typed text fields and the columns they are saved to: the
// window's fields take no more, and check() refuses a longer value.
struct Fields
{
    TextField reference, remark;
};
const Fields &fields();

// The first four checks (customer, warehouse, handler, customer exists by
// exact name), shared with printing. Returns the customer's id; throws
// DocumentInputError.
qint64 checkHeader(Database &db, const Sale &sale);
// The customer of exactly that name (trimmed); throws DocumentInputError
// UnknownCustomer when there is none.
qint64 customerNamed(Database &db, const QString &name);
// Every check before the questions: checkHeader(), at least one line; then
// a paid amount below 0 while the amount due is not, the remark the login
// maintenance takes for a held sale ("gd"), a reference number in the form of
// a lending number, and the lengths of the typed texts.
qint64 check(Database &db, const Sale &sale);

// The two choices of the difference dialog for `difference`: the debt
// ("该单据客户欠款12.5元") and the discount ("该单据对客户优惠12.5元").
QString debtChoice(Money difference);
QString discountChoice(Money difference);

// Whether the sale window closes after a save (`xtcs.shtc`).
bool closesAfterSave(Database &db);

// Checks, asks and saves. Throws DocumentInputError for a refused input,
// LinesTakenError when a listed line is no longer pending under the shown
// number, MoneyOverflow when an amount does not fit, and
// EngineError("保存失败！") when the transaction failed. Nothing of it remains
// then; after "保存失败！" the window may renumber and save again.
SaveResult save(Database &db, const Session &session, const Sale &sale, const SaveQuestions &questions);

// The header row `lsxsd` of a sale, as every road that saves one writes it
// (the sale window, the point of sale, a lending converted to a sale).
struct Header
{
    QString number;
    qint64 customerId = 0;
    int warehouseId = 0;
    QDate date;
    Money payable;  // yfje
    Money received; // sfje
    qint64 handlerId = 0;
    QString remark;    // bz
    QString operatorName;
    QString reference; // bid
    Money discount;    // yhje
};
// Inserts the header, inside the caller's transaction. Throws DbError.
void insertHeader(Database &db, const Header &header);
// The operation log's line of a saved sale: "增加销售单" + number + ",共" +
// lines + "种商品".
void logSaved(Database &db, const QString &operatorName, const QString &number, int lines);

// The transaction alone, for a sale already checked and settled: `payable`
// and `discount` as the difference dialog left them. The number is taken
// again inside the transaction (DocumentSave::takeNumber). Returns the
// number saved under.
QString write(Database &db, const Session &session, const Sale &sale, qint64 customerId, Money payable,
              Money discount);

} // namespace SaleSave
} // namespace lcjxc

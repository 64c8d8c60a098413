#pragma once

#include "engine/accounts/cashjournal.h"
#include "engine/db/money.h"
#include "engine/db/textfields.h"
#include "engine/documents/documentsave.h"
#include "engine/errors.h"

#include <QDate>
#include <QList>
#include <QString>


namespace lcjxc {

class Database;
struct Session;

// A purchase receipt ("CJ") as its window holds it when the operator saves:
// the header fields as shown and the pending lines the window lists.
struct PurchaseReceipt
{
    QString number;          // the number shown; the lines are pending under it
    QList<qint64> lineIds;   // the pending lines (jhsp.id) the window lists
    QString supplierName;    // as typed; must name a supplier exactly (trimmed)
    QString warehouseName;   // as shown
    int warehouseId = 0;
    QString handlerName;     // as shown
    qint64 handlerId = 0;
    QDate date;              // the document date
    Money payable;           // yfje: the lines' total unless a discount lowered it
    Money paid;              // sfje
    QString remark;          // bz
    bool supplierNumberShown = false; // xtcs.ysdh
    QString supplierNumber;  // bid, kept only while its field is shown
    QString account = CashJournal::CashAccount; // the account the payment leaves
};

// The save of a purchase receipt: the checks in the system's order, the
// short-payment and confirmation questions, then one transaction writing the
// header and every effect of the receipt (staff counter, supplier balance,
// purchase prices, stock rows, the four journals, the operation log and the
// cash journal). The pending lines become the saved lines; the goods totals,
// which moved when the lines were picked, stay.
namespace ReceiptSave {

// Messages of the checks.
inline const QString NoSupplier = QStringLiteral("供货商名称不能为空！");
inline const QString NoWarehouse = QStringLiteral("仓库名称不能为空！");
inline const QString NoHandler = QStringLiteral("经办人名称不能为空！");
inline const QString UnknownSupplier = QStringLiteral("供货商名称不正确，请重新输入！");
inline const QString NoLines = QStringLiteral("单据中没有业务发生不能保存！");
inline const QString NegativePaid = QStringLiteral("实付金额不能小于0！");
inline const QString Confirmation = QStringLiteral("单据保存后不能再修改，是否确认保存！\r管理员可以在往来帐目中整单删除错误的单据！");

// The receipt's typed text fields and the columns they are saved to (the
// remark also goes to the cash journal row): the window's fields take no
// more, and check() refuses a longer value ("备注不能超过200个字符！").
struct Fields
{
    TextField supplierNumber, remark;
};
const Fields &fields();

// The first four checks (supplier, warehouse, handler, supplier exists by
// exact name), shared with printing. Returns the supplier's id; throws
// DocumentInputError.
qint64 checkHeader(Database &db, const PurchaseReceipt &receipt);
// Every check before the questions: checkHeader(), at least one line, a
// paid amount not below 0 while the payable is not negative, and the lengths
// of the typed texts.
qint64 check(Database &db, const PurchaseReceipt &receipt);

// The difference as the dialog names it: the shortest decimal text ("12.5").
QString differenceText(Money difference);

// Checks, asks and saves. Throws DocumentInputError for a refused input,
// LinesTakenError ("单据中的商品已被其他窗口保存，请重新录入！") when a
// listed line is no longer pending under the shown number, MoneyOverflow
// when an amount does not fit, and EngineError("保存失败！") when the
// transaction failed. Nothing of it remains then; after "保存失败！" the
// window may renumber and save again.
SaveResult save(Database &db, const Session &session, const PurchaseReceipt &receipt,
                       const SaveQuestions &questions);

// The transaction alone, for a receipt already checked and settled:
// `payable` and `discount` as the difference dialog left them. The number is
// taken again inside the transaction (DocumentSave::takeNumber); when it
// differs from the shown one the listed lines move to it. Goods and stock
// rows are locked in ascending goods id; a transaction the database broke
// off for a deadlock or a conflict runs again from its start, up to three
// times. Returns the number saved under.
QString write(Database &db, const Session &session, const PurchaseReceipt &receipt, qint64 supplierId,
              Money payable, Money discount);

} // namespace ReceiptSave
} // namespace lcjxc

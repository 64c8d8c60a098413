#pragma once

#include "engine/accounts/partnerbalances.h"
#include "engine/documents/documentdefaults.h"
#include "engine/documents/documentkind.h"
#include "engine/documents/journals.h"
#include "engine/errors.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace lcjxc {

class Database;
struct Session;

// An operator other than "admin" asked to delete a document or a payment.
class DeletionRefusal : public EngineError
{
public:
    using EngineError::EngineError;
};

// What every deletion of a saved document or payment shares: the operator
// check, the transaction run again after a deadlock, the log line, and the
// removal of the document with its cash rows and the vouchers that settled
// it. The trades' own deletions (PurchaseDeletion, SalesDeletion) reverse
// the stock and the figures between these steps.
namespace DocumentDeletion {

inline const QString Deleted = QStringLiteral("删除成功！");
inline const QString DeleteFailed = QStringLiteral("删除失败！");
inline const QString ReasonSeparator = QStringLiteral(",删除原因为：");

// Throws DeletionRefusal ("只有用户:admin才能删除单据！") unless the
// operator is "admin".
void checkOperator(const Session &session);

// Runs one deletion's transaction `once` (which opens its own Transaction)
// with its statements prepared once per connection, again from its start
// when the database broke it off for a deadlock, a conflict or a busy file
// (retryingTransient). Any failure becomes EngineError("删除失败！") with
// the cause as the detail; DeletionRefusal and an EngineError whose message
// is listed in `ownMessages` keep their own text.
void run(Database &db, const std::function<void()> &once, const QStringList &ownMessages = {});

// Lowers the handler's counter by one, as the save raised it: the first
// row a deletion writes, as in the saves' lock order. A staff member removed
// meanwhile has no counter left to lower.
void uncountHandler(Database &db, StaffCounter counter, qint64 handlerId);

// What the log line of a deletion starts with, by the number's kind:
// "删除进货单", "删除采购退货单", "删除销售单", "删除顾客退货单",
// "删除供货商付款单:", "删除客户付款单:"; empty for any other kind.
QString logAction(const QString &number);

// The log line: the action of the number's kind + number + ",删除原因为："
// + the reason as typed.
void log(Database &db, const Session &session, const QString &number, const QString &reason);

// How many characters `rz.nr` leaves the reason after the log text of
// `number`.
int reasonLength(const QString &number);

// The document's own cash rows, then each voucher that settled it (its
// cash rows, then the voucher row): the partner's balance is not moved for
// them, the document's paid amount holds what they paid and its reversal
// takes it back. Then the lines and the header; the header must be exactly
// one row, else DbError (the caller's transaction keeps nothing).
// `kind` names the tables (DocumentKinds::info); the vouchers are the
// partner kind's of the trade.
void removeWithSettlements(Database &db, DocumentKind kind, const QString &number);

// The end every trade document's deletion shares, after the stock rows
// moved back: the document's line journal rows (`journal` kind) go, the
// month row of `warehouse` and the day row of `today` take `change` and `figures`,
// the log line is written and the document goes with its settlements
// (removeWithSettlements). Inside the caller's transaction.
void finishTrade(Database &db, const Session &session, DocumentKind kind, JournalKind journal, const QString &number,
                 const QString &reason, const QDate &today, int warehouse, const WarehouseStock &change,
                 const BusinessFigures &figures);

// Deletes a payment record alone (a voucher, an opening or carried-forward
// row) with Payments::removeRecord, a settled document's remark getting
// today's short date + "删除付款单共计" + the amount + "元", and the log
// "删除供货商付款单:" / "删除客户付款单:" + number + ",删除原因为：" +
// reason, in one transaction. Throws DeletionRefusal for any operator but
// admin and EngineError("删除失败！") when there is no such record or the
// transaction failed.
void removePayment(Database &db, const Session &session, PartnerKind kind, const QString &number,
                   const QString &reason);

} // namespace DocumentDeletion
} // namespace lcjxc

#pragma once

#include <QString>

namespace lcjxc {

class Database;
struct Session;

// The deletion of a saved purchase receipt ("CJ") or purchase return ("CT")
// from the running account: every effect its save wrote is taken back in
// one transaction. The document's header is locked first (RowLocks::header)
// and read only under that lock; then the rows in the save's order (staff
// counter, goods rows, stock rows in ascending goods id, then the supplier
// and the accounts).
// The stock rows give back or take in each line at the line's own amount
// on the row as it stands (StockRows::giveBack / receive), the goods totals
// and today's monthly and daily figures move back, reversing rows go to the
// movement journal, the line journal loses the document's rows, and the
// document goes with its cash rows and the vouchers that settled it.
// Throws DeletionRefusal ("只有用户:admin才能删除单据！") for any operator
// but admin, and EngineError("删除失败！") when the document is gone or
// the transaction failed; nothing is changed then.
namespace PurchaseDeletion {

void removeReceipt(Database &db, const Session &session, const QString &number, const QString &reason);
void removeReturn(Database &db, const Session &session, const QString &number, const QString &reason);

} // namespace PurchaseDeletion
} // namespace lcjxc

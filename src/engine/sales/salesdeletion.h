#pragma once

#include <QString>

namespace lcjxc {

class Database;
struct Session;

// The deletion of a saved sale ("XS", from the sale window or the point of
// sale) or customer return ("XT") from the running account: every effect
// its save wrote is taken back in one transaction. The document's header
// is locked first (RowLocks::header) and tested and read only under that
// lock; then the rows in the save's order (staff counter, goods rows, stock
// rows in ascending goods id, then the customer and the accounts). The stock rows get the goods back (or
// give them up) at the cost they hold; the monthly and daily figures lose
// exactly what the save booked, read from its own line journal rows before
// they go; reversing rows go to the movement journal; the document goes
// with its cash rows and the vouchers that settled it. A sale a lending was
// converted to (a lending number in `bid`) is also the exact inverse of the
// conversion (LendingLedger::undoConversion): its goods stay with the
// customer, the stock row only sells less; when the lending line or the
// conversion row is gone it is refused with
// "该销售单由借货转换而来，不能删除！".
// Throws DeletionRefusal ("只有用户:admin才能删除单据！") for any operator
// but admin, and EngineError("删除失败！") when the document is gone, is a
// held point-of-sale sale (which moved no stock), or the transaction
// failed; nothing is changed then.
namespace SalesDeletion {

void removeSale(Database &db, const Session &session, const QString &number, const QString &reason);
void removeReturn(Database &db, const Session &session, const QString &number, const QString &reason);

} // namespace SalesDeletion
} // namespace lcjxc

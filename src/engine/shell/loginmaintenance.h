#pragma once

#include "engine/documents/documentkind.h"

#include <QDate>
#include <QString>

#include <functional>

namespace lcjxc {

class Database;

// The repair run after every login and every restore, in one transaction:
// removes the operator's sales headers marked "gd" of earlier days with their
// lines, rebuilds every goods total from the stock rows, folds in the goods
// each supplier delivered that saves added (SupplierGoods) and, on the day's
// first login, repairs them from the receipts and purchase returns,
// recomputes every supplier and customer balance, and adds today's
// daily-summary row (`tempyyfx`) when no workstation has added it yet.
// Other workstations go on saving meanwhile: the figures that differ are
// locked in the saves' order (goods in ascending id, then suppliers, then
// customers) and computed again under those locks (StoredFigureRepair,
// SupplierGoods::Repair), so the repair never undoes a pick or save
// committed while it runs, and a save meeting it waits rather than fails.
namespace LoginMaintenance {

// The remark that marks a held sale for removal once its day is past.
inline const QString &heldMark = DocumentKinds::HeldSaleMark;

// Runs the repair for the operator named `operatorName` on `today`. Returns
// an empty text when it succeeded. On an error the whole repair is rolled
// back, the error is written to the operation log, and a short warning for
// the status bar is returned.
//
// `betweenReadAndWrite` is for tests: called inside the repair's transaction
// after it has read which figures differ and before it locks and writes
// them, so that a test can commit work from another connection there.
QString run(Database &db, const QString &operatorName, const QDate &today = QDate::currentDate(),
            const std::function<void()> &betweenReadAndWrite = {});

} // namespace LoginMaintenance
} // namespace lcjxc

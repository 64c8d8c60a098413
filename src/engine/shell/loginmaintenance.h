#pragma once

#include "engine/documents/documentkind.h"

#include <QDate>
#include <QString>

namespace lcjxc {

class Database;

// The repair run after every login and every restore, in one transaction:
// removes the operator's sales headers marked "gd" of earlier days with their
// lines, recomputes every supplier and customer balance, rebuilds every
// goods total from the stock rows, and adds today's daily-summary row
// (`tempyyfx`) when no workstation has added it yet.
namespace LoginMaintenance {

// The remark that marks a held sale for removal once its day is past.
inline const QString &heldMark = DocumentKinds::HeldSaleMark;

// Runs the repair for the operator named `operatorName` on `today`. Returns
// an empty text when it succeeded. On an error the whole repair is rolled
// back, the error is written to the operation log, and a short warning for
// the status bar is returned.
QString run(Database &db, const QString &operatorName, const QDate &today = QDate::currentDate());

} // namespace LoginMaintenance
} // namespace lcjxc

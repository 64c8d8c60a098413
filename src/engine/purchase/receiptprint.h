#pragma once

#include "engine/db/money.h"
#include "engine/documents/documentprint.h"
#include "engine/report/report.h"

#include <QList>
#include <QString>

namespace lcjxc {

class Database;
class ProgramFolder;

// The purchase receipt being entered, as the printout shows it: the
// supplier's name in `partnerName`.
using ReceiptPrintout = DocumentPrintout;

// The printout of a purchase receipt (saved or not) through the template
// `rmcgjh`: the variables id, ck, kdrq, bz, yfje, sfje, jbr, czy, sm (empty),
// ghsmc, lxr, lxdh, lxdz (the supplier named exactly by the trimmed field),
// dwmc, dwdh, dwdz (the own company) and the dataset "rows" of the
// operator's pending lines of the number. No amount in capital money words
// is passed.
namespace ReceiptPrint {

inline const QString TemplateName = QStringLiteral("rmcgjh");

report::Report build(Database &db, const ProgramFolder &folder, const ReceiptPrintout &printout);

} // namespace ReceiptPrint
} // namespace lcjxc

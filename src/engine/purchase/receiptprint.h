#pragma once

#include "engine/db/money.h"
#include "engine/report/report.h"

#include <QList>
#include <QString>

namespace lcjxc {

class Database;
class ProgramFolder;

// The purchase receipt being entered, as the printout shows it.
struct ReceiptPrintout
{
    QString number;        // id
    QString warehouseName; // ck
    QString dateText;      // kdrq: the date field's text
    QString remark;        // bz
    Money payable;         // yfje
    Money paid;            // sfje
    QString handlerName;   // jbr
    QString operatorName;  // czy: the logged-in operator
    QString supplierName;  // the supplier field; its card gives name, contact, phone, address
    QList<qint64> lineIds; // the pending lines the window lists
};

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

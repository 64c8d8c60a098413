#pragma once

#include "engine/db/money.h"
#include "engine/documents/documentkind.h"
#include "engine/report/report.h"

#include <QList>
#include <QString>

namespace lcjxc {

class Database;
class ProgramFolder;

// The purchase receipt or return being entered, as the printout shows it.
struct ReceiptPrintout
{
    DocumentKind kind = DocumentKind::PurchaseReceipt; // or PurchaseReturn
    QString number;        // id
    QString warehouseName; // ck
    QString dateText;      // kdrq: the date field's text
    QString remark;        // bz
    Money payable;         // yfje: the amount payable, or due back (positive)
    Money paid;            // sfje: the amount paid, or refunded (positive)
    QString handlerName;   // jbr
    QString operatorName;  // czy: the logged-in operator
    QString supplierName;  // the supplier field; its card gives name, contact, phone, address
    QList<qint64> lineIds; // the pending lines the window lists
};

// The printout of a purchase receipt or return (saved or not) through the
// template `rmcgjh` (receipt) or `rmcgth` (return): the variables id, ck,
// kdrq, bz, yfje, sfje, jbr, czy, ghsmc, lxr, lxdh, lxdz (the supplier named
// exactly by the trimmed field), dwmc, dwdh, dwdz (the own company), for
// the receipt also sm (empty), and the dataset "rows" of the listed pending
// lines of the number. No amount in capital money words is passed.
namespace ReceiptPrint {

inline const QString TemplateName = QStringLiteral("rmcgjh");
inline const QString ReturnTemplateName = QStringLiteral("rmcgth");

report::Report build(Database &db, const ProgramFolder &folder, const ReceiptPrintout &printout);

} // namespace ReceiptPrint
} // namespace lcjxc

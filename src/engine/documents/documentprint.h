#pragma once

#include "engine/db/money.h"
#include "engine/documents/documentkind.h"
#include "engine/report/report.h"

#include <QList>
#include <QString>

namespace lcjxc {

class Database;
class ProgramFolder;

// A document being entered, as its printout shows it.
struct DocumentPrintout
{
    QString number;        // id
    QString warehouseName; // ck
    QString dateText;      // kdrq: the date field's text
    QString remark;        // bz
    Money payable;         // yfje
    Money paid;            // sfje
    QString handlerName;   // jbr
    QString operatorName;  // czy: the logged-in operator
    QString partnerName;   // the partner field; its card gives name, contact, phone, address
    QList<qint64> lineIds; // the pending lines the window lists
};

// The printout of a document with a partner (saved or not) through its
// template (the purchase receipt "rmcgjh", the purchase return "rmcgth",
// the sale "rmlsxs"): the variables id, ck, kdrq, bz, yfje, sfje, jbr, czy, sm (empty),
// ghsmc, lxr, lxdh, lxdz (the supplier or customer, by the document's kind,
// named exactly by the trimmed field; empty when none is), dwmc, dwdh, dwdz
// (the own company) and the dataset "rows" of the operator's pending lines
// of the number (OpenLines::select). No amount in capital money words is
// passed.
namespace DocumentPrint {

// The variables of a printout without its lines: id, ck, kdrq, bz, yfje,
// sfje ("0.00"), jbr, czy, sm (empty), the partner's card found by
// `cardSql` (name, contact, phone and address WHERE its name = ?) for the
// trimmed partner name as ghsmc, lxr, lxdh, lxdz (empty when none), and the
// own company as dwmc, dwdh, dwdz.
void setVariables(Database &db, report::Report &report, const DocumentPrintout &printout, const QString &cardSql);
// The card statement of a kind's partner: the supplier of a purchase
// document, else the customer. Fixed text.
QString partnerCard(DocumentKind kind);

report::Report build(Database &db, const ProgramFolder &folder, DocumentKind kind, const QString &templateName,
                     const DocumentPrintout &printout);

} // namespace DocumentPrint
} // namespace lcjxc

#pragma once

#include "engine/report/report.h"

#include <QList>
#include <QString>

namespace lcjxc {

class Database;
class ProgramFolder;

// The transfer being entered, as the printout shows it.
struct TransferPrintout
{
    QString number;          // id
    QString sourceName;      // ck1
    QString destinationName; // ck2
    QString dateText;        // rq: the date field's text
    QString remark;          // bz
    QString handlerName;     // jbr
    QString operatorName;    // czy: the logged-in operator
    QList<qint64> lineIds;   // the pending lines the window lists
};

// The printout of a transfer through the template `rmkcdb`: the text
// variables ck1, ck2, id, rq, bz, jbr, czy, dwmc (the own company) and the
// dataset "rows" of the operator's pending lines of the number.
namespace TransferPrint {

inline const QString TemplateName = QStringLiteral("rmkcdb");

report::Report build(Database &db, const ProgramFolder &folder, const TransferPrintout &printout);

} // namespace TransferPrint
} // namespace lcjxc

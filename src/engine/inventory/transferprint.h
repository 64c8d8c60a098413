#pragma once

#include "engine/report/report.h"

#include <QList>
#include <QSqlQuery>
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
// dataset "rows" of its lines (id, dbid, spid, spmc, sl, dw, ys, ggxh, kc,
// sccs, bz, jj). The transfer being entered prints the operator's pending
// lines of the number; a saved one printed again from its history prints
// its saved lines through the same fill().
namespace TransferPrint {

inline const QString TemplateName = QStringLiteral("rmkcdb");

// The transfer being entered (its lineIds).
report::Report build(Database &db, const ProgramFolder &folder, const TransferPrintout &printout);
// The variables of `printout` (its lineIds aside) and `lines` as "rows".
void fill(Database &db, report::Report &report, const TransferPrintout &printout, QSqlQuery &lines);
// Every line of a saved transfer, oldest first, in the columns of the
// pending lines; a line whose goods is gone keeps its place with empty texts.
QSqlQuery savedLines(Database &db, const QString &number);

} // namespace TransferPrint
} // namespace lcjxc

#pragma once

#include "engine/documents/documentkind.h"
#include "engine/report/report.h"

#include <QList>
#include <QSqlQuery>
#include <QString>

namespace lcjxc {

class Database;
class ProgramFolder;

// The pending lines of a loss ("BS") or surplus ("BY") report as its window
// lists and prints them (OpenLines::select).
namespace LossLines {

// The field of the line's remark in OpenLines::select(): `bsbz` for a loss,
// `bybz` for a surplus (the name the report templates use for it).
QString remarkField(DocumentKind kind);

} // namespace LossLines

// The report being entered, as its printout shows it.
struct LossPrintout
{
    DocumentKind kind = DocumentKind::Loss;
    QString number;        // id
    QString warehouseName; // dcck
    QString dateText;      // rq: the date field's text
    QString remark;        // bz
    QString handlerName;   // jbr
    QString operatorName;  // czy: the logged-in operator
    QList<qint64> lineIds; // the pending lines the window lists
};

// The printout through `rmspbs` (loss) or `rmspby` (surplus): the variables
// dcck, id, rq, bz, jbr, czy, dwmc (the own company) and the dataset "rows"
// of the listed lines (OpenLines::select()). A saved report printed again
// (DocumentReprint) goes through the same fill() with its saved lines.
namespace LossPrint {

QString templateName(DocumentKind kind);
report::Report build(Database &db, const ProgramFolder &folder, const LossPrintout &printout);
// The variables of `printout` (its lineIds aside) and `lines` as "rows".
void fill(Database &db, report::Report &report, const LossPrintout &printout, QSqlQuery &lines);

} // namespace LossPrint
} // namespace lcjxc

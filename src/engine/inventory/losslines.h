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
// lists and prints them.
namespace LossLines {

// The line remark's field: `bsbz` for a loss, `bybz` for a surplus (the
// name the report templates use for it).
QString remarkField(DocumentKind kind);

// Of the listed lines, those still open under `number` for the operator,
// oldest first, with the goods texts: id, the document key (bsid / byid),
// spid, spmc, sl, dw, ys, ggxh, kc, sccs, bz and spbz (the goods' remark),
// jj, dj, zje and the line remark under remarkField().
QSqlQuery select(Database &db, DocumentKind kind, const QString &operatorName, const QString &number,
                 const QList<qint64> &lineIds);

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
// of LossLines::select().
namespace LossPrint {

QString templateName(DocumentKind kind);
report::Report build(Database &db, const ProgramFolder &folder, const LossPrintout &printout);

} // namespace LossPrint
} // namespace lcjxc

#pragma once

#include "engine/inventory/splitbundlesave.h"
#include "engine/report/report.h"

#include <QList>
#include <QSqlQuery>
#include <QString>

namespace lcjxc {

class Database;
class ProgramFolder;

// A split or bundle being entered, as its printout shows it: the texts of
// its tab.
struct SplitBundlePrintout
{
    SplitBundleKind kind = SplitBundleKind::Split;
    QString number;        // id
    QString warehouseName; // ck
    QString dateText;      // kdrq: the date field's text
    QString remark;        // bz
    QString handlerName;   // jbr
    QString operatorName;  // czy: the logged-in operator
    QString goodsName;     // spmc: the main goods
    QString model;         // ggxh
    QString unit;          // dw
    QString colour;        // ys
    QString costText;      // dj: the cost shown
    QString quantityText;  // sl: the quantity shown
    QString totalText;     // zje: the total shown
    QList<qint64> lineIds; // the pending lines the tab lists
};

// The printout of a split (template `rmcf`) or bundle (`rmkb`): the
// thirteen variables as texts and the dataset "rows" of the tab's pending
// lines. A saved document printed again (DocumentReprint) goes through the
// same fill() with its saved lines.
namespace SplitBundlePrint {

QString templateName(SplitBundleKind kind);
report::Report build(Database &db, const ProgramFolder &folder, const SplitBundlePrintout &printout);
// The variables of `printout` (its lineIds aside) and `lines` as "rows".
void fill(report::Report &report, const SplitBundlePrintout &printout, QSqlQuery &lines);

} // namespace SplitBundlePrint
} // namespace lcjxc

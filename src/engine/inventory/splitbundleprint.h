#pragma once

#include "engine/inventory/splitbundlesave.h"
#include "engine/report/report.h"

#include <QList>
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
    // A saved document printed again: every line saved under the number
    // (OpenLines::saved()) in place of the listed pending lines.
    bool saved = false;
};

// The printout of a split (template `rmcf`) or bundle (`rmkb`): the
// thirteen variables as texts and the dataset "rows" of the tab's pending
// lines or of the saved lines. The entry's print and the history's re-print
// both come from here.
namespace SplitBundlePrint {

QString templateName(SplitBundleKind kind);
report::Report build(Database &db, const ProgramFolder &folder, const SplitBundlePrintout &printout);

} // namespace SplitBundlePrint
} // namespace lcjxc

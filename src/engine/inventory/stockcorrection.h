#pragma once

#include "engine/db/money.h"
#include "engine/stock/stocktaking.h"

#include <QDate>
#include <QList>
#include <QString>

namespace lcjxc {

class Database;
struct Session;

// What a stock correction wrote: the surplus and loss reports (empty numbers
// when the counts held no gain or no loss) with their totals.
struct StockCorrectionResult
{
    QString surplusNumber; // byd.id
    Money surplusTotal;    // booked as the income "商品报溢收入"
    QString lossNumber;    // bsd.id
    Money lossTotal;       // booked as the expense "商品报损支出"
};

// The stock correction of a stocktaking: the differences of a warehouse's
// counts, as the gain and loss view read them, become stock. In one
// transaction every gain becomes a line of one surplus report ("BY", remark
// "盘点库存报溢") and every loss a line of one loss report ("BS", "盘点库存报损"),
// both dated `date`, handled by the system handler (staff id 4), numbered
// after the operator's reports of the day and priced at the stock cost; the
// stock rows and the goods totals move by each difference (cost unchanged),
// the reports' totals are booked as income and expense, the month's stock
// statistics of the warehouse follow and the log records "库存盘点修正库存".
// The rows are written by a few set-based statements, whatever their number.
//
// Loss or surplus lines the operator left pending under a number the
// correction takes move to the next number of the day, where the loss and
// surplus window finds them.
namespace StockCorrection {

inline const QString Failed = QStringLiteral("修正库存失败！");
inline const QString LogText = QStringLiteral("库存盘点修正库存");
// The staff id of the system handler the correction's reports carry.
inline constexpr qint64 SystemHandler = 4;

// Throws EngineError with Rights::adminOnlyCorrectStock for every operator
// but "admin", and EngineError("修正库存失败！") when anything fails; nothing
// is written then.
StockCorrectionResult correct(Database &db, const Session &session, int warehouse,
                              const QList<CountDifference> &rows, const QDate &date = QDate::currentDate());

} // namespace StockCorrection
} // namespace lcjxc

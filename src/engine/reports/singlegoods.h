#pragma once

#include "engine/db/money.h"
#include "engine/documents/documentlists.h"

#include <QDate>
#include <QList>
#include <QString>

namespace lcjxc {

class Database;

// The figures of one goods over one period (a year, a month or a day): the
// net quantity and amount sold (sales less customer returns), its shares of
// the net sales of every goods and of its category over the same period
// (0 when that total is 0), and its gross profit, margin and cost at its
// cost price.
struct SingleGoodsFigures
{
    Money quantity;
    Money amount;
    Money quantityShare;         // of every goods, percent rounded to 2 decimals
    Money amountShare;
    Money categoryQuantityShare; // of the goods of its category
    Money categoryAmountShare;
    Money profit;                // amount − quantity × cost price
    Money profitRate;            // profit ÷ amount × 100, 0 when the amount is 0
    Money cost;                  // quantity × cost price
};

// The table of the single-goods analysis: today's year, month and day.
struct SingleGoodsTable
{
    SingleGoodsFigures year;
    SingleGoodsFigures month;
    SingleGoodsFigures day;
};

// One point of the single-goods chart: a day "yyyy-MM-dd" or a month
// "yyyy-MM" and the net quantity sold then.
struct DatedQuantity
{
    QString label;
    Money quantity;
};

// The single-goods analysis. The table counts the lines of saved sales
// (DocumentKinds::savedSaleCondition: a held point-of-sale sale is no sale)
// less the lines of customer returns, by the document's date; the cost
// price is the `cbj` of the goods' stock row with the smallest id (0
// without one). The charts read the line journal (sales and returns).
namespace SingleGoodsAnalysis {

SingleGoodsTable table(Database &db, const QString &goodsId, const QDate &today);

// Per day of the period that has lines, by date.
QList<DatedQuantity> byDay(Database &db, const QString &goodsId, const ListPeriod &period);
// Per month from the first month to the last (both included), by month.
QList<DatedQuantity> byMonth(Database &db, const QString &goodsId, int fromYear, int fromMonth, int toYear,
                             int toMonth);

} // namespace SingleGoodsAnalysis
} // namespace lcjxc

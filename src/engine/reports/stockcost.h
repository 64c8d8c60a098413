#pragma once

#include "engine/db/money.h"

#include <QList>
#include <QString>

#include <optional>

namespace lcjxc {

class Database;

// A range of months, both included ("2005-01" to "2005-06").
struct MonthRange
{
    int fromYear = 0;
    int fromMonth = 1;
    int toYear = 0;
    int toMonth = 1;

    QString fromText() const; // "yyyy-MM"
    QString toText() const;
};

// One month of the stock cost statistics: the monthly stock statistics
// `kcjs` of one warehouse, or of every warehouse summed.
struct StockCostMonth
{
    QString month;     // rq, "yyyy-MM"
    QString warehouse; // ckmc: the warehouse's name, or "所有仓库"
    Money quantity;    // zsl: the stock quantity the month's last save left
    Money value;       // je: the stock value the month's last save left
    Money purchased;   // cgs
    Money purchaseAmount; // cgj
    Money sold;        // xss
    Money salesAmount; // xsj
    Money profit;      // xsl
};

// What the stock cost chart shows.
enum class StockCostStatistic {
    Value,    // 库存成本: je
    Quantity, // 库存数量: zsl
    Profit,   // 销售利润: xsl
};

// One bar of the chart: "2005-1" and its value.
struct StockCostBar
{
    QString label;
    Money value;
};

namespace StockCost {

// The months of `range` that have rows in `kcjs`, newest first: every
// warehouse summed per month under "所有仓库" (nullopt), or the warehouse
// named exactly `warehouseName`. Months are compared as text.
QList<StockCostMonth> months(Database &db, const MonthRange &range, const std::optional<QString> &warehouseName);

// One bar per month of the range in calendar order, labelled with the year
// and the month without a leading zero, the value of the month's row or 0
// where none; no bar when the range ends before it begins.
QList<StockCostBar> bars(const QList<StockCostMonth> &months, const MonthRange &range, StockCostStatistic statistic);

} // namespace StockCost
} // namespace lcjxc

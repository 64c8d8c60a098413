#pragma once

#include "engine/db/money.h"

#include <QDate>
#include <QString>

namespace lcjxc {
class Database;
} // namespace lcjxc

namespace lcjxc::test {

// The sales business of the salesman statistics, written as the saves write
// it (headers, lines, line journal rows; returns negative in the header and
// the journal, positive in their lines). Goods G "商品G" has a stock row in
// warehouse "一号仓" at a cost of 60 and none in "二号仓"; goods H "商品H"
// has no stock row at all. Staff 张 and 李, customers "客户甲" and "客户乙".
struct SalesmanStatisticsFixture
{
    Database *db = nullptr;
    qint64 warehouse1 = 0, warehouse2 = 0, zhang = 0, li = 0, customerA = 0, customerB = 0;

    static SalesmanStatisticsFixture write(Database &db);

    // A sale ("XS…") or customer return ("XT…", `payable` and `paid` given
    // negative) of `quantity` of one goods at `price`, with its journal row.
    void document(const QString &number, const QDate &day, qint64 customer, qint64 warehouse, qint64 staff,
                  const QString &goods, Money quantity, Money price, Money payable, Money paid) const;
    // A customer receipt on account.
    void receipt(const QString &number, const QDate &day, qint64 customer, qint64 staff, const QString &method,
                 Money amount) const;
};

} // namespace lcjxc::test

#pragma once

#include <QString>

namespace lcjxc {
class Database;
}

namespace lcjxc::test {

// The business statement's fixture and its pieces: sales and customer
// returns of goods g1 in warehouse 1 (handler 4), and booked expenses and
// income with their types.
struct StatementFixture
{
    // A sale (`lsxsd`) or customer return (`xsthd`) with one line of g1 when
    // `quantity` is given (headers only without).
    static void sale(Database &db, const QString &table, const QString &id, qint64 customer, const QString &date,
                     const char *due, const char *paid, const char *quantity);
    // A `yyfy` row of a type (made in `fylx` with `direction` when missing:
    // 1 income, 0 expense).
    static void booked(Database &db, const QString &type, int direction, const QString &date, const char *amount);

    // Sales of February (10 of g1, due 500) and March (20, due 1000), a
    // customer return in March (1, −50), g1 kept at cost 30, the income
    // types 商品报溢收入 +30 (March) and 租金 +200 (February), the expense
    // types 商品报损支出 −20 (March) and 房租 −300 (February) and −300
    // (March), and a held point-of-sale sale of March that is no sale. For
    // March 2024 the statement's profit is 90 (190 over all dates).
    static void write(Database &db);
};

} // namespace lcjxc::test

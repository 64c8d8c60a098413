#pragma once

#include "engine/db/money.h"

#include <QDate>
#include <QString>

#include <tuple>

namespace lcjxc {
class Database;
struct Session;
} // namespace lcjxc

namespace lcjxc::test {

// Three sales and one customer return saved through the sale and return
// saves by the session's operator, all in warehouse "一号仓" by staff "李四",
// for the sales query tests (D is Today, the day the tests run):
//   customers 王五 (id 12, initials "WW") and 赵六 (id 13, "ZL");
//   XS1 to 王五, dated D−2, remark "急件": G 2 at 10 and H 1 at 20, paid 40;
//   XS2 to 王五, dated D−1: G 10 at 10, paid 90 with the discount choice;
//   XS3 to 赵六, dated D: H 3 at 20, paid 35, the rest owed;
//   XT1 dated D: 王五 brings back 1 G at 10, refunded 10, remark "破损".
// Goods G "纯牛奶" and H "饼干" start with 100 in stock at a cost of 6.
struct SalesQueryFixture
{
    static inline const QDate Today = QDate::currentDate();
    static constexpr qint64 Wangwu = 12;
    static constexpr qint64 Zhaoliu = 13;
    int warehouse = 0;
    qint64 staff = 0;
    QString xs1, xs2, xs3, xt1;

    static SalesQueryFixture write(Database &db, const Session &session);

    // Saves a sale of (goods, quantity, price) lines dated `day`; a short
    // payment is a debt, or a discount when asked.
    static QString saveSale(Database &db, const Session &session, const QDate &day, qint64 customer, int warehouse,
                            qint64 staff, const QList<std::tuple<QString, Money, Money>> &lines, Money paid,
                            bool discount = false, const QString &remark = {});
};

} // namespace lcjxc::test

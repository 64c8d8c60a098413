#pragma once

#include "engine/db/money.h"

#include <QDate>
#include <QString>

namespace lcjxc {
class Database;
} // namespace lcjxc

namespace lcjxc::test {

// The purchasing business the purchase statistics list, every document
// dated `day` (headers, lines and line journal rows as the saves write
// them; no stock rows): goods G "商品G" (unit 个, model 大, colour 红),
// warehouses W1 "一号仓" and W2 "二号仓", suppliers "A" and "AB", staff 张
// and 张三, and
//   cj1  A, W1, 张, G 10 @ 5, payable 50, paid 30
//   ct1  A, W1, 张三, G 3 @ 5, −15 / −15 (journal: sl −3, zje −15)
//   cj2  AB, W2, 张, G 1 @ 5, 5 / 5
//   gf1  A, 张, "现金", 20
//   xs1  a sale of G 2 @ 10 by 张 to the customer "客户甲"
struct PurchaseStatisticsFixture
{
    Database *db = nullptr;
    QDate day;
    qint64 supplierA = 0, supplierAB = 0, warehouse1 = 0, warehouse2 = 0, zhang = 0, zhangsan = 0;
    QString cj1, ct1, cj2, gf1, xs1;

    static PurchaseStatisticsFixture write(Database &db, const QDate &day);

    // A supplier payment row: `settled` goes into `je` (a payment settling a
    // receipt stores 0 in `fkje`).
    void payment(const QString &number, qint64 supplier, qint64 handler, const QString &method, Money amount,
                 Money settled = Money()) const;
    // The opening record of a supplier as the supplier dialog writes it:
    // "期初应付", `fkje` −amount, the system handler.
    QString opening(qint64 supplier, Money amount) const;
};

} // namespace lcjxc::test

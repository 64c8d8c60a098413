#pragma once

#include "engine/db/money.h"

#include <QList>
#include <QString>

namespace lcjxc {
class Database;
} // namespace lcjxc

namespace lcjxc::test {

// Saved documents written as their saves store them (headers and lines,
// and the goods each supplier delivered; no stock or journal rows), for the
// tests of the lists and prints that read them. The master data: goods A "商品A" and B "商品B" (unit 个),
// warehouses W1 "一号仓" and W2 "二号仓", supplier "汇林" (contact 王经理,
// phone 0571-1234, address 解放路1号), customer "王五" (contact 王五, phone 138),
// staff 张三 and 李四; the own company "岚川商店".
struct StoredDocuments
{
    struct Line
    {
        QString goods;
        Money quantity;
        Money price;
        // The amount after discount of a sale's line (0: the amount).
        Money discounted = Money();
    };

    Database *db = nullptr;
    qint64 supplier = 0, customer = 0, staff = 0, staff2 = 0;
    qint64 warehouse1 = 0, warehouse2 = 0;

    static StoredDocuments write(Database &db);

    // A purchase receipt (CJ), purchase return (CT), sale (XS), customer
    // return (XT) or wholesale document (PF), by the number's kind; returns
    // store their amounts as given (negative).
    void trade(const QString &number, qint64 partner, qint64 warehouse, const QString &date, Money payable,
               Money paid, const QList<Line> &lines, const QString &reference = {}, const QString &remark = {},
               qint64 handler = -1) const;
    // A supplier payment (GF) or customer receipt (KF).
    void voucher(const QString &number, qint64 partner, const QString &date, Money amount, const QString &method,
                 Money settled = Money()) const;
    // A transfer (DB) from `warehouse` to `destination`, or a loss (BS) or
    // surplus report (BY) of `warehouse` (destination unused).
    void stock(const QString &number, qint64 warehouse, qint64 destination, const QString &date,
               const QList<Line> &lines, const QString &remark = {}) const;
};

} // namespace lcjxc::test

#pragma once

#include "engine/db/money.h"

#include <QDate>
#include <QString>

namespace lcjxc {
class Database;
struct Session;
} // namespace lcjxc

namespace lcjxc::test {

// Three purchase receipts saved through the receipt save by the session's
// operator, for the purchase query tests:
//   R1 2026-03-10, S1 "汇林" (initials "HL"), warehouse "仓_1": A 10 @ 5 and
//      B 4 @ 7.5, payable 80, paid 50 (30 owed);
//   R2 2026-03-20, S2 "百货站", warehouse "仓A1": A 5 @ 6, paid 25 with a
//      discount of 5 (payable 25);
//   R3 2026-01-15, S1, "仓A1": A 1 @ 5, paid 5.
// Goods A "商品A" and B "商品B" start with a total of 0; staff "张三".
struct PurchaseQueryFixture
{
    static inline const QDate Today{2026, 3, 31};
    qint64 supplier1 = 0, supplier2 = 0;
    int warehouse1 = 0, warehouseA1 = 0; // "仓_1", "仓A1"
    qint64 staff = 0;
    QString r1, r2, r3;

    static PurchaseQueryFixture write(Database &db, const Session &session);

    // Saves a receipt of (goods, quantity, price) lines dated `day`; a short
    // payment is a debt, or a discount when asked.
    static QString saveReceipt(Database &db, const Session &session, const QDate &day, qint64 supplier,
                               int warehouse, qint64 staff, const QList<std::tuple<QString, Money, Money>> &lines,
                               Money paid, bool discount = false);
    // Returns a whole saved receipt under the operator's next return number
    // of `day` and saves the return with `refund`; returns its number.
    static QString returnWhole(Database &db, const Session &session, const QDate &day, const QString &receipt,
                               Money refund);
};

} // namespace lcjxc::test

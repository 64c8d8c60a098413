#pragma once

#include "engine/accounts/partnerbalances.h"
#include "engine/db/money.h"

#include <QDate>
#include <QList>
#include <QString>

namespace lcjxc {
class Database;
struct Session;
} // namespace lcjxc

namespace lcjxc::test {

// A small shop whose documents go through the landed saves, for the tests
// that run a day of business and compare what the saves keep with what the
// documents give. Master data: warehouses W1 "一号仓" and W2 "二号仓",
// supplier "东方批发", customer "城东超市", staff "张三", the bank account
// "工行" beside the cash account, goods A to E ("商品A" …, purchase price 3)
// with stock rows in W1: A 20 @ 5, B 10 @ 3, C 6 @ 2, D 8 @ 4, E 5 @ 6.
// Every document is dated `day` and saved by the session's operator; each
// call returns the saved number (a lending its first line's id) and throws
// EngineError when the save did not go through.
class ShopDay
{
public:
    struct Line
    {
        QString goods;
        Quantity quantity;
        Money price;
    };

    ShopDay(Database &db, const Session &session, const QDate &day = QDate::currentDate());

    int w1() const { return m_w1; }
    int w2() const { return m_w2; }
    qint64 supplier() const { return m_supplier; }
    qint64 customer() const { return m_customer; }

    // Into W1, or into `warehouse` when it is W2.
    QString receipt(const QList<Line> &lines, Money paid, int warehouse = 0);
    QString purchaseReturn(const QList<Line> &lines, Money refund);
    // A short payment is a debt, or a discount when asked.
    QString sale(const QList<Line> &lines, Money paid, bool discount = false);
    QString customerReturn(const QList<Line> &lines, Money refund);
    qint64 lend(const QList<Line> &lines);
    QString convertLending(qint64 lineId, Quantity quantity, Money price, Money paid);
    // The customer gives `quantity` of a lending line back (`outstanding`:
    // the line's quantity still out as its window shows it).
    QString returnLending(qint64 lineId, Quantity outstanding, Quantity quantity);
    QString transfer(const QList<Line> &lines);
    QString loss(const QList<Line> &lines);
    QString split(const QString &goods, Quantity quantity, const QList<Line> &lines);
    // A supplier payment or customer receipt from / into "工行", settling
    // `settles` or on account.
    QString voucher(PartnerKind kind, Money amount, const QString &settles = {});

private:
    QList<qint64> pick(int kind, int numberKind, const QList<Line> &lines, QString *number);

    Database &m_db;
    const Session &m_session;
    QDate m_day;
    int m_w1 = 0;
    int m_w2 = 0;
    qint64 m_supplier = 0;
    qint64 m_customer = 0;
    qint64 m_staff = 0;
};

} // namespace lcjxc::test

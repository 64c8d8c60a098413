#pragma once

// The lending line the return and conversion tests settle: 3 of goods G lent
// to customer A from warehouse W under JH…0001, by the operator "admin".

#include "engine/db/database.h"
#include "engine/db/money.h"
#include "lendingfixture.h"

#include <QDate>
#include <QString>

namespace lcjxc::test {

struct OneLending
{
    QDate day;
    qint64 customer = 0; // A "甲商店", balance 0
    int warehouse = 0;   // W "总仓", which holds G alone
    int handler = 0;     // "张三"
    qint64 line = 0;
    QString number;      // JH…0001

    // G "钢笔": purchase price 6, sale price 10, goods total 20 and a stock
    // row in W of 20 at cost 4 before the lending, 17 after it.
    static OneLending write(Database &db, const QDate &day)
    {
        OneLending f;
        f.day = day;
        f.customer = db.insert(QStringLiteral("INSERT INTO khxx (khmc, lwje) VALUES (?, 0)"), {QStringLiteral("甲商店")});
        db.exec(QStringLiteral("INSERT INTO spxx (id, spmc, jm, dw, ggxh, ys, kc, jj, sj) "
                               "VALUES ('G', ?, 'GB', ?, ?, ?, 20, 6, 10)"),
                {QStringLiteral("钢笔"), QStringLiteral("支"), QStringLiteral("F1"), QStringLiteral("黑")});
        f.warehouse = int(db.insert(QStringLiteral("INSERT INTO ckxx (ckmc) VALUES (?)"), {QStringLiteral("总仓")}));
        db.exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj, xssl) VALUES ('G', ?, 20, 4, 0)"), {f.warehouse});
        f.handler = int(db.insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES (?)"), {QStringLiteral("张三")}));
        f.line = LendingFixture::lend(db, day, f.customer, f.warehouse, f.handler, QStringLiteral("G"), Money(3),
                                      &f.number);
        return f;
    }
};

} // namespace lcjxc::test

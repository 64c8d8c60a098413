/*
 * Writes the business statement's rows straight into the tables. These are sale and return headers
 * with optional g1 lines, bookings whose types are created on first use, and a g1 stock row whose
 * sold quantity is rebuilt from the lines last of all.
 */
#include "statementfixture.h"

#include "engine/db/database.h"
#include "engine/db/money.h"
#include "engine/documents/soldquantities.h"

namespace lcjxc::test {

void StatementFixture::sale(Database &db, const QString &table, const QString &id, qint64 customer,
                            const QString &date, const char *due, const char *paid, const char *quantity)
{
    // Every header sits in warehouse 1 with handler 4. The amounts are parsed from strings by
    // Money::of, so returns pass negative text such as "-50".
    db.exec(QStringLiteral("INSERT INTO %1 (id, kh, ck, xsrq, yfje, sfje, jbr, bz, czy) "
                           "VALUES (?, ?, 1, ?, ?, ?, 4, '', '管理员')").arg(table),
            {id, customer, date, Money::of(due), Money::of(paid)});
    // A null quantity writes the header alone. Lines go to lsxssp for lsxsd and to xsthsp for any
    // other table.
    if (quantity)
        db.exec(QStringLiteral("INSERT INTO %1 (xsid, spid, dj, sl, zhje, dzl, czy, zje) "
                               "VALUES (?, 'g1', 0, ?, 0, 1, '管理员', 0)")
                    .arg(table == QStringLiteral("lsxsd") ? QStringLiteral("lsxssp") : QStringLiteral("xsthsp")),
                {id, Money::of(quantity)});
}

void StatementFixture::booked(Database &db, const QString &type, int direction, const QString &date,
                              const char *amount)
{
    // A type is created only when no row of that name exists, so the second 房租 booking reuses the
    // first one's type. sc is 收入 for direction 1 and 费用 otherwise.
    if (db.scalar(QStringLiteral("SELECT count(*) FROM fylx WHERE lxmc = ?"), {type}).toInt() == 0)
        db.exec(QStringLiteral("INSERT INTO fylx (lxmc, fyfx, bz) VALUES (?, ?, '')"), {type, direction});
    db.exec(QStringLiteral("INSERT INTO yyfy (rq, lx, je, jbr, czy, bz, sc) VALUES (?, ?, ?, 4, '管理员', '', ?)"),
            {date, type, Money::of(amount), direction == 1 ? QStringLiteral("收入") : QStringLiteral("费用")});
}

void StatementFixture::write(Database &db)
{
    // The stock row starts with xssl 0, and the last step fills it in from the lines.
    db.exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj, xssl) VALUES ('g1', 1, 70, 30, 0)"));
    sale(db, QStringLiteral("lsxsd"), QStringLiteral("XS1"), 11, QStringLiteral("2024-02-10"), "500", "500", "10");
    // March's rows come to 1000 − 50 in sales, 20 × 30 − 1 × 30 at the stock's cost, and bookings
    // of 30 − 20 − 300. That is 380 + 30 − 320 = 90.
    sale(db, QStringLiteral("lsxsd"), QStringLiteral("XS2"), 11, QStringLiteral("2024-03-10"), "1000", "1000", "20");
    sale(db, QStringLiteral("xsthd"), QStringLiteral("XT1"), 11, QStringLiteral("2024-03-12"), "-50", "-50", "1");
    sale(db, QStringLiteral("lsxsd"), QStringLiteral("XS3"), 0, QStringLiteral("2024-03-15"), "400", "0", "8");
    booked(db, QStringLiteral("商品报溢收入"), 1, QStringLiteral("2024-03-03"), "30");
    booked(db, QStringLiteral("租金"), 1, QStringLiteral("2024-02-03"), "200");
    booked(db, QStringLiteral("商品报损支出"), 0, QStringLiteral("2024-03-04"), "-20");
    booked(db, QStringLiteral("房租"), 0, QStringLiteral("2024-02-05"), "-300");
    booked(db, QStringLiteral("房租"), 0, QStringLiteral("2024-03-05"), "-300");
    // The stock row's sold quantity, as the saves would have kept it.
    rebuildSoldQuantities(db);
}

} // namespace lcjxc::test

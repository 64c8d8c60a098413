#pragma once

// A shop's sales history for the query benchmarks: saved sales with their
// lines and the line journal rows of three years, bulk-inserted on either
// backend into a shop of benchshop.h.

#include "benchshop.h"

namespace lcjxc::bench {

struct SalesHistory
{
    int sales = 200000;          // lsxsd rows
    int linesPerSale = 4;        // lsxssp rows and "xs" journal rows per sale
    int journalRows = 1000000;   // tempxsph rows in all; the rest are "cj" rows
    int days = 3 * 365;          // the history ends today
    int urgentEvery = 50;        // every n-th sale carries the remark "急件"
};

// `sql` with every "{name}" replaced by its text. The generators' pieces
// hold "%" (printf formats, modulo), so QString::arg() is not used on them.
inline QString filled(QString sql, std::initializer_list<std::pair<const char *, QString>> values)
{
    for (const auto &[name, text] : values)
        sql.replace(u'{' + QString::fromLatin1(name) + u'}', text);
    return sql;
}

// Writes the history into `shop`, oldest first, as the saves left it:
//   sales spread evenly over the days by five operators ("操作员02" to
//     "操作员06", codes "02" to "06"), numbered "XS" + yymmdd + code + a
//     sequence; customer, warehouse and handler spread over the shop's; the
//     line prices 10 to 49 and quantities 1 to linesPerSale, each line
//     different goods; one sale in seven paid at 80 %, the rest in full;
//   one "xs" journal row per line with its names, amount and profit (cost 10);
//   purchase receipt journal rows ("cj") for the rest of the journal, spread
//     over the same days.
// Other journals and statistics rows are not written: the sales queries
// read none of them.
inline void addSalesHistory(Database &db, const Shop &shop, int customers, const SalesHistory &h)
{
    const int perDay = (h.sales + h.days - 1) / h.days;
    const auto n = [](qint64 v) { return QString::number(v); };
    const qint64 firstWarehouse = db.scalar(QStringLiteral("SELECT min(id) FROM ckxx")).toLongLong();
    const QString sales = series(db, h.sales)
        + filled(QStringLiteral(", h AS (SELECT i, {day} AS d, '0' || (2 + ((i - 1) % {perDay}) % 5) AS op, "
                                "((i - 1) % {perDay}) / 5 + 1 AS seq, (i * 7919) % {customers} AS c, i % 3 AS w, "
                                "i % 10 AS s, 10 + i % 40 AS dj FROM n) "),
                 {{"day", daysAgo(db, filled(QStringLiteral("({sales} - i) / {perDay}"),
                                             {{"sales", n(h.sales)}, {"perDay", n(perDay)}}))},
                  {"perDay", n(perDay)},
                  {"customers", n(customers)}});
    const QString number = QStringLiteral("'XS' || substr(replace(h.d, '-', ''), 3) || h.op || ")
        + padded(db, QStringLiteral("h.seq"), 4);
    QStringList k;
    for (int j = 1; j <= h.linesPerSale; ++j)
        k << QStringLiteral("SELECT ") + n(j) + QStringLiteral(" AS j");
    const QString lines = sales
        + filled(QStringLiteral(", k AS ({k}), l AS (SELECT {number} AS num, h.d, h.op, h.c, h.w, h.s, h.dj, k.j, "
                                "(h.i * 37 + k.j * 101) % {goods} + 1 AS g FROM h, k) "),
                 {{"k", k.join(QStringLiteral(" UNION ALL "))}, {"number", number}, {"goods", n(shop.goods)}});
    const QString goods = QStringLiteral("'G' || ") + padded(db, QStringLiteral("g"), 6);
    // The sale's due is dj × Σ j over its lines.
    const QString due = QStringLiteral("h.dj * ") + n(h.linesPerSale * (h.linesPerSale + 1) / 2);

    Transaction tx(db);
    db.exec(sales
            + filled(QStringLiteral("INSERT INTO lsxsd (id, kh, ck, xsrq, yfje, sfje, jbr, bz, czy, bid, yhje) "
                                    "SELECT {number}, {customer} + h.c, {warehouse} + h.w, h.d, {due}, "
                                    "CASE WHEN h.i % 7 = 0 THEN {due} * 0.8 ELSE {due} END, {staff} + h.s, "
                                    "CASE WHEN h.i % {urgent} = 0 THEN '急件' ELSE '' END, '操作员' || h.op, '', 0 FROM h"),
                     {{"number", number},
                      {"customer", n(shop.firstCustomer)},
                      {"warehouse", n(firstWarehouse)},
                      {"due", due},
                      {"staff", n(shop.staff)},
                      {"urgent", n(h.urgentEvery)}}));
    db.exec(lines
            + filled(QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zje, zhje, dzl, czy) "
                                    "SELECT num, {goods}, dj, j, dj * j, dj * j, 1, '操作员' || op FROM l"),
                     {{"goods", goods}}));
    db.exec(lines
            + filled(QStringLiteral("INSERT INTO tempxsph (bz, djh, kdrq, spid, spmc, jm, dw, dj, sl, zje, lr, jbr, czy, "
                                    "ck, ywf, ggxh, ys) "
                                    "SELECT 'xs', num, d, {goods}, '商品' || g, 'SP' || g, '个', dj, j, dj * j, "
                                    "(dj - 10) * j, '员工' || (1 + s), '操作员' || op, '仓库' || (1 + w), "
                                    "'客户' || (1 + c), '', '' FROM l"),
                     {{"goods", goods}}));
    const int purchases = h.journalRows - h.sales * h.linesPerSale;
    if (purchases > 0) {
        db.exec(series(db, purchases)
                + filled(QStringLiteral(", p AS (SELECT i, {day} AS d, i % {goods} + 1 AS g FROM n) "
                                        "INSERT INTO tempxsph (bz, djh, kdrq, spid, spmc, jm, dw, dj, sl, zje, lr, jbr, "
                                        "czy, ck, ywf, ggxh, ys) "
                                        "SELECT 'cj', 'CJ' || substr(replace(d, '-', ''), 3) || '01' || {sequence}, d, "
                                        "'G' || {goodsId}, '商品' || g, 'SP' || g, '个', 10, 10, 100, 0, '员工1', "
                                        "'admin', '仓库1', '供货商' || (1 + i % {suppliers}), '', '' FROM p"),
                         {{"day", daysAgo(db, filled(QStringLiteral("({rows} - i) * {days} / {rows}"),
                                                     {{"rows", n(purchases)}, {"days", n(h.days)}}))},
                          {"goods", n(shop.goods)},
                          {"sequence", padded(db, QStringLiteral("i / 5 % 10000"), 4)},
                          {"goodsId", padded(db, QStringLiteral("g"), 6)},
                          {"suppliers", n(PartnerCount)}}));
    }
    tx.commit();
}

} // namespace lcjxc::bench

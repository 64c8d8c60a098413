#pragma once

// The synthetic shop the statistics benchmark reads: a shop of benchshop.h
// grown to 10,000 goods in 50 categories with spread prices, 3 warehouses,
// 200 suppliers, 2,000 customers, 20 staff and 3 operators, and its history
// over the 36 months ending yesterday, bulk-inserted on either backend with
// set-based statements and arithmetic spreads only, so that one size gives
// the same database everywhere:
//   trade documents of five lines, one `tempxsph` row per line: 40 % on the
//     purchase side and 60 % on the sales side, a tenth of each side
//     returns; numbered as the system numbers them; a fifth of the receipts
//     and sales with an external number `bid`; half paid in full, a quarter
//     paid nothing and a quarter paid half;
//   the journals as the saves write them: `tempxsph`, `tempspbd`, `kcjs`,
//     `tempyyfx` and the cash journal `xjyh`, the stock rows' quantities
//     sold `kc.ljxssl` and the goods each supplier delivered (`ghssp`);
//   per million lines: 20,000 supplier payments and 20,000 customer receipts
//     (a quarter settling a document), 200 opening records, 5,000 each of
//     transfers, loss and surplus reports of three lines, 1,000 each of
//     splits and bundles, 5,000 expense and income rows;
//   50 held point-of-sale sales of today.
// Partner balances, account balances and goods totals are not kept: no
// statistic reads them.

#include "benchshop.h"
#include "salesdata.h"
#include "stockhistory.h"

#include "engine/documents/soldquantities.h"
#include "engine/documents/suppliergoods.h"

#include <QDate>

#include <algorithm>

namespace lcjxc::bench {

struct StatisticsShopSize
{
    qint64 lines = 1000000; // trade document lines, one journal row each
};

// What the queries need to know of the generated shop.
struct StatisticsShop
{
    Shop shop;
    int goods = GoodsCount;
    int suppliers = PartnerCount;
    int customers = 2000;
    int staffCount = 20;
    QList<int> warehouses;   // ids of 仓库1 .. 仓库3
    QDate firstDay;          // the history's first day
    QDate lastDay;           // yesterday
    int days = 0;
    qint64 receipts = 0, purchaseReturns = 0, sales = 0, customerReturns = 0;
    qint64 payments = 0;     // supplier payments, and as many customer receipts
    qint64 openings = 0;     // opening records of each kind
    int heldSales = 50;
};

namespace statshop {

inline QString n(qint64 v) { return QString::number(v); }

// Per million lines, at least one.
inline qint64 scaled(qint64 perMillion, qint64 lines) { return std::max<qint64>(1, perMillion * lines / 1000000); }

// The number a document of index expression `i` gets: kind, yymmdd of its
// day (text expression `day`), the operator code "0" + op, and its sequence.
inline QString number(const Database &db, const QString &kind, const QString &day, const QString &op, const QString &seq)
{
    return QStringLiteral("'%1' || substr(replace(%2, '-', ''), 3) || '0' || %3 || ").arg(kind, day, op) +
           padded(db, seq, 4);
}

// One kind of trade document.
struct TradeKind
{
    QString prefix;      // CJ, CT, XS, XT
    QString header;      // jhd, thd, lsxsd, xsthd
    QString dateColumn;  // jhrq, thrq, xsrq
    QString partner;     // ghs, kh
    QString lines;       // jhsp, thsp, lsxssp, xsthsp
    QString lineDoc;     // jhid, thid, xsid
    QString journal;     // cj, ct, xs, xt
    QString movement;    // cg, ct, xs, xt
    QString cashKind;    // xjyh.dlx
    qint64 count = 0;
    bool sales = false;
    bool returns = false;
    int goodsOffset = 0; // shifts the goods of the kind's lines
};

// The table expressions of a kind's documents and lines:
//   h(i, d, op, seq, p, pn, w, s): index, date, operator digit, sequence of
//     the day, partner id and its name's number, warehouse (0..2) and staff
//     (0..19) offsets;
//   l(..., j, g, q, dj, cost): the five lines of each document with their
//     goods number, quantity, price and the goods' cost;
//   t(i, due, paid): each document's total and what was paid of it.
inline QString tradeExpressions(const Database &db, const StatisticsShop &s, const TradeKind &k)
{
    const qint64 firstPartner = k.sales ? s.shop.firstCustomer : s.shop.firstSupplier;
    const int partners = k.sales ? s.customers : s.suppliers;
    // Prices: the goods' purchase price 5 + g % 95; sales at one and a half.
    const QString price = k.sales ? QStringLiteral("(5 + g % 95) * 1.5") : QStringLiteral("(5 + g % 95)");
    return series(db, int(k.count)) +
           filled(QStringLiteral(
                      ", h AS (SELECT i, {day} AS d, 2 + i % 3 AS op, (i - 1) / {days} + 1 AS seq, "
                      "{firstPartner} + (i * 7919) % {partners} AS p, 1 + (i * 7919) % {partners} AS pn, "
                      "i % 3 AS w, i % 20 AS s FROM n), "
                      "k AS (SELECT 1 AS j UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5), "
                      "g0 AS (SELECT h.i, h.d, h.op, h.seq, h.p, h.pn, h.w, h.s, k.j, "
                      "(h.i * 37 + k.j * 101 + {offset}) % {goods} + 1 AS g, 1 + (h.i + k.j) % 9 AS q FROM h, k), "
                      "l AS (SELECT g0.*, {price} AS dj, 5 + g % 95 AS cost FROM g0), "
                      "t AS (SELECT i, sum(dj * q) AS due FROM l GROUP BY i), "
                      "tp AS (SELECT i, due, CASE i % 4 WHEN 2 THEN 0 WHEN 3 THEN due * 0.5 ELSE due END AS paid FROM t) "),
                  {{"day", daysBefore(db, s.lastDay, QStringLiteral("(i - 1) % ") + n(s.days))},
                   {"days", n(s.days)},
                   {"firstPartner", n(firstPartner)},
                   {"partners", n(partners)},
                   {"offset", n(k.goodsOffset)},
                   {"goods", n(s.goods)},
                   {"price", price}});
}

inline void addTradeKind(Database &db, const StatisticsShop &s, const TradeKind &k)
{
    if (k.count <= 0)
        return;
    const QString with = tradeExpressions(db, s, k);
    const QString num = number(db, k.prefix, QStringLiteral("d"), QStringLiteral("op"), QStringLiteral("seq"));
    const QString sign = k.returns ? QStringLiteral("-") : QString();
    const QString partnerName = (k.sales ? QStringLiteral("'客户'") : QStringLiteral("'供货商'")) + QStringLiteral(" || pn");
    const QString goods = QStringLiteral("'G' || ") + padded(db, QStringLiteral("g"), 6);
    const QString firstWarehouse = n(s.warehouses.first());
    const QString firstStaff = n(s.shop.staff);

    Transaction tx(db);
    // Headers: receipts and sales carry the external number of every fifth.
    const bool withBid = !k.returns;
    QString columns = QStringLiteral("id, %1, ck, %2, yfje, sfje, jbr, bz, czy").arg(k.partner, k.dateColumn);
    QString values = filled(QStringLiteral("{num}, h.p, {w0} + h.w, h.d, {sign}tp.due, {sign}tp.paid, {s0} + h.s, '', "
                                           "'操作员0' || h.op"),
                            {{"num", num}, {"w0", firstWarehouse}, {"sign", sign}, {"s0", firstStaff}});
    if (withBid) {
        columns += QStringLiteral(", bid, yhje");
        values += QStringLiteral(", CASE WHEN h.i % 5 = 0 THEN 'WB' || ") + padded(db, QStringLiteral("h.i"), 7) +
                  QStringLiteral(" ELSE '' END, 0");
    }
    db.exec(with + QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM h JOIN tp ON tp.i = h.i").arg(k.header, columns, values));

    // Lines, in the order of the documents.
    const QString lineNumber = number(db, k.prefix, QStringLiteral("d"), QStringLiteral("op"), QStringLiteral("seq"));
    if (k.sales)
        db.exec(with + filled(QStringLiteral("INSERT INTO {lines} ({doc}, spid, dj, sl, zje, zhje, dzl, czy) "
                                             "SELECT {num}, {goods}, dj, q, dj * q, dj * q, 1, '操作员0' || op FROM l"),
                              {{"lines", k.lines}, {"doc", k.lineDoc}, {"num", lineNumber}, {"goods", goods}}));
    else
        db.exec(with + filled(QStringLiteral("INSERT INTO {lines} ({doc}, spid, dj, sl, zje, czy) "
                                             "SELECT {num}, {goods}, dj, q, dj * q, '操作员0' || op FROM l"),
                              {{"lines", k.lines}, {"doc", k.lineDoc}, {"num", lineNumber}, {"goods", goods}}));

    // The line journal: signed quantity and amount, the profit of sales kinds
    // at the goods' cost.
    const QString profit = k.sales ? sign + QStringLiteral("(dj - cost) * q") : QStringLiteral("0");
    db.exec(with + filled(QStringLiteral("INSERT INTO tempxsph (bz, djh, kdrq, spid, spmc, jm, dw, dj, sl, zje, lr, jbr, czy, "
                                         "ck, ywf, ggxh, ys) "
                                         "SELECT '{bz}', {num}, d, {goods}, '商品' || g, 'SP' || g, '个', dj, {sign}q, "
                                         "{sign}dj * q, {profit}, '员工' || (1 + s), '操作员0' || op, '仓库' || (1 + w), "
                                         "{partner}, '', '' FROM l"),
                          {{"bz", k.journal},
                           {"num", lineNumber},
                           {"goods", goods},
                           {"sign", sign},
                           {"profit", profit},
                           {"partner", partnerName}}));
    // The goods movement journal: one row per line, its quantity in the
    // kind's column.
    db.exec(with + filled(QStringLiteral("INSERT INTO tempspbd (spid, spmc, {column}, czy, rq) "
                                         "SELECT {goods}, '商品' || g, q, '操作员0' || op, d FROM l"),
                          {{"column", k.movement}, {"goods", goods}}));
    // The cash journal: what was paid, out of the cash account for receipts
    // and customer returns, into it for purchase returns and sales.
    const QString cash = (k.sales != k.returns) ? QStringLiteral("tp.paid") : QStringLiteral("-tp.paid");
    db.exec(with + filled(QStringLiteral("INSERT INTO xjyh (rq, did, dlx, je, jbr, gkmc, ckmc, kmmc, bz) "
                                         "SELECT h.d, {num}, '{kind}', {cash}, '员工' || (1 + h.s), {partner}, "
                                         "'仓库' || (1 + h.w), '现金', '' FROM h JOIN tp ON tp.i = h.i WHERE tp.paid <> 0"),
                          {{"num", num}, {"kind", k.cashKind}, {"cash", cash}, {"partner", partnerName}}));
    tx.commit();
}

// Supplier payments or customer receipts over the history, a quarter
// settling a receipt or sale, and the opening records of the first partners.
inline void addPayments(Database &db, const StatisticsShop &s, bool suppliers)
{
    const QString table = suppliers ? QStringLiteral("ghsfk") : QStringLiteral("khfk");
    const QString partner = suppliers ? QStringLiteral("ghs") : QStringLiteral("kh");
    const QString docColumn = suppliers ? QStringLiteral("jhid") : QStringLiteral("xsid");
    const QString kind = suppliers ? QStringLiteral("GF") : QStringLiteral("KF");
    const qint64 firstPartner = suppliers ? s.shop.firstSupplier : s.shop.firstCustomer;
    const int partners = suppliers ? s.suppliers : s.customers;
    const qint64 settled = suppliers ? s.receipts : s.sales;
    const QString settledKind = suppliers ? QStringLiteral("CJ") : QStringLiteral("XS");

    // A settled document's index r; its day and sequence as the trade
    // documents number them.
    const QString docDay = daysBefore(db, s.lastDay, QStringLiteral("(r - 1) % ") + n(s.days));
    const QString docNumber = number(db, settledKind, docDay, QStringLiteral("(2 + r % 3)"),
                                     QStringLiteral("(r - 1) / ") + n(s.days) + QStringLiteral(" + 1"));
    const QString with =
        series(db, int(s.payments)) +
        filled(QStringLiteral(", v AS (SELECT i, {day} AS d, 2 + i % 3 AS op, (i - 1) / {days} + 1 AS seq, "
                              "{firstPartner} + (i * 7919) % {partners} AS p, 1 + (i * 7919) % {partners} AS pn, "
                              "100 + i % 900 AS amount, (i * 13) % {settled} + 1 AS r FROM n) "),
               {{"day", daysBefore(db, s.lastDay, QStringLiteral("(i - 1) % ") + n(s.days))},
                {"days", n(s.days)},
                {"firstPartner", n(firstPartner)},
                {"partners", n(partners)},
                {"settled", n(std::max<qint64>(1, settled))}});
    const QString num = number(db, kind, QStringLiteral("d"), QStringLiteral("op"), QStringLiteral("seq"));

    Transaction tx(db);
    db.exec(with + filled(QStringLiteral("INSERT INTO {table} (id, {partner}, fkrq, fkfs, fkje, jbr, bz, czy, {doc}, je) "
                                         "SELECT {num}, p, d, '现金', CASE WHEN i % 4 = 0 THEN 0 ELSE amount END, "
                                         "{staff} + i % 20, '', '操作员0' || op, "
                                         "CASE WHEN i % 4 = 0 THEN {docNumber} ELSE '' END, "
                                         "CASE WHEN i % 4 = 0 THEN amount ELSE 0 END FROM v"),
                          {{"table", table},
                           {"partner", partner},
                           {"doc", docColumn},
                           {"num", num},
                           {"staff", n(s.shop.staff)},
                           {"docNumber", docNumber}}));
    const QString cash = suppliers ? QStringLiteral("-amount") : QStringLiteral("amount");
    db.exec(with + filled(QStringLiteral("INSERT INTO xjyh (rq, did, dlx, je, jbr, gkmc, ckmc, kmmc, bz) "
                                         "SELECT d, {num}, '{kind}', {cash}, '员工' || (1 + i % 20), {name} || pn, '', "
                                         "'现金', '' FROM v"),
                          {{"num", num},
                           {"kind", suppliers ? QStringLiteral("付款单付款") : QStringLiteral("收款单收款")},
                           {"cash", cash},
                           {"name", suppliers ? QStringLiteral("'供货商'") : QStringLiteral("'客户'")}}));
    // Opening records, by the system handler, on the history's first day
    // under the code "01".
    const QString firstDay = s.firstDay.toString(Qt::ISODate);
    db.exec(series(db, int(s.openings)) +
            filled(QStringLiteral("INSERT INTO {table} (id, {partner}, fkrq, fkfs, fkje, jbr, bz, czy) "
                                  "SELECT '{kind}{yymmdd}01' || {seq}, {firstPartner} + (i - 1) % {partners}, '{day}', "
                                  "'{method}', -(1000 + i), 4, '', 'admin' FROM n"),
                   {{"table", table},
                    {"partner", partner},
                    {"kind", kind},
                    {"yymmdd", s.firstDay.toString(QStringLiteral("yyMMdd"))},
                    {"seq", padded(db, QStringLiteral("i"), 4)},
                    {"firstPartner", n(firstPartner)},
                    {"partners", n(partners)},
                    {"day", firstDay},
                    {"method", suppliers ? QStringLiteral("期初应付") : QStringLiteral("期初应收")}}));
    tx.commit();
}

} // namespace statshop

// Builds the shop and its history into a fresh database.
inline StatisticsShop buildStatisticsShop(Database &db, const StatisticsShopSize &size, const QDate &today)
{
    using namespace statshop;
    StatisticsShop s;
    s.shop = buildShop(db, s.goods, s.customers);
    s.lastDay = today.addDays(-1);
    s.firstDay = s.lastDay.addMonths(-36).addDays(1);
    s.days = int(s.firstDay.daysTo(s.lastDay)) + 1;
    {
        QSqlQuery q = db.exec(QStringLiteral("SELECT id FROM ckxx ORDER BY id"));
        while (q.next())
            s.warehouses << q.value(0).toInt();
    }
    if (s.warehouses.size() != 3 || s.warehouses.last() - s.warehouses.first() != 2)
        qFatal("the shop's warehouses are not numbered one after another");

    Transaction tx(db);
    // 50 categories, the goods spread over them; purchase prices 5 to 99,
    // sales prices at one and a half; the stock rows at the purchase price.
    db.exec(series(db, 50) + QStringLiteral("INSERT INTO lb (parentid, name, jm) SELECT 0, '类别' || i, 'LB' || i FROM n"));
    const qint64 firstCategory = db.scalar(QStringLiteral("SELECT min(id) FROM lb")).toLongLong();
    db.exec(filled(QStringLiteral("UPDATE spxx SET lbid = {first} + CAST(substr(id, 2) AS INTEGER) % 50, "
                                  "jj = 5 + CAST(substr(id, 2) AS INTEGER) % 95, "
                                  "sj = (5 + CAST(substr(id, 2) AS INTEGER) % 95) * 1.5"),
                   {{"first", n(firstCategory)}}));
    db.exec(QStringLiteral("UPDATE kc SET cbj = (SELECT jj FROM spxx WHERE spxx.id = kc.spid), "
                           "sl = 50 + CAST(substr(spid, 2) AS INTEGER) % 200"));
    // Staff 员工11 to 员工20 after the shop's ten, and three operators.
    db.exec(series(db, 10) + QStringLiteral("INSERT INTO ygxx (ygmc, jm) SELECT '员工' || (10 + i), 'YG' || (10 + i) FROM n"));
    for (int op = 2; op <= 4; ++op)
        db.exec(QStringLiteral("INSERT INTO czy (id, mc, zw, mm) VALUES (?, ?, '', '')"),
                {QStringLiteral("0%1").arg(op), QStringLiteral("操作员0%1").arg(op)});
    tx.commit();

    const qint64 documents = std::max<qint64>(4, size.lines / 5);
    const qint64 purchaseSide = documents * 2 / 5;
    s.purchaseReturns = std::max<qint64>(1, purchaseSide / 10);
    s.receipts = purchaseSide - s.purchaseReturns;
    const qint64 salesSide = documents - purchaseSide;
    s.customerReturns = std::max<qint64>(1, salesSide / 10);
    s.sales = salesSide - s.customerReturns;
    s.payments = scaled(20000, size.lines);
    s.openings = scaled(100, size.lines);

    const TradeKind kinds[] = {
        {"CJ", "jhd", "jhrq", "ghs", "jhsp", "jhid", "cj", "cg", "采购进货", s.receipts, false, false, 0},
        {"CT", "thd", "thrq", "ghs", "thsp", "thid", "ct", "ct", "采购退货", s.purchaseReturns, false, true, 17},
        {"XS", "lsxsd", "xsrq", "kh", "lsxssp", "xsid", "xs", "xs", "商品销售", s.sales, true, false, 29},
        {"XT", "xsthd", "xsrq", "kh", "xsthsp", "xsid", "xt", "xt", "顾客退货", s.customerReturns, true, true, 43},
    };
    for (const TradeKind &k : kinds)
        addTradeKind(db, s, k);
    // The goods each supplier delivered, as the receipt and return saves
    // keep them.
    {
        Transaction pairs(db);
        SupplierGoods::rebuild(db);
        pairs.commit();
    }
    addPayments(db, s, true);
    addPayments(db, s, false);

    // Stock documents of three lines over the same days.
    StockHistoryPlan plan;
    plan.days = s.days;
    for (int k = 0; k < HistoryKindCount; ++k) {
        plan.linesPerDocument[k] = 3;
        plan.documents[k] = int(scaled(k == HistorySplit || k == HistoryBundle ? 1000 : 5000, size.lines));
    }
    loadStockHistory(db, StockHistoryShop{s.goods, s.warehouses, s.shop.staff}, plan, s.lastDay);

    Transaction journals(db);
    // Expenses and income.
    db.exec(series(db, int(scaled(5000, size.lines))) +
            filled(QStringLiteral("INSERT INTO yyfy (rq, lx, je, jbr, czy, bz, sc) "
                                  "SELECT {day}, CASE WHEN i % 4 = 0 THEN '其他收入' ELSE '办公费用' END, "
                                  "CASE WHEN i % 4 = 0 THEN 50 + i % 500 ELSE -(50 + i % 500) END, {staff} + i % 20, "
                                  "'操作员0' || (2 + i % 3), '', CASE WHEN i % 4 = 0 THEN '收入' ELSE '费用' END FROM n"),
                   {{"day", daysBefore(db, s.lastDay, QStringLiteral("(i - 1) % ") + n(s.days))}, {"staff", n(s.shop.staff)}}));
    // Their types, as the type list keeps them.
    db.exec(QStringLiteral("INSERT INTO fylx (lxmc, fyfx, bz) VALUES ('办公费用', 0, ''), ('其他收入', 1, '')"));
    // The daily summary and the monthly statistics from the line journal, as
    // the saves accumulated them; a month's stock figures are the
    // warehouse's stock.
    const QString figures = QStringLiteral(
        "sum(CASE WHEN j.bz IN ('cj', 'ct') THEN j.sl ELSE 0 END), sum(CASE WHEN j.bz IN ('cj', 'ct') THEN j.zje ELSE 0 END), "
        "sum(CASE WHEN j.bz IN ('xs', 'xt') THEN j.sl ELSE 0 END), sum(CASE WHEN j.bz IN ('xs', 'xt') THEN j.zje ELSE 0 END), "
        "sum(CASE WHEN j.bz IN ('xs', 'xt') THEN j.zje - j.lr ELSE 0 END), sum(CASE WHEN j.bz IN ('xs', 'xt') THEN j.lr ELSE 0 END)");
    db.exec(QStringLiteral("INSERT INTO tempyyfx (rq, czy, cgsl, cgje, xssl, xsje, xscb, xslr) "
                           "SELECT j.kdrq, 'admin', ") +
            figures + QStringLiteral(" FROM tempxsph j GROUP BY j.kdrq"));
    db.exec(QStringLiteral("INSERT INTO kcjs (rq, ck, sl, zje, cgsl, cgje, xssl, xsje, xscb, xslr) "
                           "SELECT substr(j.kdrq, 1, 7), c.id, max(w.sl), max(w.zje), ") +
            figures +
            QStringLiteral(" FROM tempxsph j JOIN ckxx c ON c.ckmc = j.ck "
                           "JOIN (SELECT ck, sum(sl) AS sl, sum(sl * cbj) AS zje FROM kc GROUP BY ck) w ON w.ck = c.id "
                           "GROUP BY substr(j.kdrq, 1, 7), c.id"));
    // Held point-of-sale sales of today: no customer, nothing paid, two lines.
    const QString today0 = today.toString(Qt::ISODate);
    const QString heldNumber =
        QStringLiteral("'XS") + today.toString(QStringLiteral("yyMMdd")) + QStringLiteral("09' || ") + padded(db, QStringLiteral("i"), 4);
    db.exec(series(db, s.heldSales) +
            filled(QStringLiteral("INSERT INTO lsxsd (id, kh, ck, xsrq, yfje, sfje, jbr, bz, czy, bid, yhje) "
                                  "SELECT {num}, 0, {w}, '{today}', 30, 0, {staff}, 'gd', '操作员02', '', 0 FROM n"),
                   {{"num", heldNumber}, {"w", n(s.warehouses.first())}, {"today", today0}, {"staff", n(s.shop.staff)}}));
    db.exec(series(db, s.heldSales * 2) +
            filled(QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zje, zhje, dzl, czy) "
                                  "SELECT {num}, 'G' || {goods}, 15, 1, 15, 15, 1, '操作员02' FROM "
                                  "(SELECT (i + 1) / 2 AS i, i AS line FROM n) x"),
                   {{"num", heldNumber}, {"goods", padded(db, QStringLiteral("line * 7 % 10000 + 1"), 6)}}));
    journals.commit();
    // The stock rows' quantities sold, as the saves keep them.
    rebuildSoldQuantities(db);
    settle(db);
    if (db.isPostgres())
        db.exec(QStringLiteral("VACUUM ANALYZE"));
    return s;
}

// The database's size in bytes.
inline qint64 databaseSize(Database &db)
{
    if (db.isPostgres())
        return db.scalar(QStringLiteral("SELECT pg_database_size(current_database())")).toLongLong();
    return db.scalar(QStringLiteral("SELECT page_count * page_size FROM pragma_page_count(), pragma_page_size()")).toLongLong();
}

} // namespace lcjxc::bench

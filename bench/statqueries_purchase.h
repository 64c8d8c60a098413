#pragma once

// The statistics benchmark's queries of the goods purchase statistics (the
// list of every goods and the dialog's list of one supplier text) and of
// the salesman purchase statistics (every salesman, one salesman, and the
// dialog's list of one supplier text).

#include "statqueries.h"

#include "engine/reports/purchasestatistics.h"

namespace lcjxc::bench {

inline void addPurchaseQueries(StatQueries &table, StatContext &c)
{
    Database &db = c.db;
    const auto listPeriod = [](const StatRange &r) { return ListPeriod{r.from, r.to}; };
    const std::initializer_list<StatPeriod> periods{StatPeriod::Days30, StatPeriod::Days365};

    addQuery(table, QStringLiteral("商品采购统计 统计, empty goods text"), periods, [&db, listPeriod](const StatRange &r) {
        GoodsPurchaseFilter f;
        f.period = listPeriod(r);
        return shownRows(db, PurchaseStatistics::goodsLines(db, f));
    });
    // "供货商1" is contained in 供货商1, 供货商10.. and 供货商100..: the
    // dialog's containment as the operator meets it.
    const QString supplierText = QStringLiteral("供货商1");
    addQuery(table, QStringLiteral("商品采购统计 查找 supplier \"%1\"").arg(supplierText), periods,
             [&db, listPeriod, supplierText](const StatRange &r) {
                 GoodsPurchaseFilter f;
                 f.period = listPeriod(r);
                 f.supplierText = supplierText;
                 return shownRows(db, PurchaseStatistics::goodsLines(db, f));
             });

    addQuery(table, QStringLiteral("业务员采购统计 统计, 所有业务员"), periods, [&db, listPeriod](const StatRange &r) {
        SalesmanPurchaseFilter f;
        f.period = listPeriod(r);
        return shownRows(db, PurchaseStatistics::salesmanDocuments(db, f));
    });
    const QString salesman =
        db.scalar(QStringLiteral("SELECT ygmc FROM ygxx WHERE id = ?"), {c.shop.shop.staff}).toString();
    addQuery(table, QStringLiteral("业务员采购统计 统计, one salesman"), periods,
             [&db, listPeriod, salesman](const StatRange &r) {
                 SalesmanPurchaseFilter f;
                 f.period = listPeriod(r);
                 f.salesman = salesman;
                 return shownRows(db, PurchaseStatistics::salesmanDocuments(db, f));
             });
    addQuery(table, QStringLiteral("业务员采购统计 查找 supplier \"%1\"").arg(supplierText), periods,
             [&db, listPeriod, supplierText](const StatRange &r) {
                 SalesmanPurchaseFilter f;
                 f.period = listPeriod(r);
                 f.supplierText = supplierText;
                 return shownRows(db, PurchaseStatistics::salesmanDocuments(db, f));
             });
}

} // namespace lcjxc::bench

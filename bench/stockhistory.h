#pragma once

// A shop's history of saved stock documents for the benchmarks: transfers,
// loss and surplus reports, splits and bundles over the days before a last
// day, bulk-inserted on either backend straight into the document tables.

#include "benchshop.h"

#include <QDate>
#include <QList>

#include <algorithm>

namespace lcjxc::bench {

// Three years.
constexpr int HistoryDays = 1096;

// What the history writes into: the shop's goods count, its warehouses (at
// least two) and the handler of the documents.
struct StockHistoryShop
{
    int goods = 0;
    QList<int> warehouses;
    qint64 staff = 0;
};

// One kind of stock document in the history: its header and line tables
// with the columns written, and the SQL values of a header and of a line.
// In the values, {no} stands for the document's number, {day} for its date
// ("yyyy-MM-dd"), {d} for the document's index (from 1), {j} for the line's
// index (from 1) and {w} / {w2} for warehouse ids chosen by the index.
struct HistoryKind
{
    const char *prefix;
    const char *headerInsert;
    const char *headerValues;
    const char *lineInsert;
    const char *lineValues;
};

enum HistoryKindIndex { HistoryTransfer, HistoryLoss, HistorySurplus, HistorySplit, HistoryBundle, HistoryKindCount };

inline const HistoryKind HistoryKinds[HistoryKindCount] = {
    {"DB", "kcdbd (id, dcck, drck, dbrq, jbr, bz, czy)", "{no}, {w}, {w2}, {day}, {staff}, '历史调拨', 'admin'",
     "dbsp (dbid, spid, sl, czy)", "{no}, {goods}, {j} % 29 + 1, 'admin'"},
    // Every tenth loss or surplus report is the stock correction's, by the
    // system handler.
    {"BS", "bsd (id, ck, bsrq, jbr, bz, czy)",
     "{no}, {w}, {day}, CASE WHEN {d} % 10 = 0 THEN 4 ELSE {staff} END, '历史报损', 'admin'",
     "bssp (bsid, spid, sl, bz, czy, dj, zje)", "{no}, {goods}, {j} % 7 + 1, '破损', 'admin', 10, ({j} % 7 + 1) * 10"},
    {"BY", "byd (id, ck, byrq, jbr, bz, czy)",
     "{no}, {w}, {day}, CASE WHEN {d} % 10 = 0 THEN 4 ELSE {staff} END, '历史报溢', 'admin'",
     "bysp (byid, spid, sl, bz, czy, dj, zje)", "{no}, {goods}, {j} % 7 + 1, '多出', 'admin', 10, ({j} % 7 + 1) * 10"},
    // A split or bundle has one main goods and a few lines.
    {"CF", "cfd (id, ck, cfrq, spid, cbj, sl, jbr, czy, bz)",
     "{no}, {w}, {day}, {maingoods}, 50, {d} % 5 + 1, {staff}, 'admin', '历史拆分'",
     "cfsp (cfid, spid, dj, sl, zje, czy)", "{no}, {goods}, 10, {j} % 5 + 1, ({j} % 5 + 1) * 10, 'admin'"},
    {"KB", "kbd (id, ck, kbrq, spid, cbj, sl, jbr, czy, bz)",
     "{no}, {w}, {day}, {maingoods}, 50, {d} % 5 + 1, {staff}, 'admin', '历史捆绑'",
     "kbsp (kbid, spid, dj, sl, zje, czy)", "{no}, {goods}, 10, {j} % 5 + 1, ({j} % 5 + 1) * 10, 'admin'"},
};

// How many documents of each kind the history holds, and lines per document.
struct StockHistoryPlan
{
    int documents[HistoryKindCount] = {};
    int linesPerDocument[HistoryKindCount] = {};
    int days = HistoryDays;
};

// `lines` stock-document lines, a third in transfers, a third in loss and
// surplus reports and a third in splits and bundles (twenty lines to a
// transfer or report, five to a split or bundle).
inline StockHistoryPlan stockHistoryOfLines(int lines)
{
    const int share[HistoryKindCount] = {2, 1, 1, 1, 1};
    const int perDocument[HistoryKindCount] = {20, 20, 20, 5, 5};
    StockHistoryPlan plan;
    for (int k = 0; k < HistoryKindCount; ++k) {
        plan.linesPerDocument[k] = perDocument[k];
        plan.documents[k] = std::max(1, lines / 6 * share[k] / perDocument[k]);
    }
    return plan;
}

// The SQL of one kind's documents or lines over the series n(i); `document`
// is the SQL of the document's index. Document d is on day (d - 1) % days
// before the last, numbered as the system numbers them, with an operator
// code ("99") no save uses.
inline QString historyValues(const Database &db, const HistoryKind &kind, const QString &values, const QString &document,
                             const StockHistoryShop &shop, const QDate &lastDay, int days)
{
    const QString d = QLatin1Char('(') + document + QLatin1Char(')');
    const QString perDay = QString::number(days);
    const QString day = daysBefore(db, lastDay, QLatin1Char('(') + d + QLatin1String(" - 1) % ") + perDay);
    const QString number = QLatin1Char('\'') + QLatin1String(kind.prefix) + QLatin1String("' || substr(replace(") + day +
                           QLatin1String(", '-', ''), 3) || '99' || ") +
                           padded(db, QLatin1Char('(') + d + QLatin1String(" - 1) / ") + perDay + QLatin1String(" + 1"), 4);
    auto warehouse = [&d, &shop](int first) {
        const qsizetype count = shop.warehouses.size();
        QString w = QLatin1String("(CASE ") + d + QLatin1String(" % ") + QString::number(count);
        for (qsizetype k = 0; k + 1 < count; ++k)
            w += QLatin1String(" WHEN ") + QString::number(k) + QLatin1String(" THEN ") +
                 QString::number(shop.warehouses[(first + k) % count]);
        return w + QLatin1String(" ELSE ") + QString::number(shop.warehouses[(first + count - 1) % count]) +
               QLatin1String(" END)");
    };
    // Goods spread over the shop; the lines of one document differ.
    auto goods = [&db, &shop](int step) {
        return QLatin1String("'G' || ") +
               padded(db, QLatin1String("(n.i * ") + QString::number(step) + QLatin1String(") % ") +
                              QString::number(shop.goods) + QLatin1String(" + 1"),
                      6);
    };
    QString sql = values;
    sql.replace(QLatin1String("{no}"), number);
    sql.replace(QLatin1String("{day}"), day);
    sql.replace(QLatin1String("{d}"), d);
    sql.replace(QLatin1String("{j}"), QLatin1String("n.i"));
    sql.replace(QLatin1String("{w2}"), warehouse(1));
    sql.replace(QLatin1String("{w}"), warehouse(0));
    sql.replace(QLatin1String("{staff}"), QString::number(shop.staff));
    sql.replace(QLatin1String("{goods}"), goods(7919));
    sql.replace(QLatin1String("{maingoods}"), goods(104729));
    return sql;
}

// Writes the history of `plan` over the days up to `lastDay` straight into
// the tables, one transaction per kind. No journal, stock row or expense is
// written: the history is what the lists of stock documents read.
inline void loadStockHistory(Database &db, const StockHistoryShop &shop, const StockHistoryPlan &plan,
                             const QDate &lastDay)
{
    for (int k = 0; k < HistoryKindCount; ++k) {
        const HistoryKind &kind = HistoryKinds[k];
        const int documents = plan.documents[k];
        if (documents <= 0)
            continue;
        auto insert = [&](int count, const char *into, const char *values, const QString &document) {
            db.exec(series(db, count) + QLatin1String("INSERT INTO ") + QLatin1String(into) + QLatin1String(" SELECT ") +
                    historyValues(db, kind, QString::fromUtf8(values), document, shop, lastDay, plan.days) +
                    QLatin1String(" FROM n"));
        };
        Transaction tx(db);
        insert(documents, kind.headerInsert, kind.headerValues, QStringLiteral("n.i"));
        insert(documents * plan.linesPerDocument[k], kind.lineInsert, kind.lineValues,
               QLatin1String("(n.i - 1) / ") + QString::number(plan.linesPerDocument[k]) + QLatin1String(" + 1"));
        tx.commit();
    }
}

} // namespace lcjxc::bench

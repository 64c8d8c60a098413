#pragma once

// Small helpers shared by the stock engine tests: goods, warehouses and
// figures written straight into a fresh database.

#include "engine/db/database.h"
#include "engine/db/money.h"
#include "engine/documents/itemstaging.h"

#include <QSqlQuery>
#include <QString>

namespace lcjxc::test {

inline void addGoods(Database &db, const QString &id, Quantity total = {}, Money purchasePrice = {})
{
    db.exec(QStringLiteral("INSERT INTO spxx (id, spmc, dw, kc, jj) VALUES (?, ?, ?, ?, ?)"),
            {id, QStringLiteral("商品") + id, QStringLiteral("个"), total, purchasePrice});
}

inline int addWarehouse(Database &db, const QString &name)
{
    return int(db.insert(QStringLiteral("INSERT INTO ckxx (ckmc) VALUES (?)"), {name}));
}

inline Quantity goodsTotal(Database &db, const QString &id)
{
    return Money::fromVariant(db.scalar(QStringLiteral("SELECT kc FROM spxx WHERE id = ?"), {id}));
}

inline void setStockRow(Database &db, const QString &id, int warehouse, Quantity quantity, Money cost)
{
    db.exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj) VALUES (?, ?, ?, ?)"), {id, warehouse, quantity, cost});
}

inline int count(Database &db, const QString &table)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
}

// Picks goods with their quantities for a document of `kind` and confirms
// them under `number`, as a stock document's picker does; returns the new
// pending lines' ids.
inline QList<qint64> pickQuantities(Database &db, const QString &operatorName, DocumentKind kind, const QString &number,
                                    const QList<std::pair<QString, Quantity>> &lines)
{
    ItemStaging staging(db, operatorName, kind);
    for (const auto &[goods, quantity] : lines) {
        StagedItem item;
        item.goodsId = goods;
        item.quantity = quantity;
        staging.stage(item);
    }
    return staging.commitTo(number);
}

// Parses "1.5" into a quantity; test data only.
inline Money m(const char *text) { return Money::of(text); }

} // namespace lcjxc::test

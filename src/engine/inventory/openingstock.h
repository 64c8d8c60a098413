#pragma once

#include "engine/db/money.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace lcjxc {

class Database;

// One stock row of a warehouse as the opening stock window lists it.
struct OpeningStockRow
{
    qint64 id = 0;     // kc.id
    QString goodsId;   // spid
    QString goodsName; // spmc
    QString unit;      // dw
    QString model;     // ggxh
    QString colour;    // ys
    Quantity quantity; // sl
    Money cost;        // cbj
};

// Opening stock: the stock a shop holds when it starts with the system,
// entered per warehouse as stock rows with quantity and cost, keeping the
// goods totals and the month's stock statistics of the warehouse (`kcjs`,
// MonthlyStock) in step. No document, log or journal row is written.
// Failures (a quantity that is not a number, a row the warehouse already
// holds, any database error) throw EngineError "操作失败！" with nothing
// written.
class OpeningStock
{
public:
    explicit OpeningStock(Database &db) : m_db(db) {}

    // The openers offer opening stock only while no purchase receipt,
    // purchase return, sale, customer return or closed year exists.
    static bool isOffered(Database &db);

    QList<OpeningStockRow> rows(int warehouse) const;
    std::optional<OpeningStockRow> row(int warehouse, const QString &goodsId) const;

    // Inserts the warehouse's stock row of `goodsId` with the quantity as
    // typed (empty means 0) and the cost, and raises the goods total by it.
    // The warehouse's row of the month of `today` takes the row's quantity
    // and value.
    void add(const QString &goodsId, int warehouse, const QString &quantityText, Money cost,
             const QDate &today = QDate::currentDate());
    // Sets quantity and cost of the stock row `rowId` outright; the goods
    // total moves by the change of quantity only, the month's row by the
    // change of quantity and value.
    void modify(qint64 rowId, const QString &quantityText, Money cost, const QDate &today = QDate::currentDate());

    // The quantity as the dialog gives it: empty is 0; nothing when it is
    // not a number.
    static std::optional<Quantity> parseQuantity(const QString &text);

private:
    Database &m_db;
};

} // namespace lcjxc

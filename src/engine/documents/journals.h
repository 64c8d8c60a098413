#pragma once

#include "engine/db/money.h"
#include "engine/stock/stockrows.h"

#include <QDate>
#include <QString>

namespace lcjxc {

class Database;

// The four journals a saved document feeds, read by the statistics. Each is
// a small writer that a document save calls inside its own transaction.

// The kinds of document lines the line and movement journals record.
enum class JournalKind {
    Purchase,       // "cj", movement column cg
    PurchaseReturn, // "ct", movement column ct
    Sale,           // "xs", movement column xs
    CustomerReturn, // "xt", movement column xt
};

// Document line journal `tempxsph`: one row per saved document line. It keeps
// names, not ids. Rows of returns carry negative quantity and amount: the
// caller passes the signed values.
struct LineJournalEntry
{
    JournalKind kind = JournalKind::Purchase;
    QString number;        // djh
    QDate date;            // kdrq
    QString goodsId;       // spid
    QString goodsName;     // spmc
    QString pinyin;        // jm, the goods name's pinyin initials
    QString unit;          // dw
    QString model;         // ggxh
    QString colour;        // ys
    Money price;           // dj
    Quantity quantity;     // sl
    Money amount;          // zje
    Money profit;          // lr (sales kinds)
    QString handlerName;   // jbr
    QString operatorName;  // czy
    QString warehouseName; // ck
    QString partnerName;   // ywf
};

class LineJournal
{
public:
    explicit LineJournal(Database &db) : m_db(db) {}
    void append(const LineJournalEntry &entry);
    static QString kindCode(JournalKind kind); // "cj", "ct", "xs", "xt"

private:
    Database &m_db;
};

// Goods movement journal `tempspbd`: one row per saved line with the
// quantity in the column of its kind (deletions append reversing rows).
class MovementJournal
{
public:
    explicit MovementJournal(Database &db) : m_db(db) {}
    void append(const QString &goodsId, const QString &goodsName, JournalKind kind, Quantity quantity,
                const QString &operatorName, const QDate &date);
    static QString column(JournalKind kind); // "cg", "ct", "xs", "xt"

private:
    Database &m_db;
};

// What a document adds to the monthly and daily statistics.
struct BusinessFigures
{
    Quantity purchasedQuantity; // cgsl
    Money purchasedAmount;      // cgje
    Quantity soldQuantity;      // xssl
    Money salesAmount;          // xsje
    Money salesProfit;          // xslr
    Money salesCost;            // xscb
};

// Monthly stock statistics `kcjs`: one row per month and warehouse, holding
// the warehouse's stock quantity and value (Σsl, Σsl × cbj) and the month's
// figures. A document adds the change its lines made to the warehouse's
// stock rows and its figures to the row; the first document of the month
// creates the row from the warehouse's totals, which already hold its own
// change. The cost of a save thus does not grow with the number of goods.
// Every writer of stock rows records its change here (the documents, the
// lendings and their returns, the opening stock, the stock correction), so
// the month's row of a warehouse holds the sum of its stock rows.
// A change that would carry a sum of the row out of range throws
// MoneyOverflow (RunningSum) with the row unchanged.
class MonthlyStock
{
public:
    explicit MonthlyStock(Database &db) : m_db(db) {}
    // `date` is the document date; its month ("yyyy-MM") names the row.
    // `change` is what the document's lines changed in the warehouse's stock
    // rows (WarehouseStock::change summed over the rows it wrote).
    void record(const QDate &date, int warehouse, const WarehouseStock &change, const BusinessFigures &figures = {});
    static QString month(const QDate &date);

private:
    Database &m_db;
};

// Daily business summary `tempyyfx`: one row per day, created with the
// operator who first wrote it, accumulating the day's figures. Written as
// one upsert on rq; a change that would carry a figure out of range throws
// MoneyOverflow (RunningSum) with the row unchanged.
class DailySummary
{
public:
    explicit DailySummary(Database &db) : m_db(db) {}
    void record(const QDate &date, const QString &operatorName, const BusinessFigures &figures);
    // The login's "today has its row": creates the day's row with zero
    // figures when missing.
    void ensureDay(const QDate &date, const QString &operatorName);

private:
    Database &m_db;
};

} // namespace lcjxc

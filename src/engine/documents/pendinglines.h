#pragma once

#include "engine/db/money.h"
#include "engine/documents/documentkind.h"
#include "engine/documents/rowlocks.h"

#include <QList>
#include <QString>

namespace lcjxc {

class Database;

// One line of a document that is being entered: stored in the document's
// line table under the pending number before the header exists.
struct PendingLine
{
    qint64 id = 0;
    QString goodsId;   // spid
    Money price;       // dj (0 for kinds whose lines carry no price)
    Quantity quantity; // sl
    Money amount;      // the kind's amount column (zje, or zhje for sales)
    QString remark;    // bz of loss and surplus lines
    // The amount before the discount: zje of sale and customer return lines
    // (the statistics count it), the amount itself for other kinds.
    Money gross;
};

// A pending line with the goods it names, as a save reads them. The lines
// of transfers, loss and surplus reports, whose saves write no line journal
// and no price, carry only id, goods, quantity and purchase price; read with
// their stock rows on SQLite, the purchase price only where a row is missing
// (0 elsewhere), for it serves them only as the cost of a row created.
struct LineWithGoods
{
    PendingLine line;
    QString goodsName;   // spmc
    QString unit;        // dw
    QString model;       // ggxh
    QString colour;      // ys
    Money purchasePrice; // jj
    // The goods' stock over every warehouse that exists (Σ kc.sl), as it
    // stood when the lines were read; only when the read asked for it.
    Quantity stockEverywhere;
};

// The lines a save takes, their goods rows locked, and the stock rows of
// those goods in the warehouses the save moves, locked after them.
struct LockedLines
{
    QList<LineWithGoods> lines;
    // Keyed by goods id and warehouse; a goods without a row is missing.
    QMap<RowLocks::StockKey, StockRow> stock;
};

// The pending lines of one kind of document for one operator. The lines stay
// under the pending number until the document is saved (the header then
// makes them the saved lines, untouched) or discarded. Changes move the
// goods total with the kind's sign in the same transaction (joining the
// caller's) and apply only to lines still open: the lines of a saved
// document are never changed here.
//
// A document window keeps the ids of the lines it created or loaded and
// works on those alone: another window of the same operator may hold lines
// under the same number.
//
// Failures throw EngineError: "保存失败！" for change, "删除失败！" for remove
// and discard; nothing is changed then.
class PendingLines
{
public:
    PendingLines(Database &db, DocumentKind kind, QString operatorName);

    DocumentKind kind() const { return m_kind; }

    // This operator's open lines of `number`, in the order they were stored.
    QList<PendingLine> lines(const QString &number) const;
    // How many of the listed lines are still open under `number` for this
    // operator.
    int countListed(const QString &number, const QList<qint64> &lineIds) const;
    // For a save, inside its transaction: the listed lines still open under
    // `number`, with their goods, ordered by goods id and line id. The goods
    // rows are locked in that order (on PostgreSQL until the transaction
    // ends): the first of the save's row locks, before the stock rows
    // (documents/rowlocks.h), so that two saves meeting on the same goods
    // wait for each other instead of deadlocking. The goods are read under
    // the lock: their prices are the latest.
    QList<LineWithGoods> lockListed(const QString &number, const QList<qint64> &lineIds) const;
    // The same, with the stock rows of the lines' goods in `warehouses`
    // locked after the goods rows, in ascending goods id and warehouse (as
    // RowLocks::stock does). On SQLite, where the transaction holds the
    // database's write lock, lines, goods and stock rows come in one read.
    // With `stockEverywhere`, each line also carries its goods' stock over
    // every warehouse, read in the same statement.
    LockedLines lockListed(const QString &number, const QList<qint64> &lineIds, const QList<int> &warehouses,
                           bool stockEverywhere = false) const;
    int count(const QString &number) const;
    bool isEmpty(const QString &number) const { return count(number) == 0; }
    // The document total: the sum of the lines' amounts (0 without lines or
    // for kinds without amounts).
    Money total(const QString &number) const;
    // The sum of the lines' quantities.
    Quantity quantityTotal(const QString &number) const;

    // New price, quantity and amount (and remark) of the line `line.id`;
    // the goods total moves by the change of quantity.
    void change(const PendingLine &line);
    // Removes one line and gives its quantity back to the goods total.
    void remove(qint64 lineId);
    // Moves the listed lines that are still open under `oldNumber` for this
    // operator to `newNumber` (a date change, or a save that takes another
    // number); lines of other windows and of saved documents stay where they
    // are. The goods totals stay as they are. Joins the caller's transaction
    // and throws DbError when a statement fails. Returns how many moved.
    int rekey(const QList<qint64> &lineIds, const QString &oldNumber, const QString &newNumber);
    // Close question answered No: gives each listed line's quantity back to
    // its goods total and deletes the line, in one transaction, goods rows in
    // ascending goods id. Lines that are no longer open (saved by another
    // window meanwhile) are left alone.
    void discard(const QList<qint64> &lineIds);
    // Every open line of `number`, whoever made it, the same way. A failure
    // is rolled back and reported only by the result (false); the lines then
    // stay.
    bool discard(const QString &number) noexcept;

private:
    PendingLine read(qint64 lineId) const;
    QString selectLines(const QString &goodsColumns = {}) const;
    QString listedCondition(bool byLineId = false) const;
    QVariantList listedParams(const QString &number, const QList<qint64> &lineIds) const;
    void removeOpen(const QString &condition, const QVariantList &params);

    Database &m_db;
    DocumentKind m_kind;
    QString m_operator;
};

} // namespace lcjxc

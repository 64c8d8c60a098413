/*
 * Reads and changes a document's pending lines in the kind's line table. Each update or delete of
 * a line moves the goods total by the quantity times the kind's pick sign, in the same
 * transaction. selectLines gives one column layout for every kind (id, spid, price, quantity,
 * amount, remark, gross), using 0 or '' where a kind lacks a column, and lineFrom reads that
 * layout by position. lockListed is the save's read: it locks goods rows and reads or locks stock
 * rows differently on SQLite and PostgreSQL. change, remove and both discards run inside retrying
 * wrappers.
 */
#include "pendinglines.h"

#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/stock/goodstotals.h"
#include "engine/stock/stockfailure.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>

namespace lcjxc {

using namespace stock_detail;

namespace {

const DocumentKindInfo &infoOf(DocumentKind kind) { return DocumentKinds::info(kind); }

QString table(DocumentKind kind) { return QLatin1String(infoOf(kind).lineTable); }
QString numberColumn(DocumentKind kind) { return QLatin1String(infoOf(kind).numberColumn); }

// Transfer, loss and surplus lines have no dj column, so reads put 0 in its place.
bool hasPrice(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::Transfer:
    case DocumentKind::Loss:
    case DocumentKind::Surplus:
        return false;
    default:
        return true;
    }
}

bool hasRemark(DocumentKind kind) { return kind == DocumentKind::Loss || kind == DocumentKind::Surplus; }

// Positions follow selectLines: 0 id, 1 spid, 2 price, 3 quantity, 4 amount, 5 remark, 6 gross.
PendingLine lineFrom(const QSqlQuery &q)
{
    PendingLine line;
    line.id = q.value(0).toLongLong();
    line.goodsId = q.value(1).toString();
    line.price = Money::fromVariant(q.value(2));
    line.quantity = Money::fromVariant(q.value(3));
    line.amount = Money::fromVariant(q.value(4));
    line.remark = q.value(5).toString();
    line.gross = Money::fromVariant(q.value(6));
    return line;
}

} // namespace

PendingLines::PendingLines(Database &db, DocumentKind kind, QString operatorName)
    : m_db(db), m_kind(kind), m_operator(std::move(operatorName))
{
}

QString PendingLines::selectLines(const QString &goodsColumns) const
{
    const char *amount = infoOf(m_kind).amountColumn;
    // A kind without an amount column reads 0, so both its amount and its gross are zero.
    const QString amountColumn = amount ? QStringLiteral("l.") + QLatin1String(amount) : QStringLiteral("0");
    // For sale and customer return the gross is zje; for other kinds the amount column serves as
    // the gross too.
    const bool discounted = m_kind == DocumentKind::Sale || m_kind == DocumentKind::CustomerReturn;
    // The statement ends with the open-line condition, so callers append further conditions with "
    // AND ".
    return QStringLiteral("SELECT l.id, l.spid, %1, l.sl, %2, %3, %4%5 FROM %6 l%7 WHERE %8")
        .arg(hasPrice(m_kind) ? QStringLiteral("l.dj") : QStringLiteral("0"), amountColumn,
             hasRemark(m_kind) ? QStringLiteral("l.bz") : QStringLiteral("''"),
             discounted ? QStringLiteral("l.zje") : amountColumn,
             goodsColumns.isEmpty() ? QString() : QStringLiteral(", ") + goodsColumns, table(m_kind),
             goodsColumns.isEmpty() ? QString() : QStringLiteral(" JOIN spxx s ON s.id = l.spid"),
             DocumentKinds::openLineCondition(m_kind));
}

// Four placeholders in order: number, operator, the id list bound as one value by inList, and the
// open-number condition. listedParams fills that last one with the number again.
QString PendingLines::listedCondition(bool byLineId) const
{
    // SQLite would look the lines up through the number's index and then
    // each line's row; "+" keeps the number out of the index choice, so that
    // each listed line is found by its id alone.
    return QStringLiteral("%1l.%2 = ? AND l.czy = ? AND %3 AND %4")
        .arg(byLineId && !m_db.isPostgres() ? QStringLiteral("+") : QString(), numberColumn(m_kind),
             m_db.inList(QStringLiteral("l.id")), DocumentKinds::openNumberCondition(m_kind));
}

QVariantList PendingLines::listedParams(const QString &number, const QList<qint64> &lineIds) const
{
    // The number is trimmed once and bound in both the number place and the open-number place.
    const QString n = number.trimmed();
    return {n, m_operator, m_db.listValue(lineIds), n};
}

QList<PendingLine> PendingLines::lines(const QString &number) const
{
    // Only this operator's open lines under the trimmed number, in ascending line id.
    QSqlQuery q = m_db.exec(selectLines() + QStringLiteral(" AND l.%1 = ? AND l.czy = ? ORDER BY l.id").arg(numberColumn(m_kind)),
                            {number.trimmed(), m_operator});
    QList<PendingLine> out;
    while (q.next())
        out << lineFrom(q);
    return out;
}

int PendingLines::countListed(const QString &number, const QList<qint64> &lineIds) const
{
    // An empty list gives 0 without a query.
    if (lineIds.isEmpty())
        return 0;
    return m_db.scalar(QStringLiteral("SELECT count(*) FROM %1 l WHERE ").arg(table(m_kind)) + listedCondition(),
                       listedParams(number, lineIds))
        .toInt();
}

QList<LineWithGoods> PendingLines::lockListed(const QString &number, const QList<qint64> &lineIds) const
{
    // No warehouses and no stock-everywhere read: only the lines, with their goods locked.
    return lockListed(number, lineIds, {}).lines;
}

LockedLines PendingLines::lockListed(const QString &number, const QList<qint64> &lineIds, const QList<int> &warehouses,
                                     bool stockEverywhere) const
{
    LockedLines out;
    // An empty list gives no lines and no stock rows, without running any statement.
    if (lineIds.isEmpty())
        return out;
    // Transfers, loss and surplus reports use nothing of a line but its
    // goods and quantity, and of the goods the purchase price.
    const bool lean = !hasPrice(m_kind);
    // SQLite has no row locks (the transaction holds the database's write
    // lock): the stock rows join the read. PostgreSQL locks the goods rows
    // as the sort gives them, in ascending goods id, and the stock rows
    // after them.
    const bool joined = !m_db.isPostgres();
    // A lean read on SQLite takes the goods' purchase price only for a goods
    // without a row in one of the warehouses, where it is the cost of the
    // row the save creates; the goods' row is not read otherwise. A goods
    // with a stock row exists: goods that have stock rows or pending lines
    // are never deleted. Without its goods the price reads as NULL, and the
    // line is not read, as the join leaves it out in the other reads.
    const bool priceWhereMissing = joined && lean && !warehouses.isEmpty();
    QString purchasePrice = QStringLiteral("s.jj");
    // Join alias k<i> is NULL where the goods has no stock row in warehouse i. Any such NULL makes
    // the CASE fetch the goods' jj; otherwise the price is 0. Example with two warehouses: "k0.id
    // IS NULL OR k1.id IS NULL".
    if (priceWhereMissing) {
        QStringList missing;
        for (qsizetype i = 0; i < warehouses.size(); ++i)
            missing << QStringLiteral("k%1.id IS NULL").arg(i);
        purchasePrice = QStringLiteral("CASE WHEN %1 THEN (SELECT s.jj FROM spxx s WHERE s.id = l.spid) ELSE 0 END")
                            .arg(missing.join(QStringLiteral(" OR ")));
    }
    // Columns 0–3 are id, spid, quantity and purchase price. Non-lean reads add price, amount,
    // gross and four goods texts at 4–10.
    QString columns = QStringLiteral("l.id, l.spid, l.sl, ") + purchasePrice;
    if (!lean) {
        const char *amount = infoOf(m_kind).amountColumn;
        const QString amountColumn = amount ? QStringLiteral("l.") + QLatin1String(amount) : QStringLiteral("0");
        const bool discounted = m_kind == DocumentKind::Sale || m_kind == DocumentKind::CustomerReturn;
        // (Only loss and surplus lines carry a remark.)
        columns += QStringLiteral(", l.dj, %1, %2, s.spmc, s.dw, s.ggxh, s.ys")
                       .arg(amountColumn, discounted ? QStringLiteral("l.zje") : amountColumn);
    }
    // stockAt is where the per-warehouse columns begin: 4 for lean reads and 11 otherwise, plus
    // one when the stock-everywhere subquery comes first. Example: a sale on SQLite with
    // stockEverywhere and two warehouses puts the total at 11, warehouse 0 at 12–15 and warehouse
    // 1 at 16–19.
    int stockAt = lean ? 4 : 11;
    const int everywhereAt = stockAt;
    if (stockEverywhere && joined) {
        // The stock rows of warehouses that no longer exist do not count.
        columns += QStringLiteral(", (SELECT COALESCE(sum(t.sl), 0) FROM kc t "
                                  "WHERE t.spid = l.spid AND t.ck IN (SELECT c.id FROM ckxx c))");
        ++stockAt;
    }
    QString joins;
    QVariantList params;
    if (joined) {
        for (qsizetype i = 0; i < warehouses.size(); ++i) {
            columns += QStringLiteral(", k%1.id, k%1.sl, k%1.cbj, k%1.xssl").arg(i);
            // Each warehouse adds a LEFT JOIN whose warehouse id is a placeholder ahead of WHERE.
            // Its parameter must therefore precede the listed-line parameters.
            joins += QStringLiteral(" LEFT JOIN kc k%1 ON k%1.spid = l.spid AND k%1.ck = ?").arg(i);
            params << warehouses[i];
        }
    }
    params += listedParams(number, lineIds);
    // Without priceWhereMissing the goods are inner-joined, so a line whose goods row is missing
    // is not returned. On PostgreSQL, ORDER BY with FOR UPDATE OF s locks the goods rows in
    // ascending goods id.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT %1 FROM %2 l%3%4 WHERE ")
                                    .arg(columns, table(m_kind),
                                         priceWhereMissing ? QString() : QStringLiteral(" JOIN spxx s ON s.id = l.spid"), joins)
                                + listedCondition(true)
                                + (joined ? QString() : QStringLiteral(" ORDER BY s.id, l.id FOR UPDATE OF s")),
                            params);
    QStringList goodsIds;
    out.lines.reserve(lineIds.size());
    while (q.next()) {
        // A NULL price means a warehouse row was missing and the goods row is gone. The line is
        // skipped, as the inner join of the other reads would skip it.
        if (priceWhereMissing && q.isNull(3))
            continue;
        LineWithGoods l;
        l.line.id = q.value(0).toLongLong();
        l.line.goodsId = q.value(1).toString();
        l.line.quantity = Money::fromVariant(q.value(2));
        l.purchasePrice = Money::fromVariant(q.value(3));
        if (!lean) {
            l.line.price = Money::fromVariant(q.value(4));
            l.line.amount = Money::fromVariant(q.value(5));
            l.line.gross = Money::fromVariant(q.value(6));
            l.goodsName = q.value(7).toString();
            l.unit = q.value(8).toString();
            l.model = q.value(9).toString();
            l.colour = q.value(10).toString();
        }
        if (stockEverywhere && joined)
            l.stockEverywhere = Money::fromVariant(q.value(everywhereAt));
        if (joined) {
            for (qsizetype i = 0; i < warehouses.size(); ++i) {
                // Each warehouse takes four columns: row id, quantity, cost and sold. A NULL id
                // means no row, so that goods stays out of the map for that warehouse.
                const int at = stockAt + 4 * int(i);
                if (q.isNull(at))
                    continue;
                StockRow row;
                row.id = q.value(at).toLongLong();
                row.goodsId = l.line.goodsId;
                row.warehouse = warehouses[i];
                row.quantity = Money::fromVariant(q.value(at + 1));
                row.cost = Money::fromVariant(q.value(at + 2));
                row.sold = Money::fromVariant(q.value(at + 3));
                // Several lines of the same goods insert the same key again, with the same values.
                out.stock.insert({row.goodsId, row.warehouse}, row);
            }
        } else {
            goodsIds << l.line.goodsId;
        }
        out.lines << l;
    }
    if (joined) {
        // Sorted here rather than by a sorter in the statement.
        std::sort(out.lines.begin(), out.lines.end(), [](const LineWithGoods &a, const LineWithGoods &b) {
            // Gives the same order as PostgreSQL's ORDER BY s.id, l.id, since s.id equals l.spid.
            return a.line.goodsId != b.line.goodsId ? a.line.goodsId < b.line.goodsId : a.line.id < b.line.id;
        });
    } else {
        // The stock rows are taken only after the goods rows are locked by the read above.
        if (!warehouses.isEmpty())
            out.stock = RowLocks::stock(m_db, goodsIds, warehouses);
        // Read once the goods rows are locked, so that a save of the same
        // goods that committed meanwhile is seen.
        if (stockEverywhere && !goodsIds.isEmpty()) {
            QSqlQuery t = m_db.exec(QStringLiteral("SELECT t.spid, COALESCE(sum(t.sl), 0) FROM kc t WHERE %1 "
                                                   "AND t.ck IN (SELECT c.id FROM ckxx c) GROUP BY t.spid")
                                        .arg(m_db.inList(QStringLiteral("t.spid"), true)),
                                    {m_db.listValue(goodsIds)});
            QHash<QString, Quantity> totals;
            while (t.next())
                totals.insert(t.value(0).toString(), Money::fromVariant(t.value(1)));
            // A goods with no stock row in any existing warehouse is absent from the totals, so
            // the line gets a default Quantity.
            for (LineWithGoods &l : out.lines)
                l.stockEverywhere = totals.value(l.line.goodsId);
        }
    }
    return out;
}

int PendingLines::count(const QString &number) const
{
    return m_db.scalar(QStringLiteral("SELECT count(*) FROM %1 l WHERE %2 AND l.%3 = ? AND l.czy = ?")
                           .arg(table(m_kind), DocumentKinds::openLineCondition(m_kind), numberColumn(m_kind)),
                       {number.trimmed(), m_operator}).toInt();
}

Money PendingLines::total(const QString &number) const
{
    const char *amount = infoOf(m_kind).amountColumn;
    // A kind without an amount column totals to a default Money without a query.
    if (!amount)
        return {};
    // COALESCE makes a number without open lines sum to 0 rather than NULL.
    return Money::fromVariant(m_db.scalar(QStringLiteral("SELECT COALESCE(sum(l.%1), 0) FROM %2 l WHERE %3 AND l.%4 = ? AND l.czy = ?")
                                              .arg(QLatin1String(amount), table(m_kind),
                                                   DocumentKinds::openLineCondition(m_kind), numberColumn(m_kind)),
                                          {number.trimmed(), m_operator}));
}

Quantity PendingLines::quantityTotal(const QString &number) const
{
    return Money::fromVariant(m_db.scalar(QStringLiteral("SELECT COALESCE(sum(l.sl), 0) FROM %1 l WHERE %2 AND l.%3 = ? AND l.czy = ?")
                                              .arg(table(m_kind), DocumentKinds::openLineCondition(m_kind), numberColumn(m_kind)),
                                          {number.trimmed(), m_operator}));
}

PendingLine PendingLines::read(qint64 lineId) const
{
    // Restricted to this operator's open lines, so a saved line, another operator's line or a
    // deleted line throws.
    QSqlQuery q = m_db.exec(selectLines() + QStringLiteral(" AND l.id = ? AND l.czy = ?"), {lineId, m_operator});
    if (!q.next())
        throw EngineError(QStringLiteral("pending line not found"), QString::number(lineId));
    return lineFrom(q);
}

void PendingLines::change(const PendingLine &line)
{
    // A failure, including a line that is no longer open, ends as the save-failure error of the
    // retry wrapper.
    retryingFailWith(m_db, saveFailed(), [&] {
        Transaction tx(m_db);
        // The stored line is read inside the transaction, giving the quantity the goods total
        // moves from.
        const PendingLine old = read(line.id);
        switch (m_kind) {
        case DocumentKind::Sale:
        case DocumentKind::CustomerReturn:
            // Both zhje and zje take the new amount.
            m_db.exec(QStringLiteral("UPDATE %1 SET dj = ?, sl = ?, zhje = ?, zje = ? WHERE id = ?").arg(table(m_kind)),
                      {line.price, line.quantity, line.amount, line.amount, line.id});
            break;
        case DocumentKind::Lending:
            // Lending and transfer lines change only their quantity; the price and amount passed
            // in are not written.
            m_db.exec(QStringLiteral("UPDATE jhgl SET sl = ? WHERE id = ?"), {line.quantity, line.id});
            break;
        case DocumentKind::Transfer:
            m_db.exec(QStringLiteral("UPDATE dbsp SET sl = ? WHERE id = ?"), {line.quantity, line.id});
            break;
        case DocumentKind::Loss:
        case DocumentKind::Surplus:
            m_db.exec(QStringLiteral("UPDATE %1 SET sl = ?, bz = ? WHERE id = ?").arg(table(m_kind)),
                      {line.quantity, line.remark, line.id});
            break;
        default:
            m_db.exec(QStringLiteral("UPDATE %1 SET dj = ?, sl = ?, zje = ? WHERE id = ?").arg(table(m_kind)),
                      {line.price, line.quantity, line.amount, line.id});
            break;
        }
        // The goods total moves by the change times the kind's sign. Example: quantity 5 to 8 with
        // sign s moves it by 3·s, and 8 to 5 moves it by −3·s. The goods comes from the stored
        // line, since no update changes spid.
        GoodsTotals::move(m_db, old.goodsId, (line.quantity - old.quantity) * DocumentKinds::pickSign(m_kind));
        tx.commit();
    });
}

void PendingLines::remove(qint64 lineId)
{
    retryingFailWith(m_db, deleteFailed(), [&] {
        Transaction tx(m_db);
        const PendingLine old = read(lineId);
        // The whole stored quantity is given back: with sign s and quantity 4, the total moves by
        // −4·s, before the row is deleted in the same transaction.
        GoodsTotals::move(m_db, old.goodsId, -(old.quantity * DocumentKinds::pickSign(m_kind)));
        m_db.exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(table(m_kind)), {lineId});
        tx.commit();
    });
}

int PendingLines::rekey(const QList<qint64> &lineIds, const QString &oldNumber, const QString &newNumber)
{
    const QString from = oldNumber.trimmed();
    const QString to = newNumber.trimmed();
    // The same number after trimming, or no ids: nothing to move, and no statement runs.
    if (from == to || lineIds.isEmpty())
        return 0;
    // The subquery limits the update to listed lines that are still open, and the outer conditions
    // restrict it to the old number and this operator. Parameters in order: new number, old
    // number, operator, id list.
    return m_db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ? AND czy = ? AND id IN "
                                    "(SELECT l.id FROM %1 l WHERE %3 AND %4)")
                         .arg(table(m_kind), numberColumn(m_kind), m_db.inList(QStringLiteral("l.id")),
                              DocumentKinds::openLineCondition(m_kind)),
                     {to, from, m_operator, m_db.listValue(lineIds)})
        .numRowsAffected();
}

void PendingLines::removeOpen(const QString &condition, const QVariantList &params)
{
    Transaction tx(m_db);
    // Goods rows in ascending goods id, as every save locks them.
    QSqlQuery q = m_db.exec(selectLines() + QStringLiteral(" AND ") + condition + QStringLiteral(" ORDER BY l.spid, l.id"),
                            params);
    // Every matching line is read before any is changed, so the moves and deletes run once the
    // select has finished.
    QList<PendingLine> open;
    while (q.next())
        open << lineFrom(q);
    for (const PendingLine &line : open) {
        // A goods with several lines has its total moved once per line.
        GoodsTotals::move(m_db, line.goodsId, -(line.quantity * DocumentKinds::pickSign(m_kind)));
        m_db.exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(table(m_kind)), {line.id});
    }
    tx.commit();
}

void PendingLines::discard(const QList<qint64> &lineIds)
{
    // An empty list returns without opening a transaction.
    if (lineIds.isEmpty())
        return;
    // The operator comes first, then one parameter per id, matching the condition's placeholders.
    QVariantList params{m_operator};
    for (qint64 id : lineIds)
        params << id;
    retryingFailWith(m_db, deleteFailed(), [&] {
        removeOpen(QStringLiteral("l.czy = ? AND l.id IN (%1)").arg(Database::marks(lineIds.size())), params);
    });
}

bool PendingLines::discard(const QString &number) noexcept
{
    try {
        retryingTransient(m_db, [&] {
            // No operator filter: every operator's open lines under the number are removed.
            removeOpen(QStringLiteral("l.%1 = ?").arg(numberColumn(m_kind)), {number.trimmed()});
        });
        return true;
    } catch (...) {
        // Any exception, including the retry's last failure, becomes false. removeOpen's
        // transaction was not committed then, so the lines stay.
        return false;
    }
}

} // namespace lcjxc

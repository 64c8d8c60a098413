/*
 * Reads and writes the lending ledger jhgl: lending lines (`jh` 'j'), settlement rows (`jh` 'h',
 * negative `sl`) and pending lines (empty `jh`). The write methods join the caller's transaction.
 * They read a line under lockLine, lock its stock row through RowLocks, change it through
 * StockRows and record the change in MonthlyStock, then insert the settlement row and lower the
 * line. completeLending turns pending lines into lending lines. recordReturn and recordConversion
 * settle a line, undoConversion reverses a conversion, and takenSql builds the SQL that attributes
 * settlement rows back to lines.
 */
#include "lendingledger.h"

#include "engine/db/database.h"
#include "engine/documents/documentsave.h"
#include "engine/documents/journals.h"
#include "engine/documents/pendinglines.h"
#include "engine/documents/rowlocks.h"
#include "engine/stock/goodstotals.h"
#include "engine/stock/stockrows.h"

#include <QSqlQuery>
#include <QStringList>

namespace lcjxc {

namespace {

// lineFrom reads these columns by position, so any change to this list must be mirrored there.
const QString LineColumns = QStringLiteral("SELECT id, khid, rq, jhid, spid, sl, ckid, jbr, czy, bz FROM jhgl ");

LendingLine lineFrom(const QSqlQuery &q)
{
    LendingLine line;
    line.id = q.value(0).toLongLong();
    line.customer = q.value(1).toLongLong();
    // Every text column except the remark is trimmed before use.
    line.date = q.value(2).toString().trimmed();
    line.number = q.value(3).toString().trimmed();
    line.goodsId = q.value(4).toString().trimmed();
    line.outstanding = Money::fromVariant(q.value(5));
    line.warehouse = q.value(6).toInt();
    line.handler = q.value(7).toInt();
    line.operatorName = q.value(8).toString().trimmed();
    line.remark = q.value(9).toString();
    return line;
}

QString saveFailed() { return QStringLiteral("保存失败！"); }

// The stock row of `key` as locked (or as an earlier line left it), or
// nothing when the goods has no row in the warehouse.
std::optional<StockRow> rowOf(const QMap<RowLocks::StockKey, StockRow> &rows, const RowLocks::StockKey &key)
{
    const auto found = rows.constFind(key);
    return found == rows.constEnd() ? std::nullopt : std::optional<StockRow>(*found);
}

} // namespace

LendingLedger::LendingLedger(Database &db) : m_db(db) {}

// Unlike lockLine, this takes no lock. It answers nullopt for an id that is missing or is not a
// lending line.
std::optional<LendingLine> LendingLedger::line(qint64 id) const
{
    QSqlQuery q = m_db.exec(LineColumns + QStringLiteral("WHERE id = ? AND jh = 'j'"), {id});
    if (!q.next())
        return std::nullopt;
    return lineFrom(q);
}

// Returns an SQL expression: the line's `sl` plus the settled quantity of every settlement row
// attributed to it. Settlement rows store a negative `sl`, so `-SUM` adds back what they took; for
// example, a line at 2 with returns of −3 and −1 gives 6.
QString LendingLedger::takenSql(const QString &line)
{
    // s: a settlement row; f: the lending line it settles.
    const QString sameGoods =
        QStringLiteral("f.jh = 'j' AND f.khid = s.khid AND f.spid = s.spid AND f.ckid = s.ckid");
    // The pattern is spliced in as SQL text, not bound. Return rows fail this test, so they fall
    // through to the date rule below.
    const QString converted = QStringLiteral("s.bz LIKE %1 AND f.jhid IN (SELECT x.bid FROM lsxsd x JOIN lsxssp xl "
                                             "ON xl.xsid = x.id WHERE x.kh = s.khid AND x.ck = s.ckid "
                                             "AND x.xsrq = s.rq AND xl.spid = s.spid)")
                                  .arg(conversionRemarkPattern());
    // Each settlement row is attributed to one line, chosen by the first of three rules that
    // yields an id. For a conversion, it is the smallest line whose number a same-day sale of that
    // customer, warehouse and goods names in `bid`. Otherwise it is the smallest line lent on or
    // before the row's date, and failing that, the smallest line of that goods at all.
    const QString settledLine = QStringLiteral("COALESCE((SELECT MIN(f.id) FROM jhgl f WHERE %1 AND %2), "
                                               "(SELECT MIN(f.id) FROM jhgl f WHERE %1 AND f.rq <= s.rq), "
                                               "(SELECT MIN(f.id) FROM jhgl f WHERE %1))")
                                    .arg(sameGoods, converted);
    return QStringLiteral("(%1.sl + COALESCE((SELECT -SUM(s.sl) FROM jhgl s WHERE s.jh = 'h' AND s.khid = %1.khid "
                          "AND s.spid = %1.spid AND s.ckid = %1.ckid AND %2 = %1.id), 0))")
        .arg(line, settledLine);
}

// Sums over every warehouse. Settled lines add 0, and a customer with no lines of the goods gives
// 0.
Quantity LendingLedger::stillOut(qint64 customer, const QString &goodsId) const
{
    return Money::fromVariant(
        m_db.scalar(QStringLiteral("SELECT COALESCE(sum(sl), 0) FROM jhgl WHERE jh = 'j' AND khid = ? AND spid = ?"),
                    {customer, goodsId.trimmed()}));
}

LendingLine LendingLedger::lockLine(qint64 id) const
{
    // FOR UPDATE is added only on Postgres; on other databases this read takes no row lock of its
    // own.
    QSqlQuery q = m_db.exec(LineColumns + QStringLiteral("WHERE id = ? AND jh = 'j'")
                                + (m_db.isPostgres() ? QStringLiteral(" FOR UPDATE") : QString()),
                            {id});
    if (!q.next())
        throw EngineError(saveFailed(), QStringLiteral("lending line %1 does not exist").arg(id));
    return lineFrom(q);
}

QList<LendingLine> LendingLedger::completeLending(const QString &number, const QDate &date,
                                                  const QList<qint64> &lineIds, const LendingParty &party,
                                                  const QString &operatorName)
{
    const QString trimmed = number.trimmed();
    // The goods rows locked in ascending goods id: the order every save keeps.
    const QList<LineWithGoods> pending =
        PendingLines(m_db, DocumentKind::Lending, operatorName).lockListed(trimmed, lineIds);
    // An empty id list is refused too. For example, 3 listed ids with 2 still pending is refused
    // with "2 of 3".
    if (pending.isEmpty() || pending.size() != lineIds.size())
        throw LinesTakenError(QStringLiteral("lending %1: %2 of %3 listed lines pending")
                                  .arg(trimmed)
                                  .arg(pending.size())
                                  .arg(lineIds.size()));
    completeLending(trimmed, date, pending, party);
    QList<LendingLine> saved;
    // Each saved line is read back under the lock, so the caller gets it as written.
    for (const LineWithGoods &l : pending)
        saved.append(lockLine(l.line.id));
    return saved;
}

void LendingLedger::completeLending(const QString &number, const QDate &date, const QList<LineWithGoods> &locked,
                                    const LendingParty &party)
{
    // The stock rows after the goods rows, in ascending goods id: the lines
    // come in that order, and a second line of a goods meets the row as the
    // first left it.
    QStringList goodsIds;
    for (const LineWithGoods &l : locked)
        goodsIds << l.line.goodsId;
    // The stock rows of every listed goods in the party's warehouse are locked together before any
    // is changed.
    QMap<RowLocks::StockKey, StockRow> rows = RowLocks::stock(m_db, goodsIds, {party.warehouse});
    StockRows stock(m_db);
    WarehouseStock change;
    for (const LineWithGoods &l : locked) {
        const RowLocks::StockKey key{l.line.goodsId, party.warehouse};
        const std::optional<StockRow> before = rowOf(rows, key);
        // `rows` is updated below after each line, so a second line of the same goods starts from
        // where the first left the row. For example, a stock of 10 with lines of 3 and 2 goes to
        // 7, then to 5. A goods without a row starts one at −q.
        const StockRow after = stock.add(before, l.line.goodsId, party.warehouse, -l.line.quantity, Quantity(), Money());
        // The changes are summed and recorded in MonthlyStock once, after the loop.
        change += WarehouseStock::change(before, after);
        rows.insert(key, after);
        // The WHERE repeats the pending condition (same number, empty `jh`), so a line no longer
        // pending is left untouched.
        m_db.exec(QStringLiteral("UPDATE jhgl SET khid = ?, ckid = ?, jbr = ?, bz = ?, jh = 'j' "
                                 "WHERE id = ? AND jhid = ? AND COALESCE(jh, '') = ''"),
                  {party.customer, party.warehouse, party.handler, party.remark, l.line.id, number});
    }
    MonthlyStock(m_db).record(date, party.warehouse, change);
}

void LendingLedger::insertSettlement(const LendingSettlement &s, const LendingLine &line, Quantity quantity,
                                     Money price, const QString &remark)
{
    // The settled quantity is stored negated and the date as yyyy-MM-dd text. Returns pass a price
    // of 0, which settlements() later shows as NULL.
    m_db.exec(QStringLiteral("INSERT INTO jhgl (jhid, spid, sl, czy, rq, jh, khid, ckid, jbr, bz, dj) "
                             "VALUES (?, ?, ?, ?, ?, 'h', ?, ?, ?, ?, ?)"),
              {s.number.trimmed(), line.goodsId, -quantity, s.operatorName, s.date.toString(QStringLiteral("yyyy-MM-dd")),
               line.customer, line.warehouse, s.handler, remark, price});
}

void LendingLedger::lower(const LendingLine &line, Quantity quantity)
{
    // Rounding to four decimals makes a fully lowered line exactly 0, for example 1.1 − 1.1.
    m_db.exec(QStringLiteral("UPDATE jhgl SET sl = round(sl - ?, 4) WHERE id = ?"), {quantity, line.id});
}

LendingLine LendingLedger::recordReturn(const LendingSettlement &s, Quantity quantity)
{
    // Zero and negative quantities are refused before anything is locked.
    if (quantity.isZero() || quantity.isNegative())
        throw EngineError(QStringLiteral("数量不能为0！"), QStringLiteral("return quantity %1").arg(quantity.toString()));
    // Read under the lock: a return saved meanwhile elsewhere has lowered it.
    LendingLine line = lockLine(s.lineId);
    if (quantity > line.outstanding)
        throw EngineError(QStringLiteral("还货数量不能大于借货数量！"),
                          QStringLiteral("line %1 holds %2").arg(line.id).arg(line.outstanding.toString()));
    // The goods total and the stock row both rise by the returned quantity. The row, made with q
    // and cost 0 when missing, feeds the monthly statistics of the settlement's date.
    GoodsTotals::move(m_db, line.goodsId, quantity);
    const std::optional<StockRow> before =
        rowOf(RowLocks::stock(m_db, {line.goodsId}, {line.warehouse}), {line.goodsId, line.warehouse});
    const StockRow after = StockRows(m_db).add(before, line.goodsId, line.warehouse, quantity, Quantity(), Money());
    MonthlyStock(m_db).record(s.date, line.warehouse, WarehouseStock::change(before, after));
    insertSettlement(s, line, quantity, Money(), s.remark);
    lower(line, quantity);
    // The local copy is lowered to match the row, so the caller sees the line as it now stands.
    line.outstanding -= quantity;
    return line;
}

LendingLine LendingLedger::recordConversion(const LendingSettlement &s, Money price, Quantity quantity)
{
    const LendingLine line = lockLine(s.lineId);
    // Exact equality with the shown quantity catches a line that was lowered or settled elsewhere
    // since the window read it.
    if (line.outstanding.isZero() || line.outstanding.isNegative() || line.outstanding != quantity)
        throw EngineError(saveFailed(), QStringLiteral("lending line %1 holds %2, not %3")
                                            .arg(line.id)
                                            .arg(line.outstanding.toString(4), quantity.toString(4)));
    insertSettlement(s, line, quantity, price, s.remark + conversionRemark());
    lower(line, quantity);
    return line;
}

void LendingLedger::undoConversion(const ConvertedSale &sale)
{
    const QString lock = m_db.isPostgres() ? QStringLiteral(" FOR UPDATE") : QString();
    // The settled line must share the lending number, goods, customer and warehouse and sit at
    // exactly 0; the smallest id wins.
    const QVariant line = m_db.scalar(QStringLiteral("SELECT id FROM jhgl WHERE jh = 'j' AND jhid = ? AND spid = ? AND khid = ? "
                                                     "AND ckid = ? AND sl = 0 ORDER BY id LIMIT 1")
                                          + lock,
                                      {sale.lendingNumber, sale.goodsId, sale.customer, sale.warehouse});
    // The conversion row is matched on quantity and price to four decimals and on a remark ending
    // with the conversion suffix.
    const QVariant row = m_db.scalar(
        QStringLiteral("SELECT id FROM jhgl WHERE jh = 'h' AND spid = ? AND khid = ? AND ckid = ? AND rq = ? "
                       "AND round(sl + ?, 4) = 0 AND round(dj - ?, 4) = 0 AND bz LIKE ? ORDER BY id LIMIT 1")
            + lock,
        {sale.goodsId, sale.customer, sale.warehouse, sale.date, sale.quantity, sale.price,
         QStringLiteral("%") + conversionRemark()});
    // Both rows are found before either is changed, so a refusal leaves the ledger as it was.
    if (!line.isValid() || line.isNull() || !row.isValid() || row.isNull())
        throw EngineError(ConvertedSaleKept, QStringLiteral("the lending line or conversion row of %1 is gone")
                                                 .arg(sale.lendingNumber));
    // The conversion row is deleted and the line gets its quantity back, which undoes
    // recordConversion's two writes.
    m_db.exec(QStringLiteral("DELETE FROM jhgl WHERE id = ?"), {row});
    m_db.exec(QStringLiteral("UPDATE jhgl SET sl = round(sl + ?, 4) WHERE id = ?"), {sale.quantity, line});
}

} // namespace lcjxc

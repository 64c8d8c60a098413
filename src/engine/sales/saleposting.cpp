/*
 * Books a sale's or a customer return's effects beyond its header inside the caller's transaction,
 * one object per document. postLines moves the stock rows and writes the line and movement
 * journals. Meanwhile it sums quantity, cost, profit, gross and the warehouse change in the
 * object's fields. recordFigures or recordReturnFigures then books those sums to the monthly and
 * daily statistics, so they must follow postLines. recordCash writes the single cash journal row.
 */
#include "saleposting.h"

#include "engine/accounts/cashjournal.h"
#include "engine/documents/rowlocks.h"
#include "engine/text/pinyin.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace lcjxc {

SalePosting::SalePosting(Database &db, QString operatorName, QString number, const QDate &date, int warehouse,
                         SaleNames names, Direction direction)
    : m_db(db), m_operator(std::move(operatorName)), m_number(std::move(number)), m_date(date),
      m_warehouse(warehouse), m_names(std::move(names)), m_direction(direction)
{
}

void SalePosting::postLines(const QList<LineWithGoods> &lines, Leaving leaving)
{
    QStringList goodsIds;
    for (const LineWithGoods &l : lines)
        goodsIds << l.line.goodsId;
    // Locks and reads the stock rows of every listed goods in the sale's warehouse, then posts as
    // if the save had locked them itself.
    postLines(lines, RowLocks::stock(m_db, goodsIds, {m_warehouse}), leaving);
}

void SalePosting::postLines(const QList<LineWithGoods> &lines, QMap<RowLocks::StockKey, StockRow> locked,
                            Leaving leaving)
{
    // The stock rows in the save's lock order: ascending goods id, and the
    // lines of one goods in their own order.
    QList<LineWithGoods> byGoods = lines;
    // Stock rows are moved in the order they were locked, goods id first and line id within one
    // goods.
    std::stable_sort(byGoods.begin(), byGoods.end(), [](const LineWithGoods &a, const LineWithGoods &b) {
        return a.line.goodsId != b.line.goodsId ? a.line.goodsId < b.line.goodsId : a.line.id < b.line.id;
    });

    // A sale takes the goods out, a return brings them back.
    const int out = m_direction == Direction::Sale ? 1 : -1;
    const JournalKind kind = m_direction == Direction::Sale ? JournalKind::Sale : JournalKind::CustomerReturn;
    StockRows stock(m_db);
    QHash<qint64, Money> costs;
    for (const LineWithGoods &l : byGoods) {
        const RowLocks::StockKey key{l.line.goodsId, m_warehouse};
        const auto found = locked.constFind(key);
        const std::optional<StockRow> before =
            found == locked.constEnd() ? std::nullopt : std::optional<StockRow>(*found);
        // A row read under the lock is moved by one relative update; a
        // missing one is created. Goods that left with a lending only add to
        // the row's sold quantity; a missing row goes below 0 either way.
        const Quantity sold = l.line.quantity * out;
        // A sale line of 3 at sale gives moved −3 and sold 3; before sale with an existing row,
        // moved 0 and sold 3; a return line of 3 gives sold −3 and moved +3.
        const Quantity moved = leaving == Leaving::AtSale || !before ? -sold : Quantity();
        const StockRow after = stock.add(before, l.line.goodsId, m_warehouse, moved, sold, l.purchasePrice);
        m_change += WarehouseStock::change(before, after);
        // Storing the moved row lets a second line of the same goods start from the row as the
        // first line left it.
        locked.insert(key, after);
        // The line cost uses the row's cost after the move: 2 units at a cost of 5.00 give 10.00.
        costs.insert(l.line.id, l.line.quantity * after.cost);
    }

    // The journal rows follow line id alone, independent of the lock order above.
    QList<LineWithGoods> inOrder = lines;
    std::stable_sort(inOrder.begin(), inOrder.end(),
                     [](const LineWithGoods &a, const LineWithGoods &b) { return a.line.id < b.line.id; });
    LineJournal journal(m_db);
    MovementJournal movements(m_db);
    for (const LineWithGoods &l : inOrder) {
        const Money cost = costs.value(l.line.id);
        LineJournalEntry e;
        e.kind = kind;
        e.number = m_number;
        e.date = m_date;
        e.goodsId = l.line.goodsId;
        e.goodsName = l.goodsName;
        e.pinyin = Getpy(l.goodsName);
        e.unit = l.unit;
        e.model = l.model;
        e.colour = l.colour;
        e.price = l.line.price;
        e.quantity = l.line.quantity * out;
        e.amount = l.line.amount * out;
        // A sale line of amount 30.00 and cost 20.00 books profit 10.00; the same line returned
        // books −10.00.
        e.profit = (l.line.amount - cost) * out;
        e.handlerName = m_names.handler;
        e.operatorName = m_operator;
        e.warehouseName = m_names.warehouse;
        e.partnerName = m_names.customer;
        journal.append(e);
        // The movement journal takes the unsigned quantity; the journal kind carries the
        // direction.
        movements.append(l.line.goodsId, l.goodsName, kind, l.line.quantity, m_operator, m_date);
        m_quantity += l.line.quantity;
        m_cost += cost;
        m_profit += e.profit;
        // The gross (zje, before the line discount) is used only by the return figures.
        m_gross += l.line.gross;
        ++m_lines;
    }
}

void SalePosting::recordFigures(Money due, Money discount)
{
    BusinessFigures figures;
    figures.soldQuantity = m_quantity;
    figures.salesAmount = due;
    // The discount granted at save comes off the profit: a line profit of 10.00 with a discount of
    // 2.00 books 8.00.
    figures.salesProfit = m_profit - discount;
    figures.salesCost = m_cost;
    record(figures);
}

void SalePosting::recordReturnFigures()
{
    BusinessFigures figures;
    figures.soldQuantity = -m_quantity;
    figures.salesAmount = -m_gross;
    // A return's profit is the negation of gross − cost: gross 30.00 and cost 20.00 book −10.00.
    figures.salesProfit = m_cost - m_gross;
    figures.salesCost = -m_cost;
    record(figures);
}

void SalePosting::record(const BusinessFigures &figures)
{
    // m_change is the sum of the row changes postLines made, so this needs postLines first.
    MonthlyStock(m_db).record(m_date, m_warehouse, m_change, figures);
    DailySummary(m_db).record(m_date, m_operator, figures);
}

void SalePosting::recordCash(Money paid, const QString &account, const QString &remark, ZeroCash zero)
{
    // With Skipped, a zero payment writes no row at all; Recorded writes a row of 0.
    if (paid.isZero() && zero == ZeroCash::Skipped)
        return;
    const bool sale = m_direction == Direction::Sale;
    CashJournal::Entry cash;
    cash.date = m_date.toString(QStringLiteral("yyyy-MM-dd"));
    cash.docId = m_number;
    cash.kind = sale ? CashJournal::Kind::Sale : CashJournal::Kind::CustomerReturn;
    // A return pays money out, so its row is negative.
    cash.amount = sale ? paid : -paid;
    cash.handler = m_names.handler;
    cash.partner = m_names.customer;
    cash.warehouse = m_names.warehouse;
    cash.account = account;
    cash.remark = remark;
    CashJournal::record(m_db, cash);
}

} // namespace lcjxc

#pragma once

#include "engine/db/money.h"
#include "engine/documents/journals.h"
#include "engine/documents/pendinglines.h"
#include "engine/documents/rowlocks.h"
#include "engine/stock/stockrows.h"

#include <QDate>
#include <QList>
#include <QString>

namespace lcjxc {

class Database;

// The names a sale's journals keep (read by id by the save, never as typed).
struct SaleNames
{
    QString customer;  // khmc: tempxsph.ywf, xjyh.gkmc
    QString handler;   // ygmc: tempxsph.jbr, xjyh.jbr
    QString warehouse; // ckmc: tempxsph.ck, xjyh.ckmc
};

// What a sale ("XS") does beyond its header and customer balance, for every
// road a sale is written by (the sale window, the point of sale, a lending
// converted to a sale): the stock rows, cost and profit of each line, the
// line and movement journals, the monthly and daily statistics and the cash
// journal. A customer return ("XT") is the same with the signs turned. Works
// inside the caller's transaction, after the goods rows of the lines are
// locked (PendingLines::lockListed).
//
// Per sale line of quantity q and amount a (zhje): the stock row of the goods
// in the sale's warehouse loses q and sells q (a missing row is created with
// sl −q, cost = the goods' purchase price jj, xssl q); the line cost is q ×
// the row's cost as the row stands after the change, the line profit a −
// cost. The document cost and profit are the sums of the line figures as
// written to `tempxsph`, so that deleting the sale reverses them exactly.
//
// Per return line: the stock row gains q and sells −q (a missing row is
// created with sl q, cost jj, xssl −q); `tempxsph` ("xt") carries −q, −a and
// the profit q × cost − a; `tempspbd` q in xt.
//
// Goods that left the warehouse before the sale (lent goods the customer
// keeps) only add to the row's sold quantity; a missing row is created as
// above.
class SalePosting
{
public:
    enum class Direction { Sale, Return };
    // When the goods of sale lines leave the warehouse's stock rows.
    enum class Leaving {
        AtSale,     // the sale takes them: sl − q, xssl + q
        BeforeSale, // they left with a lending: xssl + q, sl kept
    };

    SalePosting(Database &db, QString operatorName, QString number, const QDate &date, int warehouse,
                SaleNames names, Direction direction = Direction::Sale);

    // Moves the stock rows and writes `tempxsph` and `tempspbd` for every
    // line. The stock rows are locked first, in ascending goods id
    // (documents/rowlocks.h), and moved in that order; the journal rows
    // follow the lines' own order (line id). Throws DbError when a statement
    // fails and MoneyOverflow when a figure does not fit.
    void postLines(const QList<LineWithGoods> &lines, Leaving leaving = Leaving::AtSale);
    // The same for lines whose stock rows in the sale's warehouse the save
    // has locked and read already (DocumentSave::takeNumber).
    void postLines(const QList<LineWithGoods> &lines, QMap<RowLocks::StockKey, StockRow> locked,
                   Leaving leaving = Leaving::AtSale);

    // `kcjs` of the sale's month and warehouse and `tempyyfx` of its day:
    // quantity Σq, amount `due` (yfje as saved), cost Σ line cost and profit
    // Σ line profit − `discount`.
    void recordFigures(Money due, Money discount);
    // A return's statistics: −Σq, −Σ zje of the lines (before any discount),
    // −Σ (zje − q × cost) and −cost, in `kcjs` and `tempyyfx`.
    void recordReturnFigures();

    // Whether a payment of 0 leaves a journal row.
    enum class ZeroCash {
        Skipped,  // the document saves: nothing moved, nothing written
        Recorded, // the point of sale: every sale has its row
    };
    // The money received: one `xjyh` row "商品销售" of `paid` (positive:
    // money in) on `account`, which moves that account's balance; for a
    // return "顾客退货" of −paid. A payment of 0 as `zero` says. An account
    // that does not exist fails (EngineError).
    void recordCash(Money paid, const QString &account, const QString &remark, ZeroCash zero = ZeroCash::Skipped);

    Quantity quantity() const { return m_quantity; }
    Money cost() const { return m_cost; }
    Money profit() const { return m_profit; }
    int lineCount() const { return m_lines; }

private:
    void record(const BusinessFigures &figures);

    Database &m_db;
    QString m_operator;
    QString m_number;
    QDate m_date;
    int m_warehouse = 0;
    SaleNames m_names;
    Direction m_direction = Direction::Sale;
    WarehouseStock m_change;
    Quantity m_quantity;
    Money m_cost;
    Money m_profit;
    Money m_gross;       // Σ zje
    int m_lines = 0;
};

} // namespace lcjxc

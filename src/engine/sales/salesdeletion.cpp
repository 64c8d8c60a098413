#include "salesdeletion.h"

#include "engine/accounts/documentdeletion.h"
#include "engine/accounts/partnerbalances.h"
#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/documents/journals.h"
#include "engine/documents/numbering.h"
#include "engine/documents/rowlocks.h"
#include "engine/sales/lendingledger.h"
#include "engine/session/session.h"
#include "engine/stock/goodstotals.h"
#include "engine/stock/stockrows.h"

#include <QDate>
#include <QMap>
#include <QSqlQuery>

#include <optional>

namespace lcjxc::SalesDeletion {

namespace {

struct Header
{
    qint64 customer = 0;
    int warehouse = 0;
    qint64 handler = 0;
    Money due;      // yfje as stored (negative for a return)
    Money paid;     // sfje as stored
    Money discount; // yhje of a sale
    QString reference; // bid of a sale
    QString date;      // xsrq
};

struct Line
{
    QString goodsId;
    QString goodsName;
    Money price;
    Quantity quantity;
    Money gross;         // zje, before the line's discount
    Money purchasePrice; // spxx.jj: the cost of a stock row made anew
};

// The header of a saved document; a held point-of-sale sale is none.
std::optional<Header> headerOf(Database &db, DocumentKind kind, const QString &number)
{
    const bool sale = kind == DocumentKind::Sale;
    QSqlQuery q = db.exec(
        sale ? QStringLiteral("SELECT h.kh, h.ck, h.jbr, h.yfje, h.sfje, h.yhje, h.bid, h.xsrq FROM lsxsd h WHERE h.id = ? AND ")
                + DocumentKinds::savedSaleCondition()
             : QStringLiteral("SELECT h.kh, h.ck, h.jbr, h.yfje, h.sfje, 0, '', h.xsrq FROM xsthd h WHERE h.id = ?"),
        {number});
    if (!q.next())
        return std::nullopt;
    return Header{q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toLongLong(),
                  Money::fromVariant(q.value(3)), Money::fromVariant(q.value(4)), Money::fromVariant(q.value(5)),
                  q.value(6).toString().trimmed(), q.value(7).toString()};
}

// The lines in ascending goods id, the lines of one goods in their order.
QList<Line> linesOf(Database &db, DocumentKind kind, const QString &number)
{
    const DocumentKindInfo &info = DocumentKinds::info(kind);
    QSqlQuery q = db.exec(QStringLiteral("SELECT l.spid, COALESCE(s.spmc, ''), l.dj, l.sl, l.zje, COALESCE(s.jj, 0) FROM %1 l "
                                         "LEFT JOIN spxx s ON s.id = l.spid WHERE l.%2 = ? ORDER BY l.spid, l.id")
                              .arg(QLatin1String(info.lineTable), QLatin1String(info.numberColumn)),
                          {number});
    QList<Line> lines;
    while (q.next())
        lines << Line{q.value(0).toString(), q.value(1).toString(), Money::fromVariant(q.value(2)),
                      Money::fromVariant(q.value(3)), Money::fromVariant(q.value(4)), Money::fromVariant(q.value(5))};
    return lines;
}

// What the save booked to the statistics, from its own line journal rows:
// the posting writes the four-decimal figures it books, so taking them
// back is exact whatever the costs did since.
BusinessFigures bookedReversal(Database &db, DocumentKind kind, const QString &number, const Header &header,
                               const QList<Line> &lines)
{
    const bool sale = kind == DocumentKind::Sale;
    QSqlQuery q = db.exec(QStringLiteral("SELECT COALESCE(SUM(sl), 0), COALESCE(SUM(zje), 0), COALESCE(SUM(lr), 0) "
                                         "FROM tempxsph WHERE bz = ? AND djh = ?"),
                          {LineJournal::kindCode(sale ? JournalKind::Sale : JournalKind::CustomerReturn), number});
    q.next();
    const Quantity quantity = Money::fromVariant(q.value(0));
    const Money amount = Money::fromVariant(q.value(1));
    const Money profit = Money::fromVariant(q.value(2));
    BusinessFigures f;
    if (sale) {
        f.soldQuantity = -quantity;
        f.salesAmount = -header.due;
        f.salesCost = -(amount - profit);
        f.salesProfit = -(profit - header.discount);
    } else {
        Quantity returned;
        Money gross;
        for (const Line &l : lines) {
            returned += l.quantity;
            gross += l.gross;
        }
        const Money cost = profit - amount;
        f.soldQuantity = returned;
        f.salesAmount = gross;
        f.salesCost = cost;
        f.salesProfit = gross - cost;
    }
    return f;
}

void removeOnce(Database &db, const Session &session, DocumentKind kind, const QString &number,
                const QString &reason)
{
    const bool sale = kind == DocumentKind::Sale;
    const QDate today = QDate::currentDate();
    Transaction tx(db);
    // The header locked first and tested and read only then: a customer
    // receipt settling the sale, or its deletion, committed meanwhile is in
    // the received amount taken back, or waits for this deletion and finds
    // the sale gone; a held sale paid meanwhile is a saved sale by now.
    const std::optional<Header> header =
        RowLocks::header(db, kind, number) ? headerOf(db, kind, number) : std::nullopt;
    if (!header)
        throw EngineError(DocumentDeletion::DeleteFailed, QStringLiteral("no saved document %1").arg(number));
    // Only a lending converted to a sale carries a lending number.
    const bool converted = sale && DocumentNumbering::hasLendingForm(header->reference);
    DocumentDeletion::uncountHandler(db, StaffCounter::Sales, header->handler);

    const QList<Line> lines = linesOf(db, kind, number);
    if (converted) {
        // The conversion's lock order: the lending line before the goods.
        for (const Line &l : lines)
            LendingLedger(db).undoConversion({header->reference, header->customer, header->warehouse, header->date,
                                              l.goodsId, l.quantity, l.price});
    }
    QMap<QString, Quantity> perGoods;
    for (const Line &l : lines)
        perGoods[l.goodsId] += l.quantity;
    // A sale's goods come back into the totals, a return's leave them; a
    // converted sale's goods are still with the customer, out of the totals
    // since the lending (its goods rows are locked all the same).
    for (auto it = perGoods.cbegin(); it != perGoods.cend(); ++it)
        GoodsTotals::move(db, it.key(), converted ? Quantity() : sale ? it.value() : -it.value());
    QMap<RowLocks::StockKey, StockRow> stockRows = RowLocks::stock(db, perGoods.keys(), {header->warehouse});

    if (sale)
        PartnerBalances::sale(db, header->customer, header->due, header->paid, PartnerBalances::Effect::Undo);
    else
        PartnerBalances::customerReturn(db, header->customer, -header->due, -header->paid,
                                        PartnerBalances::Effect::Undo);

    const BusinessFigures figures = bookedReversal(db, kind, number, *header, lines);
    StockRows stock(db);
    WarehouseStock change;
    MovementJournal movements(db);
    const JournalKind journal = sale ? JournalKind::Sale : JournalKind::CustomerReturn;
    const int back = sale ? 1 : -1;
    for (const Line &l : lines) {
        const RowLocks::StockKey key{l.goodsId, header->warehouse};
        const auto found = stockRows.constFind(key);
        const std::optional<StockRow> before =
            found == stockRows.constEnd() ? std::nullopt : std::optional<StockRow>(*found);
        // The goods of a converted sale left with the lending: only the
        // sold quantity goes back.
        const StockRow after = stock.add(before, l.goodsId, header->warehouse,
                                         converted ? Quantity() : l.quantity * back, -(l.quantity * back),
                                         l.purchasePrice);
        change += WarehouseStock::change(before, after);
        stockRows.insert(key, after);
        movements.append(l.goodsId, l.goodsName, journal, -l.quantity, session.czyName, today);
    }
    DocumentDeletion::finishTrade(db, session, kind, journal, number, reason, today, header->warehouse, change, figures);
    tx.commit();
}

void remove(Database &db, const Session &session, DocumentKind kind, const QString &number, const QString &reason)
{
    DocumentDeletion::checkOperator(session);
    const QString trimmed = number.trimmed();
    DocumentDeletion::run(db, [&] { removeOnce(db, session, kind, trimmed, reason); },
                          {LendingLedger::ConvertedSaleKept});
}

} // namespace

void removeSale(Database &db, const Session &session, const QString &number, const QString &reason)
{
    remove(db, session, DocumentKind::Sale, number, reason);
}

void removeReturn(Database &db, const Session &session, const QString &number, const QString &reason)
{
    remove(db, session, DocumentKind::CustomerReturn, number, reason);
}

} // namespace lcjxc::SalesDeletion

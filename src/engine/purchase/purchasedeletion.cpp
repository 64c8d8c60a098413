#include "purchasedeletion.h"

#include "engine/accounts/documentdeletion.h"
#include "engine/accounts/partnerbalances.h"
#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/documents/journals.h"
#include "engine/documents/rowlocks.h"
#include "engine/documents/suppliergoods.h"
#include "engine/session/session.h"
#include "engine/stock/goodstotals.h"
#include "engine/stock/stockrows.h"

#include <QDate>
#include <QMap>
#include <QSqlQuery>

#include <optional>

namespace lcjxc::PurchaseDeletion {

namespace {

struct Header
{
    qint64 supplier = 0;
    int warehouse = 0;
    qint64 handler = 0;
    Money due;  // yfje as stored (negative for a return)
    Money paid; // sfje as stored
};

struct Line
{
    QString goodsId;
    QString goodsName;
    Money price;
    Quantity quantity;
    Money amount;
};

std::optional<Header> headerOf(Database &db, DocumentKind kind, const QString &number)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT ghs, ck, jbr, yfje, sfje FROM %1 WHERE id = ?")
                              .arg(QLatin1String(DocumentKinds::info(kind).headerTable)),
                          {number});
    if (!q.next())
        return std::nullopt;
    return Header{q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toLongLong(),
                  Money::fromVariant(q.value(3)), Money::fromVariant(q.value(4))};
}

// The document's lines in ascending goods id, the lines of one goods in
// the order they were saved.
QList<Line> linesOf(Database &db, DocumentKind kind, const QString &number)
{
    const DocumentKindInfo &info = DocumentKinds::info(kind);
    QSqlQuery q = db.exec(QStringLiteral("SELECT l.spid, COALESCE(s.spmc, ''), l.dj, l.sl, l.zje FROM %1 l "
                                         "LEFT JOIN spxx s ON s.id = l.spid WHERE l.%2 = ? ORDER BY l.spid, l.id")
                              .arg(QLatin1String(info.lineTable), QLatin1String(info.numberColumn)),
                          {number});
    QList<Line> lines;
    while (q.next())
        lines << Line{q.value(0).toString(), q.value(1).toString(), Money::fromVariant(q.value(2)),
                      Money::fromVariant(q.value(3)), Money::fromVariant(q.value(4))};
    return lines;
}

void removeOnce(Database &db, const Session &session, DocumentKind kind, const QString &number,
                const QString &reason)
{
    const bool receipt = kind == DocumentKind::PurchaseReceipt;
    const QDate today = QDate::currentDate();
    Transaction tx(db);
    // The header locked first and read only then: a voucher settling the
    // receipt, or its deletion, committed meanwhile is in the paid amount
    // taken back, or waits for this deletion and finds the receipt gone.
    const std::optional<Header> header =
        RowLocks::header(db, kind, number) ? headerOf(db, kind, number) : std::nullopt;
    if (!header)
        throw EngineError(DocumentDeletion::DeleteFailed, QStringLiteral("no document %1").arg(number));
    DocumentDeletion::uncountHandler(db, StaffCounter::Purchases, header->handler);

    // The goods rows in ascending goods id: the receipt's goods leave the
    // totals, a return's come back.
    const QList<Line> lines = linesOf(db, kind, number);
    QMap<QString, Quantity> perGoods;
    for (const Line &l : lines)
        perGoods[l.goodsId] += l.quantity;
    for (auto it = perGoods.cbegin(); it != perGoods.cend(); ++it)
        GoodsTotals::move(db, it.key(), receipt ? -it.value() : it.value());
    QMap<RowLocks::StockKey, StockRow> stockRows = RowLocks::stock(db, perGoods.keys(), {header->warehouse});

    if (receipt)
        PartnerBalances::purchaseReceipt(db, header->supplier, header->due, header->paid,
                                         PartnerBalances::Effect::Undo);
    else
        PartnerBalances::purchaseReturn(db, header->supplier, -header->due, -header->paid,
                                        PartnerBalances::Effect::Undo);
    // Its goods leave the supplier's delivered goods (their rows locked
    // above), while its lines are still there to count.
    SupplierGoods::forget(db, kind, number);

    StockRows stock(db);
    WarehouseStock change;
    MovementJournal movements(db);
    const JournalKind journal = receipt ? JournalKind::Purchase : JournalKind::PurchaseReturn;
    BusinessFigures figures;
    for (const Line &l : lines) {
        const RowLocks::StockKey key{l.goodsId, header->warehouse};
        const auto found = stockRows.constFind(key);
        const std::optional<StockRow> before =
            found == stockRows.constEnd() ? std::nullopt : std::optional<StockRow>(*found);
        // The goods leave (or re-enter) the row at the line's own amount;
        // a row gone meanwhile is made at the line's price.
        const StockRow after = receipt
            ? stock.giveBack(before, l.goodsId, header->warehouse, l.quantity, l.amount, l.price)
            : stock.receive(before, l.goodsId, header->warehouse, l.quantity, l.price, l.amount);
        change += WarehouseStock::change(before, after);
        stockRows.insert(key, after);
        movements.append(l.goodsId, l.goodsName, journal, -l.quantity, session.czyName, today);
        if (receipt) {
            figures.purchasedQuantity -= l.quantity;
        } else {
            figures.purchasedQuantity += l.quantity;
            figures.purchasedAmount += l.amount;
        }
    }
    if (receipt)
        figures.purchasedAmount = -header->due;
    DocumentDeletion::finishTrade(db, session, kind, journal, number, reason, today, header->warehouse, change, figures);
    tx.commit();
}

void remove(Database &db, const Session &session, DocumentKind kind, const QString &number, const QString &reason)
{
    DocumentDeletion::checkOperator(session);
    const QString trimmed = number.trimmed();
    DocumentDeletion::run(db, [&] { removeOnce(db, session, kind, trimmed, reason); });
}

} // namespace

void removeReceipt(Database &db, const Session &session, const QString &number, const QString &reason)
{
    remove(db, session, DocumentKind::PurchaseReceipt, number, reason);
}

void removeReturn(Database &db, const Session &session, const QString &number, const QString &reason)
{
    remove(db, session, DocumentKind::PurchaseReturn, number, reason);
}

} // namespace lcjxc::PurchaseDeletion

#include "journals.h"

#include "engine/db/database.h"
#include "engine/stock/stockrows.h"

namespace lcjxc {

namespace {

// The date as stored; a save writes many rows of one date.
QString day(const QDate &date)
{
    thread_local QDate last;
    thread_local QString text;
    if (date != last || text.isEmpty()) {
        last = date;
        text = date.toString(Qt::ISODate);
    }
    return text;
}

} // namespace

QString LineJournal::kindCode(JournalKind kind)
{
    switch (kind) {
    case JournalKind::Purchase:
        return QStringLiteral("cj");
    case JournalKind::PurchaseReturn:
        return QStringLiteral("ct");
    case JournalKind::Sale:
        return QStringLiteral("xs");
    case JournalKind::CustomerReturn:
        return QStringLiteral("xt");
    }
    return {};
}

void LineJournal::append(const LineJournalEntry &e)
{
    m_db.exec(QStringLiteral("INSERT INTO tempxsph (bz, djh, kdrq, spid, spmc, jm, dw, dj, sl, zje, lr, jbr, czy, ck, ywf, ggxh, ys) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {kindCode(e.kind), e.number.trimmed(), day(e.date), e.goodsId.trimmed(), e.goodsName, e.pinyin, e.unit,
               e.price, e.quantity, e.amount, e.profit, e.handlerName.trimmed(), e.operatorName,
               e.warehouseName.trimmed(), e.partnerName.trimmed(), e.model, e.colour});
}

QString MovementJournal::column(JournalKind kind)
{
    switch (kind) {
    case JournalKind::Purchase:
        return QStringLiteral("cg");
    case JournalKind::PurchaseReturn:
        return QStringLiteral("ct");
    case JournalKind::Sale:
        return QStringLiteral("xs");
    case JournalKind::CustomerReturn:
        return QStringLiteral("xt");
    }
    return {};
}

void MovementJournal::append(const QString &goodsId, const QString &goodsName, JournalKind kind, Quantity quantity,
                             const QString &operatorName, const QDate &date)
{
    m_db.exec(QStringLiteral("INSERT INTO tempspbd (spid, spmc, %1, czy, rq) VALUES (?, ?, ?, ?, ?)").arg(column(kind)),
              {goodsId.trimmed(), goodsName, quantity, operatorName, day(date)});
}

QString MonthlyStock::month(const QDate &date) { return date.toString(QStringLiteral("yyyy-MM")); }

void MonthlyStock::record(const QDate &date, int warehouse, const WarehouseStock &change, const BusinessFigures &f)
{
    // The month's row is there for every document but the month's first.
    const QVariantList deltas{change.quantity, change.value, f.purchasedQuantity, f.purchasedAmount,
                              f.soldQuantity, f.salesAmount, f.salesProfit, f.salesCost};
    const QString added = QStringLiteral(
        "sl = round(kcjs.sl + ?, 4), zje = round(kcjs.zje + ?, 4), cgsl = round(kcjs.cgsl + ?, 4), "
        "cgje = round(kcjs.cgje + ?, 4), xssl = round(kcjs.xssl + ?, 4), xsje = round(kcjs.xsje + ?, 4), "
        "xslr = round(kcjs.xslr + ?, 4), xscb = round(kcjs.xscb + ?, 4)");
    if (m_db.exec(QStringLiteral("UPDATE kcjs SET ") + added + QStringLiteral(" WHERE rq = ? AND ck = ?"),
                  deltas + QVariantList{month(date), warehouse})
            .numRowsAffected()
        > 0)
        return;
    // The first: the warehouse's totals, with this document's change in
    // them. Should another workstation create the row meanwhile, its row
    // holds its own totals and takes this document's change instead.
    const WarehouseStock totals = StockRows(m_db).warehouseTotals(warehouse);
    m_db.exec(QStringLiteral("INSERT INTO kcjs (rq, ck, sl, zje, cgsl, cgje, xssl, xsje, xslr, xscb) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (rq, ck) DO UPDATE SET ")
                  + added,
              QVariantList{month(date), warehouse, totals.quantity, totals.value, f.purchasedQuantity,
                           f.purchasedAmount, f.soldQuantity, f.salesAmount, f.salesProfit, f.salesCost}
                  + deltas);
}

void DailySummary::record(const QDate &date, const QString &operatorName, const BusinessFigures &f)
{
    m_db.exec(QStringLiteral("INSERT INTO tempyyfx (rq, czy, cgsl, cgje, xssl, xsje, xscb, xslr) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?) "
                             "ON CONFLICT (rq) DO UPDATE SET "
                             "cgsl = round(tempyyfx.cgsl + excluded.cgsl, 4), cgje = round(tempyyfx.cgje + excluded.cgje, 4), "
                             "xssl = round(tempyyfx.xssl + excluded.xssl, 4), xsje = round(tempyyfx.xsje + excluded.xsje, 4), "
                             "xscb = round(tempyyfx.xscb + excluded.xscb, 4), xslr = round(tempyyfx.xslr + excluded.xslr, 4)"),
              {day(date), operatorName, f.purchasedQuantity, f.purchasedAmount, f.soldQuantity, f.salesAmount,
               f.salesCost, f.salesProfit});
}

void DailySummary::ensureDay(const QDate &date, const QString &operatorName)
{
    m_db.exec(QStringLiteral("INSERT INTO tempyyfx (rq, czy) VALUES (?, ?) ON CONFLICT (rq) DO NOTHING"),
              {day(date), operatorName});
}

} // namespace lcjxc

/*
 * Writes the four statistics journals a document save feeds, each through the caller's Database
 * and so inside the save's transaction: a line row in tempxsph, a movement row in tempspbd, a
 * month and warehouse row in kcjs and a day row in tempyyfx. Kind codes and movement columns come
 * from switches over JournalKind, and dates pass through a per-thread cache of their ISO text. The
 * monthly and daily figures are built as one RunningSum that either updates an existing row or
 * inserts one, adding to it on a key conflict.
 */
#include "journals.h"

#include "engine/db/database.h"
#include "engine/db/runningsum.h"
#include "engine/stock/stockrows.h"

namespace lcjxc {

namespace {

// The date as stored; a save writes many rows of one date.
QString day(const QDate &date)
{
    // Per thread, so two threads saving at once never overwrite each other's cached date and text.
    thread_local QDate last;
    thread_local QString text;
    // An empty text means nothing was converted yet, so the very first call converts even when
    // `date` equals the default-constructed `last`.
    if (date != last || text.isEmpty()) {
        last = date;
        text = date.toString(Qt::ISODate);
    }
    return text;
}

// The figures of a document as the sums of its day's or month's row.
RunningSum businessSums(const QString &table, const BusinessFigures &f)
{
    RunningSum sums(table);
    // One column per BusinessFigures field; both record() methods start from these sums, so the
    // update and the upsert move the same columns.
    sums.add(QStringLiteral("cgsl"), f.purchasedQuantity)
        .add(QStringLiteral("cgje"), f.purchasedAmount)
        .add(QStringLiteral("xssl"), f.soldQuantity)
        .add(QStringLiteral("xsje"), f.salesAmount)
        .add(QStringLiteral("xslr"), f.salesProfit)
        .add(QStringLiteral("xscb"), f.salesCost);
    return sums;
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
    // A value outside the four enumerators gets an empty code.
    return {};
}

void LineJournal::append(const LineJournalEntry &e)
{
    // Values bind by position and must follow the column list; ids, numbers and people's names are
    // trimmed, while the goods name, pinyin, unit, model and colour are stored as given.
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
    // Only the kind's own column receives the quantity. The column name comes from column(), so
    // the substituted text is one of four fixed names.
    m_db.exec(QStringLiteral("INSERT INTO tempspbd (spid, spmc, %1, czy, rq) VALUES (?, ?, ?, ?, ?)").arg(column(kind)),
              {goodsId.trimmed(), goodsName, quantity, operatorName, day(date)});
}

// The key a kcjs row is matched on, together with the warehouse.
QString MonthlyStock::month(const QDate &date) { return date.toString(QStringLiteral("yyyy-MM")); }

void MonthlyStock::record(const QDate &date, int warehouse, const WarehouseStock &change, const BusinessFigures &f)
{
    // The stock change joins the business figures, so one update moves all eight sums of the row
    // together.
    RunningSum sums = businessSums(QStringLiteral("kcjs"), f);
    sums.add(QStringLiteral("sl"), change.quantity).add(QStringLiteral("zje"), change.value);
    // The month's row is there for every document but the month's first.
    if (sums.update(m_db, QStringLiteral("rq = ? AND ck = ?"), {month(date), warehouse}))
        return;
    // The first: the warehouse's totals, with this document's change in
    // them. Should another workstation create the row meanwhile, its row
    // holds its own totals and takes this document's change instead.
    const WarehouseStock totals = StockRows(m_db).warehouseTotals(warehouse);
    // Names and values bind in the same order. The new row starts from the totals rather than the
    // change, because the totals already include this document's lines; adding the change as well
    // would count it twice.
    sums.insertOrAdd(m_db,
                     {QStringLiteral("rq"), QStringLiteral("ck"), QStringLiteral("sl"), QStringLiteral("zje"),
                      QStringLiteral("cgsl"), QStringLiteral("cgje"), QStringLiteral("xssl"), QStringLiteral("xsje"),
                      QStringLiteral("xslr"), QStringLiteral("xscb")},
                     {month(date), warehouse, totals.quantity, totals.value, f.purchasedQuantity, f.purchasedAmount,
                      f.soldQuantity, f.salesAmount, f.salesProfit, f.salesCost},
                     QStringLiteral("rq, ck"));
}

void DailySummary::record(const QDate &date, const QString &operatorName, const BusinessFigures &f)
{
    // This column list puts xscb before xslr, unlike businessSums; the values follow the list, so
    // both must change together.
    businessSums(QStringLiteral("tempyyfx"), f)
        .insertOrAdd(m_db,
                     {QStringLiteral("rq"), QStringLiteral("czy"), QStringLiteral("cgsl"), QStringLiteral("cgje"),
                      QStringLiteral("xssl"), QStringLiteral("xsje"), QStringLiteral("xscb"), QStringLiteral("xslr")},
                     {day(date), operatorName, f.purchasedQuantity, f.purchasedAmount, f.soldQuantity, f.salesAmount,
                      f.salesCost, f.salesProfit},
                     QStringLiteral("rq"));
}

void DailySummary::ensureDay(const QDate &date, const QString &operatorName)
{
    // A second login on the same day leaves the existing row and its figures untouched.
    m_db.exec(QStringLiteral("INSERT INTO tempyyfx (rq, czy) VALUES (?, ?) ON CONFLICT (rq) DO NOTHING"),
              {day(date), operatorName});
}

} // namespace lcjxc

#include "returnfill.h"

#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/documents/documentkind.h"
#include "engine/documents/documentsave.h"
#include "engine/documents/pendinglines.h"
#include "engine/session/rights.h"
#include "engine/session/session.h"
#include "engine/stock/goodstotals.h"

#include <QMap>
#include <QSqlQuery>

#include <algorithm>

namespace lcjxc::ReturnFill {

namespace {

// One line of the saved receipt to go back.
struct ReceiptLine
{
    QString goodsId;
    Money price;
    Quantity quantity;
    Money amount;
};

// The saved receipt's header, with the names its ids lead to.
struct ReceiptHeader
{
    QString number;
    ReturnFilled names; // supplier, warehouse and staff member
    Money payable;
    Money paid;
};

std::optional<ReceiptHeader> headerOf(Database &db, const QString &number)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT h.id, h.ghs, g.ghsmc, h.ck, c.ckmc, h.jbr, y.ygmc, h.yfje, h.sfje "
                                         "FROM jhd h LEFT JOIN ghsxx g ON g.id = h.ghs LEFT JOIN ckxx c ON c.id = h.ck "
                                         "LEFT JOIN ygxx y ON y.id = h.jbr WHERE h.id = ?"),
                          {number});
    if (!q.next())
        return std::nullopt;
    ReceiptHeader h;
    h.number = q.value(0).toString();
    h.names.supplierId = q.value(1).toLongLong();
    h.names.supplierName = q.value(2).toString();
    h.names.warehouseId = q.value(3).toInt();
    h.names.warehouseName = q.value(4).toString();
    h.names.handlerId = q.value(5).toLongLong();
    h.names.handlerName = q.value(6).toString();
    h.payable = Money::fromVariant(q.value(7));
    h.paid = Money::fromVariant(q.value(8));
    return h;
}

ReceiptLine lineFrom(const QSqlQuery &q)
{
    return {q.value(0).toString(), Money::fromVariant(q.value(1)), Money::fromVariant(q.value(2)),
            Money::fromVariant(q.value(3))};
}

void requireRight(const Session &session)
{
    if (!Rights::allows(session, Rights::cggl_cgth))
        throw ReturnFillRefused(Rights::cggl_cgth.refusal.toString());
}

// Refuses the fill when, for some goods, the supplier would get back more
// than it delivered: its saved returns, the return's pending lines and the
// fill against its saved receipts.
void requireDelivered(Database &db, const Session &session, qint64 supplierId, const QString &returnNumber,
                      const QList<ReceiptLine> &lines, const QString &refusal)
{
    QMap<QString, Quantity> filled;
    for (const ReceiptLine &l : lines)
        filled[l.goodsId] += l.quantity;
    for (const PendingLine &l : PendingLines(db, DocumentKind::PurchaseReturn, session.czyName).lines(returnNumber)) {
        if (filled.contains(l.goodsId))
            filled[l.goodsId] += l.quantity;
    }
    for (auto it = filled.cbegin(); it != filled.cend(); ++it) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT (SELECT COALESCE(sum(l.sl), 0) FROM jhsp l JOIN jhd h ON h.id = l.jhid "
                                             "WHERE h.ghs = ? AND l.spid = ?), "
                                             "(SELECT COALESCE(sum(l.sl), 0) FROM thsp l JOIN thd h ON h.id = l.thid "
                                             "WHERE h.ghs = ? AND l.spid = ?)"),
                              {supplierId, it.key(), supplierId, it.key()});
        if (!q.next())
            throw DbError(QStringLiteral("no delivered quantity"), it.key());
        const Quantity delivered = Money::fromVariant(q.value(0));
        const Quantity returned = Money::fromVariant(q.value(1));
        if (returned + *it > delivered)
            throw ReturnFillRefused(refusal);
    }
}

// Lowers the goods totals (ascending goods id) and adds the lines under the
// return's number. Returns the new line ids in the receipt's order.
QList<qint64> addLines(Database &db, const Session &session, const QString &returnNumber,
                       const QList<ReceiptLine> &lines)
{
    QMap<QString, Quantity> totals;
    for (const ReceiptLine &l : lines)
        totals[l.goodsId] += l.quantity;
    for (auto it = totals.cbegin(); it != totals.cend(); ++it)
        GoodsTotals::move(db, it.key(), -*it);
    QList<qint64> ids;
    for (const ReceiptLine &l : lines) {
        ids << db.insert(QStringLiteral("INSERT INTO thsp (thid, spid, dj, sl, zje, czy) VALUES (?, ?, ?, ?, ?, ?)"),
                         {returnNumber, l.goodsId, l.price, l.quantity, l.amount, session.czyName});
    }
    return ids;
}

// Runs one fill in its own transaction: a refusal passes as it is, with
// nothing written; any other failure becomes "保存失败！".
ReturnFilled run(Database &db, const std::function<ReturnFilled()> &fill)
{
    ReturnFilled out;
    std::optional<ReturnFillRefused> refused;
    DocumentSave::run(db, [&] {
        refused.reset();
        Transaction tx(db);
        try {
            out = fill();
        } catch (const ReturnFillRefused &e) {
            refused = e;
            return;
        }
        tx.commit();
    });
    if (refused)
        throw *refused;
    return out;
}

} // namespace

QString notAReceipt(const QString &number)
{
    return QStringLiteral("单据%1不能退货,只有\"CJ\"开头的单据才能退货！").arg(number);
}

QString wholeReturnedBefore(const QString &number)
{
    return QStringLiteral("单据%1中的商品已经退过货，不能整单退货！").arg(number);
}

QString lineReturnedBefore(const QString &number)
{
    return QStringLiteral("单据%1中的商品已经退过货，不能退货！").arg(number);
}

ReturnFilled wholeReceipt(Database &db, const Session &session, const ReturnTarget &target,
                          const QString &receiptNumber)
{
    const QString number = receiptNumber.trimmed();
    const QString returnNumber = target.number.trimmed();
    return run(db, [&] {
        requireRight(session);
        if (!number.startsWith(QLatin1String("CJ")))
            throw ReturnFillRefused(notAReceipt(number));
        if (!PendingLines(db, DocumentKind::PurchaseReturn, session.czyName).isEmpty(returnNumber))
            throw ReturnFillRefused(EmptyFirst, PromptTitle);
        const std::optional<ReceiptHeader> header = headerOf(db, number);
        if (!header)
            throw DbError(QStringLiteral("no saved receipt"), number);
        QList<ReceiptLine> lines;
        QSqlQuery q = db.exec(QStringLiteral("SELECT spid, dj, sl, zje FROM jhsp WHERE jhid = ? ORDER BY id"), {number});
        while (q.next())
            lines << lineFrom(q);
        requireDelivered(db, session, header->names.supplierId, returnNumber, lines, wholeReturnedBefore(number));

        ReturnFilled out = header->names;
        out.lineIds = addLines(db, session, returnNumber, lines);
        out.due = header->payable;
        out.refund = std::min(header->paid, header->payable);
        return out;
    });
}

ReturnFilled receiptLine(Database &db, const Session &session, const ReturnTarget &target, qint64 receiptLineId)
{
    const QString returnNumber = target.number.trimmed();
    return run(db, [&] {
        requireRight(session);
        QSqlQuery q = db.exec(QStringLiteral("SELECT l.spid, l.dj, l.sl, l.zje, l.jhid FROM jhsp l "
                                             "JOIN jhd h ON h.id = l.jhid WHERE l.id = ?"),
                              {receiptLineId});
        if (!q.next())
            throw DbError(QStringLiteral("no saved receipt line"), QString::number(receiptLineId));
        const ReceiptLine line = lineFrom(q);
        const QString number = q.value(4).toString();
        const std::optional<ReceiptHeader> header = headerOf(db, number);
        if (!header)
            throw DbError(QStringLiteral("no saved receipt"), number);

        PendingLines pending(db, DocumentKind::PurchaseReturn, session.czyName);
        const bool intoOpenWindow = target.supplierId != 0 && target.supplierId == header->names.supplierId
                                    && target.warehouseId == header->names.warehouseId;
        if (!pending.isEmpty(returnNumber) && !intoOpenWindow)
            throw ReturnFillRefused(EmptyFirst, PromptTitle);
        requireDelivered(db, session, header->names.supplierId, returnNumber, {line}, lineReturnedBefore(number));

        ReturnFilled out = header->names;
        out.lineIds = addLines(db, session, returnNumber, {line});
        out.due = pending.total(returnNumber);
        out.refund = out.due;
        return out;
    });
}

} // namespace lcjxc::ReturnFill

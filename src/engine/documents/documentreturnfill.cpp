#include "documentreturnfill.h"

#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/documents/documentsave.h"
#include "engine/documents/pendinglines.h"
#include "engine/session/session.h"
#include "engine/stock/goodstotals.h"

#include <QMap>
#include <QSqlQuery>

#include <algorithm>
#include <optional>

namespace lcjxc::DocumentReturnFill {

namespace {

// Where the goods of a return come from. Table and column names are fixed
// texts of this table.
struct Source
{
    const char *header;       // the saved document's header table
    const char *lines;        // its line table
    const char *number;       // the line column naming the document
    const char *partner;      // the partner column, in this header and in the return's
    const char *partnerTable; // the partners' table and name column
    const char *partnerName;
    const char *prefix;       // the numbers a return may take goods from; nullptr: any
    Rights::Guard right;      // the right to enter the return
    // The line columns read: goods, price, quantity, the amount the return
    // line keeps, its discount rate and its amount before the discount.
    const char *lineColumns;
};

const Source &sourceOf(DocumentKind returnKind)
{
    static const Source purchase{"jhd", "jhsp", "jhid", "ghs", "ghsxx", "ghsmc", "CJ", Rights::cggl_cgth,
                                 "l.spid, l.dj, l.sl, l.zje, 1, l.zje"};
    static const Source sale{"lsxsd", "lsxssp", "xsid", "kh", "khxx", "khmc", "XS", Rights::xsgl_gkth,
                             "l.spid, l.dj, l.sl, l.zhje, l.dzl, l.zje"};
    switch (returnKind) {
    case DocumentKind::PurchaseReturn:
        return purchase;
    case DocumentKind::CustomerReturn:
        return sale;
    default:
        throw EngineError(DocumentSave::SaveFailed, QStringLiteral("no return fill for this kind"));
    }
}

QString name(const char *text) { return QString::fromLatin1(text); }

// One line of the saved document to go back.
struct SourceLine
{
    QString goodsId;
    Money price;
    Quantity quantity;
    Money amount; // zje of a receipt line, zhje of a sale line
    Money rate;   // dzl
    Money gross;  // zje
};

// The saved document's header, with the names its ids lead to.
struct SourceHeader
{
    FilledReturn names; // partner, warehouse and staff member
    Money payable;
    Money paid;
};

std::optional<SourceHeader> headerOf(Database &db, const Source &src, const QString &number)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT h.%2, p.%4, h.ck, c.ckmc, h.jbr, y.ygmc, h.yfje, h.sfje "
                                         "FROM %1 h LEFT JOIN %3 p ON p.id = h.%2 LEFT JOIN ckxx c ON c.id = h.ck "
                                         "LEFT JOIN ygxx y ON y.id = h.jbr WHERE h.id = ?")
                              .arg(name(src.header), name(src.partner), name(src.partnerTable), name(src.partnerName)),
                          {number});
    if (!q.next())
        return std::nullopt;
    SourceHeader h;
    h.names.partnerId = q.value(0).toLongLong();
    h.names.partnerName = q.value(1).toString();
    h.names.warehouseId = q.value(2).toInt();
    h.names.warehouseName = q.value(3).toString();
    h.names.handlerId = q.value(4).toLongLong();
    h.names.handlerName = q.value(5).toString();
    h.payable = Money::fromVariant(q.value(6));
    h.paid = Money::fromVariant(q.value(7));
    return h;
}

SourceLine lineFrom(const QSqlQuery &q)
{
    return {q.value(0).toString(),         Money::fromVariant(q.value(1)), Money::fromVariant(q.value(2)),
            Money::fromVariant(q.value(3)), Money::fromVariant(q.value(4)), Money::fromVariant(q.value(5))};
}

// Refuses the fill when, for some goods, the partner would give back more
// than it traded: its saved returns, the return's pending lines and the
// fill against its saved documents.
void requireTraded(Database &db, const Session &session, DocumentKind returnKind, qint64 partnerId,
                   const QString &returnNumber, const QList<SourceLine> &lines, const QString &refusal)
{
    const Source &src = sourceOf(returnKind);
    const DocumentKindInfo &ret = DocumentKinds::info(returnKind);
    QMap<QString, Quantity> filled;
    for (const SourceLine &l : lines)
        filled[l.goodsId] += l.quantity;
    for (const PendingLine &l : PendingLines(db, returnKind, session.czyName).lines(returnNumber)) {
        if (filled.contains(l.goodsId))
            filled[l.goodsId] += l.quantity;
    }
    const QString sql = QStringLiteral("SELECT (SELECT COALESCE(sum(l.sl), 0) FROM %1 l JOIN %2 h ON h.id = l.%3 "
                                       "WHERE h.%4 = ? AND l.spid = ?), "
                                       "(SELECT COALESCE(sum(l.sl), 0) FROM %5 l JOIN %6 h ON h.id = l.%7 "
                                       "WHERE h.%4 = ? AND l.spid = ?)")
                            .arg(name(src.lines), name(src.header), name(src.number), name(src.partner),
                                 name(ret.lineTable), name(ret.headerTable), name(ret.numberColumn));
    for (auto it = filled.cbegin(); it != filled.cend(); ++it) {
        QSqlQuery q = db.exec(sql, {partnerId, it.key(), partnerId, it.key()});
        if (!q.next())
            throw DbError(QStringLiteral("no traded quantity"), it.key());
        const Quantity traded = Money::fromVariant(q.value(0));
        const Quantity returned = Money::fromVariant(q.value(1));
        if (returned + *it > traded)
            throw ReturnFillRefused(refusal);
    }
}

// Moves the goods totals by the return's sign (ascending goods id) and adds
// the lines under the return's number. Returns the new line ids in the
// document's order.
QList<qint64> addLines(Database &db, const Session &session, DocumentKind returnKind, const QString &returnNumber,
                       const QList<SourceLine> &lines)
{
    QMap<QString, Quantity> totals;
    for (const SourceLine &l : lines)
        totals[l.goodsId] += l.quantity;
    for (auto it = totals.cbegin(); it != totals.cend(); ++it)
        GoodsTotals::move(db, it.key(), *it * DocumentKinds::pickSign(returnKind));
    QList<qint64> ids;
    for (const SourceLine &l : lines) {
        if (returnKind == DocumentKind::CustomerReturn) {
            ids << db.insert(QStringLiteral("INSERT INTO xsthsp (xsid, spid, dj, sl, zhje, dzl, zje, czy) "
                                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                             {returnNumber, l.goodsId, l.price, l.quantity, l.amount, l.rate, l.gross, session.czyName});
        } else {
            ids << db.insert(QStringLiteral("INSERT INTO thsp (thid, spid, dj, sl, zje, czy) VALUES (?, ?, ?, ?, ?, ?)"),
                             {returnNumber, l.goodsId, l.price, l.quantity, l.amount, session.czyName});
        }
    }
    return ids;
}

// Runs one fill in its own transaction: a refusal passes as it is, with
// nothing written; any other failure becomes "保存失败！".
FilledReturn run(Database &db, const std::function<FilledReturn()> &fill)
{
    FilledReturn out;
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

void requireRight(const Session &session, const Source &src)
{
    if (!Rights::allows(session, src.right))
        throw ReturnFillRefused(src.right.refusal.toString());
}

} // namespace

QString notReturnable(const QString &number, const QString &prefix)
{
    return QStringLiteral("单据%1不能退货,只有\"%2\"开头的单据才能退货！").arg(number, prefix);
}

QString refusalOf(DocumentKind returnKind, const QString &number)
{
    const Source &src = sourceOf(returnKind);
    const QString trimmed = number.trimmed();
    if (src.prefix && !trimmed.startsWith(QLatin1String(src.prefix)))
        return notReturnable(trimmed, name(src.prefix));
    return {};
}

QString wholeReturnedBefore(const QString &number)
{
    return QStringLiteral("单据%1中的商品已经退过货，不能整单退货！").arg(number);
}

QString lineReturnedBefore(const QString &number)
{
    return QStringLiteral("单据%1中的商品已经退过货，不能退货！").arg(number);
}

FilledReturn wholeDocument(Database &db, const Session &session, DocumentKind returnKind, const ReturnTarget &target,
                           const QString &number)
{
    const Source &src = sourceOf(returnKind);
    const QString document = number.trimmed();
    const QString returnNumber = target.number.trimmed();
    return run(db, [&] {
        requireRight(session, src);
        if (src.prefix && !document.startsWith(QLatin1String(src.prefix)))
            throw ReturnFillRefused(notReturnable(document, name(src.prefix)));
        if (!PendingLines(db, returnKind, session.czyName).isEmpty(returnNumber))
            throw ReturnFillRefused(EmptyFirst, PromptTitle);
        const std::optional<SourceHeader> header = headerOf(db, src, document);
        if (!header)
            throw DbError(QStringLiteral("no saved document"), document);
        QList<SourceLine> lines;
        QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2 l WHERE l.%3 = ? ORDER BY l.id")
                                  .arg(name(src.lineColumns), name(src.lines), name(src.number)),
                              {document});
        while (q.next())
            lines << lineFrom(q);
        requireTraded(db, session, returnKind, header->names.partnerId, returnNumber, lines,
                      wholeReturnedBefore(document));

        FilledReturn out = header->names;
        out.lineIds = addLines(db, session, returnKind, returnNumber, lines);
        out.due = header->payable;
        out.refund = std::min(header->paid, header->payable);
        return out;
    });
}

FilledReturn documentLine(Database &db, const Session &session, DocumentKind returnKind, const ReturnTarget &target,
                          qint64 lineId, const QString &listedNumber)
{
    const Source &src = sourceOf(returnKind);
    const QString returnNumber = target.number.trimmed();
    const QString listed = listedNumber.trimmed();
    return run(db, [&] {
        requireRight(session, src);
        // A line listed under another kind's number is not a line of the
        // document table: its id would name an unrelated line there.
        if (!listed.isEmpty() && src.prefix && !listed.startsWith(QLatin1String(src.prefix)))
            throw ReturnFillRefused(notReturnable(listed, name(src.prefix)));
        QSqlQuery q = db.exec(QStringLiteral("SELECT %1, l.%3 FROM %2 l JOIN %4 h ON h.id = l.%3 WHERE l.id = ?")
                                  .arg(name(src.lineColumns), name(src.lines), name(src.number), name(src.header)),
                              {lineId});
        if (!q.next())
            throw DbError(QStringLiteral("no saved line"), QString::number(lineId));
        SourceLine line = lineFrom(q);
        // One line goes back at its amount, without its discount rate.
        line.rate = Money(1);
        line.gross = line.amount;
        const QString number = q.value(6).toString();
        if (!listed.isEmpty() && number != listed)
            throw DbError(QStringLiteral("line not of the listed document"), listed);
        const std::optional<SourceHeader> header = headerOf(db, src, number);
        if (!header)
            throw DbError(QStringLiteral("no saved document"), number);

        PendingLines pending(db, returnKind, session.czyName);
        const bool intoOpenWindow = target.partnerId != 0 && target.partnerId == header->names.partnerId
                                    && target.warehouseId == header->names.warehouseId;
        if (!pending.isEmpty(returnNumber) && !intoOpenWindow)
            throw ReturnFillRefused(EmptyFirst, PromptTitle);
        requireTraded(db, session, returnKind, header->names.partnerId, returnNumber, {line},
                      lineReturnedBefore(number));

        FilledReturn out = header->names;
        out.lineIds = addLines(db, session, returnKind, returnNumber, {line});
        out.due = pending.total(returnNumber);
        out.refund = out.due;
        return out;
    });
}

} // namespace lcjxc::DocumentReturnFill

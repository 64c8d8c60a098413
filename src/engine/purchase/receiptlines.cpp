/*
 * Reads, discards and renumbers the pending lines of a purchase receipt being entered, and reads
 * the receipt window's choices. The line query is limited to the operator, the receipt number and
 * the window's own line ids, and to lines still open by DocumentKinds' open-line condition; ids
 * and discard go through PendingLines for the receipt kind. renumber takes the next CJ number and
 * moves the lines in one transaction, and ReceiptDefaults reads staff and the xtcs setting
 * directly.
 */
#include "receiptlines.h"

#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/documents/numbering.h"
#include "engine/session/session.h"
#include "engine/documents/documentkind.h"
#include "engine/documents/pendinglines.h"
#include "engine/stock/stockfailure.h"

#include <optional>

namespace lcjxc {

namespace ReceiptLines {

namespace {

QString openLine() { return DocumentKinds::openLineCondition(DocumentKind::PurchaseReceipt); }

} // namespace

QSqlQuery select(Database &db, const QString &operatorName, const QString &number, const QList<qint64> &lineIds)
{
    // Operator, trimmed number, then the ids, in the order of czy, jhid and the IN marks.
    QVariantList params{operatorName, number.trimmed()};
    for (qint64 id : lineIds)
        params << id;
    // An empty list matches no line.
    const QString listed = lineIds.isEmpty() ? QStringLiteral("1 = 0")
                                             : QStringLiteral("l.id IN (%1)").arg(Database::marks(lineIds.size()));
    return db.exec(QStringLiteral("SELECT l.id, l.jhid, l.spid, s.spmc, l.dj, l.sl, l.zje, s.dw, s.ys, s.ggxh, s.kc, "
                                  "s.sccs, s.bz FROM jhsp l JOIN spxx s ON s.id = l.spid "
                                  "WHERE l.czy = ? AND l.jhid = ? AND %1 AND %2 ORDER BY l.id")
                       .arg(openLine(), listed),
                   params);
}

QList<qint64> ids(Database &db, const QString &operatorName, const QString &number)
{
    QList<qint64> out;
    for (const PendingLine &line : PendingLines(db, DocumentKind::PurchaseReceipt, operatorName).lines(number))
        out << line.id;
    return out;
}

void discard(Database &db, const QString &operatorName, const QList<qint64> &lineIds)
{
    PendingLines(db, DocumentKind::PurchaseReceipt, operatorName).discard(lineIds);
}

QString renumber(Database &db, const Session &session, const QString &shownNumber, const QDate &date,
                 const QList<qint64> &lineIds)
{
    QString number;
    std::optional<NumberingError> numbering;
    try {
        stock_detail::failWith(stock_detail::saveFailed(), [&] {
            Transaction tx(db);
            // The prefix is held inside the transaction before next runs, built from the same
            // kind, date and operator code that next is given.
            DocumentNumbering::holdPrefix(db, DocumentNumbering::prefix(NumberKind::CJ, date, session.czyCode));
            try {
                number = DocumentNumbering::next(db, NumberKind::CJ, date, session.czyCode);
            } catch (const NumberingError &e) {
                // Kept so that the EngineError caught below can be replaced by the numbering's own
                // error and message.
                numbering = e;
                throw;
            }
            // Only the listed ids move from shownNumber; other lines under that number stay where
            // they are.
            PendingLines(db, DocumentKind::PurchaseReceipt, session.czyName).rekey(lineIds, shownNumber, number);
            tx.commit();
        });
    } catch (const EngineError &) {
        // A failure after the number was taken is rethrown unchanged; only a numbering failure is
        // swapped in.
        if (numbering)
            throw *numbering;
        throw;
    }
    return number;
}

} // namespace ReceiptLines

namespace ReceiptDefaults {

QList<Choice> handlers(Database &db)
{
    // Id 4 is left out, the same id handler() refuses; ties in cgs fall back to ascending id.
    QSqlQuery q = db.exec(QStringLiteral("SELECT id, ygmc FROM ygxx WHERE id <> ? ORDER BY cgs DESC, id"), {4});
    QList<Choice> out;
    while (q.next())
        out << Choice{q.value(0).toLongLong(), q.value(1).toString()};
    return out;
}

std::optional<Choice> handler(Database &db, qint64 id)
{
    // The id that handlers() leaves out gives no choice, the same as an unknown id.
    if (id == 4)
        return std::nullopt;
    QSqlQuery q = db.exec(QStringLiteral("SELECT id, ygmc FROM ygxx WHERE id = ?"), {id});
    if (!q.next())
        return std::nullopt;
    return Choice{q.value(0).toLongLong(), q.value(1).toString()};
}

bool asksSupplierNumber(Database &db)
{
    // toBool makes any non-zero stored value true.
    return db.scalar(QStringLiteral("SELECT ysdh FROM xtcs")).toBool();
}

} // namespace ReceiptDefaults
} // namespace lcjxc

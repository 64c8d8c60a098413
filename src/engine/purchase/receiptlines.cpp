#include "receiptlines.h"

#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/documents/numbering.h"
#include "engine/session/session.h"
#include "engine/documents/documentkind.h"
#include "engine/documents/pendinglines.h"
#include "engine/stock/stockfailure.h"

#include <QStringList>

namespace lcjxc {

namespace ReceiptLines {

namespace {

QString openLine() { return DocumentKinds::openLineCondition(DocumentKind::PurchaseReceipt); }

} // namespace

QSqlQuery select(Database &db, const QString &operatorName, const QString &number)
{
    return db.exec(QStringLiteral("SELECT l.id, l.jhid, l.spid, s.spmc, l.dj, l.sl, l.zje, s.dw, s.ys, s.ggxh, s.kc, "
                                  "s.sccs, s.bz FROM jhsp l JOIN spxx s ON s.id = l.spid "
                                  "WHERE l.czy = ? AND l.jhid = ? AND %1 ORDER BY l.id")
                       .arg(openLine()),
                   {operatorName, number.trimmed()});
}

QList<qint64> ids(Database &db, const QString &operatorName, const QString &number)
{
    QSqlQuery q = select(db, operatorName, number);
    QList<qint64> out;
    while (q.next())
        out << q.value(0).toLongLong();
    return out;
}

int rekey(Database &db, const QString &operatorName, const QList<qint64> &lineIds, const QString &oldNumber,
          const QString &newNumber)
{
    const QString from = oldNumber.trimmed();
    const QString to = newNumber.trimmed();
    if (from == to || lineIds.isEmpty())
        return 0;
    QStringList marks;
    QVariantList params{to, from, operatorName};
    for (qint64 id : lineIds) {
        marks << QStringLiteral("?");
        params << id;
    }
    QSqlQuery q = db.exec(QStringLiteral("UPDATE jhsp SET jhid = ? WHERE jhid = ? AND czy = ? AND id IN (%1)")
                              .arg(marks.join(u',')),
                          params);
    return q.numRowsAffected();
}

void discard(Database &db, const QString &operatorName, const QList<qint64> &lineIds)
{
    PendingLines lines(db, DocumentKind::PurchaseReceipt, operatorName);
    stock_detail::failWith(stock_detail::deleteFailed(), [&] {
        Transaction tx(db);
        for (qint64 id : lineIds)
            lines.remove(id);
        tx.commit();
    });
}

QString renumber(Database &db, const Session &session, const QString &shownNumber, const QDate &date,
                 const QList<qint64> &lineIds)
{
    const QString number = DocumentNumbering::next(db, NumberKind::CJ, date, session.czyCode);
    if (number == shownNumber.trimmed())
        return number;
    stock_detail::failWith(stock_detail::saveFailed(), [&] {
        Transaction tx(db);
        rekey(db, session.czyName, lineIds, shownNumber, number);
        tx.commit();
    });
    return number;
}

} // namespace ReceiptLines

namespace ReceiptDefaults {

QList<Choice> handlers(Database &db)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT id, ygmc FROM ygxx WHERE id <> ? ORDER BY cgs DESC, id"), {4});
    QList<Choice> out;
    while (q.next())
        out << Choice{q.value(0).toLongLong(), q.value(1).toString()};
    return out;
}

std::optional<Choice> handler(Database &db, qint64 id)
{
    if (id == 4)
        return std::nullopt;
    QSqlQuery q = db.exec(QStringLiteral("SELECT id, ygmc FROM ygxx WHERE id = ?"), {id});
    if (!q.next())
        return std::nullopt;
    return Choice{q.value(0).toLongLong(), q.value(1).toString()};
}

bool asksSupplierNumber(Database &db)
{
    return db.scalar(QStringLiteral("SELECT ysdh FROM xtcs")).toBool();
}

} // namespace ReceiptDefaults
} // namespace lcjxc

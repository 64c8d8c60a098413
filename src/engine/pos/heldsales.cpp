#include "heldsales.h"

#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/documents/documentkind.h"
#include "engine/documents/numbering.h"
#include "engine/documents/openlines.h"
#include "engine/documents/pendinglines.h"
#include "engine/session/session.h"
#include "engine/stock/stockfailure.h"

#include <QSqlQuery>

namespace lcjxc::HeldSales {

using namespace stock_detail;

namespace {

const QString HoldFailed = QStringLiteral("挂单失败！");

// The operator's held sale headers, aliased `h`; the operator is the one
// parameter.
QString heldBy()
{
    return QStringLiteral("h.czy = ? AND NOT (%1)").arg(DocumentKinds::savedSaleCondition(QStringLiteral("h")));
}

} // namespace

HoldOutcome hold(Database &db, const Session &session, const QString &number, const QDate &date)
{
    const QString n = number.trimmed();
    return failWith<NumberingError>(HoldFailed, [&] {
        Transaction tx(db);
        // A window entering goods under the number waits for this, or this
        // for it.
        DocumentNumbering::holdPrefix(db, DocumentNumbering::prefixOf(n));
        HoldOutcome outcome;
        QSqlQuery header = db.exec(QStringLiteral("SELECT %1 FROM lsxsd h WHERE h.id = ?")
                                       .arg(DocumentKinds::savedSaleCondition(QStringLiteral("h"))),
                                   {n});
        if (!header.next()) {
            db.exec(QStringLiteral("INSERT INTO lsxsd (id, xsrq, czy) VALUES (?, ?, ?)"),
                    {n, date.toString(QStringLiteral("yyyy-MM-dd")), session.czyName});
            outcome.headerWritten = true;
        } else if (header.value(0).toBool()) {
            throw EngineError(HoldFailed, QStringLiteral("sale %1 is posted already").arg(n));
        }
        outcome.nextNumber = DocumentNumbering::next(db, NumberKind::XS, date, session.czyCode);
        tx.commit();
        return outcome;
    });
}

QList<HeldSale> list(Database &db, const QString &operatorName)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT h.id, s.spmc FROM lsxsd h JOIN lsxssp l ON l.xsid = h.id "
                                         "LEFT JOIN spxx s ON s.id = l.spid WHERE %1 AND l.czy = ? ORDER BY h.id, l.id")
                              .arg(heldBy()),
                          {operatorName, operatorName});
    QList<HeldSale> out;
    while (q.next()) {
        const QString number = q.value(0).toString();
        if (out.isEmpty() || out.last().number != number)
            out.append({number, {}});
        out.last().goodsNames << q.value(1).toString();
    }
    return out;
}

QList<qint64> resume(Database &db, const QString &operatorName, const QString &number)
{
    const QString n = number.trimmed();
    if (db.scalar(QStringLiteral("SELECT count(*) FROM lsxsd h WHERE h.id = ? AND ") + heldBy(), {n, operatorName}).toInt() == 0)
        throw EngineError(QStringLiteral("系统中没有该收银员的挂单单据,不能解挂!"));
    return OpenLines::ids(db, DocumentKind::Sale, operatorName, n);
}

void remove(Database &db, const QString &operatorName, const QString &number)
{
    const QString n = number.trimmed();
    failWith(deleteFailed(), [&] {
        Transaction tx(db);
        // Only while it is still held: a sale resumed and posted elsewhere
        // meanwhile stays as it is.
        const int removed = db.exec(QStringLiteral("DELETE FROM lsxsd WHERE id IN (SELECT h.id FROM lsxsd h "
                                                   "WHERE h.id = ? AND %1)")
                                        .arg(heldBy()),
                                    {n, operatorName})
                                .numRowsAffected();
        if (removed != 1)
            throw EngineError(deleteFailed(), QStringLiteral("%1 is no held sale of %2").arg(n, operatorName));
        if (!PendingLines(db, DocumentKind::Sale, operatorName).discard(n))
            throw EngineError(deleteFailed(), QStringLiteral("the lines of %1 were not given back").arg(n));
        tx.commit();
    });
}

} // namespace lcjxc::HeldSales

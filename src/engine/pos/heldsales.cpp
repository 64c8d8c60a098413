/*
 * Manages held sales. hold writes or reuses a bare lsxsd header and releases the till's lines to
 * owner 0, and resume claims them back for a till. list shows the operator's held sales that no
 * other live till has taken. remove and dropWhenEmptied delete headers. Every write locks the
 * header through TillLines::lockHeader and judges the sale on that locked row, inside a
 * transaction, which for dropWhenEmptied is the caller's. The syz column of a line holds the token
 * of the till that owns it, with 0 meaning no till.
 */
#include "heldsales.h"

#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/documents/documentkind.h"
#include "engine/documents/documentsave.h"
#include "engine/documents/numbering.h"
#include "engine/documents/pendinglines.h"
#include "engine/documents/stagingowner.h"
#include "engine/documents/tilllines.h"
#include "engine/pos/till.h"
#include "engine/stock/stockfailure.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace lcjxc::HeldSales {

using namespace stock_detail;

namespace {

const QString HoldFailed = QStringLiteral("挂单失败！");
const QString NoHeldSale = QStringLiteral("系统中没有该收银员的挂单单据,不能解挂!");

// The operator's held sale headers, aliased `h`; the operator is the one
// parameter.
QString heldBy()
{
    // The caller binds the operator once for this fragment; headers meeting the saved-sale
    // condition on alias h are excluded.
    return QStringLiteral("h.czy = ? AND NOT (%1)").arg(DocumentKinds::savedSaleCondition(QStringLiteral("h")));
}

// Whether the locked header `number` is a held sale of the till's operator.
bool heldByOperator(Till &till, const QString &number)
{
    const TillLines::LockedHeader header = TillLines::lockHeader(till.db(), number);
    // All three must hold: the row exists, it is still held rather than posted, and this till's
    // operator held it.
    return header.exists && header.held && header.operatorName == till.operatorName();
}

} // namespace

HoldOutcome hold(Till &till, const QString &number, const QList<qint64> &lineIds, const QDate &date)
{
    const QString n = number.trimmed();
    Database &db = till.db();
    return retryingFailWith(db, HoldFailed, [&] {
        Transaction tx(db);
        // A till entering goods under the number waits for this, or this
        // for it.
        DocumentNumbering::holdPrefix(db, DocumentNumbering::prefixOf(n));
        HoldOutcome outcome;
        const TillLines::LockedHeader header = TillLines::lockHeader(db, n);
        // A first hold writes the header with only id, date and operator; a resumed sale that is
        // held again finds its own held header and keeps it.
        if (!header.exists) {
            db.exec(QStringLiteral("INSERT INTO lsxsd (id, xsrq, czy) VALUES (?, ?, ?)"),
                    {n, date.toString(QStringLiteral("yyyy-MM-dd")), till.operatorName()});
            outcome.headerWritten = true;
        } else if (!header.held || header.operatorName != till.operatorName()) {
            throw EngineError(HoldFailed, QStringLiteral("sale %1 is posted already or not the operator's").arg(n));
        }
        // The sale's lines are exactly the till's listed ones; they go back
        // to no till, for any till of the operator to resume.
        const int owner = till.token();
        // held keeps the till's order of lines, limited to those the caller listed; owned lines
        // that are not listed are left out.
        const QSet<qint64> listed(lineIds.begin(), lineIds.end());
        QList<qint64> held;
        for (qint64 id : TillLines::ownUnder(db, owner, n)) {
            if (listed.contains(id))
                held << id;
        }
        // The open lines under the number must equal the listed owned ones in count, e.g. 3 open
        // lines with only 2 listed refuses the hold.
        if (held.isEmpty() || DocumentSave::openLinesUnder(db, DocumentKind::Sale, n) != held.size())
            throw EngineError(HoldFailed, QStringLiteral("the open lines of %1 are not the till's listed ones").arg(n));
        // Passing the lines to owner 0 releases them, so any till of the operator can resume them.
        TillLines::pass(db, held, owner, 0);
        tx.commit();
        return outcome;
    });
}

QList<HeldSale> list(Till &till)
{
    Database &db = till.db();
    const QString &op = till.operatorName();
    // The operator is bound twice, for the header condition and for the line's czy; rows come
    // grouped by number, then by line id.
    QSqlQuery q = db.exec(QStringLiteral("SELECT h.id, s.spmc, l.syz FROM lsxsd h JOIN lsxssp l ON l.xsid = h.id "
                                         "LEFT JOIN spxx s ON s.id = l.spid WHERE %1 AND l.czy = ? ORDER BY h.id, l.id")
                              .arg(heldBy()),
                          {op, op});
    QList<HeldSale> all;
    QList<QList<int>> owners;
    QSet<int> others;
    const int mine = till.token();
    while (q.next()) {
        const QString number = q.value(0).toString();
        // Because of the ORDER BY, consecutive rows with the same number belong to one sale;
        // owners runs parallel to all, one list per sale.
        if (all.isEmpty() || all.last().number != number) {
            all.append({number, {}});
            owners.append(QList<int>());
        }
        all.last().goodsNames << q.value(1).toString();
        const int owner = q.value(2).toInt();
        owners.last() << owner;
        // Only tokens of other tills need a liveness check: 0 means released, and this till's own
        // token means the sale is already its own.
        if (owner != 0 && owner != mine)
            others.insert(owner);
    }
    // Those another live till has resumed are its current sale.
    const QSet<int> live = StagingOwner::live(db, others);
    QList<HeldSale> out;
    for (qsizetype i = 0; i < all.size(); ++i) {
        // A sale is shown unless one of its lines is owned by another till that StagingOwner
        // reports live; lines of a till that is gone do not hide it.
        if (std::none_of(owners[i].begin(), owners[i].end(), [&](int owner) { return live.contains(owner); }))
            out << all[i];
    }
    return out;
}

QList<qint64> resume(Till &till, const QString &number)
{
    const QString n = number.trimmed();
    Database &db = till.db();
    return retryingTransient(db, [&] {
        Transaction tx(db);
        const int owner = till.token();
        // The header is locked and checked before the lines are read, so this and a concurrent
        // hold, deletion or payment follow one another.
        if (!heldByOperator(till, n))
            throw EngineError(NoHeldSale, QStringLiteral("%1 is no held sale of %2").arg(n, till.operatorName()));
        const TillLines::LinesUnder lines = TillLines::linesUnder(db, till.operatorName(), n, owner);
        // Refused while another till's token is on its lines; otherwise the lines take this till's
        // token and their ids are returned.
        if (lines.withAnotherTill)
            throw EngineError(NoHeldSale, QStringLiteral("%1 is resumed by another till").arg(n));
        TillLines::take(db, lines.ids, owner);
        tx.commit();
        return lines.ids;
    });
}

void dropWhenEmptied(Till &till, const QList<qint64> &leaving)
{
    // When no line leaves, no header can be emptied.
    if (leaving.isEmpty())
        return;
    Database &db = till.db();
    const QVariant listed = db.listValue(leaving);
    QStringList numbers;
    QSqlQuery q = db.exec(QStringLiteral("SELECT DISTINCT xsid FROM lsxssp WHERE %1 ORDER BY xsid").arg(db.inList(QStringLiteral("id"))),
                          {listed});
    while (q.next())
        numbers << q.value(0).toString();
    // The number query is released before the loop runs its own statements on the same connection.
    q.finish();
    for (const QString &n : std::as_const(numbers)) {
        // Posted sales and other operators' held sales are skipped; the check also locks each
        // header that is examined.
        if (!heldByOperator(till, n))
            continue;
        const int staying = db.scalar(QStringLiteral("SELECT count(*) FROM lsxssp WHERE xsid = ? AND NOT (%1)")
                                          .arg(db.inList(QStringLiteral("id"))),
                                      {n, listed})
                                .toInt();
        if (staying == 0)
            db.exec(QStringLiteral("DELETE FROM lsxsd WHERE id = ?"), {n});
    }
}

void remove(Till &till, const QString &number)
{
    const QString n = number.trimmed();
    Database &db = till.db();
    retryingFailWith(db, deleteFailed(), [&] {
        Transaction tx(db);
        // Judged on the locked header: a payment completing it meanwhile
        // is waited for, and the sale it posted stays whole.
        if (!heldByOperator(till, n))
            throw EngineError(deleteFailed(), QStringLiteral("%1 is no held sale of %2").arg(n, till.operatorName()));
        const TillLines::LinesUnder lines = TillLines::linesUnder(db, till.operatorName(), n, till.token());
        if (lines.withAnotherTill)
            throw EngineError(deleteFailed(), QStringLiteral("%1 is resumed by another till").arg(n));
        // The header and the lines found by linesUnder go in the same transaction, so a failure
        // leaves both.
        db.exec(QStringLiteral("DELETE FROM lsxsd WHERE id = ?"), {n});
        PendingLines(db, DocumentKind::Sale, till.operatorName()).discard(lines.ids);
        tx.commit();
    });
}

} // namespace lcjxc::HeldSales

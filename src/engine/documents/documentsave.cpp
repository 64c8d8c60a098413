/*
 * Carries out the steps every document save shares. ask puts the short-payment and confirmation
 * questions before anything is written, and its outcome tells the caller whether to write. run
 * executes the save's transaction with retries and folds failures into SaveFailed. Inside that
 * transaction, takeNumber picks the saved number, moves the window's pending lines onto it and
 * locks them; names reads what the journals copy; and countHandler raises the staff counter.
 */
#include "documentsave.h"

#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/documents/numbering.h"
#include "engine/documents/pendinglines.h"
#include "engine/session/session.h"

#include <QSet>
#include <QSqlQuery>

namespace lcjxc {

LinesTakenError::LinesTakenError(QString detail) : EngineError(DocumentSave::LinesTaken, std::move(detail)) {}

namespace DocumentSave {

int openLinesUnder(Database &db, DocumentKind kind, const QString &number)
{
    const DocumentKindInfo &k = DocumentKinds::info(kind);
    const QString n = number.trimmed();
    // The trimmed number is bound twice: once for the number column and once for the placeholder
    // the open-number condition carries.
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1 l WHERE l.%2 = ? AND %3")
                         .arg(QLatin1String(k.lineTable), QLatin1String(k.numberColumn),
                              DocumentKinds::openNumberCondition(kind)),
                     {n, n})
        .toInt();
}

TakenNumber takeNumber(Database &db, DocumentKind kind, const Session &session, const QString &shownNumber,
                       const QDate &date, const QList<qint64> &lineIds, const QList<int> &warehouses,
                       bool stockEverywhere)
{
    const QString shown = shownNumber.trimmed();
    const auto numberKind = DocumentNumbering::kindOf(DocumentKinds::code(kind));
    if (!numberKind)
        throw DbError(QStringLiteral("no numbering for this kind of document"), DocumentKinds::code(kind));
    if (!date.isValid())
        throw NumberingError(QStringLiteral("单据日期无效！"), QStringLiteral("invalid document date"));
    const QString prefix = DocumentNumbering::prefix(*numberKind, date, session.czyCode);
    DocumentNumbering::holdPrefix(db, prefix);
    // Duplicate ids count once, so listed is the number of distinct lines the save expects to find
    // and lock.
    const int listed = int(QSet<qint64>(lineIds.begin(), lineIds.end()).size());
    if (listed == 0)
        throw LinesTakenError(QStringLiteral("no lines listed"));

    // Under the shown number lie the listed lines (unless another window
    // took some: then the lines read below are too few and nothing is kept).
    TakenNumber taken;
    taken.number = DocumentNumbering::next(db, *numberKind, date, session.czyCode);
    // A candidate equal to the shown number may hold exactly the listed lines, and any other
    // candidate none. For example, with 3 listed lines, the shown number passes with 3 open lines
    // under it, while a candidate holding 2 lines of another window is replaced by the number
    // after it.
    while (openLinesUnder(db, kind, taken.number) > (taken.number == shown ? listed : 0))
        taken.number = DocumentNumbering::after(prefix, taken.number);

    PendingLines pending(db, kind, session.czyName);
    // Runs only after the lock read fewer lines than listed. If every listed line still lies under
    // the taken number, the shortfall came from their goods; otherwise a line went elsewhere.
    const auto refuse = [&] {
        // Lines of goods deleted meanwhile are not read either: that is a
        // failure of the save, not a line saved elsewhere.
        if (pending.countListed(taken.number, lineIds) == listed)
            throw DbError(QStringLiteral("a goods of the document no longer exists"));
        throw LinesTakenError(QStringLiteral("lines no longer pending under %1").arg(shown));
    };
    // Lines move only when the number changed; a move touching fewer than all listed lines means
    // some had left the shown number.
    if (taken.number != shown && pending.rekey(lineIds, shown, taken.number) != listed)
        throw LinesTakenError(QStringLiteral("lines no longer pending under %1").arg(shown));
    LockedLines locked = pending.lockListed(taken.number, lineIds, warehouses, stockEverywhere);
    if (locked.lines.size() != listed)
        refuse();
    taken.lines = std::move(locked.lines);
    taken.stock = std::move(locked.stock);
    return taken;
}

SaveResult ask(const SaveQuestions &questions, Money payable, Money paid)
{
    SaveResult result;
    result.payable = payable;
    result.paid = paid;
    if (payable > paid) {
        const ShortPayment answer = questions.shortPayment ? questions.shortPayment(payable - paid) : ShortPayment::Debt;
        if (answer == ShortPayment::Cancel) {
            result.outcome = SaveResult::Abandoned;
            return result;
        }
        // For example, payable 100, paid 80 and Discount give a discount of 20 and payable 80,
        // while paid stays 80, so nothing remains owed.
        if (answer == ShortPayment::Discount) {
            result.discount = payable - paid;
            result.payable = paid;
        }
    }
    if (questions.confirm && !questions.confirm()) {
        result.outcome = SaveResult::Declined;
        result.payable = payable;
        result.discount = {};
        return result;
    }
    result.outcome = SaveResult::Saved;
    return result;
}

void run(Database &db, const std::function<void()> &once)
{
    try {
        // The statements of a save are prepared once per connection.
        Database::StatementReuse reuse(db);
        retryingTransient(db, once);
    } catch (const LinesTakenError &) {
        throw;
    } catch (const MoneyOverflow &) {
        throw;
    } catch (const NumberingError &) {
        throw;
    } catch (const EngineError &e) {
        // The cause becomes "message | detail", or the message alone when its detail is empty.
        QString detail = e.message();
        if (!e.detail().isEmpty())
            detail += QStringLiteral(" | ") + e.detail();
        throw EngineError(SaveFailed, detail);
    }
}

Names names(Database &db, DocumentKind kind, qint64 partnerId, qint64 handlerId, int warehouseId)
{
    // The partner's table by the kind: fixed texts.
    QString partner = QStringLiteral("''");
    QVariantList params;
    switch (kind) {
    case DocumentKind::PurchaseReceipt:
    case DocumentKind::PurchaseReturn:
        partner = QStringLiteral("(SELECT g.ghsmc FROM ghsxx g WHERE g.id = ?)");
        params << partnerId;
        break;
    case DocumentKind::Sale:
    case DocumentKind::CustomerReturn:
    case DocumentKind::Lending:
        partner = QStringLiteral("(SELECT k.khmc FROM khxx k WHERE k.id = ?)");
        params << partnerId;
        break;
    default:
        break;
    }
    params << handlerId << warehouseId;
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1, (SELECT y.ygmc FROM ygxx y WHERE y.id = ?), "
                                         "(SELECT c.ckmc FROM ckxx c WHERE c.id = ?)")
                              .arg(partner),
                          params);
    // A scalar subquery with no matching row yields NULL, which is how a missing partner, staff
    // member or warehouse is detected.
    if (!q.next() || q.isNull(0) || q.isNull(1) || q.isNull(2))
        throw DbError(QStringLiteral("partner, staff member or warehouse not found"));
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
}

void countHandler(Database &db, StaffCounter counter, qint64 handlerId)
{
    // The column is chosen by the counter; no row updated means the id matches no staff member.
    if (db.exec(QStringLiteral("UPDATE ygxx SET %1 = %1 + 1 WHERE id = ?").arg(DocumentDefaults::counterColumn(counter)),
                {handlerId})
            .numRowsAffected()
        < 1)
        throw DbError(QStringLiteral("no staff member %1").arg(handlerId));
}

} // namespace DocumentSave
} // namespace lcjxc

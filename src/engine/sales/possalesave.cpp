#include "possalesave.h"

#include "engine/accounts/partnerbalances.h"
#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/documents/documentsave.h"
#include "engine/documents/numbering.h"
#include "engine/documents/pendinglines.h"
#include "engine/documents/tilllines.h"
#include "engine/sales/saleposting.h"
#include "engine/sales/salesave.h"
#include "engine/session/session.h"
#include "engine/stock/stockfailure.h"

#include <QSet>
#include <QSqlQuery>

#include <optional>

namespace lcjxc::PosSaleSave {

namespace {

QString dayText(const QDate &date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

// The number under which the listed lines lie open for the operator, when
// they all lie under one; else the shown number, under which a save finds
// them gone.
QString numberOfListed(Database &db, const QString &operatorName, const QString &shown, const QList<qint64> &lineIds)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT DISTINCT l.xsid FROM lsxssp l WHERE l.czy = ? AND %1 AND %2")
                              .arg(db.inList(QStringLiteral("l.id")),
                                   DocumentKinds::openLineCondition(DocumentKind::Sale)),
                          {operatorName, db.listValue(lineIds)});
    QStringList numbers;
    while (q.next())
        numbers << q.value(0).toString();
    return numbers.size() == 1 ? numbers.first() : shown;
}

// Whether `number` is a sale this operator held: a header without customer
// and with nothing received.
bool heldByOperator(Database &db, const QString &number, const QString &operatorName)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM lsxsd WHERE id = ? AND COALESCE(kh, 0) = 0 "
                                    "AND COALESCE(sfje, 0) = 0 AND czy = ?"),
                     {number, operatorName})
               .toInt()
           > 0;
}

// The held sale's number and lines when the sale completes a held header of
// this operator under which exactly the listed lines lie open; nothing
// otherwise. Holds the number's prefix, as every save under a number does,
// and then the header row: a deletion of the held sale waits for this
// payment, or this payment for the deletion, and then finds no held sale.
std::optional<DocumentSave::TakenNumber> takeHeld(Database &db, const Session &session, const QString &number,
                                                  const PosSale &sale)
{
    DocumentNumbering::holdPrefix(db, DocumentNumbering::prefixOf(number));
    const TillLines::LockedHeader header = TillLines::lockHeader(db, number);
    if (!header.exists || !header.held || header.operatorName != session.czyName)
        return std::nullopt;
    const int listed = int(QSet<qint64>(sale.lineIds.begin(), sale.lineIds.end()).size());
    PendingLines pending(db, DocumentKind::Sale, session.czyName);
    if (pending.countListed(number, sale.lineIds) != listed
        || DocumentSave::openLinesUnder(db, DocumentKind::Sale, number) != listed)
        return std::nullopt;
    LockedLines locked = pending.lockListed(number, sale.lineIds, {sale.warehouseId});
    if (locked.lines.size() != listed)
        throw LinesTakenError(QStringLiteral("lines no longer pending under %1").arg(number));
    DocumentSave::TakenNumber taken;
    taken.number = number;
    taken.lines = std::move(locked.lines);
    taken.stock = std::move(locked.stock);
    return taken;
}

QString writeOnce(Database &db, const Session &session, const PosSale &sale, Money received,
                  const std::function<void(const QString &)> &afterHeader)
{
    Transaction tx(db);
    // The staff counter first: it leads the lock order of every sale.
    DocumentSave::countHandler(db, StaffCounter::Sales, sale.handlerId);
    const QString at = numberOfListed(db, session.czyName, sale.number.trimmed(), sale.lineIds);
    const std::optional<DocumentSave::TakenNumber> held = takeHeld(db, session, at, sale);
    const DocumentSave::TakenNumber taken =
        held ? *held
             : DocumentSave::takeNumber(db, DocumentKind::Sale, session, at, sale.date, sale.lineIds,
                                        {sale.warehouseId});
    const QString &number = taken.number;
    // Only the till's own lines: none another till works on.
    if (TillLines::own(db, sale.owner, sale.lineIds).size() != taken.lines.size())
        throw LinesTakenError(QStringLiteral("lines of another till listed under %1").arg(number));
    const DocumentSave::Names names =
        DocumentSave::names(db, DocumentKind::Sale, sale.customerId, sale.handlerId, sale.warehouseId);

    if (held) {
        // Completed only while it is still held; it keeps its operator.
        const int completed =
            db.exec(QStringLiteral("UPDATE lsxsd SET kh = ?, ck = ?, xsrq = ?, yfje = ?, sfje = ?, jbr = ?, bz = ?, "
                                   "bid = ?, yhje = ? WHERE id = ? AND COALESCE(kh, 0) = 0 AND COALESCE(sfje, 0) = 0"),
                    {sale.customerId, sale.warehouseId, dayText(sale.date), sale.due, received, sale.handlerId,
                     QString(), QString(), Money(), number})
                .numRowsAffected();
        if (completed != 1)
            throw DbError(QStringLiteral("the held sale %1 is no longer held").arg(number));
    } else {
        SaleSave::insertHeader(db, {.number = number,
                                    .customerId = sale.customerId,
                                    .warehouseId = sale.warehouseId,
                                    .date = sale.date,
                                    .payable = sale.due,
                                    .received = received,
                                    .handlerId = sale.handlerId,
                                    .operatorName = session.czyName});
    }
    if (afterHeader)
        afterHeader(number);
    PartnerBalances::sale(db, sale.customerId, sale.due, received);

    SalePosting posting(db, session.czyName, number, sale.date, sale.warehouseId,
                        {names.partner, names.handler, names.warehouse});
    posting.postLines(taken.lines, taken.stock);
    SaleSave::logSaved(db, session.czyName, number, posting.lineCount());
    // The statistics count what the lines came to, before the rounding of
    // the amount due.
    Money lineSum;
    for (const LineWithGoods &l : taken.lines)
        lineSum += l.line.amount;
    posting.recordFigures(lineSum, Money());
    posting.recordCash(received, sale.account, QString(), SalePosting::ZeroCash::Recorded);
    tx.commit();
    return number;
}

} // namespace

qint64 check(Database &db, const PosHeader &header)
{
    if (header.customer.trimmed().isEmpty())
        throw DocumentInputError(SaleSave::NoCustomer, DocumentField::Partner);
    if (header.warehouse.trimmed().isEmpty())
        throw DocumentInputError(SaleSave::NoWarehouse, DocumentField::Warehouse);
    if (header.handler.trimmed().isEmpty())
        throw DocumentInputError(SaleSave::NoHandler, DocumentField::Handler);
    if (header.account.trimmed().isEmpty())
        throw DocumentInputError(NoPaymentMethod, DocumentField::Account);
    return SaleSave::customerNamed(db, header.customer);
}

Money amountDue(Money total) { return total.rounded(2); }

Money received(Money due, Money paid) { return paid >= due ? due : paid; }

QString save(Database &db, const Session &session, const PosSale &sale,
             const std::function<void(const QString &)> &afterHeader)
{
    const Money kept = received(sale.due, sale.paid);
    QString number;
    DocumentSave::run(db, [&] { number = writeOnce(db, session, sale, kept, afterHeader); });
    return number;
}

QString numberAfterFailure(Database &db, const Session &session, const QString &number,
                           const QList<qint64> &lineIds, const QDate &date, int owner)
{
    const QString shown = number.trimmed();
    if (heldByOperator(db, shown, session.czyName))
        return shown;
    return stock_detail::retryingFailWith<NumberingError>(db, stock_detail::saveFailed(), [&] {
        Transaction tx(db);
        const QString free = TillLines::freeNumber(db, session.czyName, owner,
                                                   DocumentNumbering::next(db, NumberKind::XS, date, session.czyCode));
        PendingLines(db, DocumentKind::Sale, session.czyName).rekey(lineIds, shown, free);
        tx.commit();
        return free;
    });
}

} // namespace lcjxc::PosSaleSave

/*
 * Holds the steps shared by deleting saved documents and payments. run() wraps each deletion's
 * transaction with the retry and turns failures into "删除失败！". finishTrade chains, inside the
 * caller's transaction, the line-journal cleanup, the month and day figures, the log line and
 * removeWithSettlements. removePayment opens its own transaction through run() and removes one
 * record with its log line.
 */
#include "documentdeletion.h"

#include "engine/accounts/cashjournal.h"
#include "engine/accounts/payments.h"
#include "engine/db/database.h"
#include "engine/db/textfields.h"
#include "engine/db/transaction.h"
#include "engine/documents/journals.h"
#include "engine/documents/operationlog.h"
#include "engine/session/rights.h"
#include "engine/session/session.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QSqlQuery>
#include <QStringList>

namespace lcjxc::DocumentDeletion {

void checkOperator(const Session &session)
{
    if (!Rights::isAdmin(session))
        throw DeletionRefusal(Rights::adminOnlyDeleteDocument.toString());
}

void run(Database &db, const std::function<void()> &once, const QStringList &ownMessages)
{
    try {
        // The reuse guard spans every retry, so repeated attempts keep the statements already
        // prepared.
        Database::StatementReuse reuse(db);
        retryingTransient(db, once);
    } catch (const DeletionRefusal &) {
        throw;
    } catch (const EngineError &e) {
        if (ownMessages.contains(e.message()))
            throw;
        // For example, a message "保存失败！" with detail "x" leaves as message "删除失败！" with detail
        // "保存失败！ | x".
        QString detail = e.message();
        if (!e.detail().isEmpty())
            detail += QStringLiteral(" | ") + e.detail();
        throw EngineError(DeleteFailed, detail);
    }
}

void uncountHandler(Database &db, StaffCounter counter, qint64 handlerId)
{
    // The counter's column name is inserted twice through %1, and the id is bound. An id without a
    // row updates nothing and raises no error.
    db.exec(QStringLiteral("UPDATE ygxx SET %1 = %1 - 1 WHERE id = ?").arg(DocumentDefaults::counterColumn(counter)),
            {handlerId});
}

QString logAction(const QString &number)
{
    static const QHash<QString, QString> actions{
        {QStringLiteral("CJ"), QStringLiteral("删除进货单")},        {QStringLiteral("CT"), QStringLiteral("删除采购退货单")},
        {QStringLiteral("XS"), QStringLiteral("删除销售单")},        {QStringLiteral("XT"), QStringLiteral("删除顾客退货单")},
        {QStringLiteral("GF"), QStringLiteral("删除供货商付款单:")}, {QStringLiteral("KF"), QStringLiteral("删除客户付款单:")}};
    // The key is the first two characters of the trimmed number, so " XS0001" maps to "删除销售单". An
    // unknown prefix yields QHash's default, an empty string.
    return actions.value(number.trimmed().left(2));
}

void log(Database &db, const Session &session, const QString &number, const QString &reason)
{
    OperationLog::write(db, session.czyName, logAction(number) + number + ReasonSeparator + reason);
}

int reasonLength(const QString &number)
{
    static const TextField text{QString(), {QStringLiteral("rz.nr")}};
    // The characters are counted with toUcs4 as code points. If the text before the reason took 30
    // of a 200-character column, the reason gets 170. A prefix longer than the column yields 0,
    // not a negative length.
    return std::max(0, text.maxLength() - int((logAction(number) + number + ReasonSeparator).toUcs4().size()));
}

void removeWithSettlements(Database &db, DocumentKind kind, const QString &number)
{
    const DocumentKindInfo &info = DocumentKinds::info(kind);
    // Purchase receipts and returns are settled by supplier vouchers; every other kind by customer
    // vouchers.
    const bool supplier = kind == DocumentKind::PurchaseReceipt || kind == DocumentKind::PurchaseReturn;
    const PartnerKind partners = supplier ? PartnerKind::Supplier : PartnerKind::Customer;

    CashJournal::removeDocument(db, number);
    QStringList vouchers;
    QSqlQuery q = db.exec(QStringLiteral("SELECT id FROM %1 WHERE %2 = ? ORDER BY id")
                              .arg(Payments::table(partners), Payments::documentColumn(partners)),
                          {number});
    while (q.next())
        vouchers << q.value(0).toString();
    // The voucher ids are collected and the query finished before any delete, so no write runs
    // while the select is still open.
    q.finish();
    for (const QString &voucher : vouchers) {
        // A voucher's cash rows go back before its own row is deleted.
        CashJournal::removeDocument(db, voucher);
        db.exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(Payments::table(partners)), {voucher});
    }
    db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                .arg(QLatin1String(info.lineTable), QLatin1String(info.numberColumn)),
            {number});
    const int removed = db.exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(QLatin1String(info.headerTable)),
                                {number})
                            .numRowsAffected();
    // Zero or several header rows throw, so the caller's transaction rolls everything back.
    if (removed != 1)
        throw DbError(QStringLiteral("%1 header rows of %2 removed").arg(removed).arg(number));
}

void finishTrade(Database &db, const Session &session, DocumentKind kind, JournalKind journal, const QString &number,
                 const QString &reason, const QDate &today, int warehouse, const WarehouseStock &change,
                 const BusinessFigures &figures)
{
    db.exec(QStringLiteral("DELETE FROM tempxsph WHERE bz = ? AND djh = ?"), {LineJournal::kindCode(journal), number});
    MonthlyStock(db).record(today, warehouse, change, figures);
    DailySummary(db).record(today, session.czyName, figures);
    log(db, session, number, reason);
    removeWithSettlements(db, kind, number);
}

void removePayment(Database &db, const Session &session, PartnerKind kind, const QString &number,
                   const QString &reason)
{
    checkOperator(session);
    const QString trimmed = number.trimmed();
    run(db, [&] {
        Transaction tx(db);
        // The amount is read before the removal, because the note needs it and the record is gone
        // afterwards. An invalid value means no row has the number.
        const QVariant settled =
            db.scalar(QStringLiteral("SELECT je FROM %1 WHERE id = ?").arg(Payments::table(kind)), {trimmed});
        if (!settled.isValid())
            throw EngineError(DeleteFailed, QStringLiteral("no payment %1").arg(trimmed));
        // The note uses today's date in the default locale's short format. An amount of 150 gives
        // "…删除付款单共计150.00元".
        const QString note = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)
            + QStringLiteral("删除付款单共计") + Money::fromVariant(settled).toString(2) + QStringLiteral("元");
        if (!Payments::removeRecord(db, kind, trimmed, note))
            throw EngineError(DeleteFailed, QStringLiteral("no payment %1").arg(trimmed));
        log(db, session, trimmed, reason);
        tx.commit();
    });
}

} // namespace lcjxc::DocumentDeletion

#include "payments.h"

#include "engine/accounts/cashjournal.h"
#include "engine/db/database.h"
#include "engine/db/runningsum.h"
#include "engine/db/transaction.h"
#include "engine/errors.h"
#include "engine/documents/numbering.h"
#include "engine/documents/rowlocks.h"
#include "engine/session/session.h"

#include <QLocale>

namespace lcjxc::Payments {

QString table(PartnerKind kind)
{
    return kind == PartnerKind::Supplier ? QStringLiteral("ghsfk") : QStringLiteral("khfk");
}

QString partnerColumn(PartnerKind kind)
{
    return kind == PartnerKind::Supplier ? QStringLiteral("ghs") : QStringLiteral("kh");
}

QString documentColumn(PartnerKind kind)
{
    return kind == PartnerKind::Supplier ? QStringLiteral("jhid") : QStringLiteral("xsid");
}

QString voucherKind(PartnerKind kind)
{
    return kind == PartnerKind::Supplier ? QStringLiteral("GF") : QStringLiteral("KF");
}

QString openingMethod(PartnerKind kind)
{
    return kind == PartnerKind::Supplier ? QStringLiteral("期初应付") : QStringLiteral("期初应收");
}

namespace {

// The kind of document a voucher settles: a receipt (jhd) or a sale (lsxsd).
DocumentKind settledKind(PartnerKind kind)
{
    return kind == PartnerKind::Supplier ? DocumentKind::PurchaseReceipt : DocumentKind::Sale;
}

QString documentTable(PartnerKind kind)
{
    return QLatin1String(DocumentKinds::info(settledKind(kind)).headerTable);
}

void movePartner(Database &db, PartnerKind kind, qint64 partnerId, Money amount, PartnerBalances::Effect effect)
{
    if (kind == PartnerKind::Supplier)
        PartnerBalances::supplierPayment(db, partnerId, amount, effect);
    else
        PartnerBalances::customerReceipt(db, partnerId, amount, effect);
}

// Appends to the remark of a document a voucher settles.
void appendRemark(Database &db, PartnerKind kind, const QString &doc, const QString &note)
{
    // The joined text is cut to the 1000 characters the remark takes, so a
    // long remark never breaks the save on PostgreSQL.
    db.exec(QStringLiteral("UPDATE %1 SET bz = substr(COALESCE(bz, '') || CAST(? AS VARCHAR(1000)), 1, 1000) "
                           "WHERE id = ?")
                .arg(documentTable(kind)),
            {note, doc});
}

QString money2(Money m)
{
    return m.toString(2);
}

} // namespace

QString nextNumber(Database &db, PartnerKind kind, const QDate &date, const QString &operatorCode)
{
    return DocumentNumbering::next(db, kind == PartnerKind::Supplier ? NumberKind::GF : NumberKind::KF, date,
                                   operatorCode);
}

namespace {

void writeVoucherOnce(Database &db, PartnerKind kind, const Voucher &voucher)
{
    const bool settles = !voucher.settledDoc.trimmed().isEmpty();
    const QString doc = voucher.settledDoc.trimmed();
    Transaction tx(db);
    // The settled document's header before any other row, as its deletion
    // locks it: a deletion either committed before, and the voucher finds no
    // document, or waits and takes back the paid amount with this voucher.
    if (settles && !RowLocks::header(db, settledKind(kind), doc))
        throw EngineError(QStringLiteral("保存失败！"), QStringLiteral("no document %1").arg(doc));
    db.exec(QStringLiteral("INSERT INTO %1 (id, %2, fkrq, fkfs, fkje, jbr, bz, czy, %3, je) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(table(kind), partnerColumn(kind), documentColumn(kind)),
            {voucher.number.trimmed(), voucher.partnerId, voucher.date.toString(QStringLiteral("yyyy-MM-dd")),
             voucher.method, settles ? Money() : voucher.amount, voucher.handlerId, voucher.remark,
             voucher.operatorName, doc, settles ? voucher.amount : Money()});
    movePartner(db, kind, voucher.partnerId, voucher.amount, PartnerBalances::Effect::Save);
    if (settles) {
        const QString note = QLocale().toString(voucher.date, QLocale::ShortFormat) + QStringLiteral("付款")
            + money2(voucher.amount) + QStringLiteral("元");
        const RunningSum paid = RunningSum(documentTable(kind)).add(QStringLiteral("sfje"), voucher.amount);
        if (!paid.update(db, QStringLiteral("id = ? AND %1 = ?").arg(partnerColumn(kind)), {doc, voucher.partnerId}))
            throw EngineError(QStringLiteral("保存失败！"), QStringLiteral("no document %1 of the partner").arg(doc));
        appendRemark(db, kind, doc, note);
    }
    tx.commit();
}

bool removeRecordOnce(Database &db, PartnerKind kind, const QString &number, const QString &settledNote)
{
    Transaction tx(db);
    // The document the record settles is locked first, as its deletion and
    // a voucher settling it lock it; only then is the record itself locked
    // and read. A record the document's deletion (or another deletion of
    // the record) removed meanwhile is gone by then.
    const QVariant settled =
        db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(documentColumn(kind), table(kind)), {number});
    if (!settled.isValid()) {
        tx.commit();
        return false;
    }
    if (!settled.toString().trimmed().isEmpty())
        RowLocks::header(db, settledKind(kind), settled.toString());
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1, fkje, %2, je FROM %3 WHERE id = ?")
                                  .arg(partnerColumn(kind), documentColumn(kind), table(kind))
                              + RowLocks::forUpdate(db),
                          {number});
    if (!q.next()) {
        tx.commit();
        return false;
    }
    const qint64 partner = q.value(0).toLongLong();
    const Money fkje = Money::fromVariant(q.value(1));
    const QString doc = q.value(2).toString().trimmed();
    const Money je = Money::fromVariant(q.value(3));
    q.finish();
    if (!doc.isEmpty()) {
        // The document's own term carried the money; without the document
        // there is nothing left to take back from the balance.
        const RunningSum paid = RunningSum(documentTable(kind)).add(QStringLiteral("sfje"), -je);
        if (paid.update(db, QStringLiteral("id = ?"), {doc})) {
            appendRemark(db, kind, doc, settledNote);
            movePartner(db, kind, partner, je, PartnerBalances::Effect::Undo);
        }
    } else {
        movePartner(db, kind, partner, fkje, PartnerBalances::Effect::Undo);
    }
    CashJournal::removeDocument(db, number);
    db.exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(table(kind)), {number});
    tx.commit();
    return true;
}

} // namespace

// A balance change meeting a save or the login maintenance on the partner's
// row runs again after a deadlock, as the saves do.
void writeVoucher(Database &db, PartnerKind kind, const Voucher &voucher)
{
    retryingTransient(db, [&] { writeVoucherOnce(db, kind, voucher); });
}

bool removeRecord(Database &db, PartnerKind kind, const QString &number, const QString &settledNote)
{
    return retryingTransient(db, [&] { return removeRecordOnce(db, kind, number, settledNote); });
}

std::optional<Opening> opening(Database &db, PartnerKind kind, qint64 partnerId)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT id, fkje FROM %1 WHERE %2 = ? AND fkfs = ? AND jbr = ? ORDER BY id")
                              .arg(table(kind), partnerColumn(kind)),
                          {partnerId, openingMethod(kind), SystemHandler});
    if (!q.next())
        return std::nullopt;
    return Opening{q.value(0).toString(), Money::fromVariant(q.value(1))};
}

Money openingAmount(Database &db, PartnerKind kind, qint64 partnerId)
{
    const auto record = opening(db, kind, partnerId);
    return record ? record->amount() : Money();
}

void setOpening(Database &db, PartnerKind kind, qint64 partnerId, Money amount, const Session &session,
                const QDate &today)
{
    Transaction tx(db);
    if (const auto record = opening(db, kind, partnerId)) {
        db.exec(QStringLiteral("UPDATE %1 SET fkje = ? WHERE id = ?").arg(table(kind)), {-amount, record->number});
        // One opening record per partner: a second one would count the
        // opening amount twice.
        db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND fkfs = ? AND jbr = ? AND id <> ?")
                    .arg(table(kind), partnerColumn(kind)),
                {partnerId, openingMethod(kind), SystemHandler, record->number});
    } else if (!amount.isZero()) {
        const QString number = nextNumber(db, kind, today, session.czyCode);
        db.exec(QStringLiteral("INSERT INTO %1 (id, %2, fkrq, fkfs, fkje, jbr, czy) VALUES (?, ?, ?, ?, ?, ?, ?)")
                    .arg(table(kind), partnerColumn(kind)),
                {number, partnerId, today.toString(QStringLiteral("yyyy-MM-dd")), openingMethod(kind), -amount,
                 SystemHandler, session.czyName});
    }
    PartnerBalances::recomputeOne(db, kind, partnerId);
    tx.commit();
}

void writeCarriedForward(Database &db, PartnerKind kind, const QString &number, qint64 partnerId,
                         const QDate &date, Money net, const QString &remark, const QString &operatorName)
{
    db.exec(QStringLiteral("INSERT INTO %1 (id, %2, fkrq, fkfs, fkje, jbr, bz, czy) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(table(kind), partnerColumn(kind)),
            {number, partnerId, date.toString(QStringLiteral("yyyy-MM-dd")), QString(), net, SystemHandler, remark,
             operatorName});
}

} // namespace lcjxc::Payments

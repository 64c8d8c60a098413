/*
 * Keeps the balance column `lwje` of `ghsxx` and `khxx` in step with documents and payments. Each
 * document function turns its amounts into a signed delta and passes it to move(), which applies
 * it as a relative update through RunningSum. Undo negates the very same delta, so deleting a
 * document reverses its save exactly. contributions() writes the balance rule's per-row amounts as
 * SQL, which computed() sums for one partner and recomputeKind() sums for all partners, rebuilding
 * the column through a temporary table.
 */
#include "partnerbalances.h"

#include "engine/db/database.h"
#include "engine/db/runningsum.h"
#include "engine/db/transaction.h"
#include "engine/errors.h"

namespace lcjxc::PartnerBalances {

namespace {

QString partnerTable(PartnerKind kind)
{
    return kind == PartnerKind::Supplier ? QStringLiteral("ghsxx") : QStringLiteral("khxx");
}

// One row per document or payment row of every partner of the kind, with
// the amount it adds to the balance: (pid, s).
QString contributions(PartnerKind kind, const QString &filter)
{
    // With a non-empty filter, each of the three SELECTs gets its own WHERE placeholder, so the
    // caller binds the partner id three times. Only whether the filter is empty matters, not its
    // text. COALESCE counts missing amounts as 0.
    if (kind == PartnerKind::Supplier)
        return QStringLiteral(
                   "SELECT ghs AS pid, COALESCE(sfje, 0) - COALESCE(yfje, 0) AS s FROM jhd %1 "
                   "UNION ALL SELECT ghs, COALESCE(sfje, 0) - COALESCE(yfje, 0) FROM thd %1 "
                   "UNION ALL SELECT ghs, COALESCE(fkje, 0) FROM ghsfk %1")
            .arg(filter.isEmpty() ? QString() : QStringLiteral("WHERE ghs = ?"));
    // Customer receipts enter as 0 - fkje, so a payment lowers what the customer owes.
    return QStringLiteral(
               "SELECT kh AS pid, COALESCE(yfje, 0) - COALESCE(sfje, 0) AS s FROM lsxsd %1 "
               "UNION ALL SELECT kh, COALESCE(yfje, 0) - COALESCE(sfje, 0) FROM xsthd %1 "
               "UNION ALL SELECT kh, 0 - COALESCE(fkje, 0) FROM khfk %1")
        .arg(filter.isEmpty() ? QString() : QStringLiteral("WHERE kh = ?"));
}

Money sign(Effect effect, Money amount)
{
    // Undo flips the sign: a save delta of 30 becomes -30.
    return effect == Effect::Save ? amount : -amount;
}

void recomputeKind(Database &db, PartnerKind kind)
{
    const QString work = QStringLiteral("partnerbalance_work");
    // The work table is dropped first so that a table left by an earlier run cannot make the
    // CREATE fail.
    db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(work));
    // pid is the primary key, so the work table holds one sum per partner. The insert rounds each
    // sum to four decimals and skips null and 0 partner ids.
    db.exec(db.ddl(QStringLiteral("CREATE TEMP TABLE %1 (pid INTEGER PRIMARY KEY, s @MONEY NOT NULL)").arg(work)));
    // Customer 0 is a held point-of-sale sale, not a customer.
    db.exec(QStringLiteral("INSERT INTO %1 (pid, s) SELECT u.pid, ROUND(sum(u.s), 4) FROM (%2) u "
                           "WHERE u.pid IS NOT NULL AND u.pid <> 0 GROUP BY u.pid")
                .arg(work, contributions(kind, {})));
    // Only partners that have a work-table row are updated, each through the correlated subquery,
    // so partners without rows keep their lwje.
    db.exec(QStringLiteral("UPDATE %1 SET lwje = (SELECT w.s FROM %2 w WHERE w.pid = %1.id) "
                           "WHERE id IN (SELECT pid FROM %2)")
                .arg(partnerTable(kind), work));
    db.exec(QStringLiteral("DROP TABLE %1").arg(work));
}

} // namespace

void move(Database &db, PartnerKind kind, qint64 partnerId, Money delta)
{
    // The delta is added to lwje in place. update() returns false when no row matched the id, and
    // that is turned into an EngineError naming the table and the id.
    const RunningSum balance = RunningSum(partnerTable(kind)).add(QStringLiteral("lwje"), delta);
    if (!balance.update(db, QStringLiteral("id = ?"), {partnerId}))
        throw EngineError(QStringLiteral("保存失败！"),
                          QStringLiteral("no %1 row with id %2").arg(partnerTable(kind)).arg(partnerId));
}

void purchaseReceipt(Database &db, qint64 supplierId, Money due, Money paid, Effect effect)
{
    // For example, due 100 and paid 60 give -40, so the shop owes 40 more; Undo gives +40.
    move(db, PartnerKind::Supplier, supplierId, sign(effect, paid - due));
}

void purchaseReturn(Database &db, qint64 supplierId, Money toBeRefunded, Money refunded, Effect effect)
{
    // For example, 50 to be refunded and 20 refunded move lwje by +30.
    move(db, PartnerKind::Supplier, supplierId, sign(effect, toBeRefunded - refunded));
}

void sale(Database &db, qint64 customerId, Money due, Money received, Effect effect)
{
    // For example, due 200 and received 150 move lwje by +50, the customer owing that much more.
    move(db, PartnerKind::Customer, customerId, sign(effect, due - received));
}

void customerReturn(Database &db, qint64 customerId, Money toPayBack, Money paidBack, Effect effect)
{
    // For example, 80 to pay back and 30 paid back move lwje by -50.
    move(db, PartnerKind::Customer, customerId, sign(effect, paidBack - toPayBack));
}

void supplierPayment(Database &db, qint64 supplierId, Money amount, Effect effect)
{
    move(db, PartnerKind::Supplier, supplierId, sign(effect, amount));
}

void customerReceipt(Database &db, qint64 customerId, Money amount, Effect effect)
{
    // Save lowers the customer's balance by the amount; Undo raises it again.
    move(db, PartnerKind::Customer, customerId, sign(effect, -amount));
}

Money computed(Database &db, PartnerKind kind, qint64 partnerId)
{
    // "one" only makes the filter non-empty; the partner id is then bound once for each of the
    // three UNION arms. COALESCE gives 0 when the partner has no rows. Unlike recomputeKind(),
    // this sum is not rounded.
    return Money::fromVariant(db.scalar(
        QStringLiteral("SELECT COALESCE(sum(u.s), 0) FROM (%1) u").arg(contributions(kind, QStringLiteral("one"))),
        {partnerId, partnerId, partnerId}));
}

void recomputeOne(Database &db, PartnerKind kind, qint64 partnerId)
{
    const Money value = computed(db, kind, partnerId);
    QSqlQuery q = db.exec(QStringLiteral("UPDATE %1 SET lwje = ? WHERE id = ?").arg(partnerTable(kind)),
                          {value, partnerId});
    // Fewer than one affected row means no partner has that id.
    if (q.numRowsAffected() < 1)
        throw EngineError(QStringLiteral("保存失败！"),
                          QStringLiteral("no %1 row with id %2").arg(partnerTable(kind)).arg(partnerId));
}

Money stored(Database &db, PartnerKind kind, qint64 partnerId)
{
    return Money::fromVariant(
        db.scalar(QStringLiteral("SELECT lwje FROM %1 WHERE id = ?").arg(partnerTable(kind)), {partnerId}));
}

void recomputeAll(Database &db)
{
    // Suppliers and then customers are rebuilt; the commit comes only after both have run.
    Transaction tx(db);
    recomputeKind(db, PartnerKind::Supplier);
    recomputeKind(db, PartnerKind::Customer);
    tx.commit();
}

} // namespace lcjxc::PartnerBalances

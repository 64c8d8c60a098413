/*
 * Keeps the ckjth rows of the two reference lists, which are told apart by the jt code from
 * code(). Reads run outside any transaction. Every write goes through inTransaction, which turns
 * an EngineError into the list's own message. add() asks its question before opening the
 * transaction. It then updates first and inserts only when no row was changed, so a row that
 * appeared in the meantime is added to.
 */
#include "referencelists.h"

#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/documents/journals.h"

namespace lcjxc::ReferenceLists {

namespace {

const QString SaveFailed = QStringLiteral("保存失败！");
const QString DeleteFailed = QStringLiteral("删除失败！");

// Runs one change in its own transaction; any failure becomes `message`.
template <typename Change>
auto inTransaction(Database &db, const QString &message, Change change)
{
    // If `change` throws, commit is never reached. The lambda must return a value, which is why
    // the setters return numRowsAffected.
    try {
        Transaction tx(db);
        auto result = change();
        tx.commit();
        return result;
    } catch (const EngineError &e) {
        // The original message goes along as the second argument. Only EngineError is caught;
        // other exceptions pass through unchanged.
        throw EngineError(message, e.message());
    }
}

void insertRow(Database &db, const QString &goodsId, Quantity quantity, ReferenceList list)
{
    // The supplier is looked up inside the same transaction. It is empty for goods never bought.
    db.exec(QStringLiteral("INSERT INTO ckjth (spid, cksl, jt, ghs) VALUES (?, ?, ?, ?)"),
            {goodsId, quantity, code(list), latestSupplier(db, goodsId)});
}

} // namespace

QString code(ReferenceList list)
{
    return list == ReferenceList::Purchase ? QStringLiteral("j") : QStringLiteral("t");
}

QSqlQuery rows(Database &db, ReferenceList list)
{
    return db.exec(QStringLiteral("SELECT r.spid, s.spmc, s.dw, s.ggxh, s.ys, r.cksl, s.kc, r.ghs "
                                  "FROM ckjth r JOIN spxx s ON s.id = r.spid WHERE r.jt = ? ORDER BY r.id"),
                   {code(list)});
}

bool contains(Database &db, const QString &goodsId, ReferenceList list)
{
    // The id is trimmed here as well, so a padded id finds the same rows as add() writes.
    return db.scalar(QStringLiteral("SELECT count(*) FROM ckjth WHERE spid = ? AND jt = ?"),
                     {goodsId.trimmed(), code(list)})
               .toInt()
        > 0;
}

QString latestSupplier(Database &db, const QString &goodsId)
{
    // Only purchase lines count, not purchase returns. The highest id is the newest. With no such
    // line the scalar gives empty text.
    return db.scalar(QStringLiteral("SELECT ywf FROM tempxsph WHERE bz = ? AND spid = ? ORDER BY id DESC LIMIT 1"),
                     {LineJournal::kindCode(JournalKind::Purchase), goodsId.trimmed()})
        .toString();
}

AddOutcome add(Database &db, const QString &goodsId, Quantity quantity, ReferenceList list,
               const std::function<bool()> &accumulate)
{
    const QString id = goodsId.trimmed();
    // The question is asked before the transaction: no lock waits for the
    // operator.
    if (contains(db, id, list) && accumulate && !accumulate())
        return AddOutcome::Declined;
    // A row made by another workstation after contains() is updated here without asking. The sum
    // is rounded to 4 decimals.
    return inTransaction(db, SaveFailed, [&] {
        const int changed = db.exec(QStringLiteral("UPDATE ckjth SET cksl = round(cksl + ?, 4) WHERE spid = ? AND jt = ?"),
                                    {quantity, id, code(list)})
                                .numRowsAffected();
        if (changed > 0)
            return AddOutcome::Accumulated;
        // A row is inserted only when the update touched nothing.
        insertRow(db, id, quantity, list);
        return AddOutcome::Added;
    });
}

int addAll(Database &db, const QStringList &goodsIds, ReferenceList list)
{
    return inTransaction(db, SaveFailed, [&] {
        int added = 0;
        // The same id twice in goodsIds is added once, because contains() sees the row already
        // inserted in this transaction.
        for (const QString &goodsId : goodsIds) {
            const QString id = goodsId.trimmed();
            if (contains(db, id, list))
                continue;
            insertRow(db, id, Quantity(), list);
            ++added;
        }
        return added;
    });
}

void setQuantity(Database &db, const QString &goodsId, ReferenceList list, Quantity quantity)
{
    // This replaces the quantity rather than adding to it. A goods not on the list changes nothing
    // and raises no error.
    inTransaction(db, SaveFailed, [&] {
        return db.exec(QStringLiteral("UPDATE ckjth SET cksl = ? WHERE spid = ? AND jt = ?"),
                       {quantity, goodsId.trimmed(), code(list)})
            .numRowsAffected();
    });
}

void remove(Database &db, const QString &goodsId, ReferenceList list)
{
    inTransaction(db, DeleteFailed, [&] {
        // The jt condition keeps the other list's row of the same goods.
        return db.exec(QStringLiteral("DELETE FROM ckjth WHERE spid = ? AND jt = ?"), {goodsId.trimmed(), code(list)})
            .numRowsAffected();
    });
}

void clear(Database &db, ReferenceList list)
{
    inTransaction(db, DeleteFailed, [&] {
        return db.exec(QStringLiteral("DELETE FROM ckjth WHERE jt = ?"), {code(list)}).numRowsAffected();
    });
}

} // namespace lcjxc::ReferenceLists

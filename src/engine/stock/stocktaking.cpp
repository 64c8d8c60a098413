/*
 * Records, edits and lists the stocktaking counts in `kcpd` and checks them against the stock rows
 * in `kc`. The listing functions join `kcpd` or `kc` with the goods (`spxx`) and warehouse
 * (`ckxx`) tables and return open queries or filled lists. The writing functions check their input
 * first. They then work inside a `Transaction` and run through `guarded`, so input and rights
 * refusals keep their own message and any other failure carries the save or delete message.
 * `change` and `remove` read the count's counter under a row lock before checking rights, so the
 * rights decision and the write rest on the same row.
 */
#include "stocktaking.h"

#include "engine/db/database.h"
#include "engine/db/textsearch.h"
#include "engine/db/transaction.h"
#include "engine/session/rights.h"
#include "engine/session/session.h"
#include "engine/stock/stockfailure.h"

#include <optional>

namespace lcjxc::Stocktaking {

namespace {

// A refusal for want of rights: its message is shown as it stands.
class RightsRefusal : public EngineError
{
public:
    using EngineError::EngineError;
};

// Refusals of the input and of rights keep their message; any other failure
// becomes `message` with the cause as the detail.
template <typename Work>
auto guarded(const QString &message, Work &&work) -> decltype(work())
{
    // Only the two types named here keep their message; a refusal type left out of this list would
    // reach the window as the generic message with its text as the detail.
    return stock_detail::failWith<CountInputError, RightsRefusal>(message, std::forward<Work>(work));
}

// The row lock clause is added only on PostgreSQL; on any other database the SELECT is sent
// unchanged.
QString forUpdate(const Database &db) { return db.isPostgres() ? QStringLiteral(" FOR UPDATE") : QString(); }

// Empty or blank text parses as 0, so only text that is not a number throws, with the focus on the
// quantity field.
Quantity requireCount(const QString &text)
{
    const std::optional<Quantity> count = parseCount(text);
    if (!count)
        throw CountInputError(NotANumber, CountInputError::Quantity);
    return *count;
}

// The counter of the count, read under a lock; nothing when there is none.
std::optional<QString> lockedCounter(Database &db, int warehouse, const QString &goodsId)
{
    // The lock taken by FOR UPDATE lasts until the enclosing transaction ends, so this must be
    // called after the `Transaction` is opened.
    QSqlQuery q = db.exec(QStringLiteral("SELECT czy FROM kcpd WHERE spid = ? AND ck = ?") + forUpdate(db),
                          {goodsId, warehouse});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

// Thrown as `RightsRefusal` so that `guarded` passes the rights message through instead of
// replacing it.
void requireOwnerOrAdmin(const Session &session, const QString &counter, QStringView refusal)
{
    if (!mayChange(session, counter))
        throw RightsRefusal(refusal.toString());
}

bool addChecked(Database &db, const Session &session, int warehouse, const QString &goodsId,
                const QString &countText, const std::function<bool()> &accumulate);

} // namespace

// The text is trimmed both for the empty test and for parsing: " 12 " parses as 12, and "   "
// gives a zero quantity rather than nothing.
std::optional<Quantity> parseCount(const QString &text)
{
    if (text.trimmed().isEmpty())
        return Quantity();
    return Money::parse(text.trimmed());
}

// The inner joins leave out a count whose goods, stock row or warehouse no longer exists; rows
// come in `p.id` order, which is the order of entry.
QSqlQuery counts(Database &db, int warehouse)
{
    return db.exec(QStringLiteral("SELECT p.id, p.spid, s.spmc, k.sl, p.pdsl, c.ckmc, s.dw, s.ggxh, s.ys, s.sccs, "
                                  "s.bz, p.czy FROM kcpd p "
                                  "JOIN spxx s ON s.id = p.spid "
                                  "JOIN kc k ON k.spid = p.spid AND k.ck = p.ck "
                                  "JOIN ckxx c ON c.id = p.ck "
                                  "WHERE p.ck = ? ORDER BY p.id"),
                   {warehouse});
}

// `counted` uses the same joins as `counts()`, so it equals the number of rows that list shows.
// With 10 stock rows and 7 listed counts, `uncounted()` gives 3.
CountFigures figures(Database &db, int warehouse)
{
    CountFigures f;
    f.total = db.scalar(QStringLiteral("SELECT count(*) FROM kc WHERE ck = ?"), {warehouse}).toInt();
    f.counted = db.scalar(QStringLiteral("SELECT count(*) FROM kcpd p JOIN kc k ON k.spid = p.spid AND k.ck = p.ck "
                                         "JOIN spxx s ON s.id = p.spid WHERE p.ck = ?"),
                          {warehouse})
                    .toInt();
    return f;
}

QSqlQuery stockRows(Database &db, int warehouse, const QString &text)
{
    // `WHERE 1 = 1` lets every optional condition start with AND.
    QString sql = QStringLiteral("SELECT s.id, s.spmc, s.dw, s.ggxh, s.ys, k.sl, c.ckmc, k.ck FROM kc k "
                                 "JOIN spxx s ON s.id = k.spid JOIN ckxx c ON c.id = k.ck WHERE 1 = 1");
    QVariantList params;
    if (warehouse != 0) {
        sql += QStringLiteral(" AND k.ck = ?");
        params << warehouse;
    }
    // Only a null text skips the search; an empty but non-null text still adds the search
    // condition.
    if (!text.isNull()) {
        const TextSearch s = textSearch(db, text);
        sql += QStringLiteral(" AND (s.id %1 OR s.spmc %1 OR s.jm %1 OR s.dw %1 OR s.ggxh %1 OR s.ys %1)").arg(s.match);
        // The match expression appears once for each of the six columns, so the pattern is bound
        // six times in the same order.
        for (int i = 0; i < 6; ++i)
            params << s.pattern;
    }
    sql += QStringLiteral(" ORDER BY c.ckmc, s.id");
    return db.exec(sql, params);
}

QSqlQuery uncounted(Database &db, const UncountedFilter &filter)
{
    // A goods counted in one warehouse is still uncounted in the others.
    QString sql = QStringLiteral("SELECT s.id, s.spmc, s.dw, s.ggxh, s.ys, k.sl, s.sccs, s.bz, c.ckmc FROM kc k "
                                 "JOIN spxx s ON s.id = k.spid JOIN ckxx c ON c.id = k.ck "
                                 "WHERE NOT EXISTS (SELECT 1 FROM kcpd p WHERE p.spid = k.spid AND p.ck = k.ck)");
    QVariantList params;
    if (filter.warehouse != 0) {
        sql += QStringLiteral(" AND k.ck = ?");
        params << filter.warehouse;
    }
    // Unlike `stockRows`, a blank text here adds no search condition.
    if (!filter.text.trimmed().isEmpty()) {
        const TextSearch s = textSearch(db, filter.text);
        sql += QStringLiteral(" AND (s.id %1 OR s.spmc %1 OR s.jm %1 OR s.dw %1 OR s.ggxh %1 OR s.ys %1)").arg(s.match);
        for (int i = 0; i < 6; ++i)
            params << s.pattern;
    }
    if (filter.category != 0) {
        sql += QStringLiteral(" AND s.lbid = ?");
        params << filter.category;
    }
    sql += QStringLiteral(" ORDER BY s.spmc DESC, c.ckmc");
    return db.exec(sql, params);
}

// Example: stock 10, counted 8, cost 2.50 gives difference −2 and value −5.00. With
// `onlyDiffering`, rows where stock equals the count are filtered out in SQL.
QList<CountDifference> differences(Database &db, int warehouse, bool onlyDiffering)
{
    QString sql = QStringLiteral("SELECT p.id, p.spid, s.spmc, k.sl, p.pdsl, k.cbj FROM kcpd p "
                                 "JOIN kc k ON k.spid = p.spid AND k.ck = p.ck "
                                 "JOIN spxx s ON s.id = p.spid WHERE p.ck = ?");
    if (onlyDiffering)
        sql += QStringLiteral(" AND k.sl <> p.pdsl");
    sql += QStringLiteral(" ORDER BY p.id");
    QSqlQuery q = db.exec(sql, {warehouse});
    QList<CountDifference> out;
    while (q.next()) {
        CountDifference d;
        d.id = q.value(0).toLongLong();
        d.goodsId = q.value(1).toString();
        d.goodsName = q.value(2).toString();
        d.stock = Money::fromVariant(q.value(3));
        d.counted = Money::fromVariant(q.value(4));
        d.cost = Money::fromVariant(q.value(5));
        d.difference = d.counted - d.stock;
        d.value = d.difference * d.cost;
        out << d;
    }
    return out;
}

bool add(Database &db, const Session &session, int warehouse, const QString &goodsId, const QString &countText,
         const std::function<bool()> &accumulate)
{
    // Zero means no warehouse was chosen; this is checked before any query is run.
    if (warehouse == 0)
        throw CountInputError(NoWarehouse, CountInputError::Warehouse);
    return guarded(SaveFailed, [&] { return addChecked(db, session, warehouse, goodsId, countText, accumulate); });
}

namespace {

bool addChecked(Database &db, const Session &session, int warehouse, const QString &goodsId,
                const QString &countText, const std::function<bool()> &accumulate)
{
    // Every query and the insert use the trimmed id.
    const QString goods = goodsId.trimmed();
    if (goods.isEmpty()
        || !db.scalar(QStringLiteral("SELECT 1 FROM kc WHERE spid = ? AND ck = ?"), {goods, warehouse}).isValid())
        throw CountInputError(NoGoods, CountInputError::Goods);
    const Quantity count = requireCount(countText);

    // The existence test runs before the transaction. `accumulate` is called only for a goods that
    // is already counted, and an empty function counts as a refusal: the call returns false and
    // nothing is written.
    const bool counted =
        db.scalar(QStringLiteral("SELECT 1 FROM kcpd WHERE spid = ? AND ck = ?"), {goods, warehouse}).isValid();
    if (counted && !(accumulate && accumulate()))
        return false;
    {
        Transaction tx(db);
        // A first count of a goods that another workstation counted just now
        // meets the unique key of (spid, ck) and fails.
        bool written = false;
        // The count is added with `round(pdsl + ?, 4)`. If the row has vanished since the test, no
        // row is affected and the insert below writes a fresh count instead.
        if (counted) {
            written = db.exec(QStringLiteral("UPDATE kcpd SET pdsl = round(pdsl + ?, 4) WHERE spid = ? AND ck = ?"),
                              {count, goods, warehouse})
                          .numRowsAffected()
                      > 0;
        }
        // A new count records the session's operator as its counter, and only that operator or the
        // admin may later change or delete it.
        if (!written)
            db.exec(QStringLiteral("INSERT INTO kcpd (spid, pdsl, ck, czy) VALUES (?, ?, ?, ?)"),
                    {goods, count, warehouse, session.czyName});
        tx.commit();
    }
    return true;
}

} // namespace

bool mayChange(const Session &session, const QString &counter) { return Rights::isOwnerOrAdmin(session, counter); }

// The count is parsed before the transaction, so text that is not a number is refused without
// touching the database. `goodsId` is used as given, without trimming.
void change(Database &db, const Session &session, int warehouse, const QString &goodsId, const QString &countText)
{
    const Quantity count = requireCount(countText);
    guarded(SaveFailed, [&] {
        Transaction tx(db);
        const std::optional<QString> counter = lockedCounter(db, warehouse, goodsId);
        // The count may have been deleted by another workstation since it was listed; this ends as
        // the save failure.
        if (!counter)
            throw EngineError(SaveFailed, QStringLiteral("the count is gone"));
        requireOwnerOrAdmin(session, *counter, Rights::ownerOrAdminChangeCount);
        db.exec(QStringLiteral("UPDATE kcpd SET pdsl = ? WHERE spid = ? AND ck = ?"), {count, goodsId, warehouse});
        tx.commit();
    });
}

void remove(Database &db, const Session &session, int warehouse, const QString &goodsId)
{
    guarded(DeleteFailed, [&] {
        Transaction tx(db);
        const std::optional<QString> counter = lockedCounter(db, warehouse, goodsId);
        // A count that is already gone is accepted quietly: no error is raised and nothing is
        // committed.
        if (!counter)
            return;
        requireOwnerOrAdmin(session, *counter, Rights::ownerOrAdminDeleteCount);
        db.exec(QStringLiteral("DELETE FROM kcpd WHERE spid = ? AND ck = ?"), {goodsId, warehouse});
        tx.commit();
    });
}

void removeAll(Database &db, const Session &session, int warehouse)
{
    // The admin check runs before `guarded`, so a refused call opens no transaction.
    if (!Rights::isAdmin(session))
        throw RightsRefusal(Rights::adminOnlyDeleteAllCounts.toString());
    guarded(DeleteFailed, [&] {
        Transaction tx(db);
        db.exec(QStringLiteral("DELETE FROM kcpd WHERE ck = ?"), {warehouse});
        tx.commit();
    });
}

} // namespace lcjxc::Stocktaking

/*
 * Books the finance hub's movements: expense or income rows with their cash-journal entries,
 * payouts and pay-ins, and fixed-asset movements with the `gdzc` total. Each write runs through
 * asBooking, which retries on transient conflicts and reports a DbError as "保存失败！". Every balance
 * or total change shares one booking with the row that causes it. The read functions give the
 * asset totals, their text line and the latest handler's name.
 */
#include "financebookings.h"

#include "engine/accounts/cashjournal.h"
#include "engine/db/database.h"
#include "engine/db/runningsum.h"
#include "engine/db/transaction.h"
#include "engine/errors.h"

namespace lcjxc::FinanceBookings {

namespace {

const QString SaveFailed = QStringLiteral("保存失败！");

QString day(const QDate &date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

// Runs one whole booking in its own transaction, again after a deadlock, a
// conflict or a busy file (retryingTransient); a failed statement becomes
// the system's "保存失败！".
template <typename Work>
auto asBooking(Database &db, Work &&work)
{
    try {
        return retryingTransient(db, std::forward<Work>(work));
    } catch (const DbError &e) {
        throw EngineError(SaveFailed, e.message() + QStringLiteral(" / ") + e.detail());
    }
}

void moveTotal(Database &db, Money delta)
{
    // The condition "1 = 1" moves `ljje` on every `gdzc` row through RunningSum's range-checked
    // addition.
    RunningSum(QStringLiteral("gdzc")).add(QStringLiteral("ljje"), delta).update(db, QStringLiteral("1 = 1"), {});
}

} // namespace

qint64 bookExpenseIncome(Database &db, const ExpenseIncome &entry)
{
    return asBooking(db, [&] {
        Transaction tx(db);
        // The lowest id among staff with exactly that name is taken. A missing or null id refuses
        // before any row is written.
        const QVariant handlerId =
            db.scalar(QStringLiteral("SELECT id FROM ygxx WHERE ygmc = ? ORDER BY id"), {entry.handler});
        if (!handlerId.isValid() || handlerId.isNull())
            throw EngineError(SaveFailed, QStringLiteral("no staff member named %1").arg(entry.handler));
        const bool expense = entry.direction == ExpenseJournal::Direction::Expense;
        const qint64 id = ExpenseJournal::record(
            db, ExpenseJournal::Entry{entry.date, entry.type, entry.direction, entry.amount, handlerId.toLongLong(),
                                      entry.operatorName, entry.remark});
        // An amount of 0 still writes the `yyfy` row, but no journal row.
        if (!entry.amount.isZero()) {
            const QString kind = expense ? CashJournal::Kind::Expense : CashJournal::Kind::Income;
            // An expense of 150 moves the account by −150, matching the −150 that ExpenseJournal
            // stores.
            CashJournal::record(db, CashJournal::Entry{day(entry.date), QString(), kind,
                                                       expense ? -entry.amount : entry.amount, entry.handler,
                                                       QString(), QString(), entry.account, entry.remark});
        }
        tx.commit();
        return id;
    });
}

void moveCash(Database &db, const CashMovement &movement)
{
    // A zero amount returns before any statement runs.
    if (movement.amount.isZero())
        return;
    asBooking(db, [&] {
        CashJournal::record(db, CashJournal::Entry{day(movement.date), QString(),
                                                   movement.payIn ? CashJournal::Kind::PayIn : CashJournal::Kind::Payout,
                                                   movement.payIn ? movement.amount : -movement.amount,
                                                   movement.handler, QString(), QString(), movement.account,
                                                   movement.remark});
    });
}

void moveAssets(Database &db, const AssetMovement &movement)
{
    // A decrease of 200 becomes −200, both in the `zcmx` row and in the move of `ljje`.
    const Money signedAmount = movement.increase ? movement.amount : -movement.amount;
    asBooking(db, [&] {
        Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO zcmx (rq, bz, je, jbr, lx) VALUES (?, ?, ?, ?, ?)"),
                {day(movement.date), movement.remark, signedAmount, movement.handler,
                 movement.increase ? AssetKind::Increase : AssetKind::Decrease});
        moveTotal(db, signedAmount);
        tx.commit();
    });
}

FixedAssets fixedAssets(Database &db)
{
    // Only the first `gdzc` row by id is read; with no row both totals keep their defaults.
    QSqlQuery row = db.exec(QStringLiteral("SELECT qcje, ljje FROM gdzc ORDER BY id"));
    if (!row.next())
        return {};
    return FixedAssets{Money::fromVariant(row.value(0)), Money::fromVariant(row.value(1))};
}

QString fixedAssetsLine(const FixedAssets &assets)
{
    return QStringLiteral("固定资产总额:%1元 期初金额:%2元").arg(assets.total.toString(2), assets.opening.toString(2));
}

void checkAssetOpening(Database &db)
{
    // Rows with a null `lx` count as movements too, since "lx <> ?" alone does not match NULL.
    if (db.scalar(QStringLiteral("SELECT count(*) FROM zcmx WHERE lx <> ? OR lx IS NULL"), {AssetKind::Opening})
            .toLongLong()
        > 0)
        throw EngineError(QStringLiteral("固定资产已经存在资产增加或减少，不能再期初建帐！"));
}

void setAssetOpening(Database &db, Money amount, const QDate &date)
{
    asBooking(db, [&] {
        Transaction tx(db);
        // The check runs again inside the transaction, so a movement booked after the window's own
        // check still refuses.
        checkAssetOpening(db);
        db.exec(QStringLiteral("UPDATE gdzc SET qcje = ?, ljje = ?"), {amount, amount});
        // Earlier opening rows are removed before the new one goes in, leaving exactly one; an
        // amount of 0 still writes its row.
        db.exec(QStringLiteral("DELETE FROM zcmx WHERE lx = ?"), {AssetKind::Opening});
        db.exec(QStringLiteral("INSERT INTO zcmx (rq, bz, je, jbr, lx) VALUES (?, ?, ?, ?, ?)"),
                {day(date), QString(), amount, QString(), AssetKind::Opening});
        tx.commit();
    });
}

const RemarkFields &remarkFields()
{
    // The expense or income remark names both columns it is saved to, so it must fit each of them.
    static const RemarkFields f{
        {QStringLiteral("备注"), {QStringLiteral("yyfy.bz"), QStringLiteral("xjyh.bz")}},
        {QStringLiteral("备注"), {QStringLiteral("xjyh.bz")}},
        {QStringLiteral("附加说明"), {QStringLiteral("zcmx.bz")}},
    };
    return f;
}

QString latestHandler(Database &db)
{
    // With no `yyfy` row, or its staff member gone, the inner join yields no value, and toString
    // gives an empty name.
    return db
        .scalar(QStringLiteral("SELECT g.ygmc FROM yyfy y JOIN ygxx g ON g.id = y.jbr "
                               "WHERE y.id = (SELECT max(id) FROM yyfy)"))
        .toString();
}

} // namespace lcjxc::FinanceBookings

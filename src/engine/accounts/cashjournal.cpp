/*
 * Keeps the account balances in yhzh in step with the cash journal xjyh. record moves the named
 * account and writes a journal row in one transaction, and removeDocument moves a document's rows
 * back out of their accounts and deletes them. CashAccounts reads and edits the yhzh rows,
 * refusing to change the cash account, to take a name already in use, or to delete or open an
 * account that already has non-opening movements. Database errors in the editing calls surface as
 * EngineError with a user message.
 */
#include "cashjournal.h"

#include "engine/db/database.h"
#include "engine/db/runningsum.h"
#include "engine/db/transaction.h"
#include "engine/errors.h"

#include <QMap>

namespace lcjxc {

namespace CashJournal {

namespace {

// Moves the balance of the account named `account`; false when there is none.
bool moveAccount(Database &db, const QString &account, Money delta)
{
    // The name is matched exactly as passed, so callers trim it first.
    return RunningSum(QStringLiteral("yhzh"))
        .add(QStringLiteral("zje"), delta)
        .update(db, QStringLiteral("kmmc = ?"), {account});
}

} // namespace

bool isInflow(const QString &kind)
{
    // Only these kinds count as inflows; every other kind is an outflow.
    return kind == Kind::PurchaseReturn || kind == Kind::Sale || kind == Kind::CustomerReceipt
        || kind == Kind::Income || kind == Kind::PayIn || kind == Kind::Opening;
}

Money signedAmount(const QString &kind, Money typedAmount)
{
    // For example, 100 typed for an outflow kind becomes −100.
    return isInflow(kind) ? typedAmount : -typedAmount;
}

void record(Database &db, const Entry &entry)
{
    // Trimmed to match the names checkedCard stores.
    const QString account = entry.account.trimmed();
    Transaction tx(db);
    // The balance moves first; a missing account throws before commit.
    if (!moveAccount(db, account, entry.amount))
        throw EngineError(QStringLiteral("保存失败！"), QStringLiteral("no account named %1").arg(account));
    // The journal stores the same signed amount that moved the balance, so summing je per account
    // reverses it exactly.
    db.exec(QStringLiteral("INSERT INTO xjyh (rq, did, dlx, je, jbr, gkmc, ckmc, kmmc, bz) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {entry.date, entry.docId, entry.kind, entry.amount, entry.handler, entry.partner, entry.warehouse,
             account, entry.remark});
    tx.commit();
}

int removeDocument(Database &db, const QString &docId, std::optional<Money> amount)
{
    // With an amount, only rows of exactly that amount match; for example, a document with rows of
    // 100 and 50 and an amount of 50 loses only the second row.
    const QString match = amount ? QStringLiteral("did = ? AND je = ?") : QStringLiteral("did = ?");
    QVariantList params{docId};
    if (amount)
        params << *amount;
    Transaction tx(db);
    // What the rows moved each account by, summed exactly; the accounts in
    // the order of their names.
    QMap<QString, Money> moved;
    // The rows are summed per account before any delete, so each account moves back once by its
    // total; for example, rows of +30 and +20 on one account move it by −50.
    QSqlQuery rows = db.exec(QStringLiteral("SELECT kmmc, je FROM xjyh WHERE %1").arg(match), params);
    while (rows.next())
        moved[rows.value(0).toString()] += Money::fromVariant(rows.value(1));
    rows.finish();
    for (auto it = moved.cbegin(); it != moved.cend(); ++it)
        moveAccount(db, it.key(), -it.value());
    QSqlQuery removed = db.exec(QStringLiteral("DELETE FROM xjyh WHERE %1").arg(match), params);
    // The number of journal rows deleted, which is 0 when the document had none.
    const int count = removed.numRowsAffected();
    tx.commit();
    return count;
}

bool switchedOn(Database &db)
{
    // Reads the xjyh flag from xtcs as a bool.
    return db.scalar(QStringLiteral("SELECT xjyh FROM xtcs")).toBool();
}

} // namespace CashJournal

namespace CashAccounts {

namespace {

Account fromQuery(const QSqlQuery &q)
{
    Account a;
    a.id = q.value(0).toLongLong();
    a.group = q.value(1).toString();
    a.name = q.value(2).toString();
    a.balance = Money::fromVariant(q.value(3));
    a.remark = q.value(4).toString();
    return a;
}

// The column order must match the indexes 0 to 4 that fromQuery reads.
const QString Columns = QStringLiteral("id, kmlb, kmmc, zje, bz");

Account require(Database &db, qint64 id)
{
    const auto account = find(db, id);
    if (!account)
        throw EngineError(QStringLiteral("该银行帐户不存在！"), QStringLiteral("no yhzh row %1").arg(id));
    return *account;
}

// The name and remark as stored, trimmed; refuses an empty name and a value
// longer than its field takes.
std::pair<QString, QString> checkedCard(const QString &name, const QString &remark)
{
    const std::pair card{name.trimmed(), remark.trimmed()};
    if (card.first.isEmpty())
        throw EngineError(QStringLiteral("银行名称不能为空！"));
    // Each stored value is checked against the length limit of its field, as fields() defines it.
    for (const auto &[field, value] : {std::pair{fields().name, card.first}, std::pair{fields().remark, card.second}}) {
        if (field.tooLong(value))
            throw EngineError(field.tooLongMessage());
    }
    return card;
}

void refuseTakenName(Database &db, const QString &name, qint64 ownId)
{
    // The cash account's name is always refused. ownId leaves the account's own row out, so a
    // rename that keeps the name passes; add passes 0 to compare against every row.
    if (name == CashJournal::CashAccount
        || db.scalar(QStringLiteral("SELECT count(*) FROM yhzh WHERE kmmc = ? AND id <> ?"), {name, ownId}).toInt() > 0)
        throw EngineError(QStringLiteral("该银行帐户已经存在！"));
}

} // namespace

const AccountFields &fields()
{
    // The journal rows copy the name.
    static const AccountFields f{{QStringLiteral("银行名称"), {QStringLiteral("yhzh.kmmc"), QStringLiteral("xjyh.kmmc")}},
                                 {QStringLiteral("备注"), {QStringLiteral("yhzh.bz")}}};
    return f;
}

QList<Account> list(Database &db)
{
    QList<Account> out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM yhzh ORDER BY id").arg(Columns));
    while (q.next())
        out << fromQuery(q);
    return out;
}

std::optional<Account> find(Database &db, qint64 id)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM yhzh WHERE id = ?").arg(Columns), {id});
    if (!q.next())
        return std::nullopt;
    return fromQuery(q);
}

QStringList names(Database &db)
{
    QStringList out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT kmmc FROM yhzh ORDER BY id"));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

qint64 add(Database &db, const QString &name, const QString &remark)
{
    try {
        const auto [trimmed, trimmedRemark] = checkedCard(name, remark);
        Transaction tx(db);
        refuseTakenName(db, trimmed, 0);
        // New accounts always join the bank group with a zero balance; an opening balance comes
        // later through setOpening.
        const qint64 id = db.insert(QStringLiteral("INSERT INTO yhzh (kmlb, kmmc, zje, bz) VALUES (?, ?, ?, ?)"),
                                    {CashJournal::BankGroup, trimmed, Money(), trimmedRemark});
        tx.commit();
        return id;
    } catch (const DbError &e) {
        throw EngineError(QStringLiteral("保存失败！"), e.message() + QStringLiteral(" / ") + e.detail());
    }
}

void rename(Database &db, qint64 id, const QString &name, const QString &remark)
{
    try {
        const auto [trimmed, trimmedRemark] = checkedCard(name, remark);
        Transaction tx(db);
        const Account account = require(db, id);
        checkRenamable(db, id);
        refuseTakenName(db, trimmed, id);
        // The journal rows are renamed while the old name is still known from account.
        db.exec(QStringLiteral("UPDATE xjyh SET kmmc = ? WHERE kmmc = ?"), {trimmed, account.name});
        db.exec(QStringLiteral("UPDATE yhzh SET kmmc = ?, bz = ? WHERE id = ?"), {trimmed, trimmedRemark, id});
        tx.commit();
    } catch (const DbError &e) {
        throw EngineError(QStringLiteral("保存失败！"), e.message() + QStringLiteral(" / ") + e.detail());
    }
}

void checkRenamable(Database &db, qint64 id)
{
    const std::optional<Account> account = find(db, id);
    if (account && account->isCash())
        throw EngineError(QStringLiteral("“现金”不能被修改！"));
}

bool hasMovements(Database &db, qint64 id)
{
    // The subselect resolves the account's name. Every journal row except an opening entry counts
    // as a movement, a row with a NULL kind included.
    return db.scalar(QStringLiteral("SELECT count(*) FROM xjyh WHERE kmmc = (SELECT kmmc FROM yhzh WHERE id = ?) "
                                    "AND (dlx IS NULL OR dlx <> ?)"),
                     {id, CashJournal::Kind::Opening})
               .toInt()
        > 0;
}

void checkRemovable(Database &db, qint64 id)
{
    // The order of the checks decides which message appears: cash first, then movements, then a
    // nonzero balance.
    const Account account = require(db, id);
    if (account.isCash())
        throw EngineError(QStringLiteral("“现金”不能被删除！"));
    if (hasMovements(db, id))
        throw EngineError(QStringLiteral("该银行帐户已有业务发生，不能删除！"));
    if (!account.balance.isZero())
        throw EngineError(QStringLiteral("该银行帐户余额不为零，不能删除！"));
}

void remove(Database &db, qint64 id)
{
    try {
        Transaction tx(db);
        checkRemovable(db, id);
        const Account account = require(db, id);
        // After checkRemovable, any remaining journal rows of this account are opening entries;
        // they are deleted along with the account.
        db.exec(QStringLiteral("DELETE FROM xjyh WHERE kmmc = ?"), {account.name});
        db.exec(QStringLiteral("DELETE FROM yhzh WHERE id = ?"), {id});
        tx.commit();
    } catch (const DbError &e) {
        throw EngineError(QStringLiteral("删除失败！"), e.message() + QStringLiteral(" / ") + e.detail());
    }
}

void checkOpening(Database &db, qint64 id)
{
    require(db, id);
    if (hasMovements(db, id))
        throw EngineError(QStringLiteral("该银行帐户已有业务发生，不能建立期初帐！"));
}

void setOpening(Database &db, qint64 id, Money amount, const QString &today)
{
    try {
        Transaction tx(db);
        checkOpening(db, id);
        const Account account = require(db, id);
        // The balance is replaced rather than moved, rounded to four places; checkOpening has just
        // ensured that no other movements exist.
        db.exec(QStringLiteral("UPDATE yhzh SET zje = ? WHERE id = ?"), {amount.rounded(4), id});
        // Any earlier opening entry is replaced; a zero amount leaves none.
        db.exec(QStringLiteral("DELETE FROM xjyh WHERE kmmc = ? AND dlx = ?"), {account.name, CashJournal::Kind::Opening});
        if (!amount.isZero())
            db.exec(QStringLiteral("INSERT INTO xjyh (rq, dlx, je, jbr, kmmc) VALUES (?, ?, ?, ?, ?)"),
                    {today, CashJournal::Kind::Opening, amount, QString(), account.name});
        tx.commit();
    } catch (const DbError &e) {
        throw EngineError(QStringLiteral("保存失败！"), e.message() + QStringLiteral(" / ") + e.detail());
    }
}

} // namespace CashAccounts
} // namespace lcjxc

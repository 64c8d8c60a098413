/*
 * Serves two lookup lists: the payment methods, through one shared NameList over `fkfs`, and the
 * expense and income types in `fylx`. Type reads filter on the stored direction (0 expense, 1
 * income). add() and remove() run inside a Transaction that locks the tables they touch, and they
 * repeat their checks under that lock. Database errors are rethrown as EngineError, with the
 * message and detail joined by " / ". Names are trimmed on save and compared trimmed against the
 * kept names of both directions.
 */
#include "lookuplists.h"

#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/masterdata/unitsandcolours.h"

#include <QSqlQuery>

namespace lcjxc {

namespace PaymentMethods {

const NameList &list()
{
    // A function-local static, built on the first call and then shared by reference with every
    // caller.
    static const NameList methods(
        QStringLiteral("fkfs"), QStringLiteral("fkfs"),
        {QStringLiteral("付款方式"),
         {QStringLiteral("fkfs.fkfs"), QStringLiteral("ghsfk.fkfs"), QStringLiteral("khfk.fkfs")}});
    return methods;
}

} // namespace PaymentMethods

namespace ExpenseTypes {

namespace {

int storedDirection(Direction direction)
{
    // Anything but Expense is stored as 1, which is income.
    return direction == Direction::Expense ? 0 : 1;
}

const QString DuplicateMessage = QStringLiteral("该类型已经存在，请选择其它表示！");

} // namespace

const TypeFields &fields()
{
    // The expense and income rows copy the name.
    static const TypeFields f{{QStringLiteral("类型名称"), {QStringLiteral("fylx.lxmc"), QStringLiteral("yyfy.lx")}},
                              {QStringLiteral("附加说明"), {QStringLiteral("fylx.bz")}}};
    return f;
}

QList<Type> list(Database &db, Direction direction)
{
    QList<Type> out;
    // Each Type gets the direction passed in rather than fyfx read back; the two are equal because
    // the query filters on it.
    QSqlQuery q = db.exec(QStringLiteral("SELECT id, lxmc, bz FROM fylx WHERE fyfx = ? ORDER BY id"),
                          {storedDirection(direction)});
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString(), direction, q.value(2).toString()});
    return out;
}

QStringList names(Database &db, Direction direction)
{
    QStringList out;
    for (const Type &t : list(db, direction))
        out << t.name;
    return out;
}

bool exists(Database &db, const QString &name)
{
    // There is no direction filter, so a name kept as an income type also blocks the same name as
    // an expense type. Only the input is trimmed before comparing.
    return db.scalar(QStringLiteral("SELECT count(*) FROM fylx WHERE lxmc = ?"), {name.trimmed()}).toInt() > 0;
}

void checkNew(Database &db, const QString &name)
{
    if (exists(db, name))
        throw EngineError(DuplicateMessage);
}

// Checks run in this order: blank name, lengths, and then, under the lock, the duplicate check and
// the insert. Only DbError is rewrapped as "保存失败！"; the duplicate refusal passes out unchanged.
qint64 add(Database &db, const QString &name, Direction direction, const QString &note)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        throw EngineError(fields().name.caption + QStringLiteral("不能为空！"));
    // The name is checked first, then the note; the first value that is too long throws its own
    // field's message.
    for (const auto &[field, value] : {std::pair{fields().name, trimmed}, std::pair{fields().note, note}}) {
        if (field.tooLong(value))
            throw EngineError(field.tooLongMessage());
    }
    try {
        // Locked against a second workstation adding the same name meanwhile.
        Transaction tx(db, {QStringLiteral("fylx")});
        // Repeated inside the lock, because a window's earlier checkNew() may no longer hold.
        checkNew(db, trimmed);
        const qint64 id = db.insert(QStringLiteral("INSERT INTO fylx (lxmc, fyfx, bz) VALUES (?, ?, ?)"),
                                    {trimmed, storedDirection(direction), note});
        tx.commit();
        return id;
    } catch (const DbError &e) {
        throw EngineError(QStringLiteral("保存失败！"), e.message() + QStringLiteral(" / ") + e.detail());
    }
}

bool isReserved(const QString &name)
{
    const QString trimmed = name.trimmed();
    // Both sides are trimmed, so a reserved name with surrounding blanks is still refused.
    return trimmed == ExpenseJournal::LossExpense || trimmed == ExpenseJournal::SurplusIncome;
}

void checkRemovable(Database &db, qint64 id)
{
    const QVariant name = db.scalar(QStringLiteral("SELECT lxmc FROM fylx WHERE id = ?"), {id});
    // An id that no longer exists yields an invalid QVariant, which passes.
    if (name.isValid() && isReserved(name.toString()))
        throw EngineError(QStringLiteral("该类型为系统保留,不能删除!"));
}

void remove(Database &db, qint64 id)
{
    try {
        // Locked so that no expense or income is booked under the type
        // between the check and the delete.
        Transaction tx(db, {QStringLiteral("fylx"), QStringLiteral("yyfy")});
        checkRemovable(db, id);
        // The name is read again to count the rows booked under it. A missing id returns before
        // the commit and deletes nothing.
        const QVariant name = db.scalar(QStringLiteral("SELECT lxmc FROM fylx WHERE id = ?"), {id});
        if (!name.isValid())
            return;
        // Expense and income rows name their type by text in yyfy.lx, so the usage count goes by
        // name, not by id.
        if (db.scalar(QStringLiteral("SELECT count(*) FROM yyfy WHERE lx = ?"), {name}).toInt() > 0)
            throw EngineError(QStringLiteral("该类型已经参于过费用记帐，不能删除！"));
        db.exec(QStringLiteral("DELETE FROM fylx WHERE id = ?"), {id});
        tx.commit();
    } catch (const DbError &e) {
        throw EngineError(QStringLiteral("删除失败！"), e.message() + QStringLiteral(" / ") + e.detail());
    }
}

} // namespace ExpenseTypes
} // namespace lcjxc

/*
 * Keeps operators in czy and their six rights strings in qx, keyed by the operator number
 * (qx.czyid). Each save runs the shared checks, then looks up duplicates and hashes the password
 * through Passwords, and writes both tables in one Transaction. The editor functions report a
 * refusal as an Outcome naming the field to focus, while remove() throws EngineError. Documents,
 * payments and the held-sales journal carry the operator's name rather than its number, so both a
 * rename and a deletion look at the name.
 */
#include "operators.h"

#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/shell/passwords.h"

#include <QRegularExpression>

namespace lcjxc::Operators {

namespace {

const QString kSaveFailed = QStringLiteral("保存失败！");

// Matches exactly two ASCII digits such as "07"; "7" and "007" fail.
bool twoDigits(const QString &id)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]{2}$"));
    return re.match(id).hasMatch();
}

// The checks both the add and the modify run first.
Outcome checkCommon(const Input &in)
{
    // The checks run in order and the first failure wins: a blank number or name, a name too long
    // after trimming, a post too long as typed, then differing password and confirmation.
    if (in.id.trimmed().isEmpty() || in.name.trimmed().isEmpty())
        return Outcome::refused(QStringLiteral("编号或姓名不能为空！"), Field::Number);
    if (fields().name.tooLong(in.name.trimmed()))
        return Outcome::refused(fields().name.tooLongMessage(), Field::Name);
    if (fields().post.tooLong(in.post))
        return Outcome::refused(fields().post.tooLongMessage(), Field::None);
    if (in.password != in.confirmation)
        return Outcome::refused(QStringLiteral("密码与验证密码不一致！"), Field::Password);
    return {};
}

// Updates the operator's qx row and inserts one only when the update touched no row, which covers
// an operator saved without rights (Record::hasRights false).
void writeRights(Database &db, const QString &id, const RightsStrings &r)
{
    const QSqlQuery q = db.exec(QStringLiteral("UPDATE qx SET cggl = ?, xsgl = ?, kcgl = ?, tjbb = ?, rcgl = ?, qtcz = ? "
                                               "WHERE czyid = ?"),
                                {r.cggl, r.xsgl, r.kcgl, r.tjbb, r.rcgl, r.qtcz, id});
    if (q.numRowsAffected() > 0)
        return;
    db.exec(QStringLiteral("INSERT INTO qx (czyid, cggl, xsgl, kcgl, tjbb, rcgl, qtcz) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {id, r.cggl, r.xsgl, r.kcgl, r.tjbb, r.rcgl, r.qtcz});
}

} // namespace

const OperatorFields &fields()
{
    // The name is copied into the log and the line journal.
    static const OperatorFields f{
        {QStringLiteral("用户名称"), {QStringLiteral("czy.mc"), QStringLiteral("rz.czy"), QStringLiteral("tempxsph.czy")}},
        {QStringLiteral("所任职务"), {QStringLiteral("czy.zw")}}};
    return f;
}

QList<Row> list(Database &db)
{
    QList<Row> rows;
    QSqlQuery q = db.exec(QStringLiteral("SELECT id, mc, zw FROM czy ORDER BY id"));
    while (q.next())
        rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    return rows;
}

QStringList loginNames(Database &db)
{
    QStringList names;
    QSqlQuery q = db.exec(QStringLiteral("SELECT mc FROM czy ORDER BY id"));
    while (q.next())
        names.append(q.value(0).toString());
    // indexOf gives -1 when no operator has the built-in name and 0 when it is already first, so
    // only a later position is moved to the front.
    const qsizetype admin = names.indexOf(builtInName);
    if (admin > 0)
        names.move(admin, 0);
    return names;
}

Record load(Database &db, const QString &id, bool *found)
{
    Record record;
    QSqlQuery q = db.exec(QStringLiteral("SELECT id, mc, zw FROM czy WHERE id = ?"), {id});
    // `found` may be null; for an unknown number the returned Record keeps an empty row and
    // hasRights false.
    const bool exists = q.next();
    if (found)
        *found = exists;
    if (!exists)
        return record;
    record.row = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    QSqlQuery r = db.exec(QStringLiteral("SELECT cggl, xsgl, kcgl, tjbb, rcgl, qtcz FROM qx WHERE czyid = ?"), {id});
    if (r.next()) {
        record.hasRights = true;
        record.rights = {r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                         r.value(3).toString(), r.value(4).toString(), r.value(5).toString()};
    }
    return record;
}

Outcome add(Database &db, const Input &in)
{
    if (Outcome o = checkCommon(in); !o.ok())
        return o;
    const QString id = in.id.trimmed();
    const QString name = in.name.trimmed();
    if (!twoDigits(id))
        return Outcome::refused(QStringLiteral("用户编号用两位数字表示"), Field::Number);
    try {
        // The duplicate number and name are looked up, and the password is hashed, before the
        // transaction opens, so the transaction holds only the two inserts.
        if (db.scalar(QStringLiteral("SELECT id FROM czy WHERE id = ?"), {id}).isValid())
            return Outcome::refused(QStringLiteral("编号不能重复！"), Field::Number);
        if (db.scalar(QStringLiteral("SELECT mc FROM czy WHERE mc = ?"), {name}).isValid())
            return Outcome::refused(QStringLiteral("姓名不能重复！"), Field::Name);
        const QString hashed = Passwords::hash(in.password);
        Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO czy (id, mc, zw, mm) VALUES (?, ?, ?, ?)"), {id, name, in.post, hashed});
        db.exec(QStringLiteral("INSERT INTO qx (czyid, cggl, xsgl, kcgl, tjbb, rcgl, qtcz) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {id, in.rights.cggl, in.rights.xsgl, in.rights.kcgl, in.rights.tjbb, in.rights.rcgl, in.rights.qtcz});
        tx.commit();
    } catch (const EngineError &) {
        return Outcome::refused(kSaveFailed, Field::Number);
    }
    return {};
}

Outcome modify(Database &db, const Input &in, const QString &oldName)
{
    if (Outcome o = checkCommon(in); !o.ok())
        return o;
    const QString id = in.id.trimmed();
    const QString name = in.name.trimmed();
    // The built-in operator keeps its name, post and rights.
    if (id == builtInId)
        return Outcome::refused(kSaveFailed, Field::Name);
    try {
        if (db.scalar(QStringLiteral("SELECT mc FROM czy WHERE mc = ? AND id <> ?"), {name, id}).isValid())
            return Outcome::refused(QStringLiteral("姓名不能重复！"), Field::Name);
        // When both password fields are empty the stored hash is kept; one filled and one empty
        // was already refused by checkCommon as differing.
        const bool keepPassword = in.password.isEmpty() && in.confirmation.isEmpty();
        const QString hashed = keepPassword ? QString() : Passwords::hash(in.password);
        Transaction tx(db);
        const QSqlQuery q = keepPassword
            ? db.exec(QStringLiteral("UPDATE czy SET mc = ?, zw = ? WHERE id = ?"), {name, in.post, id})
            : db.exec(QStringLiteral("UPDATE czy SET mc = ?, zw = ?, mm = ? WHERE id = ?"), {name, in.post, hashed, id});
        // A number that matches no operator throws here, so commit is skipped and the catch below
        // returns the generic refusal.
        if (q.numRowsAffected() != 1)
            throw EngineError(kSaveFailed, QStringLiteral("no operator %1").arg(id));
        writeRights(db, id, in.rights);
        // The held-sales journal stores operator names, so its rows under oldName follow the
        // rename inside the same transaction.
        if (name != oldName)
            db.exec(QStringLiteral("UPDATE tempxsph SET czy = ? WHERE czy = ?"), {name, oldName});
        tx.commit();
    } catch (const EngineError &) {
        return Outcome::refused(kSaveFailed, Field::Name);
    }
    return {};
}

// Counts the rows whose czy equals the name across nine header and payment tables; each select
// binds its own copy of the name, and any row at all makes the operator in use.
bool isInUse(Database &db, const QString &name)
{
    static const char *const tables[] = {"jhd", "thd", "lsxsd", "xsthd", "kcdbd", "bsd", "byd", "khfk", "ghsfk"};
    QStringList selects;
    QVariantList params;
    for (const char *table : tables) {
        selects << QStringLiteral("SELECT czy FROM %1 WHERE czy = ?").arg(QLatin1String(table));
        params << name;
    }
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM (") + selects.join(QStringLiteral(" UNION ALL "))
        + QStringLiteral(") AS t");
    return db.scalar(sql, params).toLongLong() > 0;
}

void remove(Database &db, const QString &id)
{
    // The number is compared after trimming, so " 01" is refused too.
    if (id.trimmed() == builtInId)
        throw EngineError(QStringLiteral("该操作员不能删除！"));
    const QString failed = QStringLiteral("删除失败！");
    bool used = false;
    try {
        const QString name = db.scalar(QStringLiteral("SELECT mc FROM czy WHERE id = ?"), {id}).toString();
        // An unknown number yields an empty name, which counts as unused; the deletes below then
        // remove nothing.
        used = !name.isEmpty() && isInUse(db, name);
    } catch (const DbError &e) {
        throw EngineError(failed, e.message());
    }
    if (used)
        throw EngineError(QStringLiteral("该操作员已经参与过业务，不能删除！"));
    try {
        // Both deletes commit together, and a DbError from either one becomes the deletion failure
        // text.
        Transaction tx(db);
        db.exec(QStringLiteral("DELETE FROM czy WHERE id = ?"), {id});
        db.exec(QStringLiteral("DELETE FROM qx WHERE czyid = ?"), {id});
        tx.commit();
    } catch (const DbError &e) {
        throw EngineError(failed, e.message());
    }
}

// Looks the operator up by name rather than number; add and modify keep names unique.
bool checkPassword(Database &db, const QString &name, const QString &password)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT mm FROM czy WHERE mc = ?"), {name});
    if (!q.next())
        return false;
    return Passwords::verify(q.value(0).toString(), password);
}

Outcome changePassword(Database &db, const QString &name, const QString &oldPassword, const QString &newPassword,
                       const QString &confirmation)
{
    bool matches = false;
    try {
        // A failure while reading the stored password gives the generic failure, kept apart from a
        // wrong old password.
        matches = checkPassword(db, name, oldPassword);
    } catch (const EngineError &) {
        return Outcome::refused(QStringLiteral("密码修改失败！"), Field::None);
    }
    if (!matches)
        return Outcome::refused(QStringLiteral("初始密码错误！"), Field::OldPassword);
    if (newPassword != confirmation)
        return Outcome::refused(QStringLiteral("新密码与验证密码不一致！"), Field::NewPassword);
    try {
        const QString hashed = Passwords::hash(newPassword);
        Transaction tx(db);
        // The update goes by name, so exactly one row must change; if none does it throws and the
        // change is refused.
        const QSqlQuery q = db.exec(QStringLiteral("UPDATE czy SET mm = ? WHERE mc = ?"), {hashed, name});
        if (q.numRowsAffected() != 1)
            throw EngineError(QStringLiteral("密码修改失败！"), QStringLiteral("no operator %1").arg(name));
        tx.commit();
    } catch (const EngineError &) {
        return Outcome::refused(QStringLiteral("密码修改失败！"), Field::None);
    }
    return {};
}

} // namespace lcjxc::Operators

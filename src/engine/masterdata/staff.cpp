/*
 * Staff member storage over `ygxx`. Every listing goes through rows(), which always excludes
 * SystemHandler and appends the caller's condition, so all, search, pick and find never return id
 * 4. Saves validate first (name present, lengths per fields(), name unique), then write in a
 * transaction and turn a DbError into EngineError with message and detail joined by " / ".
 * Deletion is refused while isInUse finds the id in any referencing table.
 */
#include "staff.h"

#include "engine/db/database.h"
#include "engine/db/textsearch.h"
#include "engine/db/transaction.h"
#include "engine/text/pinyin.h"

namespace lcjxc {

namespace {

// Every table with a staff column, and that column.
const QList<QPair<QString, QString>> &staffReferences()
{
    // isInUse unions over all 18 pairs; a new table that names staff must be added here, or remove
    // could delete a member still named there.
    static const QList<QPair<QString, QString>> refs{
        {QStringLiteral("jhd"), QStringLiteral("jbr")},    {QStringLiteral("thd"), QStringLiteral("jbr")},
        {QStringLiteral("lsxsd"), QStringLiteral("jbr")},  {QStringLiteral("xsthd"), QStringLiteral("jbr")},
        {QStringLiteral("kcdbd"), QStringLiteral("jbr")},  {QStringLiteral("bsd"), QStringLiteral("jbr")},
        {QStringLiteral("byd"), QStringLiteral("jbr")},    {QStringLiteral("ghsfk"), QStringLiteral("jbr")},
        {QStringLiteral("khfk"), QStringLiteral("jbr")},   {QStringLiteral("jhgl"), QStringLiteral("jbr")},
        {QStringLiteral("cfd"), QStringLiteral("jbr")},    {QStringLiteral("kbd"), QStringLiteral("jbr")},
        {QStringLiteral("yyfy"), QStringLiteral("jbr")},   {QStringLiteral("htgl"), QStringLiteral("jbr")},
        {QStringLiteral("khhtgl"), QStringLiteral("jbr")}, {QStringLiteral("ghslx"), QStringLiteral("jbr")},
        {QStringLiteral("khlx"), QStringLiteral("jbr")},   {QStringLiteral("ywyrz"), QStringLiteral("ywy")},
    };
    return refs;
}

} // namespace

QList<StaffRow> Staff::rows(const QString &where, const QVariantList &params) const
{
    QList<StaffRow> out;
    // `where` must begin with AND, since it follows the fixed id test. SystemHandler is bound
    // first, so `params` fill the placeholders from the second on.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT id, ygmc, jm, zw, lxdh, lxdz, bz, cgs, xss FROM ygxx "
                                           "WHERE id <> ? %1 ORDER BY id")
                                .arg(where),
                            QVariantList{SystemHandler} + params);
    while (q.next()) {
        StaffRow r;
        r.id = q.value(0).toLongLong();
        r.name = q.value(1).toString();
        r.code = q.value(2).toString();
        r.post = q.value(3).toString();
        r.phone = q.value(4).toString();
        r.address = q.value(5).toString();
        r.remark = q.value(6).toString();
        r.purchases = q.value(7).toInt();
        r.sales = q.value(8).toInt();
        out << r;
    }
    return out;
}

QList<StaffRow> Staff::all() const
{
    return rows({}, {});
}

QList<StaffRow> Staff::search(const StaffSearch &s) const
{
    const TextSearch name = textSearch(m_db, s.name);
    // The match operator of the name search is used for every column; only the patterns differ per
    // field, and the name pattern is bound twice, for ygmc and jm.
    return rows(QStringLiteral("AND (ygmc %1 OR jm %1) AND zw %1 AND lxdh %1 AND lxdz %1").arg(name.match),
                {name.pattern, name.pattern, textSearch(m_db, s.post).pattern, textSearch(m_db, s.phone).pattern,
                 textSearch(m_db, s.address).pattern});
}

QList<StaffRow> Staff::pick(const QString &text) const
{
    const TextSearch s = textSearch(m_db, text);
    // The id is cast to text so that part of a number matches; all six placeholders take the same
    // pattern.
    return rows(QStringLiteral("AND (CAST(id AS VARCHAR(20)) %1 OR ygmc %1 OR jm %1 OR zw %1 OR lxdh %1 OR lxdz %1)")
                    .arg(s.match),
                QVariantList(6, s.pattern));
}

std::optional<StaffRow> Staff::find(qint64 id) const
{
    const auto found = rows(QStringLiteral("AND id = ?"), {id});
    return found.isEmpty() ? std::nullopt : std::optional<StaffRow>(found.first());
}

const StaffFields &Staff::fields()
{
    // The pinyin code comes from the name as typed; the line journal and the
    // cash journal copy the name.
    static const StaffFields f{
        {QStringLiteral("员工姓名"), {QStringLiteral("ygxx.ygmc"), QStringLiteral("ygxx.jm"), QStringLiteral("tempxsph.jbr"),
                                  QStringLiteral("xjyh.jbr")}},
        {QStringLiteral("所任职务"), {QStringLiteral("ygxx.zw")}},
        {QStringLiteral("联系电话"), {QStringLiteral("ygxx.lxdh")}},
        {QStringLiteral("联系地址"), {QStringLiteral("ygxx.lxdz")}},
        {QStringLiteral("备注"), {QStringLiteral("ygxx.bz")}}};
    return f;
}

void Staff::validate(const StaffCard &card, qint64 editing) const
{
    // Emptiness and uniqueness use the trimmed name, but the length test uses the text as typed.
    // Example: "  Li " is checked for duplicates as "Li".
    const QString name = card.name.trimmed();
    if (name.isEmpty())
        throw InputError(QStringLiteral("员工姓名不能为空！"), InputError::Name);
    const StaffFields &f = fields();
    if (f.name.tooLong(card.name))
        throw InputError(f.name.tooLongMessage(), InputError::Name);
    // Over-long post, phone, address or remark are refused with field None.
    for (const auto &[field, value] : {std::pair{f.post, card.post}, std::pair{f.phone, card.phone},
                                       std::pair{f.address, card.address}, std::pair{f.remark, card.remark}}) {
        if (field.tooLong(value))
            throw InputError(field.tooLongMessage(), InputError::None);
    }
    // add passes 0 and modify passes the member's own id, so keeping one's own name is not a
    // duplicate.
    if (m_db.scalar(QStringLiteral("SELECT count(*) FROM ygxx WHERE ygmc = ? AND id <> ?"), {name, editing}).toInt() > 0)
        throw InputError(QStringLiteral("员工姓名不能重复！"), InputError::Name);
}

qint64 Staff::add(const StaffCard &card)
{
    validate(card, 0);
    try {
        Transaction tx(m_db);
        // The pinyin code comes from the untrimmed name; purchase and sale counts start at 0, and
        // insert returns the new id.
        const qint64 id = m_db.insert(QStringLiteral("INSERT INTO ygxx (ygmc, jm, zw, lxdh, lxdz, bz, cgs, xss) "
                                                     "VALUES (?, ?, ?, ?, ?, ?, 0, 0)"),
                                      {card.name.trimmed(), Getpy(card.name), card.post, card.phone, card.address,
                                       card.remark});
        tx.commit();
        return id;
    } catch (const DbError &e) {
        throw EngineError(QStringLiteral("保存失败！"), e.message() + QStringLiteral(" / ") + e.detail());
    }
}

void Staff::modify(qint64 id, const StaffCard &card)
{
    // Id 4 is refused before any validation.
    if (id == SystemHandler)
        throw EngineError(QStringLiteral("保存失败！"), QStringLiteral("the system handler is not edited"));
    validate(card, id);
    try {
        Transaction tx(m_db);
        // find goes through rows(), so it cannot see id 4 either. The EngineError below is not a
        // DbError, so it passes the catch unchanged.
        const auto before = find(id);
        if (!before)
            throw EngineError(QStringLiteral("保存失败！"), QStringLiteral("no staff member %1").arg(id));
        const QString name = card.name.trimmed();
        m_db.exec(QStringLiteral("UPDATE ygxx SET ygmc = ?, jm = ?, zw = ?, lxdh = ?, lxdz = ?, bz = ? WHERE id = ?"),
                  {name, Getpy(card.name), card.post, card.phone, card.address, card.remark, id});
        // tempxsph.jbr holds names, not ids, so lines are matched by the old name.
        if (name != before->name)
            m_db.exec(QStringLiteral("UPDATE tempxsph SET jbr = ? WHERE jbr = ?"), {name, before->name});
        tx.commit();
    } catch (const DbError &e) {
        throw EngineError(QStringLiteral("保存失败！"), e.message() + QStringLiteral(" / ") + e.detail());
    }
}

bool Staff::isInUse(qint64 id) const
{
    QStringList parts;
    QVariantList params;
    for (const auto &[table, column] : staffReferences()) {
        // Example: ("jhd", "jbr") gives "SELECT jbr FROM jhd WHERE jbr = ?", and each branch binds
        // one copy of the id.
        parts << QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(column, table);
        params << id;
    }
    return m_db.scalar(QStringLiteral("SELECT count(*) FROM (%1) u").arg(parts.join(QStringLiteral(" UNION ALL "))), params)
               .toInt()
        > 0;
}

void Staff::remove(qint64 id)
{
    // The system handler gets the same refusal as a member in use.
    if (id == SystemHandler)
        throw InputError(QStringLiteral("该员工已经参与过业务，不能删除！"), InputError::None);
    try {
        Transaction tx(m_db);
        // The check and the delete share one transaction.
        if (isInUse(id))
            throw InputError(QStringLiteral("该员工已经参与过业务，不能删除！"), InputError::None);
        m_db.exec(QStringLiteral("DELETE FROM ygxx WHERE id = ?"), {id});
        tx.commit();
    } catch (const DbError &e) {
        throw EngineError(QStringLiteral("删除失败！"), e.message() + QStringLiteral(" / ") + e.detail());
    }
}

void Staff::saveRemark(qint64 id, const QString &remark)
{
    const QString text = remark.trimmed();
    if (fields().remark.tooLong(text))
        throw InputError(fields().remark.tooLongMessage(), InputError::None);
    try {
        Transaction tx(m_db);
        // The WHERE clause excludes id 4, so it affects no row and is reported like a missing id;
        // exactly one changed row is required.
        QSqlQuery q = m_db.exec(QStringLiteral("UPDATE ygxx SET bz = ? WHERE id = ? AND id <> ?"), {text, id, SystemHandler});
        if (q.numRowsAffected() != 1)
            throw EngineError(QStringLiteral("保存失败！"), QStringLiteral("no staff member %1").arg(id));
        tx.commit();
    } catch (const DbError &e) {
        throw EngineError(QStringLiteral("保存失败！"), e.message() + QStringLiteral(" / ") + e.detail());
    }
}

} // namespace lcjxc

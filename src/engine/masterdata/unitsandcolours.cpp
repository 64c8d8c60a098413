/*
 * Defines the two shared name lists, units and colours, as function-local statics built once on
 * first use, and the database operations that every NameList runs against its own table and
 * column. Reads go through all, which names builds on. add checks the trimmed name against its
 * TextField before inserting inside a transaction. remove deletes by id without looking for rows
 * that copied the name.
 */
#include "unitsandcolours.h"

#include "engine/db/database.h"
#include "engine/db/transaction.h"

#include <QSqlQuery>

namespace lcjxc {

const NameList &NameList::units()
{
    static const NameList list(QStringLiteral("dw"), QStringLiteral("dwmc"),
                               {QStringLiteral("单位名称"),
                                {QStringLiteral("dw.dwmc"), QStringLiteral("spxx.dw"), QStringLiteral("tempxsph.dw")}});
    return list;
}

const NameList &NameList::colours()
{
    static const NameList list(QStringLiteral("ys"), QStringLiteral("ys"),
                               {QStringLiteral("颜色名称"),
                                {QStringLiteral("ys.ys"), QStringLiteral("spxx.ys"), QStringLiteral("tempxsph.ys")}});
    return list;
}

QList<NameList::Entry> NameList::all(Database &db) const
{
    QList<Entry> out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT id, %1 FROM %2 ORDER BY id").arg(m_column, m_table));
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString()});
    return out;
}

QStringList NameList::names(Database &db) const
{
    QStringList out;
    for (const Entry &e : all(db))
        out << e.name;
    return out;
}

int NameList::add(Database &db, const QString &name) const
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        throw EngineError(emptyNameMessage());
    // The length is checked on the trimmed text, so surrounding spaces never count towards the
    // limit.
    if (m_name.tooLong(trimmed))
        throw EngineError(m_name.tooLongMessage());
    try {
        Transaction tx(db);
        const qint64 id = db.insert(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(m_table, m_column), {trimmed});
        tx.commit();
        return int(id);
    } catch (const EngineError &e) {
        // A database failure inside the transaction is reported as 保存失败！, with the underlying
        // message kept as the detail.
        throw EngineError(QStringLiteral("保存失败！"), e.message());
    }
}

void NameList::remove(Database &db, int id) const
{
    db.exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(m_table), {id});
}

} // namespace lcjxc

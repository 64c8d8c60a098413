/*
 * Reads and edits the goods category table lb. all() lists the rows by id, and name() and
 * firstMatch() each look up one name. create, rename and remove each write inside their own
 * Transaction and commit only at the end, so a thrown refusal changes nothing. remove() checks for
 * goods and children inside that transaction, then gathers the category and everything below it
 * breadth-first and deletes each row.
 */
#include "categories.h"

#include "engine/db/database.h"
#include "engine/db/textfields.h"
#include "engine/db/textsearch.h"
#include "engine/db/transaction.h"
#include "engine/text/pinyin.h"

#include <QSet>

namespace lcjxc::Categories {

QList<Category> all(Database &db)
{
    QList<Category> out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT id, parentid, name, jm FROM lb ORDER BY id"));
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString()});
    return out;
}

QString name(Database &db, int id)
{
    return db.scalar(QStringLiteral("SELECT name FROM lb WHERE id = ?"), {id}).toString();
}

int create(Database &db, int parentId)
{
    Transaction tx(db);
    // db.insert gives the new row's id as qint64, which is narrowed to int for the caller.
    const qint64 id = db.insert(QStringLiteral("INSERT INTO lb (parentid, name, jm) VALUES (?, ?, ?)"),
                                {parentId, QStringLiteral("新类别1"), QStringLiteral("XLB1")});
    tx.commit();
    return int(id);
}

void rename(Database &db, int id, const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        throw EngineError(QStringLiteral("类别名称不能为空！"));
    // The length check names both columns the text feeds, lb.name and lb.jm (which gets its
    // pinyin).
    static const TextField field{QStringLiteral("类别名称"), {QStringLiteral("lb.name"), QStringLiteral("lb.jm")}};
    if (field.tooLong(trimmed))
        throw EngineError(field.tooLongMessage());
    Transaction tx(db);
    // jm is recomputed from the trimmed name on every rename, so the name and its code stay
    // matched.
    db.exec(QStringLiteral("UPDATE lb SET name = ?, jm = ? WHERE id = ?"), {trimmed, Getpy(trimmed), id});
    tx.commit();
}

bool hasGoods(Database &db, int id)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM spxx WHERE lbid = ?"), {id}).toInt() > 0;
}

bool hasChildren(Database &db, int id)
{
    // The id <> ? condition keeps a row that names itself as parent from counting as its own
    // child.
    return db.scalar(QStringLiteral("SELECT count(*) FROM lb WHERE parentid = ? AND id <> ?"), {id, id}).toInt() > 0;
}

void remove(Database &db, int id)
{
    Transaction tx(db);
    // A throw from either check leaves the transaction uncommitted, so nothing is deleted.
    if (hasGoods(db, id))
        throw EngineError(QStringLiteral("该类别下有商品信息，不能删除！"));
    if (hasChildren(db, id))
        throw EngineError(QStringLiteral("该类别下有子类别不能删除！"));
    // The category and everything below it go together; the visited set
    // guards against a damaged parent chain that loops.
    QList<int> pending{id};
    QSet<int> doomed;
    while (!pending.isEmpty()) {
        const int current = pending.takeFirst();
        if (doomed.contains(current))
            continue;
        doomed.insert(current);
        QSqlQuery q = db.exec(QStringLiteral("SELECT id FROM lb WHERE parentid = ?"), {current});
        while (q.next())
            pending.append(q.value(0).toInt());
    }
    // Rows are deleted only after the whole set is gathered, so the child queries above still see
    // every row.
    for (int victim : std::as_const(doomed))
        db.exec(QStringLiteral("DELETE FROM lb WHERE id = ?"), {victim});
    tx.commit();
}

QString firstMatch(Database &db, const QString &text)
{
    // textSearch supplies the match operator and the bound pattern; the pattern is bound twice,
    // once for name and once for jm.
    const TextSearch s = textSearch(db, text);
    return db.scalar(QStringLiteral("SELECT name FROM lb WHERE name %1 OR jm %1 ORDER BY id LIMIT 1").arg(s.match),
                     {s.pattern, s.pattern})
        .toString();
}

} // namespace lcjxc::Categories

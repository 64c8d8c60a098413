/*
 * Reads and writes warehouse cards in ckxx. Every query that returns rows goes through the local
 * list helper, which takes an SQL tail and its parameters and maps the eight selected columns into
 * Warehouse values. save checks the field lengths before it opens a transaction. Inside it, save
 * checks that the row exists, that only one warehouse is the default and that the name is unique,
 * then writes; a rename also rewrites the copied name in tempxsph. remove refuses a warehouse that
 * any kc row still names.
 */
#include "warehouses.h"

#include "engine/db/database.h"
#include "engine/db/textsearch.h"
#include "engine/db/transaction.h"
#include "engine/text/pinyin.h"

#include <QSqlQuery>

namespace lcjxc::Warehouses {

namespace {

// The tail is pasted into the SQL text, so it must be fixed SQL with ? placeholders; caller values
// travel only in params, in placeholder order.
QList<Warehouse> list(Database &db, const QString &tail, const QVariantList &params = {})
{
    QList<Warehouse> out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT id, ckmc, jm, fzr, lxdh, dz, bz, mrck FROM ckxx %1").arg(tail), params);
    while (q.next()) {
        Warehouse w;
        w.id = q.value(0).toInt();
        w.ckmc = q.value(1).toString();
        w.jm = q.value(2).toString();
        w.fzr = q.value(3).toString();
        w.lxdh = q.value(4).toString();
        w.dz = q.value(5).toString();
        w.bz = q.value(6).toString();
        w.mrck = q.value(7).toBool();
        out.append(w);
    }
    return out;
}

// Text columns are NOT NULL: an untouched field is stored as ''.
QString text(const QString &s) { return s.isNull() ? QStringLiteral("") : s; }

} // namespace

const WarehouseFields &fields()
{
    // The line journal and the cash journal copy the name.
    static const WarehouseFields f{
        {QStringLiteral("仓库名称"), {QStringLiteral("ckxx.ckmc"), QStringLiteral("tempxsph.ck"), QStringLiteral("xjyh.ckmc")}},
        {QStringLiteral("负责人"), {QStringLiteral("ckxx.fzr")}},
        {QStringLiteral("联系电话"), {QStringLiteral("ckxx.lxdh")}},
        {QStringLiteral("仓库地址"), {QStringLiteral("ckxx.dz")}},
        {QStringLiteral("备注"), {QStringLiteral("ckxx.bz")}}};
    return f;
}

QList<Warehouse> all(Database &db)
{
    return list(db, QStringLiteral("ORDER BY id"));
}

QList<Warehouse> search(Database &db, const WarehouseFilter &f)
{
    // COALESCE: a NULL column still matches an empty field.
    const TextSearch name = textSearch(db, f.name);
    // The parameters follow the placeholders in column order. name.pattern is bound twice because
    // ckmc and jm are both tested, and the match operator text of the name search is used for
    // every column.
    return list(db,
                QStringLiteral("WHERE (ckmc %1 OR jm %1) AND COALESCE(fzr, '') %1 AND COALESCE(lxdh, '') %1 "
                               "AND COALESCE(dz, '') %1 ORDER BY id")
                    .arg(name.match),
                {name.pattern, name.pattern, textSearch(db, f.fzr).pattern, textSearch(db, f.lxdh).pattern,
                 textSearch(db, f.dz).pattern});
}

std::optional<Warehouse> find(Database &db, int id)
{
    const QList<Warehouse> found = list(db, QStringLiteral("WHERE id = ?"), {id});
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

std::optional<Warehouse> defaultWarehouse(Database &db)
{
    // mrck is bound as true; ORDER BY id LIMIT 1 picks the lowest id if more than one row is
    // marked.
    const QList<Warehouse> found = list(db, QStringLiteral("WHERE mrck = ? ORDER BY id LIMIT 1"), {true});
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

QStringList names(Database &db)
{
    QStringList out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT ckmc FROM ckxx ORDER BY id"));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

int save(Database &db, const WarehouseInput &input)
{
    const QString name = input.ckmc.trimmed();
    if (name.isEmpty())
        throw WarehouseError(QStringLiteral("仓库名称不能为空！"), WarehouseError::Name);
    const WarehouseFields &f = fields();
    // Each field is checked on the value that will be stored: trimmed for name, person, phone and
    // address, and the remark as typed. A failure here stops the save before any transaction
    // starts.
    for (const auto &[field, value] : {std::pair{f.name, name}, std::pair{f.person, input.fzr.trimmed()},
                                       std::pair{f.phone, input.lxdh.trimmed()}, std::pair{f.address, input.dz.trimmed()},
                                       std::pair{f.remark, input.bz}}) {
        if (field.tooLong(value))
            throw WarehouseError(field.tooLongMessage(), WarehouseError::None);
    }
    try {
        Transaction tx(db);
        QString oldName;
        if (input.id != 0) {
            // For an edit the old name is read inside the transaction so that a rename can find
            // the tempxsph rows still carrying it; a row that is gone throws DbError.
            const QVariant stored = db.scalar(QStringLiteral("SELECT ckmc FROM ckxx WHERE id = ?"), {input.id});
            if (!stored.isValid())
                throw DbError(QStringLiteral("warehouse %1 no longer exists").arg(input.id));
            oldName = stored.toString();
        }
        if (input.mrck) {
            // For a new warehouse input.id is 0, so id <> 0 compares against every existing row;
            // any other marked row refuses the save.
            const QVariant other = db.scalar(QStringLiteral("SELECT id FROM ckxx WHERE mrck = ? AND id <> ?"),
                                             {true, input.id});
            if (other.isValid())
                throw WarehouseError(QStringLiteral("默认仓库只能有一个！"), WarehouseError::Default);
        }
        // The same id exclusion keeps an edited warehouse's own stored name from counting as a
        // clash.
        if (db.scalar(QStringLiteral("SELECT count(*) FROM ckxx WHERE ckmc = ? AND id <> ?"), {name, input.id}).toInt() > 0)
            throw WarehouseError(QStringLiteral("仓库名称不能重复！"), WarehouseError::TakenName);
        // The order must match the column lists of both the INSERT and the UPDATE, which appends
        // id last. jm is the name's pinyin cut to ten characters, and text() turns null strings
        // into '' for the NOT NULL columns.
        const QVariantList values{name,
                                  text(Getpy(name).left(10)),
                                  text(input.fzr.trimmed()),
                                  text(input.lxdh.trimmed()),
                                  text(input.dz.trimmed()),
                                  text(input.bz),
                                  input.mrck};
        int id = input.id;
        if (id == 0) {
            id = int(db.insert(QStringLiteral("INSERT INTO ckxx (ckmc, jm, fzr, lxdh, dz, bz, mrck) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                               values));
        } else {
            db.exec(QStringLiteral("UPDATE ckxx SET ckmc = ?, jm = ?, fzr = ?, lxdh = ?, dz = ?, bz = ?, mrck = ? WHERE id = ?"),
                    QVariantList(values) << id);
            // Only the line journal is rewritten here: its rows still holding the old name text
            // take the new one in the same transaction.
            if (oldName != name)
                db.exec(QStringLiteral("UPDATE tempxsph SET ck = ? WHERE ck = ?"), {name, oldName});
        }
        tx.commit();
        return id;
    } catch (const WarehouseError &) {
        throw;
    } catch (const EngineError &e) {
        throw WarehouseError(QStringLiteral("保存失败！"), WarehouseError::Name, e.message());
    }
}

void remove(Database &db, int id)
{
    Transaction tx(db);
    // kc.ck is matched against the warehouse id; any stock row, whatever quantity it holds, blocks
    // the delete.
    if (db.scalar(QStringLiteral("SELECT count(*) FROM kc WHERE ck = ?"), {id}).toInt() > 0)
        throw EngineError(QStringLiteral("该仓库中存有商品，不能删除！"));
    db.exec(QStringLiteral("DELETE FROM ckxx WHERE id = ?"), {id});
    tx.commit();
}

} // namespace lcjxc::Warehouses

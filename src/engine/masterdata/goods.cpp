/*
 * Reads, checks and writes goods rows of `spxx`, and keeps in `tempsp` a per-operator list of
 * goods added while the goods dialog is open. Every listing runs one SELECT whose fixed column
 * order `read` maps by position. Saves validate the input before opening a transaction, then check
 * the row's state inside it, and report any other engine failure as GoodsError "保存失败！" with the
 * engine message as detail. Deletions first scan every table that names the goods by `spid`, and
 * refuse when any row turns up.
 */
#include "goods.h"

#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/text/pinyin.h"

#include <QSqlQuery>

#include <limits>

namespace lcjxc::Goods {

namespace {

// Text columns are NOT NULL: an untouched field is stored as ''.
QString text(const QString &s) { return s.isNull() ? QStringLiteral("") : s; }

// `read` maps these columns by position, index 0 to 13, so a new column must be appended here and
// read at the next index.
const QString kColumns = QStringLiteral("id, lbid, spmc, jm, dw, ggxh, ys, jj, sj, zdkc, tjsp, sccs, bz, kc");

// Money columns go through Money::fromVariant; the rest are plain variant conversions.
GoodsRecord read(const QSqlQuery &q)
{
    GoodsRecord r;
    r.id = q.value(0).toString();
    r.lbid = q.value(1).toInt();
    r.spmc = q.value(2).toString();
    r.jm = q.value(3).toString();
    r.dw = q.value(4).toString();
    r.ggxh = q.value(5).toString();
    r.ys = q.value(6).toString();
    r.jj = Money::fromVariant(q.value(7));
    r.sj = Money::fromVariant(q.value(8));
    r.zdkc = q.value(9).toInt();
    r.tjsp = q.value(10).toBool();
    r.sccs = q.value(11).toString();
    r.bz = q.value(12).toString();
    r.kc = Money::fromVariant(q.value(13));
    return r;
}

// `tail` is pasted after FROM as fixed SQL, and its placeholders are bound from `params` in order,
// so user text belongs in `params`, never in `tail`.
QList<GoodsRecord> list(Database &db, const QString &tail, const QVariantList &params = {})
{
    QList<GoodsRecord> out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM spxx %2").arg(kColumns, tail), params);
    while (q.next())
        out.append(read(q));
    return out;
}

// Every table whose rows name a goods by `spid`.
const char *const kBusinessTables[] = {"kc",   "jhsp", "thsp", "lsxssp", "xsthsp",   "pfxssp", "dbsp", "bssp", "bysp",
                                       "cfsp", "kbsp", "cfd",  "kbd",    "jhgl",     "tempspxf", "kcpd", "ckjth"};

} // namespace

QList<GoodsRecord> first(Database &db, int limit)
{
    return list(db, QStringLiteral("ORDER BY id LIMIT ?"), {limit});
}

QList<GoodsRecord> all(Database &db)
{
    return list(db, QStringLiteral("ORDER BY id"));
}

QList<GoodsRecord> inCategory(Database &db, int lbid)
{
    return list(db, QStringLiteral("WHERE lbid = ? ORDER BY id"), {lbid});
}

QList<GoodsRecord> search(Database &db, const QString &text)
{
    // Example: "  ab " becomes "%ab%" and matches number, name or pinyin code anywhere; a blank
    // search gives "%%", which matches every goods. db.ilike() supplies the comparison operator
    // placed between each column and its placeholder.
    const QString pattern = u'%' + text.trimmed() + u'%';
    return list(db, QStringLiteral("WHERE id %1 ? OR spmc %1 ? OR jm %1 ? ORDER BY id").arg(db.ilike()),
                {pattern, pattern, pattern});
}

std::optional<GoodsRecord> find(Database &db, const QString &id)
{
    // Equality on the number: the first row found, or nullopt when there is none.
    const QList<GoodsRecord> found = list(db, QStringLiteral("WHERE id = ?"), {id});
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

// Examples: "" or "  " gives 0, "12" gives 12, while "1.5" (not whole), "abc" (no parse) and
// "3000000000" (above int max) are refused.
int minimumStock(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    const std::optional<Money> value = Money::parse(trimmed);
    if (!value || !value->isWhole() || value->wholePart() > std::numeric_limits<int>::max()
        || value->wholePart() < std::numeric_limits<int>::min())
        throw GoodsError(QStringLiteral("库存下限必须为整数！"), GoodsError::MinimumStock);
    return int(value->wholePart());
}

// Checks run in this order, so only the first failing field is reported. Category needs both
// non-blank text and a positive lbid, so typed text with no chosen category still fails.
// minimumStock is called here only for its throw.
void validate(const GoodsInput &input)
{
    if (input.id.trimmed().isEmpty())
        throw GoodsError(QStringLiteral("商品编号不能为空！"), GoodsError::Number);
    if (input.category.trimmed().isEmpty() || input.lbid <= 0)
        throw GoodsError(QStringLiteral("商品类别不能为空！"), GoodsError::Category);
    if (input.spmc.trimmed().isEmpty())
        throw GoodsError(QStringLiteral("商品名称不能为空！"), GoodsError::Name);
    if (input.dw.trimmed().isEmpty())
        throw GoodsError(QStringLiteral("商品单位不能为空！"), GoodsError::Unit);
    minimumStock(input.zdkc);
}

QString add(Database &db, const GoodsInput &input, const QString &operatorName)
{
    validate(input);
    const QString id = input.id.trimmed();
    const QString name = input.spmc.trimmed();
    // Already known valid from validate; this call only produces the value.
    const int zdkc = minimumStock(input.zdkc);
    try {
        Transaction tx(db);
        // The taken-number test sits inside the transaction, right before the insert.
        if (find(db, id))
            throw GoodsError(QStringLiteral("商品编号已经存在请重新输入！"), GoodsError::Number);
        // The number and name are stored trimmed, jm is the pinyin code of the trimmed name, stock
        // kc starts at an empty Money, and text() turns null strings into '' for the NOT NULL
        // columns.
        db.exec(QStringLiteral("INSERT INTO spxx (id, lbid, spmc, jm, dw, ggxh, ys, jj, sj, zdkc, tjsp, sccs, bz, kc) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {id, input.lbid, name, Getpy(name), text(input.dw), text(input.ggxh), text(input.ys), input.jj, input.sj,
                 zdkc, input.tjsp, text(input.sccs), text(input.bz), Money()});
        // Lists the goods under the operator so justAdded and removeJustAdded can find it; a null
        // operator name is stored as ''.
        db.exec(QStringLiteral("INSERT INTO tempsp (id, spmc, czy) VALUES (?, ?, ?)"), {id, name, text(operatorName)});
        tx.commit();
    } catch (const GoodsError &) {
        throw;
    } catch (const EngineError &e) {
        throw GoodsError(QStringLiteral("保存失败！"), GoodsError::Number, e.message());
    }
    return id;
}

void modify(Database &db, const GoodsInput &input)
{
    validate(input);
    const QString id = input.id.trimmed();
    const QString name = input.spmc.trimmed();
    const int zdkc = minimumStock(input.zdkc);
    try {
        Transaction tx(db);
        // The stored name serves two purposes: it proves the row exists (no row gives an invalid
        // QVariant) and it is compared with the new name below.
        const QVariant oldName = db.scalar(QStringLiteral("SELECT spmc FROM spxx WHERE id = ?"), {id});
        if (!oldName.isValid())
            throw DbError(QStringLiteral("goods %1 no longer exists").arg(id));
        // The number is the key and is not changed; stock kc is left as it is.
        db.exec(QStringLiteral("UPDATE spxx SET lbid = ?, spmc = ?, jm = ?, dw = ?, ggxh = ?, ys = ?, jj = ?, sj = ?, "
                               "zdkc = ?, tjsp = ?, sccs = ?, bz = ? WHERE id = ?"),
                {input.lbid, name, Getpy(name), text(input.dw), text(input.ggxh), text(input.ys), input.jj, input.sj, zdkc,
                 input.tjsp, text(input.sccs), text(input.bz), id});
        // Only on a rename are the name and its pinyin code copied into the tempxsph lines of this
        // goods; the trimmed new name is compared with the stored one.
        if (oldName.toString() != name)
            db.exec(QStringLiteral("UPDATE tempxsph SET spmc = ?, jm = ? WHERE spid = ?"), {name, Getpy(name), id});
        tx.commit();
    } catch (const EngineError &e) {
        // Field None, since no single field is to blame.
        throw GoodsError(QStringLiteral("保存失败！"), GoodsError::None, e.message());
    }
}

bool hasBusiness(Database &db, const QString &id)
{
    // One count per table, in list order, stopping at the first hit. An unused goods costs all 17
    // queries. Table names come only from the fixed list.
    for (const char *table : kBusinessTables) {
        if (db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE spid = ?").arg(QLatin1String(table)), {id}).toInt() > 0)
            return true;
    }
    return false;
}

void remove(Database &db, const QString &id)
{
    // Check and delete share one transaction. The refusal is a plain EngineError, not wrapped. An
    // unknown id deletes nothing and is not reported, and any tempsp row for the goods stays.
    Transaction tx(db);
    if (hasBusiness(db, id))
        throw EngineError(QStringLiteral("该商品已经发生过业务，不能删除！"));
    db.exec(QStringLiteral("DELETE FROM spxx WHERE id = ?"), {id});
    tx.commit();
}

QList<JustAddedGoods> justAdded(Database &db, const QString &operatorName)
{
    QList<JustAddedGoods> out;
    // Exact match on the operator name, sorted by goods number.
    QSqlQuery q = db.exec(QStringLiteral("SELECT id, spmc, czy FROM tempsp WHERE czy = ? ORDER BY id"), {operatorName});
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    return out;
}

void removeJustAdded(Database &db, const QString &id, const QString &operatorName)
{
    try {
        Transaction tx(db);
        // Same refusal as remove, but wrapped below as "删除失败！" with the refusal text as detail.
        if (hasBusiness(db, id))
            throw EngineError(QStringLiteral("该商品已经发生过业务，不能删除！"));
        db.exec(QStringLiteral("DELETE FROM spxx WHERE id = ?"), {id});
        // Removes only this operator's list row for the goods.
        db.exec(QStringLiteral("DELETE FROM tempsp WHERE id = ? AND czy = ?"), {id, operatorName});
        tx.commit();
    } catch (const EngineError &e) {
        throw EngineError(QStringLiteral("删除失败！"), e.message());
    }
}

void removeAllJustAdded(Database &db, const QString &operatorName)
{
    try {
        Transaction tx(db);
        // Every listed goods is checked before anything is deleted, so one goods with business
        // blocks the whole batch.
        for (const JustAddedGoods &g : justAdded(db, operatorName)) {
            if (hasBusiness(db, g.id))
                throw EngineError(QStringLiteral("该商品已经发生过业务，不能删除！"));
        }
        // Must run before the tempsp delete, because it takes its ids from that list.
        db.exec(QStringLiteral("DELETE FROM spxx WHERE id IN (SELECT id FROM tempsp WHERE czy = ?)"), {operatorName});
        db.exec(QStringLiteral("DELETE FROM tempsp WHERE czy = ?"), {operatorName});
        tx.commit();
    } catch (const EngineError &e) {
        throw EngineError(QStringLiteral("删除失败！"), e.message());
    }
}

void forgetJustAdded(Database &db, const QString &operatorName)
{
    // No transaction and no check; the goods rows themselves remain.
    db.exec(QStringLiteral("DELETE FROM tempsp WHERE czy = ?"), {operatorName});
}

int tradeDocumentCount(Database &db)
{
    // Five counts joined by UNION ALL and summed; COALESCE turns a null sum into 0. Example: 3
    // jhd, 0 thd, 2 lsxsd, 0 xsthd and 1 nj rows give 6.
    return db.scalar(QStringLiteral("SELECT COALESCE(sum(t), 0) FROM ("
                                    "SELECT count(*) AS t FROM jhd UNION ALL SELECT count(*) AS t FROM thd "
                                    "UNION ALL SELECT count(*) AS t FROM lsxsd UNION ALL SELECT count(*) AS t FROM xsthd "
                                    "UNION ALL SELECT count(*) AS t FROM nj) AS docs"))
        .toInt();
}

} // namespace lcjxc::Goods

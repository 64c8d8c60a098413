/*
 * Takes the row locks that a document save or change needs before it reads rows it will overwrite.
 * Each lock is a single SELECT ordered by its key, with forUpdate() appended, so rows are always
 * locked in one fixed order. Ids are trimmed and de-duplicated first. An empty id list returns an
 * empty result without running any statement.
 */
#include "rowlocks.h"

#include "engine/db/database.h"

#include <QSqlQuery>

namespace lcjxc::RowLocks {

namespace {

QStringList distinctIds(const QStringList &ids)
{
    QStringList out;
    for (const QString &id : ids)
        out << id.trimmed();
    // Trimming comes before de-duplication, so " A" and "A" count as one id.
    out.removeDuplicates();
    return out;
}

} // namespace

QString forUpdate(const Database &db) { return db.isPostgres() ? QStringLiteral(" FOR UPDATE") : QString(); }

QMap<StockKey, StockRow> stock(Database &db, const QStringList &goodsIds, const QList<int> &warehouses)
{
    QMap<StockKey, StockRow> out;
    const QStringList ids = distinctIds(goodsIds);
    // With no goods or no warehouses nothing can match, so no statement is run.
    if (ids.isEmpty() || warehouses.isEmpty())
        return out;
    // The goods ids go as one bound value, followed by one value per warehouse mark, which is the
    // order their placeholders appear in the statement.
    QVariantList params{db.listValue(ids)};
    for (int w : warehouses)
        params << w;
    QSqlQuery q = db.exec(QStringLiteral("SELECT id, spid, ck, sl, cbj, xssl FROM kc WHERE %1 AND ck IN (%2) "
                                         "ORDER BY spid, ck")
                                  .arg(db.inList(QStringLiteral("spid"), true), Database::marks(warehouses.size()))
                              + forUpdate(db),
                          params);
    while (q.next()) {
        const StockRow row = StockRows::rowFrom(q);
        out.insert({row.goodsId, row.warehouse}, row);
    }
    return out;
}

QStringList headers(Database &db, DocumentKind kind, const QStringList &numbers)
{
    QStringList out;
    const QStringList ids = distinctIds(numbers);
    if (ids.isEmpty())
        return out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT id FROM %1 WHERE %2 ORDER BY id")
                                  .arg(QLatin1String(DocumentKinds::info(kind).headerTable),
                                       db.inList(QStringLiteral("id"), true))
                              + forUpdate(db),
                          {db.listValue(ids)});
    while (q.next())
        out << q.value(0).toString().trimmed();
    return out;
}

bool header(Database &db, DocumentKind kind, const QString &number)
{
    return !headers(db, kind, {number}).isEmpty();
}

QSqlQuery headerRow(Database &db, const QString &table, const QString &number, const QString &columns)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(columns, table) + forUpdate(db),
                          {number.trimmed()});
    // The query is positioned on the found row. When no row exists it is left not valid, and the
    // caller tests that with isValid().
    q.next();
    return q;
}

} // namespace lcjxc::RowLocks

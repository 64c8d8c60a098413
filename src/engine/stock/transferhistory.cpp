/*
 * Builds the read-only queries of the transfer history over the transfer headers `kcdbd` and their
 * lines `dbsp`. `conditions()` makes the shared WHERE clause and fills its parameters, so
 * documents, summary and detail are filtered the same way; `goodsDocuments` applies only the goods
 * and the period. The paged functions only assemble a `PagedQuery` from SQL text, parameters and
 * sort keys and leave `Database` unused. Parameters must stay in placeholder order: from, to, then
 * each non-empty name in the order source, destination, handler.
 */
#include "transferhistory.h"

#include "engine/db/database.h"

#include <QLocale>

namespace lcjxc::TransferHistory {

namespace {

// The transfers `h` with their warehouses `s` (source) and `d`
// (destination) and handler `y`; fixed text.
const char *const Headers = "FROM kcdbd h JOIN ckxx s ON s.id = h.dcck JOIN ckxx d ON d.id = h.drck "
                            "JOIN ygxx y ON y.id = h.jbr ";

// The aliases give the warehouse and handler names the column keys `dcck`, `drck` and `jbr`.
// Documents, goods documents and detail all share these first seven columns.
const char *const DocumentColumns = "h.id, s.ckmc AS dcck, d.ckmc AS drck, h.dbrq, y.ygmc AS jbr, h.czy, h.bz";

// The period and the names the filter gives, over Headers; the values are
// appended to `params`.
QString conditions(const TransferHistoryFilter &f, QVariantList &params)
{
    // Both dates are compared inclusively, and every fragment ends in a space so the next text can
    // be appended directly.
    QString where = QStringLiteral("WHERE h.dbrq >= ? AND h.dbrq <= ? ");
    params << f.from << f.to;
    // Example: source "A", handler "B" and no destination give "WHERE h.dbrq >= ? AND h.dbrq <= ?
    // AND s.ckmc = ? AND y.ygmc = ? " with the parameters from, to, "A", "B".
    const std::pair<const char *, const QString *> names[] = {
        {"s.ckmc", &f.source}, {"d.ckmc", &f.destination}, {"y.ygmc", &f.handler}};
    for (const auto &[column, name] : names) {
        if (name->isEmpty())
            continue;
        where += QStringLiteral("AND %1 = ? ").arg(QLatin1String(column));
        params << *name;
    }
    return where;
}

// Newest date first, then the largest number.
const QList<ListSort> DocumentOrder{{QStringLiteral("dbrq"), true}, {QStringLiteral("id"), true}};

} // namespace

PagedQuery documents(Database &, const TransferHistoryFilter &filter)
{
    QVariantList params;
    const QString where = conditions(filter, params);
    return PagedQuery(QStringLiteral("SELECT %1 ").arg(QLatin1String(DocumentColumns)) + QLatin1String(Headers) + where,
                      params, DocumentOrder);
}

QSqlQuery documentLines(Database &db, const QString &number)
{
    // The LEFT JOIN keeps lines whose goods is gone, and COALESCE turns their texts into empty
    // strings. The document number is trimmed before it is bound.
    return db.exec(QStringLiteral("SELECT l.spid, l.sl, COALESCE(g.spmc, '') AS spmc, COALESCE(g.dw, '') AS dw, "
                                  "COALESCE(g.ggxh, '') AS ggxh, COALESCE(g.ys, '') AS ys "
                                  "FROM dbsp l LEFT JOIN spxx g ON g.id = l.spid WHERE l.dbid = ? ORDER BY l.id"),
                   {number.trimmed()});
}

PagedQuery summary(Database &, const TransferHistoryFilter &filter)
{
    // The quantities are summed per goods first; each goods' texts are then
    // read once.
    QVariantList params;
    const QString where = conditions(filter, params);
    // Grouping happens in the inner query, so there is one row per goods id, sorted by spid in
    // ascending order.
    PagedQuery q(QStringLiteral("SELECT t.spid, COALESCE(g.spmc, '') AS spmc, COALESCE(g.dw, '') AS dw, t.sl, "
                                "COALESCE(g.ggxh, '') AS ggxh, COALESCE(g.ys, '') AS ys, "
                                "COALESCE(g.sccs, '') AS sccs, COALESCE(g.bz, '') AS bz "
                                "FROM (SELECT l.spid, COALESCE(SUM(l.sl), 0) AS sl ") +
                     QLatin1String(Headers) + QStringLiteral("JOIN dbsp l ON l.dbid = h.id ") + where +
                     QStringLiteral("GROUP BY l.spid) t LEFT JOIN spxx g ON g.id = t.spid"),
                 params, {{QStringLiteral("spid"), false}});
    // The goods are grouped whole before the first row: one pass gives both.
    q.summing({QStringLiteral("sl")}).totalsWithFirstPage();
    return q;
}

QSqlQuery goodsDocuments(Database &db, const QString &goodsId, const QDate &from, const QDate &to)
{
    // The lines are sorted newest date first, then by document number descending, then by line id,
    // so the lines of one transfer keep their stored order.
    return db.exec(QStringLiteral("SELECT %1, l.spid, l.sl ").arg(QLatin1String(DocumentColumns)) +
                       QLatin1String(Headers) +
                       QStringLiteral("JOIN dbsp l ON l.dbid = h.id WHERE l.spid = ? AND h.dbrq >= ? AND h.dbrq <= ? "
                                      "ORDER BY h.dbrq DESC, h.id DESC, l.id"),
                   {goodsId, from, to});
}

PagedQuery detail(Database &, const TransferHistoryFilter &filter)
{
    QVariantList params;
    const QString where = conditions(filter, params);
    // `lid` is exposed so it can serve as the last sort key, keeping two equal lines of one
    // document as separate rows in stored order.
    PagedQuery q(QStringLiteral("SELECT %1, l.spid, l.sl, COALESCE(g.spmc, '') AS spmc, l.id AS lid ")
                         .arg(QLatin1String(DocumentColumns)) +
                     QLatin1String(Headers) +
                     QStringLiteral("JOIN dbsp l ON l.dbid = h.id LEFT JOIN spxx g ON g.id = l.spid ") + where,
                 params, {{QStringLiteral("dbrq"), true}, {QStringLiteral("id"), true}, {QStringLiteral("lid"), false}});
    q.summing({QStringLiteral("sl")});
    return q;
}

QString noRecordsMessage(const QDate &from, const QDate &to)
{
    // Uses the default locale's short date format; `\r` puts the period on its own line of the
    // message box.
    const QLocale locale;
    return QStringLiteral("没有符合条件的记录，查询条件为：\r调拨时间：") + locale.toString(from, QLocale::ShortFormat) +
           QStringLiteral(" 至 ") + locale.toString(to, QLocale::ShortFormat);
}

} // namespace lcjxc::TransferHistory

#include "stockhistory.h"

#include "engine/db/database.h"
#include "engine/db/textsearch.h"
#include "engine/masterdata/staff.h"

namespace lcjxc {

namespace {

// The tables of one kind of stock document: header `h`, lines `l`.
struct Tables
{
    const char *header;
    const char *lines;
    const char *numberColumn; // of the lines
    const char *dateColumn;   // of the header
};

Tables lossTables(DocumentKind kind)
{
    if (kind == DocumentKind::Surplus)
        return {"byd", "bysp", "byid", "byrq"};
    return {"bsd", "bssp", "bsid", "bsrq"};
}

Tables splitBundleTables(SplitBundleKind kind)
{
    if (kind == SplitBundleKind::Bundle)
        return {"kbd", "kbsp", "kbid", "kbrq"};
    return {"cfd", "cfsp", "cfid", "cfrq"};
}

QString dayText(const QDate &date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

// Replaces the %H, %L, %N and %D of a statement with the kind's header,
// lines, number column and date column.
QString withTables(QString sql, const Tables &t)
{
    sql.replace(QStringLiteral("%H"), QLatin1String(t.header));
    sql.replace(QStringLiteral("%L"), QLatin1String(t.lines));
    sql.replace(QStringLiteral("%N"), QLatin1String(t.numberColumn));
    sql.replace(QStringLiteral("%D"), QLatin1String(t.dateColumn));
    return sql;
}

// The filter's conditions over the header `h`, its warehouse `c`, its
// handler `y` and (with a goods text) the goods `g`, with their parameters.
QString conditions(const Database &db, const StockHistoryFilter &f, const Tables &t, QVariantList &params)
{
    QString sql = QStringLiteral("h.%1 BETWEEN ? AND ?").arg(QLatin1String(t.dateColumn));
    params << dayText(f.from) << dayText(f.to);
    switch (f.system) {
    case StockHistoryFilter::SystemHandler::LeftOut:
        sql += QStringLiteral(" AND h.jbr <> ?");
        params << Staff::SystemHandler;
        break;
    case StockHistoryFilter::SystemHandler::Only:
        sql += QStringLiteral(" AND h.jbr = ?");
        params << Staff::SystemHandler;
        break;
    case StockHistoryFilter::SystemHandler::Included:
        break;
    }
    // A chosen name is matched as it stands: a name holding "%" or "_"
    // names that warehouse or handler alone.
    if (const QString w = f.warehouseName.trimmed(); !w.isEmpty()) {
        sql += QStringLiteral(" AND c.ckmc = ?");
        params << w;
    }
    if (const QString h = f.handlerName.trimmed(); !h.isEmpty()) {
        sql += QStringLiteral(" AND y.ygmc = ?");
        params << h;
    }
    if (!f.goodsText.trimmed().isEmpty()) {
        const TextSearch s = textSearch(db, f.goodsText);
        sql += QStringLiteral(" AND (g.id %1 OR g.spmc %1 OR g.jm %1 OR g.dw %1 OR g.ggxh %1 OR g.ys %1)").arg(s.match);
        for (int i = 0; i < 6; ++i)
            params << s.pattern;
    }
    return sql;
}

// The header with its warehouse and handler; documents whose warehouse or
// handler is gone drop out.
const char *const HeaderJoins = " JOIN ckxx c ON c.id = h.ck JOIN ygxx y ON y.id = h.jbr";

// The list of `head` (the select list and tables, before the header's
// joins), the joins, the filter's conditions and `tail` over the kind's
// tables, read a page at a time in `order`.
PagedQuery filtered(Database &db, const Tables &t, const StockHistoryFilter &f, const QString &head, const QString &tail,
                    QList<ListSort> order)
{
    QVariantList params;
    const QString where = conditions(db, f, t, params);
    return PagedQuery(withTables(head + QLatin1String(HeaderJoins) + QStringLiteral(" WHERE ") + where + tail, t),
                      std::move(params), std::move(order));
}

// Newest date first, then the largest number: the document lists' order.
const QList<ListSort> DocumentOrder{{QStringLiteral("rq"), true}, {QStringLiteral("id"), true}};
// The detail: the documents' order, each document's lines as stored.
const QList<ListSort> LineOrder{{QStringLiteral("rq"), true}, {QStringLiteral("id"), true}, {QStringLiteral("lid"), false}};

} // namespace

namespace LossHistory {

PagedQuery documents(Database &db, DocumentKind kind, const StockHistoryFilter &filter)
{
    return filtered(db, lossTables(kind), filter,
                    QStringLiteral("SELECT h.id, c.ckmc, h.%D AS rq, y.ygmc AS jbr, h.czy, h.bz FROM %H h"), {},
                    DocumentOrder);
}

QSqlQuery lines(Database &db, DocumentKind kind, const QString &number)
{
    return db.exec(withTables(QStringLiteral("SELECT l.spid, s.spmc, COALESCE(k.name, '') AS lb, l.sl, l.dj, l.zje, "
                                             "s.dw, s.ggxh, s.ys, l.bz FROM %L l JOIN spxx s ON s.id = l.spid "
                                             "LEFT JOIN lb k ON k.id = s.lbid WHERE l.%N = ? ORDER BY l.id"),
                              lossTables(kind)),
                   {number.trimmed()});
}

PagedQuery summary(Database &db, DocumentKind kind, const StockHistoryFilter &filter)
{
    PagedQuery q = filtered(db, lossTables(kind), filter,
                            QStringLiteral("SELECT t.spid, s.spmc, s.dw, t.zsl AS sl, s.ggxh, s.ys, s.sccs, s.bz "
                                           "FROM (SELECT l.spid, SUM(l.sl) AS zsl FROM %H h JOIN %L l ON l.%N = h.id"),
                            QStringLiteral(" GROUP BY l.spid) t JOIN spxx s ON s.id = t.spid"),
                            {{QStringLiteral("spid"), false}});
    // The goods are grouped whole before the first row: one pass gives both.
    q.summing({QStringLiteral("sl")}).totalsWithFirstPage();
    return q;
}

QSqlQuery goodsLines(Database &db, DocumentKind kind, const QString &goodsId, const QDate &from, const QDate &to)
{
    return db.exec(withTables(QStringLiteral("SELECT h.id, h.%D AS rq, l.spid, l.sl, l.dj, l.zje, c.ckmc, "
                                             "y.ygmc AS jbr, h.czy, l.bz FROM %H h JOIN %L l ON l.%N = h.id") +
                                  QLatin1String(HeaderJoins) +
                                  QStringLiteral(" WHERE h.%D BETWEEN ? AND ? AND h.jbr <> ? AND l.spid = ? "
                                                 "ORDER BY h.%D DESC, h.id DESC, l.id"),
                              lossTables(kind)),
                   {dayText(from), dayText(to), Staff::SystemHandler, goodsId});
}

PagedQuery detail(Database &db, DocumentKind kind, const StockHistoryFilter &filter)
{
    PagedQuery q = filtered(db, lossTables(kind), filter,
                            QStringLiteral("SELECT h.%D AS rq, h.id, l.spid, s.spmc, l.sl, c.ckmc, y.ygmc AS jbr, h.czy, "
                                           "h.bz, l.id AS lid FROM %H h JOIN %L l ON l.%N = h.id "
                                           "JOIN spxx s ON s.id = l.spid"),
                            {}, LineOrder);
    q.summing({QStringLiteral("sl")});
    return q;
}

} // namespace LossHistory

namespace SplitBundleHistory {

PagedQuery documents(Database &db, SplitBundleKind kind, const StockHistoryFilter &filter)
{
    StockHistoryFilter f = filter;
    f.system = StockHistoryFilter::SystemHandler::LeftOut;
    PagedQuery q = filtered(db, splitBundleTables(kind), f,
                            QStringLiteral("SELECT h.id, h.%D AS rq, c.ckmc, h.spid, g.spmc, h.cbj, h.sl, "
                                           "h.cbj * h.sl AS zje, y.ygmc AS jbr, h.czy, h.bz "
                                           "FROM %H h JOIN spxx g ON g.id = h.spid"),
                            {}, DocumentOrder);
    q.summing({QStringLiteral("sl"), QStringLiteral("zje")});
    return q;
}

QSqlQuery lines(Database &db, SplitBundleKind kind, const QString &number)
{
    return db.exec(withTables(QStringLiteral("SELECT l.spid, s.spmc, l.dj, l.sl, l.zje, s.dw, s.ggxh, s.ys "
                                             "FROM %L l JOIN spxx s ON s.id = l.spid WHERE l.%N = ? ORDER BY l.id"),
                              splitBundleTables(kind)),
                   {number.trimmed()});
}

} // namespace SplitBundleHistory
} // namespace lcjxc

/*
 * Builds the SQL for the goods pickers' lists. Each goods list goes through one GoodsQuery, which
 * turns a Filter into a join, WHERE conditions and bound parameters. Callers can add their own
 * conditions with where() before run() appends an ORDER BY or LIMIT tail and executes the
 * statement. Parameters are bound in the order their placeholders appear in the final SQL, which
 * is why the warehouse value is bound before any condition. recentPurchases and staged build their
 * statements directly, and searchesWhileTyping only measures the typed text.
 */
#include "pickergoods.h"

#include "engine/db/database.h"
#include "engine/db/textsearch.h"

#include <QList>
#include <QStringEncoder>
#include <QStringList>

namespace lcjxc::PickerGoods {

namespace {

// One goods list's statement: the goods columns, the tables the filter
// needs, and the filter's conditions with the caller's, all bound.
class GoodsQuery
{
public:
    explicit GoodsQuery(const Filter &filter) : m_filter(filter)
    {
        // The warehouse's placeholder sits in run()'s JOIN, ahead of every WHERE placeholder, so
        // it must be the first parameter. Binding any condition before it would shift every value
        // by one.
        if (m_filter.warehouse)
            m_params << *m_filter.warehouse;
        // stockNotZero has no effect without a warehouse, since the alias k is only joined when a
        // warehouse is given.
        if (m_filter.warehouse && m_filter.stockNotZero)
            where(QStringLiteral("k.sl <> 0"));
        if (!m_filter.excluded.trimmed().isEmpty())
            where(QStringLiteral("s.id <> ?"), {m_filter.excluded.trimmed()});
        if (m_filter.receivedFrom)
            tradedWith(QStringLiteral("jhsp l JOIN jhd h ON h.id = l.jhid"), QStringLiteral("h.ghs"), *m_filter.receivedFrom);
        if (m_filter.soldTo)
            tradedWith(QStringLiteral("lsxssp l JOIN lsxsd h ON h.id = l.xsid"), QStringLiteral("h.kh"), *m_filter.soldTo,
                       DocumentKinds::savedSaleCondition());
    }

    // Only goods on a saved document of `lines` (fixed text) with this
    // partner; partner 0: with any partner.
    void tradedWith(const QString &lines, const QString &partnerColumn, qint64 partner, const QString &saved = {})
    {
        QStringList conditions;
        if (!saved.isEmpty())
            conditions << saved;
        // Partner 0 adds no condition and binds nothing, so the placeholder count still matches
        // the bound list.
        if (partner)
            conditions << partnerColumn + QStringLiteral(" = ?");
        where(QStringLiteral("s.id IN (SELECT l.spid FROM %1%2)")
                  .arg(lines, conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "))),
              partner ? QVariantList{partner} : QVariantList{});
    }

    void where(const QString &condition, const QVariantList &params = {})
    {
        m_where << condition;
        // Each condition's values are appended in the same call as its text, so the values follow
        // the order in which conditions are added.
        m_params += params;
    }

    QSqlQuery run(Database &db, const QString &tail)
    {
        // The quantity comes from the warehouse's stock row when one is given.
        QString sql = QStringLiteral("SELECT s.id, s.spmc, s.dw, s.ggxh, s.ys, s.sccs, s.bz, s.sj, %1 AS kc, s.jj, s.scjj, "
                                     "%2 AS cbj")
                          .arg(m_filter.warehouse ? QStringLiteral("k.sl") : QStringLiteral("s.kc"),
                               m_filter.warehouse ? QStringLiteral("k.cbj") : QStringLiteral("0"));
        sql += m_filter.warehouse ? QStringLiteral(" FROM spxx s JOIN kc k ON k.spid = s.id AND k.ck = ?")
                                  : QStringLiteral(" FROM spxx s");
        if (!m_where.isEmpty())
            sql += QStringLiteral(" WHERE ") + m_where.join(QStringLiteral(" AND "));
        return db.exec(sql + tail, m_params);
    }

private:
    // A copy: a caller may pass a temporary.
    Filter m_filter;
    QStringList m_where;
    QVariantList m_params;
};

} // namespace

QSqlQuery goods(Database &db, const Filter &filter)
{
    // A return's first list offers whatever the partner traded, however many.
    const bool traded = filter.receivedFrom || filter.soldTo;
    // For example, a filter with receivedFrom 7 lists every goods received from supplier 7 with no
    // limit. An empty filter lists at most FirstGoods (500) goods.
    return GoodsQuery(filter).run(db, traded ? QStringLiteral(" ORDER BY s.id")
                                             : QStringLiteral(" ORDER BY s.id LIMIT %1").arg(FirstGoods));
}

QSqlQuery search(Database &db, const QString &text, const Filter &filter, std::optional<int> category)
{
    GoodsQuery q(filter);
    const TextSearch s = textSearch(db, text);
    // The match expression is repeated for six columns, so the same pattern is bound six times,
    // once per column.
    q.where(QStringLiteral("(s.id %1 OR s.spmc %1 OR s.jm %1 OR s.dw %1 OR s.ggxh %1 OR s.ys %1)").arg(s.match),
            QVariantList(6, s.pattern));
    if (category)
        q.where(QStringLiteral("s.lbid = ?"), {*category});
    return q.run(db, QStringLiteral(" ORDER BY s.id"));
}

QSqlQuery category(Database &db, int categoryId, const Filter &filter)
{
    GoodsQuery q(filter);
    q.where(QStringLiteral("s.lbid = ?"), {categoryId});
    return q.run(db, QStringLiteral(" ORDER BY s.id"));
}

QSqlQuery one(Database &db, const QString &goodsId)
{
    // An empty filter means no warehouse join, so kc comes from s.kc and cbj is 0. The empty tail
    // adds no ORDER BY or LIMIT.
    GoodsQuery q(Filter{});
    q.where(QStringLiteral("s.id = ?"), {goodsId.trimmed()});
    return q.run(db, QString());
}

QSqlQuery recentPurchases(Database &db)
{
    // The newest lines first: the first line met of a goods is its newest.
    QList<qint64> newest;
    {
        QStringList seen;
        // Receipt lines are read newest id first, and reading stops once RecentGoods distinct
        // goods have a line. Each goods keeps only the first line met, which is its newest, so at
        // most 20 line ids are collected.
        QSqlQuery q = db.exec(QStringLiteral("SELECT id, spid FROM jhsp ORDER BY id DESC"));
        while (newest.size() < RecentGoods && q.next()) {
            const QString goods = q.value(1).toString();
            if (seen.contains(goods))
                continue;
            seen << goods;
            newest << q.value(0).toLongLong();
        }
    }
    // The leading literal keeps the IN list valid SQL when no receipt lines exist and `newest` is
    // empty.
    QStringList marks{QStringLiteral("0")};
    QVariantList params;
    for (qint64 id : newest) {
        marks << QStringLiteral("?");
        params << id;
    }
    return db.exec(QStringLiteral("SELECT l.spid, l.dj, l.sl, h.jhrq, s.spmc, s.dw, s.ggxh, s.ys FROM jhsp l "
                                  "JOIN jhd h ON h.id = l.jhid JOIN spxx s ON s.id = l.spid "
                                  "WHERE l.id IN (%1) ORDER BY l.id DESC")
                       .arg(marks.join(u',')),
                   params);
}

QSqlQuery staged(Database &db, DocumentKind kind, const QString &operatorName, int owner, const QList<qint64> &rows)
{
    // Parameters follow the placeholders in order: the operator, the kind's code, the owner, then
    // one value per row id.
    QVariantList params{operatorName, DocumentKinds::code(kind), owner};
    for (qint64 id : rows)
        params << id;
    return db.exec(QStringLiteral("SELECT t.id, t.spid, s.spmc, s.dw, t.dj, t.sl, t.zje, s.ggxh, s.ys, t.dzl, t.bz "
                                  "FROM tempspxf t JOIN spxx s ON s.id = t.spid WHERE t.czy = ? AND t.djlx = ? AND t.syz = ? AND %1 "
                                  "ORDER BY t.id")
                       .arg(rows.isEmpty() ? QStringLiteral("1 = 0")
                                           : QStringLiteral("t.id IN (%1)").arg(Database::marks(rows.size()))),
                   params);
}

bool searchesWhileTyping(const QString &text)
{
    // The trimmed text's length is measured in GBK bytes. For example, "ab" is 2 bytes and not
    // searched, "abc" is 3 and searched, and one Chinese character is 2 bytes.
    QStringEncoder gbk("GBK");
    const QByteArray bytes = gbk.encode(text.trimmed());
    return bytes.size() > 2;
}

} // namespace lcjxc::PickerGoods

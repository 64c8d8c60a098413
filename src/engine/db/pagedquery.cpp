/*
 * Builds and runs the SQL of lists read a page at a time. A PagedQuery is set up through its
 * chaining setters; then page(), firstPage() and totals() each run fresh statements. read() wraps
 * the list's SELECT, or the limited UNION ALL of its parts, as q, appends ORDER BY, LIMIT and
 * OFFSET, and turns the result into ListRows, to which complete() appends the computed fields.
 * Totals come from the rows in hand, from window columns of the first page, or from a separate
 * aggregate statement. Field names spliced into SQL are checked by isFieldName(), since they
 * cannot be bound.
 */
#include "pagedquery.h"

#include "engine/db/database.h"
#include "engine/errors.h"

#include <QRegularExpression>
#include <QSqlField>
#include <QSqlRecord>

namespace lcjxc {

ListRows ListRows::from(QSqlQuery &query)
{
    ListRows out;
    const QSqlRecord record = query.record();
    QList<bool> numeric;
    // Only columns the driver reports as Double or Float are treated as amounts; every other value
    // is kept as read.
    for (int i = 0; i < record.count(); ++i) {
        out.fields << record.fieldName(i);
        const int type = record.field(i).metaType().id();
        numeric << (type == QMetaType::Double || type == QMetaType::Float);
    }
    while (query.next()) {
        QVariantList row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i) {
            // Amounts the same on both backends: PostgreSQL gives numerics as text.
            const QVariant v = query.value(i);
            // Going through Money rounds an amount to four decimals and reads numeric text, so
            // both backends give the same double; a stored value beyond the range throws
            // MoneyOverflow.
            row << (numeric[i] && !v.isNull() ? QVariant(Money::fromVariant(v).toDouble()) : v);
        }
        out.rows << row;
    }
    return out;
}

namespace {

// A field named by the engine: letters, digits and '_'.
bool isFieldName(const QString &field)
{
    // Anchored at both ends, so a name holding a space, quote or dot is refused.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return name.match(field).hasMatch();
}

// Descending puts nulls last, so a descending order is the exact reverse of the ascending one.
QString orderTerm(const QString &expression, bool descending)
{
    // Empty values first, as the lists sort them on screen.
    return expression + (descending ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" ASC NULLS FIRST"));
}

} // namespace

PagedQuery::PagedQuery(QString select, QVariantList params, QList<ListSort> order)
    : m_select(std::move(select)), m_params(std::move(params)), m_order(std::move(order))
{
}

PagedQuery &PagedQuery::summing(const QStringList &fields)
{
    m_sums = fields;
    return *this;
}

PagedQuery &PagedQuery::sortingManyRows()
{
    m_sortingManyRows = true;
    return *this;
}

PagedQuery &PagedQuery::totalsFrom(QString select, QVariantList params)
{
    m_totalsSelect = std::move(select);
    m_totalsParams = std::move(params);
    return *this;
}

PagedQuery &PagedQuery::totalsGivenBy(QString select, QVariantList params)
{
    totalsFrom(std::move(select), std::move(params));
    m_totalsGiven = true;
    return *this;
}

PagedQuery &PagedQuery::pagedFromParts(QList<OrderedPart> parts)
{
    m_parts = std::move(parts);
    return *this;
}

PagedQuery &PagedQuery::computing(const QString &field, const QString &sortExpression, Compute compute)
{
    m_computed.append({field, sortExpression, std::move(compute)});
    return *this;
}

QString PagedQuery::orderBy(const std::optional<ListSort> &sort) const
{
    QStringList terms;
    if (sort && !sort->field.isEmpty()) {
        QString expression;
        // A computed field's sort expression is used when its name matches case-insensitively; if
        // several match, the last one wins.
        for (const Computed &c : m_computed) {
            if (c.field.compare(sort->field, Qt::CaseInsensitive) == 0)
                expression = c.sortExpression;
        }
        // Otherwise the name must be a plain identifier, since it is spliced into the SQL unbound.
        if (expression.isEmpty()) {
            if (!isFieldName(sort->field))
                throw EngineError(QStringLiteral("排序字段无效：") + sort->field);
            expression = QStringLiteral("q.") + sort->field;
        }
        terms << orderTerm(expression, sort->descending);
    }
    // The list's own order always follows: a sort by spmc over an order of kdrq desc, id desc
    // gives ORDER BY q.spmc ASC NULLS FIRST, q.kdrq DESC NULLS LAST, q.id DESC NULLS LAST.
    for (const ListSort &s : m_order)
        terms << orderTerm(QStringLiteral("q.") + s.field, s.descending);
    return terms.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
}

PagedQuery &PagedQuery::totalsWithFirstPage()
{
    m_totalsWithFirstPage = true;
    return *this;
}

ListRows PagedQuery::read(Database &db, const QString &columns, const std::optional<ListSort> &sort, qint64 offset,
                          qint64 limit) const
{
    QVariantList params;
    QString from;
    // The parts shortcut holds only for the list's own order; a sort by a field could need any row
    // of any part.
    const bool ownOrder = !sort || sort->field.isEmpty();
    // Totals riding on the first page need the whole list.
    if (ownOrder && limit >= 0 && !m_parts.isEmpty() && !m_totalsWithFirstPage) {
        // No row past offset + limit of any part can be on the page.
        QStringList parts;
        for (const OrderedPart &part : m_parts) {
            // Each part keeps its own ORDER BY and LIMIT inside a subquery aliased p0, p1 and so
            // on. With offset 200 and limit 200 each part gives at most 400 rows, and the outer
            // order picks rows 201 to 400, each of which is among the first 400 of its part.
            parts << QStringLiteral("SELECT * FROM (%1 LIMIT ?) p%2").arg(part.select).arg(parts.size());
            // Parameters follow placeholder order: each part's own, then its limit.
            params << part.params << offset + limit;
        }
        from = parts.join(QStringLiteral(" UNION ALL "));
    } else {
        from = m_select;
        params = m_params;
    }
    QString sql = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM (") + from + QStringLiteral(") q") +
                  orderBy(sort);
    // With no limit and no offset the clause is left out; an offset alone still needs a LIMIT
    // before it.
    if (limit >= 0 || offset > 0) {
        // SQLite takes LIMIT -1 as no limit; PostgreSQL takes ALL.
        sql += limit >= 0 ? QStringLiteral(" LIMIT ?") : db.isPostgres() ? QStringLiteral(" LIMIT ALL") : QStringLiteral(" LIMIT -1");
        if (limit >= 0)
            params << limit;
        sql += QStringLiteral(" OFFSET ?");
        params << offset;
    }
    // The guard lives until the function returns, so it also covers ListRows::from() stepping
    // through the rows.
    const Database::SmallSortRuns runs(db, m_sortingManyRows);
    QSqlQuery q = db.exec(sql, params);
    return ListRows::from(q);
}

void PagedQuery::complete(ListRows &rows, const std::optional<ListSort> &sort) const
{
    // A sort naming neither a column read nor a computed field is refused, with the message
    // orderBy() gives.
    if (sort && !sort->field.isEmpty() && !rows.fields.contains(sort->field, Qt::CaseInsensitive)) {
        bool computed = false;
        for (const Computed &c : m_computed)
            computed = computed || c.field.compare(sort->field, Qt::CaseInsensitive) == 0;
        if (!computed)
            throw EngineError(QStringLiteral("排序字段无效：") + sort->field);
    }
    // Computed values are appended in the order the fields were added, so a later compute finds
    // earlier computed values at the end of its row; their names join fields only afterwards, so a
    // compute cannot look them up there.
    for (const Computed &c : m_computed) {
        for (QVariantList &row : rows.rows)
            row << c.compute(rows, row);
    }
    for (const Computed &c : m_computed)
        rows.fields << c.field;
}

ListRows PagedQuery::page(Database &db, const std::optional<ListSort> &sort, qint64 offset, qint64 limit) const
{
    ListRows rows = read(db, QStringLiteral("*"), sort, offset, limit);
    complete(rows, sort);
    return rows;
}

ListTotals PagedQuery::totalsOf(const ListRows &rows) const
{
    ListTotals t;
    t.count = rows.rows.size();
    for (const QString &field : m_sums) {
        // indexOf() matches case-sensitively; a summed field not among the read fields gives -1,
        // value() then gives an invalid QVariant, and the field sums to 0.
        const qsizetype column = rows.fields.indexOf(field);
        Money sum;
        for (const QVariantList &row : rows.rows)
            sum += Money::fromVariant(row.value(column));
        t.sums.insert(field.toLower(), sum);
    }
    return t;
}

PagedQuery::FirstPage PagedQuery::firstPage(Database &db, const std::optional<ListSort> &sort, qint64 limit) const
{
    FirstPage first;
    if (!m_totalsWithFirstPage) {
        first.rows = page(db, sort, 0, limit);
        // A first page shorter than limit starts at offset 0 and so is the whole list, and its
        // rows give the totals; a full page needs the aggregate statement.
        first.totals = first.rows.rows.size() < limit ? totalsOf(first.rows) : totals(db);
        return first;
    }
    // The totals ride on every row of the page as extra columns.
    QString columns = QStringLiteral("q.*, COUNT(*) OVER () AS paged_count");
    // Window aggregates over an empty OVER () cover every row of q before LIMIT applies, so each
    // row of the page carries the whole list's count and sums.
    for (int i = 0; i < m_sums.size(); ++i) {
        if (!isFieldName(m_sums.at(i)))
            throw EngineError(QStringLiteral("合计字段无效：") + m_sums.at(i));
        columns += QStringLiteral(", SUM(q.%1) OVER () AS paged_sum%2").arg(m_sums.at(i)).arg(i);
    }
    // read() skips the parts shortcut under totalsWithFirstPage, so the window columns see the
    // whole list rather than limited parts.
    first.rows = read(db, columns, sort, 0, limit);
    const qsizetype extra = 1 + m_sums.size();
    if (!first.rows.rows.isEmpty()) {
        const QVariantList &row = first.rows.rows.first();
        // The extra columns are the last of each row: with two sums extra is 3, and in a row of 10
        // values the count is at 7 and the sums at 8 and 9.
        const qsizetype at = row.size() - extra;
        first.totals.count = row.at(at).toLongLong();
        for (int i = 0; i < m_sums.size(); ++i)
            first.totals.sums.insert(m_sums.at(i).toLower(), Money::fromVariant(row.at(at + 1 + i)));
    } else {
        // An empty page leaves the count at 0 and gives each summed field a zero sum.
        for (const QString &field : m_sums)
            first.totals.sums.insert(field.toLower(), Money());
    }
    // The window columns are cut from fields and rows before complete(), so computed fields land
    // after the list's own.
    first.rows.fields.resize(first.rows.fields.size() - extra);
    for (QVariantList &row : first.rows.rows)
        row.resize(row.size() - extra);
    complete(first.rows, sort);
    return first;
}

ListTotals PagedQuery::totals(Database &db) const
{
    // Such a statement must give one row: the count, then each summed field's sum in the order of
    // m_sums.
    if (m_totalsGiven)
        return totalsOf(db.exec(m_totalsSelect, m_totalsParams));
    QString columns = QStringLiteral("COUNT(*)");
    for (const QString &field : m_sums) {
        if (!isFieldName(field))
            throw EngineError(QStringLiteral("合计字段无效：") + field);
        // COALESCE makes an empty list's sums 0 rather than null.
        columns += QStringLiteral(", COALESCE(SUM(q.%1), 0)").arg(field);
    }
    // Without totalsFrom() the list's own SELECT is aggregated, with no ORDER BY or LIMIT added.
    const bool own = m_totalsSelect.isEmpty();
    const Database::SmallSortRuns runs(db, m_sortingManyRows);
    return totalsOf(db.exec(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM (") +
                                (own ? m_select : m_totalsSelect) + QStringLiteral(") q"),
                            own ? m_params : m_totalsParams));
}

ListTotals PagedQuery::totalsOf(QSqlQuery &&q) const
{
    ListTotals t;
    // No row leaves the count at 0 and the hash empty, which sum() reads as 0.
    if (q.next()) {
        t.count = q.value(0).toLongLong();
        for (int i = 0; i < m_sums.size(); ++i)
            t.sums.insert(m_sums.at(i).toLower(), Money::fromVariant(q.value(i + 1)));
    }
    return t;
}

} // namespace lcjxc

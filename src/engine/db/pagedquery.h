#pragma once

#include "engine/db/money.h"

#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

namespace lcjxc {

class Database;

// Rows an engine function read (a column the backends would round
// differently is added in C++): the field names and the values by row.
// Amounts come as double on both backends.
struct ListRows
{
    QStringList fields;
    QList<QVariantList> rows;

    static ListRows from(QSqlQuery &query);
};

// One field a list is ordered by.
struct ListSort
{
    QString field;
    bool descending = false;
};

// A part of a list whose SELECT gives the part's rows in the list's own
// order (it ends in its ORDER BY), reading only the first ones when only
// those are asked for.
struct OrderedPart
{
    QString select;
    QVariantList params;
};

// The count of a whole list and the sums of its summed fields.
struct ListTotals
{
    qint64 count = 0;
    QHash<QString, Money> sums; // by field, in lower case

    Money sum(const QString &field) const { return sums.value(field.toLower()); }
};

// A list read a page at a time, so that a list of a year's rows shows its
// first screen at once: the engine gives the SELECT of the list (its output
// columns are the list's fields, no ORDER BY) and the list's own order,
// which ends in a unique field; a page is the rows of one order from an
// offset, each read by a statement of its own (no statement stays open
// between pages), and the totals are one aggregate over the same rows.
//
//   PagedQuery q(select, params, {{"kdrq", true}, {"id", true}});
//   q.summing({"sl", "zje"});
//   ListRows first = q.page(db, ListSort{"spmc"}, 0, 200);  // by spmc, then the list's order
//   ListTotals all = q.totals(db);                           // count, Σ sl, Σ zje
//
// A sort field must be one of the list's fields (a fixed text of the
// engine, never input): anything else is refused.
class PagedQuery
{
public:
    using Compute = std::function<QVariant(const ListRows &page, const QVariantList &row)>;

    PagedQuery() = default;
    PagedQuery(QString select, QVariantList params, QList<ListSort> order);

    bool isValid() const { return !m_select.isEmpty(); }

    // Fields the totals sum.
    PagedQuery &summing(const QStringList &fields);
    // The totals of the first page computed by the statement that reads it
    // (window aggregates): for a list that must be computed whole before any
    // row can be given (a grouped summary), one pass instead of two.
    PagedQuery &totalsWithFirstPage();
    // The totals read from another statement that gives the same rows (the
    // summed fields among its columns), shaped for aggregating every row
    // rather than for reading the first ones in order: its own join order,
    // or only the tables its conditions need. Pages still read the list's
    // own statement.
    PagedQuery &totalsFrom(QString select, QVariantList params);
    // The totals given by a statement of their own, for a list whose totals
    // are cheaper summed otherwise than row by row: one row of the count,
    // then the summed fields' sums in their order.
    PagedQuery &totalsGivenBy(QString select, QVariantList params);
    // The list is the UNION ALL of these parts (their rows are the list's
    // rows): a page in the list's own order reads only each part's first
    // offset + limit rows and orders those, rather than ordering the whole
    // list. A page sorted by a field and the totals still read the list's
    // own statement.
    PagedQuery &pagedFromParts(QList<OrderedPart> parts);
    // The list groups or sorts many rows before its first: SQLite reads it
    // in small sort runs (Database::SmallSortRuns).
    PagedQuery &sortingManyRows();
    // A field added to each row in C++ (`compute`, from the row as read); a
    // sort by it orders by `sortExpression`, SQL over the list's fields as
    // q.<field>.
    PagedQuery &computing(const QString &field, const QString &sortExpression, Compute compute);

    // `limit` rows from `offset` (a negative limit: every row from there),
    // ordered by `sort` when given, then by the list's own order.
    ListRows page(Database &db, const std::optional<ListSort> &sort, qint64 offset, qint64 limit) const;
    // Every row in the list's own order.
    ListRows all(Database &db) const { return page(db, std::nullopt, 0, -1); }
    ListTotals totals(Database &db) const;
    // The first page and the totals of the whole list, in as few reads as
    // the list allows: a first page shorter than `limit` is the whole list
    // and gives its totals itself.
    struct FirstPage
    {
        ListRows rows;
        ListTotals totals;
    };
    FirstPage firstPage(Database &db, const std::optional<ListSort> &sort, qint64 limit) const;

private:
    struct Computed
    {
        QString field;
        QString sortExpression;
        Compute compute;
    };
    QString orderBy(const std::optional<ListSort> &sort) const;
    ListRows read(Database &db, const QString &columns, const std::optional<ListSort> &sort, qint64 offset,
                  qint64 limit) const;
    void complete(ListRows &rows, const std::optional<ListSort> &sort) const;
    ListTotals totalsOf(const ListRows &rows) const;
    // The count and sums of a statement's one row of totals.
    ListTotals totalsOf(QSqlQuery &&q) const;

    QString m_select;
    QVariantList m_params;
    QString m_totalsSelect;
    QVariantList m_totalsParams;
    QList<OrderedPart> m_parts;
    QList<ListSort> m_order;
    QStringList m_sums;
    QList<Computed> m_computed;
    bool m_totalsWithFirstPage = false;
    bool m_totalsGiven = false;
    bool m_sortingManyRows = false;
};

} // namespace lcjxc

/*
 * A query model that reads a PagedQuery page by page: load stores the database and query and reads
 * the first page together with its totals, views pull further pages through canFetchMore and
 * fetchMore, and fetchAll reads the rest. Sorting re-reads the first page while paged and sorts
 * the held rows otherwise. Once rows are handed over directly (takingRows) the query is dropped
 * and everything works on the rows in memory.
 */
#include "pagedquerymodel.h"

#include "engine/errors.h"

#include <QCollator>

#include <algorithm>

namespace lcjxc {

PagedQueryModel::PagedQueryModel(QObject *parent) : QueryModel(parent) {}

void PagedQueryModel::load(Database &db, PagedQuery query)
{
    // Kept as a pointer and used by every later page read, so the database must outlive the
    // paging.
    m_db = &db;
    m_query = std::move(query);
    readFirstPage(true);
}

void PagedQueryModel::reload()
{
    if (isPaged())
        readFirstPage(true);
    else
        QueryModel::reload();
}

void PagedQueryModel::clear()
{
    m_totals = {};
    m_complete = true;
    QueryModel::clear();
}

void PagedQueryModel::setPageSize(int rows) { m_pageSize = std::max(1, rows); }

void PagedQueryModel::readFirstPage(bool withTotals)
{
    try {
        ListRows page;
        if (withTotals) {
            PagedQuery::FirstPage first = m_query.firstPage(*m_db, m_sort, m_pageSize);
            m_totals = first.totals;
            page = std::move(first.rows);
        } else {
            page = m_query.page(*m_db, m_sort, 0, m_pageSize);
        }
        // A short page ends the list: size 100 and 37 rows means complete; exactly 100 rows needs
        // one more, empty, read to find the end.
        m_complete = page.rows.size() < m_pageSize;
        replaceRows(page.fields, std::move(page.rows));
    } catch (...) {
        m_totals = {};
        m_complete = true;
        replaceRows(fields(), {});
        throw;
    }
}

bool PagedQueryModel::canFetchMore(const QModelIndex &parent) const
{
    // Only the top level of a paged, unfinished list has more rows.
    return !parent.isValid() && isPaged() && !m_complete;
}

void PagedQueryModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    try {
        // The next page starts at the number of rows already held.
        ListRows page = m_query.page(*m_db, m_sort, rowCount(), m_pageSize);
        m_complete = page.rows.size() < m_pageSize;
        appendRows(std::move(page.rows));
    } catch (const EngineError &e) {
        m_complete = true;
        Q_EMIT pageFailed(e.message());
    }
}

void PagedQueryModel::fetchAll()
{
    if (!isPaged() || m_complete)
        return;
    // Reads from the current row count with -1 as the limit, then treats the list as complete
    // whatever came back.
    ListRows rest = m_query.page(*m_db, m_sort, rowCount(), -1);
    m_complete = true;
    appendRows(std::move(rest.rows));
}

qint64 PagedQueryModel::totalCount() const
{
    return isPaged() ? m_totals.count : rowCount();
}

Money PagedQueryModel::total(const QString &field) const
{
    if (isPaged()) {
        // The query's totals hold sums by lower-case field name; they also answer when no rows
        // have been read.
        if (m_totals.sums.contains(field.toLower()) || rowCount() == 0)
            return m_totals.sum(field);
        // Only the list itself sums the rows not read yet.
        qWarning("PagedQueryModel: the list does not sum \"%s\"; its total is of the rows read so far",
                 qPrintable(field));
    }
    Money sum;
    const int column = fieldIndex(field);
    // An unknown field sums to zero.
    if (column < 0)
        return sum;
    for (const QVariantList &row : rowList())
        sum += Money::fromVariant(row.at(column));
    return sum;
}

void PagedQueryModel::sortByField(const QString &field, Qt::SortOrder order)
{
    // An empty field drops the sort, restoring the unsorted order.
    if (field.isEmpty())
        m_sort.reset();
    else
        m_sort = ListSort{field, order == Qt::DescendingOrder};
    if (isPaged()) {
        // Sorting does not change count or sums, so the totals are kept and only the first page is
        // read again.
        readFirstPage(false);
        return;
    }
    if (rowCount() == 0)
        return;
    Q_EMIT layoutAboutToBeChanged();
    sortInMemory(rowList(), fields());
    Q_EMIT layoutChanged();
}

void PagedQueryModel::sort(int column, Qt::SortOrder order)
{
    // A column outside the fields clears the sort.
    sortByField(column >= 0 && column < fields().size() ? fields().at(column) : QString(), order);
}

void PagedQueryModel::takingRows(const QStringList &fields, QList<QVariantList> &rows)
{
    // Rows held in memory: no list to page through any more.
    m_query = {};
    // Totals are reset too, so totalCount and total count the held rows.
    m_totals = {};
    m_complete = true;
    sortInMemory(rows, fields);
}

void PagedQueryModel::sortInMemory(QList<QVariantList> &rows, const QStringList &fields) const
{
    if (!m_sort)
        return;
    int column = -1;
    // Field names match case-insensitively; with duplicates the last match wins.
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).compare(m_sort->field, Qt::CaseInsensitive) == 0)
            column = i;
    }
    if (column < 0)
        return;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto less = [&](const QVariantList &a, const QVariantList &b) {
        const QVariant l = a.value(column);
        const QVariant r = b.value(column);
        // Nulls sort before every value in ascending order; two nulls are equal.
        if (l.isNull() || r.isNull())
            return l.isNull() && !r.isNull();
        // Numbers compare by value, so 9 comes before 10; anything else compares as text by the
        // collator, ignoring case.
        if (Money::isNumber(l) && Money::isNumber(r))
            return l.toDouble() < r.toDouble();
        return collator.compare(l.toString(), r.toString()) < 0;
    };
    // Descending swaps the arguments rather than reversing, so rows with equal keys keep their
    // order.
    if (m_sort->descending)
        std::stable_sort(rows.begin(), rows.end(), [&](const QVariantList &a, const QVariantList &b) { return less(b, a); });
    else
        std::stable_sort(rows.begin(), rows.end(), less);
}

} // namespace lcjxc

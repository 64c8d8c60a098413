#pragma once

#include "engine/db/pagedquery.h"
#include "querymodel.h"

namespace lcjxc {

class Database;

// A QueryModel that reads a long list as it is shown: the engine's
// PagedQuery gives the first page and the totals at once, and each further
// page when a view scrolls to it (fetchMore), so every row stays reachable.
// The model sorts itself: a sort asks the database for the first page in
// the new order, so that a click on a heading orders the whole list; its
// totals (count and sums) are those of every row, read or not. A DataGrid
// shows them in its footers and passes its heading clicks on.
//
//   auto *documents = new PagedQueryModel(this);
//   documents->sortByField("id", Qt::AscendingOrder);    // before or after loading
//   documents->load(db, SalesQuery::sales(db, text, period));
//   grid->setModel(documents);
//   documents->totalCount();  documents->total("yfje");
//   documents->fetchAll();    // before printing or exporting every row
//
// Rows given in memory (QueryModel::load of a query function, setRows) are
// held as a QueryModel holds them, sorted in memory, their totals summed
// over them.
class PagedQueryModel : public QueryModel
{
    Q_OBJECT
public:
    static constexpr int DefaultPageSize = 200;

    explicit PagedQueryModel(QObject *parent = nullptr);

    // The list of `query`: its totals and its first page (one model reset).
    // What the engine throws comes through; the list is then empty.
    void load(Database &db, PagedQuery query);
    using QueryModel::load;
    void reload() override;
    // No rows and no totals; the list is kept for reload().
    void clear() override;
    // Whether rows come from a paged list (else they are held in memory).
    bool isPaged() const { return m_db && m_query.isValid(); }
    void setPageSize(int rows);

    // Every row not read yet, in one read (printing, export).
    void fetchAll();
    // Rows of the whole list and the sum of a field over them.
    qint64 totalCount() const;
    Money total(const QString &field) const;

    // The order of the list: a field and direction, then the list's own
    // order. An empty field keeps the list's own order.
    void sortByField(const QString &field, Qt::SortOrder order = Qt::AscendingOrder);
    QString sortField() const { return m_sort ? m_sort->field : QString(); }
    Qt::SortOrder sortOrder() const
    {
        return m_sort && m_sort->descending ? Qt::DescendingOrder : Qt::AscendingOrder;
    }

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

Q_SIGNALS:
    // A page could not be read while scrolling; the list stops where it is.
    void pageFailed(const QString &message);

protected:
    void takingRows(const QStringList &fields, QList<QVariantList> &rows) override;

private:
    void readFirstPage(bool withTotals);
    void sortInMemory(QList<QVariantList> &rows, const QStringList &fields) const;

    Database *m_db = nullptr;
    PagedQuery m_query;
    std::optional<ListSort> m_sort;
    ListTotals m_totals;
    bool m_complete = true;
    int m_pageSize = DefaultPageSize;
};

} // namespace lcjxc

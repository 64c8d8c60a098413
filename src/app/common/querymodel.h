#pragma once

#include "engine/db/money.h"

#include <QAbstractTableModel>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace lcjxc {

// A read-only table of rows held in memory, filled from an engine function
// (a query it ran, or rows it returned). Windows give it to a DataGrid:
//
//   auto *goods = new QueryModel(this);
//   goods->load([&db, categoryId, filter] { return PickerGoods::category(db, categoryId, filter); });
//   grid->setModel(goods);
//   ...
//   goods->reload();                         // the function again
//   Money price = goods->money(row, "jj");
//
// Values are the same on both backends: money and quantities come as double
// (read them with money()), integers as qlonglong, texts as QString, flags as
// bool on PostgreSQL and 0/1 on SQLite (read them with flag()).
// The horizontal header gives the field names (DisplayRole and EditRole).
class QueryModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit QueryModel(QObject *parent = nullptr);
    ~QueryModel() override;

    // Runs a function that returns an executed query (an engine function) and
    // takes its rows (one model reset); reload() runs the function again.
    // What the function throws (DbError, EngineError) comes through; the rows
    // are then left empty.
    void load(std::function<QSqlQuery()> runQuery);
    // Reads the rows of an already executed query once (reload() then keeps
    // the rows as they are).
    void loadFrom(QSqlQuery &query);
    // Rows given directly.
    void setRows(const QStringList &fields, QList<QVariantList> rows);
    // Runs the last function again. Does nothing before the first load.
    virtual void reload();
    // No rows (the fields stay). The function is kept for reload().
    virtual void clear();
    // Whether a function or rows were given (a query that found nothing is
    // loaded but empty).
    bool isLoaded() const { return m_loaded; }

    QStringList fields() const { return m_fields; }
    // Column of a field, matched without regard to case; -1 when absent.
    int fieldIndex(const QString &field) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // In memory only (never the database): EditRole, or CheckStateRole for a tick column.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Value of one cell; an invalid QVariant for a row or field that is not there.
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString &field) const;
    QString text(int row, const QString &field) const { return value(row, field).toString(); }
    Money money(int row, const QString &field) const { return Money::fromVariant(value(row, field)); }
    qint64 integer(int row, const QString &field) const { return value(row, field).toLongLong(); }
    bool flag(int row, const QString &field) const;
    // The whole row, in field order.
    QVariantList row(int row) const;
    // Changes one value in memory (a tick, a mark); emits dataChanged.
    void setValue(int row, const QString &field, const QVariant &value);

    // First row at or after `from` whose field equals `value` (numbers by
    // value, texts exactly); -1 when none.
    int findRow(const QString &field, const QVariant &value, int from = 0) const;

Q_SIGNALS:
    // After every load, reload, setRows and clear.
    void loaded();

protected:
    // Rows given by load(), loadFrom() or setRows(), before any view hears
    // of them: a subclass may put them in its order.
    virtual void takingRows(const QStringList &fields, QList<QVariantList> &rows);
    // The rows replaced without that step (one model reset), and rows added
    // at the end.
    void replaceRows(const QStringList &fields, QList<QVariantList> rows);
    void appendRows(QList<QVariantList> rows);
    QList<QVariantList> &rowList() { return m_rows; }
    const QList<QVariantList> &rowList() const { return m_rows; }

private:
    void takeRows(QSqlQuery &query);

    std::function<QSqlQuery()> m_run;
    QStringList m_fields;
    QList<QVariantList> m_rows;
    bool m_loaded = false;
};

} // namespace lcjxc

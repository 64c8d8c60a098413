/*
 * Holds the rows of a query, or rows given directly, in memory as a read-only table model. load
 * stores a query function that reload runs; takeRows reads each result row into a list of
 * normalised QVariants; setRows hands the rows to the takingRows hook and then to replaceRows,
 * which swaps them in with one model reset and emits loaded. replaceRows and appendRows pad each
 * row with null values up to the field count, so a cell can be read at any column below
 * m_fields.size(). Amounts are held as double, shown through Money's plain text and matched by
 * value in findRow.
 */
#include "querymodel.h"

#include <QSqlField>
#include <QSqlRecord>

namespace lcjxc {

namespace {

// One value as the model keeps it: the same types on both backends.
QVariant normalised(const QVariant &v, bool numericField)
{
    // SQL NULL becomes an invalid QVariant, the same value value() returns for a cell that is not
    // there.
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Float:
        // Float is widened so that only Double cells reach the money display in data().
        return double(v.toFloat());
    case QMetaType::QString:
        // PostgreSQL NUMERIC read in high precision arrives as text.
        if (numericField) {
            if (const auto m = Money::parse(v.toString()))
                return m->toDouble();
        }
        return v;
    default:
        return v;
    }
}

} // namespace

QueryModel::QueryModel(QObject *parent) : QAbstractTableModel(parent) {}

QueryModel::~QueryModel() = default;

void QueryModel::load(std::function<QSqlQuery()> runQuery)
{
    m_run = std::move(runQuery);
    reload();
}

void QueryModel::loadFrom(QSqlQuery &query)
{
    // Dropping the function makes a later reload() do nothing, so these rows stay until the next
    // load.
    m_run = nullptr;
    takeRows(query);
}

void QueryModel::reload()
{
    if (!m_run)
        return;
    try {
        QSqlQuery q = m_run();
        takeRows(q);
    } catch (...) {
        beginResetModel();
        m_rows.clear();
        m_loaded = true;
        endResetModel();
        Q_EMIT loaded();
        throw;
    }
}

void QueryModel::takeRows(QSqlQuery &query)
{
    const QSqlRecord rec = query.record();
    QStringList fields;
    QList<bool> numeric;
    fields.reserve(rec.count());
    for (int i = 0; i < rec.count(); ++i) {
        fields << rec.fieldName(i);
        const int type = rec.field(i).metaType().id();
        // Whether a column is numeric comes from the type the record declares for it, before any
        // row is read.
        numeric << (type == QMetaType::Double || type == QMetaType::Float);
    }
    QList<QVariantList> rows;
    const int n = int(fields.size());
    while (query.next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << normalised(query.value(i), numeric[i]);
        rows << std::move(row);
    }
    setRows(fields, std::move(rows));
}

void QueryModel::setRows(const QStringList &fields, QList<QVariantList> rows)
{
    // The hook runs first so that a subclass can reorder or change the rows before any view is
    // told of the reset.
    takingRows(fields, rows);
    replaceRows(fields, std::move(rows));
}

void QueryModel::takingRows(const QStringList &, QList<QVariantList> &) {}

void QueryModel::appendRows(QList<QVariantList> rows)
{
    if (rows.isEmpty())
        return;
    // Rows are inserted at the end as first to first + n - 1: with 200 rows held, 200 more become
    // rows 200 to 399. The fields do not change.
    const int first = int(m_rows.size());
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    for (QVariantList &r : rows) {
        while (r.size() < m_fields.size())
            r << QVariant();
        m_rows << std::move(r);
    }
    endInsertRows();
}

void QueryModel::replaceRows(const QStringList &fields, QList<QVariantList> rows)
{
    beginResetModel();
    m_fields = fields;
    m_rows = std::move(rows);
    const QMetaType moneyType = QMetaType::fromType<Money>();
    for (QVariantList &r : m_rows) {
        while (r.size() < m_fields.size())
            r << QVariant();
        // Amounts given as Money are kept as double like those read from the database.
        for (QVariant &v : r) {
            if (v.metaType() == moneyType)
                v = v.value<Money>().toDouble();
        }
    }
    // Set even for an empty list: a query that found nothing still counts as loaded.
    m_loaded = true;
    endResetModel();
    Q_EMIT loaded();
}

void QueryModel::clear()
{
    // Fields, the function and m_loaded are kept, so columnCount stays and reload() can fill the
    // rows again.
    beginResetModel();
    m_rows.clear();
    endResetModel();
    Q_EMIT loaded();
}

int QueryModel::fieldIndex(const QString &field) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        // The first field that matches wins; "ID" finds "id".
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int QueryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int QueryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant QueryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_fields.size())
        return {};
    const QVariant &v = m_rows.at(index.row()).at(index.column());
    switch (role) {
    case Qt::EditRole:
        return v;
    case Qt::DisplayRole:
        // Only doubles are shown through Money; integers and texts are shown as they are.
        if (v.typeId() == QMetaType::Double) {
            try {
                return Money::fromVariant(v).toPlain();
            } catch (const MoneyOverflow &e) {
                // A stored figure too large for an amount is shown as such.
                return e.message();
            }
        }
        return v;
    case Qt::TextAlignmentRole:
        // Right alignment follows Money::isNumber, not the column: each cell is checked on its
        // own.
        if (Money::isNumber(v))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

bool QueryModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_fields.size())
        return false;
    QVariant v = value;
    // CheckStateRole stores true only for Qt::Checked, so Qt::PartiallyChecked is stored as false;
    // a Money value under EditRole is stored as double.
    if (v.metaType() == QMetaType::fromType<Money>())
        v = v.value<Money>().toDouble();
    if (role == Qt::CheckStateRole)
        v = (value.toInt() == Qt::Checked);
    else if (role != Qt::EditRole)
        return false;
    m_rows[index.row()][index.column()] = v;
    Q_EMIT dataChanged(index, index);
    return true;
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the horizontal header is answered here; the vertical header comes from the base class.
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::EditRole)
        && section >= 0 && section < m_fields.size())
        return m_fields.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags QueryModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // ItemIsEditable is never set, so views open no editors; setData and setValue still change
    // values from code.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QVariant QueryModel::value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_fields.size())
        return {};
    return m_rows.at(row).at(column);
}

QVariant QueryModel::value(int row, const QString &field) const
{
    return value(row, fieldIndex(field));
}

bool QueryModel::flag(int row, const QString &field) const
{
    const QVariant v = value(row, field);
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        // Text counts as true only when, trimmed, it is "true" in any case or "1"; "yes" or "0"
        // give false.
        return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1");
    }
    // Non-text values go through toBool, so bool true and the integer 1 both give true.
    return v.toBool();
}

QVariantList QueryModel::row(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_rows.at(row);
}

void QueryModel::setValue(int row, const QString &field, const QVariant &value)
{
    // An unknown field gives column -1, so the index is invalid, setData returns false and nothing
    // changes.
    setData(index(row, fieldIndex(field)), value, Qt::EditRole);
}

int QueryModel::findRow(const QString &field, const QVariant &value, int from) const
{
    const int col = fieldIndex(field);
    if (col < 0)
        return -1;
    // When the wanted value is a number, numeric cells are compared as Money values rather than as
    // text; every other cell is compared by its toString().
    const bool numeric = Money::isNumber(value);
    const Money wanted = numeric ? Money::fromVariant(value) : Money();
    const QString wantedText = value.toString();
    // A negative `from` starts at row 0.
    for (int r = qMax(0, from); r < m_rows.size(); ++r) {
        const QVariant &v = m_rows.at(r).at(col);
        if (numeric && Money::isNumber(v)) {
            if (Money::fromVariant(v) == wanted)
                return r;
        } else if (v.toString() == wantedText) {
            return r;
        }
    }
    return -1;
}

} // namespace lcjxc

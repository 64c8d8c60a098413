/*
 * Adapts a window's model to a DataGrid's columns, and supplies sorting and filtering over it.
 * GridColumnsModel maps each GridColumn to a source column, found by index or by header name
 * without regard to case. It answers the display, sort, check, alignment and colour roles from the
 * source values. Top-level row inserts and removals are mirrored one to one; other structural
 * changes rebuild the column map inside a reset. GridSortProxy sits above it, sorting by SortRole
 * values and applying the window's row filter, or handing the sort to the source when a callback
 * takes it.
 */
#include "datagrid_p.h"

#include "numberformat.h"

namespace lcjxc {

namespace {

// Texts are true only for "true" in any case, "1" or "是"; doubles are true for any non-zero value;
// other types go by toBool. An invalid or null value is false, and so are the texts "0" and "yes".
bool truthy(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1")
            || s == QStringLiteral("是");
    }
    if (v.typeId() == QMetaType::Double)
        return v.toDouble() != 0.0;
    return v.toBool();
}

} // namespace

// ---------------------------------------------------------------------------
// GridColumnsModel

GridColumnsModel::GridColumnsModel(QObject *parent) : QAbstractTableModel(parent) {}

void GridColumnsModel::setSource(QAbstractItemModel *source)
{
    // Old connections are cut and the column map rebuilt inside one reset, so views re-read
    // everything once against the new source.
    beginResetModel();
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_source = source;
    connectSource();
    resolve();
    endResetModel();
}

void GridColumnsModel::setColumns(const QList<GridColumn> &columns)
{
    beginResetModel();
    // An empty list switches to automatic columns, and resolve() then rebuilds m_columns from the
    // source's headers.
    m_explicit = !columns.isEmpty();
    m_columns = columns;
    resolve();
    endResetModel();
}

void GridColumnsModel::columnChanged(int column)
{
    if (column < 0 || column >= m_columns.size())
        return;
    // Once explicit, later resolves keep this column list instead of rebuilding it, so the change
    // survives resets.
    if (!m_explicit) {
        // A change to an automatic column makes the columns explicit.
        m_explicit = true;
    }
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
    // The whole column is announced, so views re-read texts and alignment; with no rows there is
    // no valid range to emit.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, column), index(rowCount() - 1, column));
}

void GridColumnsModel::connectSource()
{
    if (!m_source)
        return;
    auto *s = m_source;
    auto add = [this](QMetaObject::Connection c) { m_connections << c; };
    // Only top-level row changes are passed on; rows keep the source's numbers, so no reset is
    // needed.
    add(connect(s, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex &p, int first, int last) {
                    if (!p.isValid())
                        beginInsertRows({}, first, last);
                }));
    add(connect(s, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &p) {
        if (!p.isValid())
            endInsertRows();
    }));
    add(connect(s, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex &p, int first, int last) {
                    if (!p.isValid())
                        beginRemoveRows({}, first, last);
                }));
    add(connect(s, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &p) {
        if (!p.isValid())
            endRemoveRows();
    }));
    // Anything that renumbers rows or columns: start again.
    auto begin = [this] { beginResetModel(); };
    auto end = [this] {
        resolve();
        endResetModel();
    };
    // Moves, layout changes and column changes renumber rows or columns, so each becomes one reset
    // whose end step rebuilds the column map.
    add(connect(s, &QAbstractItemModel::modelAboutToBeReset, this, begin));
    add(connect(s, &QAbstractItemModel::modelReset, this, end));
    add(connect(s, &QAbstractItemModel::layoutAboutToBeChanged, this, begin));
    add(connect(s, &QAbstractItemModel::layoutChanged, this, end));
    add(connect(s, &QAbstractItemModel::rowsAboutToBeMoved, this, begin));
    add(connect(s, &QAbstractItemModel::rowsMoved, this, end));
    add(connect(s, &QAbstractItemModel::columnsAboutToBeInserted, this, begin));
    add(connect(s, &QAbstractItemModel::columnsInserted, this, end));
    add(connect(s, &QAbstractItemModel::columnsAboutToBeRemoved, this, begin));
    add(connect(s, &QAbstractItemModel::columnsRemoved, this, end));
    add(connect(s, &QAbstractItemModel::columnsAboutToBeMoved, this, begin));
    add(connect(s, &QAbstractItemModel::columnsMoved, this, end));
    add(connect(s, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &tl, const QModelIndex &br) {
                    if (tl.parent().isValid() || columnCount() == 0)
                        return;
                    // A changed source cell refreshes its rows across every grid column, since
                    // grid columns may map to source columns in any order.
                    Q_EMIT dataChanged(index(tl.row(), 0), index(br.row(), columnCount() - 1));
                }));
    add(connect(s, &QAbstractItemModel::headerDataChanged, this,
                [this](Qt::Orientation o) {
                    if (o != Qt::Horizontal)
                        return;
                    // With explicit columns the count stays, so re-resolving and refreshing all
                    // cells is enough; automatic columns take their count and captions from the
                    // header and need a reset.
                    if (m_explicit) {
                        // Field names may have changed: look the columns up again.
                        resolve();
                        if (rowCount() > 0 && columnCount() > 0)
                            Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
                    } else {
                        beginResetModel();
                        resolve();
                        endResetModel();
                    }
                }));
    add(connect(s, &QObject::destroyed, this, [this] {
        beginResetModel();
        // Qt drops a dead sender's connections itself, so the list is only cleared; with no source
        // the grid shows no rows.
        m_connections.clear();
        m_source = nullptr;
        resolve();
        endResetModel();
    }));
}

void GridColumnsModel::resolve()
{
    const int sourceColumns = m_source ? m_source->columnCount() : 0;
    if (!m_explicit) {
        // Automatic columns take the header text as both field and caption; a width already held
        // at the same position is kept.
        QList<GridColumn> automatic;
        for (int c = 0; c < sourceColumns; ++c) {
            GridColumn col;
            col.field = m_source->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            col.caption = col.field;
            col.sourceColumn = c;
            if (c < m_columns.size())
                col.width = m_columns.at(c).width;
            automatic << col;
        }
        m_columns = automatic;
    }
    m_sourceColumns.clear();
    for (const GridColumn &col : std::as_const(m_columns)) {
        int found = -1;
        // A sourceColumn within range wins over the field name; one out of range falls back to the
        // name lookup.
        if (col.sourceColumn >= 0 && col.sourceColumn < sourceColumns) {
            found = col.sourceColumn;
        } else if (!col.field.isEmpty()) {
            for (int c = 0; c < sourceColumns; ++c) {
                const QString name = m_source->headerData(c, Qt::Horizontal, Qt::EditRole).toString();
                if (name.compare(col.field, Qt::CaseInsensitive) == 0) {
                    found = c;
                    break;
                }
            }
        }
        // The warning is given only when the source has columns, so a model not yet loaded stays
        // quiet; the column maps to -1 and shows empty cells.
        if (found < 0 && !col.field.isEmpty() && sourceColumns > 0)
            qWarning("DataGrid: the model has no field \"%s\" (column \"%s\")", qPrintable(col.field),
                     qPrintable(col.caption));
        // m_sourceColumns keeps one entry per grid column, indexed by rawValue and displayText.
        m_sourceColumns << found;
    }
}

int GridColumnsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_source ? 0 : m_source->rowCount();
}

int GridColumnsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant GridColumnsModel::rawValue(int row, int column) const
{
    if (!m_source || column < 0 || column >= m_sourceColumns.size())
        return {};
    const int sc = m_sourceColumns.at(column);
    if (sc < 0)
        return {};
    const QModelIndex si = m_source->index(row, sc);
    // EditRole gives the raw value for formatting and sorting; a model that answers only
    // DisplayRole still gives one.
    QVariant v = m_source->data(si, Qt::EditRole);
    if (!v.isValid())
        v = m_source->data(si, Qt::DisplayRole);
    return v;
}

bool GridColumnsModel::isChecked(int row, int column) const
{
    return truthy(rawValue(row, column));
}

QString GridColumnsModel::displayText(int row, int column) const
{
    if (column < 0 || column >= m_columns.size())
        return {};
    const GridColumn &col = m_columns.at(column);
    // This follows the model row; GridSortProxy replaces it with the position on screen.
    if (col.isRowNumber)
        return QString::number(row + 1);
    // Check box columns give True or False as text, while their DisplayRole stays empty so the
    // view draws only the box.
    if (col.isCheckBox)
        return isChecked(row, column) ? QStringLiteral("True") : QStringLiteral("False");
    const QVariant raw = rawValue(row, column);
    // A custom display function sees the raw value, even a null one, before any other formatting.
    if (col.display)
        return col.display(raw);
    if (!raw.isValid() || raw.isNull())
        return {};
    // With a format, numbers and texts that parse as Money go through formatNumber; any other text
    // shows as it is.
    if (!col.format.isEmpty()) {
        if (Money::isNumber(raw))
            return formatNumber(Money::fromVariant(raw), col.format);
        if (const auto m = Money::parse(raw.toString()))
            return formatNumber(*m, col.format);
        return raw.toString();
    }
    if (raw.typeId() == QMetaType::Double || raw.typeId() == QMetaType::Float)
        return Money::fromVariant(raw).toPlain();
    const int sc = m_sourceColumns.at(column);
    // sc is valid here, because an unmapped column gives an invalid raw value and returned above.
    return m_source->data(m_source->index(row, sc), Qt::DisplayRole).toString();
}

QColor GridColumnsModel::rowColor(int row) const
{
    if (!m_colorOf || row < 0 || row >= rowCount())
        return {};
    return m_colorOf(row);
}

QVariant GridColumnsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_source || index.column() >= m_columns.size())
        return {};
    const GridColumn &col = m_columns.at(index.column());
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
        return col.isCheckBox ? QVariant() : QVariant(displayText(row, index.column()));
    case Qt::EditRole:
        return rawValue(row, index.column());
    // Sort keys: check boxes as 0 or 1, Money and other numbers as double, texts of numeric
    // columns parsed when they can be, then the custom display text, else the raw value.
    case SortRole: {
        const QVariant raw = rawValue(row, index.column());
        if (col.isCheckBox)
            return int(truthy(raw));
        if (raw.metaType() == QMetaType::fromType<Money>())
            return raw.value<Money>().toDouble();
        if (Money::isNumber(raw))
            return raw.toDouble();
        if (col.isNumeric() && !raw.isNull()) {
            if (const auto m = Money::parse(raw.toString()))
                return m->toDouble();
        }
        if (col.display)
            return col.display(raw);
        return raw;
    }
    case Qt::CheckStateRole:
        if (col.isCheckBox)
            return isChecked(row, index.column()) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        // An alignment without a vertical part is centred vertically: AlignRight becomes
        // AlignRight | AlignVCenter.
        if (col.alignment)
            return int(col.alignment | ((col.alignment & Qt::AlignVertical_Mask) ? Qt::Alignment() : Qt::AlignVCenter));
        if (col.isCheckBox)
            return int(Qt::AlignCenter);
        // A cell of a non-numeric column still aligns right when its value is a number.
        if (col.isNumeric() || Money::isNumber(rawValue(row, index.column())))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // A valid colorizer colour wins; otherwise the break falls through to the source's own
        // background below.
        if (m_colorOf) {
            const QColor c = m_colorOf(row);
            if (c.isValid())
                return c;
        }
        break;
    default:
        break;
    }
    // Styling roles the grid does not set itself come from the mapped source cell.
    if (role == Qt::BackgroundRole || role == Qt::ForegroundRole || role == Qt::FontRole
        || role == Qt::ToolTipRole) {
        const int sc = m_sourceColumns.value(index.column(), -1);
        if (sc >= 0)
            return m_source->data(m_source->index(row, sc), role);
    }
    return {};
}

bool GridColumnsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole || index.column() >= m_columns.size())
        return false;
    const GridColumn &col = m_columns.at(index.column());
    if (!col.isCheckBox || !col.checkEditable)
        return false;
    // The source gets a bool in EditRole; its answer is not checked, and checkToggled fires even
    // for a column without a source field.
    const bool checked = value.toInt() == Qt::Checked;
    const int sc = m_sourceColumns.at(index.column());
    if (sc >= 0)
        m_source->setData(m_source->index(index.row(), sc), checked, Qt::EditRole);
    Q_EMIT checkToggled(index.row(), index.column(), checked);
    return true;
}

QVariant GridColumnsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < m_columns.size()) {
        if (role == Qt::DisplayRole)
            return m_columns.at(section).caption;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags GridColumnsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() < m_columns.size() && m_columns.at(index.column()).isCheckBox
        && m_columns.at(index.column()).checkEditable)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool GridColumnsModel::canFetchMore(const QModelIndex &parent) const
{
    // Fetching is passed on, so a view reaching the end asks a lazily loading source for its next
    // rows.
    return !parent.isValid() && m_source && m_source->canFetchMore({});
}

void GridColumnsModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid() && m_source)
        m_source->fetchMore({});
}

// ---------------------------------------------------------------------------
// GridSortProxy

GridSortProxy::GridSortProxy(QObject *parent) : QSortFilterProxyModel(parent)
{
    setSortRole(GridColumnsModel::SortRole);
    // Dynamic sorting keeps the order as rows are inserted or changed.
    setDynamicSortFilter(true);
    // Text comparison ignores case and uses the collator's locale order.
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

bool GridSortProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const QVariant l = left.data(GridColumnsModel::SortRole);
    const QVariant r = right.data(GridColumnsModel::SortRole);
    const bool lNull = !l.isValid() || l.isNull();
    const bool rNull = !r.isValid() || r.isNull();
    // Empty values sort before all others: null against 5 gives true, 5 against null false, and
    // null against null false.
    if (lNull || rNull)
        return lNull && !rNull;
    // Two numbers compare by value, so 9 sorts before 10; a number against a text falls back to
    // the collator.
    if (Money::isNumber(l) && Money::isNumber(r))
        return l.toDouble() < r.toDouble();
    return m_collator.compare(l.toString(), r.toString()) < 0;
}

void GridSortProxy::sort(int column, Qt::SortOrder order)
{
    if (m_sortBySource && m_sortBySource(column, order)) {
        // When the source sorts, the proxy's own sort is dropped with sort(-1), so the source's
        // order shows unchanged.
        if (sortColumn() != -1)
            QSortFilterProxyModel::sort(-1);
        return;
    }
    QSortFilterProxyModel::sort(column, order);
}

QVariant GridSortProxy::data(const QModelIndex &index, int role) const
{
    // The position on screen, whatever the sort and the filter.
    if (role == Qt::DisplayRole && index.isValid()) {
        const auto *columns = static_cast<const GridColumnsModel *>(sourceModel());
        // Row numbers come from the proxy row, so they count 1, 2, 3 down the screen after sorting
        // and filtering.
        if (columns && index.column() < columns->columns().size() && columns->columns().at(index.column()).isRowNumber)
            return QString::number(index.row() + 1);
    }
    return QSortFilterProxyModel::data(index, role);
}

bool GridSortProxy::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    // An empty function shows every row; it gets the GridColumnsModel row, which is the window
    // model's row.
    return !m_accept || m_accept(sourceRow);
}

} // namespace lcjxc

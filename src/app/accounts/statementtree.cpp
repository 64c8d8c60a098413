/*
 * Builds a flat, non-editable tree of named rows with money columns and turns it back into a
 * report dataset. setRows replaces every item and keeps each amount twice, as two-decimal text and
 * as a Money value under a custom role, so amount() and dataset() read the exact value rather than
 * parse the text. name(), rowOf() and isGroupRow() all read column 0, and a click emits that
 * column's text.
 */
#include "statementtree.h"

#include "app/common/numberformat.h"

#include <QHeaderView>

namespace lcjxc {

namespace {
// The role under which each amount cell keeps its Money value beside the formatted text.
constexpr int AmountRole = Qt::UserRole;
}

StatementTree::StatementTree(const QStringList &captions, const QStringList &fields, QWidget *parent)
    : QTreeWidget(parent), m_fields(fields)
{
    setColumnCount(int(captions.size()));
    setHeaderLabels(captions);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setSortingEnabled(false);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    header()->resizeSection(0, 200);
    connect(this, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item, int) { Q_EMIT rowClicked(item->text(0)); });
}

void StatementTree::setRows(const QList<Row> &rows)
{
    clear();
    QList<QTreeWidgetItem *> items;
    for (const Row &row : rows) {
        auto *item = new QTreeWidgetItem;
        item->setText(0, row.name);
        for (int c = 0; c < row.amounts.size(); ++c) {
            item->setText(c + 1, formatNumber(row.amounts.at(c), NumberPattern::TwoDecimals));
            item->setData(c + 1, AmountRole, QVariant::fromValue(row.amounts.at(c)));
            item->setTextAlignment(c + 1, Qt::AlignRight | Qt::AlignVCenter);
        }
        // A name containing "[" marks a group row; every column turns red, not just the name,
        // matching isGroupRow().
        if (row.name.contains(u'[')) {
            for (int c = 0; c < columnCount(); ++c)
                item->setForeground(c, Qt::red);
        }
        items.append(item);
    }
    addTopLevelItems(items);
}

QString StatementTree::name(int row) const
{
    const QTreeWidgetItem *item = topLevelItem(row);
    return item ? item->text(0) : QString();
}

Money StatementTree::amount(int row, int amountColumn) const
{
    const QTreeWidgetItem *item = topLevelItem(row);
    // Amount column 0 is tree column 1, since column 0 holds the name; a row out of range gives a
    // default Money.
    return item ? item->data(amountColumn + 1, AmountRole).value<Money>() : Money();
}

int StatementTree::rowOf(const QString &name) const
{
    // A linear scan from the top, so with duplicate names the first matching row is returned.
    for (int r = 0; r < rowCount(); ++r) {
        if (topLevelItem(r)->text(0) == name)
            return r;
    }
    return -1;
}

bool StatementTree::isGroupRow(int row) const { return name(row).contains(u'['); }

report::ReportDataset StatementTree::dataset() const
{
    report::ReportDataset set(QStringLiteral("rows"));
    for (int c = 0; c < m_fields.size(); ++c)
        set.addField(m_fields.at(c), c == 0 ? report::Format::Text : report::Format::Money);
    for (int r = 0; r < rowCount(); ++r) {
        QVariantList values{name(r)};
        // Field c from 1 on reads amount column c - 1: fields {"kmmc", "a", "b"} give name(r),
        // amount(r, 0), amount(r, 1).
        for (int c = 1; c < m_fields.size(); ++c)
            values << amount(r, c - 1).toVariant();
        set.addRow(values);
    }
    return set;
}

} // namespace lcjxc

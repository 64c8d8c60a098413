#pragma once

#include "engine/db/money.h"
#include "engine/report/reportdataset.h"

#include <QList>
#include <QStringList>
#include <QTreeWidget>

namespace lcjxc {

// A statement of named figures (the business statement, the balance sheet)
// as a flat tree: top-level rows only, the level shown by the leading
// blanks of the names, the group rows (a name with "[") in red, amounts as
// "0.00". Its rows print in the order shown.
class StatementTree : public QTreeWidget
{
    Q_OBJECT
public:
    struct Row
    {
        QString name;
        QList<Money> amounts;
    };

    // `captions` the headings ("科目名称" first), `fields` the names the
    // columns print under ("kmmc", then the amounts').
    StatementTree(const QStringList &captions, const QStringList &fields, QWidget *parent = nullptr);

    void setRows(const QList<Row> &rows);
    int rowCount() const { return topLevelItemCount(); }
    QString name(int row) const;
    Money amount(int row, int amountColumn) const; // 0: the first amount column
    // The row of a name; -1 when none.
    int rowOf(const QString &name) const;
    bool isGroupRow(int row) const;

    // The rows as shown: the dataset "rows" with the fields of the columns.
    report::ReportDataset dataset() const;

Q_SIGNALS:
    // A click on a row, by its name.
    void rowClicked(const QString &name);

private:
    QStringList m_fields;
};

} // namespace lcjxc

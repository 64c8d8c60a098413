#include "reportlistprint.h"

#include "app/common/datagrid.h"
#include "app/common/listreport.h"
#include "app/common/messages.h"
#include "app/common/numberformat.h"
#include "app/common/pagedquerymodel.h"
#include "engine/report/reportdataset.h"

#include <QDateTime>
#include <QAbstractItemModel>

#include <algorithm>

namespace lcjxc {

report::ReportDataset ReportListPrint::grouped(const QAbstractItemModel &model,
                                              const QHash<QString, report::Format> &formats) const
{
    QList<QVariantMap> rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        QVariantMap row;
        for (int c = 0; c < fields.size() && c < model.columnCount(); ++c) {
            if (!fields.at(c).isEmpty())
                row.insert(fields.at(c), model.data(model.index(r, c), Qt::EditRole));
        }
        rows.append(row);
    }
    std::stable_sort(rows.begin(), rows.end(), [this](const QVariantMap &a, const QVariantMap &b) {
        return a.value(groupBy).toString() < b.value(groupBy).toString();
    });
    report::ReportDataset set(QStringLiteral("rows"));
    for (const QString &field : fields) {
        if (!field.isEmpty())
            set.addField(field, formats.value(field, report::Format::Auto));
    }
    set.addField(QStringLiteral("group"), report::Format::Text);
    QString previous;
    for (int i = 0; i < rows.size(); ++i) {
        const QString value = rows.at(i).value(groupBy).toString();
        rows[i].insert(QStringLiteral("group"), i == 0 || value != previous ? value : QString());
        previous = value;
        set.addRow(rows.at(i));
    }
    return set;
}

report::Report ReportListPrint::build(const ProgramFolder &folder, const DataGrid &grid) const
{
    if (auto *paged = qobject_cast<PagedQueryModel *>(grid.model()))
        paged->fetchAll();
    report::Report r(folder, templateName);
    r.setVariable(QStringLiteral("rq1"), Messages::shortDate(period.from));
    r.setVariable(QStringLiteral("rq2"), Messages::shortDate(period.to));
    r.setVariable(QStringLiteral("dysj"), Messages::shortDateTime(QDateTime::currentDateTime()));
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        r.setVariable(it.key(), it.value());
    // Amounts the grid shows with two decimals print "0.00", and quantities
    // as written, whatever their stored type (SQLite keeps a whole amount as
    // an integer); both have their sums.
    QHash<QString, report::Format> formats;
    for (const GridColumn &c : grid.columns()) {
        if (c.format == NumberPattern::TwoDecimals || c.format == NumberPattern::Grouped ||
            c.format == NumberPattern::Currency)
            formats.insert(c.field, report::Format::Money);
        else if (c.format == NumberPattern::Plain)
            formats.insert(c.field, report::Format::Quantity);
    }
    if (grid.model() && groupBy.isEmpty())
        r.addDataset(report::ReportDataset::fromModel(QStringLiteral("rows"), *grid.model(), fields, formats));
    else if (grid.model())
        r.addDataset(grouped(*grid.model(), formats));
    return r;
}

void ReportListPrint::preview(QWidget *parent, const ProgramFolder &folder, const DataGrid &grid) const
{
    const report::Report r = build(folder, grid);
    const QString workbookTitle = title;
    ReportPreview::preview(
        parent, r, [&grid, workbookTitle](const QString &path) { exportGridToXlsx(grid, path, workbookTitle); },
        options);
}

} // namespace lcjxc

#include "reportlistprint.h"

#include "app/common/busycursor.h"
#include "app/common/datagrid.h"
#include "app/common/listreport.h"
#include "app/common/messages.h"
#include "app/common/pagedquerymodel.h"
#include "engine/errors.h"

#include <QDateTime>

namespace lcjxc {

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
    if (!grid.model())
        return r;
    // A figure prints in the format of the grid's column of its name,
    // whatever its stored type (SQLite keeps a whole amount as an integer);
    // any other value as it stands.
    QHash<QString, report::Format> byField;
    for (const GridColumn &c : grid.columns()) {
        const report::Format format = reportFormatOf(c);
        if (!c.field.isEmpty() && format != report::Format::Text && format != report::Format::Auto)
            byField.insert(c.field.toLower(), format);
    }
    byField.insert(formats);
    report::ReportDataset rows = report::ReportDataset::fromModel(QStringLiteral("rows"), *grid.model(), byField);
    if (!groupBy.isEmpty())
        rows.groupBy(groupBy);
    r.addDataset(rows);
    return r;
}

void ReportListPrint::preview(QWidget *parent, const ProgramFolder &folder, const DataGrid &grid) const
{
    std::optional<report::Report> r;
    try {
        BusyCursor busy;
        r = build(folder, grid);
    } catch (const EngineError &e) {
        Messages::info(parent, e.message());
        return;
    }
    // The preview exports the report it shows, under the list's title.
    ReportPreview::Options named = options;
    if (named.title.isEmpty())
        named.title = title;
    ReportPreview::preview(parent, *r, {}, named);
}

} // namespace lcjxc

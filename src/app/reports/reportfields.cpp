/*
 * Fills the report pages' condition lists and colours grid rows by the sign of a quantity. Each
 * list gets a first entry whose id is a null QVariant, followed by one entry per name whose id is
 * that name. chosen() can therefore tell "no condition" from a name by the id alone.
 */
#include "reportfields.h"

#include "app/common/choicefield.h"
#include "app/common/datagrid.h"
#include "engine/masterdata/staff.h"
#include "engine/masterdata/warehouses.h"

namespace lcjxc {

namespace ReportChoices {

namespace {
void fill(ChoiceField *field, const QString &all, const QStringList &names)
{
    // The null id is what marks the first entry as no condition.
    QList<ChoiceField::Choice> choices{{all, QVariant()}};
    for (const QString &name : names)
        choices.append({name, name});
    field->setChoices(choices);
    field->setCurrent(all);
}
} // namespace

void fillWarehouses(ChoiceField *field, Database &db)
{
    fill(field, QStringLiteral("所有仓库"), Warehouses::names(db));
}

void fillStaff(ChoiceField *field, Database &db)
{
    QStringList names;
    for (const StaffRow &s : Staff(db).all()) {
        if (s.id != Staff::SystemHandler)
            names.append(s.name);
    }
    fill(field, QStringLiteral("所有员工"), names);
}

std::optional<QString> chosen(const ChoiceField *field)
{
    const QVariant id = field->currentId();
    // Covers both the first entry (null id) and a field with nothing current (invalid id).
    if (!id.isValid() || id.isNull())
        return std::nullopt;
    return id.toString();
}

} // namespace ReportChoices

void colorRowsBySign(DataGrid *grid, std::function<Money(int sourceRow)> quantity)
{
    // The function is moved into the colorizer, which owns it from then on. A quantity of zero
    // counts as not negative and takes the second colour.
    grid->setRowColorizer([quantity = std::move(quantity)](int row) {
        return quantity(row) < Money() ? QColor(211, 232, 207) : QColor(201, 208, 232);
    });
}

} // namespace lcjxc

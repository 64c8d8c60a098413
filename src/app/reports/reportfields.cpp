#include "reportfields.h"

#include "app/common/choicefield.h"
#include "app/common/datagrid.h"
#include "app/common/dateedit.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "engine/masterdata/staff.h"
#include "engine/masterdata/warehouses.h"
#include "engine/reports/reportconditions.h"

#include <QHBoxLayout>
#include <QLabel>

namespace lcjxc {

ReportPeriod::ReportPeriod(const QString &caption, const char *fromName, const char *toName, QWidget *parent)
    : QWidget(parent), m_caption(caption)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(caption, this));
    m_from = new DateEdit(this);
    m_from->setObjectName(QString::fromLatin1(fromName));
    m_to = new DateEdit(this);
    m_to->setObjectName(QString::fromLatin1(toName));
    row->addWidget(m_from);
    row->addWidget(new QLabel(QStringLiteral("至"), this));
    row->addWidget(m_to);
    setPeriod(ReportConditions::monthToDate(QDate::currentDate()));
}

ListPeriod ReportPeriod::period() const { return {m_from->date(), m_to->date()}; }

void ReportPeriod::setPeriod(const ListPeriod &period)
{
    m_from->setDate(period.from);
    m_to->setDate(period.to);
}

void ReportPeriod::routeEnter(EnterMovesFocus *enter, QWidget *next)
{
    enter->setNext(m_from, m_to);
    if (next)
        enter->setNext(m_to, next);
}

QString ReportPeriod::conditionLine() const
{
    return Messages::periodCondition(m_caption, m_from->date(), m_to->date());
}

namespace ReportChoices {

namespace {
void fill(ChoiceField *field, const QString &all, const QStringList &names)
{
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
    if (!id.isValid() || id.isNull())
        return std::nullopt;
    return id.toString();
}

} // namespace ReportChoices

void colorRowsBySign(DataGrid *grid, std::function<Money(int sourceRow)> quantity)
{
    grid->setRowColorizer([quantity = std::move(quantity)](int row) {
        return quantity(row) < Money() ? QColor(211, 232, 207) : QColor(201, 208, 232);
    });
}

} // namespace lcjxc

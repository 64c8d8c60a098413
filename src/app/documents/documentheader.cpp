#include "documentheader.h"

#include "app/common/dateedit.h"
#include "app/common/messages.h"
#include "engine/masterdata/warehouses.h"
#include "engine/shell/context.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>

namespace lcjxc {

namespace {

ChoiceField *choiceField(ChoiceField::Kind kind, QWidget *window, const char *name)
{
    auto *field = new ChoiceField(kind, window);
    field->setObjectName(QString::fromLatin1(name));
    return field;
}

} // namespace

DocumentHeader::DocumentHeader(Context &context, const DocumentHeaderNames &names, const QString &handlerSection,
                               QWidget *window)
    : QObject(window), m_context(context), m_section(handlerSection)
{
    m_numberLabel = new QLabel(window);
    m_numberLabel->setObjectName(QString::fromLatin1(names.number));
    m_warehouse = choiceField(ChoiceField::List, window, names.warehouse);
    m_warehouse->comboBox()->setObjectName(QString::fromLatin1(names.warehouseList));
    m_date = choiceField(ChoiceField::Date, window, names.date);
    m_date->datePicker()->setObjectName(QString::fromLatin1(names.datePicker));
    m_date->flatEdit()->setReadOnly(true);
    m_handler = choiceField(ChoiceField::List, window, names.handler);
    m_handler->comboBox()->setObjectName(QString::fromLatin1(names.handlerList));

    connect(m_date, &ChoiceField::dateChosen, this, &DocumentHeader::changeDate);
    connect(m_handler, &ChoiceField::chosen, this, &DocumentHeader::chooseHandler);
}

void DocumentHeader::setNumber(const QString &number)
{
    m_number = number;
    m_numberLabel->setText(number);
}

void DocumentHeader::setDate(const QDate &date)
{
    m_shownDate = date;
    m_date->setDate(date);
}

int DocumentHeader::warehouseId() const { return m_warehouse->currentId().toInt(); }

qint64 DocumentHeader::handlerId() const { return m_handler->currentId().toLongLong(); }

void DocumentHeader::fillWarehouses()
{
    QList<ChoiceField::Choice> warehouses;
    for (const Warehouse &w : Warehouses::all(m_context.db()))
        warehouses.append({w.ckmc, w.id});
    m_warehouse->setChoices(warehouses);
    takeDefaultWarehouse();
}

void DocumentHeader::takeDefaultWarehouse()
{
    if (const auto w = Warehouses::defaultWarehouse(m_context.db()))
        m_warehouse->setCurrent(w->ckmc, w->id);
    else
        m_warehouse->setCurrent(QString(), QVariant());
}

void DocumentHeader::fillHandlers(const QList<ChoiceField::Choice> &staff, const StaffLookup &find)
{
    m_handler->setChoices(staff);
    const QVariant remembered = m_context.ini().value(m_section + QStringLiteral("/jbr_id"));
    if (!remembered.isValid() || remembered.toString().isEmpty())
        return;
    if (const auto h = find(remembered.toLongLong()))
        m_handler->setCurrent(h->text, h->id);
}

void DocumentHeader::changeDate(const QDate &date)
{
    if (!date.isValid() || date == m_shownDate || !m_renumber)
        return;
    QString number;
    try {
        number = m_renumber(date);
    } catch (const EngineError &e) {
        Messages::info(m_date->window(), e.message());
        m_date->setDate(m_shownDate);
        return;
    }
    m_shownDate = date;
    setNumber(number);
    Q_EMIT renumbered();
}

void DocumentHeader::chooseHandler(const QString &name, const QVariant &id)
{
    // The handler of the next document too.
    m_context.ini().setValue(m_section + QStringLiteral("/jbr_id"), id.toString());
    m_context.ini().setValue(m_section + QStringLiteral("/jbr_name"), name);
}

} // namespace lcjxc

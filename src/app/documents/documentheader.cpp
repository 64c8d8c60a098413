/*
 * Builds the header controls of a document window: the number label, the warehouse list and the
 * date field, plus a handler choice that remembers its last pick. DocumentHeader is a QObject
 * owned by the window; addTitle lays out the title and the number row, and fillWarehouses loads
 * the warehouse choices and selects the default. A date picked in the date field asks the window's
 * renumber function for a new number, then shows it and emits renumbered, or puts the old date
 * back when the engine refuses. HandlerField fills its list, reselects the handler id stored under
 * its section's "jbr_id" key, and writes the id and name back whenever one is chosen.
 */
#include "documentheader.h"

#include "app/common/dateedit.h"
#include "app/common/messages.h"
#include "engine/masterdata/warehouses.h"
#include "engine/shell/context.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

ChoiceField *choiceField(ChoiceField::Kind kind, QWidget *window, const char *name)
{
    auto *field = new ChoiceField(kind, window);
    field->setObjectName(QString::fromLatin1(name));
    return field;
}

} // namespace

// Parented to the window, so the header is destroyed with it.
DocumentHeader::DocumentHeader(Context &context, const DocumentHeaderNames &names, QWidget *window)
    : QObject(window), m_context(context)
{
    m_numberLabel = new QLabel(window);
    m_numberLabel->setObjectName(QString::fromLatin1(names.number));
    m_warehouse = choiceField(ChoiceField::List, window, names.warehouse);
    m_warehouse->comboBox()->setObjectName(QString::fromLatin1(names.warehouseList));
    m_date = choiceField(ChoiceField::Date, window, names.date);
    m_date->datePicker()->setObjectName(QString::fromLatin1(names.datePicker));
    // The date's text cannot be typed; a new date arrives only through the picker's dateChosen
    // signal.
    m_date->flatEdit()->setReadOnly(true);
    connect(m_date, &ChoiceField::dateChosen, this, &DocumentHeader::changeDate);
}

void DocumentHeader::addTitle(QVBoxLayout *layout, const QString &title, const char *titleName,
                              const char *numberCaptionName)
{
    // The title and caption labels go into the same window that holds the number label.
    QWidget *window = m_numberLabel->parentWidget();
    auto *titleLabel = new QLabel(title, window);
    titleLabel->setObjectName(QString::fromLatin1(titleName));
    QFont big = titleLabel->font();
    // Six points above the window font, bold.
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    titleLabel->setFont(big);
    auto *top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(titleLabel);
    top->addStretch();
    auto *numberCaption = new QLabel(QStringLiteral("单号："), window);
    numberCaption->setObjectName(QString::fromLatin1(numberCaptionName));
    auto *numberRow = new QHBoxLayout;
    numberRow->addStretch();
    numberRow->addWidget(numberCaption);
    numberRow->addWidget(m_numberLabel);
    layout->addLayout(top);
    layout->addLayout(numberRow);
}

void DocumentHeader::setNumber(const QString &number)
{
    m_number = number;
    m_numberLabel->setText(number);
}

void DocumentHeader::setDate(const QDate &date)
{
    // Kept so changeDate can skip an unchanged date and restore this one when renumbering fails.
    m_shownDate = date;
    m_date->setDate(date);
}

// With no current choice the QVariant is invalid, and toInt gives 0.
int DocumentHeader::warehouseId() const { return m_warehouse->currentId().toInt(); }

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
    // Without a default warehouse the field is left with no choice and no id.
    if (const auto w = Warehouses::defaultWarehouse(m_context.db()))
        m_warehouse->setCurrent(w->ckmc, w->id);
    else
        m_warehouse->setCurrent(QString(), QVariant());
}

void DocumentHeader::changeDate(const QDate &date)
{
    // Nothing happens for an invalid date, the same date again, or a window that set no renumber
    // function.
    if (!date.isValid() || date == m_shownDate || !m_renumber)
        return;
    QString number;
    try {
        number = m_renumber(date);
    } catch (const EngineError &e) {
        Messages::info(m_date->window(), e.message());
        // On a refusal the picker goes back to the last accepted date, and the number stays as it
        // was.
        m_date->setDate(m_shownDate);
        return;
    }
    // m_shownDate moves only after the new number is in hand, so a later refusal restores the
    // right date.
    m_shownDate = date;
    setNumber(number);
    Q_EMIT renumbered();
}

HandlerField::HandlerField(Context &context, const QString &iniSection, const char *name, const char *listName,
                           QWidget *parent)
    : ChoiceField(ChoiceField::List, parent), m_context(context), m_section(iniSection)
{
    setObjectName(QString::fromLatin1(name));
    comboBox()->setObjectName(QString::fromLatin1(listName));
    connect(this, &ChoiceField::chosen, this, &HandlerField::remember);
}

void HandlerField::fill(const QList<ChoiceField::Choice> &staff, const StaffLookup &find)
{
    setChoices(staff);
    const QVariant remembered = m_context.ini().value(m_section + QStringLiteral("/jbr_id"));
    // A key that is missing or empty leaves the list with no remembered handler selected.
    if (!remembered.isValid() || remembered.toString().isEmpty())
        return;
    // A stored id whose handler `find` no longer returns leaves the current choice as setChoices
    // left it.
    if (const auto h = find(remembered.toLongLong()))
        setCurrent(h->text, h->id);
}

void HandlerField::fillStaff(StaffCounter counter)
{
    Database &db = m_context.db();
    QList<ChoiceField::Choice> staff;
    for (const DocumentDefaults::Choice &c : DocumentDefaults::handlers(db, counter))
        staff.append({c.name, c.id});
    // The lambda holds `db` by reference and is used only during this fill call.
    fill(staff, [&db](qint64 id) -> std::optional<ChoiceField::Choice> {
        if (const auto h = DocumentDefaults::handler(db, id))
            return ChoiceField::Choice{h->name, h->id};
        return std::nullopt;
    });
}

void HandlerField::remember(const QString &name, const QVariant &id)
{
    // The handler of the next document too.
    const QString &section = m_rememberSection.isEmpty() ? m_section : m_rememberSection;
    // The id is stored as text; fill reads it back with toLongLong.
    m_context.ini().setValue(section + QStringLiteral("/jbr_id"), id.toString());
    m_context.ini().setValue(section + QStringLiteral("/jbr_name"), name);
}

} // namespace lcjxc

#pragma once

#include "app/common/choicefield.h"

#include <QDate>
#include <QObject>

#include <functional>
#include <optional>

class QLabel;

namespace lcjxc {

class Context;

// The control names of a document window's header fields.
struct DocumentHeaderNames
{
    const char *number = nullptr; // the pending number, beside "单号："
    const char *warehouse = nullptr;
    const char *warehouseList = nullptr;
    const char *date = nullptr;
    const char *datePicker = nullptr;
    const char *handler = nullptr;
    const char *handlerList = nullptr;
};

// The number, warehouse, date and handler of a document window. A new date
// renumbers the document through the window's renumbering (which moves its
// pending lines); a renumbering refused is reported and the date goes back.
// The handler chosen is remembered in sysint.ini under the window's section
// (`jbr_id`, `jbr_name`) and offered again by the next document.
//
//   m_header = new DocumentHeader(context, names, QStringLiteral("cgjh"), this);
//   m_header->setRenumber([this](const QDate &date) { return Lines::renumber(db, number(), date, ids()); });
//   connect(m_header, &DocumentHeader::renumbered, this, &Window::reloadLines);
//   m_header->setNumber(next);
//   m_header->fillWarehouses();
//   m_header->fillHandlers(staff, [&db](qint64 id) { return lookUp(db, id); });
class DocumentHeader : public QObject
{
    Q_OBJECT
public:
    // The number for a new date, with the lines moved to it; throws
    // EngineError when refused.
    using Renumber = std::function<QString(const QDate &date)>;
    // The staff member with this id, nothing when there is none.
    using StaffLookup = std::function<std::optional<ChoiceField::Choice>(qint64 id)>;

    DocumentHeader(Context &context, const DocumentHeaderNames &names, const QString &handlerSection, QWidget *window);

    QLabel *numberLabel() const { return m_numberLabel; }
    ChoiceField *warehouse() const { return m_warehouse; }
    ChoiceField *dateField() const { return m_date; }
    ChoiceField *handler() const { return m_handler; }

    QString number() const { return m_number; }
    void setNumber(const QString &number);
    QDate date() const { return m_date->date(); }
    // Sets the date without renumbering.
    void setDate(const QDate &date);
    int warehouseId() const;
    qint64 handlerId() const;

    void setRenumber(Renumber renumber) { m_renumber = std::move(renumber); }

    // Every warehouse to choose from, the default one taken. Throws EngineError.
    void fillWarehouses();
    // The default warehouse (none when there is none). Throws EngineError.
    void takeDefaultWarehouse();
    // The staff to choose from and the handler remembered in sysint.ini.
    // Throws EngineError.
    void fillHandlers(const QList<ChoiceField::Choice> &staff, const StaffLookup &find);

Q_SIGNALS:
    // The number changed with the date.
    void renumbered();

private:
    void changeDate(const QDate &date);
    void chooseHandler(const QString &name, const QVariant &id);

    Context &m_context;
    QString m_section;
    QString m_number;
    QDate m_shownDate;
    Renumber m_renumber;
    QLabel *m_numberLabel = nullptr;
    ChoiceField *m_warehouse = nullptr;
    ChoiceField *m_date = nullptr;
    ChoiceField *m_handler = nullptr;
};

} // namespace lcjxc

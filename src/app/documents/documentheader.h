#pragma once

#include "app/common/choicefield.h"
#include "engine/documents/documentdefaults.h"

#include <QDate>
#include <QObject>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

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
};

// The number, warehouse and date of a document window. A new date renumbers
// the document through the window's renumbering (which moves its pending
// lines); a renumbering refused is reported and the date goes back.
//
//   m_header = new DocumentHeader(context, names, this);
//   m_header->setRenumber([this](const QDate &date) { return Lines::renumber(db, number(), date, ids()); });
//   connect(m_header, &DocumentHeader::renumbered, this, &Window::reloadLines);
//   m_header->setNumber(next);
//   m_header->fillWarehouses();
class DocumentHeader : public QObject
{
    Q_OBJECT
public:
    // The number for a new date, with the lines moved to it; throws
    // EngineError when refused.
    using Renumber = std::function<QString(const QDate &date)>;

    DocumentHeader(Context &context, const DocumentHeaderNames &names, QWidget *window);

    // The window's title over the number: `title` big and centred, then
    // "单号：" and the number at the right.
    void addTitle(QVBoxLayout *layout, const QString &title, const char *titleName, const char *numberCaptionName);

    QLabel *numberLabel() const { return m_numberLabel; }
    ChoiceField *warehouse() const { return m_warehouse; }
    ChoiceField *dateField() const { return m_date; }

    QString number() const { return m_number; }
    void setNumber(const QString &number);
    QDate date() const { return m_date->date(); }
    // Sets the date without renumbering.
    void setDate(const QDate &date);
    int warehouseId() const;

    void setRenumber(Renumber renumber) { m_renumber = std::move(renumber); }

    // Every warehouse to choose from, the default one taken. Throws EngineError.
    void fillWarehouses();
    // The default warehouse (none when there is none). Throws EngineError.
    void takeDefaultWarehouse();

Q_SIGNALS:
    // The number changed with the date.
    void renumbered();

private:
    void changeDate(const QDate &date);

    Context &m_context;
    QString m_number;
    QDate m_shownDate;
    Renumber m_renumber;
    QLabel *m_numberLabel = nullptr;
    ChoiceField *m_warehouse = nullptr;
    ChoiceField *m_date = nullptr;
};

// The handler field of a document window: the staff to choose from, with the
// handler chosen remembered in sysint.ini under the window's section
// (`jbr_id`, `jbr_name`) and offered again by the next document.
//
//   m_handler = new HandlerField(context, QStringLiteral("cgjh"), "Edit5", "ComboBox3", this);
//   m_handler->fillStaff(StaffCounter::Purchases);
class HandlerField : public ChoiceField
{
    Q_OBJECT
public:
    // The staff member with this id, nothing when there is none.
    using StaffLookup = std::function<std::optional<ChoiceField::Choice>(qint64 id)>;

    HandlerField(Context &context, const QString &iniSection, const char *name, const char *listName,
                 QWidget *parent);

    qint64 handlerId() const { return currentId().toLongLong(); }
    // The handler chosen is remembered under `section` instead of the one it
    // is read from (the lending return and conversion offer the lending's
    // handler and hand the choice on to the sale window).
    void rememberIn(const QString &section) { m_rememberSection = section; }
    // The staff to choose from, and the handler remembered in sysint.ini
    // (looked up through `find`) as the current one.
    void fill(const QList<ChoiceField::Choice> &staff, const StaffLookup &find);
    // fill() with the staff a document may name (DocumentDefaults::handlers,
    // most `counter` first). Throws EngineError.
    void fillStaff(StaffCounter counter);

private:
    void remember(const QString &name, const QVariant &id);

    Context &m_context;
    QString m_section;
    QString m_rememberSection;
};

} // namespace lcjxc

#pragma once

#include "engine/accounts/partnerbalances.h"
#include "engine/db/textfields.h"
#include "engine/masterdata/datedlog.h"

#include <QDate>
#include <QList>
#include <QString>

namespace lcjxc {

class Database;

// One entry of a partner's contact log (`ghslx` / `khlx`).
using ContactEntry = DatedLogEntry;

// What the contact dialog gathers.
struct ContactInput
{
    QDate date;
    QString text;
    qint64 handlerId = 0;
};

// The dated contact log of suppliers and customers. A new entry keeps its
// text as typed, a changed one stores it trimmed.
class ContactLog
{
public:
    ContactLog(Database &db, PartnerKind kind);

    QString table() const; // ghslx / khlx
    TextField textField() const;

    // The partner's entries, newest first.
    QList<ContactEntry> entries(qint64 partnerId) const;
    // Refusals (EngineError): "经办人不能为空！", a text longer than its
    // column; "保存失败！" when it cannot be written. Returns the new id.
    qint64 add(qint64 partnerId, const ContactInput &input);
    void modify(qint64 id, const ContactInput &input);
    // False when no entry has the id.
    bool remove(qint64 id);

private:
    void validate(const ContactInput &input) const;
    DatedLog log() const;

    Database &m_db;
    PartnerKind m_kind;
};

} // namespace lcjxc

/*
 * Keeps a supplier's or customer's contact log by handing every call to a DatedLog built fresh for
 * the partner kind's table, its partner column, the handler column `jbr` and the label "联系内容". The
 * class adds only the handler check before add and modify.
 */
#include "contactlog.h"

#include "engine/accounts/payments.h"
#include "engine/errors.h"

namespace lcjxc {

ContactLog::ContactLog(Database &db, PartnerKind kind) : m_db(db), m_kind(kind) {}

QString ContactLog::table() const
{
    // Supplier picks `ghslx`; every other kind falls to `khlx`.
    return m_kind == PartnerKind::Supplier ? QStringLiteral("ghslx") : QStringLiteral("khlx");
}

DatedLog ContactLog::log() const
{
    return DatedLog(m_db, {table(), Payments::partnerColumn(m_kind), QStringLiteral("jbr"), QStringLiteral("联系内容")});
}

TextField ContactLog::textField() const
{
    return log().textField();
}

QList<ContactEntry> ContactLog::entries(qint64 partnerId) const
{
    return log().entries(partnerId);
}

void ContactLog::validate(const ContactInput &input) const
{
    // An id of zero or below means no handler was chosen. The check runs before anything reaches
    // the log, so a refused entry writes nothing.
    if (input.handlerId <= 0)
        throw EngineError(QStringLiteral("经办人不能为空！"));
}

qint64 ContactLog::add(qint64 partnerId, const ContactInput &input)
{
    validate(input);
    return log().add(partnerId, input.date, input.text, input.handlerId);
}

void ContactLog::modify(qint64 id, const ContactInput &input)
{
    validate(input);
    log().modify(id, input.date, input.text.trimmed(), input.handlerId);
}

bool ContactLog::remove(qint64 id)
{
    return log().remove(id);
}

} // namespace lcjxc

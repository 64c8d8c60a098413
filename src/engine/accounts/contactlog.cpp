#include "contactlog.h"

#include "engine/accounts/payments.h"
#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/errors.h"

namespace lcjxc {

ContactLog::ContactLog(Database &db, PartnerKind kind) : m_db(db), m_kind(kind) {}

QString ContactLog::table() const
{
    return m_kind == PartnerKind::Supplier ? QStringLiteral("ghslx") : QStringLiteral("khlx");
}

TextField ContactLog::textField() const
{
    return {QStringLiteral("联系内容"), {table() + QStringLiteral(".nr")}};
}

QList<ContactEntry> ContactLog::entries(qint64 partnerId) const
{
    QList<ContactEntry> out;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT l.id, l.rq, l.nr, l.jbr, y.ygmc FROM %1 l LEFT JOIN ygxx y ON y.id = l.jbr "
                                           "WHERE l.%2 = ? ORDER BY l.rq DESC, l.id DESC")
                                .arg(table(), Payments::partnerColumn(m_kind)),
                            {partnerId});
    while (q.next()) {
        ContactEntry e;
        e.id = q.value(0).toLongLong();
        e.date = q.value(1).toString();
        e.text = q.value(2).toString();
        e.handlerId = q.value(3).toLongLong();
        e.handlerName = q.value(4).toString();
        out << e;
    }
    return out;
}

void ContactLog::validate(const ContactInput &input, const QString &text) const
{
    if (input.handlerId <= 0)
        throw EngineError(QStringLiteral("经办人不能为空！"));
    if (textField().tooLong(text))
        throw EngineError(textField().tooLongMessage());
}

qint64 ContactLog::add(qint64 partnerId, const ContactInput &input)
{
    validate(input, input.text);
    try {
        Transaction tx(m_db);
        const qint64 id = m_db.insert(QStringLiteral("INSERT INTO %1 (%2, rq, nr, jbr) VALUES (?, ?, ?, ?)")
                                          .arg(table(), Payments::partnerColumn(m_kind)),
                                      {partnerId, input.date.toString(Qt::ISODate), input.text, input.handlerId});
        tx.commit();
        return id;
    } catch (const DbError &e) {
        throw EngineError(QStringLiteral("保存失败！"), e.message() + QStringLiteral(" / ") + e.detail());
    }
}

void ContactLog::modify(qint64 id, const ContactInput &input)
{
    const QString text = input.text.trimmed();
    validate(input, text);
    try {
        Transaction tx(m_db);
        QSqlQuery q = m_db.exec(QStringLiteral("UPDATE %1 SET rq = ?, jbr = ?, nr = ? WHERE id = ?").arg(table()),
                                {input.date.toString(Qt::ISODate), input.handlerId, text, id});
        if (q.numRowsAffected() != 1)
            throw EngineError(QStringLiteral("保存失败！"), QStringLiteral("no entry %1").arg(id));
        tx.commit();
    } catch (const DbError &e) {
        throw EngineError(QStringLiteral("保存失败！"), e.message() + QStringLiteral(" / ") + e.detail());
    }
}

bool ContactLog::remove(qint64 id)
{
    try {
        Transaction tx(m_db);
        QSqlQuery q = m_db.exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(table()), {id});
        const bool removed = q.numRowsAffected() == 1;
        tx.commit();
        return removed;
    } catch (const DbError &e) {
        throw EngineError(QStringLiteral("删除失败！"), e.message() + QStringLiteral(" / ") + e.detail());
    }
}

} // namespace lcjxc

/*
 * Reads and writes an owner's dated text entries in the table that m_table describes. The owner
 * column and an optional handler column vary by table, while id, rq and nr are fixed. Each write
 * first checks the text's length against <table>.nr, then runs in its own Transaction. A DbError
 * becomes an EngineError reading 保存失败！ or 删除失败！, with the database's message and detail.
 */
#include "datedlog.h"

#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/errors.h"

namespace lcjxc {

namespace {

EngineError failed(const QString &text, const DbError &e)
{
    return EngineError(text, e.message() + QStringLiteral(" / ") + e.detail());
}

} // namespace

TextField DatedLog::textField() const
{
    return {m_table.textCaption, {m_table.table + QStringLiteral(".nr")}};
}

void DatedLog::checkLength(const QString &text) const
{
    const TextField field = textField();
    if (field.tooLong(text))
        throw EngineError(field.tooLongMessage());
}

QList<DatedLogEntry> DatedLog::entries(qint64 ownerId) const
{
    // An empty handlerColumn means the table has no handler; only three columns are then selected
    // and the entry's handler fields keep their defaults.
    const bool handled = !m_table.handlerColumn.isEmpty();
    const QString handler = handled
        ? QStringLiteral(", l.%1, y.ygmc FROM %2 l LEFT JOIN ygxx y ON y.id = l.%1").arg(m_table.handlerColumn, m_table.table)
        : QStringLiteral(" FROM %1 l").arg(m_table.table);
    // Newest date first; entries of the same date put the higher id first.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT l.id, l.rq, l.nr%1 WHERE l.%2 = ? ORDER BY l.rq DESC, l.id DESC")
                                .arg(handler, m_table.ownerColumn),
                            {ownerId});
    QList<DatedLogEntry> out;
    while (q.next()) {
        DatedLogEntry e;
        e.id = q.value(0).toLongLong();
        e.date = q.value(1).toString();
        e.text = q.value(2).toString();
        if (handled) {
            e.handlerId = q.value(3).toLongLong();
            e.handlerName = q.value(4).toString();
        }
        out << e;
    }
    return out;
}

qint64 DatedLog::add(qint64 ownerId, const QDate &date, const QString &text, qint64 handlerId)
{
    checkLength(text);
    QString columns = m_table.ownerColumn + QStringLiteral(", rq, nr");
    QString marks = QStringLiteral("?, ?, ?");
    // The date is stored as ISO text, yyyy-MM-dd.
    QVariantList values{ownerId, date.toString(Qt::ISODate), text};
    if (!m_table.handlerColumn.isEmpty()) {
        columns += QStringLiteral(", ") + m_table.handlerColumn;
        marks += QStringLiteral(", ?");
        // handlerId is bound only when the table has a handler column; otherwise the argument is
        // ignored.
        values << handlerId;
    }
    try {
        Transaction tx(m_db);
        const qint64 id =
            m_db.insert(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(m_table.table, columns, marks), values);
        tx.commit();
        return id;
    } catch (const DbError &e) {
        throw failed(QStringLiteral("保存失败！"), e);
    }
}

void DatedLog::modify(qint64 id, const QDate &date, const QString &text, qint64 handlerId)
{
    checkLength(text);
    QString sets = QStringLiteral("rq = ?, nr = ?");
    QVariantList values{date.toString(Qt::ISODate), text};
    if (!m_table.handlerColumn.isEmpty()) {
        sets += QStringLiteral(", %1 = ?").arg(m_table.handlerColumn);
        values << handlerId;
    }
    values << id;
    try {
        Transaction tx(m_db);
        QSqlQuery q = m_db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE id = ?").arg(m_table.table, sets), values);
        // No affected row means no entry has the id; it is refused before the commit, so nothing
        // changes.
        if (q.numRowsAffected() != 1)
            throw EngineError(QStringLiteral("保存失败！"), QStringLiteral("no entry %1 in %2").arg(id).arg(m_table.table));
        tx.commit();
    } catch (const DbError &e) {
        throw failed(QStringLiteral("保存失败！"), e);
    }
}

bool DatedLog::remove(qint64 id)
{
    try {
        Transaction tx(m_db);
        QSqlQuery q = m_db.exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(m_table.table), {id});
        // A missing id gives false rather than an error, and the transaction still commits.
        const bool removed = q.numRowsAffected() == 1;
        tx.commit();
        return removed;
    } catch (const DbError &e) {
        throw failed(QStringLiteral("删除失败！"), e);
    }
}

} // namespace lcjxc

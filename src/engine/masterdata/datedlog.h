#pragma once

#include "engine/db/textfields.h"

#include <QDate>
#include <QList>
#include <QString>

namespace lcjxc {

class Database;

// One dated entry of a log kept for a partner or a staff member.
struct DatedLogEntry
{
    qint64 id = 0;
    QString date;        // rq, "yyyy-MM-dd"
    QString text;        // nr
    qint64 handlerId = 0;
    QString handlerName; // ygmc of the handler (logs without one: empty)
};

// Where a log lives: its table, the column naming whose log an entry is,
// the staff column of the handler (empty when entries have none) and the
// caption of its text in a refusal.
struct DatedLogTable
{
    QString table;
    QString ownerColumn;
    QString handlerColumn;
    QString textCaption;
};

// The storage of the dated logs (the partners' contact logs, the salesman
// diary): read newest first, and each change in its own transaction. The
// rules of each log (a required handler, what is trimmed) stay with its
// owner; this only refuses a text longer than its column.
class DatedLog
{
public:
    DatedLog(Database &db, DatedLogTable table) : m_db(db), m_table(std::move(table)) {}

    TextField textField() const;

    // The owner's entries, newest date first (the later entry first within
    // a day).
    QList<DatedLogEntry> entries(qint64 ownerId) const;
    // "保存失败！" when it cannot be written. Returns the new id.
    qint64 add(qint64 ownerId, const QDate &date, const QString &text, qint64 handlerId = 0);
    // "保存失败！" also when no entry has the id.
    void modify(qint64 id, const QDate &date, const QString &text, qint64 handlerId = 0);
    // False when no entry has the id.
    bool remove(qint64 id);

private:
    void checkLength(const QString &text) const;

    Database &m_db;
    DatedLogTable m_table;
};

} // namespace lcjxc

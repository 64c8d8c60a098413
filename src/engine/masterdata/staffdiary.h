#pragma once

#include "engine/masterdata/datedlog.h"

namespace lcjxc {

class Database;

// The salesman diary `ywyrz`: dated notes on one staff member (`ywy`). The
// text is kept as typed; one that is empty after trimming is refused with
// "日志内容不能为空！", as is one longer than its column.
class StaffDiary
{
public:
    explicit StaffDiary(Database &db);

    TextField textField() const { return m_log.textField(); }

    // The member's entries, newest first.
    QList<DatedLogEntry> entries(qint64 staffId) const { return m_log.entries(staffId); }
    // Returns the new id; "保存失败！" when it cannot be written.
    qint64 add(qint64 staffId, const QDate &date, const QString &text);
    // "保存失败！" also when no entry has the id.
    void modify(qint64 id, const QDate &date, const QString &text);
    // False when no entry has the id.
    bool remove(qint64 id) { return m_log.remove(id); }

    // The refusal of an empty text, for the diary dialog and the saves.
    static bool isEmptyText(const QString &text) { return text.trimmed().isEmpty(); }

private:
    DatedLog m_log;
};

} // namespace lcjxc

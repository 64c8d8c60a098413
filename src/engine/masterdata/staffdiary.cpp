/*
 * Salesman diary stored through DatedLog in `ywyrz`, owned by column `ywy` and kept without a
 * handler column. add and modify refuse text that isEmptyText judges empty, with "日志内容不能为空！",
 * before DatedLog writes anything.
 */
#include "staffdiary.h"

#include "engine/errors.h"

namespace lcjxc {

namespace {

void requireText(const QString &text)
{
    if (StaffDiary::isEmptyText(text))
        throw EngineError(QStringLiteral("日志内容不能为空！"));
}

} // namespace

StaffDiary::StaffDiary(Database &db)
    : m_log(db, {QStringLiteral("ywyrz"), QStringLiteral("ywy"), QString(), QStringLiteral("日志内容")})
{
}

qint64 StaffDiary::add(qint64 staffId, const QDate &date, const QString &text)
{
    requireText(text);
    return m_log.add(staffId, date, text);
}

void StaffDiary::modify(qint64 id, const QDate &date, const QString &text)
{
    requireText(text);
    m_log.modify(id, date, text);
}

} // namespace lcjxc

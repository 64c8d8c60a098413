/*
 * Walks the tips of the day stored in `mryt` and records the shown tip in the database, so that a
 * later load starts there. The show-at-start flag lives in the ini instead. load has to run first,
 * because next and previous do nothing while the list is empty.
 */
#include "engine/shell/tips.h"

#include "engine/db/database.h"
#include "engine/db/transaction.h"

#include <QSettings>
#include <QSqlQuery>

namespace lcjxc {

TipWalk::TipWalk(Database &db) : m_db(db) {}

void TipWalk::load()
{
    m_tips.clear();
    m_current = 0;
    int marked = -1;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT id, ts, state FROM mryt ORDER BY id"));
    while (q.next()) {
        // Only the first row with a true `state` decides the start position.
        if (marked < 0 && q.value(2).toBool())
            marked = int(m_tips.size());
        m_tips.append({q.value(0).toLongLong(), q.value(1).toString().trimmed()});
    }
    if (marked >= 0)
        m_current = marked;
}

QString TipWalk::currentText() const
{
    return m_tips.isEmpty() ? QString() : m_tips.at(m_current).text;
}

void TipWalk::next()
{
    // With 5 tips at index 4, (4 + 1) % 5 wraps to 0.
    if (!m_tips.isEmpty())
        moveTo((m_current + 1) % int(m_tips.size()));
}

void TipWalk::previous()
{
    // Adding the size before the modulo keeps the index non-negative: at index 0 of 5, (0 + 5 - 1)
    // % 5 gives 4.
    if (!m_tips.isEmpty())
        moveTo((m_current + int(m_tips.size()) - 1) % int(m_tips.size()));
}

void TipWalk::moveTo(int index)
{
    Transaction tx(m_db);
    m_db.exec(QStringLiteral("UPDATE mryt SET state = ? WHERE id = ?"), {false, m_tips.at(m_current).id});
    m_db.exec(QStringLiteral("UPDATE mryt SET state = ? WHERE id = ?"), {true, m_tips.at(index).id});
    tx.commit();
    // m_current changes only after the commit, so a throw leaves the walk at the tip the database
    // still marks.
    m_current = index;
}

bool showTipsAtStart(QSettings &ini)
{
    return ini.value(QStringLiteral("mryt/state"), true).toBool();
}

void setShowTipsAtStart(QSettings &ini, bool show)
{
    // The value is stored as the text "1" or "0", which toBool reads back as true or false.
    ini.setValue(QStringLiteral("mryt/state"), show ? QStringLiteral("1") : QStringLiteral("0"));
    ini.sync();
}

} // namespace lcjxc

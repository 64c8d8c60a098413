/*
 * Reads and updates the point-of-sale key table gnb, which ties each cashier function's id to a
 * virtual-key code. It also sorts codes into those that may be assigned and those that type, and
 * names them for display. Lookups take the lowest id when several rows share a code. assign does
 * its check and its write inside one transaction on the locked table.
 */
#include "poskeys.h"

#include "engine/db/database.h"
#include "engine/db/transaction.h"

#include <QSqlQuery>

namespace lcjxc {

// The message is built around the holder's name, and the name is also kept on its own for callers.
KeyTakenError::KeyTakenError(const QString &holder)
    : EngineError(QStringLiteral("该键已经设为  “") + holder + QStringLiteral("”  的快捷键，") + u'\r'
                  + QStringLiteral("请选择其它键！")),
      m_holder(holder)
{
}

namespace PosKeys {

QList<PosKey> all(Database &db)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT id, gn, jz FROM gnb ORDER BY id"));
    QList<PosKey> out;
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toInt()});
    return out;
}

std::optional<int> functionOf(Database &db, int code)
{
    // Rows without a key store 0, so looking up 0 would return some unrelated keyless function.
    if (code == 0)
        return std::nullopt;
    // If several rows share the code, ORDER BY id LIMIT 1 picks the lowest id.
    QSqlQuery q = db.exec(QStringLiteral("SELECT id FROM gnb WHERE jz = ? ORDER BY id LIMIT 1"), {code});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toInt();
}

void assign(Database &db, int functionId, int code)
{
    // The table locked: two workstations never give one key to two functions.
    Transaction tx(db, {QStringLiteral("gnb")});
    // The id <> condition lets a function keep its own key. Giving function 3 the key it already
    // holds finds no holder.
    QSqlQuery holder = db.exec(QStringLiteral("SELECT gn FROM gnb WHERE jz = ? AND id <> ? ORDER BY id LIMIT 1"),
                               {code, functionId});
    if (holder.next())
        throw KeyTakenError(holder.value(0).toString().trimmed());
    db.exec(QStringLiteral("UPDATE gnb SET jz = ? WHERE id = ?"), {code, functionId});
    tx.commit();
}

bool types(int code)
{
    // Code 110 is the keypad point and 190 the main point; both type a decimal point.
    return (code >= 48 && code <= 57) || (code >= 65 && code <= 90) || (code >= 96 && code <= 105) || code == 110
        || code == 190;
}

bool assignable(int code)
{
    // 116 is F5, and 38 and 40 are Up and Down. Left (37) and Right (39) stay assignable.
    if (code <= 0 || code == 8 || code == 13 || code == 27 || (code >= 16 && code <= 20) || code == 32 || code == 38
        || code == 40 || code == 116 || code == 144 || code == 145)
        return false;
    if (code >= 91 && code <= 93)
        return false;
    return !types(code);
}

QString keyName(int code)
{
    static const char16_t *const navigation[] = {u"Page Up", u"Page Down", u"End", u"Home",
                                                 u"←",       u"↑",         u"→",   u"↓"};
    static const char16_t *const keypad[] = {u"*小键盘", u"+小键盘", nullptr, u"-小键盘", u".小键盘", u"/小键盘"};
    static const char16_t punctuation[] = u";=,-./`";
    static const char16_t brackets[] = u"[\\]'";
    if (code == 0)
        return {};
    if (code >= 33 && code <= 40)
        return QString::fromUtf16(navigation[code - 33]);
    if (code == 45)
        return QStringLiteral("Insert");
    if (code == 46)
        return QStringLiteral("Delete");
    if (code >= 96 && code <= 105)
        return QString::number(code - 96) + QStringLiteral("小键盘");
    // The entry for 108 is null, so that code skips this branch and falls through.
    if (code >= 106 && code <= 111 && keypad[code - 106])
        return QString::fromUtf16(keypad[code - 106]);
    // Subtracting 111 numbers the keys from 1: 112 gives "F1" and 123 gives "F12".
    if (isFunctionKey(code))
        return u'F' + QString::number(code - 111);
    // Indexed by code - 186: 186 gives ";", 190 gives "." and 192 gives "`".
    if (code >= 186 && code <= 192)
        return QString(QChar(punctuation[code - 186]));
    if (code >= 219 && code <= 222)
        return QString(QChar(brackets[code - 219]));
    // Any remaining code is shown as its own character, for example 65 as "A".
    return QString(QChar(code));
}

} // namespace PosKeys
} // namespace lcjxc

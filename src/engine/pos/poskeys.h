#pragma once

#include "engine/errors.h"

#include <QList>
#include <QString>

#include <optional>

namespace lcjxc {

class Database;

// The cashier functions of the point of sale, by their id in `gnb`.
enum class PosFunction {
    Pay = 1,             // 付款
    Quantity = 2,        // 数量: to the quantity field
    Lock = 3,            // 锁机: runs nothing
    Drawer = 4,          // 钱箱
    Hold = 5,            // 挂单
    Resume = 6,          // 解挂
    ShiftChange = 7,     // 换班: runs nothing
    DeleteLine = 8,      // 删除
    ClearAll = 9,        // 全清
    DefineKeys = 10,     // 定义键盘: only from F1 to F12 outside the goods number
    ChangeQuantity = 11, // 已选商品数量
};

// One row of `gnb`: the function, its name and the Windows virtual-key code of
// its key (0: none).
struct PosKey
{
    int id = 0;
    QString function;
    int code = 0;
};

// A key another function holds already; the message names that function.
class KeyTakenError : public EngineError
{
public:
    explicit KeyTakenError(const QString &holder);
    const QString &holder() const { return m_holder; }

private:
    QString m_holder;
};

// The key table of the point of sale (`gnb`, seeded at schema version 46):
// which key runs which cashier function. Keys are stored as Windows
// virtual-key codes, the form stored rows have; KeyCodes (keycodes.h) turns
// this platform's keys into them.
namespace PosKeys {

// Every row in id order.
QList<PosKey> all(Database &db);
// The function whose key is `code`; none for 0 and for a key no function has.
std::optional<int> functionOf(Database &db, int code);
// Gives function `functionId` the key `code`. Refuses a key another function
// holds (KeyTakenError: "该键已经设为  “" + its name + "”  的快捷键，\r请选择其它键！"),
// with nothing changed. The function's own key is accepted again.
void assign(Database &db, int functionId, int code);

// Whether the key definition may give a function the key `code`: never
// Backspace, Shift, Ctrl, Alt, Pause, Caps Lock, Space, Up, Down, digits,
// letters, the Windows and menu keys, keypad digits and point, F5, Num Lock,
// Scroll Lock, the point, Enter and Esc.
bool assignable(int code);
// Whether `code` types into a field of the sales window: digits, letters,
// keypad digits, keypad point and point.
bool types(int code);
// Whether `code` is one of F1 to F12.
inline bool isFunctionKey(int code) { return code >= 112 && code <= 123; }

// The name shown for a key: "Page Down", "+小键盘", "F4", ";", "A"; empty
// for 0.
QString keyName(int code);

} // namespace PosKeys
} // namespace lcjxc

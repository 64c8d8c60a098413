#pragma once

#include "engine/db/textfields.h"
#include "engine/session/session.h"

#include <QList>
#include <QString>

namespace lcjxc {

class Database;

// Operators (`czy`) and their rights rows (`qx`): the list, the editor's
// save, the deletion, the password change, and the names offered at login.
namespace Operators {

// The built-in operator: number "01", name "admin".
inline const QString builtInId = QStringLiteral("01");
inline const QString builtInName = QStringLiteral("admin");

struct Row
{
    QString id; // two-digit operator number
    QString name;
    QString post;
};

// One operator with its rights, as the editor loads it.
struct Record
{
    Row row;
    bool hasRights = false; // a `qx` row exists
    RightsStrings rights;
};

// What the editor gathers.
struct Input
{
    QString id;
    QString name;
    QString post;
    QString password;     // as typed
    QString confirmation; // as typed
    RightsStrings rights;
};

// The editor's name and post and the columns they are saved to: the editor's
// fields take no more, and a save refuses a longer value.
struct OperatorFields
{
    TextField name, post;
};
const OperatorFields &fields();

// The field a refused save puts the focus on.
enum class Field { None, Number, Name, Password, Confirmation, OldPassword, NewPassword };

// The outcome of a save or password change: empty message on success,
// otherwise the system's text and the field to correct.
struct Outcome
{
    QString message;
    Field focus = Field::None;
    bool ok() const { return message.isEmpty(); }
    static Outcome refused(QString message, Field focus) { return {std::move(message), focus}; }
};

// Every operator in number order.
QList<Row> list(Database &db);
// The names offered by the login: every operator, "admin" first.
QStringList loginNames(Database &db);
// One operator by number; `found` tells whether it exists.
Record load(Database &db, const QString &id, bool *found = nullptr);

// Adds a new operator and its rights row in one transaction. Refuses an
// empty number or name ("编号或姓名不能为空！"), a number of other than two
// digits ("用户编号用两位数字表示"), differing passwords ("密码与验证密码不
// 一致！"), a number or name in use ("编号不能重复！", "姓名不能重复！"); a
// failed write gives "保存失败！".
Outcome add(Database &db, const Input &input);

// Changes name, post, rights and (when either password field holds
// something) the password of operator `input.id`, in one transaction. A new
// name also replaces `oldName` in the document line journal. The built-in
// operator cannot be edited here.
Outcome modify(Database &db, const Input &input, const QString &oldName);

// Deletes an operator and its rights row in one transaction. Throws
// EngineError with "该操作员不能删除！" for the built-in operator, "该操作员
// 已经参与过业务，不能删除！" when documents or payments carry its name, and
// "删除失败！" when the delete fails.
void remove(Database &db, const QString &id);
// Whether documents or payments were saved under this exact name.
bool isInUse(Database &db, const QString &name);

// Changes the password of the operator named `name`: the old password must
// match ("初始密码错误！"), the new one and its confirmation must be equal
// ("新密码与验证密码不一致！"); a failed write gives "密码修改失败！".
Outcome changePassword(Database &db, const QString &name, const QString &oldPassword,
                       const QString &newPassword, const QString &confirmation);

// Whether `password` is that of the operator named `name` (false for an
// unknown name).
bool checkPassword(Database &db, const QString &name, const QString &password);

} // namespace Operators
} // namespace lcjxc

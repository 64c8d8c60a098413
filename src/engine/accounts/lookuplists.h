#pragma once

#include "engine/accounts/expensejournal.h"
#include "engine/db/textfields.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lcjxc {

class Database;
class NameList;

// The payment methods `fkfs` the supplier payment and customer receipt
// vouchers offer. Vouchers store a copy of the name (`ghsfk.fkfs`,
// `khfk.fkfs`), so a method may be deleted freely; no method is reserved.
namespace PaymentMethods {

// The list of methods, read and written as the unit and colour lists are:
// `list().all(db)`, `list().add(db, name)` (trimmed; "付款方式不能为空！" for a
// name of blanks, "保存失败！" when the insert fails), `list().remove(db, id)`.
const NameList &list();

} // namespace PaymentMethods

// The expense and income types `fylx`. The expense and income rows name
// their type by its text (`yyfy.lx`) and the finance report joins the two by
// that text, so names are kept trimmed and unique across both directions,
// and a type that rows use stays.
namespace ExpenseTypes {

using Direction = ExpenseJournal::Direction;

struct Type
{
    qint64 id = 0;
    QString name;   // lxmc
    Direction direction = Direction::Expense; // fyfx: 0 expense, 1 income
    QString note;   // bz
};

// The type card's text fields and the columns they are saved to.
struct TypeFields
{
    TextField name, note;
};
const TypeFields &fields();

// The types of one direction in table order.
QList<Type> list(Database &db, Direction direction);
// Their names, for the drop-downs of the expense and income entries.
QStringList names(Database &db, Direction direction);

// Whether a type of that name (compared trimmed) exists in either direction.
bool exists(Database &db, const QString &name);
// Throws the refusal add() would give a name already kept, so a window can
// show it before anything is written.
void checkNew(Database &db, const QString &name);

// Adds a type under the trimmed name; the note is kept as typed. Refuses a
// name of blanks ("类型名称不能为空！"), a value longer than its field takes,
// and a name kept already in either direction
// ("该类型已经存在，请选择其它表示！"); "保存失败！" when the insert fails.
// Returns the new row's id.
qint64 add(Database &db, const QString &name, Direction direction, const QString &note);

// Whether the name is one of the two types the loss and surplus reports book
// under ("商品报损支出", "商品报溢收入").
bool isReserved(const QString &name);
// Throws the reserved types' refusal ("该类型为系统保留,不能删除!"); a type
// that is gone passes.
void checkRemovable(Database &db, qint64 id);
// Deletes a type. Refuses the reserved types, and a type that an expense or
// income row uses ("该类型已经参于过费用记帐，不能删除！"); "删除失败！" when
// the delete fails. A type that is gone already deletes nothing.
void remove(Database &db, qint64 id);

} // namespace ExpenseTypes
} // namespace lcjxc

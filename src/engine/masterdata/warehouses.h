#pragma once

#include "engine/db/textfields.h"
#include "engine/errors.h"

#include <QList>
#include <QString>

#include <optional>

namespace lcjxc {

class Database;

// One warehouse (`ckxx`).
struct Warehouse
{
    int id = 0;
    QString ckmc;
    QString jm;  // first ten pinyin initials of the name
    QString fzr; // person in charge
    QString lxdh;
    QString dz;
    QString bz;
    bool mrck = false; // the default warehouse
};

// What the warehouse dialog hands over, as typed. `id` 0 adds.
struct WarehouseInput
{
    int id = 0;
    QString ckmc;
    QString fzr;
    QString lxdh;
    QString dz;
    QString bz;
    bool mrck = false;
};

// The warehouse card's text fields and the columns they are saved to: the
// dialog's fields take no more, and a save refuses a longer value.
struct WarehouseFields
{
    TextField name, person, phone, address, remark;
};

// The four fields of the warehouse search; empty fields match everything.
struct WarehouseFilter
{
    QString name; // name or pinyin code
    QString fzr;
    QString lxdh;
    QString dz;
};

// A refused warehouse save: the system's message and the field to correct.
class WarehouseError : public EngineError
{
public:
    // TakenName: the name field, whose text the operator should replace.
    enum Field { None, Name, TakenName, Default };
    WarehouseError(QString message, Field field, QString detail = {})
        : EngineError(std::move(message), std::move(detail)), m_field(field)
    {
    }
    Field field() const { return m_field; }

private:
    Field m_field;
};

namespace Warehouses {

const WarehouseFields &fields();

QList<Warehouse> all(Database &db);
QList<Warehouse> search(Database &db, const WarehouseFilter &filter);
std::optional<Warehouse> find(Database &db, int id);
// The default warehouse, the one document windows preselect.
std::optional<Warehouse> defaultWarehouse(Database &db);
// Every warehouse name in table order (the warehouse drop-downs).
QStringList names(Database &db);

// Adds (input.id 0) or saves a warehouse and returns its id. Refusals, with
// nothing written: empty name "仓库名称不能为空！", a default while another
// warehouse is the default "默认仓库只能有一个！", a name another warehouse
// has "仓库名称不能重复！", a value longer than its field takes
// ("仓库名称不能超过200个字符！"); any failure "保存失败！". A rename rewrites the
// warehouse names of the line journal in the same transaction.
int save(Database &db, const WarehouseInput &input);
// Deletes a warehouse that holds no stock row ("该仓库中存有商品，不能删除！").
void remove(Database &db, int id);

} // namespace Warehouses
} // namespace lcjxc

#pragma once

#include "engine/db/money.h"
#include "engine/errors.h"

#include <QList>
#include <QString>

#include <optional>

namespace lcjxc {

class Database;

// One goods row (`spxx`).
struct GoodsRecord
{
    QString id;   // goods number (a bar code may serve)
    int lbid = 0; // category
    QString spmc;
    QString jm;   // pinyin initials of the name
    QString dw;   // unit name
    QString ggxh; // size or model (规格型号)
    QString ys;   // colour name
    Money jj;     // preset purchase price
    Money sj;     // preset sale price
    int zdkc = 0; // minimum stock
    bool tjsp = false;
    QString sccs; // manufacturer
    QString bz;
    Money kc;     // goods total over all warehouses
};

// What the goods dialog hands over for a save, as typed.
struct GoodsInput
{
    QString id;
    int lbid = 0;
    QString category; // the category field's text; must not be empty
    QString spmc;
    QString dw;
    QString ggxh;
    QString ys;
    Money jj;
    Money sj;
    QString zdkc;     // minimum stock as typed; empty means 0
    bool tjsp = false;
    QString sccs;
    QString bz;
};

// A refused goods save: the system's message and the field to correct.
class GoodsError : public EngineError
{
public:
    enum Field { None, Number, Category, Name, Unit, MinimumStock };
    GoodsError(QString message, Field field, QString detail = {})
        : EngineError(std::move(message), std::move(detail)), m_field(field)
    {
    }
    Field field() const { return m_field; }

private:
    Field m_field;
};

// A goods added while the goods dialog is open (`tempsp`).
struct JustAddedGoods
{
    QString id;
    QString spmc;
    QString czy;
};

namespace Goods {

// Lists for the goods grid, ordered by number.
QList<GoodsRecord> first(Database &db, int limit);
QList<GoodsRecord> all(Database &db);
QList<GoodsRecord> inCategory(Database &db, int lbid);
// Goods whose number, name or pinyin code contains `text`, without regard
// to case.
QList<GoodsRecord> search(Database &db, const QString &text);
std::optional<GoodsRecord> find(Database &db, const QString &id);

// Checks the input in the dialog's order (number, category, name, unit,
// minimum stock) and throws GoodsError for the first fault.
void validate(const GoodsInput &input);
// The minimum stock as a whole number; throws GoodsError
// "库存下限必须为整数！" for anything else.
int minimumStock(const QString &text);

// Adds a goods and lists it among the operator's just-added goods, in one
// transaction. Returns the stored number. A taken number is refused with
// "商品编号已经存在请重新输入！"; any other failure with "保存失败！".
QString add(Database &db, const GoodsInput &input, const QString &operatorName);
// Saves a goods (keyed by its number) and, when its name changed, the name
// and pinyin code copied into the line journal, in one transaction.
// Failure: "保存失败！", nothing written.
void modify(Database &db, const GoodsInput &input);
// Deletes a goods that no stock row, document line, staging row, lending,
// stocktaking count or reference list names; otherwise refuses with
// "该商品已经发生过业务，不能删除！".
void remove(Database &db, const QString &id);
bool hasBusiness(Database &db, const QString &id);

// The operator's just-added goods, in the order they were added.
QList<JustAddedGoods> justAdded(Database &db, const QString &operatorName);
// "删除当前商品" / "删除所有商品": delete just-added goods again with their
// list rows, in one transaction; failure "删除失败！".
void removeJustAdded(Database &db, const QString &id, const QString &operatorName);
void removeAllJustAdded(Database &db, const QString &operatorName);
// Empties the operator's just-added list (the goods stay).
void forgetJustAdded(Database &db, const QString &operatorName);

// Purchase receipts, purchase returns, sales, customer returns and closed
// years together: 0 in a database where no such document was ever saved.
int tradeDocumentCount(Database &db);

} // namespace Goods
} // namespace lcjxc

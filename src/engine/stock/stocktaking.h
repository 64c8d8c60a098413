#pragma once

#include "engine/db/money.h"
#include "engine/errors.h"

#include <QList>
#include <QSqlQuery>
#include <QString>

#include <functional>

namespace lcjxc {

class Database;
struct Session;

// A count refused before anything was written: the system's message and the
// field the window puts the focus in.
class CountInputError : public EngineError
{
public:
    enum Field { Warehouse, Goods, Quantity };
    CountInputError(QString message, Field field) : EngineError(std::move(message)), m_field(field) {}
    Field field() const { return m_field; }

private:
    Field m_field;
};

// The header figures of a stocktaking: the warehouse's stock rows, how many
// of them are counted and how many are not.
struct CountFigures
{
    int total = 0;
    int counted = 0;
    int uncounted() const { return total - counted; }
};

// One count with the difference to the book: `difference` = counted − stock
// (a gain above 0, a loss below), `value` = difference × stock cost.
struct CountDifference
{
    qint64 id = 0;      // kcpd.id
    QString goodsId;    // spid
    QString goodsName;  // spmc
    Quantity stock;     // kc.sl
    Quantity counted;   // pdsl
    Quantity difference; // cl
    Money value;        // ce
    Money cost;         // cbj
};

// Which goods the uncounted list shows.
struct UncountedFilter
{
    int warehouse = 0;  // 0: every warehouse
    QString text;       // matched in goods id, name, pinyin, unit, model, colour
    int category = 0;   // a category id; 0: every category
};

// Stocktaking counts `kcpd`: one counted quantity per goods and warehouse,
// entered by any operator and kept until deleted or cleared after a stock
// correction. Counting changes no stock. A count is only taken for a goods
// the warehouse has a stock row of.
namespace Stocktaking {

inline const QString NoWarehouse = QStringLiteral("仓库不能为空，请选择仓库！");
inline const QString NoGoods = QStringLiteral("请选择商品或商品不存在！");
inline const QString NotANumber = QStringLiteral("数量格式不正确！");
inline const QString SaveFailed = QStringLiteral("保存失败！");
inline const QString DeleteFailed = QStringLiteral("删除失败！");
inline const QString AccumulateQuestion = QStringLiteral("商品已经存在是否累加数量?");

// The counted quantity as typed: empty is 0; nothing when it is not a number.
std::optional<Quantity> parseCount(const QString &text);

// The counts of the warehouse whose goods have a stock row there, with the
// fields id, spid, spmc, sl, pdsl, ckmc, dw, ggxh, ys, sccs, bz, czy.
QSqlQuery counts(Database &db, int warehouse);
CountFigures figures(Database &db, int warehouse);

// The stock rows whose goods match `text` (id, name, pinyin, unit, model,
// colour) in the warehouse (0: every warehouse), with the fields id, spmc,
// dw, ggxh, ys, sl, ckmc, ck. A null text lists every stock row.
QSqlQuery stockRows(Database &db, int warehouse, const QString &text);

// The stock rows not counted in their own warehouse, with the fields id,
// spmc, dw, ggxh, ys, sl, sccs, bz, ckmc, ordered by name (descending), then
// warehouse.
QSqlQuery uncounted(Database &db, const UncountedFilter &filter);

// The counts of the warehouse with their differences, in the order they were
// entered; only those whose count differs from the stock when asked.
QList<CountDifference> differences(Database &db, int warehouse, bool onlyDiffering = false);

// Adds a count of `goodsId` in `warehouse`. A goods counted there already
// asks `accumulate` ("商品已经存在是否累加数量?"): true adds the count to
// it, false writes nothing. Throws CountInputError for a missing warehouse,
// a goods without a stock row there or a count that is not a number, and
// EngineError("保存失败！") when the write fails (also when another
// workstation counted the goods first meanwhile); nothing is written then.
// Returns whether a count was written.
bool add(Database &db, const Session &session, int warehouse, const QString &goodsId, const QString &countText,
         const std::function<bool()> &accumulate);

// Whether the operator may change or delete a count made by `counter`: the
// counter or "admin".
bool mayChange(const Session &session, const QString &counter);

// Sets the count of `goodsId` in `warehouse`. Refused with the rights'
// message unless the operator counted it or is "admin", with
// CountInputError for a count that is not a number; "保存失败！" when the
// write fails.
void change(Database &db, const Session &session, int warehouse, const QString &goodsId, const QString &countText);

// Deletes one count, refused as change() is; "删除失败！" when it fails.
void remove(Database &db, const Session &session, int warehouse, const QString &goodsId);

// Deletes every count of the warehouse; "admin" only.
void removeAll(Database &db, const Session &session, int warehouse);

} // namespace Stocktaking
} // namespace lcjxc

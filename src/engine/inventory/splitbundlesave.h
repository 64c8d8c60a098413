#pragma once

#include "engine/db/money.h"
#include "engine/db/textfields.h"
#include "engine/documents/documentkind.h"
#include "engine/errors.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace lcjxc {

class Database;
struct Session;

// The two documents of the split and bundle window. A split ("CF") takes a
// quantity of one goods out of a warehouse and brings its lines in; a bundle
// ("KB") takes its components out and brings a quantity of one goods in.
// The saves mirror each other: what one adds, the other takes away.
enum class SplitBundleKind { Split, Bundle };

// A split or bundle as its tab holds it when the operator saves: the fields
// as shown and the pending lines the tab lists.
struct SplitBundleDocument
{
    SplitBundleKind kind = SplitBundleKind::Split;
    QString number;        // the number shown; the lines are pending under it
    QList<qint64> lineIds; // the pending lines (cfsp.id / kbsp.id) the tab lists
    QString warehouseName; // as shown
    int warehouseId = 0;
    QDate date;            // the document date
    QString goodsId;       // the main goods as typed: the goods split, or the goods made
    Quantity quantity;     // the main goods' quantity
    QString handlerName;   // as shown
    qint64 handlerId = 0;
    QString remark;        // bz
};

// The field a refused document points the tab at.
enum class SplitBundleField { Goods, Warehouse, Handler, Quantity, Remark };

// A document refused before anything was written: the system's message, the
// box's title and the field to correct.
class SplitBundleInputError : public EngineError
{
public:
    SplitBundleInputError(QString message, SplitBundleField field, QString title = QStringLiteral("系统信息"))
        : EngineError(std::move(message)), m_field(field), m_title(std::move(title))
    {
    }
    SplitBundleField field() const { return m_field; }
    const QString &title() const { return m_title; }

private:
    SplitBundleField m_field;
    QString m_title;
};

// What the confirmation list shows: the main goods' quantity in the
// document's warehouse before, the change and after, and the same for
// every line, in the order the tab lists them.
struct SplitBundleReview
{
    struct Row
    {
        QString name;
        Quantity before;
        Quantity change;
        Quantity after;
    };
    QString warehouseName;
    Row goods;
    QList<Row> lines;
    // The main goods' cost in the warehouse times the quantity, and the
    // lines' amounts: when they differ, the save asks whether the difference
    // goes into the main goods' cost.
    Money total;
    Money linesTotal;
};

// The three questions of a save; the window shows the dialogs. A question
// left unset counts as Yes.
struct SplitBundleQuestions
{
    // The confirmation list; true goes on.
    std::function<bool(const SplitBundleReview &)> review;
    // Asked only when the total differs from the lines' amounts.
    std::function<bool(const SplitBundleReview &)> costDifference;
    // "单据保存后不能再修改，是否确认保存！"; true saves.
    std::function<bool()> confirm;
};

struct SplitBundleSaveResult
{
    enum Outcome {
        Saved,
        Declined, // a question was answered No: nothing written
    };
    Outcome outcome = Declined;
    QString number; // the number the document was saved under
};

// The texts of the two kinds: the checks, the confirmation list and the
// cost question.
struct SplitBundleTexts
{
    DocumentKind lineKind;  // SplitLines / BundleComponents
    QString noGoods;        // "被拆分商品编号不能为空！"
    QString zeroQuantity;   // "被拆分的数量不能为零！"
    QString unknownGoods;   // "输入的被拆分商品编号不正确,请核对!" (box "系统提示")
    QString costQuestion;   // "拆分成的商品总额与被拆分的商品总额不相等,…"
    QString printNoGoods;   // the print's own texts: "被拆商品编号不能为空！"
    QString printZeroQuantity;
    QString logText;        // "增加拆分单"
    // The confirmation list.
    QString caption;        // "拆分确认"
    QString heading;        // "请确认您的拆分信息:"
    QString warehouseCaption;
    QString goodsCaption;
    QString beforeCaption;
    QString changeCaption;
    QString afterCaption;
    QString listCaption;
    QStringList listColumns;
};

// The saves of splits and bundles: the checks in the system's order, the
// confirmation list, the cost-difference question and the confirmation,
// then one transaction that writes the header, moves the main goods' stock
// row and every line's stock row with their new costs, moves the main
// goods' total, logs the save and brings the month's stock statistics up to
// date. The pending lines become the saved lines; their goods totals, which
// moved when they were picked, stay.
namespace SplitBundleSave {

inline const QString NoWarehouse = QStringLiteral("仓库名称不能为空！");
inline const QString NoHandler = QStringLiteral("经办人名称不能为空！");
inline const QString NoLines = QStringLiteral("单据中没有业务发生不能保存！");
inline const QString Confirmation = QStringLiteral("单据保存后不能再修改，是否确认保存！");
inline const QString UnknownGoodsTitle = QStringLiteral("系统提示");

const SplitBundleTexts &texts(SplitBundleKind kind);

// The remark and the column it is saved to: the field takes no more and
// the save refuses a longer value.
TextField remarkField(SplitBundleKind kind);

// The print's checks (main goods, warehouse, handler, quantity), with the
// print's own texts. Throws SplitBundleInputError.
void checkForPrint(const SplitBundleDocument &doc);

// The six checks of the save, in order. Throws SplitBundleInputError.
void check(Database &db, const SplitBundleDocument &doc);

// The confirmation list as the database holds the document now: the main
// goods by its trimmed id and its stock row in the warehouse, the listed
// lines with theirs (0 without a row). Throws EngineError("保存失败！") when
// a listed line is no longer pending under the shown number.
SplitBundleReview review(Database &db, const Session &session, const SplitBundleDocument &doc);

// The main goods' new stock row from the row before (quantity and cost; no
// row: nothing) and the lines' amounts. Split: sl − q at (|sl × cbj| − T) ÷
// (|sl| − q), a new row −q at T ÷ q. Bundle: sl + q at (|sl × cbj| + T) ÷
// (q + |sl|), a new row q at T ÷ q. A divisor of 0 gives cost 0. Goods
// that meet no stock to average with (bundled into zero or negative stock,
// split beyond the stock) take T ÷ q, as a new row does.
struct StockFigures
{
    Quantity quantity;
    Money cost;
};
StockFigures mainRowAfter(SplitBundleKind kind, const std::optional<StockFigures> &before, Quantity quantity,
                          Money linesTotal);
// A line's new stock row. Split: sl + ql at (|zl| + |sl × cbj|) ÷ (|ql| +
// |sl|), a new row ql at the line's price. Bundle: sl − ql at (|sl × cbj| −
// |zl|) ÷ (|sl| − |ql|), a new row −ql at the line's price. Goods that meet
// no stock to average with (StockRows::receiptCost, takenBeyondStock) take
// the line's own unit cost |zl| ÷ |ql|.
StockFigures lineRowAfter(SplitBundleKind kind, const std::optional<StockFigures> &before, Quantity quantity,
                          Money price, Money amount);

// Checks, asks and saves. Throws SplitBundleInputError for a refused input,
// MoneyOverflow when an amount does not fit, the numbering's error when the
// day's sequence is used up, and EngineError("保存失败！") when a listed
// line is no longer pending under the shown number or the transaction
// failed. Nothing of it remains then.
SplitBundleSaveResult save(Database &db, const Session &session, const SplitBundleDocument &doc,
                           const SplitBundleQuestions &questions);

// The transaction alone, for a checked and confirmed document. The number
// is taken again from the document's date inside the transaction; when it
// differs from the shown one the listed lines move to it. A transaction
// the database broke off for a deadlock or a conflict runs again from its
// start, up to three times. Returns the number saved under.
QString write(Database &db, const Session &session, const SplitBundleDocument &doc);

} // namespace SplitBundleSave
} // namespace lcjxc

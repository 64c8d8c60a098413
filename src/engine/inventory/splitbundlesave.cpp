/*
 * Saves a split or a bundle. check() validates the inputs and review() reads the main goods' stock
 * and the listed pending lines for the confirmation dialogs. save() runs both, asks the questions,
 * then calls write(), which runs writeOnce() through DocumentSave::run. writeOnce() takes the
 * number and the lines, locks their stock rows, inserts the header, resets the main goods' row
 * with mainRowAfter(), moves the main goods' total, resets each line's row with lineRowAfter(),
 * then logs and records the month's stock change. A split lowers the main goods and raises the
 * lines' goods; a bundle does the reverse.
 */
#include "splitbundlesave.h"

#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/documents/documentsave.h"
#include "engine/documents/journals.h"
#include "engine/documents/numbering.h"
#include "engine/documents/operationlog.h"
#include "engine/documents/rowlocks.h"
#include "engine/session/session.h"
#include "engine/stock/goodstotals.h"
#include "engine/stock/stockrows.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace lcjxc::SplitBundleSave {

namespace {

bool isSplit(SplitBundleKind kind) { return kind == SplitBundleKind::Split; }

const DocumentKindInfo &linesOf(SplitBundleKind kind) { return DocumentKinds::info(texts(kind).lineKind); }

// The header table and its date column: cfd.cfrq, kbd.kbrq.
QString headerTable(SplitBundleKind kind) { return QLatin1String(linesOf(kind).headerTable); }
QString dateColumn(SplitBundleKind kind) { return isSplit(kind) ? QStringLiteral("cfrq") : QStringLiteral("kbrq"); }

std::optional<StockFigures> figuresOf(const std::optional<StockRow> &row)
{
    if (!row)
        return std::nullopt;
    return StockFigures{row->quantity, row->cost};
}

// The main goods as the save reads it: its name and its stock row in the
// warehouse.
struct MainGoods
{
    QString name;
    std::optional<StockRow> row;
};

std::optional<MainGoods> mainGoods(Database &db, const QString &goodsId, int warehouse)
{
    const QVariant name = db.scalar(QStringLiteral("SELECT spmc FROM spxx WHERE id = ?"), {goodsId});
    if (!name.isValid())
        return std::nullopt;
    return MainGoods{name.toString(), StockRows(db).find(goodsId, warehouse)};
}

// Duplicate ids count once, matching the rows an IN list returns, so review() can compare this
// count with its result.
int distinctCount(const QList<qint64> &ids) { return int(QSet<qint64>(ids.begin(), ids.end()).size()); }

// One run of the save's transaction. Returns the number saved under.
QString writeOnce(Database &db, const Session &session, const SplitBundleDocument &doc)
{
    const SplitBundleTexts &t = texts(doc.kind);
    const bool split = isSplit(doc.kind);
    const QString goodsId = doc.goodsId.trimmed();
    const int warehouse = doc.warehouseId;
    Transaction tx(db);

    // The number and the lines, their goods rows locked; then the stock rows
    // of the main goods and the lines, in ascending goods id.
    const DocumentSave::TakenNumber taken =
        DocumentSave::takeNumber(db, t.lineKind, session, doc.number, doc.date, doc.lineIds);
    // takeNumber may hand back a different number than the one shown; the header, the log and the
    // return value all use this one.
    const QString &number = taken.number;
    QList<LineWithGoods> lines = taken.lines;
    // The main goods joins the lines' goods for locking. linesTotal is the summed line amount, the
    // value split off or bundled in.
    QStringList goodsIds{goodsId};
    Money linesTotal;
    for (const LineWithGoods &l : std::as_const(lines)) {
        goodsIds << l.line.goodsId;
        linesTotal += l.line.amount;
    }
    // Locks the stock rows of all these goods in the warehouse. A goods with no row has no entry
    // in the map.
    QMap<RowLocks::StockKey, StockRow> rows = RowLocks::stock(db, goodsIds, {warehouse});
    // The lines in the order the tab lists them: a goods on two lines takes
    // the second from the row as the first left it.
    std::sort(lines.begin(), lines.end(), [](const LineWithGoods &a, const LineWithGoods &b) {
        return a.line.id < b.line.id;
    });
    // The main goods is checked again under the transaction; if it was deleted since check(),
    // DbError aborts the whole save.
    if (!db.scalar(QStringLiteral("SELECT 1 FROM spxx WHERE id = ?"), {goodsId}).isValid())
        throw DbError(QStringLiteral("the main goods no longer exists"), goodsId);

    // rowOf() reads the map that setRow() updates, so a goods on two lines sees its row as the
    // first line left it.
    const auto rowOf = [&](const QString &goods) -> std::optional<StockRow> {
        const auto it = rows.constFind({goods, warehouse});
        return it == rows.constEnd() ? std::nullopt : std::optional<StockRow>(*it);
    };
    const std::optional<StockRow> mainBefore = rowOf(goodsId);
    // The header's cbj is the main goods' cost before the save, or zero Money when it has no stock
    // row. The date is written as "yyyy-MM-dd" text.
    db.exec(QStringLiteral("INSERT INTO %1 (id, ck, %2, cbj, sl, jbr, bz, czy, spid) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(headerTable(doc.kind), dateColumn(doc.kind)),
            {number, warehouse, doc.date.toString(QStringLiteral("yyyy-MM-dd")),
             mainBefore ? mainBefore->cost : Money(), doc.quantity, doc.handlerId, doc.remark, session.czyName,
             goodsId});

    StockRows stock(db);
    WarehouseStock change;
    // Each write goes through StockRows::set, adds its quantity and value change to `change`, and
    // updates the map for later reads.
    const auto setRow = [&](const QString &goods, const StockFigures &figures) {
        const std::optional<StockRow> before = rowOf(goods);
        const StockRow after = stock.set(goods, warehouse, figures.quantity, figures.cost);
        change += WarehouseStock::change(before, after);
        rows.insert({goods, warehouse}, after);
    };
    setRow(goodsId, mainRowAfter(doc.kind, figuresOf(mainBefore), doc.quantity, linesTotal));
    // Only the main goods' total is moved here: down by the quantity for a split, up for a bundle.
    GoodsTotals::move(db, goodsId, split ? -doc.quantity : doc.quantity);
    for (const LineWithGoods &l : std::as_const(lines)) {
        setRow(l.line.goodsId,
               lineRowAfter(doc.kind, figuresOf(rowOf(l.line.goodsId)), l.line.quantity, l.line.price, l.line.amount));
    }

    // The log text is the kind's log word, the number and the count of lines.
    OperationLog::write(db, session.czyName, QStringLiteral("%1%2,共%3种商品").arg(t.logText, number).arg(lines.size()));
    // The month is taken from the document's date, and the warehouse's row receives the summed
    // change of every row written above.
    MonthlyStock(db).record(doc.date, warehouse, change);
    tx.commit();
    return number;
}

} // namespace

// Both sets are built on the first call and live for the whole program, so callers may keep the
// reference. Entries are positional, so their order must follow SplitBundleTexts' member order.
const SplitBundleTexts &texts(SplitBundleKind kind)
{
    static const SplitBundleTexts split{
        DocumentKind::SplitLines,
        QStringLiteral("被拆分商品编号不能为空！"),
        QStringLiteral("被拆分的数量不能为零！"),
        QStringLiteral("输入的被拆分商品编号不正确,请核对!"),
        QStringLiteral("拆分成的商品总额与被拆分的商品总额不相等,\r差额将平均在被拆分商品的成本价上!\r是否确认保存！"),
        QStringLiteral("被拆商品编号不能为空！"),
        QStringLiteral("被拆分数量不能为零！"),
        QStringLiteral("增加拆分单"),
        QStringLiteral("拆分确认"),
        QStringLiteral("请确认您的拆分信息:"),
        QStringLiteral("被拆分仓库:"),
        QStringLiteral("被拆分的商品:"),
        QStringLiteral("拆分前数量:"),
        QStringLiteral("拆分减少数量:"),
        QStringLiteral("拆分后数量:"),
        QStringLiteral("拆分成的商品信息:"),
        {QStringLiteral("拆分成的商品名称"), QStringLiteral("拆分前数量"), QStringLiteral("拆分增加数量"),
         QStringLiteral("拆分后数量")},
    };
    static const SplitBundleTexts bundle{
        DocumentKind::BundleComponents,
        QStringLiteral("捆绑成的商品编号不能为空！"),
        QStringLiteral("捆绑成的数量不能为零！"),
        QStringLiteral("输入的捆绑成的商品编号不正确,请核对!"),
        QStringLiteral("捆绑成的商品总额与被捆绑的商品总额不相等,\r差额将平均在捆绑成商品的成本价上!\r是否确认保存！"),
        QStringLiteral("捆绑成的商品编号不能为空！"),
        QStringLiteral("捆绑成商品数量不能为零！"),
        QStringLiteral("增加捆绑单"),
        QStringLiteral("捆绑确认"),
        QStringLiteral("请确认您的捆绑信息:"),
        QStringLiteral("被捆绑仓库:"),
        QStringLiteral("捆绑成的商品:"),
        QStringLiteral("捆绑前数量:"),
        QStringLiteral("捆绑增加数量:"),
        QStringLiteral("捆绑后数量:"),
        QStringLiteral("被捆绑的商品信息:"),
        {QStringLiteral("被捆绑的商品名称"), QStringLiteral("被捆绑前数量"), QStringLiteral("捆绑减少数量"),
         QStringLiteral("被捆绑后数量")},
    };
    return isSplit(kind) ? split : bundle;
}

TextField remarkField(SplitBundleKind kind)
{
    // The remark is labelled "备注" and bound to the bz column of the kind's header table.
    return {QStringLiteral("备注"), {headerTable(kind) + QStringLiteral(".bz")}};
}

// No database access; the checks run in the order goods, warehouse, handler, quantity, and only
// the first failure is thrown.
void checkForPrint(const SplitBundleDocument &doc)
{
    const SplitBundleTexts &t = texts(doc.kind);
    if (doc.goodsId.trimmed().isEmpty())
        throw SplitBundleInputError(t.printNoGoods, SplitBundleField::Goods);
    if (doc.warehouseName.trimmed().isEmpty())
        throw SplitBundleInputError(NoWarehouse, SplitBundleField::Warehouse);
    if (doc.handlerName.trimmed().isEmpty())
        throw SplitBundleInputError(NoHandler, SplitBundleField::Handler);
    if (doc.quantity.isZero())
        throw SplitBundleInputError(t.printZeroQuantity, SplitBundleField::Quantity);
}

void check(Database &db, const SplitBundleDocument &doc)
{
    const SplitBundleTexts &t = texts(doc.kind);
    const QString goodsId = doc.goodsId.trimmed();
    if (goodsId.isEmpty())
        throw SplitBundleInputError(t.noGoods, SplitBundleField::Goods);
    if (doc.warehouseName.trimmed().isEmpty())
        throw SplitBundleInputError(NoWarehouse, SplitBundleField::Warehouse);
    if (doc.handlerName.trimmed().isEmpty())
        throw SplitBundleInputError(NoHandler, SplitBundleField::Handler);
    if (doc.quantity.isZero())
        throw SplitBundleInputError(t.zeroQuantity, SplitBundleField::Quantity);
    // Only the unknown-goods error carries its own dialog title.
    if (!db.scalar(QStringLiteral("SELECT 1 FROM spxx WHERE id = ?"), {goodsId}).isValid())
        throw SplitBundleInputError(t.unknownGoods, SplitBundleField::Goods, UnknownGoodsTitle);
    // An empty line list is reported against the goods field.
    if (doc.lineIds.isEmpty())
        throw SplitBundleInputError(NoLines, SplitBundleField::Goods);
    const TextField remark = remarkField(doc.kind);
    if (remark.tooLong(doc.remark))
        throw SplitBundleInputError(remark.tooLongMessage(), SplitBundleField::Remark);
}

SplitBundleReview review(Database &db, const Session &session, const SplitBundleDocument &doc)
{
    const bool split = isSplit(doc.kind);
    const QString goodsId = doc.goodsId.trimmed();
    // Read outside any transaction; a goods deleted since check() fails here with SaveFailed.
    const std::optional<MainGoods> goods = mainGoods(db, goodsId, doc.warehouseId);
    if (!goods)
        throw EngineError(DocumentSave::SaveFailed, QStringLiteral("the main goods no longer exists: %1").arg(goodsId));

    SplitBundleReview r;
    r.warehouseName = doc.warehouseName;
    // No stock row counts as 0 before. For example, a stock of 10 moved by 3 gives 7 for a split
    // and 13 for a bundle.
    const Quantity stockBefore = goods->row ? goods->row->quantity : Quantity();
    r.goods = {goods->name, stockBefore, doc.quantity, split ? stockBefore - doc.quantity : stockBefore + doc.quantity};
    // Without a stock row the cost is zero, so the total is 0, and any lines with amounts then
    // raise the cost-difference question in save().
    r.total = (goods->row ? goods->row->cost : Money()) * doc.quantity;

    const DocumentKindInfo &k = linesOf(doc.kind);
    const int listed = distinctCount(doc.lineIds);
    // The parameter order follows the "?" order in the SQL: the warehouse in the JOIN, then the
    // number, the operator, then each id.
    QVariantList params{doc.warehouseId, doc.number.trimmed(), session.czyName};
    for (qint64 id : doc.lineIds)
        params << id;
    // The LEFT JOIN shows a line's goods without a stock row as having 0 before.
    QSqlQuery q = db.exec(QStringLiteral("SELECT s.spmc, l.sl, l.zje, COALESCE(k.sl, 0) FROM %1 l "
                                         "JOIN spxx s ON s.id = l.spid LEFT JOIN kc k ON k.spid = l.spid AND k.ck = ? "
                                         "WHERE l.%2 = ? AND l.czy = ? AND l.id IN (%3) AND %4 ORDER BY l.id")
                              .arg(QLatin1String(k.lineTable), QLatin1String(k.numberColumn),
                                   Database::marks(doc.lineIds.size()), DocumentKinds::openLineCondition(texts(doc.kind).lineKind)),
                          params);
    while (q.next()) {
        const Quantity before = Money::fromVariant(q.value(3));
        const Quantity quantity = Money::fromVariant(q.value(1));
        // A split raises the line's goods; a bundle lowers them.
        r.lines << SplitBundleReview::Row{q.value(0).toString(), before, quantity,
                                          split ? before + quantity : before - quantity};
        r.linesTotal += Money::fromVariant(q.value(2));
    }
    // A listed line moved, saved or no longer pending drops out of the result, and the shortfall
    // fails the save before any question is asked.
    if (r.lines.size() != listed)
        throw EngineError(DocumentSave::SaveFailed, QStringLiteral("lines no longer pending under %1").arg(doc.number.trimmed()));
    return r;
}

StockFigures mainRowAfter(SplitBundleKind kind, const std::optional<StockFigures> &before, Quantity quantity,
                          Money linesTotal)
{
    const bool split = isSplit(kind);
    // With no row, the new row holds -quantity for a split or +quantity for a bundle, at
    // linesTotal / quantity. check() keeps the quantity nonzero, so a bundle of 4 with linesTotal
    // 20 gives {4, 5}.
    if (!before)
        return {split ? -quantity : quantity, linesTotal / quantity};
    // Goods that meet no stock to average with take their own unit cost.
    const bool noStock = split ? StockRows::takenBeyondStock(before->quantity, quantity)
                               : !StockRows::hasStockToAverage(before->quantity);
    if (noStock)
        return {split ? before->quantity - quantity : before->quantity + quantity, linesTotal / quantity};
    // abs() keeps the averaging on magnitudes when the existing row is negative.
    const Money value = (before->quantity * before->cost).abs();
    const Quantity divisor = split ? before->quantity.abs() - quantity : quantity + before->quantity.abs();
    // A zero divisor gives a zero cost. Example split: before {10, 5}, quantity 4, linesTotal 18
    // gives value 50, divisor 6 and cost (50 − 18) / 6. Example bundle: before {2, 5}, quantity 3,
    // linesTotal 24 gives (10 + 24) / 5 = 6.8.
    const Money cost = divisor.isZero() ? Money() : (split ? value - linesTotal : value + linesTotal) / divisor;
    return {split ? before->quantity - quantity : before->quantity + quantity, cost};
}

StockFigures lineRowAfter(SplitBundleKind kind, const std::optional<StockFigures> &before, Quantity quantity,
                          Money price, Money amount)
{
    if (isSplit(kind)) {
        // For a split, a line's goods without a row starts at the line's quantity and price;
        // otherwise StockRows::receiptCost averages the line's amount in.
        if (!before)
            return {quantity, price};
        return {before->quantity + quantity, StockRows::receiptCost(before->quantity, before->cost, quantity, amount)};
    }
    if (!before)
        return {-quantity, price};
    if (StockRows::takenBeyondStock(before->quantity, quantity))
        return {before->quantity - quantity, StockRows::unitCost(quantity, amount)};
    // For a bundle the remaining value is spread over the remaining quantity. Example: before {10,
    // 3}, quantity 4, amount 12 gives (30 − 12) / 6 = 3.
    const Quantity divisor = before->quantity.abs() - quantity.abs();
    const Money cost = divisor.isZero() ? Money() : ((before->quantity * before->cost).abs() - amount.abs()) / divisor;
    return {before->quantity - quantity, cost};
}

SplitBundleSaveResult save(Database &db, const Session &session, const SplitBundleDocument &doc,
                           const SplitBundleQuestions &questions)
{
    SplitBundleSaveResult result;
    SplitBundleReview r;
    {
        // Statement reuse covers only check() and review(), not the questions or the write.
        Database::StatementReuse reuse(db);
        check(db, doc);
        r = review(db, session, doc);
    }
    // Each question is optional: a null function counts as agreement, and any refusal returns
    // before anything is written.
    if (questions.review && !questions.review(r))
        return result;
    // The cost-difference question is asked only when the main goods' value and the lines' total
    // differ.
    if (r.total != r.linesTotal && questions.costDifference && !questions.costDifference(r))
        return result;
    if (questions.confirm && !questions.confirm())
        return result;
    // Only a completed write sets Saved; the early returns leave result as it was constructed.
    result.number = write(db, session, doc);
    result.outcome = SplitBundleSaveResult::Saved;
    return result;
}

QString write(Database &db, const Session &session, const SplitBundleDocument &doc)
{
    QString number;
    try {
        // writeOnce() holds one run of the transaction under DocumentSave::run. A LinesTakenError
        // escaping it becomes the SaveFailed EngineError carrying its detail.
        DocumentSave::run(db, [&] { number = writeOnce(db, session, doc); });
    } catch (const LinesTakenError &e) {
        // A listed line gone or moved: the tab reloads what is still its own.
        throw EngineError(DocumentSave::SaveFailed, e.detail());
    }
    return number;
}

} // namespace lcjxc::SplitBundleSave

#include "receiptsave.h"

#include "engine/accounts/partnerbalances.h"
#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/documents/documentsave.h"
#include "engine/documents/journals.h"
#include "engine/documents/numbering.h"
#include "engine/documents/operationlog.h"
#include "engine/documents/pendinglines.h"
#include "engine/documents/rowlocks.h"
#include "engine/documents/suppliergoods.h"
#include "engine/session/session.h"
#include "engine/stock/stockrows.h"
#include "engine/text/pinyin.h"

#include <QMap>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace lcjxc::ReceiptSave {

namespace {

// One saved line with the goods texts the journals copy.
struct Line
{
    qint64 id = 0;
    QString goodsId;
    Money price;
    Quantity quantity;
    Money amount;
    QString name;
    QString unit;
    QString model;
    QString colour;
    Money purchasePrice; // spxx.jj before the receipt
    Quantity stock;      // the goods' stock over every warehouse before the receipt
};

// What the receipt does to one goods' purchase prices.
struct GoodsPrices
{
    Money oldPrice;      // jj before the receipt
    Quantity stock;      // S: the goods' stock rows over existing warehouses
    Quantity quantity;   // Q: Σq of its lines
    Money value;         // A: Σ|q × dj| of its lines
    Money lastPrice;     // dj of its last line
};

QList<Line> linesOf(const QList<LineWithGoods> &locked)
{
    QList<Line> lines;
    lines.reserve(locked.size());
    for (const LineWithGoods &l : locked)
        lines << Line{l.line.id, l.line.goodsId, l.line.price, l.line.quantity, l.line.amount, l.goodsName, l.unit,
                      l.model, l.colour, l.purchasePrice, l.stockEverywhere};
    return lines;
}

// The purchase prices of every goods of the receipt, in ascending goods id,
// figured from the goods and their stock as read under their lock, before
// any of its lines is received. `lines` in the order they were stored.
QMap<QString, GoodsPrices> pricesOf(const QList<Line> &lines)
{
    QMap<QString, GoodsPrices> prices;
    for (const Line &l : lines) {
        auto it = prices.find(l.goodsId);
        if (it == prices.end())
            it = prices.insert(l.goodsId, GoodsPrices{l.purchasePrice, l.stock, {}, {}, {}});
        it->quantity += l.quantity;
        it->value += (l.quantity * l.price).abs();
        it->lastPrice = l.price;
    }
    return prices;
}

// The new reference purchase price: the last price, or the moving average
// (jj × S + A) ÷ |S + Q| (0 when S + Q is 0). A receipt into zero or
// negative stock has no stock to average with and takes its own unit price
// A ÷ |Q| (0 when Q is 0): averaging with the goods owed would carry the
// price further from what was paid with every receipt.
Money newPurchasePrice(const GoodsPrices &p, bool lastPriceMode)
{
    if (lastPriceMode)
        return p.lastPrice;
    if (!StockRows::hasStockToAverage(p.stock))
        return StockRows::unitCost(p.quantity, p.value);
    const Quantity divisor = (p.stock + p.quantity).abs();
    if (divisor.isZero())
        return {};
    return (p.oldPrice * p.stock.abs() + p.value) / divisor;
}

// One run of the save's transaction. Returns the number saved under.
QString writeOnce(Database &db, const Session &session, const PurchaseReceipt &receipt, qint64 supplierId,
                  Money payable, Money discount)
{
    const QString day = receipt.date.toString(QStringLiteral("yyyy-MM-dd"));
    Transaction tx(db);
    // The staff counter comes first: on PostgreSQL it is the first row of
    // the save's lock order; on SQLite the transaction holds the write lock
    // from its start.
    DocumentSave::countHandler(db, StaffCounter::Purchases, receipt.handlerId);

    // The number and the lines, the goods rows locked, each with its goods' stock
    // over every warehouse; then the stock rows,
    // in ascending goods id. The lines of one goods stay in their order.
    const DocumentSave::TakenNumber taken = DocumentSave::takeNumber(
        db, DocumentKind::PurchaseReceipt, session, receipt.number, receipt.date, receipt.lineIds, {receipt.warehouseId},
        true);
    const QString &number = taken.number;
    const QList<Line> byGoods = linesOf(taken.lines);
    QMap<RowLocks::StockKey, StockRow> stockRows = taken.stock;
    QList<Line> lines = byGoods;
    std::sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) { return a.id < b.id; });

    // The journals keep the names as the tables hold them.
    const DocumentSave::Names names =
        DocumentSave::names(db, DocumentKind::PurchaseReceipt, supplierId, receipt.handlerId, receipt.warehouseId);
    const bool lastPriceMode = db.scalar(QStringLiteral("SELECT cgdj FROM xtcs")).toInt() != 0;

    db.exec(QStringLiteral("INSERT INTO jhd (id, ghs, ck, jhrq, yfje, sfje, jbr, bz, czy, bid, yhje) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {number, supplierId, receipt.warehouseId, day, payable, receipt.paid, receipt.handlerId, receipt.remark,
             session.czyName, receipt.supplierNumberShown ? receipt.supplierNumber.trimmed() : QString(), discount});
    PartnerBalances::purchaseReceipt(db, supplierId, payable, receipt.paid);
    // Its goods join the goods the supplier delivered.
    SupplierGoods::record(db, DocumentKind::PurchaseReceipt, number);

    const QMap<QString, GoodsPrices> prices = pricesOf(lines);
    for (auto it = prices.cbegin(); it != prices.cend(); ++it) {
        db.exec(QStringLiteral("UPDATE spxx SET jj = ?, scjj = ? WHERE id = ?"),
                {newPurchasePrice(*it, lastPriceMode), it->lastPrice, it.key()});
    }

    StockRows stock(db);
    WarehouseStock change;
    for (const Line &l : byGoods) {
        const RowLocks::StockKey key{l.goodsId, receipt.warehouseId};
        const auto found = stockRows.constFind(key);
        const std::optional<StockRow> before =
            found == stockRows.constEnd() ? std::nullopt : std::optional<StockRow>(*found);
        const StockRow after = stock.receive(before, l.goodsId, receipt.warehouseId, l.quantity, l.price, l.amount);
        change += WarehouseStock::change(before, after);
        stockRows.insert(key, after);
    }

    LineJournal lineJournal(db);
    MovementJournal movements(db);
    Quantity quantity;
    for (const Line &l : lines) {
        LineJournalEntry e;
        e.kind = JournalKind::Purchase;
        e.number = number;
        e.date = receipt.date;
        e.goodsId = l.goodsId;
        e.goodsName = l.name;
        e.pinyin = Getpy(l.name);
        e.unit = l.unit;
        e.model = l.model;
        e.colour = l.colour;
        e.price = l.price;
        e.quantity = l.quantity;
        e.amount = l.amount;
        e.handlerName = names.handler;
        e.operatorName = session.czyName;
        e.warehouseName = names.warehouse;
        e.partnerName = names.partner;
        lineJournal.append(e);
        movements.append(l.goodsId, l.name, JournalKind::Purchase, l.quantity, session.czyName, receipt.date);
        quantity += l.quantity;
    }

    OperationLog::write(db, session.czyName, QStringLiteral("增加进货单%1,共%2种商品").arg(number).arg(lines.size()));
    BusinessFigures figures;
    figures.purchasedQuantity = quantity;
    figures.purchasedAmount = payable;
    MonthlyStock(db).record(receipt.date, receipt.warehouseId, change, figures);
    DailySummary(db).record(receipt.date, session.czyName, figures);

    if (!receipt.paid.isZero()) {
        CashJournal::Entry cash;
        cash.date = day;
        cash.docId = number;
        cash.kind = CashJournal::Kind::PurchaseReceipt;
        cash.amount = -receipt.paid;
        cash.handler = names.handler;
        cash.partner = names.partner;
        cash.warehouse = names.warehouse;
        cash.account = receipt.account;
        cash.remark = receipt.remark;
        CashJournal::record(db, cash);
    }
    tx.commit();
    return number;
}

} // namespace

qint64 checkHeader(Database &db, const PurchaseReceipt &receipt)
{
    const QString supplier = receipt.supplierName.trimmed();
    if (supplier.isEmpty())
        throw DocumentInputError(NoSupplier, DocumentField::Partner);
    if (receipt.warehouseName.trimmed().isEmpty())
        throw DocumentInputError(NoWarehouse, DocumentField::Warehouse);
    if (receipt.handlerName.trimmed().isEmpty())
        throw DocumentInputError(NoHandler, DocumentField::Handler);
    const QVariant id = db.scalar(QStringLiteral("SELECT id FROM ghsxx WHERE ghsmc = ?"), {supplier});
    if (!id.isValid() || id.isNull())
        throw DocumentInputError(UnknownSupplier, DocumentField::Partner);
    return id.toLongLong();
}

qint64 check(Database &db, const PurchaseReceipt &receipt)
{
    const qint64 supplierId = checkHeader(db, receipt);
    if (receipt.lineIds.isEmpty())
        throw DocumentInputError(NoLines, DocumentField::Partner);
    if (receipt.paid.isNegative() && !receipt.payable.isNegative())
        throw DocumentInputError(NegativePaid, DocumentField::Paid);
    for (const auto &[field, value] : {std::pair{fields().supplierNumber, receipt.supplierNumberShown ? receipt.supplierNumber.trimmed() : QString()},
                                       std::pair{fields().remark, receipt.remark}}) {
        if (field.tooLong(value))
            throw DocumentInputError(field.tooLongMessage(), DocumentField::Partner);
    }
    return supplierId;
}

const Fields &fields()
{
    static const Fields f{{QStringLiteral("原始单号"), {QStringLiteral("jhd.bid")}},
                          {QStringLiteral("备注"), {QStringLiteral("jhd.bz"), QStringLiteral("xjyh.bz")}}};
    return f;
}

QString differenceText(Money difference) { return difference.toPlain(); }

SaveResult save(Database &db, const Session &session, const PurchaseReceipt &receipt, const SaveQuestions &questions)
{
    qint64 supplierId = 0;
    {
        Database::StatementReuse reuse(db);
        supplierId = check(db, receipt);
    }
    SaveResult result = DocumentSave::ask(questions, receipt.payable, receipt.paid);
    result.partnerId = supplierId;
    if (result.outcome != SaveResult::Saved)
        return result;
    result.number = write(db, session, receipt, supplierId, result.payable, result.discount);
    return result;
}

QString write(Database &db, const Session &session, const PurchaseReceipt &receipt, qint64 supplierId,
              Money payable, Money discount)
{
    QString number;
    DocumentSave::run(db, [&] { number = writeOnce(db, session, receipt, supplierId, payable, discount); });
    return number;
}

} // namespace lcjxc::ReceiptSave

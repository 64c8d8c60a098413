#include "receiptsave.h"

#include "engine/accounts/partnerbalances.h"
#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/purchase/receiptlines.h"
#include "engine/documents/numbering.h"
#include "engine/documents/operationlog.h"
#include "engine/text/pinyin.h"
#include "engine/session/session.h"
#include "engine/documents/journals.h"
#include "engine/stock/stockrows.h"

#include <QHash>
#include <QStringList>

#include <optional>

namespace lcjxc::ReceiptSave {

namespace {

const QString SaveFailed = QStringLiteral("保存失败！");

// One saved line with the goods texts the journal copies.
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

QString placeholders(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(u',');
}

QList<Line> readLines(Database &db, const QString &operatorName, const QString &number, const QList<qint64> &ids)
{
    QVariantList params{number, operatorName};
    for (qint64 id : ids)
        params << id;
    QSqlQuery q = db.exec(QStringLiteral("SELECT l.id, l.spid, l.dj, l.sl, l.zje, s.spmc, s.dw, s.ggxh, s.ys, s.jj "
                                         "FROM jhsp l JOIN spxx s ON s.id = l.spid "
                                         "WHERE l.jhid = ? AND l.czy = ? AND l.id IN (%1) ORDER BY l.id")
                              .arg(placeholders(ids.size())),
                          params);
    QList<Line> lines;
    while (q.next()) {
        Line l;
        l.id = q.value(0).toLongLong();
        l.goodsId = q.value(1).toString();
        l.price = Money::fromVariant(q.value(2));
        l.quantity = Money::fromVariant(q.value(3));
        l.amount = Money::fromVariant(q.value(4));
        l.name = q.value(5).toString();
        l.unit = q.value(6).toString();
        l.model = q.value(7).toString();
        l.colour = q.value(8).toString();
        l.purchasePrice = Money::fromVariant(q.value(9));
        lines << l;
    }
    return lines;
}

// The purchase prices of every goods of the receipt, figured from the stock
// before any of its lines is received.
QList<std::pair<QString, GoodsPrices>> pricesOf(Database &db, const QList<Line> &lines)
{
    QList<std::pair<QString, GoodsPrices>> goods;
    QHash<QString, qsizetype> index;
    for (const Line &l : lines) {
        auto it = index.constFind(l.goodsId);
        if (it == index.constEnd()) {
            it = index.insert(l.goodsId, goods.size());
            goods.append({l.goodsId, GoodsPrices{l.purchasePrice, {}, {}, {}, {}}});
        }
        GoodsPrices &p = goods[*it].second;
        p.quantity += l.quantity;
        p.value += (l.quantity * l.price).abs();
        p.lastPrice = l.price;
    }
    QVariantList params;
    for (const auto &g : goods)
        params << g.first;
    QSqlQuery q = db.exec(QStringLiteral("SELECT k.spid, COALESCE(sum(k.sl), 0) FROM kc k "
                                         "WHERE k.spid IN (%1) AND k.ck IN (SELECT c.id FROM ckxx c) GROUP BY k.spid")
                              .arg(placeholders(goods.size())),
                          params);
    while (q.next()) {
        const auto it = index.constFind(q.value(0).toString());
        if (it != index.constEnd())
            goods[*it].second.stock = Money::fromVariant(q.value(1));
    }
    return goods;
}

// The new reference purchase price: the last price, or the moving average
// (jj × |S| + A) ÷ |S + Q| (0 when S + Q is 0).
Money newPurchasePrice(const GoodsPrices &p, bool lastPriceMode)
{
    if (lastPriceMode)
        return p.lastPrice;
    const Quantity divisor = (p.stock + p.quantity).abs();
    if (divisor.isZero())
        return {};
    return (p.oldPrice * p.stock.abs() + p.value) / divisor;
}

struct Names
{
    QString supplier;
    QString handler;
    QString warehouse;
};

Names namesOf(Database &db, qint64 supplierId, qint64 handlerId, int warehouseId)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT (SELECT g.ghsmc FROM ghsxx g WHERE g.id = ?), "
                                         "(SELECT y.ygmc FROM ygxx y WHERE y.id = ?), "
                                         "(SELECT c.ckmc FROM ckxx c WHERE c.id = ?)"),
                          {supplierId, handlerId, warehouseId});
    if (!q.next() || q.isNull(0) || q.isNull(1) || q.isNull(2))
        throw DbError(QStringLiteral("supplier, staff member or warehouse not found"));
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
}

} // namespace

qint64 checkHeader(Database &db, const PurchaseReceipt &receipt)
{
    const QString supplier = receipt.supplierName.trimmed();
    if (supplier.isEmpty())
        throw ReceiptInputError(NoSupplier, ReceiptField::Supplier);
    if (receipt.warehouseName.trimmed().isEmpty())
        throw ReceiptInputError(NoWarehouse, ReceiptField::Warehouse);
    if (receipt.handlerName.trimmed().isEmpty())
        throw ReceiptInputError(NoHandler, ReceiptField::Handler);
    const QVariant id = db.scalar(QStringLiteral("SELECT id FROM ghsxx WHERE ghsmc = ?"), {supplier});
    if (!id.isValid() || id.isNull())
        throw ReceiptInputError(UnknownSupplier, ReceiptField::Supplier);
    return id.toLongLong();
}

qint64 check(Database &db, const PurchaseReceipt &receipt)
{
    const qint64 supplierId = checkHeader(db, receipt);
    if (receipt.lineIds.isEmpty())
        throw ReceiptInputError(NoLines, ReceiptField::Supplier);
    if (receipt.paid.isNegative() && !receipt.payable.isNegative())
        throw ReceiptInputError(NegativePaid, ReceiptField::Paid);
    for (const auto &[field, value] : {std::pair{fields().supplierNumber, receipt.supplierNumberShown ? receipt.supplierNumber.trimmed() : QString()},
                                       std::pair{fields().remark, receipt.remark}}) {
        if (field.tooLong(value))
            throw ReceiptInputError(field.tooLongMessage(), ReceiptField::Supplier);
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

ReceiptSaveResult save(Database &db, const Session &session, const PurchaseReceipt &receipt,
                       const ReceiptSaveQuestions &questions)
{
    ReceiptSaveResult result;
    result.supplierId = check(db, receipt);
    result.payable = receipt.payable;
    result.paid = receipt.paid;
    if (receipt.payable > receipt.paid) {
        const ShortPayment answer = questions.shortPayment ? questions.shortPayment(receipt.payable - receipt.paid)
                                                           : ShortPayment::Debt;
        if (answer == ShortPayment::Cancel) {
            result.outcome = ReceiptSaveResult::Abandoned;
            return result;
        }
        if (answer == ShortPayment::Discount) {
            result.discount = receipt.payable - receipt.paid;
            result.payable = receipt.paid;
        }
    }
    if (questions.confirm && !questions.confirm()) {
        result.outcome = ReceiptSaveResult::Declined;
        result.payable = receipt.payable;
        result.discount = {};
        return result;
    }
    result.number = write(db, session, receipt, result.supplierId, result.payable, result.discount);
    result.outcome = ReceiptSaveResult::Saved;
    return result;
}

QString write(Database &db, const Session &session, const PurchaseReceipt &receipt, qint64 supplierId,
              Money payable, Money discount)
{
    const QString day = receipt.date.toString(QStringLiteral("yyyy-MM-dd"));
    std::optional<EngineError> numberingError;
    try {
        // The lines write the same statements twenty times over: each is
        // prepared once. The guard outlives the transaction.
        Database::StatementReuse reuse(db);
        Transaction tx(db);
        // The staff counter comes first: on SQLite its write takes the
        // database's write lock, so the number taken next cannot be taken by
        // another workstation before this commit.
        if (db.exec(QStringLiteral("UPDATE ygxx SET cgs = cgs + 1 WHERE id = ?"), {receipt.handlerId}).numRowsAffected() < 1)
            throw DbError(QStringLiteral("no staff member %1").arg(receipt.handlerId));

        QString number;
        try {
            number = DocumentNumbering::next(db, NumberKind::CJ, receipt.date, session.czyCode);
        } catch (const EngineError &e) {
            numberingError = e;
            throw;
        }
        if (number != receipt.number.trimmed())
            ReceiptLines::rekey(db, session.czyName, receipt.lineIds, receipt.number, number);

        // The journals keep the names as the tables hold them.
        const Names names = namesOf(db, supplierId, receipt.handlerId, receipt.warehouseId);
        const QString &supplierName = names.supplier;
        const QString &handlerName = names.handler;
        const QString &warehouseName = names.warehouse;

        const QList<Line> lines = readLines(db, session.czyName, number, receipt.lineIds);
        if (lines.isEmpty() || lines.size() != receipt.lineIds.size())
            throw DbError(QStringLiteral("the receipt's lines are no longer pending under %1").arg(number));

        db.exec(QStringLiteral("INSERT INTO jhd (id, ghs, ck, jhrq, yfje, sfje, jbr, bz, czy, bid, yhje) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {number, supplierId, receipt.warehouseId, day, payable, receipt.paid, receipt.handlerId, receipt.remark,
                 session.czyName, receipt.supplierNumberShown ? receipt.supplierNumber.trimmed() : QString(),
                 discount});
        PartnerBalances::purchaseReceipt(db, supplierId, payable, receipt.paid);

        const bool lastPriceMode = db.scalar(QStringLiteral("SELECT cgdj FROM xtcs")).toInt() != 0;
        for (const auto &[goodsId, prices] : pricesOf(db, lines)) {
            db.exec(QStringLiteral("UPDATE spxx SET jj = ?, scjj = ? WHERE id = ?"),
                    {newPurchasePrice(prices, lastPriceMode), prices.lastPrice, goodsId});
        }

        StockRows stock(db);
        LineJournal lineJournal(db);
        MovementJournal movements(db);
        Quantity quantity;
        for (const Line &l : lines) {
            stock.receive(l.goodsId, receipt.warehouseId, l.quantity, l.price, l.amount);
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
            e.handlerName = handlerName;
            e.operatorName = session.czyName;
            e.warehouseName = warehouseName;
            e.partnerName = supplierName;
            lineJournal.append(e);
            movements.append(l.goodsId, l.name, JournalKind::Purchase, l.quantity, session.czyName, receipt.date);
            quantity += l.quantity;
        }

        OperationLog::write(db, session.czyName,
                            QStringLiteral("增加进货单%1,共%2种商品").arg(number).arg(lines.size()));
        BusinessFigures figures;
        figures.purchasedQuantity = quantity;
        figures.purchasedAmount = payable;
        MonthlyStock(db).record(receipt.date, receipt.warehouseId, figures);
        DailySummary(db).record(receipt.date, session.czyName, figures);

        if (!receipt.paid.isZero()) {
            CashJournal::Entry cash;
            cash.date = day;
            cash.docId = number;
            cash.kind = CashJournal::Kind::PurchaseReceipt;
            cash.amount = -receipt.paid;
            cash.handler = handlerName;
            cash.partner = supplierName;
            cash.warehouse = warehouseName;
            cash.account = receipt.account;
            cash.remark = receipt.remark;
            CashJournal::record(db, cash);
        }
        tx.commit();
        return number;
    } catch (const EngineError &e) {
        if (numberingError)
            throw *numberingError;
        QString detail = e.message();
        if (!e.detail().isEmpty())
            detail += QStringLiteral(" | ") + e.detail();
        throw EngineError(SaveFailed, detail);
    }
}

} // namespace lcjxc::ReceiptSave

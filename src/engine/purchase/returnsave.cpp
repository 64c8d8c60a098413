#include "returnsave.h"

#include "engine/accounts/partnerbalances.h"
#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/documents/documentsave.h"
#include "engine/documents/journals.h"
#include "engine/documents/numbering.h"
#include "engine/documents/operationlog.h"
#include "engine/documents/rowlocks.h"
#include "engine/session/rights.h"
#include "engine/session/session.h"
#include "engine/stock/stockrows.h"
#include "engine/text/pinyin.h"

#include <QSqlQuery>

#include <algorithm>
#include <optional>

namespace lcjxc::ReturnSave {

namespace {

const QString SaveFailed = QStringLiteral("保存失败！");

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

// One run of the save's transaction. Returns the number saved under.
QString writeOnce(Database &db, const Session &session, const PurchaseReturn &ret, qint64 supplierId)
{
    const QString day = ret.date.toString(QStringLiteral("yyyy-MM-dd"));
    Transaction tx(db);
    if (db.exec(QStringLiteral("UPDATE ygxx SET cgs = cgs + 1 WHERE id = ?"), {ret.handlerId}).numRowsAffected() < 1)
        throw DbError(QStringLiteral("no staff member %1").arg(ret.handlerId));

    const DocumentSave::TakenNumber taken =
        DocumentSave::takeNumber(db, DocumentKind::PurchaseReturn, session, ret.number, ret.date, ret.lineIds);
    const QString &number = taken.number;
    QStringList goodsIds;
    for (const LineWithGoods &l : taken.lines)
        goodsIds << l.line.goodsId;
    QMap<RowLocks::StockKey, StockRow> stockRows = RowLocks::stock(db, goodsIds, {ret.warehouseId});
    const Names names = namesOf(db, supplierId, ret.handlerId, ret.warehouseId);

    db.exec(QStringLiteral("INSERT INTO thd (id, ghs, ck, thrq, yfje, sfje, jbr, bz, czy) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {number, supplierId, ret.warehouseId, day, -ret.due, -ret.refund, ret.handlerId, ret.remark,
             session.czyName});
    PartnerBalances::purchaseReturn(db, supplierId, ret.due, ret.refund);

    // The stock rows in ascending goods id, the lines of one goods in their order.
    StockRows stock(db);
    WarehouseStock change;
    for (const LineWithGoods &l : taken.lines) {
        const RowLocks::StockKey key{l.line.goodsId, ret.warehouseId};
        const auto found = stockRows.constFind(key);
        const std::optional<StockRow> before =
            found == stockRows.constEnd() ? std::nullopt : std::optional<StockRow>(*found);
        const StockRow after = stock.giveBack(before, l.line.goodsId, ret.warehouseId, l.line.quantity, l.line.amount,
                                              l.purchasePrice);
        change += WarehouseStock::change(before, after);
        stockRows.insert(key, after);
    }

    // The journals in the order the lines were picked.
    QList<LineWithGoods> lines = taken.lines;
    std::sort(lines.begin(), lines.end(), [](const LineWithGoods &a, const LineWithGoods &b) { return a.line.id < b.line.id; });
    LineJournal lineJournal(db);
    MovementJournal movements(db);
    BusinessFigures figures;
    for (const LineWithGoods &l : lines) {
        LineJournalEntry e;
        e.kind = JournalKind::PurchaseReturn;
        e.number = number;
        e.date = ret.date;
        e.goodsId = l.line.goodsId;
        e.goodsName = l.goodsName;
        e.pinyin = Getpy(l.goodsName);
        e.unit = l.unit;
        e.model = l.model;
        e.colour = l.colour;
        e.price = l.line.price;
        e.quantity = -l.line.quantity;
        e.amount = -l.line.amount;
        e.handlerName = names.handler;
        e.operatorName = session.czyName;
        e.warehouseName = names.warehouse;
        e.partnerName = names.supplier;
        lineJournal.append(e);
        movements.append(l.line.goodsId, l.goodsName, JournalKind::PurchaseReturn, l.line.quantity, session.czyName,
                         ret.date);
        figures.purchasedQuantity -= l.line.quantity;
        figures.purchasedAmount -= l.line.amount;
    }

    OperationLog::write(db, session.czyName, QStringLiteral("增加采购退货单%1,共%2种商品").arg(number).arg(lines.size()));
    MonthlyStock(db).record(ret.date, ret.warehouseId, change, figures);
    DailySummary(db).record(ret.date, session.czyName, figures);

    if (!ret.refund.isZero()) {
        CashJournal::Entry cash;
        cash.date = day;
        cash.docId = number;
        cash.kind = CashJournal::Kind::PurchaseReturn;
        cash.amount = ret.refund;
        cash.handler = names.handler;
        cash.partner = names.supplier;
        cash.warehouse = names.warehouse;
        cash.account = ret.account;
        cash.remark = ret.remark;
        CashJournal::record(db, cash);
    }
    tx.commit();
    return number;
}

QString write(Database &db, const Session &session, const PurchaseReturn &ret, qint64 supplierId)
{
    try {
        Database::StatementReuse reuse(db);
        QString number;
        retryingTransient(db, [&] { number = writeOnce(db, session, ret, supplierId); });
        return number;
    } catch (const LinesTakenError &) {
        throw;
    } catch (const MoneyOverflow &) {
        throw;
    } catch (const NumberingError &) {
        throw;
    } catch (const EngineError &e) {
        QString detail = e.message();
        if (!e.detail().isEmpty())
            detail += QStringLiteral(" | ") + e.detail();
        throw EngineError(SaveFailed, detail);
    }
}

} // namespace

const TextField &remarkField()
{
    static const TextField f{QStringLiteral("备注"), {QStringLiteral("thd.bz"), QStringLiteral("xjyh.bz")}};
    return f;
}

qint64 checkHeader(Database &db, const PurchaseReturn &ret)
{
    PurchaseReceipt header;
    header.supplierName = ret.supplierName;
    header.warehouseName = ret.warehouseName;
    header.handlerName = ret.handlerName;
    return ReceiptSave::checkHeader(db, header);
}

bool onlyGoodsReceived(Database &db) { return db.scalar(QStringLiteral("SELECT ct FROM xtcs")).toBool(); }

qint64 check(Database &db, const Session &session, const PurchaseReturn &ret)
{
    if (!Rights::allows(session, Rights::cggl_cgth))
        throw EngineError(Rights::cggl_cgth.refusal.toString());
    const qint64 supplierId = checkHeader(db, ret);
    if (ret.lineIds.isEmpty())
        throw ReceiptInputError(ReceiptSave::NoLines, ReceiptField::Supplier);
    if (ret.refund.isNegative() && !ret.due.isNegative())
        throw ReceiptInputError(NegativeRefund, ReceiptField::Paid);
    if (remarkField().tooLong(ret.remark))
        throw ReceiptInputError(remarkField().tooLongMessage(), ReceiptField::Supplier);
    return supplierId;
}

ReturnSaveResult save(Database &db, const Session &session, const PurchaseReturn &ret,
                      const std::function<bool()> &confirm)
{
    ReturnSaveResult result;
    {
        Database::StatementReuse reuse(db);
        result.supplierId = check(db, session, ret);
    }
    if (confirm && !confirm()) {
        result.outcome = ReturnSaveResult::Declined;
        return result;
    }
    result.number = write(db, session, ret, result.supplierId);
    result.outcome = ReturnSaveResult::Saved;
    return result;
}

} // namespace lcjxc::ReturnSave

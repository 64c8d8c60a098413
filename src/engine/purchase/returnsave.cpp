/*
 * Saves a pending purchase return. save() runs check() for the right, the header, the lines, the
 * refund's sign and the remark's length. It then asks for confirmation outside any transaction and
 * hands writeOnce to DocumentSave::run. writeOnce writes, in one transaction: the handler counter,
 * the taken number, the thd header with negated amounts, the supplier balance, the supplier goods,
 * and the stock rows in goods order. It then writes the journals in line order, the log, the
 * monthly and daily figures, and a cash row when there is a refund.
 */
#include "returnsave.h"

#include "engine/accounts/partnerbalances.h"
#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/documents/documentsave.h"
#include "engine/documents/journals.h"
#include "engine/documents/numbering.h"
#include "engine/documents/operationlog.h"
#include "engine/documents/rowlocks.h"
#include "engine/documents/suppliergoods.h"
#include "engine/session/rights.h"
#include "engine/session/session.h"
#include "engine/stock/stockrows.h"
#include "engine/text/pinyin.h"

#include <QSqlQuery>

#include <algorithm>
#include <optional>

namespace lcjxc::ReturnSave {

namespace {

// One run of the save's transaction. Returns the number saved under.
QString writeOnce(Database &db, const Session &session, const PurchaseReturn &ret, qint64 supplierId)
{
    const QString day = ret.date.toString(QStringLiteral("yyyy-MM-dd"));
    Transaction tx(db);
    DocumentSave::countHandler(db, StaffCounter::Purchases, ret.handlerId);

    // The number taken may differ from ret.number. The returned lines and stock rows, not ret's
    // ids, drive everything below.
    const DocumentSave::TakenNumber taken =
        DocumentSave::takeNumber(db, DocumentKind::PurchaseReturn, session, ret.number, ret.date, ret.lineIds, {ret.warehouseId});
    const QString &number = taken.number;
    // A working copy, updated line by line, so a second line of the same goods starts from the
    // first line's result. With two lines of 3 and 2, the second gives back onto the row the first
    // left.
    QMap<RowLocks::StockKey, StockRow> stockRows = taken.stock;
    const DocumentSave::Names names = DocumentSave::names(db, DocumentKind::PurchaseReturn, supplierId, ret.handlerId,
                                                          ret.warehouseId);

    // The header stores the amounts negated: due 100 and refund 60 are saved as yfje -100 and sfje
    // -60. The balance call below takes them positive.
    db.exec(QStringLiteral("INSERT INTO thd (id, ghs, ck, thrq, yfje, sfje, jbr, bz, czy) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {number, supplierId, ret.warehouseId, day, -ret.due, -ret.refund, ret.handlerId, ret.remark,
             session.czyName});
    PartnerBalances::purchaseReturn(db, supplierId, ret.due, ret.refund);
    // Its goods join the goods the supplier delivered.
    SupplierGoods::record(db, DocumentKind::PurchaseReturn, number);

    // The stock rows in ascending goods id, the lines of one goods in their order.
    StockRows stock(db);
    WarehouseStock change;
    for (const LineWithGoods &l : taken.lines) {
        const RowLocks::StockKey key{l.line.goodsId, ret.warehouseId};
        const auto found = stockRows.constFind(key);
        // With no stock row for the goods in this warehouse, giveBack starts from nothing.
        const std::optional<StockRow> before =
            found == stockRows.constEnd() ? std::nullopt : std::optional<StockRow>(*found);
        const StockRow after = stock.giveBack(before, l.line.goodsId, ret.warehouseId, l.line.quantity, l.line.amount,
                                              l.purchasePrice);
        change += WarehouseStock::change(before, after);
        stockRows.insert(key, after);
    }

    // The journals in the order the lines were picked.
    QList<LineWithGoods> lines = taken.lines;
    // taken.lines stays in goods order for the stock loop; only this copy is sorted by line id.
    std::sort(lines.begin(), lines.end(), [](const LineWithGoods &a, const LineWithGoods &b) { return a.line.id < b.line.id; });
    LineJournal lineJournal(db);
    MovementJournal movements(db);
    BusinessFigures figures;
    for (const LineWithGoods &l : lines) {
        // The line journal gets quantity and amount negated, while the movement journal gets the
        // positive quantity with the return kind.
        lineJournal.append({.kind = JournalKind::PurchaseReturn, .number = number, .date = ret.date,
                            .goodsId = l.line.goodsId, .goodsName = l.goodsName, .pinyin = Getpy(l.goodsName),
                            .unit = l.unit, .model = l.model, .colour = l.colour, .price = l.line.price,
                            .quantity = -l.line.quantity, .amount = -l.line.amount, .handlerName = names.handler,
                            .operatorName = session.czyName, .warehouseName = names.warehouse,
                            .partnerName = names.partner});
        movements.append(l.line.goodsId, l.goodsName, JournalKind::PurchaseReturn, l.line.quantity, session.czyName,
                         ret.date);
        // A return lowers the purchase figures: a line of 3 for 30 gives -3 and -30.
        figures.purchasedQuantity -= l.line.quantity;
        figures.purchasedAmount -= l.line.amount;
    }

    // The count is of lines, so two lines of one goods count as two.
    OperationLog::write(db, session.czyName, QStringLiteral("增加采购退货单%1,共%2种商品").arg(number).arg(lines.size()));
    MonthlyStock(db).record(ret.date, ret.warehouseId, change, figures);
    DailySummary(db).record(ret.date, session.czyName, figures);

    // A zero refund writes no cash row. A nonzero refund is recorded as it is, against
    // ret.account.
    if (!ret.refund.isZero()) {
        CashJournal::record(db, {.date = day, .docId = number, .kind = CashJournal::Kind::PurchaseReturn,
                                 .amount = ret.refund, .handler = names.handler, .partner = names.partner,
                                 .warehouse = names.warehouse, .account = ret.account, .remark = ret.remark});
    }
    tx.commit();
    return number;
}

} // namespace

const TextField &remarkField()
{
    // One limit for both columns, because the remark is saved to thd.bz and, with a refund, to
    // xjyh.bz.
    static const TextField f{QStringLiteral("备注"), {QStringLiteral("thd.bz"), QStringLiteral("xjyh.bz")}};
    return f;
}

qint64 checkHeader(Database &db, const PurchaseReturn &ret)
{
    // Only the three names are copied; the receipt's header check needs nothing else and gives the
    // receipt's messages.
    PurchaseReceipt header;
    header.supplierName = ret.supplierName;
    header.warehouseName = ret.warehouseName;
    header.handlerName = ret.handlerName;
    return ReceiptSave::checkHeader(db, header);
}

bool onlyGoodsReceived(Database &db) { return db.scalar(QStringLiteral("SELECT ct FROM xtcs")).toBool(); }

qint64 check(Database &db, const Session &session, const PurchaseReturn &ret)
{
    // The right is checked first, so a refused operator never reaches the field checks.
    if (!Rights::allows(session, Rights::cggl_cgth))
        throw EngineError(Rights::cggl_cgth.refusal.toString());
    const qint64 supplierId = checkHeader(db, ret);
    if (ret.lineIds.isEmpty())
        throw DocumentInputError(ReceiptSave::NoLines, DocumentField::Partner);
    // A negative refund passes only with a negative amount due: due -50 with refund -20 passes;
    // due 50 with refund -20 is refused.
    if (ret.refund.isNegative() && !ret.due.isNegative())
        throw DocumentInputError(NegativeRefund, DocumentField::Paid);
    if (remarkField().tooLong(ret.remark))
        throw DocumentInputError(remarkField().tooLongMessage(), DocumentField::Remark);
    return supplierId;
}

ReturnSaveResult save(Database &db, const Session &session, const PurchaseReturn &ret,
                      const std::function<bool()> &confirm)
{
    ReturnSaveResult result;
    {
        // StatementReuse is scoped to the checks and ends before the question.
        Database::StatementReuse reuse(db);
        result.supplierId = check(db, session, ret);
    }
    // No confirm function counts as yes. A declined result carries the supplier id and no number.
    if (confirm && !confirm()) {
        result.outcome = ReturnSaveResult::Declined;
        return result;
    }
    // result.number is set only when writeOnce returns; a throw leaves Saved unset.
    DocumentSave::run(db, [&] { result.number = writeOnce(db, session, ret, result.supplierId); });
    result.outcome = ReturnSaveResult::Saved;
    return result;
}

} // namespace lcjxc::ReturnSave

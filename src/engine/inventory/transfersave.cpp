#include "transfersave.h"

#include "engine/db/database.h"
#include "engine/db/money.h"
#include "engine/db/transaction.h"
#include "engine/documents/documentsave.h"
#include "engine/documents/journals.h"
#include "engine/documents/numbering.h"
#include "engine/documents/operationlog.h"
#include "engine/documents/rowlocks.h"
#include "engine/session/session.h"
#include "engine/stock/stockrows.h"

#include <QStringList>

#include <algorithm>
#include <optional>

namespace lcjxc::TransferSave {

namespace {

std::optional<StockRow> lockedRow(const QMap<RowLocks::StockKey, StockRow> &rows, const RowLocks::StockKey &key)
{
    const auto found = rows.constFind(key);
    return found == rows.constEnd() ? std::nullopt : std::optional<StockRow>(*found);
}

// One run of the save's transaction. Returns the number saved under.
QString writeOnce(Database &db, const Session &session, const Transfer &t)
{
    Transaction tx(db);
    const DocumentSave::TakenNumber taken =
        DocumentSave::takeNumber(db, DocumentKind::Transfer, session, t.number, t.date, t.lineIds, {t.sourceId, t.destinationId});
    const QString &number = taken.number;
    QMap<RowLocks::StockKey, StockRow> rows = taken.stock;

    db.exec(QStringLiteral("INSERT INTO kcdbd (id, dcck, drck, dbrq, jbr, bz, czy) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {number, t.sourceId, t.destinationId, t.date.toString(QStringLiteral("yyyy-MM-dd")), t.handlerId, t.remark,
             session.czyName});

    // The lines in the order the window lists them (the order they were
    // stored); their rows are locked already, so the order of the writes
    // no longer matters for locking.
    QList<LineWithGoods> lines = taken.lines;
    std::sort(lines.begin(), lines.end(),
              [](const LineWithGoods &a, const LineWithGoods &b) { return a.line.id < b.line.id; });
    StockRows stock(db);
    WarehouseStock sourceChange, destinationChange;
    for (const LineWithGoods &l : lines) {
        const QString &goods = l.line.goodsId;
        const Quantity q = l.line.quantity;
        // Goods keep their value when they move: the warehouse they leave
        // keeps its cost, the one they reach takes them in at that cost
        // (StockRows::takeIn). A negative line moves them back.
        const bool outward = !q.isNegative();
        const Quantity moved = q.abs();
        const int from = outward ? t.sourceId : t.destinationId;
        const int to = outward ? t.destinationId : t.sourceId;
        const RowLocks::StockKey fromKey{goods, from}, toKey{goods, to};
        const std::optional<StockRow> fromBefore = lockedRow(rows, fromKey);
        const std::optional<StockRow> toBefore = lockedRow(rows, toKey);

        // A missing row the goods leave takes the other side's cost; with
        // no row on either side the goods' purchase price.
        const Money fromCost = toBefore ? toBefore->cost : l.purchasePrice;
        const StockRow fromAfter = stock.add(fromBefore, goods, from, -moved, {}, fromCost);
        rows.insert(fromKey, fromAfter);
        const StockRow toAfter = stock.takeIn(toBefore, goods, to, moved, fromAfter.cost);
        rows.insert(toKey, toAfter);

        const WarehouseStock fromChange = WarehouseStock::change(fromBefore, fromAfter);
        const WarehouseStock toChange = WarehouseStock::change(toBefore, toAfter);
        sourceChange += outward ? fromChange : toChange;
        destinationChange += outward ? toChange : fromChange;
    }

    OperationLog::write(db, session.czyName,
                        QStringLiteral("增加调拔单%1,共%2种商品").arg(number).arg(lines.size()));
    // The source warehouse's figures go to the month of the save, the
    // destination's to the month of the document.
    MonthlyStock monthly(db);
    monthly.record(QDate::currentDate(), t.sourceId, sourceChange);
    monthly.record(t.date, t.destinationId, destinationChange);
    tx.commit();
    return number;
}

} // namespace

const TextField &remarkField()
{
    static const TextField f{QStringLiteral("备注"), {QStringLiteral("kcdbd.bz")}};
    return f;
}

void checkHeader(const Transfer &t, bool printing)
{
    const QString source = t.sourceName.trimmed();
    const QString destination = t.destinationName.trimmed();
    if (source.isEmpty())
        throw TransferInputError(printing ? NoSourceToPrint : NoSource, TransferField::Source);
    if (destination.isEmpty())
        throw TransferInputError(NoDestination, TransferField::Destination);
    if (t.handlerName.trimmed().isEmpty())
        throw TransferInputError(NoHandler, TransferField::Handler);
    if (source == destination)
        throw TransferInputError(SameWarehouse, TransferField::Source);
}

void check(const Transfer &t)
{
    checkHeader(t);
    if (t.lineIds.isEmpty())
        throw TransferInputError(NoLines, TransferField::Source);
    if (remarkField().tooLong(t.remark))
        throw TransferInputError(remarkField().tooLongMessage(), TransferField::Source);
}

TransferSaveResult save(Database &db, const Session &session, const Transfer &transfer,
                        const std::function<bool()> &confirm)
{
    check(transfer);
    TransferSaveResult result;
    if (confirm && !confirm())
        return result;
    result.number = write(db, session, transfer);
    result.saved = true;
    return result;
}

QString write(Database &db, const Session &session, const Transfer &transfer)
{
    QString number;
    DocumentSave::run(db, [&] { number = writeOnce(db, session, transfer); });
    return number;
}

} // namespace lcjxc::TransferSave

/*
 * Saves a loss or surplus report. save() checks the input, can show a review of line costs and ask
 * for confirmation, then write() runs writeOnce under DocumentSave::run. writeOnce takes the
 * number with the lines and stock rows locked, inserts the header and moves stock line by line at
 * the rows' cost. It then prices the lines in one statement, books the total as expense or income,
 * logs the save and records the month's stock change before it commits. review() reads the same
 * costs without writing.
 */
#include "lossreport.h"

#include "engine/accounts/expensejournal.h"
#include "engine/db/boundrows.h"
#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/documents/documentsave.h"
#include "engine/documents/journals.h"
#include "engine/documents/numbering.h"
#include "engine/documents/operationlog.h"
#include "engine/documents/rowlocks.h"
#include "engine/session/session.h"
#include "engine/stock/stockrows.h"

#include <QSqlQuery>
#include <QStringList>

namespace lcjxc::LossReportSave {

namespace {

void requireKind(DocumentKind kind)
{
    // Guards review, save and write, so the helpers below can treat anything that is not a loss as
    // a surplus.
    if (kind != DocumentKind::Loss && kind != DocumentKind::Surplus)
        throw EngineError(DocumentSave::SaveFailed, QStringLiteral("not a loss or surplus report"));
}

const DocumentKindInfo &kindInfo(DocumentKind kind) { return DocumentKinds::info(kind); }

QString headerDateColumn(DocumentKind kind)
{
    // A loss reads the BS numbering's date column and a surplus the BY one.
    return DocumentNumbering::info(kind == DocumentKind::Loss ? NumberKind::BS : NumberKind::BY).dateColumn;
}

// The stock moves against the kind: a loss takes the quantity out.
Quantity stockMove(DocumentKind kind, Quantity quantity) { return kind == DocumentKind::Loss ? -quantity : quantity; }

// A failure before tx.commit() leaves the commit undone and throws out of DocumentSave::run to
// write().
LossReportResult writeOnce(Database &db, const Session &session, const LossReport &report)
{
    const DocumentKindInfo &k = kindInfo(report.kind);
    Transaction tx(db);
    // The number and the lines, the goods rows locked in ascending goods id;
    // then the stock rows in the same order.
    DocumentSave::TakenNumber taken =
        DocumentSave::takeNumber(db, report.kind, session, report.number, report.date, report.lineIds, {report.warehouseId});
    // The locked stock rows keyed by goods and warehouse; the loop keeps them current as lines
    // move them.
    QMap<RowLocks::StockKey, StockRow> rows = std::move(taken.stock);

    // The date is written as yyyy-MM-dd into the kind's own date column.
    db.exec(QStringLiteral("INSERT INTO %1 (id, ck, %2, jbr, bz, czy) VALUES (?, ?, ?, ?, ?, ?)")
                .arg(QLatin1String(k.headerTable), headerDateColumn(report.kind)),
            {taken.number, report.warehouseId, report.date.toString(QStringLiteral("yyyy-MM-dd")), report.handlerId,
             report.remark, session.czyName});

    // Each line moves its goods' row in turn (a second line of the goods
    // meets the row the first one created or moved) and is priced at the
    // row's cost, which the move leaves as it was; the lines' prices are
    // then written by one statement.
    StockRows stock(db);
    WarehouseStock change;
    Money total;
    BoundRows priced({{"id", BoundRows::Integer}, {"dj", BoundRows::Number}, {"zje", BoundRows::Number}});
    for (const LineWithGoods &l : taken.lines) {
        auto found = rows.find({l.line.goodsId, report.warehouseId});
        // before is empty when the warehouse has no row of the goods yet.
        const std::optional<StockRow> before = found == rows.end() ? std::nullopt : std::optional<StockRow>(*found);
        const StockRow after = stock.add(before, l.line.goodsId, report.warehouseId,
                                         stockMove(report.kind, l.line.quantity), {}, l.purchasePrice);
        change += WarehouseStock::change(before, after);
        // The new or moved row is kept, so that a later line of the same goods moves it again
        // instead of starting from the locked state.
        if (found == rows.end())
            rows.insert({l.line.goodsId, report.warehouseId}, after);
        else
            *found = after;
        // For example, 4 units at a row cost of 2.50 give 10.00, which is priced on the line and
        // added to the total.
        const Money amount = l.line.quantity * after.cost;
        priced.row().integer(l.line.id).number(after.cost).number(amount);
        total += amount;
    }
    const int pricedLines =
        db.exec(QStringLiteral("UPDATE %1 SET dj = v.dj, zje = v.zje FROM %2 WHERE %1.id = v.id")
                    .arg(QLatin1String(k.lineTable), priced.table(db, QStringLiteral("v"))),
                {priced.value()})
            .numRowsAffected();
    // A count short of the lines bound means some line was not updated, and the save throws before
    // commit.
    if (pricedLines != priced.count())
        throw DbError(QStringLiteral("lines priced: %1 of %2").arg(pricedLines).arg(priced.count()));

    // The booked amount is the sum of the priced lines.
    book(db, report.kind, report.date, report.handlerId, session.czyName, total);

    OperationLog::write(db, session.czyName,
                        QStringLiteral("增加%1单%2,共%3种商品").arg(kindName(report.kind), taken.number).arg(taken.lines.size()));
    // The summed per-line change is recorded for the report's month and warehouse.
    MonthlyStock(db).record(report.date, report.warehouseId, change);
    tx.commit();

    LossReportResult result;
    result.outcome = LossReportResult::Saved;
    result.number = taken.number;
    result.total = total;
    return result;
}

} // namespace

QString kindName(DocumentKind kind)
{
    // The kind's name as it appears in the operation log.
    return kind == DocumentKind::Surplus ? QStringLiteral("商品报溢") : QStringLiteral("商品报损");
}

void book(Database &db, DocumentKind kind, const QDate &date, qint64 handlerId, const QString &operatorName,
          Money total)
{
    ExpenseJournal::Entry booked;
    booked.date = date;
    booked.handlerId = handlerId;
    booked.operatorName = operatorName;
    booked.amount = total;
    // Only a loss books an expense; any other kind books surplus income, the kind being checked by
    // the callers.
    if (kind == DocumentKind::Loss) {
        booked.type = ExpenseJournal::LossExpense;
        booked.direction = ExpenseJournal::Direction::Expense;
    } else {
        booked.type = ExpenseJournal::SurplusIncome;
        booked.direction = ExpenseJournal::Direction::Income;
    }
    ExpenseJournal::record(db, booked);
}

const Fields &fields(DocumentKind kind)
{
    // Static, so both field sets are built once and returned by reference.
    static const Fields loss{{QStringLiteral("备注"), {QStringLiteral("bsd.bz")}}};
    static const Fields surplus{{QStringLiteral("备注"), {QStringLiteral("byd.bz")}}};
    return kind == DocumentKind::Surplus ? surplus : loss;
}

void checkHeader(const LossReport &report)
{
    // Names that are empty after trimming are refused, with the field the window focuses.
    if (report.warehouseName.trimmed().isEmpty())
        throw DocumentInputError(NoWarehouse, DocumentField::Warehouse);
    if (report.handlerName.trimmed().isEmpty())
        throw DocumentInputError(NoHandler, DocumentField::Handler);
}

// The checks run in order: header, then lines, then remark length. The first failure is thrown.
void check(const LossReport &report)
{
    checkHeader(report);
    if (report.lineIds.isEmpty())
        throw DocumentInputError(NoLines, DocumentField::Kind);
    const TextField &remark = fields(report.kind).remark;
    if (remark.tooLong(report.remark))
        throw DocumentInputError(remark.tooLongMessage(), DocumentField::Remark);
}

LossReview review(Database &db, const Session &session, const LossReport &report)
{
    requireKind(report.kind);
    LossReview out;
    out.kind = report.kind;
    out.warehouseName = report.warehouseName.trimmed();
    // With no lines the review is returned empty, with no total, before any query is made.
    if (report.lineIds.isEmpty())
        return out;
    const DocumentKindInfo &k = kindInfo(report.kind);
    // The warehouse goes to the stock join, then the number and operator, then one id per mark of
    // the IN list.
    QVariantList params{report.warehouseId, report.number.trimmed(), session.czyName};
    for (qint64 id : report.lineIds)
        params << id;
    // The cost the save prices a line with: the warehouse's stock row, or
    // the purchase price for a goods the warehouse has no row of.
    QSqlQuery q = db.exec(QStringLiteral("SELECT l.id, s.spmc, COALESCE(k.cbj, s.jj), l.sl FROM %1 l "
                                         "JOIN spxx s ON s.id = l.spid "
                                         "LEFT JOIN kc k ON k.spid = l.spid AND k.ck = ? "
                                         "WHERE %2 AND l.%3 = ? AND l.czy = ? AND l.id IN (%4) ORDER BY l.id")
                              .arg(QLatin1String(k.lineTable), DocumentKinds::openLineCondition(report.kind),
                                   QLatin1String(k.numberColumn), Database::marks(report.lineIds.size())),
                          params);
    // The total adds quantity × cost per line, with the costs the save will price at.
    while (q.next()) {
        LossReviewRow row{q.value(0).toLongLong(), q.value(1).toString(), Money::fromVariant(q.value(2)),
                          Money::fromVariant(q.value(3))};
        out.total += row.quantity * row.cost;
        out.rows << row;
    }
    return out;
}

LossReportResult save(Database &db, const Session &session, const LossReport &report,
                      const LossReportQuestions &questions)
{
    requireKind(report.kind);
    check(report);
    // The review runs before the confirmation. A false answer to either returns a default
    // LossReportResult, and nothing is written.
    if (questions.review && !questions.review(review(db, session, report)))
        return {};
    if (questions.confirm && !questions.confirm())
        return {};
    return write(db, session, report);
}

LossReportResult write(Database &db, const Session &session, const LossReport &report)
{
    requireKind(report.kind);
    LossReportResult result;
    try {
        // A LinesTakenError is rethrown as the save-failed message, with the original detail.
        DocumentSave::run(db, [&] { result = writeOnce(db, session, report); });
    } catch (const LinesTakenError &e) {
        // A listed line gone or moved meanwhile fails the save as any other
        // cause: nothing was written and the lines stay pending.
        throw EngineError(DocumentSave::SaveFailed, e.detail());
    }
    return result;
}

} // namespace lcjxc::LossReportSave

#include "stockcorrection.h"

#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/documents/documentkind.h"
#include "engine/documents/journals.h"
#include "engine/documents/numbering.h"
#include "engine/documents/operationlog.h"
#include "engine/documents/pendinglines.h"
#include "engine/inventory/lossreport.h"
#include "engine/session/rights.h"
#include "engine/session/session.h"
#include "engine/stock/stockrows.h"

#include <QSqlQuery>
#include <QStringList>

namespace lcjxc::StockCorrection {

namespace {

// The differences the correction applies, one row per goods in list order:
// sl the difference, dj the stock cost, zje the difference × cost. Lives in
// the connection's temporary space for the length of the transaction.
const QString WorkTable = QStringLiteral("pdxz_work");
// Rows per insert into the work table, each statement prepared once: on
// PostgreSQL a batch saves the round trips (five values a row, far below its
// limit of bound values); SQLite, in process, is fastest one row at a time.
constexpr int RowsPerInsertPg = 150;

struct Side
{
    DocumentKind kind;
    NumberKind numberKind;
    QString dateColumn;
    QString headerRemark;
    QString lineRemark;
    QString condition; // which work rows become its lines
    QString sign;      // the sign that makes the line's quantity positive
};

const Side Surplus{DocumentKind::Surplus, NumberKind::BY, QStringLiteral("byrq"), QStringLiteral("盘点库存报溢"),
                   QStringLiteral("盘点报溢商品"), QStringLiteral("sl > 0"), QString()};
const Side Loss{DocumentKind::Loss, NumberKind::BS, QStringLiteral("bsrq"), QStringLiteral("盘点库存报损"),
                QStringLiteral("盘点报损商品"), QStringLiteral("sl < 0"), QStringLiteral("-")};

void fillWorkTable(Database &db, const QList<CountDifference> &rows)
{
    db.exec(db.ddl(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (seq INTEGER NOT NULL, "
                                  "spid @DOCNO PRIMARY KEY, sl @MONEY NOT NULL, dj @MONEY NOT NULL, "
                                  "zje @MONEY NOT NULL)"))
                .arg(WorkTable));
    db.exec(QStringLiteral("DELETE FROM %1").arg(WorkTable));
    {
        const int perInsert = db.isPostgres() ? RowsPerInsertPg : 1;
        Database::StatementReuse reuse(db);
        for (qsizetype from = 0; from < rows.size(); from += perInsert) {
            const qsizetype n = std::min<qsizetype>(perInsert, rows.size() - from);
            QStringList values;
            QVariantList params;
            for (qsizetype i = from; i < from + n; ++i) {
                const CountDifference &r = rows[i];
                values << QStringLiteral("(?, ?, ?, ?, ?)");
                params << int(i) << r.goodsId << r.difference << r.cost << r.difference * r.cost;
            }
            db.exec(QStringLiteral("INSERT INTO %1 (seq, spid, sl, dj, zje) VALUES ").arg(WorkTable) + values.join(u','),
                    params);
        }
    }
    if (db.isPostgres())
        db.exec(QStringLiteral("ANALYZE %1").arg(WorkTable));
}

// The number of the side's report for today and the operator, after the
// operator's reports of the day. Lines the operator left pending under it
// move on to the number after it.
QString takeNumber(Database &db, const Session &session, const Side &side, const QDate &date)
{
    DocumentNumbering::holdPrefix(db, DocumentNumbering::prefix(side.numberKind, date, session.czyCode));
    const QString number = DocumentNumbering::next(db, side.numberKind, date, session.czyCode);
    PendingLines pending(db, side.kind, session.czyName);
    QList<qint64> ids;
    for (const PendingLine &l : pending.lines(number))
        ids << l.id;
    if (!ids.isEmpty())
        pending.rekey(ids, number, DocumentNumbering::after(DocumentNumbering::prefixOf(number), number));
    return number;
}

void writeReport(Database &db, const Session &session, const Side &side, const QString &number, int warehouse,
                 const QDate &date, Money total)
{
    const DocumentKindInfo &k = DocumentKinds::info(side.kind);
    db.exec(QStringLiteral("INSERT INTO %1 (%2, spid, sl, bz, czy, dj, zje) "
                           "SELECT CAST(? AS TEXT), spid, %3sl, CAST(? AS TEXT), CAST(? AS TEXT), dj, %3zje "
                           "FROM %4 WHERE %5 ORDER BY seq")
                .arg(QLatin1String(k.lineTable), QLatin1String(k.numberColumn), side.sign, WorkTable, side.condition),
            {number, side.lineRemark, session.czyName});
    db.exec(QStringLiteral("INSERT INTO %1 (id, ck, %2, jbr, bz, czy) VALUES (?, ?, ?, ?, ?, ?)")
                .arg(QLatin1String(k.headerTable), side.dateColumn),
            {number, warehouse, date.toString(QStringLiteral("yyyy-MM-dd")), SystemHandler, side.headerRemark,
             session.czyName});

    LossReportSave::book(db, side.kind, date, SystemHandler, session.czyName, total);
}

// The goods rows, then the warehouse's stock rows, in ascending goods id, as
// every save locks them. SQLite's transaction holds the write lock already.
void lockRows(Database &db, int warehouse)
{
    if (!db.isPostgres())
        return;
    db.exec(QStringLiteral("SELECT s.id FROM spxx s WHERE s.id IN (SELECT spid FROM %1) ORDER BY s.id FOR UPDATE")
                .arg(WorkTable));
    db.exec(QStringLiteral("SELECT k.id FROM kc k WHERE k.ck = ? AND k.spid IN (SELECT spid FROM %1) "
                           "ORDER BY k.spid FOR UPDATE")
                .arg(WorkTable),
            {warehouse});
}

// The stock value moves at each row's cost as it stands under the lock. A
// receipt saved elsewhere since the counts were read may have changed a
// cost: those rows count at their own cost, not at the one read.
Money valueMovedByCostsChanged(Database &db, int warehouse)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT w.sl, w.dj, k.cbj FROM %1 w JOIN kc k ON k.spid = w.spid AND k.ck = ? "
                                         "WHERE w.sl <> 0 AND k.cbj <> w.dj")
                              .arg(WorkTable),
                          {warehouse});
    Money moved;
    while (q.next()) {
        const Quantity difference = Money::fromVariant(q.value(0));
        moved += difference * Money::fromVariant(q.value(2)) - difference * Money::fromVariant(q.value(1));
    }
    return moved;
}

// Each goods total and stock row moves by its difference; the cost stays. A
// stock row gone since the counts were read is made again at the cost read.
void moveStock(Database &db, int warehouse)
{
    db.exec(QStringLiteral("UPDATE spxx SET kc = round(kc + (SELECT w.sl FROM %1 w WHERE w.spid = spxx.id), 4) "
                           "WHERE id IN (SELECT spid FROM %1 WHERE sl <> 0)")
                .arg(WorkTable));
    db.exec(QStringLiteral("UPDATE kc SET sl = round(sl + (SELECT w.sl FROM %1 w WHERE w.spid = kc.spid), 4) "
                           "WHERE ck = ? AND spid IN (SELECT spid FROM %1 WHERE sl <> 0)")
                .arg(WorkTable),
            {warehouse});
    db.exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj, xssl) SELECT w.spid, CAST(? AS INTEGER), w.sl, w.dj, 0 "
                           "FROM %1 w WHERE NOT EXISTS (SELECT 1 FROM kc k WHERE k.spid = w.spid AND k.ck = ?) "
                           "ORDER BY w.spid")
                .arg(WorkTable),
            {warehouse, warehouse});
}

StockCorrectionResult correctOnce(Database &db, const Session &session, int warehouse,
                                  const QList<CountDifference> &rows, const QDate &date)
{
    StockCorrectionResult result;
    WarehouseStock change;
    bool gains = false;
    bool losses = false;
    for (const CountDifference &r : rows) {
        const Money value = r.difference * r.cost;
        change += WarehouseStock{r.difference, value};
        if (r.difference > Money()) {
            gains = true;
            result.surplusTotal += value;
        } else if (r.difference < Money()) {
            losses = true;
            result.lossTotal -= value;
        }
    }

    Transaction tx(db);
    if (gains)
        result.surplusNumber = takeNumber(db, session, Surplus, date);
    if (losses)
        result.lossNumber = takeNumber(db, session, Loss, date);
    fillWorkTable(db, rows);
    lockRows(db, warehouse);
    change.value += valueMovedByCostsChanged(db, warehouse);
    if (gains)
        writeReport(db, session, Surplus, result.surplusNumber, warehouse, date, result.surplusTotal);
    if (losses)
        writeReport(db, session, Loss, result.lossNumber, warehouse, date, result.lossTotal);
    moveStock(db, warehouse);
    MonthlyStock(db).record(date, warehouse, change);
    OperationLog::write(db, session.czyName, LogText);
    db.exec(QStringLiteral("DROP TABLE %1").arg(WorkTable));
    tx.commit();
    return result;
}

} // namespace

StockCorrectionResult correct(Database &db, const Session &session, int warehouse,
                              const QList<CountDifference> &rows, const QDate &date)
{
    if (!Rights::isAdmin(session))
        throw EngineError(Rights::adminOnlyCorrectStock.toString());
    StockCorrectionResult result;
    try {
        retryingTransient(db, [&] { result = correctOnce(db, session, warehouse, rows, date); });
    } catch (const EngineError &e) {
        QString detail = e.message();
        if (!e.detail().isEmpty())
            detail += QStringLiteral(" | ") + e.detail();
        throw EngineError(Failed, detail);
    }
    return result;
}

} // namespace lcjxc::StockCorrection

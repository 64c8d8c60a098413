/*
 * Builds the SQL that lists a document's pending or saved lines for each document kind, and moves
 * or deletes pending lines through PendingLines. ownColumns and selectList give one column text
 * per kind, which select, saved and columns all share, so the names from columns() line up with
 * the result columns. renumber draws a new number and moves the listed lines to it inside one
 * retried transaction. A numbering failure reaches the caller with its own message.
 */
#include "openlines.h"

#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/documents/numbering.h"
#include "engine/documents/pendinglines.h"
#include "engine/session/session.h"
#include "engine/stock/stockfailure.h"

#include <optional>

namespace lcjxc::OpenLines {

namespace {

// The goods texts most line lists show.
const char *const GoodsTexts = "s.dw, s.ys, s.ggxh, s.kc, s.sccs, s.bz";

// What a kind's window lists after id, number, spid and spmc: fixed texts
// over the line table `l` and the goods `s`.
QString ownColumns(DocumentKind kind)
{
    const QString goods = QLatin1String(GoodsTexts);
    switch (kind) {
    case DocumentKind::PurchaseReceipt:
    case DocumentKind::SplitLines:
    case DocumentKind::BundleComponents:
        return QStringLiteral("l.dj, l.sl, l.zje, ") + goods;
    case DocumentKind::PurchaseReturn:
        return QStringLiteral("l.dj, l.sl, l.zje, ") + goods + QStringLiteral(", s.jj");
    case DocumentKind::Sale:
    case DocumentKind::CustomerReturn:
        return QStringLiteral("l.dj, l.sl, l.zhje, l.dzl, l.zje, ") + goods;
    case DocumentKind::Lending:
        return QStringLiteral("l.dj, l.sl, ") + goods;
    case DocumentKind::Transfer:
        return QStringLiteral("l.sl, ") + goods + QStringLiteral(", s.jj");
    case DocumentKind::Loss:
        // Both the goods and the line have a bz, so each is renamed here; columns() then reports
        // spbz and bsbz instead of two bz.
        return QStringLiteral("l.sl, s.dw, s.ys, s.ggxh, s.kc, s.sccs, s.bz AS spbz, s.jj, l.bz AS bsbz, l.dj, l.zje");
    case DocumentKind::Surplus:
        // The surplus template names the line's remark bybz.
        return QStringLiteral("l.sl, s.dw, s.ys, s.ggxh, s.kc, s.sccs, s.bz AS spbz, s.jj, l.bz AS bybz, l.dj, l.zje");
    }
    return {};
}

QString selectList(DocumentKind kind)
{
    // Example: for a kind whose number column is jhid, this gives "l.id, l.jhid, l.spid, s.spmc, "
    // followed by the kind's own columns.
    return QStringLiteral("l.id, l.%1, l.spid, s.spmc, %2")
        .arg(QLatin1String(DocumentKinds::info(kind).numberColumn), ownColumns(kind));
}

} // namespace

QStringList columns(DocumentKind kind)
{
    QStringList out;
    // Splits on ", " exactly as selectList joins. Each entry is either an alias after " AS " or a
    // column after its two-character table prefix. Example: "s.bz AS spbz" gives spbz, and "l.dj"
    // gives dj.
    for (const QString &column : selectList(kind).split(QStringLiteral(", "))) {
        const qsizetype as = column.indexOf(QStringLiteral(" AS "));
        out << (as >= 0 ? column.mid(as + 4) : column.mid(2));
    }
    return out;
}

QSqlQuery select(Database &db, DocumentKind kind, const QString &operatorName, const QString &number,
                 const QList<qint64> &lineIds)
{
    // Parameters follow the placeholders in order: operator, trimmed number, then one per listed
    // id. "1 = 0" keeps the statement valid where an empty IN list would not be.
    QVariantList params{operatorName, number.trimmed()};
    for (qint64 id : lineIds)
        params << id;
    // An empty list matches no line.
    const QString listed = lineIds.isEmpty() ? QStringLiteral("1 = 0")
                                             : QStringLiteral("l.id IN (%1)").arg(Database::marks(lineIds.size()));
    const DocumentKindInfo &k = DocumentKinds::info(kind);
    // The inner join leaves out a line whose goods row is gone, and openLineCondition keeps only
    // lines still open.
    return db.exec(QStringLiteral("SELECT %1 FROM %2 l JOIN spxx s ON s.id = l.spid "
                                  "WHERE l.czy = ? AND l.%3 = ? AND %4 AND %5 ORDER BY l.id")
                       .arg(selectList(kind), QLatin1String(k.lineTable), QLatin1String(k.numberColumn),
                            DocumentKinds::openLineCondition(kind), listed),
                   params);
}

QSqlQuery saved(Database &db, DocumentKind kind, const QString &number)
{
    const DocumentKindInfo &k = DocumentKinds::info(kind);
    // Unlike select, there is no operator or open-line filter. The LEFT JOIN lists a line whose
    // goods row is missing, with NULL goods texts.
    return db.exec(QStringLiteral("SELECT %1 FROM %2 l LEFT JOIN spxx s ON s.id = l.spid WHERE l.%3 = ? ORDER BY l.id")
                       .arg(selectList(kind), QLatin1String(k.lineTable), QLatin1String(k.numberColumn)),
                   {number.trimmed()});
}

QList<qint64> ids(Database &db, DocumentKind kind, const QString &operatorName, const QString &number)
{
    QList<qint64> out;
    for (const PendingLine &line : PendingLines(db, kind, operatorName).lines(number))
        out << line.id;
    return out;
}

void discard(Database &db, DocumentKind kind, const QString &operatorName, const QList<qint64> &lineIds)
{
    PendingLines(db, kind, operatorName).discard(lineIds);
}

QString renumber(Database &db, DocumentKind kind, const Session &session, const QString &shownNumber,
                 const QDate &date, const QList<qint64> &lineIds)
{
    // Numbering is looked up by the kind's code. A kind without numbering fails as a save failure
    // before any transaction opens.
    const auto numberKind = DocumentNumbering::kindOf(DocumentKinds::code(kind));
    if (!numberKind)
        throw EngineError(stock_detail::saveFailed(), QStringLiteral("no numbering for ") + DocumentKinds::code(kind));
    QString number;
    std::optional<NumberingError> numbering;
    try {
        // Each attempt opens its own transaction, so a repeated attempt draws the number afresh
        // and moves the lines from shownNumber again.
        stock_detail::retryingFailWith(db, stock_detail::saveFailed(), [&] {
            Transaction tx(db);
            // The prefix is held inside the transaction before next() reads the sequence, so
            // drawing the number and moving the lines commit together.
            DocumentNumbering::holdPrefix(db, DocumentNumbering::prefix(*numberKind, date, session.czyCode));
            try {
                number = DocumentNumbering::next(db, *numberKind, date, session.czyCode);
            } catch (const NumberingError &e) {
                // The numbering error is recorded, then rethrown so that the attempt's transaction
                // is not committed.
                numbering = e;
                throw;
            }
            // Lines are keyed by operator name, while numbering uses the operator code. rekey
            // moves only listed lines still open under shownNumber; the new number is returned
            // even when none moved.
            PendingLines(db, kind, session.czyName).rekey(lineIds, shownNumber, number);
            tx.commit();
        });
    } catch (const EngineError &) {
        // A recorded numbering failure is thrown in place of the wrapper's save failure, so the
        // caller sees the numbering's own message.
        if (numbering)
            throw *numbering;
        throw;
    }
    return number;
}

} // namespace lcjxc::OpenLines

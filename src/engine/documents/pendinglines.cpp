#include "pendinglines.h"

#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/stock/goodstotals.h"
#include "engine/stock/stockfailure.h"

#include <QSqlQuery>

namespace lcjxc {

using namespace stock_detail;

namespace {

const DocumentKindInfo &infoOf(DocumentKind kind) { return DocumentKinds::info(kind); }

QString table(DocumentKind kind) { return QLatin1String(infoOf(kind).lineTable); }
QString numberColumn(DocumentKind kind) { return QLatin1String(infoOf(kind).numberColumn); }

bool hasPrice(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::Transfer:
    case DocumentKind::Loss:
    case DocumentKind::Surplus:
        return false;
    default:
        return true;
    }
}

bool hasRemark(DocumentKind kind) { return kind == DocumentKind::Loss || kind == DocumentKind::Surplus; }

PendingLine lineFrom(const QSqlQuery &q)
{
    PendingLine line;
    line.id = q.value(0).toLongLong();
    line.goodsId = q.value(1).toString();
    line.price = Money::fromVariant(q.value(2));
    line.quantity = Money::fromVariant(q.value(3));
    line.amount = Money::fromVariant(q.value(4));
    line.remark = q.value(5).toString();
    line.gross = Money::fromVariant(q.value(6));
    return line;
}

} // namespace

PendingLines::PendingLines(Database &db, DocumentKind kind, QString operatorName)
    : m_db(db), m_kind(kind), m_operator(std::move(operatorName))
{
}

QString PendingLines::selectLines(const QString &goodsColumns) const
{
    const char *amount = infoOf(m_kind).amountColumn;
    const QString amountColumn = amount ? QStringLiteral("l.") + QLatin1String(amount) : QStringLiteral("0");
    const bool discounted = m_kind == DocumentKind::Sale || m_kind == DocumentKind::CustomerReturn;
    return QStringLiteral("SELECT l.id, l.spid, %1, l.sl, %2, %3, %4%5 FROM %6 l%7 WHERE %8")
        .arg(hasPrice(m_kind) ? QStringLiteral("l.dj") : QStringLiteral("0"), amountColumn,
             hasRemark(m_kind) ? QStringLiteral("l.bz") : QStringLiteral("''"),
             discounted ? QStringLiteral("l.zje") : amountColumn,
             goodsColumns.isEmpty() ? QString() : QStringLiteral(", ") + goodsColumns, table(m_kind),
             goodsColumns.isEmpty() ? QString() : QStringLiteral(" JOIN spxx s ON s.id = l.spid"),
             DocumentKinds::openLineCondition(m_kind));
}

QString PendingLines::listedCondition(qsizetype count) const
{
    return QStringLiteral(" AND l.%1 = ? AND l.czy = ? AND l.id IN (%2)").arg(numberColumn(m_kind), Database::marks(count));
}

QList<PendingLine> PendingLines::lines(const QString &number) const
{
    QSqlQuery q = m_db.exec(selectLines() + QStringLiteral(" AND l.%1 = ? AND l.czy = ? ORDER BY l.id").arg(numberColumn(m_kind)),
                            {number.trimmed(), m_operator});
    QList<PendingLine> out;
    while (q.next())
        out << lineFrom(q);
    return out;
}

int PendingLines::countListed(const QString &number, const QList<qint64> &lineIds) const
{
    if (lineIds.isEmpty())
        return 0;
    QVariantList params{number.trimmed(), m_operator};
    for (qint64 id : lineIds)
        params << id;
    return m_db.scalar(QStringLiteral("SELECT count(*) FROM %1 l WHERE %2").arg(table(m_kind), DocumentKinds::openLineCondition(m_kind))
                           + listedCondition(lineIds.size()),
                       params)
        .toInt();
}

QList<LineWithGoods> PendingLines::lockListed(const QString &number, const QList<qint64> &lineIds) const
{
    if (lineIds.isEmpty())
        return {};
    QVariantList params{number.trimmed(), m_operator};
    for (qint64 id : lineIds)
        params << id;
    // PostgreSQL locks the rows as the sort gives them: in ascending goods id.
    QSqlQuery q = m_db.exec(selectLines(QStringLiteral("s.spmc, s.dw, s.ggxh, s.ys, s.jj"))
                                + listedCondition(lineIds.size()) + QStringLiteral(" ORDER BY s.id, l.id")
                                + (m_db.isPostgres() ? QStringLiteral(" FOR UPDATE OF s") : QString()),
                            params);
    QList<LineWithGoods> out;
    while (q.next()) {
        LineWithGoods l{lineFrom(q), q.value(7).toString(), q.value(8).toString(), q.value(9).toString(),
                        q.value(10).toString(), Money::fromVariant(q.value(11))};
        out << l;
    }
    return out;
}

int PendingLines::count(const QString &number) const
{
    return m_db.scalar(QStringLiteral("SELECT count(*) FROM %1 l WHERE %2 AND l.%3 = ? AND l.czy = ?")
                           .arg(table(m_kind), DocumentKinds::openLineCondition(m_kind), numberColumn(m_kind)),
                       {number.trimmed(), m_operator}).toInt();
}

Money PendingLines::total(const QString &number) const
{
    const char *amount = infoOf(m_kind).amountColumn;
    if (!amount)
        return {};
    return Money::fromVariant(m_db.scalar(QStringLiteral("SELECT COALESCE(sum(l.%1), 0) FROM %2 l WHERE %3 AND l.%4 = ? AND l.czy = ?")
                                              .arg(QLatin1String(amount), table(m_kind),
                                                   DocumentKinds::openLineCondition(m_kind), numberColumn(m_kind)),
                                          {number.trimmed(), m_operator}));
}

Quantity PendingLines::quantityTotal(const QString &number) const
{
    return Money::fromVariant(m_db.scalar(QStringLiteral("SELECT COALESCE(sum(l.sl), 0) FROM %1 l WHERE %2 AND l.%3 = ? AND l.czy = ?")
                                              .arg(table(m_kind), DocumentKinds::openLineCondition(m_kind), numberColumn(m_kind)),
                                          {number.trimmed(), m_operator}));
}

PendingLine PendingLines::read(qint64 lineId) const
{
    QSqlQuery q = m_db.exec(selectLines() + QStringLiteral(" AND l.id = ? AND l.czy = ?"), {lineId, m_operator});
    if (!q.next())
        throw EngineError(QStringLiteral("pending line not found"), QString::number(lineId));
    return lineFrom(q);
}

void PendingLines::change(const PendingLine &line)
{
    failWith(saveFailed(), [&] {
        Transaction tx(m_db);
        const PendingLine old = read(line.id);
        switch (m_kind) {
        case DocumentKind::Sale:
        case DocumentKind::CustomerReturn:
            m_db.exec(QStringLiteral("UPDATE %1 SET dj = ?, sl = ?, zhje = ?, zje = ? WHERE id = ?").arg(table(m_kind)),
                      {line.price, line.quantity, line.amount, line.amount, line.id});
            break;
        case DocumentKind::Lending:
            m_db.exec(QStringLiteral("UPDATE jhgl SET sl = ? WHERE id = ?"), {line.quantity, line.id});
            break;
        case DocumentKind::Transfer:
            m_db.exec(QStringLiteral("UPDATE dbsp SET sl = ? WHERE id = ?"), {line.quantity, line.id});
            break;
        case DocumentKind::Loss:
        case DocumentKind::Surplus:
            m_db.exec(QStringLiteral("UPDATE %1 SET sl = ?, bz = ? WHERE id = ?").arg(table(m_kind)),
                      {line.quantity, line.remark, line.id});
            break;
        default:
            m_db.exec(QStringLiteral("UPDATE %1 SET dj = ?, sl = ?, zje = ? WHERE id = ?").arg(table(m_kind)),
                      {line.price, line.quantity, line.amount, line.id});
            break;
        }
        GoodsTotals::move(m_db, old.goodsId, (line.quantity - old.quantity) * DocumentKinds::pickSign(m_kind));
        tx.commit();
    });
}

void PendingLines::remove(qint64 lineId)
{
    failWith(deleteFailed(), [&] {
        Transaction tx(m_db);
        const PendingLine old = read(lineId);
        GoodsTotals::move(m_db, old.goodsId, -(old.quantity * DocumentKinds::pickSign(m_kind)));
        m_db.exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(table(m_kind)), {lineId});
        tx.commit();
    });
}

int PendingLines::rekey(const QList<qint64> &lineIds, const QString &oldNumber, const QString &newNumber)
{
    const QString from = oldNumber.trimmed();
    const QString to = newNumber.trimmed();
    if (from == to || lineIds.isEmpty())
        return 0;
    QVariantList params{to, from, m_operator};
    for (qint64 id : lineIds)
        params << id;
    return m_db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ? AND czy = ? AND id IN "
                                    "(SELECT l.id FROM %1 l WHERE l.id IN (%3) AND %4)")
                         .arg(table(m_kind), numberColumn(m_kind), Database::marks(lineIds.size()),
                              DocumentKinds::openLineCondition(m_kind)),
                     params)
        .numRowsAffected();
}

void PendingLines::removeOpen(const QString &condition, const QVariantList &params)
{
    Transaction tx(m_db);
    // Goods rows in ascending goods id, as every save locks them.
    QSqlQuery q = m_db.exec(selectLines() + QStringLiteral(" AND ") + condition + QStringLiteral(" ORDER BY l.spid, l.id"),
                            params);
    QList<PendingLine> open;
    while (q.next())
        open << lineFrom(q);
    for (const PendingLine &line : open) {
        GoodsTotals::move(m_db, line.goodsId, -(line.quantity * DocumentKinds::pickSign(m_kind)));
        m_db.exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(table(m_kind)), {line.id});
    }
    tx.commit();
}

void PendingLines::discard(const QList<qint64> &lineIds)
{
    if (lineIds.isEmpty())
        return;
    QVariantList params{m_operator};
    for (qint64 id : lineIds)
        params << id;
    failWith(deleteFailed(), [&] {
        removeOpen(QStringLiteral("l.czy = ? AND l.id IN (%1)").arg(Database::marks(lineIds.size())), params);
    });
}

bool PendingLines::discard(const QString &number) noexcept
{
    try {
        removeOpen(QStringLiteral("l.%1 = ?").arg(numberColumn(m_kind)), {number.trimmed()});
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace lcjxc
